// SPDX-License-Identifier: MIT
// The text of a lunar date ("闰四月初一"); the date itself is found on the almanac
// (lunar_fast.cpp).
#include "astro/lunar.hpp"

#include <cstddef>
#include <string>

#include "text/names.hpp"

namespace yaoyuan {

namespace {

std::string MonthText(int month) {
  return std::string(text::kLunarMonths[static_cast<std::size_t>(month - 1)]);
}

// 初一 … 初九, 初十, 十一 … 十九, 二十, 廿一 … 廿九, 三十.
std::string DayText(int day) {
  if (day == 10) return std::string(text::kChuShi);
  if (day == 20) return std::string(text::kErShi);
  return std::string(text::kTens[static_cast<std::size_t>(day / 10)]) +
         std::string(text::kDigits[static_cast<std::size_t>(day % 10)]);
}

}  // namespace

std::string LunarDateText(int month, int day, bool leap) {
  if (month < 1 || month > 12 || day < 1 || day > 30) return "";
  return (leap ? std::string(text::kLeap) : std::string()) + MonthText(month) + DayText(day);
}

}  // namespace yaoyuan
