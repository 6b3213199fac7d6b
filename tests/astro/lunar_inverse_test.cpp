// SPDX-License-Identifier: MIT
// GetSolar, the civil date of a lunar date: the calendar's worked dates, the reasons a lunar
// date does not exist, and the round trip with GetLunar over sampled years.
#include "astro/lunar_inverse.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "astro/julian.hpp"
#include "astro/lunar.hpp"

namespace yaoyuan {
namespace {

std::string Show(const SolarDate& d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

std::string Show(int year, int month, int day, bool leap) {
  return "lunar " + std::to_string(year) + (leap ? " leap " : " ") + std::to_string(month) + "/" +
         std::to_string(day);
}

TEST(GetSolarTest, WorkedDatesOfTheCalendar) {
  // The lunar dates of the calendar's worked examples, read backwards. The lunar year is the
  // civil year of its 正月: 腊月三十 on 2020-01-24 belongs to lunar 2019, 腊月 from 2034-01-20
  // to lunar 2033.
  struct Case {
    int year, month, day;
    bool leap;
    SolarDate want;
  };
  const Case cases[] = {
      {2019, 12, 30, false, {2020, 1, 24}},  {2020, 1, 1, false, {2020, 1, 25}},
      {2020, 4, 1, true, {2020, 5, 23}},     {2020, 5, 1, false, {2020, 6, 21}},
      {2020, 10, 30, false, {2020, 12, 14}}, {2023, 2, 1, true, {2023, 3, 22}},
      {2033, 11, 1, true, {2033, 12, 22}},   {2033, 12, 1, false, {2034, 1, 20}},
      {2034, 1, 1, false, {2034, 2, 19}},
  };
  for (const Case& c : cases) {
    const SolarResult r = GetSolar(c.year, c.month, c.day, c.leap);
    ASSERT_TRUE(r.date.has_value()) << Show(c.year, c.month, c.day, c.leap) << ": " << r.message;
    EXPECT_EQ(*r.date, c.want) << Show(c.year, c.month, c.day, c.leap) << " gave " << Show(*r.date);
    EXPECT_EQ(r.error, SolarError::kNone);
  }
}

TEST(GetSolarTest, DatesThatDoNotExistNameTheReason) {
  struct Case {
    int year, month, day;
    bool leap;
    SolarError error;
    std::string inMessage;  // a piece the message must hold
  };
  const Case cases[] = {
      // Lunar 2020 has 闰四月 only; lunar 2021 has no leap month at all.
      {2020, 5, 1, true, SolarError::kNoLeapMonth, "闰四月"},
      {2020, 3, 15, true, SolarError::kNoLeapMonth, "its leap month is 闰四月"},
      {2021, 4, 1, true, SolarError::kNoLeapMonth, "it has no leap month"},
      // 闰四月 of 2020 runs from 2020-05-23 to 2020-06-20; 闰冬月 of 2033 from 2033-12-22 to
      // 2034-01-19: 29 days each.
      {2020, 4, 30, true, SolarError::kShortMonth, "29 days"},
      {2033, 11, 30, true, SolarError::kShortMonth, "闰冬月"},
      {2020, 0, 1, false, SolarError::kMonthOutOfRange, "month 0"},
      {2020, 13, 1, false, SolarError::kMonthOutOfRange, "month 13"},
      {2020, -1, 1, true, SolarError::kMonthOutOfRange, "month -1"},
      {2020, 1, 0, false, SolarError::kDayOutOfRange, "day 0"},
      {2020, 1, 31, false, SolarError::kDayOutOfRange, "day 31"},
      {2'000'000'000, 1, 1, false, SolarError::kNoCalendar, "2000000000"},
      {-2'000'000'000, 1, 1, false, SolarError::kNoCalendar, "-2000000000"},
  };
  for (const Case& c : cases) {
    const SolarResult r = GetSolar(c.year, c.month, c.day, c.leap);
    const std::string what = Show(c.year, c.month, c.day, c.leap);
    EXPECT_FALSE(r.date.has_value()) << what << " gave " << Show(r.date.value_or(SolarDate{}));
    EXPECT_EQ(r.error, c.error) << what << ": " << r.message;
    EXPECT_NE(r.message.find(c.inMessage), std::string::npos)
        << what << ": message \"" << r.message << "\" lacks \"" << c.inMessage << "\"";
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << what;
  }
}

// The civil day after d, across month and year ends and the 1582 reform.
CivilTime NextDay(const CivilTime& d) {
  return d.Plus(std::chrono::days{1});
}

SolarDate DateOf(const CivilTime& t) {
  const CivilFields f = t.Fields();
  return {f.year, f.month, f.day};
}

LunarDate LunarOf(const CivilTime& t) {
  const CivilFields f = t.Fields();
  return GetLunar(f.year, f.month, f.day);
}

// Takes the days of a civil year from 1 January, every `stride`-th from `first`, and checks
// that each goes to the lunar calendar and back to itself. The lunar year of a date is found
// without GetSolar's reasoning: the days before this year's 正月 read 冬月 or 腊月 (or a leap
// month after them) and belong to the year before; the first day read as 正月 … 十月 shows that
// 正月 has begun, and from there on the lunar year is this civil year.
void ExpectYearRoundTrips(int year, int first, int stride) {
  SCOPED_TRACE("civil year " + std::to_string(year));
  int lunarYear = year - 1;
  int failures = 0;
  int index = 0;
  for (CivilTime d = CivilTime::FromFields(year, 1, 1); d.Fields().year == year;
       d = NextDay(d), ++index) {
    if (index < first || (index - first) % stride != 0) continue;
    const LunarDate lunar = LunarOf(d);
    if (lunar.month <= 10) lunarYear = year;
    const SolarResult back = GetSolar(lunarYear, lunar.month, lunar.day, lunar.leap);
    if (back.date != DateOf(d) && ++failures <= 5) {
      ADD_FAILURE() << Show(DateOf(d)) << " is " << lunar.text << " of "
                    << Show(lunarYear, lunar.month, lunar.day, lunar.leap) << ", which gives "
                    << (back.date ? Show(*back.date) : back.message);
    }
  }
  EXPECT_EQ(lunarYear, year) << "no 正月 seen in the year";
  EXPECT_EQ(failures, 0);
}

// Every civil date of the sampled years goes to the lunar calendar and back to itself.
TEST(GetSolarTest, EveryDateOfSampledYearsRoundTrips) {
  // The range's start, the 1582 reform, the worked years (2033 with 正月 in January and the
  // leap 冬月), leap months of every kind, and years spread across the range: every day.
  const int years[] = {-999, -500, -1,   0,    1,    700,  1200, 1582, 1583, 1900, 2000,
                       2020, 2023, 2033, 2034, 2100, 3000, 4000, 5999, 6000, 8000, 9999};
  for (const int year : years)
    ExpectYearRoundTrips(year, 0, 1);
  // And a year in every 250 across the range.
  for (int year = -875; year <= 9875; year += 250)
    ExpectYearRoundTrips(year, 0, 1);
}

// From the lunar side: the months of a sampled lunar year, found by walking GetLunar from its
// 正月初一 one month at a time, are the months GetSolar finds, with day 29 and, in exactly the
// months that have one, day 30; a leap month the year lacks is refused as missing.
TEST(GetSolarTest, MonthsOfSampledLunarYearsAreTheCalendarsMonths) {
  const int years[] = {-1000, -999, 1582, 2019, 2020, 2033, 5000, 9998};
  for (const int year : years) {
    SCOPED_TRACE("lunar year " + std::to_string(year));
    const SolarResult newYear = GetSolar(year, 1, 1, false);
    ASSERT_TRUE(newYear.date.has_value()) << newYear.message;
    CivilTime start =
        CivilTime::FromFields(newYear.date->year, newYear.date->month, newYear.date->day);
    ASSERT_EQ(LunarOf(start).text, "正月初一");
    std::vector<int> keys;  // 2 × month + leap, in the order the months come
    bool leapSeen[13] = {};
    while (true) {
      const LunarDate lunar = LunarOf(start);
      if (lunar.month == 1 && !lunar.leap && !keys.empty()) break;  // the next 正月
      ASSERT_EQ(lunar.day, 1) << lunar.text;
      const CivilTime day30 = start.Plus(std::chrono::days{29});
      const LunarDate last = LunarOf(day30);
      const bool has30 = last.day == 30;
      const CivilTime next = start.Plus(std::chrono::days{has30 ? 30 : 29});
      keys.push_back(2 * lunar.month + (lunar.leap ? 1 : 0));
      if (lunar.leap) leapSeen[lunar.month] = true;

      const std::string name = lunar.text.substr(0, lunar.text.size() - std::string("初一").size());
      const SolarResult one = GetSolar(year, lunar.month, 1, lunar.leap);
      ASSERT_TRUE(one.date.has_value()) << name << ": " << one.message;
      EXPECT_EQ(*one.date, DateOf(start)) << name;
      const SolarResult nine = GetSolar(year, lunar.month, 29, lunar.leap);
      ASSERT_TRUE(nine.date.has_value()) << name << ": " << nine.message;
      EXPECT_EQ(*nine.date, DateOf(start.Plus(std::chrono::days{28}))) << name;
      const SolarResult thirty = GetSolar(year, lunar.month, 30, lunar.leap);
      if (has30) {
        ASSERT_TRUE(thirty.date.has_value()) << name << ": " << thirty.message;
        EXPECT_EQ(*thirty.date, DateOf(day30)) << name;
      } else {
        EXPECT_EQ(last.day, 1) << name << " ends on day 29, then comes day 1";
        EXPECT_EQ(thirty.error, SolarError::kShortMonth) << name << ": " << thirty.message;
      }
      start = next;
      ASSERT_LE(keys.size(), 14u) << "more months than a lunar year has";
    }
    // 正月 … 腊月 each once, in order, a leap month right after the month it repeats.
    int regular = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (i > 0) {
        EXPECT_LT(keys[i - 1], keys[i]);
      }
      regular += keys[i] % 2 == 0;
    }
    EXPECT_EQ(regular, 12);
    int missing = 1;
    while (missing <= 12 && leapSeen[missing])
      ++missing;
    const SolarResult absent = GetSolar(year, missing, 1, true);
    EXPECT_EQ(absent.error, SolarError::kNoLeapMonth)
        << "leap " << missing << ": " << absent.message;
  }
}

}  // namespace
}  // namespace yaoyuan
