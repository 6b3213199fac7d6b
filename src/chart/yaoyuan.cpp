// The chart request: from a civil birth moment and a sex to the whole chart record.
#include "chart/yaoyuan.hpp"

#include <string>
#include <utility>

#include "astro/almanac.hpp"
#include "astro/lunar.hpp"
#include "chart/place.hpp"
#include "ganzhi/gz.hpp"

namespace yaoyuan {

G12 Yaoyuan::NewG12() const {
  return GetG12(Zwmap, Mgmap, Tzmap, Dxmap, Xxmap, Tkmap, Txtymap, Stbzmap, Lcfgmap);
}

Yaoyuan NewYaoyuan(int year, int month, int day, int hour, std::string_view sex,
                   CalendarModel model) {
  return NewYaoyuanAndLunar(year, month, day, hour, sex, model).first;
}

Yaoyuan AssembleYaoyuan(const GanZhi& p, const LunarDate& lunar, std::string_view sex) {
  StarMaps stars = PlaceStars(p.YGZ, p.MGZ, p.HGZ, lunar.day, sex);
  Yaoyuan chart;
  chart.Ygz = p.YGZ;
  chart.Mgz = p.MGZ;
  chart.Dgz = p.DGZ;
  chart.Hgz = p.HGZ;
  chart.Moons = lunar.text;
  chart.Mg = std::move(stars.Mg);
  chart.Sg = std::move(stars.Sg);
  chart.Mgmap = std::move(stars.Mgmap);
  chart.Sgmap = std::move(stars.Sgmap);
  chart.Zwmap = std::move(stars.Zwmap);
  chart.Tzmap = std::move(stars.Tzmap);
  chart.Tkmap = std::move(stars.Tkmap);
  chart.Txtymap = std::move(stars.Txtymap);
  chart.Dxmap = std::move(stars.Dxmap);
  chart.Xxmap = std::move(stars.Xxmap);
  chart.Stbzmap = std::move(stars.Stbzmap);
  chart.Lcfgmap = std::move(stars.Lcfgmap);
  return chart;
}

std::pair<Yaoyuan, LunarDate> NewYaoyuanAndLunar(int year, int month, int day, int hour,
                                                 std::string_view sex, CalendarModel model) {
  Almanac almanac(model);
  return NewYaoyuanAndLunar(almanac, year, month, day, hour, sex);
}

std::pair<Yaoyuan, LunarDate> NewYaoyuanAndLunar(Almanac& almanac, int year, int month, int day,
                                                 int hour, std::string_view sex) {
  const GanZhi p = NewGanZhi(almanac, year, month, day, hour);
  // The lunar date of the typed civil date: hour 24 does not move it.
  LunarDate lunar = GetLunar(almanac, year, month, day);
  Yaoyuan chart = AssembleYaoyuan(p, lunar, sex);
  return {std::move(chart), std::move(lunar)};
}

}  // namespace yaoyuan
