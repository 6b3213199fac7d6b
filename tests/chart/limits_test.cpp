// SPDX-License-Identifier: MIT
// The decades (大限) and minor limits (小限).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "chart/branch_math.hpp"
#include "chart/stars.hpp"

namespace {

using namespace yaoyuan::testing;
using yaoyuan::BranchMap;
using yaoyuan::GetDaXianMap;
using yaoyuan::GetXiaoXianMap;

// Label k (0-based) of each sequence, built from its ages.
std::string DecadeLabel(int k) {
  return std::to_string(10 * k + 1) + "-" + std::to_string(10 * k + 10);
}
std::string MinorLabel(int k) {
  std::string label;
  // Appended piece by piece: g++ 12 at -O3 reports a false -Wrestrict for a literal joined
  // to a std::string (GCC bug 105651).
  for (int age = k + 1; age <= 96; age += 12) {
    if (!label.empty()) label += ',';
    label += std::to_string(age);
  }
  return label;
}

// The map that places label k at branch start + direction·k.
BranchMap Sequence(int start, int direction, std::string (*label)(int)) {
  BranchMap map;
  for (int k = 0; k < 12; ++k)
    map[Zhi(start + direction * k)] = label(k);
  return map;
}

TEST(Labels, AreTheDocumentedTexts) {
  EXPECT_EQ(DecadeLabel(0), "1-10");
  EXPECT_EQ(DecadeLabel(11), "111-120");
  EXPECT_EQ(MinorLabel(0), "1,13,25,37,49,61,73,85");
  EXPECT_EQ(MinorLabel(11), "12,24,36,48,60,72,84,96");
}

TEST(Limits, YangMaleAndFemale) {
  const int yin = ZhiNumber("寅");
  const int wu = ZhiNumber("午");
  // 甲子 男, life 寅, body 午: decades forward from 寅, minor limits backward from 午.
  const BranchMap dxMale = GetDaXianMap("甲子", "寅", "午", "男");
  const BranchMap xxMale = GetXiaoXianMap("甲子", "寅", "午", "男");
  EXPECT_EQ(dxMale.at("寅"), "1-10");
  EXPECT_EQ(dxMale.at("卯"), "11-20");
  EXPECT_EQ(dxMale.at("辰"), "21-30");
  EXPECT_EQ(dxMale.at("子"), "101-110");
  EXPECT_EQ(dxMale.at("丑"), "111-120");
  EXPECT_EQ(xxMale.at("午"), "1,13,25,37,49,61,73,85");
  EXPECT_EQ(xxMale.at("巳"), "2,14,26,38,50,62,74,86");
  EXPECT_EQ(xxMale.at("辰"), "3,15,27,39,51,63,75,87");
  EXPECT_EQ(xxMale.at("未"), "12,24,36,48,60,72,84,96");
  EXPECT_EQ(dxMale, Sequence(yin, +1, DecadeLabel));
  EXPECT_EQ(xxMale, Sequence(wu, -1, MinorLabel));
  // 女: decades backward from 午, minor limits forward from 寅.
  const BranchMap dxFemale = GetDaXianMap("甲子", "寅", "午", "女");
  const BranchMap xxFemale = GetXiaoXianMap("甲子", "寅", "午", "女");
  EXPECT_EQ(dxFemale.at("午"), "1-10");
  EXPECT_EQ(dxFemale.at("巳"), "11-20");
  EXPECT_EQ(dxFemale.at("未"), "111-120");
  EXPECT_EQ(xxFemale.at("寅"), "1,13,25,37,49,61,73,85");
  EXPECT_EQ(xxFemale.at("丑"), "12,24,36,48,60,72,84,96");
  // A yin year swaps the two.
  EXPECT_EQ(GetDaXianMap("乙丑", "寅", "午", "男"), dxFemale);
  EXPECT_EQ(GetXiaoXianMap("乙丑", "寅", "午", "男"), xxFemale);
  EXPECT_EQ(GetDaXianMap("乙丑", "寅", "午", "女"), dxMale);
  EXPECT_EQ(GetXiaoXianMap("乙丑", "寅", "午", "女"), xxMale);
}

TEST(Limits, EveryYearSexAndPalacePair) {
  for (const std::string& year : AllPillars()) {
    const std::string stem = year.substr(0, 3);
    const bool yang = stem == "甲" || stem == "丙" || stem == "戊" || stem == "庚" || stem == "壬";
    for (const char* sex : {"男", "女"}) {
      const bool forwardDecades = yang == (std::string(sex) == "男");
      for (int life = 0; life < 12; ++life) {
        for (int body = 0; body < 12; ++body) {
          const BranchMap dx = GetDaXianMap(year, Zhi(life), Zhi(body), sex);
          const BranchMap xx = GetXiaoXianMap(year, Zhi(life), Zhi(body), sex);
          const auto where = [&] {
            return year + " " + sex + " life " + Zhi(life) + " body " + Zhi(body);
          };
          ASSERT_TRUE(HasEveryBranchOnce(dx)) << where();
          ASSERT_TRUE(HasEveryBranchOnce(xx)) << where();
          std::set<std::string> dxLabels, xxLabels;
          for (const auto& [b, label] : dx)
            dxLabels.insert(label);
          for (const auto& [b, label] : xx)
            xxLabels.insert(label);
          EXPECT_EQ(dxLabels.size(), 12u) << where();
          EXPECT_EQ(xxLabels.size(), 12u) << where();
          EXPECT_EQ(dx, forwardDecades ? Sequence(life, +1, DecadeLabel)
                                       : Sequence(body, -1, DecadeLabel))
              << where();
          EXPECT_EQ(
              xx, forwardDecades ? Sequence(body, -1, MinorLabel) : Sequence(life, +1, MinorLabel))
              << where();
        }
      }
    }
  }
}

TEST(Limits, SamePalaceSharesOnlyTheFirst) {
  // Life and body both 辰, 甲子 男: decades forward, minor limits backward, both from 辰.
  const BranchMap dx = GetDaXianMap("甲子", "辰", "辰", "男");
  const BranchMap xx = GetXiaoXianMap("甲子", "辰", "辰", "男");
  EXPECT_EQ(dx.at("辰"), "1-10");
  EXPECT_EQ(xx.at("辰"), "1,13,25,37,49,61,73,85");
  EXPECT_EQ(dx.at("巳"), "11-20");
  EXPECT_EQ(xx.at("巳"), "12,24,36,48,60,72,84,96");
  EXPECT_EQ(dx.at("卯"), "111-120");
  EXPECT_EQ(xx.at("卯"), "2,14,26,38,50,62,74,86");
}

TEST(Limits, NoStemOrNoRecognisedSexGivesEmptyMaps) {
  struct Case {
    const char* year;
    const char* sex;
  };
  const Case cases[] = {
      {"甲子", ""},    {"甲子", "M"}, {"甲子", "男人"}, {"甲子", "子"}, {"甲子", "abc"},
      {"甲子", "男 "}, {"子", "男"},  {"", "女"},       {"xyz", "男"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(GetDaXianMap(c.year, "寅", "午", c.sex).empty())
        << "year \"" << c.year << "\" sex \"" << c.sex << '"';
    EXPECT_TRUE(GetXiaoXianMap(c.year, "寅", "午", c.sex).empty())
        << "year \"" << c.year << "\" sex \"" << c.sex << '"';
  }
}

TEST(Limits, StartMissingFromTheRingUsesTheRingAsStored) {
  // Forward: the ring from 亥; backward: 亥 then the rest reversed.
  const int hai = ZhiNumber("亥");
  EXPECT_EQ(GetDaXianMap("甲子", "", "午", "男"), Sequence(hai, +1, DecadeLabel));
  EXPECT_EQ(GetXiaoXianMap("甲子", "寅", "", "男"), Sequence(hai, -1, MinorLabel));
}

}  // namespace
