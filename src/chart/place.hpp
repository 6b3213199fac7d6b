// Every star group of one chart, placed from the pillars, the lunar day and the sex: the
// composition the chart request and `yaoyuan-cli place` share.
#pragma once

#include <string>
#include <string_view>

#include "chart/g12.hpp"
#include "ganzhi/pub.hpp"

namespace yaoyuan {

// The life and body palaces and the ten branch maps of one chart.
struct StarMaps {
  std::string Mg;  // branch of the life palace
  std::string Sg;  // branch of the body palace
  BranchMap Zwmap, Tzmap, Mgmap, Sgmap, Tkmap, Txtymap, Dxmap, Xxmap, Stbzmap, Lcfgmap;

  // GetG12 of the nine palace maps in the window's order: Zwmap, Mgmap, Tzmap, Dxmap,
  // Xxmap, Tkmap, Txtymap, Stbzmap, Lcfgmap (Sgmap is never merged). Unmarked.
  G12 NewG12() const;

  friend bool operator==(const StarMaps&, const StarMaps&) = default;
};

// Places every star group: the twelve-star ring, 天哭 and 龙池/鳳阁 by the year pillar; the
// 天杖 group, 天刑/天姚 and 三台/八座 by the month pillar (三台/八座 with the lunar day); the
// life palace from the 天杖 branch and the hour pillar, the body palace from the 天杖 branch
// and the lunar day (1 … 30); the decades and minor limits from the year pillar, the two
// palaces and the sex ("男", "女" or "" for none, which leaves both limit maps empty).
StarMaps PlaceStars(std::string_view yearPillar, std::string_view monthPillar,
                    std::string_view hourPillar, int lunarDay, std::string_view sex);

}  // namespace yaoyuan
