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
  // sortZW by arithmetic: 紫微 on the start, the ring read backward from it; without a year
  // branch the ring in branch order.
  const int y = rings::BranchIn(yearPillar);
  if (y < 0) return rings::Around(0, 1, ringStars);
  return rings::Around(rings::BranchNumber(ringStart[static_cast<std::size_t>(y)]), -1, ringStars);
}

}  // namespace yaoyuan
