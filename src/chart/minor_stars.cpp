// SPDX-License-Identifier: MIT
// 起天哭, 起天刑天姚 and 起三台八座龙池鳳阁: the seven minor stars.
#include <array>
#include <cstddef>
#include <string_view>

#include "chart/rings.hpp"
#include "chart/stars.hpp"
#include "text/names.hpp"

namespace yaoyuan {

namespace {

// By month 1 … 12 (寅 … 丑). 天刑 starts at 酉 and 天姚 at 丑, both one branch forward per
// month; the 三台 start moves forward from 辰 and the 八座 start backward from 戌.
constexpr std::array<std::string_view, 12> tianXing = {"酉", "戌", "亥", "子", "丑", "寅",
                                                       "卯", "辰", "巳", "午", "未", "申"};
constexpr std::array<std::string_view, 12> tianYao = {"丑", "寅", "卯", "辰", "巳", "午",
                                                      "未", "申", "酉", "戌", "亥", "子"};
constexpr std::array<std::string_view, 12> sanTaiStart = {"辰", "巳", "午", "未", "申", "酉",
                                                          "戌", "亥", "子", "丑", "寅", "卯"};
constexpr std::array<std::string_view, 12> baZuoStart = {"戌", "酉", "申", "未", "午", "巳",
                                                         "辰", "卯", "寅", "丑", "子", "亥"};

// By the year branch 子 … 亥. 天哭 pairs the branches 子-丑, 寅-亥, 卯-戌, 辰-酉, 巳-申,
// 午-未; 龙池 moves forward from 辰 and 鳳阁 backward from 戌.
constexpr std::array<std::string_view, 12> tianKu = {"丑", "子", "亥", "戌", "酉", "申",
                                                     "未", "午", "巳", "辰", "卯", "寅"};
constexpr std::array<std::string_view, 12> longChi = {"辰", "巳", "午", "未", "申", "酉",
                                                      "戌", "亥", "子", "丑", "寅", "卯"};
constexpr std::array<std::string_view, 12> fengGe = {"戌", "酉", "申", "未", "午", "巳",
                                                     "辰", "卯", "寅", "丑", "子", "亥"};

// The entry of table for position i, or "" when i is -1 (no branch found).
std::string EntryOr(const std::array<std::string_view, 12>& table, int i) {
  return i < 0 ? std::string() : std::string(table[static_cast<std::size_t>(i)]);
}

// The month 0 … 11 (寅 … 丑) of the month pillar's branch, or -1.
int MonthIndex(std::string_view monthPillar) {
  const int b = rings::BranchIn(monthPillar);
  return b < 0 ? -1 : rings::Mod12(b - 2);
}

int YearBranchIndex(std::string_view yearPillar) {
  return rings::BranchIn(yearPillar);
}

}  // namespace

BranchMap GetTianKuMap(std::string_view yearPillar) {
  // Without a branch the key is the empty text, which the palace merge ignores.
  return BranchMap{{EntryOr(tianKu, YearBranchIndex(yearPillar)), std::string(text::kTianKu)}};
}

std::string GetTianXingS(std::string_view monthPillar) {
  return EntryOr(tianXing, MonthIndex(monthPillar));
}

std::string GetTianYaoS(std::string_view monthPillar) {
  return EntryOr(tianYao, MonthIndex(monthPillar));
}

BranchMap GetSanTaiBaZuoMap(std::string_view monthPillar, int lunarDay) {
  const int m = MonthIndex(monthPillar);
  std::string sanTai;
  std::string baZuo;
  if (m >= 0) {
    // d − 1 branches from the start, round the ring (day 13 is the start again). Reduced
    // before subtracting so that no day value can overflow.
    const int steps = ((lunarDay % 12) - 1 + 24) % 12;
    const auto branch = [](int n) {
      return std::string(kBranches[static_cast<std::size_t>(rings::Mod12(n))]);
    };
    sanTai = branch(rings::BranchNumber(sanTaiStart[static_cast<std::size_t>(m)]) + steps);
    baZuo = branch(rings::BranchNumber(baZuoStart[static_cast<std::size_t>(m)]) - steps);
  }
  BranchMap map;
  map.reserve(2);
  map[sanTai] = text::kSanTai;
  map[baZuo] = text::kBaZuo;
  return map;
}

BranchMap GetLongFengMap(std::string_view yearPillar) {
  const int n = YearBranchIndex(yearPillar);
  BranchMap map;
  map.reserve(2);
  map[EntryOr(longChi, n)] = text::kLongChi;
  map[EntryOr(fengGe, n)] = text::kFengGe;
  return map;
}

}  // namespace yaoyuan
