// SPDX-License-Identifier: MIT
#include "book/entry.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "text/utf8.hpp"

namespace yaoyuan::book {

namespace {

// C0 controls and DEL are single bytes; the C1 controls U+0080 … U+009F are C2 80 … C2 9F.
bool HasControl(std::string_view text, bool allow_line_breaks) {
  // The scan goes byte by byte, which is sound once the text is known to be UTF-8: lead and
  // continuation bytes are all 0x80 or above, so they can't be taken for a C0 control or DEL. The
  // callers here run IsUtf8 first for that reason.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // This must come before the range test below, since line feed, carriage return and tab are
    // themselves under 0x20.
    if (allow_line_breaks && (c == '\n' || c == '\r' || c == '\t')) continue;
    if (c < 0x20 || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F &&
        static_cast<unsigned char>(text[i + 1]) >= 0x80) {
      return true;
    }
  }
  return false;
}

// The code point of the well-formed sequence of `n` bytes at text[i].
char32_t CodePoint(std::string_view text, std::size_t i, std::size_t n) {
  // Where char is signed, the cast widens byte C2 to 0xFFFFFFC2; the mask brings it back to 0xC2.
  const auto byte = [&](std::size_t k) { return static_cast<char32_t>(text[i + k]) & 0xFF; };
  if (n == 1) return byte(0);
  // The shift leaves a mask for the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07
  // for four. For C2 AD the lead gives 2, and the loop makes (2 << 6) | 0x2D = 0xAD.
  char32_t code = byte(0) & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k)
    code = (code << 6) | (byte(k) & 0x3F);
  return code;
}

// Characters a terminal acts on, or shows as nothing while they reorder or hide text.
bool HiddenOnTerminal(char32_t c) {
  // Carriage return is not exempt, so it falls to the next test and counts as hidden.
  if (c == '\n' || c == '\t') return false;
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;  // C0, DEL, C1
  struct Range {
    char32_t first, last;
  };
  static constexpr std::array<Range, 11> kHidden = {{
      {0x00AD, 0x00AD},    // soft hyphen
      {0x061C, 0x061C},    // Arabic letter mark
      {0x180E, 0x180E},    // Mongolian vowel separator
      {0x200B, 0x200F},    // zero widths, left-to-right and right-to-left marks
      {0x2028, 0x202E},    // line and paragraph separators, embeddings and overrides
      {0x2060, 0x2064},    // word joiner, invisible operators
      {0x2066, 0x206F},    // isolates, deprecated format characters
      {0xFEFF, 0xFEFF},    // zero-width no-break space (byte-order mark)
      {0xFFF9, 0xFFFB},    // interlinear annotation
      {0x1D173, 0x1D17A},  // musical format characters
      {0xE0000, 0xE007F},  // tags
  }};
  return std::any_of(kHidden.begin(), kHidden.end(),
                     [c](const Range& r) { return c >= r.first && c <= r.last; });
}

}  // namespace

// A sequence length of 0 marks malformed input. Empty text passes, so callers that need content
// test for it themselves.
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = yaoyuan::text::Utf8SequenceLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const std::size_t n = yaoyuan::text::Utf8SequenceLength(text, i);
    // A malformed byte counts as one character, which also keeps the loop moving forward to its
    // end.
    i += n == 0 ? 1 : n;
  }
  return count;
}

// Returns an empty string when the name is acceptable, otherwise the first problem found. The
// UTF-8 test leads because the control scan and the character count rely on it.
std::string CheckName(std::string_view name) {
  if (!IsUtf8(name)) return "NAME: not UTF-8 text";
  // Tested before the controls, so a name made only of tabs is reported as empty.
  if (name.find_first_not_of(" \t\r\n") == std::string_view::npos) return "NAME: empty";
  if (HasControl(name, false)) return "NAME: holds a control character";
  const std::size_t length = Utf8Length(name);
  if (length > kMaxNameCharacters) {
    return "NAME: " + std::to_string(length) + " characters, more than the " +
           std::to_string(kMaxNameCharacters) + " a name may have";
  }
  return "";
}

std::string CheckPlace(const Birthplace& place) {
  if (!IsUtf8(place.name)) return "place: not UTF-8 text";
  if (place.name.find_first_not_of(" \t\r\n") == std::string::npos) return "place: empty";
  if (HasControl(place.name, false)) return "place: holds a control character";
  if (Utf8Length(place.name) > kMaxNameCharacters) {
    return "place: more than the " + std::to_string(kMaxNameCharacters) +
           " characters a place's name may have";
  }
  if (place.geonames_id <= 0) return "place: its GeoNames id must be a positive integer";
  return "";
}

std::string CheckNotes(std::string_view notes) {
  if (!IsUtf8(notes)) return "--note: not UTF-8 text";
  // The limit is on bytes, unlike those for names and tags, which count code points.
  if (notes.size() > kMaxNotesBytes) {
    return "--note: " + std::to_string(notes.size()) + " bytes, more than the 100 kB (" +
           std::to_string(kMaxNotesBytes) + " bytes) notes may have";
  }
  if (HasControl(notes, true)) return "--note: holds a control character";
  return "";
}

std::string CheckTag(std::string_view tag) {
  if (!IsUtf8(tag)) return "--tag: not UTF-8 text";
  if (tag.empty()) return "--tag: empty";
  // front() and back() are undefined on an empty string, so the empty test has to stay above this
  // line.
  if (tag.front() == ' ' || tag.back() == ' ') return "--tag: begins or ends with a space";
  if (HasControl(tag, false)) return "--tag: holds a control character";
  if (tag.find(';') != std::string_view::npos) {
    return "--tag: holds \";\", which separates tags in the CSV form";
  }
  if (Utf8Length(tag) > kMaxTagCharacters) {
    return "--tag: more than the " + std::to_string(kMaxTagCharacters) +
           " characters a tag may have";
  }
  return "";
}

// unique drops only neighbouring equals, hence the sort first: {"b", "a", "b"} becomes {"a", "b"}.
// Tags differing in case stay separate.
std::vector<std::string> NormalTags(std::vector<std::string> tags) {
  std::sort(tags.begin(), tags.end());
  tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
  return tags;
}

std::string CheckReadingTexts(const Reading& r) {
  struct Field {
    std::string_view name;
    const std::string* value;
  };
  // The fields hold pointers into `r`, so nothing is copied; the five listed here are checked even
  // when empty.
  std::vector<Field> fields = {
      {"year", &r.year}, {"month", &r.month}, {"day", &r.day}, {"time", &r.time}, {"sex", &r.sex}};
  for (const auto& [name, member] : {std::pair{"tz", &r.tz}, std::pair{"longitude", &r.longitude},
                                     std::pair{"solar_time", &r.solar_time},
                                     std::pair{"fold", &r.fold}, std::pair{"zi", &r.zi}}) {
    // An optional field that is not set is left out and so can't fail. `**member` goes through the
    // pointer, then the optional, to the string.
    if (*member) fields.push_back({name, &**member});
  }
  for (const Field& field : fields) {
    const std::string name(field.name);
    if (field.value->size() > kMaxReadingFieldBytes) {
      return name + ": " + std::to_string(field.value->size()) + " bytes, more than the " +
             std::to_string(kMaxReadingFieldBytes) + " a field of the birth reading may have";
    }
    if (!IsUtf8(*field.value)) return name + ": not UTF-8 text";
    if (HasControl(*field.value, false)) return name + ": holds a control character";
  }
  return "";
}

// Checks the shape first and the calendar second, as the arithmetic needs digits in known places.
std::string CheckTime(std::string_view field, std::string_view time) {
  const std::string refused = std::string(field) +
                              ": expected a UTC time as YYYY-MM-DDTHH:MM:SSZ, as the book "
                              "writes it";
  // Digits where the pattern has D, the other characters as they stand.
  constexpr std::string_view kPattern = "DDDD-DD-DDTDD:DD:DDZ";
  // Equal length is what lets the loop index `time` by positions of the pattern.
  if (time.size() != kPattern.size()) return refused;
  for (std::size_t i = 0; i < kPattern.size(); ++i) {
    const bool digit = time[i] >= '0' && time[i] <= '9';
    if (kPattern[i] == 'D' ? !digit : time[i] != kPattern[i]) return refused;
  }
  // Reads digits without testing them, relying on the pattern loop above: number(5, 2) of
  // "2024-02-29T08:00:00Z" is 2.
  const auto number = [&](std::size_t at, std::size_t digits) {
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i)
      value = value * 10 + (time[i] - '0');
    return value;
  };
  const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month range is tested first so that the short circuit guards the array index. February 29
  // passes in 2024 (28 + 1) and is refused in 2023.
  if (month < 1 || month > 12 || day < 1 ||
      day > kDays[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0)) {
    return std::string(field) + ": no such day";
  }
  // Second 60 is refused, so a leap second can't be written.
  if (number(11, 2) > 23 || number(14, 2) > 59 || number(17, 2) > 59) {
    return std::string(field) + ": no such time of day";
  }
  return "";
}

// Unlike the checks above, this refuses nothing: it accepts malformed text and makes each
// troublesome part visible as an escape.
std::string TerminalText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = yaoyuan::text::Utf8SequenceLength(text, i);
    std::array<char, 16> escape{};
    if (n == 0) {
      out += "\\ufffd";  // the replacement character, escaped: valid in JSON too
      // Only one byte is skipped, so well-formed text right after a bad byte is still shown.
      ++i;
      continue;
    }
    const char32_t c = CodePoint(text, i, n);
    if (HiddenOnTerminal(c)) {
      std::snprintf(escape.data(), escape.size(), c > 0xFFFF ? "\\U%08x" : "\\u%04x",
                    static_cast<unsigned>(c));
      out += escape.data();
    } else {
      out.append(text, i, n);
    }
    i += n;
  }
  return out;
}

}  // namespace yaoyuan::book
