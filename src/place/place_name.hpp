// SPDX-License-Identifier: MIT
// The folded form of a place name, under which the place table files and looks up its names:
// the same for the table's generator and for a name typed, so that 乌鲁木齐, 烏魯木齊市,
// Ürümqi and URUMQI all meet in one key.
//
// Threads: pure functions; any number of threads.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace yaoyuan::place {

// The Simplified form of one Traditional character (OpenCC's TSCharacters, first candidate),
// or the character itself when it has none.
using SimplifiedOf = std::function<char32_t(char32_t)>;

// The key of a name: Latin letters in lower case without their diacritics (Ü → u, ß → ss),
// Traditional characters in their Simplified form, apostrophes and full stops dropped,
// hyphens and runs of spaces one space, and one closing 市, 县 or 区 (縣, 區) dropped when
// something stands before it. "" for text that is not UTF-8 or has nothing left.
std::string FoldPlaceName(std::string_view name, const SimplifiedOf& simplified);

// Whether every character of the name is a Han ideograph (CJK Unified, Extension A or B, or
// a compatibility ideograph), the forms the table keeps beside the Latin ones.
bool IsHanName(std::string_view name);

// Whether every character is Latin (ASCII letters, Latin-1, Latin Extended-A/B, Latin
// Extended Additional) or a space, apostrophe, hyphen or full stop, with at least one letter.
bool IsLatinName(std::string_view name);

// The code points of well-formed UTF-8 text; false (and `out` as far as it got) at bytes that
// are not.
bool DecodeUtf8(std::string_view text, std::u32string& out);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace yaoyuan::place
