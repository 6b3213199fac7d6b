// SPDX-License-Identifier: MIT
// Pillars of a birth moment: the plain reading gives today's pillars; with minutes the year and
// month turn at the instants of 立春 and the 节; the local reading decides the day and hour;
// the 子 hour's day follows the chosen rule.
#include "ganzhi/birth_moment.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "astro/almanac.hpp"
#include "ganzhi/gz.hpp"

namespace yaoyuan {
namespace {

TEST(BirthMoment, PlainReadingGivesTheWholeHourPillars) {
  Almanac almanac;
  std::mt19937 random(12);
  std::uniform_int_distribution<int> years(-999, 9999), months(1, 12), days(1, 28), hours(0, 24);
  for (int i = 0; i < 3000; ++i) {
    const int y = years(random), m = months(random), d = days(random), h = hours(random);
    EXPECT_EQ(NewGanZhi(almanac, BeijingBirthMoment(y, m, d, h)), NewGanZhi(y, m, d, h))
        << y << "-" << m << "-" << d << " " << h;
  }
  // The days around the turns of 2020 and 31 December at hour 24 (1 January of the next year).
  for (int day = 1; day <= 10; ++day) {
    for (int h = 0; h <= 24; ++h) {
      EXPECT_EQ(NewGanZhi(almanac, BeijingBirthMoment(2020, 2, day, h)),
                NewGanZhi(2020, 2, day, h));
      EXPECT_EQ(NewGanZhi(almanac, BeijingBirthMoment(2020, 4, day, h)),
                NewGanZhi(2020, 4, day, h));
    }
  }
  for (const int y : {1899, 1983, 2000, 2019, 2033}) {
    EXPECT_EQ(NewGanZhi(almanac, BeijingBirthMoment(y, 12, 31, 24)), NewGanZhi(y, 12, 31, 24));
  }
}

// 立春 of 2020 is 2020-02-04 17:03:12 and 清明 2020-04-04 15:38:02, Beijing civil time.
struct TurnCase {
  int month, day, hour, minute;  // minute −1: whole hour
  const char* year;
  const char* monthPillar;
};
TEST(BirthMoment, MinutesTurnAtTheInstants) {
  const TurnCase cases[] = {
      {2, 4, 17, 3, "己亥", "丁丑"},   // a minute before 立春: the old year and 丑
      {2, 4, 17, 4, "庚子", "戊寅"},   // after it
      {2, 4, 17, -1, "庚子", "戊寅"},  // the whole hour of 立春 already turns the year
      {2, 4, 16, -1, "己亥", "丙寅"},  // the date of 立春 is 寅, its stem still the old year's
      {2, 4, 16, 59, "己亥", "丁丑"},  // with minutes the month waits for the instant too
      {2, 4, 0, 0, "己亥", "丁丑"},   {4, 4, 15, 38, "庚子", "己卯"},  // before 清明
      {4, 4, 15, 39, "庚子", "庚辰"},                                  // after it
      {4, 4, 0, -1, "庚子", "庚辰"},  // the whole civil date of 清明 is 辰 by the hour rules
      {4, 4, 0, 0, "庚子", "己卯"},
  };
  Almanac almanac;
  for (const TurnCase& c : cases) {
    const GanZhi p = NewGanZhi(almanac, BeijingBirthMoment(2020, c.month, c.day, c.hour, c.minute));
    EXPECT_EQ(p.YGZ, c.year) << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
    EXPECT_EQ(p.MGZ, c.monthPillar) << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
  }
}

TEST(BirthMoment, ZiHourSameDayOrNextDay) {
  Almanac almanac;
  // 2000-01-01 is a 戊午 day: its 23:00 is 壬子 on the same day, or the 甲子 hour of 己未.
  const GanZhi same = NewGanZhi(almanac, BeijingBirthMoment(2000, 1, 1, 23, 30));
  EXPECT_EQ(same.DGZ, "戊午");
  EXPECT_EQ(same.HGZ, "壬子");
  for (const int hour : {23, 24}) {
    const GanZhi next =
        NewGanZhi(almanac, BeijingBirthMoment(2000, 1, 1, hour, -1, ZiHour::kNextDay));
    EXPECT_EQ(next.DGZ, "己未") << hour;
    EXPECT_EQ(next.HGZ, "甲子") << hour;
    EXPECT_EQ(next.day, 2) << hour;
  }
  // Before 23:00 the rule changes nothing; the month end carries into the next month.
  EXPECT_EQ(NewGanZhi(almanac, BeijingBirthMoment(2000, 1, 1, 22, -1, ZiHour::kNextDay)),
            NewGanZhi(2000, 1, 1, 22));
  const PillarDay newYear = PillarDayOf(BeijingBirthMoment(1999, 12, 31, 23, 5, ZiHour::kNextDay));
  EXPECT_EQ(newYear.year, 2000);
  EXPECT_EQ(newYear.month, 1);
  EXPECT_EQ(newYear.day, 1);
  EXPECT_EQ(newYear.hour, 0);
}

TEST(BirthMoment, InstantDecidesTheYearLocalReadingTheHour) {
  Almanac almanac;
  // Born at 15:xx local time, 18:00 Beijing on the day of 立春 2020: the year is already 庚子,
  // the hour is 申 of the local date.
  BirthMoment birth = BeijingBirthMoment(2020, 2, 4, 15, 10);
  birth.beijing = CivilTime::FromFields(2020, 2, 4, 18);
  const GanZhi p = NewGanZhi(almanac, birth);
  EXPECT_EQ(p.YGZ, "庚子");
  EXPECT_EQ(p.HGZ.substr(3), "申");
  EXPECT_EQ(p.DGZ, NewGanZhi(2020, 2, 4, 15).DGZ);
}

}  // namespace
}  // namespace yaoyuan
