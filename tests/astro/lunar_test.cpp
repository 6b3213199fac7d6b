// SPDX-License-Identifier: MIT
// The Chinese lunar date: worked dates, leap months, texts, and the calendar's rules checked
// on every day of whole years spread over −999 … 9999.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "astro/julian.hpp"
#include "astro/lunar.hpp"
#include "astro/moon.hpp"
#include "astro/sun.hpp"
#include "support/reference/reference.hpp"

namespace {

using namespace yaoyuan;

// The texts of the calendar, written out in full.
const std::array<std::string, 13> kMonthTexts = {"",     "正月", "二月", "三月", "四月",
                                                 "五月", "六月", "七月", "八月", "九月",
                                                 "十月", "冬月", "腊月"};
const std::array<std::string, 31> kDayTexts = {
    "",     "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十", "廿一",
    "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

std::string ExpectedText(const LunarDate& d) {
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 30) return "?";
  return (d.leap ? "闰" : "") + kMonthTexts[d.month] + kDayTexts[d.day];
}

// Julian day of the midnight that begins the civil day of a Beijing-time instant.
double DayStart(double v) {
  const double whole = std::floor(v);
  return v - whole > 0.5 ? whole + 0.5 : whole - 0.5;
}

std::string DateName(const CivilFields& f) {
  return std::to_string(f.year) + "-" + std::to_string(f.month) + "-" + std::to_string(f.day);
}

struct WorkedDate {
  int year, month, day;
  LunarDate expected;
};

TEST(GetLunar, GivesTheWorkedDates) {
  const WorkedDate dates[] = {
      {2020, 1, 24, {12, 30, false, "腊月三十"}},
      {2020, 1, 25, {1, 1, false, "正月初一"}},
      {2020, 5, 23, {4, 1, true, "闰四月初一"}},
      {2020, 6, 21, {5, 1, false, "五月初一"}},
      // The new moon falls about a quarter of an hour after Beijing midnight on the 15th.
      {2020, 12, 14, {10, 30, false, "十月三十"}},
      {2023, 3, 22, {2, 1, true, "闰二月初一"}},
      {2033, 12, 22, {11, 1, true, "闰冬月初一"}},
      {2034, 1, 20, {12, 1, false, "腊月初一"}},
      {2034, 2, 19, {1, 1, false, "正月初一"}},
  };
  for (const WorkedDate& d : dates) {
    EXPECT_EQ(GetLunar(d.year, d.month, d.day), d.expected)
        << d.year << "-" << d.month << "-" << d.day << " gave "
        << GetLunar(d.year, d.month, d.day).text;
  }
}

TEST(GetLunar, LeapMonthsTakeTheNumberOfTheMonthBefore) {
  // After the 4th month (2020): 四月, 闰四月, 五月.
  EXPECT_EQ(GetLunar(2020, 5, 22).text, "四月三十");
  EXPECT_EQ(GetLunar(2020, 6, 20).text, "闰四月廿九");
  // Right after 冬月 (2033): 冬月, 闰冬月, 腊月 (month 12), 正月.
  const LunarDate before_leap = GetLunar(2033, 12, 21);
  EXPECT_EQ(before_leap.month, 11);
  EXPECT_FALSE(before_leap.leap);
  EXPECT_TRUE(before_leap.day == 29 || before_leap.day == 30) << before_leap.text;
  EXPECT_EQ(GetLunar(2034, 1, 19), (LunarDate{11, 29, true, "闰冬月廿九"}));
  EXPECT_EQ(GetLunar(2034, 2, 18), (LunarDate{12, 30, false, "腊月三十"}));
}

TEST(GetLunar, DaysPastTheMonthEndAreTheDatesTheyStandFor) {
  struct Case {
    int year, month, day;  // past the month's end
    int real_year, real_month, real_day;
  };
  const Case cases[] = {{2021, 2, 30, 2021, 3, 2},   {2020, 4, 31, 2020, 5, 1},
                        {2020, 11, 31, 2020, 12, 1}, {2033, 11, 31, 2033, 12, 1},
                        {2020, 12, 32, 2021, 1, 1},  {1500, 2, 30, 1500, 3, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetLunar(c.year, c.month, c.day), GetLunar(c.real_year, c.real_month, c.real_day))
        << c.year << "-" << c.month << "-" << c.day;
  }
}

// Every day of the civil year Y and of the days before it back to a month before the winter
// solstice of Y − 1 (and on to the solstice of Y, should it fall in January), so that the
// stretch holds one whole lunar year from 冬月 to 冬月.
// The days are those of the model's calendar: the instants read on its clock
// (LunarCalendarReading).
using LunarFunction = LunarDate (*)(int year, int month, int day, CalendarModel model);

void CheckEveryDay(int year, CalendarModel model, LunarFunction lunar) {
  const auto day_of = [model](double beijing) {
    return DayStart(LunarCalendarReading(beijing, model));
  };
  // A lunation is shorter than 30 days: the 冬月 of Y − 1 begins at most 30 days before the
  // solstice's day.
  const double first_day = day_of(GetJQTime(year - 1, 270, model) + 1.0 / 3.0) - 31;
  const double last_day =
      std::max(JDECalc(year, 12, 31), day_of(GetJQTime(year, 270, model) + 1.0 / 3.0));

  // The new moons of the stretch, as civil days.
  std::vector<double> new_moon_days;
  for (int a = year - 2; a <= year; ++a) {
    const NewMoonTable table = GetOneYearMoon(a, model);
    for (int i = 1; i <= 16; ++i)
      new_moon_days.push_back(day_of(table[i]));
  }
  const auto is_new_moon_day = [&](double day) {
    return std::find(new_moon_days.begin(), new_moon_days.end(), day) != new_moon_days.end();
  };

  struct Day {
    double jd;
    CivilFields civil;
    LunarDate lunar;
  };
  std::vector<Day> days;
  for (double e = first_day; e <= last_day; e += 1) {
    const CivilFields f = JDE2Date(e).Fields();
    days.push_back({e, f, lunar(f.year, f.month, f.day, model)});
  }

  std::vector<std::size_t> month_starts;
  for (std::size_t i = 0; i < days.size(); ++i) {
    const Day& d = days[i];
    const std::string name = DateName(d.civil);
    ASSERT_GE(d.lunar.day, 1) << name;
    ASSERT_LE(d.lunar.day, 30) << name;
    ASSERT_GE(d.lunar.month, 1) << name;
    ASSERT_LE(d.lunar.month, 12) << name;
    EXPECT_EQ(d.lunar.text, ExpectedText(d.lunar)) << name;
    EXPECT_EQ(d.lunar.day == 1, is_new_moon_day(d.jd)) << name << " " << d.lunar.text;
    if (d.lunar.day == 1) month_starts.push_back(i);
    if (i == 0) continue;
    const LunarDate& before = days[i - 1].lunar;
    if (d.lunar.day == before.day + 1) {
      EXPECT_EQ(d.lunar.month, before.month) << name;
      EXPECT_EQ(d.lunar.leap, before.leap) << name;
    } else {
      // A new month: the one before had 29 or 30 days, and this one is the leap month of the
      // same number or the next number.
      EXPECT_EQ(d.lunar.day, 1) << name << " after " << before.text;
      EXPECT_TRUE(before.day == 29 || before.day == 30) << name << " after " << before.text;
      const bool leap_after = d.lunar.leap && !before.leap && d.lunar.month == before.month;
      const bool next = !d.lunar.leap && d.lunar.month == before.month % 12 + 1;
      EXPECT_TRUE(leap_after || next) << name << ": " << before.text << " then " << d.lunar.text;
    }
  }

  // The month that holds the day of each winter solstice is 冬月, not a leap month.
  for (int y : {year - 1, year}) {
    const double solstice_day = day_of(GetJQTime(y, 270, model) + 1.0 / 3.0);
    const auto found =
        std::find_if(days.begin(), days.end(), [&](const Day& d) { return d.jd == solstice_day; });
    ASSERT_NE(found, days.end()) << "solstice of " << y;
    EXPECT_EQ(found->lunar.month, 11) << "solstice of " << y << ": " << found->lunar.text;
    EXPECT_FALSE(found->lunar.leap) << "solstice of " << y << ": " << found->lunar.text;
  }

  // From one 冬月 to the next: 12 or 13 months, and a leap month only among 13, exactly once.
  std::vector<std::size_t> winter_months;
  for (std::size_t i : month_starts) {
    if (days[i].lunar.month == 11 && !days[i].lunar.leap) winter_months.push_back(i);
  }
  ASSERT_GE(winter_months.size(), 2u) << year;
  for (std::size_t w = 0; w + 1 < winter_months.size(); ++w) {
    int months = 0;
    int leaps = 0;
    for (std::size_t i : month_starts) {
      if (i >= winter_months[w] && i < winter_months[w + 1]) {
        ++months;
        if (days[i].lunar.leap) ++leaps;
      }
    }
    const std::string name = DateName(days[winter_months[w]].civil);
    EXPECT_TRUE(months == 12 || months == 13) << "lunar year from " << name << ": " << months;
    EXPECT_EQ(leaps, months == 13 ? 1 : 0) << "lunar year from " << name;
  }
}

class LunarYearProperties : public ::testing::TestWithParam<int> {};

TEST_P(LunarYearProperties, EveryDayFollowsTheCalendarRules) {
  for (const CalendarModel model : {CalendarModel::kClassic, CalendarModel::kPublished}) {
    SCOPED_TRACE(CalendarModelName(model));
    CheckEveryDay(GetParam(), model,
                  [](int y, int m, int d, CalendarModel c) { return GetLunar(y, m, d, c); });
  }
}

// The straightforward composition from the full tables of the table year, where the choice
// of that year is made: checked in the years where the choice is delicate.
class ReferenceLunarYearProperties : public ::testing::TestWithParam<int> {};

TEST_P(ReferenceLunarYearProperties, EveryDayFollowsTheCalendarRules) {
  for (const CalendarModel model : {CalendarModel::kClassic, CalendarModel::kPublished}) {
    SCOPED_TRACE(CalendarModelName(model));
    CheckEveryDay(GetParam(), model, [](int y, int m, int d, CalendarModel c) {
      return reference::GetLunar(y, m, d, c);
    });
  }
}

std::string YearName(const ::testing::TestParamInfo<int>& info) {
  const int y = info.param;
  return y < 0 ? "Minus" + std::to_string(-y) : std::to_string(y);
}

// Whole years spread over the range: its two ends; every 50 years from −950 to 9950; the
// Julian calendar's far past (where the solstice has drifted to the end of December); the
// calendar reform; the worked leap years, years with a leap first month (1651, 2262) and
// with a leap twelfth month right after 腊月 (−942, 1404);
// the change to refined new moons after 3000; the years from 6000 on; and 9973, where the
// closed-form new moon of the winter-solstice branch falls on the solstice's day but the
// refined one on the day after.
std::vector<int> SampleYears() {
  std::vector<int> years = {-999, -998, -942, -750, 1404, 1582, 1583, 1651, 1900, 1984, 2020, 2023,
                            2033, 2057, 2262, 2999, 3000, 3001, 5999, 6000, 6001, 9973, 9998, 9999};
  for (int y = -950; y <= 9950; y += 50) {
    years.push_back(y);
  }
  std::sort(years.begin(), years.end());
  years.erase(std::unique(years.begin(), years.end()), years.end());
  return years;
}

INSTANTIATE_TEST_SUITE_P(SpreadOverTheRange, LunarYearProperties,
                         ::testing::ValuesIn(SampleYears()), YearName);
INSTANTIATE_TEST_SUITE_P(DelicateYears, ReferenceLunarYearProperties,
                         ::testing::Values(-999, -942, 1404, 2033, 3001, 6000, 9973, 9999),
                         YearName);

// Before the range, around −1700, the Julian calendar's drift carries the winter solstice
// into January (Beijing time), and in −1686 the 冬月 begins on 4 January: the first days of
// January still belong to the tenth month of the year before.
INSTANTIATE_TEST_SUITE_P(BeforeTheRange, LunarYearProperties, ::testing::Values(-1686), YearName);
INSTANTIATE_TEST_SUITE_P(BeforeTheRange, ReferenceLunarYearProperties, ::testing::Values(-1686),
                         YearName);

}  // namespace
