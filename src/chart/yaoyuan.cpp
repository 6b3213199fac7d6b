// SPDX-License-Identifier: MIT
// The chart request: from a civil birth moment and a sex to the whole chart record.
#include "chart/yaoyuan.hpp"

#include <string>
#include <utility>

#include "astro/almanac.hpp"
#include "astro/lunar.hpp"
#include "chart/place.hpp"
#include "ganzhi/birth_moment.hpp"
#include "ganzhi/gz.hpp"

namespace yaoyuan {

// Turns birth data into pillars and a lunar date through one Almanac, then has AssembleYaoyuan
// place the stars and add the pillar and date texts. The overload with plain numbers and a model
// makes its own Almanac and hands on to the one that takes it, and NewYaoyuan keeps only the chart
// of that pair. The palace merge is not stored: NewG12 computes it from the record's maps at each
// call.
G12 Yaoyuan::NewG12() const {
  return GetG12(Zwmap, Mgmap, Tzmap, Dxmap, Xxmap, Tkmap, Txtymap, Stbzmap, Lcfgmap);
}

Yaoyuan NewYaoyuan(int year, int month, int day, int hour, std::string_view sex,
                   CalendarModel model) {
  return NewYaoyuanAndLunar(year, month, day, hour, sex, model).first;
}

Yaoyuan AssembleYaoyuan(const GanZhi& p, const LunarDate& lunar, std::string_view sex) {
  // PlaceStars returns a whole record with the pillars and Moons empty, so it has to come before
  // the assignments below, which it would otherwise wipe out.
  Yaoyuan chart = PlaceStars(p.YGZ, p.MGZ, p.HGZ, lunar.day, sex);
  chart.Ygz = p.YGZ;
  chart.Mgz = p.MGZ;
  chart.Dgz = p.DGZ;
  chart.Hgz = p.HGZ;
  chart.Moons = lunar.text;
  return chart;
}

std::pair<Yaoyuan, LunarDate> NewYaoyuanAndLunar(int year, int month, int day, int hour,
                                                 std::string_view sex, CalendarModel model) {
  // Lives for this one call, so no solar term or new moon found here serves a later chart.
  Almanac almanac(model);
  return NewYaoyuanAndLunar(almanac, year, month, day, hour, sex);
}

std::pair<Yaoyuan, LunarDate> NewYaoyuanAndLunar(Almanac& almanac, int year, int month, int day,
                                                 int hour, std::string_view sex) {
  const GanZhi p = NewGanZhi(almanac, year, month, day, hour);
  // The lunar date of the typed civil date: hour 24 does not move it.
  LunarDate lunar = GetLunar(almanac, year, month, day);
  // The text of lunar is copied into the chart, so the date is still whole when it is moved out.
  Yaoyuan chart = AssembleYaoyuan(p, lunar, sex);
  return {std::move(chart), std::move(lunar)};
}

std::pair<Yaoyuan, LunarDate> NewYaoyuanAndLunar(Almanac& almanac, const BirthMoment& birth,
                                                 std::string_view sex) {
  const GanZhi p = NewGanZhi(almanac, birth);
  const PillarDay local = PillarDayOf(birth);
  LunarDate lunar = GetLunar(almanac, local.year, local.month, local.day);
  Yaoyuan chart = AssembleYaoyuan(p, lunar, sex);
  return {std::move(chart), std::move(lunar)};
}

}  // namespace yaoyuan
