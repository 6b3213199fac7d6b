// SPDX-License-Identifier: MIT
// Which calendar dates exist: the Julian calendar up to 1582-10-04, the Gregorian from
// 1582-10-15 on.
#include "astro/julian.hpp"

namespace yaoyuan {

namespace {

constexpr bool IsLeapYear(std::int64_t year, bool gregorian) {
  if (!gregorian) return year % 4 == 0;  // also right for negative years: −4 % 4 == 0
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

}  // namespace

bool IsCivilDate(std::int64_t year, std::int64_t month, std::int64_t day) {
  if (month < 1 || month > 12 || day < 1) return false;
  if (year == 1582 && month == 10 && day >= 5 && day <= 14) return false;
  const bool gregorian =
      year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::int64_t length = kDays[month - 1];
  if (month == 2 && IsLeapYear(year, gregorian)) length = 29;
  return day <= length;
}

}  // namespace yaoyuan
