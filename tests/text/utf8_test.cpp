// SPDX-License-Identifier: MIT
// Well-formed UTF-8 by the table of well-formed byte sequences of the Unicode standard
// (Table 3-7): every boundary of every row, and the ill-formed neighbours of each.
#include "text/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace yaoyuan::text {
namespace {

struct Case {
  const char* why;
  std::string bytes;
  std::size_t length;  // of the sequence at the first byte
};

TEST(Utf8SequenceLength, FollowsTheTableOfWellFormedSequences) {
  const Case cases[] = {
      {"ASCII", "A", 1},
      {"NUL is a character", std::string(1, '\0'), 1},
      {"DEL", "\x7F", 1},
      {"stray continuation byte", "\x80", 0},
      {"stray continuation byte, last", "\xBF", 0},
      {"C0 starts only overlong forms", "\xC0\x80", 0},
      {"C1 starts only overlong forms", "\xC1\xBF", 0},
      {"U+0080", "\xC2\x80", 2},
      {"U+07FF", "\xDF\xBF", 2},
      {"two-byte form cut short", "\xC2", 0},
      {"two-byte form, second byte not a continuation", "\xC2\x41", 0},
      {"E0 overlong", "\xE0\x9F\xBF", 0},
      {"U+0800", "\xE0\xA0\x80", 3},
      {"紫 U+7D2B", "\xE7\xB4\xAB", 3},
      {"U+D7FF", "\xED\x9F\xBF", 3},
      {"surrogate U+D800", "\xED\xA0\x80", 0},
      {"U+E000", "\xEE\x80\x80", 3},
      {"U+FFFF", "\xEF\xBF\xBF", 3},
      {"three-byte form cut short", "\xE7\xB4", 0},
      {"three-byte form, third byte not a continuation", "\xE7\xB4\x41", 0},
      {"F0 overlong", "\xF0\x8F\xBF\xBF", 0},
      {"U+10000", "\xF0\x90\x80\x80", 4},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", 4},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"F5 starts nothing", "\xF5\x80\x80\x80", 0},
      {"FF starts nothing", "\xFF", 0},
      {"four-byte form, fourth byte not a continuation", "\xF0\x90\x80\x41", 0},
      {"four-byte form cut short", "\xF0\x90\x80", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8SequenceLength(c.bytes, 0), c.length) << c.why;
  }
}

TEST(Utf8SequenceLength, ReadsFromTheGivenByteAndNotPastTheEnd) {
  const std::string text = "A\xE7\xB4\xAB\xE7\xB4";  // "A", 紫, then 紫 cut short
  EXPECT_EQ(Utf8SequenceLength(text, 0), 1u);
  EXPECT_EQ(Utf8SequenceLength(text, 1), 3u);
  EXPECT_EQ(Utf8SequenceLength(text, 2), 0u);  // inside a character
  EXPECT_EQ(Utf8SequenceLength(text, 4), 0u);  // the end comes first
  EXPECT_EQ(Utf8SequenceLength(std::string_view(text).substr(0, 3), 1), 0u);
}

}  // namespace
}  // namespace yaoyuan::text
