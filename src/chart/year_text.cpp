// SPDX-License-Identifier: MIT
#include "chart/year_text.hpp"

#include <cstddef>
#include <string>

namespace yaoyuan {
namespace {

// The year is read from this many leading bytes of the text.
constexpr std::size_t kYearBytes = 4;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Length of the well-formed UTF-8 sequence starting at bytes[i], or 0 when the bytes there
// are not one (a stray continuation byte, an invalid lead byte, or a character cut short).
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t i) {
  const auto lead = static_cast<unsigned char>(bytes[i]);
  std::size_t length = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length == 0 || i + length > bytes.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(bytes[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
  }
  const auto second = static_cast<unsigned char>(bytes[i + 1]);
  if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
  if (lead == 0xED && second >= 0xA0) return 0;  // surrogate
  if (lead == 0xF0 && second < 0x90) return 0;   // overlong
  if (lead == 0xF4 && second >= 0x90) return 0;  // past U+10FFFF
  return length;
}

// The bytes in double quotes, as one printable line: well-formed characters as they are,
// '"' and '\' escaped, control bytes and bytes of no well-formed character as \xNN.
std::string Quote(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = Utf8SequenceLength(bytes, i);
    if (byte == '"' || byte == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(byte);
      ++i;
    } else if (length == 0 || byte < 0x20 || byte == 0x7F) {
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 0xF];
      ++i;
    } else {
      quoted.append(bytes.substr(i, length));
      i += length;
    }
  }
  quoted += '"';
  return quoted;
}

}  // namespace

YearReading ParseYearText(std::string_view text) {
  const std::string_view bytes = text.substr(0, kYearBytes);
  std::size_t i = 0;
  const bool negative = !bytes.empty() && bytes[0] == '-';
  if (!bytes.empty() && (bytes[0] == '+' || bytes[0] == '-')) i = 1;

  bool valid = i < bytes.size();  // at least one digit after the sign
  int magnitude = 0;              // [0, 9999]: at most four digits
  for (; valid && i < bytes.size(); ++i) {
    if (!IsDigit(bytes[i])) {
      valid = false;
    } else {
      magnitude = magnitude * 10 + (bytes[i] - '0');
    }
  }

  if (!valid) return {0, "years parsing " + Quote(bytes) + ": invalid syntax"};
  return {negative ? -magnitude : magnitude, std::nullopt};
}

}  // namespace yaoyuan
