// SPDX-License-Identifier: MIT
// The chart request and the chart record.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "astro/lunar.hpp"
#include "chart/g12.hpp"
#include "ganzhi/gz.hpp"
#include "ganzhi/pub.hpp"

namespace yaoyuan {

// The chart record: the pillars and the lunar date it was cast from, the life and body
// palaces, and the ten branch maps of its stars, names and limits.
struct Yaoyuan {
  std::string Ygz, Mgz, Dgz, Hgz;  // the four pillars
  std::string Moons;               // the lunar date as text
  std::string Mg;                  // branch of the life palace
  std::string Sg;                  // branch of the body palace
  BranchMap Mgmap, Sgmap, Zwmap, Tzmap, Tkmap, Txtymap, Dxmap, Xxmap, Stbzmap, Lcfgmap;

  // GetG12 of the nine palace maps in the window's order: Zwmap, Mgmap, Tzmap, Dxmap, Xxmap,
  // Tkmap, Txtymap, Stbzmap, Lcfgmap (Sgmap is never merged). Unmarked.
  G12 NewG12() const;

  friend bool operator==(const Yaoyuan&, const Yaoyuan&) = default;
};

// The whole chart of a civil birth moment (Beijing civil time) and a sex ("男", "女" or "").
Yaoyuan NewYaoyuan(int year, int month, int day, int hour, std::string_view sex,
                   CalendarModel model = kDefaultCalendar);

// NewYaoyuan, and the whole lunar date it was built from (the record keeps only its text).
std::pair<Yaoyuan, LunarDate> NewYaoyuanAndLunar(int year, int month, int day, int hour,
                                                 std::string_view sex,
                                                 CalendarModel model = kDefaultCalendar);

class Almanac;
// The same on an almanac that holds (and keeps, for the next chart) the solar terms and new
// moons it needs, in its calendar model; each call with a fresh almanac computes everything
// afresh.
std::pair<Yaoyuan, LunarDate> NewYaoyuanAndLunar(Almanac& almanac, int year, int month, int day,
                                                 int hour, std::string_view sex);

struct BirthMoment;
// The chart of a birth moment (an instant and the local reading of the birthplace; see
// ganzhi/birth_moment.hpp): the lunar date is that of the moment's PillarDayOf. For
// BeijingBirthMoment(y, m, d, h) this is NewYaoyuanAndLunar(almanac, y, m, d, h, sex).
std::pair<Yaoyuan, LunarDate> NewYaoyuanAndLunar(Almanac& almanac, const BirthMoment& birth,
                                                 std::string_view sex);

// The record from the four pillars and the lunar date: every star group from the pillars, the
// lunar day and the sex, placed exactly as `yaoyuan-cli place` places them.
Yaoyuan AssembleYaoyuan(const GanZhi& pillars, const LunarDate& lunar, std::string_view sex);

}  // namespace yaoyuan
