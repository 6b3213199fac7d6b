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
    EXPECT_EQ(*r.date, c.want) << Show(c.year, c.month, c.day, c.leap) << " gave "
                               << Show(*r.date);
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
CivilTime NextDay(const CivilTime& d) { return d.Plus(std::chrono::days{1}); }

// Every civil date of each sampled year goes to the lunar calendar and back to itself. The
// lunar year of a date is found independently of GetSolar: it is the civil year until this
// year's 正月初一 comes round, the year before until then.
TEST(GetSolarTest, EveryDateOfSampledYearsRoundTrips) {
  // The range's two ends, the 1582 reform, the worked years, leap years of every kind of leap
  // month, and years spread across the range. The days are every day of each year.
  const int years[] = {-999, -500, -1,   0,    1,    700,  1200, 1582, 1583, 1900,
                       2000, 2020, 2023, 2033, 2034, 2100, 2500, 3000, 4000, 5000};
  for (const int year : years) {
    SCOPED_TRACE("civil year " + std::to_string(year));
    int lunarYear = year - 1;
    int failures = 0;
    for (CivilTime d = CivilTime::FromFields(year, 1, 1); d.Fields().year == year;
         d = NextDay(d)) {
      const CivilFields f = d.Fields();
      const LunarDate lunar = GetLunar(f.year, f.month, f.day);
      if (lunar.month == 1 && lunar.day == 1 && !lunar.leap) lunarYear = year;
      const SolarResult back = GetSolar(lunarYear, lunar.month, lunar.day, lunar.leap);
      const SolarDate want{f.year, f.month, f.day};
      if (back.date != want && ++failures <= 5) {
        ADD_FAILURE() << Show(want) << " is " << lunar.text << " of "
                      << Show(lunarYear, lunar.month, lunar.day, lunar.leap) << ", which gives "
                      << (back.date ? Show(*back.date) : back.message);
      }
    }
    EXPECT_EQ(lunarYear, year) << "no 正月初一 in the year";
    EXPECT_EQ(failures, 0);
  }
}

// From the lunar side: every month of a sampled lunar year, leap or not, exists or is refused
// as missing; the months that exist follow each other at 29 or 30 days; exactly the 30-day
// months have a day 30; all twelve numbered months exist.
TEST(GetSolarTest, MonthsOfSampledLunarYearsFollowEachOther) {
  const int years[] = {-1000, -999, 1582, 2019, 2020, 2023, 2033, 2034, 2100, 5000};
  for (const int year : years) {
    SCOPED_TRACE("lunar year " + std::to_string(year));
    std::vector<CivilTime> starts;
    std::vector<std::string> names;
    for (int month = 1; month <= 12; ++month) {
      for (const bool leap : {false, true}) {
        const SolarResult first = GetSolar(year, month, 1, leap);
        if (!first.date) {
          EXPECT_TRUE(leap) << "month " << month << ": " << first.message;
          EXPECT_EQ(first.error, SolarError::kNoLeapMonth) << first.message;
          continue;
        }
        const CivilTime start =
            CivilTime::FromFields(first.date->year, first.date->month, first.date->day);
        const LunarDate lunar =
            GetLunar(first.date->year, first.date->month, first.date->day);
        EXPECT_EQ(lunar.month, month);
        EXPECT_EQ(lunar.day, 1);
        EXPECT_EQ(lunar.leap, leap);
        const SolarResult last = GetSolar(year, month, 30, leap);
        const CivilFields dayAfter29 = start.Plus(std::chrono::days{29}).Fields();
        const LunarDate after29 = GetLunar(dayAfter29.year, dayAfter29.month, dayAfter29.day);
        if (after29.day == 30) {
          ASSERT_TRUE(last.date.has_value()) << lunar.text << ": " << last.message;
          EXPECT_EQ(*last.date, (SolarDate{dayAfter29.year, dayAfter29.month, dayAfter29.day}));
        } else {
          EXPECT_EQ(after29.day, 1) << lunar.text;
          EXPECT_EQ(last.error, SolarError::kShortMonth) << lunar.text << ": " << last.message;
        }
        starts.push_back(start);
        names.push_back(lunar.text);
      }
    }
    ASSERT_GE(starts.size(), 12u);
    EXPECT_LE(starts.size(), 14u);
    for (std::size_t i = 1; i < starts.size(); ++i) {
      const bool follows = starts[i] == starts[i - 1].Plus(std::chrono::days{29}) ||
                           starts[i] == starts[i - 1].Plus(std::chrono::days{30});
      EXPECT_TRUE(follows) << names[i - 1] << " then " << names[i];
    }
  }
}

}  // namespace
}  // namespace yaoyuan
