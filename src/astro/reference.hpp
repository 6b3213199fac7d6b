// The straightforward compositions of the calendar, kept as the reference that the fast paths
// must reproduce (tests compare them; benchmarks show the difference).
#pragma once

#include "astro/lunar.hpp"
#include "astro/sun.hpp"

namespace yaoyuan::reference {

// The solar-term search with three evaluations of HSunSeeLo per Newton step, from the first
// estimate, until a step is below 10⁻⁶ day.
double GetJQTime(int year, int longitude, CalendarModel model = kDefaultCalendar);
// All 25 terms, each searched afresh.
SolarTermTable GetOneYearJQ(int year, CalendarModel model = kDefaultCalendar);

// The lunar date from the full solar-term and new-moon tables of its table year.
LunarDate GetLunar(int year, int month, int day, CalendarModel model = kDefaultCalendar);

}  // namespace yaoyuan::reference
