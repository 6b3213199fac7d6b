// SPDX-License-Identifier: MIT
// Reading the year from the first four bytes of the year text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "chart/year_text.hpp"

namespace yaoyuan {
namespace {

struct YearRow {
  std::string text;
  int year;
};

// The sign uses up one of the four bytes, so readable years run from −999 to 9999. A text may be
// shorter than four bytes, and whatever follows the fourth is ignored: "20211" reads as 2021, and
// 年 in "1984年" is never reached.
TEST(ParseYearText, ReadsASignedNumberFromTheFirstFourBytes) {
  const YearRow rows[] = {
      {"2021", 2021}, {"2021abc", 2021}, {"20211", 2021}, {"0000", 0},   {"0042", 42},
      {"+123", 123},  {"-100", -100},    {"-999", -999},  {"+999", 999}, {"9999", 9999},
      {"800", 800},   {"7", 7},          {"-5", -5},      {"+0", 0},     {"1984年", 1984},
  };
  for (const YearRow& row : rows) {
    const YearReading reading = ParseYearText(row.text);
    EXPECT_EQ(reading.year, row.year) << "text \"" << row.text << "\"";
    // The year alone cannot show success, since "0000" and a refused text both give 0; only the
    // missing diagnostic tells them apart.
    EXPECT_EQ(reading.diagnostic, std::nullopt) << "text \"" << row.text << "\"";
  }
}

struct BadRow {
  std::string text;
  std::string diagnostic;
};

TEST(ParseYearText, RefusesAnythingButSignAndDigitsWithOneLine) {
  // The message quotes the text after the cut, so "abcdef" appears as "abcd". Quotes and
  // backslashes get a backslash, whole UTF-8 characters stay as they are, and control bytes or
  // broken characters become \x with two hex digits. The text holding a zero byte needs its
  // explicit length, and the "12" after \xff is a separate literal because a hex escape would
  // otherwise swallow those digits.
  const BadRow rows[] = {
      {"20a1", R"(years parsing "20a1": invalid syntax)"},
      {"abcd", R"(years parsing "abcd": invalid syntax)"},
      {"abcdef", R"(years parsing "abcd": invalid syntax)"},
      {"", R"(years parsing "": invalid syntax)"},
      {"-", R"(years parsing "-": invalid syntax)"},
      {"+", R"(years parsing "+": invalid syntax)"},
      {"123-", R"(years parsing "123-": invalid syntax)"},
      {"1+23", R"(years parsing "1+23": invalid syntax)"},
      {"--12", R"(years parsing "--12": invalid syntax)"},
      {" 202", R"(years parsing " 202": invalid syntax)"},
      {"202 ", R"(years parsing "202 ": invalid syntax)"},
      {"2.02", R"(years parsing "2.02": invalid syntax)"},
      {"２０２１", R"(years parsing "２\xef": invalid syntax)"},  // cut at byte 4
      {"20年", R"(years parsing "20\xe5\xb9": invalid syntax)"},  // cut at byte 4
      {"年1", R"(years parsing "年1": invalid syntax)"},          // whole character
      {"1\"2\\", R"(years parsing "1\"2\\": invalid syntax)"},
      {std::string("1\n2\0", 4), R"(years parsing "1\x0a2\x00": invalid syntax)"},
      {"\x80\xff"
       "12",
       R"(years parsing "\x80\xff12": invalid syntax)"},
  };
  for (const BadRow& row : rows) {
    const YearReading reading = ParseYearText(row.text);
    EXPECT_EQ(reading.year, 0) << "text \"" << row.text << "\"";
    EXPECT_EQ(reading.diagnostic, row.diagnostic) << "text \"" << row.text << "\"";
  }
}

// Every text of up to four bytes from a small alphabet: valid exactly when it is an optional
// sign followed by at least one digit, and then the year is the number it spells.
TEST(ParseYearText, AgreesWithTheRuleOnEveryShortText) {
  const std::string alphabet = "09+-a";
  std::string text;
  const auto check = [&](const std::string& t) {
    std::size_t digitsFrom = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    // Refuses both the empty text and a lone sign: "-" has size 1 and digitsFrom 1.
    bool valid = t.size() > digitsFrom;
    int magnitude = 0;
    for (std::size_t i = digitsFrom; i < t.size(); ++i) {
      // Once false, valid stays false, and the magnitude gathered so far is not used.
      valid = valid && t[i] >= '0' && t[i] <= '9';
      if (valid) magnitude = magnitude * 10 + (t[i] - '0');
    }
    const YearReading reading = ParseYearText(t + "x");  // a fifth byte never matters
    const YearReading shortReading = ParseYearText(t);
    // Only at four bytes does the added "x" fall outside the part that is read; after a shorter
    // text it would be read and refused.
    if (t.size() == 4) {
      EXPECT_EQ(reading.year, shortReading.year) << t;
      EXPECT_EQ(reading.diagnostic, shortReading.diagnostic) << t;
    }
    EXPECT_EQ(shortReading.diagnostic.has_value(), !valid) << t;
    EXPECT_EQ(shortReading.year, valid ? (t[0] == '-' ? -magnitude : magnitude) : 0) << t;
  };
  for (std::size_t length = 0; length <= 4; ++length) {
    std::size_t count = 1;
    for (std::size_t i = 0; i < length; ++i)
      count *= alphabet.size();
    for (std::size_t n = 0; n < count; ++n) {
      text.clear();
      // Writes n in base 5, lowest digit first, so each n gives a different text: for length 2, n
      // = 7 gives 7 % 5 = 2, '+', then 1, '9', hence "+9".
      for (std::size_t i = 0, k = n; i < length; ++i, k /= alphabet.size()) {
        text += alphabet[k % alphabet.size()];
      }
      check(text);
    }
  }
}

}  // namespace
}  // namespace yaoyuan
