// SPDX-License-Identifier: MIT
#include "chart/year_text.hpp"

#include <cstddef>
#include <string>

#include "text/utf8.hpp"

namespace yaoyuan {
namespace {

// The year is read from this many leading bytes of the text.
constexpr std::size_t kYearBytes = 4;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The bytes in double quotes, as one printable line: well-formed characters as they are,
// '"' and '\' escaped, control bytes and bytes of no well-formed character as \xNN.
std::string Quote(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = yaoyuan::text::Utf8SequenceLength(bytes, i);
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
