// SPDX-License-Identifier: MIT
// The minor stars: 天哭, 天刑, 天姚, 三台, 八座, 龙池, 鳳阁.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "chart/branch_math.hpp"
#include "chart/stars.hpp"

namespace {

using namespace yaoyuan::testing;
using yaoyuan::BranchMap;

// Checks the minor star placements against arithmetic on the ring of twelve branches, mostly over
// the whole list from AllPillars. The year or month text is cut at byte 3, since stem and branch
// take three UTF-8 bytes each, and the expected place is counted from the branch's number. The
// maps are keyed by branch, so two stars on one branch leave a single entry, the one written last.
// Text without a branch gives an empty key or an empty string, not a failure.
TEST(GetTianKuMap, PairsTheBranches) {
  // The six pairs, each read both ways.
  const std::array<std::pair<const char*, const char*>, 6> pairs = {
      {{"子", "丑"}, {"寅", "亥"}, {"卯", "戌"}, {"辰", "酉"}, {"巳", "申"}, {"午", "未"}}};
  for (const std::string& year : AllPillars()) {
    const std::string b = year.substr(3);
    std::string partner;
    // Each pair is listed once, so both directions are tried: 子 finds 丑 through the first test, 丑
    // finds 子 through the second. No branch is in two pairs, so partner is set once.
    for (const auto& [x, y] : pairs) {
      if (b == x) partner = y;
      if (b == y) partner = x;
    }
    EXPECT_EQ(yaoyuan::GetTianKuMap(year), (BranchMap{{partner, "天哭"}})) << year;
  }
  EXPECT_EQ(yaoyuan::GetTianKuMap("甲子"), (BranchMap{{"丑", "天哭"}}));
}

// The star is still written when no branch is found: the map has one entry under "", so callers
// cannot take a non-empty map as proof of a place.
TEST(GetTianKuMap, WithoutABranchTheKeyIsEmpty) {
  EXPECT_EQ(yaoyuan::GetTianKuMap(""), (BranchMap{{"", "天哭"}}));
  EXPECT_EQ(yaoyuan::GetTianKuMap("甲"), (BranchMap{{"", "天哭"}}));
}

TEST(TianXingTianYao, MoveForwardWithTheMonthEightApart) {
  for (const std::string& month : AllPillars()) {
    // Months count from 寅 as 0, so 丑 is 11: 天刑 for 丁丑 is 9 + 11 = 20, which wraps to 8, 申.
    const int m = MonthIndex(ZhiNumber(month.substr(3)));
    const std::string xing = yaoyuan::GetTianXingS(month);
    const std::string yao = yaoyuan::GetTianYaoS(month);
    EXPECT_EQ(xing, Zhi(ZhiNumber("酉") + m)) << month;
    EXPECT_EQ(yao, Zhi(ZhiNumber("丑") + m)) << month;
    EXPECT_NE(xing, yao) << month;
    EXPECT_EQ(Zhi(ZhiNumber(yao) + 8), xing) << month;
  }
  EXPECT_EQ(yaoyuan::GetTianXingS("丙寅"), "酉");
  EXPECT_EQ(yaoyuan::GetTianYaoS("丙寅"), "丑");
  EXPECT_EQ(yaoyuan::GetTianXingS("丁丑"), "申");
  EXPECT_EQ(yaoyuan::GetTianYaoS("丁丑"), "子");
}

TEST(TianXingTianYao, WithoutAMonthBranchAreEmpty) {
  for (const char* month : {"", "丙", "abc"}) {
    EXPECT_EQ(yaoyuan::GetTianXingS(month), "") << '"' << month << '"';
    EXPECT_EQ(yaoyuan::GetTianYaoS(month), "") << '"' << month << '"';
  }
}

TEST(GetSanTaiBaZuoMap, KnownPlaces) {
  struct Case {
    const char* month;
    int day;
    const char* sanTai;
    const char* baZuo;
  };
  // 三台 steps forward from 辰 (4) and 八座 backward from 戌 (10), one step per month and per day. 丙寅
  // day 6 takes five steps: 9 is 酉 and 5 is 巳. 丁丑 day 1 takes eleven: 15 wraps to 3, 卯, and -1 to
  // 11, 亥.
  const Case cases[] = {
      {"丙寅", 1, "辰", "戌"},  {"丙寅", 13, "辰", "戌"}, {"丙寅", 6, "酉", "巳"},
      {"丙寅", 30, "酉", "巳"}, {"丙寅", 2, "巳", "酉"},  {"丁丑", 1, "卯", "亥"},
      {"甲子", 1, "寅", "子"},  {"丁卯", 12, "辰", "戌"},
  };
  for (const auto& c : cases) {
    const BranchMap map = yaoyuan::GetSanTaiBaZuoMap(c.month, c.day);
    EXPECT_EQ(map, (BranchMap{{c.sanTai, "三台"}, {c.baZuo, "八座"}}))
        << c.month << " day " << c.day;
  }
}

TEST(GetSanTaiBaZuoMap, EveryMonthAndDay) {
  int coincide = 0;
  std::set<std::string> meetingPlaces;
  for (const std::string& month : AllPillars()) {
    const int m = MonthIndex(ZhiNumber(month.substr(3)));
    for (int day = 1; day <= 30; ++day) {
      const std::string sanTai = Zhi(ZhiNumber("辰") + m + (day - 1));
      const std::string baZuo = Zhi(ZhiNumber("戌") - m - (day - 1));
      const BranchMap map = yaoyuan::GetSanTaiBaZuoMap(month, day);
      // With s = m + day - 1, the places 4 + s and 10 - s meet when s is 3 or 9 modulo 12: 3 gives
      // 7, 未, and 9 gives 13, which wraps to 1, 丑.
      if (sanTai == baZuo) {
        // Only the later write stands.
        EXPECT_EQ(map, (BranchMap{{baZuo, "八座"}})) << month << " day " << day;
        if (month.substr(0, 3) == "甲" || month.substr(0, 3) == "乙") {
          ++coincide;  // count each month branch once: one stem of each parity
        }
        meetingPlaces.insert(baZuo);
      } else {
        EXPECT_EQ(map, (BranchMap{{sanTai, "三台"}, {baZuo, "八座"}})) << month << " day " << day;
      }
    }
  }
  // Five meeting days in thirty, for twelve month branches. Without the stem filter all sixty
  // pillars would count, giving 300.
  EXPECT_EQ(coincide, 60);
  EXPECT_EQ(meetingPlaces, (std::set<std::string>{"未", "丑"}));
  for (int day : {4, 10, 16, 22, 28}) {
    EXPECT_EQ(yaoyuan::GetSanTaiBaZuoMap("丙寅", day).size(), 1u) << "day " << day;
  }
}

// Both stars go to the key "", where 八座, written second, replaces 三台.
TEST(GetSanTaiBaZuoMap, WithoutAMonthBranchOnlyTheEmptyKeyRemains) {
  EXPECT_EQ(yaoyuan::GetSanTaiBaZuoMap("", 1), (BranchMap{{"", "八座"}}));
  EXPECT_EQ(yaoyuan::GetSanTaiBaZuoMap("丙", 7), (BranchMap{{"", "八座"}}));
}

TEST(GetSanTaiBaZuoMap, DaysOutsideTheMonthWrapWithoutFault) {
  // The int limits matter because a plain day - 1 would overflow at INT_MIN; even there the keys
  // must be real branches.
  for (int day : {0, -1, -11, 31, 1000, INT_MAX, INT_MIN}) {
    const BranchMap map = yaoyuan::GetSanTaiBaZuoMap("丙寅", day);
    // An empty map would let the loop below pass without checking anything.
    ASSERT_FALSE(map.empty()) << "day " << day;
    for (const auto& [branch, star] : map)
      EXPECT_GE(ZhiNumber(branch), 0) << "day " << day;
  }
  // Day 0 is one step before day 1, as day 12 is.
  EXPECT_EQ(yaoyuan::GetSanTaiBaZuoMap("丙寅", 0), yaoyuan::GetSanTaiBaZuoMap("丙寅", 12));
  EXPECT_EQ(yaoyuan::GetSanTaiBaZuoMap("丙寅", -11), yaoyuan::GetSanTaiBaZuoMap("丙寅", 1));
}

TEST(GetLongFengMap, ForwardFromChenAndBackwardFromXu) {
  for (const std::string& year : AllPillars()) {
    const int n = ZhiNumber(year.substr(3));
    const std::string longChi = Zhi(ZhiNumber("辰") + n);
    const std::string fengGe = Zhi(ZhiNumber("戌") - n);
    // The places 4 + n and 10 - n meet for n = 3, 卯, on 未, and for n = 9, 酉, on 丑; 鳳阁 is then the
    // entry that stays.
    const BranchMap want = longChi == fengGe ? BranchMap{{fengGe, "鳳阁"}}
                                             : BranchMap{{longChi, "龙池"}, {fengGe, "鳳阁"}};
    EXPECT_EQ(yaoyuan::GetLongFengMap(year), want) << year;
  }
  EXPECT_EQ(yaoyuan::GetLongFengMap("甲子"), (BranchMap{{"辰", "龙池"}, {"戌", "鳳阁"}}));
  EXPECT_EQ(yaoyuan::GetLongFengMap("丁卯"), (BranchMap{{"未", "鳳阁"}}));
  EXPECT_EQ(yaoyuan::GetLongFengMap("丁酉"), (BranchMap{{"丑", "鳳阁"}}));
}

TEST(GetLongFengMap, WithoutABranchOnlyTheEmptyKeyRemains) {
  EXPECT_EQ(yaoyuan::GetLongFengMap(""), (BranchMap{{"", "鳳阁"}}));
}

}  // namespace
