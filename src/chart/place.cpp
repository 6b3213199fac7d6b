// SPDX-License-Identifier: MIT
// The star groups of one chart, in the order the chart request places them.
#include "chart/place.hpp"

#include <tuple>

#include "chart/stars.hpp"
#include "text/names.hpp"

namespace yaoyuan {

StarMaps PlaceStars(std::string_view yearPillar, std::string_view monthPillar,
                    std::string_view hourPillar, int lunarDay, std::string_view sex) {
  StarMaps s;
  s.Zwmap = GetZiWeiMap(yearPillar);
  std::string tianZhang;
  std::tie(s.Tzmap, tianZhang) = GetTianZhangMap(monthPillar);
  s.Mg = GetMingGongS(tianZhang, hourPillar);
  s.Mgmap = GetMingGongMap(s.Mg);
  std::tie(s.Sg, s.Sgmap) = GetShenGongMap(tianZhang, lunarDay);
  s.Tkmap = GetTianKuMap(yearPillar);
  // 天刑 first, then 天姚: were they ever on one branch, the later write would stand.
  s.Txtymap.reserve(2);
  s.Txtymap[GetTianXingS(monthPillar)] = text::kTianXing;
  s.Txtymap[GetTianYaoS(monthPillar)] = text::kTianYao;
  s.Dxmap = GetDaXianMap(yearPillar, s.Mg, s.Sg, sex);
  s.Xxmap = GetXiaoXianMap(yearPillar, s.Mg, s.Sg, sex);
  s.Stbzmap = GetSanTaiBaZuoMap(monthPillar, lunarDay);
  s.Lcfgmap = GetLongFengMap(yearPillar);
  return s;
}

}  // namespace yaoyuan
