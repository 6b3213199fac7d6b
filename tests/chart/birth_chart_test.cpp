// SPDX-License-Identifier: MIT
// The chart of a birth moment: the plain reading is today's chart; the caption names the
// readings; the 子 hour's next-day rule moves the lunar date with the day pillar.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "astro/almanac.hpp"
#include "astro/lunar.hpp"
#include "chart/chart_text.hpp"
#include "chart/yaoyuan.hpp"
#include "ganzhi/birth_moment.hpp"

namespace yaoyuan {
namespace {

// Builds charts from a birth moment and checks them against charts built from a plain year, month,
// day and hour. The expected values come from the plain overloads, so agreement between the two
// routes is tested, not fixed pillars or dates. One Almanac serves the calls of a test, so its
// reuse from one moment to the next is exercised as well.
TEST(BirthChart, PlainReadingIsTodaysChart) {
  Almanac almanac;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> years(-999, 9999), months(1, 12), days(1, 31), hours(0, 24);
  for (int i = 0; i < 500; ++i) {
    // The day is drawn without regard to the month, so dates such as 31 February occur and both
    // routes must treat them alike.
    const int y = years(random), m = months(random), d = days(random), h = hours(random);
    const std::string moment = std::to_string(y) + "年" + std::to_string(m) + "月" +
                               std::to_string(d) + "日" + std::to_string(h) + "点";
    const ChartView birth =
        BuildChartView(almanac, BeijingBirthMoment(y, m, d, h), "女", BirthCaption{moment, {}});
    const ChartView plain = BuildChartView(y, m, d, h, "女");
    EXPECT_EQ(birth.record, plain.record) << moment;
    EXPECT_EQ(birth.lunar, plain.lunar) << moment;
    EXPECT_EQ(birth.centre, plain.centre) << moment;
    EXPECT_EQ(birth.texts, plain.texts) << moment;
  }
}

TEST(BirthChart, CaptionLinesFollowTheMoment) {
  Almanac almanac;
  const ChartView view = BuildChartView(
      almanac, BeijingBirthMoment(1990, 7, 1, 9, 47), "男",
      BirthCaption{"1990年7月1日12点0分", {"东经87.6°", "真太阳时 1990年7月1日9点47分"}});
  const ChartView plain = BuildChartView(1990, 7, 1, 9, "男");
  // The cut keeps the line feed, so the rest joins straight onto the last caption line.
  const std::string rest = plain.centre.substr(plain.centre.find('\n'));
  EXPECT_EQ(view.centre, "1990年7月1日12点0分 男\n东经87.6°\n真太阳时 1990年7月1日9点47分" + rest);
}

TEST(BirthChart, NextDayZiHourMovesTheLunarDate) {
  Almanac almanac;
  // 23:15 on the 23rd must give the lunar date and both pillars of hour 0 on the 24th.
  const auto [chart, lunar] =
      NewYaoyuanAndLunar(almanac, BeijingBirthMoment(2020, 5, 23, 23, 15, ZiHour::kNextDay), "女");
  EXPECT_EQ(lunar, GetLunar(2020, 5, 24));
  EXPECT_EQ(chart.Dgz, NewYaoyuan(2020, 5, 24, 0, "女").Dgz);
  EXPECT_EQ(chart.Hgz, NewYaoyuan(2020, 5, 24, 0, "女").Hgz);
  // Without the ZiHour argument the lunar date stays on the 23rd.
  const auto [sameChart, sameLunar] =
      NewYaoyuanAndLunar(almanac, BeijingBirthMoment(2020, 5, 23, 23, 15), "女");
  EXPECT_EQ(sameLunar, GetLunar(2020, 5, 23));
  EXPECT_EQ(sameChart.Hgz, NewYaoyuan(2020, 5, 23, 23, "女").Hgz);
}

}  // namespace
}  // namespace yaoyuan
