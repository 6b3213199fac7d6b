// SPDX-License-Identifier: MIT
// The script the program writes its Chinese in: Simplified (简体, the default and the chart's
// own) or Traditional (繁體). Texts are built in Simplified from the names of text/names.hpp and
// turned into Traditional at the end, word by word, through one generated table.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace yaoyuan::text {

enum class Script { kHans, kHant };

// "hans" or "hant" (the names of ISO 15924, any letter case), or nothing.
std::optional<Script> ParseScript(std::string_view name);
// "hans" or "hant".
std::string_view ScriptName(Script script);

// The text in the script. A Simplified text comes back byte for byte in kHans; in kHant every
// word of the vocabulary becomes its Traditional form (the longest word that matches at each
// place wins, so 阳历年 reads 陽曆年 while 历 alone would be 歷); a Simplified character of no
// word takes its customary Traditional form (OpenCC's first candidate, unreviewed: words the
// program writes belong in the vocabulary). Digits, Latin letters, punctuation, characters
// alike in both scripts and malformed UTF-8 pass unchanged.
std::string ToScript(std::string_view simplified, Script script);

// Typed input in either script, read back into the Simplified the chart works in: the inverse
// of ToScript(…, kHant) on the vocabulary; every other byte passes unchanged.
std::string ToHans(std::string_view text);

}  // namespace yaoyuan::text
