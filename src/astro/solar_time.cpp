// SPDX-License-Identifier: MIT
// The equation of time from the Sun's apparent right ascension and its mean longitude.
//
// References: J. Meeus, Astronomical Algorithms (2nd ed. 1998), chapters 22 (obliquity and
// nutation in obliquity), 25 (apparent place of the Sun) and 28 (equation of time).
#include "astro/solar_time.hpp"

#include <cmath>

#include "astro/julian.hpp"
#include "astro/sun.hpp"
#include "astro/sun_fast.hpp"

namespace yaoyuan {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kRadiansPerDegree = kPi / 180;
constexpr double kJ2000 = 2451545.0;
constexpr double kSecondsOfTimePerDegree = 240;  // 360° of hour angle in 86400 s

// Julian centuries (TT) from J2000.0.
double Centuries(double jde) {
  return (jde - kJ2000) / 36525;
}

// Nutation in obliquity Δε, degrees: the four leading terms of the 1980 IAU theory (Meeus,
// chapter 22), good to 0.1″.
double NutationInObliquity(double jde) {
  const double t = Centuries(jde);
  const double omega = 125.04452 - 1934.136261 * t + 0.0020708 * t * t + t * t * t / 450000;
  const double sunMean = 280.4665 + 36000.7698 * t;    // mean longitude of the Sun, degrees
  const double moonMean = 218.3165 + 481267.8813 * t;  // mean longitude of the Moon, degrees
  const double arcseconds = 9.20 * std::cos(omega * kRadiansPerDegree) +
                            0.57 * std::cos(2 * sunMean * kRadiansPerDegree) +
                            0.10 * std::cos(2 * moonMean * kRadiansPerDegree) -
                            0.09 * std::cos(2 * omega * kRadiansPerDegree);
  return arcseconds / 3600;
}

// The IAU mean obliquity ε₀ (Meeus 22.2), degrees.
double MeanObliquity(double jde) {
  const double t = Centuries(jde);
  const double arcseconds = 21.448 - 46.8150 * t - 0.00059 * t * t + 0.001813 * t * t * t;
  return 23 + 26.0 / 60 + arcseconds / 3600;
}

// An angle reduced to (−180, 180] degrees.
double Signed(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r <= -180) r += 360;
  return r;
}

}  // namespace

double TrueObliquity(double jde) {
  return MeanObliquity(jde) + NutationInObliquity(jde);
}

double SunApparentRightAscension(double jde) {
  const double lambda = SunApparentLongitudeAndRate(jde).longitude * kRadiansPerDegree;
  const double beta = WherePlanet(0, 1, jde) * kRadiansPerDegree;
  const double epsilon = TrueObliquity(jde) * kRadiansPerDegree;
  const double alpha = std::atan2(
      std::sin(lambda) * std::cos(epsilon) - std::tan(beta) * std::sin(epsilon), std::cos(lambda));
  const double degrees = alpha / kRadiansPerDegree;
  return degrees < 0 ? degrees + 360 : degrees;
}

double EquationOfTime(double jdUT, CalendarModel model) {
  const double jde = TD2UT(jdUT, true, model);
  const double epsilon = TrueObliquity(jde) * kRadiansPerDegree;
  // The mean Sun is the one whose hour angle is Universal Time: its right ascension is
  // Greenwich mean sidereal time (IAU 1982, Meeus 12.4) less UT less 12 h. The nutation term
  // (the equation of the equinoxes) turns mean sidereal time into apparent.
  const double days = jdUT - kJ2000;
  const double t = days / 36525;
  const double meanSidereal =
      280.46061837 + 360.98564736629 * days + 0.000387933 * t * t - t * t * t / 38710000;
  const double apparentSidereal = meanSidereal + HJZD(jde) * std::cos(epsilon);
  const double universalTime = (jdUT + 0.5 - std::floor(jdUT + 0.5)) * 360;  // degrees
  const double degrees = apparentSidereal - SunApparentRightAscension(jde) + 180 - universalTime;
  return Signed(degrees) * kSecondsOfTimePerDegree;
}

}  // namespace yaoyuan
