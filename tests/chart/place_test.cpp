// SPDX-License-Identifier: MIT
// Every star group of one chart placed together, merged and marked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "chart/branch_math.hpp"
#include "chart/place.hpp"
#include "chart/stars.hpp"

namespace {

using namespace yaoyuan::testing;
using ::testing::ElementsAre;
using yaoyuan::BranchMap;
using yaoyuan::PlaceStars;
using yaoyuan::StarMaps;

// Casts whole charts with PlaceStars and checks how the star groups feed one another. The month
// gives tianZhang, from which the hour finds Mg and the day finds Sg; the limits then start from
// these two, in directions set by year and sex. NewG12 merges nine of the maps into twelve ordered
// lists, and G12Miao, called after it, adds marks such as (旺). Most expected values come from
// calling the group functions directly, so a failure here points at the wiring or the merge order.
TEST(PlaceStars, ExampleChart) {
  const StarMaps s = PlaceStars("甲子", "丙寅", "甲子", 1, "男");
  EXPECT_EQ(s.Mg, "卯");
  EXPECT_EQ(s.Sg, "子");
  yaoyuan::G12 g = s.NewG12();
  g.G12Miao();
  // 亥 is eight steps forward from 卯, so its decade starts at 10 · 8 + 1 = 81, and one step
  // backward from 子, so its minor ages start at 2.
  EXPECT_THAT(g.Hai, ElementsAre("天贯(旺)", "男女", "天异", "81-90", "2,14,26,38,50,62,74,86"));
}

TEST(PlaceStars, ComposesTheStarGroupsAsTheChartRequestDoes) {
  const std::vector<std::string> pillars = AllPillars();
  const char* sexes[] = {"男", "女", ""};
  // Every year and month pillar; hour, day and sex rotate with them.
  for (std::size_t y = 0; y < 60; ++y) {
    for (std::size_t m = 0; m < 60; ++m) {
      const std::string& year = pillars[y];
      const std::string& month = pillars[m];
      const std::string& hour = pillars[(7 * y + m) % 60];
      const int day = static_cast<int>((y + 11 * m) % 30) + 1;
      const std::string sex = sexes[(y + m) % 3];
      const auto where = [&] {
        return year + " " + month + " " + hour + " day " + std::to_string(day) + " sex " + sex;
      };
      const StarMaps s = PlaceStars(year, month, hour, day, sex);

      const auto [tz, tianZhang] = yaoyuan::GetTianZhangMap(month);
      const std::string mg = yaoyuan::GetMingGongS(tianZhang, hour);
      const auto [sg, sgmap] = yaoyuan::GetShenGongMap(tianZhang, day);
      // Mg and Sg stop the test on a mismatch because the palace and limit maps below are worked
      // out from them and would only repeat the failure.
      ASSERT_EQ(s.Mg, mg) << where();
      ASSERT_EQ(s.Sg, sg) << where();
      EXPECT_EQ(s.Zwmap, yaoyuan::GetZiWeiMap(year)) << where();
      EXPECT_EQ(s.Tzmap, tz) << where();
      EXPECT_EQ(s.Mgmap, yaoyuan::GetMingGongMap(mg)) << where();
      EXPECT_EQ(s.Sgmap, sgmap) << where();
      EXPECT_EQ(s.Tkmap, yaoyuan::GetTianKuMap(year)) << where();
      // These two share one map without loss: they stand eight branches apart, so neither
      // overwrites the other and the size below is always 2.
      EXPECT_EQ(s.Txtymap, (BranchMap{{yaoyuan::GetTianXingS(month), "天刑"},
                                      {yaoyuan::GetTianYaoS(month), "天姚"}}))
          << where();
      EXPECT_EQ(s.Dxmap, yaoyuan::GetDaXianMap(year, mg, sg, sex)) << where();
      EXPECT_EQ(s.Xxmap, yaoyuan::GetXiaoXianMap(year, mg, sg, sex)) << where();
      EXPECT_EQ(s.Stbzmap, yaoyuan::GetSanTaiBaZuoMap(month, day)) << where();
      EXPECT_EQ(s.Lcfgmap, yaoyuan::GetLongFengMap(year)) << where();

      // The sizes every chart has.
      EXPECT_TRUE(HasEveryBranchOnce(s.Zwmap)) << where();
      EXPECT_TRUE(HasEveryBranchOnce(s.Mgmap)) << where();
      EXPECT_EQ(s.Tzmap.size(), 4u) << where();
      EXPECT_EQ(s.Sgmap.size(), 1u) << where();
      EXPECT_EQ(s.Txtymap.size(), 2u) << where();
      EXPECT_EQ(s.Mgmap.at(s.Mg), "命宫") << where();
      EXPECT_EQ(s.Sgmap.at(s.Sg), "身宫") << where();
      // Without a sex the limits have no direction, so both maps stay empty instead of taking a
      // default; the other groups are placed as usual.
      if (sex.empty()) {
        EXPECT_TRUE(s.Dxmap.empty() && s.Xxmap.empty()) << where();
      } else {
        EXPECT_TRUE(HasEveryBranchOnce(s.Dxmap) && HasEveryBranchOnce(s.Xxmap)) << where();
      }
    }
  }
}

TEST(PlaceStars, MergeTakesTheNineMapsInTheWindowsOrder) {
  const std::vector<std::string> pillars = AllPillars();
  for (std::size_t k = 0; k < 60; ++k) {
    // 13 and 7 share no factor with 60, so the sixty rounds use every month pillar and every hour
    // pillar once.
    const StarMaps s = PlaceStars(pillars[k], pillars[(k * 13) % 60], pillars[(k * 7) % 60],
                                  static_cast<int>(k % 30) + 1, k % 2 ? "男" : "女");
    const yaoyuan::G12 g = s.NewG12();
    const BranchMap* order[] = {&s.Zwmap, &s.Mgmap,   &s.Tzmap,   &s.Dxmap,  &s.Xxmap,
                                &s.Tkmap, &s.Txtymap, &s.Stbzmap, &s.Lcfgmap};
    for (std::size_t i = 0; i < 12; ++i) {
      const std::string branch(yaoyuan::kPalaceBranches[i]);
      yaoyuan::TextList want;
      // A map without an entry for this branch adds nothing, so the lists differ in length, and a
      // text's position alone does not tell which map it came from beyond the first two.
      for (const BranchMap* map : order) {
        if (const auto it = map->find(branch); it != map->end()) want.push_back(it->second);
      }
      EXPECT_EQ(g.At(i), want) << pillars[k] << " palace " << branch;
      // Every palace begins with its ring star and its palace name; 身宫 is never merged.
      ASSERT_GE(g.At(i).size(), 2u);
      EXPECT_EQ(g.At(i)[0], s.Zwmap.at(branch));
      EXPECT_EQ(g.At(i)[1], s.Mgmap.at(branch));
      EXPECT_EQ(std::count(g.At(i).begin(), g.At(i).end(), "身宫"), 0);
    }
  }
}

// Days 1 and 30 both leave the body on tianZhang itself. For 丙寅 that is 子, the Sg of the example
// chart on day 1.
TEST(PlaceStars, LunarDayThirtyPutsTheBodyOnTheTianZhangBranch) {
  for (const std::string& month : AllPillars()) {
    const std::string tianZhang = yaoyuan::GetTianZhangMap(month).second;
    EXPECT_EQ(PlaceStars("甲子", month, "甲子", 30, "男").Sg, tianZhang) << month;
    EXPECT_EQ(PlaceStars("甲子", month, "甲子", 30, "男").Sg,
              PlaceStars("甲子", month, "甲子", 1, "男").Sg)
        << month;
  }
}

TEST(PlaceStars, SexChangesOnlyTheLimits) {
  StarMaps none = PlaceStars("庚午", "戊寅", "壬子", 17, "");
  StarMaps male = PlaceStars("庚午", "戊寅", "壬子", 17, "男");
  StarMaps female = PlaceStars("庚午", "戊寅", "壬子", 17, "女");
  // Compared before the loop clears these maps. 庚午 is a yang year, so 男 counts decades forward
  // from Mg and 女 backward from Sg.
  EXPECT_NE(male.Dxmap, female.Dxmap);
  // Pointers let the loop clear the charts themselves; the whole structs can then be compared, so
  // a difference in another field, Mg and Sg included, would show.
  for (StarMaps* s : {&none, &male, &female}) {
    s->Dxmap.clear();
    s->Xxmap.clear();
  }
  EXPECT_EQ(none, male);
  EXPECT_EQ(none, female);
}

}  // namespace
