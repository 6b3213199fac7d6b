// SPDX-License-Identifier: MIT
// The Sun: VSOP87D Earth series, IAU 1980 nutation, apparent longitude, solar terms.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <array>

#include "astro/calendar_model.hpp"

namespace yaoyuan {

// Solar-term table of a year Y: index k = 1 … 25 (index 0 unused) holds the Beijing civil
// Julian day of the term at apparent longitude 15k + 255° (less 360 above 360); key 1 is
// the winter solstice of Y, keys 2 … 25 run from 小寒 to 冬至 of Y + 1.
using SolarTermTable = std::array<double, 26>;

// body 0: the Sun seen from the Earth; −1: the Earth seen from the Sun. coordinate 0
// longitude (degrees, in [0, 360]), 1 latitude (degrees), 2 radius vector (AU); jde in
// dynamical time. Truncated VSOP87D (ecliptic and mean equinox of date) with the FK5
// correction. Throws std::invalid_argument for any other body or coordinate.
double WherePlanet(int body, int coordinate, double jde);
// The Sun's mean anomaly, degrees in [0, 360].
double SunM(double jde);
// Nutation in longitude Δψ, degrees.
double HJZD(double jde);
// The Sun's apparent geocentric longitude, degrees, not reduced to one turn.
double HSunSeeLo(double jde);
// Universal-time Julian day at which the apparent longitude reaches `longitude` (a multiple
// of 15 from 0 to 360; 0 is searched as 360), the crossing nearest the first estimate (the
// 3rd of a month for the odd multiples of 15°, the 18th for the even, midnight TT of `year`).
// Newton steps on the longitude difference reduced to (−180°, 180°] until a step is below
// 10⁻⁶ day, at most 20 steps. Throws std::invalid_argument for any other longitude, and
// std::domain_error or std::out_of_range for years so far out that the series overflow.
double GetJQTime(int year, int longitude, CalendarModel model = kDefaultCalendar);
// The 25 solar terms from the winter solstice of `year` to that of year + 1, Beijing civil
// time (UT + kBeijingOffset, 8 h). Keys 2 … 25 are searched in year + 1.
SolarTermTable GetOneYearJQ(int year, CalendarModel model = kDefaultCalendar);

// The apparent longitude of key 1 … 25 of a solar-term table, and one entry of the table of
// `year` alone: GetOneYearJQ(year)[key] without the other 24.
int SolarTermLongitude(int key);
double SolarTermJD(int year, int key, CalendarModel model = kDefaultCalendar);

}  // namespace yaoyuan
