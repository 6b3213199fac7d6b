// SPDX-License-Identifier: MIT
// The twelve-star ring.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "chart/branch_math.hpp"
#include "chart/stars.hpp"

namespace {

using namespace yaoyuan::testing;
using yaoyuan::BranchMap;
using yaoyuan::GetZiWeiMap;

// Ring order of the twelve main stars.
const std::array<std::string, 12> kRingStars = {"紫微", "天虚", "天贵", "天印", "天寿", "天空",
                                                "红鸾", "天库", "天贯", "文昌", "天福", "天禄"};

TEST(GetZiWeiMap, KnownPlacements) {
  struct Case {
    const char* year;
    const char* star;
    const char* branch;
  };
  const Case cases[] = {
      {"甲子", "紫微", "未"}, {"甲子", "天虚", "午"}, {"甲子", "天贵", "巳"},
      {"甲子", "天印", "辰"}, {"甲子", "天寿", "卯"}, {"甲子", "天空", "寅"},
      {"甲子", "红鸾", "丑"}, {"甲子", "天库", "子"}, {"甲子", "天贯", "亥"},
      {"甲子", "文昌", "戌"}, {"甲子", "天福", "酉"}, {"甲子", "天禄", "申"},
      {"乙巳", "紫微", "子"}, {"乙巳", "天虚", "亥"}, {"乙巳", "天禄", "丑"},
      {"丁亥", "紫微", "午"}, {"丁亥", "天空", "丑"}, {"丁亥", "天禄", "未"},
  };
  for (const auto& c : cases) {
    const BranchMap map = GetZiWeiMap(c.year);
    ASSERT_EQ(map.count(c.branch), 1u) << c.year << " " << c.branch;
    EXPECT_EQ(map.at(c.branch), c.star) << "year " << c.year << ", branch " << c.branch;
  }
}

// The branch seven ahead of the year's takes 紫微, and each later star goes one branch back. For 甲子
// that is 0 + 7, 未, and the last star, 天禄, falls on 7 − 11 = −4, which wraps to 申. For 乙巳, 5 + 7 =
// 12 wraps to 子.
TEST(GetZiWeiMap, EveryYearPillarPlacesTheRingBackwardFromSevenAhead) {
  for (const std::string& year : AllPillars()) {
    const BranchMap map = GetZiWeiMap(year);
    ASSERT_TRUE(HasEveryBranchOnce(map)) << year;
    const int y = ZhiNumber(year.substr(3));
    for (int k = 0; k < 12; ++k) {
      EXPECT_EQ(map.at(Zhi(y + 7 - k)), kRingStars[static_cast<std::size_t>(k)])
          << "year " << year << ", ring position " << k;
    }
  }
}

// Without a year branch the direction changes as well as the start: 紫微 takes 子 and 天虚 takes 丑, one
// forward, where a real year would place it one back. The map must still fill all twelve branches.
TEST(GetZiWeiMap, WithoutABranchTheRingRunsForwardFromZi) {
  for (const char* year : {"", "甲", "甲x", "hello"}) {
    const BranchMap map = GetZiWeiMap(year);
    ASSERT_TRUE(HasEveryBranchOnce(map)) << '"' << year << '"';
    for (int k = 0; k < 12; ++k) {
      EXPECT_EQ(map.at(Zhi(k)), kRingStars[static_cast<std::size_t>(k)]) << '"' << year << '"';
    }
  }
}

// Entry k is the branch that receives star k of the ring, so the list for 甲子 opens with 未, the
// place of 紫微, and ends with 申, that of 天禄.
TEST(SortZW, IsTheOrderTheStarsTake) {
  EXPECT_THAT(yaoyuan::sortZW("甲子"), ::testing::ElementsAre("未", "午", "巳", "辰", "卯", "寅",
                                                              "丑", "子", "亥", "戌", "酉", "申"));
  EXPECT_THAT(yaoyuan::sortZW(""), ::testing::ElementsAre("子", "丑", "寅", "卯", "辰", "巳", "午",
                                                          "未", "申", "酉", "戌", "亥"));
}

}  // namespace
