// The straightforward compositions of the calendar, kept as the reference that the fast paths
// must reproduce (tests compare them; benchmarks show the difference).
#pragma once

#include "astro/sun.hpp"

namespace yaoyuan::reference {

// The solar-term search with three evaluations of HSunSeeLo per Newton step, from the first
// estimate, until a step is below 10⁻⁶ day.
double GetJQTime(int year, int longitude);
// All 25 terms, each searched afresh.
SolarTermTable GetOneYearJQ(int year);

}  // namespace yaoyuan::reference
