// SPDX-License-Identifier: MIT
// The Moon and new moons: Meeus's phases, a truncated ELP/MPP02 longitude series.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "astro/calendar_model.hpp"

namespace yaoyuan {

// New-moon table: index 1 … 16 (index 0 unused), Beijing civil Julian days, increasing.
using NewMoonTable = std::array<double, 17>;

// The lunar longitude series: one flat array per power of t (t⁰ … t³), six doubles a term:
// amplitude (arcseconds), phase (rad), ω1 … ω4 (multiplying t, t²/10⁴, t³/10⁸, t⁴/10⁸).
struct MoonSeriesSet {
  std::array<std::span<const double>, 4> longitude;
};
const MoonSeriesSet& GetMoonCir();

// row 0: the Moon's ecliptic longitude (mean equinox of date), radians, not reduced. Only
// the longitude row exists: any other row gives NaN.
double MoonCalcNew(int row, double jde);
double HMoonTrueLo(double jde);  // degrees in [0, 360]
double HMoonSeeLo(double jde);   // degrees, with nutation
double SunMoonSeek(double jde);  // Moon − Sun, degrees folded into [−240, 240]
// JDE of the phase (0 new, 1 full) of the lunation that the decimal year selects.
double CalcMoonS(double year, int phase);
// CalcMoonS(year, 0) within ±errorBound days: the mean phase and the largest periodic terms,
// a cheap first look at a new moon.
struct NewMoonEstimate {
  double jde;
  double errorBound;
};
NewMoonEstimate EstimateNewMoon(double year);
// The same instant refined by seeking the elongation (at most 50 Newton steps). The full
// moon is sought at elongation ±180°, whichever side of the fold it lies.
double CalcMoonSH(double year, int phase);
// Sixteen consecutive new moons from 10 to 40 days before the winter solstice of `year`;
// key 15 lies after the solstice of year + 1, over the whole range −1000 … 9999 (years from
// 6000 on included). Refined by seeking for years after 3000. NaN entries for a year that is
// not a number or lies millions of years away.
NewMoonTable GetOneYearMoon(double year, CalendarModel model = kDefaultCalendar);
// The new moons whose Beijing civil date lies in the civil year, in order (12 or 13), Beijing
// civil Julian days: those of the table of the year before up to the first of the year's own
// table, then the year's own table, as the lunar dates of the year read them.
std::vector<double> NewMoonsOfYear(int year, CalendarModel model = kDefaultCalendar);

}  // namespace yaoyuan
