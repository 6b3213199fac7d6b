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
  const TextList branches = sortTianZhang(monthPillar);
  BranchMap map;
  for (std::size_t k = 0; k < tianZhangGroup.size() && k < branches.size(); ++k) {
    map[branches[k]] = tianZhangGroup[k];
  }
  return {std::move(map), branches.front()};
}

std::string GetMingGongS(std::string_view tianZhang, std::string_view hourPillar) {
  // The life palace lies as many branches forward of 天杖 as 卯 lies forward of the hour.
  const TextList fromHour = SortArr(GetZhiS(hourPillar), rings::List(kPalaceBranches));
  const TextList fromTianZhang = SortArr(tianZhang, fromHour);
  for (std::size_t i = 0; i < fromHour.size(); ++i) {
    if (EqualFold(fromHour[i], "卯")) return fromTianZhang[i];
  }
  return {};
}

BranchMap GetMingGongMap(std::string_view mingGong) {
  const TextList ring = ReSortArr(mingGong, rings::List(kPalaceBranches));
  BranchMap map;
  for (std::size_t k = 0; k < palaceNames.size() && k < ring.size(); ++k) {
    map[ring[k]] = palaceNames[k];
  }
  return map;
}

std::pair<std::string, BranchMap> GetShenGongMap(std::string_view tianZhang, int lunarDay) {
  const TextList ring = ReSortArr(tianZhang, rings::List(kPalaceBranches));
  // Two branches backward per five days, taken round the ring: day 30 asks for the
  // thirteenth entry, a full turn back to the 天杖 branch itself (as days 1 … 4).
  const int n = static_cast<int>(ring.size());
  const int j = ((2 * (FloorDiv(lunarDay, 5) % n)) % n + n) % n;
  std::string shenGong = ring[static_cast<std::size_t>(j)];
  BranchMap map{{shenGong, std::string(text::kBodyPalace)}};
  return {std::move(shenGong), std::move(map)};
}

}  // namespace yaoyuan
