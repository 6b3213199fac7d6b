// SPDX-License-Identifier: MIT
// The fast path of the Sun: the apparent longitude and its rate in one pass over the series,
// and the solar-term search built on it.
//
// The straightforward evaluation (HSunSeeLo, three calls for a central difference in every
// Newton step) stays as the tests' reference; these give the same longitudes to rounding and
// the same instants to far better than 10⁻⁹ day, at a fraction of the cost.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time. The evaluation hook is set before any thread starts.
#pragma once

namespace yaoyuan {

struct LongitudeAndRate {
  double longitude;  // degrees, as HSunSeeLo gives it (not reduced to one turn)
  double rate;       // degrees per day
};

// The Sun's apparent longitude at jde (dynamical time) and its rate of change: one pass over
// the Earth series and the nutation.
LongitudeAndRate SunApparentLongitudeAndRate(double jde);

// Dynamical-time Julian day at which the apparent longitude reaches `longitude` (degrees, a
// multiple of 15 from 0 to 360): the crossing that the solar-term search of `year` finds.
double SolarTermInstantTT(int year, int longitude);

// The search's first estimate: midnight (as dynamical time) of the 3rd of a month for the odd
// multiples of 15°, of the 18th for the even ones. Throws std::invalid_argument for a longitude
// that is not a multiple of 15 from 0 to 360.
double SolarTermFirstEstimate(int year, int longitude);

// A difference of longitudes as a signed angle in (−180, 180] degrees.
double SignedDegrees(double degrees);

// Where that search starts: the first estimate moved by the rough longitude of the Sun, a
// fraction of a day from the crossing (the almanac's bounds rest on it).
double SolarTermStartTT(int year, int longitude);

namespace detail {
// A seam for the tests and benchmarks that count the Sun's apparent-longitude evaluations:
// when set, called once per evaluation (each straightforward one and each fast pass). The
// programs leave it empty; the test-support library sets it before main.
using EvaluationHook = void (*)();
extern EvaluationHook apparent_longitude_hook;
inline void CountApparentLongitudeEvaluation() {
  if (apparent_longitude_hook != nullptr) apparent_longitude_hook();
}
}  // namespace detail

}  // namespace yaoyuan
