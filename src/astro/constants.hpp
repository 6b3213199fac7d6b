// SPDX-License-Identifier: MIT
// The numbers that several parts of the calendar share, each named once here.
// Threads: constants only, read from any thread.
#pragma once

namespace yaoyuan {

inline constexpr double kPi = 3.141592653589793;

// Arcseconds in one radian, 180 × 3600 / π.
inline constexpr double kArcsecondsPerRadian = 206264.80624709636;

// Julian day of the epoch J2000.0, 2000-01-01 12:00 TT.
inline constexpr double kJ2000 = 2451545.0;

// Beijing civil time − UT, days: the solar terms, the new moons and the readings they are
// compared with are Beijing civil time, UT + 8 h. (1.0 / 3.0 is the same double as
// 0.3333333333333333 and 8.0 / 24.0.)
inline constexpr double kBeijingOffset = 1.0 / 3.0;

}  // namespace yaoyuan
