// SPDX-License-Identifier: MIT
// What the window shows: the palace texts, the centre text and the legend.
#include "chart/chart_text.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "astro/lunar.hpp"

namespace yaoyuan {
namespace {

// Checks each text function against literal strings, using a record filled by hand, then builds
// whole charts and recomputes their parts from the record they carry. The hand-filled record needs
// no calendar, so a failure in the first tests points at formatting. The later tests rely on
// NewYaoyuan, GetLunar and the text functions as references for what BuildChartView puts together.
Yaoyuan SampleRecord() {
  Yaoyuan chart;
  chart.Ygz = "辛丑";
  chart.Mgz = "庚寅";
  chart.Dgz = "甲子";
  chart.Hgz = "丙寅";
  chart.Moons = "闰四月十五";
  chart.Mg = "午";
  chart.Sg = "戌";
  return chart;
}

TEST(CentreText, FourLinesWithABlankLineBeforeThePalaces) {
  EXPECT_EQ(CentreText(2021, 2, 14, 3, "男", SampleRecord()),
            "2021年2月14日3点 男\n辛丑年庚寅月甲子日丙寅时\n闰四月十五\n\n命宫:午 身宫:戌");
}

// Without a line feed, find gives npos and the whole text is returned.
std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// Hour 24 is printed as given, not rolled over to hour 0 of the next day.
TEST(CentreText, PlainIntegersAndNoSex) {
  // With no sex the first line ends in "点" and one space; years are plain integers.
  EXPECT_EQ(FirstLine(CentreText(0, 1, 1, 24, "", SampleRecord())), "0年1月1日24点 ");
  EXPECT_EQ(FirstLine(CentreText(-999, 12, 31, 0, "女", SampleRecord())), "-999年12月31日0点 女");
}

// An empty entry still counts: three entries need two line feeds, so an empty last one leaves the
// text ending in a line feed.
TEST(PalaceText, JoinsWithLineFeedsOnlyBetweenEntries) {
  EXPECT_EQ(PalaceText({}), "");
  EXPECT_EQ(PalaceText({"命宫"}), "命宫");
  EXPECT_EQ(PalaceText({"紫微(庙)", "命宫", ""}), "紫微(庙)\n命宫\n");
}

TEST(LegendText, EightLinesEndingInTheDownloadAddress) {
  EXPECT_EQ(LegendText(),
            "紫微 天虚 天贵 天印 天寿 天空 红鸾 天库 天贯 文昌 天福 天禄\n"
            "命宫 财帛 兄弟 田宅 男女 奴仆 妻妾 疾厄 迁移 官禄 福德 相貌\n"
            "天杖 天异 毛头 天刃\n"
            "四行 大限\n"
            "五行 小限\n"
            "天哭 天刑天姚 三台八座 龙池鳳阁\n"
            "\n"
            "下载 " +
                std::string(kDownloadAddress));
}

TEST(BuildChartView, TextsComeFromTheMarkedMergeOfTheRecord) {
  struct Case {
    int year, month, day, hour;
    const char* sex;
  };
  const Case cases[] = {
      {2021, 1, 1, 0, ""}, {2020, 5, 23, 13, "女"}, {1984, 2, 4, 24, "男"}, {-7, 7, 7, 7, "男"}};
  for (const Case& c : cases) {
    const std::string at = std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                           std::to_string(c.day) + " " + std::to_string(c.hour) + " " + c.sex;
    const ChartView view = BuildChartView(c.year, c.month, c.day, c.hour, c.sex);
    EXPECT_TRUE(view.record == NewYaoyuan(c.year, c.month, c.day, c.hour, c.sex)) << at;
    // Marking works in place, so the palaces are merged afresh from the record and marked once
    // before the comparison.
    G12 marked = view.record.NewG12();
    marked.G12Miao();
    EXPECT_TRUE(view.palaces == marked) << at;
    for (std::size_t i = 0; i < view.texts.size(); ++i) {
      EXPECT_EQ(view.texts[i], PalaceText(view.palaces.At(i))) << at << " " << kPalaceBranches[i];
    }
    EXPECT_EQ(view.centre, CentreText(c.year, c.month, c.day, c.hour, c.sex, view.record)) << at;
    EXPECT_EQ(view.lunar, GetLunar(c.year, c.month, c.day)) << at;
    EXPECT_EQ(view.lunar.text, view.record.Moons) << at;
  }
}

// The leap month keeps the number 4, and only the flag and the 闰 in the text tell it from the
// ordinary fourth month.
TEST(BuildChartView, LeapMonthIsCarriedWhole) {
  const ChartView view = BuildChartView(2020, 5, 23, 0, "");
  EXPECT_EQ(view.lunar.month, 4);
  EXPECT_EQ(view.lunar.day, 1);
  EXPECT_TRUE(view.lunar.leap);
  EXPECT_EQ(view.record.Moons, "闰四月初一");
  EXPECT_NE(view.centre.find("\n闰四月初一\n\n命宫:"), std::string::npos) << view.centre;
}

}  // namespace
}  // namespace yaoyuan
