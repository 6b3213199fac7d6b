// SPDX-License-Identifier: MIT
// Local solar time: the equation of time from the project's own Sun.
//
// Local mean solar time at longitude L (degrees east) is Universal Time + L / 15 hours; local
// true (apparent) solar time adds the equation of time E, the hour angle of the true Sun less
// that of the mean Sun. E is about +16.4 minutes early in November and −14.2 minutes in
// mid-February.
//
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include "astro/calendar_model.hpp"

namespace yaoyuan {

// The equation of time at the Universal-Time Julian day jdUT, in seconds of time (true solar
// time − mean solar time), in (−43200, 43200]: the Greenwich hour angle of the apparent Sun
// less that of the mean Sun, E = GAST − α + 12 h − UT. α is the Sun's apparent right ascension
// from its apparent longitude and latitude — the leading terms of the project's VSOP87D series
// and nutation table, every term that can move the Sun by 0.1″ — and the true obliquity; the mean
// Sun is the one that defines UT, through Greenwich mean sidereal time (IAU 1982), with the
// equation of the equinoxes Δψ cos ε (Meeus, Astronomical Algorithms, 2nd ed., chapters 12 and 28).
// The obliquity is the IAU mean obliquity (Meeus 22.2) with the four leading terms of the nutation
// in obliquity (0.1″, which moves E by under 0.01 s). Within a second of the complete published
// series over the years 1600 … 2200 (UT turned into dynamical time with the ΔT of the calendar
// model).
double EquationOfTime(double jdUT, CalendarModel model = kDefaultCalendar);

// The Sun's apparent right ascension at the dynamical-time Julian day jde, degrees in
// [0, 360), from the same leading terms (to a fraction of an arcsecond), and the true
// obliquity of the ecliptic there, degrees.
double SunApparentRightAscension(double jde);
double TrueObliquity(double jde);

}  // namespace yaoyuan
