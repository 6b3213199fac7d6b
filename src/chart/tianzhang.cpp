// SPDX-License-Identifier: MIT
// 起天杖 and 起命宫身宫: the 天杖 group by the month, and from the 天杖 branch the life
// palace (with the hour), the palace names and the body palace (with the lunar day).
#include <array>
#include <cstddef>
#include <string_view>

#include "chart/rings.hpp"
#include "chart/stars.hpp"
#include "text/names.hpp"

namespace yaoyuan {

namespace {

// Backward from 子: 天杖 of the month at position i of monthBranches stands at entry i.
constexpr std::array<std::string_view, 12> tianZhangRing = {"子", "亥", "戌", "酉", "申", "未",
                                                            "午", "巳", "辰", "卯", "寅", "丑"};

// The 天杖 group in placing order: each stands one branch backward of the one before.
constexpr const std::array<std::string_view, 4>& tianZhangGroup = text::kTianZhangGroup;

// The twelve palace names in placing order, backward from the life palace.
constexpr const std::array<std::string_view, 12>& palaceNames = text::kPalaceNames;

// Floor division: the body palace steps two branches back every five lunar days.
constexpr int FloorDiv(int a, int b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// The number of a palace-ring entry the rings would find, or 亥's (11), where the palace ring
// starts, when the text is no branch: a rotation to an absent entry leaves the ring as it is.
int PalaceStart(std::string_view branch) {
  const int b = rings::BranchNumber(branch);
  return b < 0 ? 11 : b;
}

}  // namespace

TextList sortTianZhang(std::string_view monthPillar) {
  const int i = rings::Find(rings::monthBranches, GetZhiS(monthPillar));
  if (i < 0) return rings::List(tianZhangRing);
  TextList four;
  for (std::size_t k = 0; k < tianZhangGroup.size(); ++k) {
    four.emplace_back(tianZhangRing[(static_cast<std::size_t>(i) + k) % tianZhangRing.size()]);
  }
  return four;
}

std::pair<BranchMap, std::string> GetTianZhangMap(std::string_view monthPillar) {
  // sortTianZhang by arithmetic: without a month branch the ring as stored, which begins as
  // the 寅 month's four do.
  const int b = rings::BranchIn(monthPillar);
  const std::size_t month = b < 0 ? 0 : static_cast<std::size_t>(rings::Mod12(b - 2));
  const std::string_view first = tianZhangRing[month];
  return {rings::Around(rings::BranchNumber(first), -1, tianZhangGroup), std::string(first)};
}

std::string GetMingGongS(std::string_view tianZhang, std::string_view hourPillar) {
  // The life palace lies as many branches forward of 天杖 as 卯 (3) lies forward of the hour;
  // without a 天杖 branch the ring is not turned and 卯 itself is found.
  const int t = rings::BranchNumber(tianZhang);
  if (t < 0) return std::string(kBranches[3]);
  const int hour = rings::BranchIn(hourPillar);
  const int h = hour < 0 ? 11 : hour;
  return std::string(kBranches[static_cast<std::size_t>(rings::Mod12(t + 3 - h))]);
}

BranchMap GetMingGongMap(std::string_view mingGong) {
  return rings::Around(PalaceStart(mingGong), -1, palaceNames);
}

std::pair<std::string, BranchMap> GetShenGongMap(std::string_view tianZhang, int lunarDay) {
  // Two branches backward per five days, taken round the ring: day 30 asks for the
  // thirteenth entry, a full turn back to the 天杖 branch itself (as days 1 … 4).
  const int j = ((2 * (FloorDiv(lunarDay, 5) % 12)) % 12 + 12) % 12;
  std::string shenGong(
      kBranches[static_cast<std::size_t>(rings::Mod12(PalaceStart(tianZhang) - j))]);
  BranchMap map{{shenGong, std::string(text::kBodyPalace)}};
  return {std::move(shenGong), std::move(map)};
}

}  // namespace yaoyuan
