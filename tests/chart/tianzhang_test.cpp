// SPDX-License-Identifier: MIT
// The 天杖 group, the life palace, the palace names and the body palace.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "chart/branch_math.hpp"
#include "chart/stars.hpp"

namespace {

using namespace yaoyuan::testing;
using ::testing::ElementsAre;
using yaoyuan::BranchMap;

// The order matters: name k belongs to column k + 1 of the month table below, and each name stands
// one branch further back than the one before it.
const std::array<std::string, 4> kGroup = {"天杖", "天异", "毛头", "天刃"};
const std::array<std::string, 12> kPalaceNames = {"命宫", "财帛", "兄弟", "田宅", "男女", "奴仆",
                                                  "妻妾", "疾厄", "迁移", "官禄", "福德", "相貌"};

// Looks up the expected row by the month pillar's branch alone, so pillars that share a branch but
// differ in stem must all give the same placement. The map, the returned 天杖 branch and
// sortTianZhang are checked against the same row and so must agree with each other.
TEST(GetTianZhangMap, FollowsTheMonthTable) {
  // month branch, then the branches of 天杖, 天异, 毛头, 天刃.
  const std::array<std::array<const char*, 5>, 12> table = {{
      {"寅", "子", "亥", "戌", "酉"},
      {"卯", "亥", "戌", "酉", "申"},
      {"辰", "戌", "酉", "申", "未"},
      {"巳", "酉", "申", "未", "午"},
      {"午", "申", "未", "午", "巳"},
      {"未", "未", "午", "巳", "辰"},
      {"申", "午", "巳", "辰", "卯"},
      {"酉", "巳", "辰", "卯", "寅"},
      {"戌", "辰", "卯", "寅", "丑"},
      {"亥", "卯", "寅", "丑", "子"},
      {"子", "寅", "丑", "子", "亥"},
      {"丑", "丑", "子", "亥", "戌"},
  }};
  for (const std::string& month : AllPillars()) {
    // A Chinese character takes three bytes in UTF-8, so skipping three drops the stem: "丙寅"
    // leaves "寅".
    const std::string branch = month.substr(3);
    const auto row =
        std::find_if(table.begin(), table.end(), [&](const auto& r) { return branch == r[0]; });
    // Stops the test before an unmatched branch would make the code below dereference end().
    ASSERT_NE(row, table.end());
    const auto [map, tianZhang] = yaoyuan::GetTianZhangMap(month);
    EXPECT_EQ(tianZhang, (*row)[1]) << month;
    ASSERT_EQ(map.size(), 4u) << month;
    for (std::size_t k = 0; k < 4; ++k) {
      // Asserted first so that at() is reached only for a branch the map holds.
      ASSERT_EQ(map.count((*row)[k + 1]), 1u) << month << " " << kGroup[k];
      EXPECT_EQ(map.at((*row)[k + 1]), kGroup[k]) << "month " << month;
    }
    EXPECT_EQ(yaoyuan::sortTianZhang(month),
              (yaoyuan::TextList{(*row)[1], (*row)[2], (*row)[3], (*row)[4]}))
        << month;
  }
}

// With no month branch to find, sortTianZhang returns the whole ring of twelve, backward from 子,
// instead of four entries. Its first four are those of the 寅 row, which is why the map matches a 寅
// month.
TEST(GetTianZhangMap, WithoutAMonthBranchPlacesAsForTheYinMonth) {
  for (const char* month : {"", "丙", "x"}) {
    EXPECT_THAT(yaoyuan::sortTianZhang(month), ElementsAre("子", "亥", "戌", "酉", "申", "未", "午",
                                                           "巳", "辰", "卯", "寅", "丑"));
    const auto [map, tianZhang] = yaoyuan::GetTianZhangMap(month);
    EXPECT_EQ(tianZhang, "子");
    EXPECT_EQ(map, (BranchMap{{"子", "天杖"}, {"亥", "天异"}, {"戌", "毛头"}, {"酉", "天刃"}}));
  }
}

TEST(GetMingGongS, KnownPalaces) {
  struct Case {
    const char* tianZhang;
    const char* hour;
    const char* want;
  };
  // The life palace lies as far ahead of 天杖 as 卯 lies ahead of the hour branch. With 天杖 in 子 and
  // hour 丑, 卯 is two ahead of 丑, so the result is two ahead of 子, which is 寅. With 天杖 in 丑 and
  // hour 亥, 卯 is four ahead, giving 巳.
  const Case cases[] = {
      // 寅 month (天杖 in 子), hours 子 … 亥.
      {"子", "甲子", "卯"},
      {"子", "乙丑", "寅"},
      {"子", "丙寅", "丑"},
      {"子", "丁卯", "子"},
      {"子", "戊辰", "亥"},
      {"子", "己巳", "戌"},
      {"子", "庚午", "酉"},
      {"子", "辛未", "申"},
      {"子", "壬申", "未"},
      {"子", "癸酉", "午"},
      {"子", "甲戌", "巳"},
      {"子", "乙亥", "辰"},
      // 丑 month (天杖 in 丑), hour 亥.
      {"丑", "丁亥", "巳"},
      // No hour branch: 卯 stands four forward of 亥, so four forward of 天杖.
      {"子", "", "辰"},
      {"酉", "甲", "丑"},
      // A 天杖 text that is no branch leaves the ring at the hour: the life palace is 卯.
      {"", "甲子", "卯"},
      {"x", "丁亥", "卯"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(yaoyuan::GetMingGongS(c.tianZhang, c.hour), c.want)
        << "天杖 " << c.tianZhang << ", hour " << c.hour;
  }
}

// Joins both steps in one formula, counting branches from 子 = 0 and months from 寅 = 0. 天杖 stands
// at −m and the hour adds 3 − h. A 卯 month (m = 1) puts 天杖 in 亥, and hour 丑 (h = 1) moves it two
// forward to 丑, which is Zhi(1).
TEST(GetMingGongS, EveryMonthAndHourGivesMaoMinusMonthMinusHour) {
  for (const std::string& month : AllPillars()) {
    const std::string tianZhang = yaoyuan::GetTianZhangMap(month).second;
    const int m = MonthIndex(ZhiNumber(month.substr(3)));
    for (const std::string& hour : AllPillars()) {
      const int h = ZhiNumber(hour.substr(3));
      EXPECT_EQ(yaoyuan::GetMingGongS(tianZhang, hour), Zhi(3 - m - h))
          << "month " << month << ", hour " << hour;
    }
  }
}

TEST(GetMingGongMap, NamesRunBackwardFromTheLifePalace) {
  EXPECT_EQ(yaoyuan::GetMingGongMap("卯"), (BranchMap{{"卯", "命宫"},
                                                      {"寅", "财帛"},
                                                      {"丑", "兄弟"},
                                                      {"子", "田宅"},
                                                      {"亥", "男女"},
                                                      {"戌", "奴仆"},
                                                      {"酉", "妻妾"},
                                                      {"申", "疾厄"},
                                                      {"未", "迁移"},
                                                      {"午", "官禄"},
                                                      {"巳", "福德"},
                                                      {"辰", "相貌"}}));
  // g - k falls as low as −11, so the check relies on Zhi wrapping negative numbers round the
  // ring.
  for (int g = 0; g < 12; ++g) {
    const BranchMap map = yaoyuan::GetMingGongMap(Zhi(g));
    ASSERT_TRUE(HasEveryBranchOnce(map)) << Zhi(g);
    for (int k = 0; k < 12; ++k) {
      EXPECT_EQ(map.at(Zhi(g - k)), kPalaceNames[static_cast<std::size_t>(k)])
          << "life palace " << Zhi(g);
    }
  }
}

TEST(GetMingGongMap, WithoutALifePalaceNamesStartAtHai) {
  // The palace ring starts at 亥; an absent item leaves 亥 first and the rest reversed.
  EXPECT_EQ(yaoyuan::GetMingGongMap(""), yaoyuan::GetMingGongMap("亥"));
}

TEST(GetShenGongMap, KnownDaysFromZi) {
  struct Case {
    int day;
    const char* want;
  };
  // The days sit on both sides of the steps: the palace moves two branches back at each multiple
  // of five, so 4 still gives 子 and 5 gives 戌.
  const Case cases[] = {{1, "子"},
                        {4, "子"},
                        {5, "戌"},
                        {9, "戌"},
                        {10, "申"},
                        {14, "申"},
                        {15, "午"},
                        {20, "辰"},
                        {24, "辰"},
                        {25, "寅"},
                        {29, "寅"},
                        // A full turn back: the 天杖 branch itself, as days 1 … 4.
                        {30, "子"}};
  for (const auto& c : cases) {
    const auto [shenGong, map] = yaoyuan::GetShenGongMap("子", c.day);
    EXPECT_EQ(shenGong, c.want) << "day " << c.day;
    EXPECT_EQ(map, (BranchMap{{c.want, "身宫"}})) << "day " << c.day;
  }
}

TEST(GetShenGongMap, EveryBranchAndDayStepsTwoBackPerFiveDays) {
  for (int z = 0; z < 12; ++z) {
    for (int day = 1; day <= 30; ++day) {
      const auto [shenGong, map] = yaoyuan::GetShenGongMap(Zhi(z), day);
      // Day 30 would give 2 * 6 = 12 steps, a full circle, so 0 names the same branch. For 天杖 in 丑
      // and day 17, 17 / 5 = 3 gives six back, from 1 to −5, which is 未.
      const int back = day == 30 ? 0 : 2 * (day / 5);
      EXPECT_EQ(shenGong, Zhi(z - back)) << "天杖 " << Zhi(z) << ", day " << day;
      ASSERT_EQ(map.size(), 1u);
      // The branch is returned twice, as the first of the pair and as the map's key, and the two
      // must not differ.
      EXPECT_EQ(map.begin()->first, shenGong);
      EXPECT_EQ(map.begin()->second, "身宫");
    }
  }
}

// Asks only for some real branch and a single entry, without fixing which branch, except for day
// 0, which takes no step back. INT_MIN is included because its negation does not fit in an int.
TEST(GetShenGongMap, DaysOutsideTheMonthStillGiveABranch) {
  for (int day : {0, -1, -5, -29, 31, 35, 100, INT_MAX, INT_MIN}) {
    const auto [shenGong, map] = yaoyuan::GetShenGongMap("子", day);
    EXPECT_GE(ZhiNumber(shenGong), 0) << "day " << day;
    EXPECT_EQ(map.size(), 1u) << "day " << day;
  }
  EXPECT_EQ(yaoyuan::GetShenGongMap("子", 0).first, "子");
}

}  // namespace
