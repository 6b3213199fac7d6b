// SPDX-License-Identifier: MIT
// The four pillars: the day and hour pillars, the year pillar turning at the clock hour of
// 立春, the month pillar turning on the civil date of each 节.
#include "ganzhi/gz.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "astro/julian.hpp"
#include "astro/sun.hpp"
#include "support/reference/table_pillars.hpp"

namespace yaoyuan {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::nanoseconds;

// Position of a pillar in the sexagenary cycle (0 = 甲子 … 59 = 癸亥), or −1.
int CyclePosition(const std::string& pillar) {
  for (int p = 0; p < 60; ++p) {
    if (std::string(kStems[static_cast<std::size_t>(p % 10)]) +
            std::string(kBranches[static_cast<std::size_t>(p % 12)]) ==
        pillar) {
      return p;
    }
  }
  return -1;
}

std::string Pillar(const std::pair<std::string, std::string>& stemBranch) {
  return stemBranch.first + stemBranch.second;
}

// The branch of a pillar: its second character.
std::string BranchOf(const std::string& pillar) {
  return pillar.substr(3);
}

std::string Text(const CivilFields& f) {
  return std::to_string(f.year) + "-" + std::to_string(f.month) + "-" + std::to_string(f.day) +
         " " + std::to_string(f.hour) + ":" + std::to_string(f.minute);
}

// The 节 of a year straight from the solar-term table, independently of getJie12T: key
// 2k + 2 of the table of year − 1 is the 节 that opens month k (0 = 丑 小寒 … 11 = 子 大雪).
CivilFields JieOf(int year, int k) {
  return JDE2Date(GetOneYearJQ(year - 1)[static_cast<std::size_t>(2 * k + 2)]).Fields();
}
CivilFields LiChunOf(int year) {
  return JieOf(year, 1);
}

// The branch each 节 opens, 小寒 first.
const std::vector<std::string> kJieBranches = {"丑", "寅", "卯", "辰", "巳", "午",
                                               "未", "申", "酉", "戌", "亥", "子"};

// Years spread over the whole range, the 1582 reform and the years of the ΔT table included.
const std::vector<int> kSampleYears = {-999, -500, -7,   -6,   0,    4,    1000, 1582, 1583, 1900,
                                       1949, 1984, 2000, 2020, 2021, 2033, 2100, 3000, 9999};

// ---- Day pillar ----------------------------------------------------------------------------

TEST(DayGZ, KnownDates) {
  struct Case {
    int year, month, day;
    const char* pillar;
    int stem;
  };
  const Case cases[] = {
      {2000, 1, 1, "戊午", 5},
      {1949, 10, 1, "甲子", 1},
      {2001, 3, 2, "甲子", 1},
      {2001, 2, 30, "甲子", 1},  // carried into 2 March
  };
  for (const Case& c : cases) {
    const auto [pillar, stem] = DayGZ(c.year, c.month, c.day);
    EXPECT_EQ(pillar, c.pillar) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(stem, c.stem) << c.year << "-" << c.month << "-" << c.day;
  }
}

// Walks every day of a stretch and checks that each day's pillar follows the day before's,
// and that the stem number names the pillar's stem.
void ExpectConsecutiveDays(int year, int month, int day, int count) {
  CivilTime t = CivilTime::FromFields(year, month, day);
  int previous = -1;
  for (int i = 0; i < count; ++i, t = t.Plus(hours(24))) {
    const CivilFields f = t.Fields();
    const auto [pillar, stem] = DayGZ(f.year, f.month, f.day);
    const int position = CyclePosition(pillar);
    ASSERT_GE(position, 0) << Text(f) << " gives " << pillar;
    ASSERT_EQ(stem, position % 10 + 1) << Text(f);
    if (previous >= 0) {
      ASSERT_EQ(position, (previous + 1) % 60) << Text(f);
    }
    previous = position;
  }
}

TEST(DayGZ, ConsecutiveDaysAreConsecutivePillars) {
  ExpectConsecutiveDays(1999, 1, 1, 3 * 366);  // month ends, year ends, 29 February 2000
  ExpectConsecutiveDays(1582, 9, 1, 90);       // 4 October is followed by 15 October
  ExpectConsecutiveDays(-1000, 11, 1, 800);
  ExpectConsecutiveDays(1899, 12, 1, 120);  // 1900 is no leap year
  ExpectConsecutiveDays(9998, 12, 1, 400);
}

TEST(DayGZ, HourPlaysNoPartSoTheDayTurnsAtMidnight) {
  // The day pillar belongs to the date: hour 23 keeps it, and hour 24 too.
  for (int hour : {0, 12, 23, 24}) {
    EXPECT_EQ(NewGanZhi(2000, 1, 1, hour).DGZ, "戊午") << "hour " << hour;
  }
}

// ---- Hour pillar ---------------------------------------------------------------------------

TEST(HourGZ, ListsOfEachPairOfDayStems) {
  const std::vector<std::vector<std::string>> rows = {
      {"甲子", "乙丑", "丙寅", "丁卯", "戊辰", "己巳", "庚午", "辛未", "壬申", "癸酉", "甲戌",
       "乙亥"},
      {"丙子", "丁丑", "戊寅", "己卯", "庚辰", "辛巳", "壬午", "癸未", "甲申", "乙酉", "丙戌",
       "丁亥"},
      {"戊子", "己丑", "庚寅", "辛卯", "壬辰", "癸巳", "甲午", "乙未", "丙申", "丁酉", "戊戌",
       "己亥"},
      {"庚子", "辛丑", "壬寅", "癸卯", "甲辰", "乙巳", "丙午", "丁未", "戊申", "己酉", "庚戌",
       "辛亥"},
      {"壬子", "癸丑", "甲寅", "乙卯", "丙辰", "丁巳", "戊午", "己未", "庚申", "辛酉", "壬戌",
       "癸亥"},
  };
  for (int stem = 1; stem <= 10; ++stem) {
    EXPECT_EQ(hgzArr(stem), rows[static_cast<std::size_t>((stem - 1) % 5)]) << "stem " << stem;
  }
  EXPECT_TRUE(hgzArr(0).empty());
  EXPECT_TRUE(hgzArr(11).empty());
  EXPECT_TRUE(hgzArr(-1).empty());
}

TEST(HourGZ, HoursOfTheTwoHourTable) {
  struct Case {
    int dayStem, hour;
    const char* pillar;
  };
  const Case cases[] = {
      {1, 0, "甲子"},  {1, 23, "甲子"},  {1, 24, "甲子"},  {1, 1, "乙丑"},  {1, 2, "乙丑"},
      {1, 3, "丙寅"},  {1, 22, "乙亥"},  {1, 21, "乙亥"},  {2, 12, "壬午"}, {2, 11, "壬午"},
      {2, 13, "癸未"}, {10, 21, "癸亥"}, {10, 24, "壬子"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetHourGZ(c.dayStem, c.hour), c.pillar)
        << "day stem " << c.dayStem << ", hour " << c.hour;
  }
}

TEST(HourGZ, PairedDayStemsShareEveryHourAndHour24IsTheZiHour) {
  for (int stem = 1; stem <= 5; ++stem) {
    for (int hour = 0; hour <= 24; ++hour) {
      EXPECT_EQ(GetHourGZ(stem, hour), GetHourGZ(stem + 5, hour))
          << "day stems " << stem << " and " << stem + 5 << ", hour " << hour;
    }
    EXPECT_EQ(GetHourGZ(stem, 24), GetHourGZ(stem, 0)) << "day stem " << stem;
    EXPECT_EQ(GetHourGZ(stem, 23), GetHourGZ(stem, 0)) << "day stem " << stem;
  }
}

TEST(HourGZ, NoPillarOutsideTheTable) {
  for (int hour : {-1, 25, 100})
    EXPECT_EQ(GetHourGZ(1, hour), "") << "hour " << hour;
  for (int stem : {0, 11})
    EXPECT_EQ(GetHourGZ(stem, 0), "") << "day stem " << stem;
}

// ---- Year pillar ---------------------------------------------------------------------------

TEST(YearGZ, KnownYears) {
  struct Case {
    int year;
    const char* after;
    const char* before;
  };
  const Case cases[] = {
      {0, "庚申", "己未"},
      {4, "甲子", "癸亥"},
      {1984, "甲子", "癸亥"},
      {2000, "庚辰", "己卯"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pillar(YearGZ(c.year, true)), c.after) << c.year;
    EXPECT_EQ(Pillar(YearGZ(c.year, false)), c.before) << c.year;
  }
}

TEST(YearGZ, TheCycleRunsOnBackwardsBeforeYearMinus6) {
  // From one year to the next the pillar steps once round the cycle, and before the year
  // boundary a moment has the pillar of the year before, for every year in either era.
  for (int year = -2000; year <= 2100; ++year) {
    const int position = CyclePosition(Pillar(YearGZ(year, true)));
    ASSERT_GE(position, 0) << year << " gives " << Pillar(YearGZ(year, true));
    ASSERT_EQ(CyclePosition(Pillar(YearGZ(year + 1, true))), (position + 1) % 60) << year;
    ASSERT_EQ(YearGZ(year + 1, false), YearGZ(year, true)) << year;
  }
  EXPECT_EQ(Pillar(YearGZ(-56, true)), "甲子");  // 60 years before year 4
  EXPECT_EQ(Pillar(YearGZ(-6, true)), "甲寅");
  EXPECT_EQ(Pillar(YearGZ(-7, true)), "癸丑");
}

TEST(YearGZ, TurnsAtTheStartOfTheClockHourOfLiChun) {
  int withMinutes = 0;
  for (int year : kSampleYears) {
    const CivilFields l = LiChunOf(year);
    if (l.minute != 0) ++withMinutes;
    const CivilTime hourStart = CivilTime::FromFields(l.year, l.month, l.day, l.hour);
    const std::string now = Pillar(YearGZ(year, true));
    const std::string before = Pillar(YearGZ(year, false));
    // The birth moment is a whole hour: the hour of 立春 already belongs to the new year,
    // whatever the minutes of 立春, and the hour before it to the old one.
    EXPECT_EQ(GetYGZ(year, l.month, l.day, l.hour), now) << "立春 " << Text(l);
    const CivilFields b = hourStart.Plus(-hours(1)).Fields();
    EXPECT_EQ(GetYGZ(year, b.month, b.day, b.hour), before) << "立春 " << Text(l);
    // fixLiChun compares whole instants with the start of that hour.
    EXPECT_TRUE(fixLiChun(year, hourStart)) << Text(l);
    EXPECT_FALSE(fixLiChun(year, hourStart.Plus(-nanoseconds(1)))) << Text(l);
    EXPECT_TRUE(fixLiChun(year, hourStart.Plus(minutes(59)))) << Text(l);
  }
  EXPECT_GT(withMinutes, 0) << "no sampled 立春 falls after the start of its hour";
}

TEST(YearGZ, WholeYear2000) {
  const CivilFields l = LiChunOf(2000);
  EXPECT_EQ(GetYGZ(2000, 1, 1, 0), "己卯");
  EXPECT_EQ(GetYGZ(2000, 2, l.day - 1, 23), "己卯");
  EXPECT_EQ(GetYGZ(2000, 2, l.day + 1, 0), "庚辰");
  EXPECT_EQ(GetYGZ(2000, 12, 31, 23), "庚辰");
  EXPECT_EQ(GetYGZ(2000, 12, 31, 24), "庚辰");  // 1 January 2001 00:00, read against 2000
}

// ---- The 节 moments --------------------------------------------------------------------------

TEST(Jie, TwelvePerYearInTheirMonths) {
  for (int year : {1583, 1900, 2000, 2021, 2100}) {
    const auto [liChun, jie] = getJie12T(year);
    ASSERT_EQ(jie.size(), 12u) << year;
    EXPECT_EQ(liChun, jie[1]) << year;
    for (std::size_t k = 0; k < jie.size(); ++k) {
      // In Gregorian years of this range 小寒 falls in January, 立春 in February … 大雪 in
      // December, each between the 3rd and the 10th.
      const CivilFields f = jie[k].Fields();
      EXPECT_EQ(f.year, year) << Text(f);
      EXPECT_EQ(f.month, static_cast<int>(k) + 1) << Text(f);
      EXPECT_GE(f.day, 3) << Text(f);
      EXPECT_LE(f.day, 10) << Text(f);
    }
  }
}

TEST(Jie, AcrossTheYearEnd) {
  for (int year : kSampleYears) {
    const std::vector<CivilTime> jie = getJieArr(year);
    ASSERT_EQ(jie.size(), 24u) << year;
    const auto thisYear = getJie12T(year).second;
    const auto nextYear = getJie12T(year + 1).second;
    for (std::size_t k = 0; k < 12; ++k) {
      EXPECT_EQ(jie[k], thisYear[k]) << year << " entry " << k;
      EXPECT_EQ(jie[k + 12], nextYear[k]) << year << " entry " << k + 12;
    }
    for (std::size_t k = 0; k + 1 < jie.size(); ++k) {
      EXPECT_LT(jie[k], jie[k + 1]) << year << " entry " << k;
    }
  }
}

TEST(Jie, FindJieComparesDatesOnly) {
  const std::vector<CivilTime> jie = {
      CivilTime::FromFields(2021, 1, 5, 5, 23),
      CivilTime::FromFields(2021, 2, 3, 22, 59),
      CivilTime::FromFields(2021, 3, 5, 16, 54),
  };
  struct Case {
    CivilTime t;
    bool found;
    int index;
  };
  const Case cases[] = {
      {CivilTime::FromFields(2021, 1, 4, 23, 59, 59), false, 0},
      {CivilTime::FromFields(2021, 1, 5, 0), true, 0},  // before the hour, on the date
      {CivilTime::FromFields(2021, 2, 2, 23), true, 0},
      {CivilTime::FromFields(2021, 2, 3, 0), true, 1},
      {CivilTime::FromFields(2021, 3, 4, 23, 59), true, 1},
      {CivilTime::FromFields(2021, 3, 5, 0), false, 0},  // the last entry opens nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(findJie(c.t, jie), std::make_pair(c.found, c.index)) << Text(c.t.Fields());
  }
  EXPECT_EQ(findJie(cases[1].t, {}), std::make_pair(false, 0));
  EXPECT_EQ(findJie(cases[1].t, {jie[0]}), std::make_pair(false, 0));
}

// ---- Month pillar --------------------------------------------------------------------------

TEST(MonthGZ, ListsOfEachPairOfYearStems) {
  const std::vector<std::vector<std::string>> rows = {
      {"丙寅", "丁卯", "戊辰", "己巳", "庚午", "辛未", "壬申", "癸酉", "甲戌", "乙亥", "丙子",
       "丁丑"},
      {"戊寅", "己卯", "庚辰", "辛巳", "壬午", "癸未", "甲申", "乙酉", "丙戌", "丁亥", "戊子",
       "己丑"},
      {"庚寅", "辛卯", "壬辰", "癸巳", "甲午", "乙未", "丙申", "丁酉", "戊戌", "己亥", "庚子",
       "辛丑"},
      {"壬寅", "癸卯", "甲辰", "乙巳", "丙午", "丁未", "戊申", "己酉", "庚戌", "辛亥", "壬子",
       "癸丑"},
      {"甲寅", "乙卯", "丙辰", "丁巳", "戊午", "己未", "庚申", "辛酉", "壬戌", "癸亥", "甲子",
       "乙丑"},
  };
  for (std::size_t stem = 0; stem < kStems.size(); ++stem) {
    EXPECT_EQ(mgzArr(kStems[stem]), rows[stem % 5]) << kStems[stem];
  }
  for (const char* notAStem : {"子", "", "甲子", "err", "a"}) {
    EXPECT_TRUE(mgzArr(notAStem).empty()) << '"' << notAStem << '"';
  }
}

// The month row of the year pillar that holds at `after`.
std::vector<std::string> RowOf(int year, bool after) {
  return mgzArr(YearGZ(year, after).first);
}

TEST(MonthGZ, TurnsOnTheCivilDateOfEachJie) {
  for (int year : kSampleYears) {
    const CivilFields l = LiChunOf(year);
    for (int k = 0; k < 12; ++k) {
      const CivilFields j = JieOf(year, k);
      const std::string name = kJieBranches[static_cast<std::size_t>(k)] + " 节 of " + Text(j);
      // From 00:00 of the 节's date the month is the one it opens, on the row of the year
      // pillar: the year before's for 小寒, the year's own from the hour of 立春 on. (The
      // date of 立春 before its hour is checked below.)
      const std::string opened = RowOf(year, k >= 1)[static_cast<std::size_t>((k + 11) % 12)];
      const std::vector<int> checkedHours =
          k == 1 ? std::vector<int>{l.hour, 23} : std::vector<int>{0, j.hour, 12, 23};
      EXPECT_EQ(BranchOf(opened), kJieBranches[static_cast<std::size_t>(k)]) << name;
      for (int hour : checkedHours) {
        EXPECT_EQ(MonthGZ(j.year, j.month, j.day, hour), opened) << name << ", hour " << hour;
      }
      // The day before at 23:00 still belongs to the month before.
      const CivilFields eve =
          CivilTime::FromFields(j.year, j.month, j.day).Plus(-hours(1)).Fields();
      const std::string previous = RowOf(year, k >= 2)[static_cast<std::size_t>((k + 10) % 12)];
      EXPECT_EQ(MonthGZ(eve.year, eve.month, eve.day, eve.hour), previous) << "the eve of " << name;
      // Hour 24 of the eve is 00:00 of the 节's date (for 立春 still before its hour).
      if (k != 1 || l.hour > 0) {
        const std::string atMidnight = k == 1 ? RowOf(year, false)[0] : opened;
        EXPECT_EQ(MonthGZ(eve.year, eve.month, eve.day, 24), atMidnight)
            << "hour 24 before " << name;
      }
    }
  }
}

TEST(MonthGZ, EveryDayOfAYearStepsOnOnlyOnTheDatesOfTheJie) {
  // Month pillars run on through the sexagenary cycle without a break. At 23:00 every date
  // has passed its 节 (unless 立春 itself falls in that hour), so from one day to the next
  // the pillar stays, or steps to the next one exactly on a 节's date.
  for (int year : {-500, 1583, 2021, 9999}) {
    if (LiChunOf(year).hour == 23) continue;
    std::vector<CivilTime> jieDates;
    for (int y : {year, year + 1}) {
      for (int k = 0; k < 12; ++k) {
        const CivilFields j = JieOf(y, k);
        jieDates.push_back(CivilTime::FromFields(j.year, j.month, j.day));
      }
    }
    CivilTime date = CivilTime::FromFields(year, 1, 1);
    int previous = CyclePosition(MonthGZ(year, 1, 1, 23));
    ASSERT_GE(previous, 0) << year;
    for (date = date.Plus(hours(24)); date.Fields().year == year; date = date.Plus(hours(24))) {
      const CivilFields f = date.Fields();
      const int position = CyclePosition(MonthGZ(year, f.month, f.day, 23));
      const bool jieDate = std::find(jieDates.begin(), jieDates.end(), date) != jieDates.end();
      ASSERT_EQ(position, jieDate ? (previous + 1) % 60 : previous) << Text(f);
      previous = position;
    }
  }
}

TEST(MonthGZ, JanuaryBeforeXiaoHanAndTheDateOfXiaoHan) {
  for (int year : kSampleYears) {
    const CivilFields x = JieOf(year, 0);
    const std::vector<std::string> oldRow = RowOf(year, false);
    // Before the date of 小寒: 子 on the row of the year before. (In the Julian centuries
    // before 1582 小寒 can fall in the December before: then all of January is 丑.)
    const int firstXiaoHanDay = x.year == year ? x.day : 1;
    for (int day : {1, firstXiaoHanDay - 1}) {
      if (day < 1 || day >= firstXiaoHanDay) continue;
      EXPECT_EQ(MonthGZ(year, 1, day, 0), oldRow[10]) << year << "-1-" << day;
      EXPECT_EQ(MonthGZ(year, 1, day, 24), oldRow[day + 1 == firstXiaoHanDay ? 11 : 10])
          << year << "-1-" << day << " hour 24";
    }
    for (int hour : {0, x.hour, 24}) {
      EXPECT_EQ(MonthGZ(x.year, x.month, x.day, hour), oldRow[11]) << Text(x) << " hour " << hour;
    }
    if (x.year != year) {
      EXPECT_EQ(MonthGZ(year, 1, 1, 0), oldRow[11]) << year;
    }
  }
  // 2020 follows a 己 year: 丙子 until 小寒.
  EXPECT_EQ(MonthGZ(2020, 1, 1, 0), "丙子");
}

TEST(MonthGZ, DateOfLiChunBeforeItsHour) {
  for (int year : kSampleYears) {
    const CivilFields l = LiChunOf(year);
    if (l.hour == 0) continue;  // no hour of that date lies before 立春
    // The month is already 寅, its stem still that of the old year's row.
    EXPECT_EQ(MonthGZ(year, l.month, l.day, 0), RowOf(year, false)[0]) << Text(l);
    EXPECT_EQ(MonthGZ(year, l.month, l.day, l.hour - 1), RowOf(year, false)[0]) << Text(l);
    EXPECT_EQ(MonthGZ(year, l.month, l.day, l.hour), RowOf(year, true)[0]) << Text(l);
  }
  // 2020 is a 庚 year with 立春 in the evening of 4 February: at 10:00 the year is still
  // 己亥 and the month 丙寅, from the hour of 立春 戊寅 of 庚子.
  const CivilFields l = LiChunOf(2020);
  ASSERT_EQ(l.month, 2);
  ASSERT_EQ(l.day, 4);
  ASSERT_GT(l.hour, 10);
  const GanZhi morning = NewGanZhi(2020, 2, 4, 10);
  EXPECT_EQ(morning.YGZ, "己亥");
  EXPECT_EQ(morning.MGZ, "丙寅");
  const GanZhi evening = NewGanZhi(2020, 2, 4, l.hour);
  EXPECT_EQ(evening.YGZ, "庚子");
  EXPECT_EQ(evening.MGZ, "戊寅");
}

TEST(MonthGZ, LastHourOfTheYear) {
  for (int year : kSampleYears) {
    // Hour 24 of 31 December is 1 January 00:00: still the year of the typed date's 立春,
    // month 子 of that year's row.
    EXPECT_EQ(GetYGZ(year, 12, 31, 24), Pillar(YearGZ(year, true))) << year;
    // 子 unless 小寒 of the next year has come (in the Julian centuries before 1582 it can
    // fall in December).
    const CivilFields x = JieOf(year + 1, 0);
    const CivilTime xDate = CivilTime::FromFields(x.year, x.month, x.day);
    const auto monthAt = [&](int day, int hour) {
      const bool xiaoHan = CivilTime::FromFields(year, 12, day, hour).StartOfDay() >= xDate;
      return RowOf(year, true)[xiaoHan ? 11 : 10];
    };
    EXPECT_EQ(MonthGZ(year, 12, 31, 24), monthAt(31, 24)) << year;
    EXPECT_EQ(MonthGZ(year, 12, 31, 23), monthAt(31, 23)) << year;
  }
  const GanZhi p = NewGanZhi(2000, 12, 31, 24);
  EXPECT_EQ(p.YGZ, "庚辰");
  EXPECT_EQ(p.MGZ, "戊子");
  EXPECT_EQ(p.DGZ, DayGZ(2000, 12, 31).first);                 // the typed date
  EXPECT_EQ(p.HGZ, GetHourGZ(DayGZ(2000, 12, 31).second, 0));  // its 子 hour
}

// ---- The four-pillar record ----------------------------------------------------------------

TEST(NewGanZhi, KeepsTheTypedIntegersAndNormalisesTheMoment) {
  for (int hour : {0, 5, 23, 24}) {
    const GanZhi carried = NewGanZhi(2001, 2, 30, hour);
    const GanZhi real = NewGanZhi(2001, 3, 2, hour);
    EXPECT_EQ(carried.year, 2001);
    EXPECT_EQ(carried.month, 2);
    EXPECT_EQ(carried.day, 30);
    EXPECT_EQ(carried.hour, hour);
    EXPECT_EQ(carried.YGZ, real.YGZ) << "hour " << hour;
    EXPECT_EQ(carried.MGZ, real.MGZ) << "hour " << hour;
    EXPECT_EQ(carried.DGZ, "甲子") << "hour " << hour;
    EXPECT_EQ(carried.HGZ, real.HGZ) << "hour " << hour;
  }
}

TEST(NewGanZhi, Hours23And24StayOnTheTypedDate) {
  for (int year : {1582, 1949, 2000, 2021}) {
    for (const auto& [month, day] : {std::pair{1, 1}, std::pair{6, 15}, std::pair{12, 31}}) {
      const GanZhi midnight = NewGanZhi(year, month, day, 0);
      for (int hour : {23, 24}) {
        const GanZhi late = NewGanZhi(year, month, day, hour);
        EXPECT_EQ(late.DGZ, midnight.DGZ) << year << "-" << month << "-" << day << " " << hour;
        EXPECT_EQ(late.HGZ, midnight.HGZ) << year << "-" << month << "-" << day << " " << hour;
      }
    }
  }
  // A 甲 day: both late hours are 甲子, not the 丙子 of the 乙 day that follows.
  EXPECT_EQ(NewGanZhi(1949, 10, 1, 23).HGZ, "甲子");
  EXPECT_EQ(NewGanZhi(1949, 10, 1, 24).HGZ, "甲子");
  EXPECT_EQ(NewGanZhi(1949, 10, 2, 0).HGZ, "丙子");
}

TEST(NewGanZhi, EveryPillarIsAPillarOverTheWholeRange) {
  for (int year : kSampleYears) {
    for (int month = 1; month <= 12; ++month) {
      for (int hour : {0, 11, 23, 24}) {
        const GanZhi p = NewGanZhi(year, month, 15, hour);
        const std::string at =
            std::to_string(year) + "-" + std::to_string(month) + "-15 " + std::to_string(hour);
        EXPECT_GE(CyclePosition(p.YGZ), 0) << at << " year " << p.YGZ;
        EXPECT_GE(CyclePosition(p.MGZ), 0) << at << " month " << p.MGZ;
        EXPECT_GE(CyclePosition(p.DGZ), 0) << at << " day " << p.DGZ;
        EXPECT_GE(CyclePosition(p.HGZ), 0) << at << " hour " << p.HGZ;
      }
    }
  }
}

}  // namespace
}  // namespace yaoyuan
