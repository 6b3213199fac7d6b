// SPDX-License-Identifier: MIT
// UTF-8 well-formedness, for the places that take bytes from outside (command lines, batch
// lines, files, the chart book) and must tell a character from bytes of none.
//
// Threads: pure functions; any number of threads.
#pragma once

#include <cstddef>
#include <string_view>

namespace yaoyuan::text {

// Length (1 … 4) of the well-formed UTF-8 sequence that starts at s[i], or 0 when the bytes
// there are not one: a stray continuation byte, a lead byte no sequence has (C0, C1, F5 …
// FF), a sequence cut short, an overlong form, a surrogate or a code point past U+10FFFF.
// i must be less than s.size().
inline std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;  // overlong
    if (c == 0xED) hi = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;  // overlong
    if (c == 0xF4) hi = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  if (i + n > s.size() || byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return n;
}

}  // namespace yaoyuan::text
