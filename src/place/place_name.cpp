// SPDX-License-Identifier: MIT
#include "place/place_name.hpp"

#include <array>

#include "text/utf8.hpp"

namespace yaoyuan::place {

namespace {

// The base letters of U+0100 … U+017F (Latin Extended-A), one per code point, in order.
constexpr std::string_view kExtendedA =
    "aaaaaacccccccc" "dddd" "eeeeeeeeee" "gggggggg" "hhhh" "iiiiiiiiii" "ii" "jj" "kkk"
    "llllllllll" "nnnnnnnnn" "oooooo" "oo" "rrrrrr" "ssssssss" "tttttt" "uuuuuuuuuuuu" "ww"
    "yyy" "zzzzzz" "s";
// LatinBase indexes by c - 0x100, so one letter too many or too few would shift the base of each
// later code point.
static_assert(kExtendedA.size() == 0x80);

// U+1EA0 … U+1EF9 (Vietnamese letters of Latin Extended Additional): Ạ … ặ, Ẹ … ệ, Ỉ … ị,
// Ọ … ợ, Ụ … ự, Ỳ … ỹ.
constexpr std::string_view kVietnamese =
    "aaaaaaaaaaaaaaaaaaaaaaaa" "eeeeeeeeeeeeeeee" "iiii" "oooooooooooooooooooooooo"
    "uuuuuuuuuuuuuu" "yyyyyyyy";
static_assert(kVietnamese.size() == 0x1EFA - 0x1EA0);

// The letters of a Latin code point without diacritics, lower case; "" when it is none.
std::string_view LatinBase(char32_t c) {
  // '?' keeps the index aligned where no single letter fits: × and ÷, and also Æ, Þ and ß, which
  // the switch below spells with two letters.
  static constexpr std::string_view kLatin1 =  // U+00C0 … U+00FF; × and ÷ are none
      "aaaaaa?ceeeeiiiidnooooo?ouuuuy??aaaaaa?ceeeeiiiidnooooo?ouuuuy?y";
  static_assert(kLatin1.size() == 0x40);
  static constexpr std::string_view kAscii = "abcdefghijklmnopqrstuvwxyz";
  if (c >= 'A' && c <= 'Z') return kAscii.substr(c - 'A', 1);
  if (c >= 'a' && c <= 'z') return kAscii.substr(c - 'a', 1);
  // This must run before the range tables: kExtendedA holds a plain "o" for Œ and œ, and kLatin1
  // holds '?' for Æ, so looking there first would lose "oe" and "ae".
  switch (c) {
    case 0xC6: case 0xE6: return "ae";
    case 0xDE: case 0xFE: return "th";
    case 0xDF: return "ss";
    case 0x152: case 0x153: return "oe";
    case 0x1A0: case 0x1A1: return "o";
    case 0x1AF: case 0x1B0: return "u";
    case 0x218: case 0x219: return "s";
    case 0x21A: case 0x21B: return "t";
    default: break;
  }
  if (c >= 0xC0 && c <= 0xFF) {
    const std::string_view one = kLatin1.substr(c - 0xC0, 1);
    return one == "?" ? std::string_view() : one;
  }
  if (c >= 0x100 && c <= 0x17F) return kExtendedA.substr(c - 0x100, 1);
  // Pinyin's third tones and ü with tones: Ǎ ǎ Ǐ ǐ Ǒ ǒ Ǔ ǔ Ǖ … ǜ.
  if (c >= 0x1CD && c <= 0x1DC) return std::string_view("aaiioouuuuuuuuuu").substr(c - 0x1CD, 1);
  if (c >= 0x1EA0 && c <= 0x1EF9) return kVietnamese.substr(c - 0x1EA0, 1);
  // Digits, punctuation and other scripts end here; callers take the empty view to mean "not a
  // Latin letter".
  return {};
}

bool IsHan(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x20000 && c <= 0x2A6DF) || (c >= 0xF900 && c <= 0xFAFF);
}

// Characters that FoldPlaceName drops without leaving a gap, full stop included, so "Xi'an" and
// "Xian" both fold to "xian".
bool IsApostrophe(char32_t c) {
  return c == '\'' || c == '.' || c == 0x2018 || c == 0x2019 || c == 0x2BC || c == '`' ||
         c == 0xB7 || c == 0x30FB;  // · and ・ between the parts of a transcribed name
}

// Hyphens and dashes count as spaces, so "Winston-Salem" and "Winston Salem" fold alike.
bool IsSpace(char32_t c) {
  return c == ' ' || c == '-' || c == '\t' || c == 0x2010 || c == 0x2011 || c == 0x2013 ||
         c == 0x3000 || c == 0xFF0D;
}

}  // namespace

// Replaces the contents of out. On malformed input it returns false, with the code points decoded
// before the bad sequence still in out.
bool DecodeUtf8(std::string_view text, std::u32string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = text::Utf8SequenceLength(text, i);
    if (n == 0) return false;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    char32_t c = 0;
    switch (n) {
      case 1: c = byte(0); break;
      case 2: c = ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu); break;
      // Example: 市 is E5 B8 82, giving 0x5000 | 0xE00 | 0x02 = U+5E02.
      case 3: c = ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu); break;
      default:
        c = ((byte(0) & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) |
            (byte(3) & 0x3Fu);
    }
    out.push_back(c);
    i += n;
  }
  return true;
}

// The inverse of DecodeUtf8 for one code point. It does not check c, which must be a valid Unicode
// scalar value.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Builds the key in code points, so that the last character can be tested and removed whole, then
// encodes it again. Malformed UTF-8 gives "", as does a name made only of separators.
std::string FoldPlaceName(std::string_view name, const SimplifiedOf& simplified) {
  std::u32string code;
  if (!DecodeUtf8(name, code)) return {};
  std::u32string folded;
  bool space = false;
  for (const char32_t c : code) {
    if (IsApostrophe(c)) continue;
    if (IsSpace(c)) {
      // The space is only noted here and written before the next kept character. Runs therefore
      // shrink to one space, and leading or trailing ones vanish: " New - York " gives "new york".
      space = !folded.empty();
      continue;
    }
    if (space) folded.push_back(' ');
    space = false;
    if (c < 0x80 && !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
      folded.push_back(c);
    } else if (const std::string_view base = LatinBase(c); !base.empty()) {
      for (const char b : base) folded.push_back(static_cast<char32_t>(b));
    } else if (IsHan(c)) {
      // Without a mapping Han characters stay as typed, and a final 縣 is then not recognised by
      // the suffix test below.
      folded.push_back(simplified ? simplified(c) : c);
    } else {
      // Letters of other scripts, such as Cyrillic, keep their case.
      folded.push_back(c);
    }
  }
  // 市 (city), 县 (county), 区 (district), after the Simplified forms of 縣 and 區.
  if (folded.size() > 1 &&
      (folded.back() == U'市' || folded.back() == U'县' || folded.back() == U'区')) {
    // At most one suffix goes, and never the only character: 北京市 gives 北京, 上海市区 gives 上海市, and 市
    // alone stays.
    folded.pop_back();
  }
  std::string out;
  for (const char32_t c : folded) AppendUtf8(out, c);
  return out;
}

// Each character must pass IsHan, so a space, a digit or a middle dot makes the answer false, as
// do empty and malformed names.
bool IsHanName(std::string_view name) {
  std::u32string code;
  if (!DecodeUtf8(name, code) || code.empty()) return false;
  for (const char32_t c : code) {
    if (!IsHan(c)) return false;
  }
  return true;
}

// Separators are allowed but do not suffice: "-" is false for want of a letter, and "Area 51" is
// false because of its digits.
bool IsLatinName(std::string_view name) {
  std::u32string code;
  if (!DecodeUtf8(name, code)) return false;
  bool letter = false;
  for (const char32_t c : code) {
    if (!LatinBase(c).empty()) {
      letter = true;
    } else if (!IsApostrophe(c) && !IsSpace(c) && c != 0xB7) {
      return false;
    }
  }
  return letter;
}

}  // namespace yaoyuan::place
