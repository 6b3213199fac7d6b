// SPDX-License-Identifier: MIT
// The limits of a chosen year: nominal ages across 立春, the decade, minor-limit and year
// palaces for each way the limits run, checked by branch arithmetic.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "chart/branch_math.hpp"
#include "chart/chart_text.hpp"
#include "chart/stars.hpp"
#include "chart/year_limits.hpp"
#include "chart/yaoyuan.hpp"

namespace {

using namespace yaoyuan::testing;
using yaoyuan::ReadPalace;
using yaoyuan::ReadYear;
using yaoyuan::YearLimits;
using yaoyuan::Yaoyuan;

// A chart holding only what the reading uses: the year pillar, the palaces and the limits.
Yaoyuan LimitsChart(const std::string& yearPillar, int mg, int sg, const std::string& sex) {
  // The palaces are passed in freely, so a test can pair any life palace with any body palace
  // without finding a birth date that gives them. Mg and Sg must be set before the three maps,
  // which are built from them.
  Yaoyuan chart;
  chart.Ygz = yearPillar;
  chart.Mg = Zhi(mg);
  chart.Sg = Zhi(sg);
  chart.Mgmap = yaoyuan::GetMingGongMap(chart.Mg);
  chart.Dxmap = yaoyuan::GetDaXianMap(yearPillar, chart.Mg, chart.Sg, sex);
  chart.Xxmap = yaoyuan::GetXiaoXianMap(yearPillar, chart.Mg, chart.Sg, sex);
  return chart;
}

TEST(YearLimits, NominalAgeCountsFromTheSexagenaryYearOfBirth) {
  // 立春 1990 fell on 4 February (Beijing): a birth on the 3rd belongs to 己巳 (1989), one on
  // the 5th to 庚午 (1990). In 2026 (丙午) the first is 38, the second 37.
  struct Case {
    int month, day, year, age;
  } const cases[] = {
      {2, 3, 2026, 38}, {2, 5, 2026, 37}, {2, 3, 1989, 1}, {2, 3, 1990, 2},
      {2, 5, 1990, 1},  {2, 5, 1989, 0},  {2, 5, 1960, -29},
  };
  // The age is the year read minus the sexagenary birth year, plus one. The civil year 1990 is
  // passed for both births, and the chart's year pillar decides between 1989 and 1990: 2026 − 1989
  // + 1 = 38, 2026 − 1990 + 1 = 37. Zero and negative ages are reported as they are.
  for (const Case& c : cases) {
    const Yaoyuan chart = yaoyuan::NewYaoyuan(1990, c.month, c.day, 10, "男");
    const YearLimits reading = ReadYear(chart, 1990, c.year);
    EXPECT_EQ(reading.age, c.age) << "born 1990-" << c.month << "-" << c.day << ", read "
                                  << c.year;
    EXPECT_EQ(reading.year, c.year);
  }
  EXPECT_EQ(yaoyuan::BirthSexagenaryYear(1990, "己巳"), 1989);
  EXPECT_EQ(yaoyuan::BirthSexagenaryYear(1990, "庚午"), 1990);
}

TEST(YearLimits, YearPillarsOfTheCycle) {
  // 1984 and 2044 are 甲子 years, 2026 丙午, 4 CE 甲子, 1 BC (year 0) 庚申.
  EXPECT_EQ(yaoyuan::YearPillarOf(1984), "甲子");
  EXPECT_EQ(yaoyuan::YearPillarOf(2044), "甲子");
  // Counted from 4 CE, 2026 is 2022 years on, which leaves 42 after whole cycles of 60: stem 42 %
  // 10 = 2 is 丙, branch 42 % 12 = 6 is 午.
  EXPECT_EQ(yaoyuan::YearPillarOf(2026), "丙午");
  EXPECT_EQ(yaoyuan::YearPillarOf(4), "甲子");
  // Years before 4 need a remainder that wraps upward: 0 − 4 = −4 must become 56, 庚申, where the
  // plain C++ remainder stays negative.
  EXPECT_EQ(yaoyuan::YearPillarOf(0), "庚申");
  EXPECT_EQ(yaoyuan::YearPillarOf(-56), "甲子");
}

// Each yang/yin year stem with each sex, at the ages where the limits begin and end.
TEST(YearLimits, PalacesFollowEachWayTheLimitsRun) {
  // When decadesForward is true, decades run forward from the life palace and minor limits
  // backward from the body palace. When it is false the starting palaces swap too: decades run
  // backward from the body palace and minor limits forward from the life palace. The pillar and
  // birthYear of a row must name the same year, or the ages shift.
  struct Way {
    const char* pillar;
    int birthYear;
    const char* sex;
    bool decadesForward;  // decades forward from the life palace, minor limits backward
  } const ways[] = {
      {"甲子", 1984, "男", true},
      {"甲子", 1984, "女", false},
      {"乙丑", 1985, "男", false},
      {"乙丑", 1985, "女", true},
  };
  // The ages stand on both sides of each change: 10 and 11 for a new decade, 96 and 97 for the end
  // of the minor limits, 120 and 121 for the end of the decades.
  const int ages[] = {1, 2, 10, 11, 37, 95, 96, 97, 119, 120, 121, 150};
  for (const Way& way : ways) {
    for (int mg = 0; mg < 12; mg += 5) {
      for (int sg = 0; sg < 12; sg += 3) {
        const Yaoyuan chart = LimitsChart(way.pillar, mg, sg, way.sex);
        for (int age : ages) {
          const std::string where = std::string(way.pillar) + " " + way.sex + " life " + Zhi(mg) +
                                    " body " + Zhi(sg) + " age " + std::to_string(age);
          // Birth counts as age 1, hence the − 1: age 37 for a birth in 1984 is read in 2020.
          const YearLimits r = ReadYear(chart, way.birthYear, way.birthYear + age - 1);
          ASSERT_EQ(r.age, age) << where;
          // Age 37 gives decade step 36 / 10 = 3, so the range is "31-40", and minor step 36 % 12
          // = 0, back at the starting palace after three rounds.
          const int decadeStep = (age - 1) / 10;
          const int minorStep = (age - 1) % 12;
          // Twelve palaces of ten years each cover ages 1 to 120; past that the decade is absent
          // and its range is empty.
          if (age <= 120) {
            // Dereferencing an empty optional is undefined, so the test must stop here rather than
            // go on.
            ASSERT_TRUE(r.decade) << where;
            EXPECT_EQ(r.decade->branch, way.decadesForward ? Zhi(mg + decadeStep)
                                                           : Zhi(sg - decadeStep))
                << where;
            EXPECT_EQ(r.decadeRange, std::to_string(10 * decadeStep + 1) + "-" +
                                         std::to_string(10 * decadeStep + 10))
                << where;
            EXPECT_EQ(r.decade->palace, chart.Mgmap.at(r.decade->branch)) << where;
          } else {
            EXPECT_FALSE(r.decade) << where;
            EXPECT_EQ(r.decadeRange, "") << where;
          }
          // The minor limits cover eight rounds of twelve years, 96 in all, and so end before the
          // decades do.
          if (age <= 96) {
            ASSERT_TRUE(r.minor) << where;
            EXPECT_EQ(r.minor->branch,
                      way.decadesForward ? Zhi(sg - minorStep) : Zhi(mg + minorStep))
                << where;
          } else {
            EXPECT_FALSE(r.minor) << where;
          }
          // 子 years are 1984 + 12k: the year's branch counts on from there.
          ASSERT_TRUE(r.yearPalace) << where;
          EXPECT_EQ(r.yearPalace->branch, Zhi(way.birthYear + age - 1 - 1984)) << where;
          EXPECT_EQ(r.yearPalace->palace, chart.Mgmap.at(r.yearPalace->branch)) << where;
        }
      }
    }
  }
}

TEST(YearLimits, NothingBeforeBirthAndOnlyTheYearPalaceWithoutASex) {
  const Yaoyuan withSex = LimitsChart("甲子", 2, 6, "女");
  // 1983 is the nearest year before birth, with age 0. There even the year palace is withheld,
  // although its branch would not depend on the age.
  for (int year : {1983, 1900, -999}) {
    const YearLimits r = ReadYear(withSex, 1984, year);
    EXPECT_LT(r.age, 1);
    EXPECT_FALSE(r.decade) << year;
    EXPECT_FALSE(r.minor) << year;
    EXPECT_FALSE(r.yearPalace) << year;
  }
  const Yaoyuan noSex = LimitsChart("甲子", 2, 6, "");
  // 2103 is age 120 and 2200 is age 217: the year palace has no upper age, unlike the two limits.
  for (int year : {1984, 2026, 2103, 2200}) {
    const YearLimits r = ReadYear(noSex, 1984, year);
    EXPECT_FALSE(r.decade) << year;
    EXPECT_FALSE(r.minor) << year;
    ASSERT_TRUE(r.yearPalace) << year;
    EXPECT_EQ(r.yearPalace->branch, Zhi(year - 1984));
  }
}

TEST(YearLimits, LineAndTagsOnTheView) {
  yaoyuan::ChartView view = yaoyuan::BuildChartView(1990, 2, 5, 10, "男");
  const YearLimits r = ReadYear(view.record, 1990, 2026);
  ASSERT_TRUE(r.decade && r.minor && r.yearPalace);
  const std::string line = yaoyuan::YearLimitsLine(r);
  EXPECT_EQ(line, "2026年 丙午 虚岁37 大限" + r.decade->branch + "(" + r.decade->palace +
                      ") 小限" + r.minor->branch + "(" + r.minor->palace + ") 流年午(" +
                      r.yearPalace->palace + ")");
  // The centre text and the lists are copied first because MarkYearLimits changes the view in
  // place.
  const std::string centre = view.centre;
  const auto palaces = view.palaces;
  yaoyuan::MarkYearLimits(view, r);
  EXPECT_EQ(view.centre, centre + "\n" + line);
  int tags = 0;
  for (std::size_t i = 0; i < 12; ++i) {
    const std::string branch(yaoyuan::kPalaceBranches[i]);
    // Tags go after the palace's own entries in this fixed order, so a palace hit by two limits
    // shows 【大限】 before 【小限】 before 【流年】.
    std::vector<std::string> want = palaces.At(i);
    if (branch == r.decade->branch) want.push_back("【大限】");
    if (branch == r.minor->branch) want.push_back("【小限】");
    if (branch == r.yearPalace->branch) want.push_back("【流年】");
    tags += static_cast<int>(want.size() - palaces.At(i).size());
    EXPECT_EQ(view.palaces.At(i), want) << branch;
    // The drawn text has to be rebuilt from the tagged list; a view with only its lists changed
    // would fail here.
    EXPECT_EQ(view.texts[i], yaoyuan::PalaceText(want)) << branch;
  }
  // Each limit tags exactly one palace, so the sum is three even when limits share a palace.
  EXPECT_EQ(tags, 3);

  // The year before birth still gets its pillar and age 0, with 无 in place of each absent palace.
  const YearLimits none = ReadYear(view.record, 1990, 1989);
  EXPECT_EQ(yaoyuan::YearLimitsLine(none), "1989年 己巳 虚岁0 大限无 小限无 流年无");
}

}  // namespace
