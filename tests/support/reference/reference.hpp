// SPDX-License-Identifier: MIT
// The straightforward compositions of the calendar and the chart, kept as the reference that
// the fast paths must reproduce: the tests compare the two, the benchmarks show the
// difference. Linked only by tests and benchmarks.
#pragma once

#include <string_view>
#include <utility>

#include "astro/lunar.hpp"
#include "astro/sun.hpp"
#include "chart/yaoyuan.hpp"
#include "ganzhi/gz.hpp"

namespace yaoyuan::reference {

// The solar-term search with three evaluations of HSunSeeLo per Newton step, from the first
// estimate, until a step is below 10⁻⁶ day.
double GetJQTime(int year, int longitude, CalendarModel model = kDefaultCalendar);
// All 25 terms, each searched afresh.
SolarTermTable GetOneYearJQ(int year, CalendarModel model = kDefaultCalendar);

// The lunar date from the full solar-term and new-moon tables of its table year.
LunarDate GetLunar(int year, int month, int day, CalendarModel model = kDefaultCalendar);

// The four pillars from the full solar-term tables (GetOneYearJQ of the year before and of
// the year), as GetYGZ and MonthGZ read them.
GanZhi NewGanZhi(int year, int month, int day, int hour, CalendarModel model = kDefaultCalendar);

// The chart from the full solar-term and new-moon tables, as the calendar's steps are written:
// the reference that the almanac's chart must equal.
std::pair<Yaoyuan, LunarDate> NewYaoyuanAndLunar(int year, int month, int day, int hour,
                                                 std::string_view sex,
                                                 CalendarModel model = kDefaultCalendar);

}  // namespace yaoyuan::reference
