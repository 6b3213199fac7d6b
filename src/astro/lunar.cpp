// The text of a lunar date ("闰四月初一"); the date itself is found on the almanac
// (lunar_fast.cpp).
#include "astro/lunar.hpp"

#include <array>

namespace yaoyuan {

namespace {

// Index 0 … 12: 十 一 … 九 十 冬 腊 (index 0 serves day 30, 11 and 12 the months).
constexpr std::array<const char*, 13> kNumbers = {"十", "一", "二", "三", "四", "五", "六",
                                                  "七", "八", "九", "十", "冬", "腊"};
constexpr std::array<const char*, 4> kTens = {"初", "十", "廿", "三"};

std::string MonthText(int month) {
  if (month == 1) return "正月";
  return std::string(kNumbers[month]) + "月";
}

std::string DayText(int day) {
  if (day == 10) return "初十";
  if (day == 20) return "二十";
  return std::string(kTens[day / 10]) + kNumbers[day % 10];
}

}  // namespace

std::string LunarDateText(int month, int day, bool leap) {
  return (leap ? "闰" : "") + MonthText(month) + DayText(day);
}

}  // namespace yaoyuan
