// SPDX-License-Identifier: MIT
// 起紫微: the twelve-star ring, started by the year pillar's branch.
#include <array>
#include <cstddef>
#include <string_view>

#include "chart/rings.hpp"
#include "chart/stars.hpp"
#include "text/names.hpp"

namespace yaoyuan {

namespace {

// The twelve main stars in ring order.
constexpr const std::array<std::string_view, 12>& ringStars = text::kZiWeiStars;

// The branch that receives 紫微, by the year branch 子 … 亥 (seven branches forward of it).
constexpr std::array<std::string_view, 12> ringStart = {"未", "申", "酉", "戌", "亥", "子",
                                                        "丑", "寅", "卯", "辰", "巳", "午"};

}  // namespace

TextList sortZW(std::string_view yearPillar) {
  const std::string y = GetZhiS(yearPillar);
  const int i = rings::Find(kBranches, y);
  if (i < 0) return rings::List(kBranches);
  return ReSortArr(ringStart[static_cast<std::size_t>(i)], rings::List(kBranches));
}

BranchMap GetZiWeiMap(std::string_view yearPillar) {
  const TextList ring = sortZW(yearPillar);
  BranchMap map;
  for (std::size_t k = 0; k < ringStars.size() && k < ring.size(); ++k) {
    map[ring[k]] = ringStars[k];
  }
  return map;
}

}  // namespace yaoyuan
