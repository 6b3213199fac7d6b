// SPDX-License-Identifier: MIT
// The Sun: VSOP87D Earth series, the 1980 IAU nutation in longitude, the apparent longitude
// and the instants of the solar terms.
//
// References: P. Bretagnon and G. Francou, A&A 202, 309 (1988) (VSOP87); P. K. Seidelmann,
// Celestial Mechanics 27, 79 (1982) (nutation); J. Meeus, Astronomical Algorithms (2nd ed.
// 1998), chapters 22 and 25.
#include "astro/sun.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "astro/constants.hpp"
#include "astro/julian.hpp"
#include "astro/longitude_sum.hpp"
#include "astro/sun_fast.hpp"
#include "astro/sun_tables.hpp"

namespace yaoyuan {

namespace {

// The first term of one series (its largest), and the sum of the others, of A cos(φ + ω t).
void SeriesSum(std::size_t begin, std::size_t end, double t, double& first, double& rest) {
  const auto& p = tables::kEarthSeries;
  first = 0;
  rest = 0;
  for (std::size_t k = begin; k < end; k += 3) {
    const double term = p[k] * std::cos(p[k + 1] + p[k + 2] * t);
    if (k == begin) {
      first = term;
    } else {
      rest += term;
    }
  }
}

}  // namespace

double WherePlanet(int body, int coordinate, double jde) {
  if (body != 0 && body != -1) {
    throw std::invalid_argument("WherePlanet: no series for body " + std::to_string(body));
  }
  if (coordinate < 0 || coordinate > 2) {
    throw std::invalid_argument("WherePlanet: no coordinate " + std::to_string(coordinate));
  }
  const auto& p = tables::kEarthSeries;
  const double t = (jde - kJ2000) / 36525 / 10;  // Julian millennia
  double first[6], rest[6];
  for (int i = 0; i < 6; ++i) {
    const auto begin = static_cast<std::size_t>(p[6 * coordinate + 1 + i]);
    const auto end = static_cast<std::size_t>(p[6 * coordinate + 2 + i]);
    SeriesSum(begin, end, t, first[i], rest[i]);
  }
  double v = 0;
  if (coordinate == 0) {
    // The longitude by whole turns off first (see longitude_sum.hpp).
    v = series::LongitudePowerSum(first, rest, t, series::kTurnIn1e10Rad);
  } else {
    double tPower = 1;
    for (int i = 0; i < 6; ++i) {
      v += (first[i] + rest[i]) * tPower;
      tPower *= t;
    }
  }
  v /= p[0];
  // Corrections that bring VSOP87D onto the FK5 system (arcseconds for L and B).
  const double t2 = t * t;
  const double t3 = t2 * t;
  switch (coordinate) {
    case 0:
      v += (-0.0728 - 2.7702 * t - 1.1019 * t2 - 0.0996 * t3) / kArcsecondsPerRadian;
      break;
    case 1:
      v += (0.0004 * t + 0.0004 * t2 - 0.0026 * t3) / kArcsecondsPerRadian;
      break;
    default:
      return v + (-0.002 + 0.0044 * t + 0.0213 * t2 - 0.025 * t3) * 1e-6;  // AU
  }
  const double degrees = v * 180 / kPi;
  if (coordinate == 0) return Limit360(body == 0 ? 180 + degrees : degrees);
  return body == 0 ? -degrees : degrees;
}

double SunM(double jde) {
  const double t = (jde - kJ2000) / 36525;
  return Limit360(357.5291092 + 35999.0502909 * t - 0.0001559 * t * t - 0.00000048 * t * t * t);
}

double HJZD(double jde) {
  const double t = (jde - kJ2000) / 36525;
  const double t2 = t * t;
  const double t3 = t2 * t;
  const double t4 = t3 * t;
  const double d = 297.8502042 + 445267.1115168 * t - 0.00163 * t2 + t3 / 545868 - t4 / 113065000;
  const double m = SunM(jde);
  const double mPrime =
      134.9634114 + 477198.8676313 * t + 0.008997 * t2 + t3 / 69699 - t4 / 14712000;
  const double f = 93.2720993 + 483202.0175273 * t - 0.0034029 * t2 - t3 / 3526000 + t4 / 863310000;
  const double omega = 125.04452 - 1934.136261 * t + 0.0020708 * t2 + t3 / 450000;
  double sum = 0;  // 0.0001″
  for (const auto& term : tables::kNutationLongitude) {
    const double argument =
        term.d * d + term.m * m + term.mPrime * mPrime + term.f * f + term.omega * omega;
    sum += (term.coefficient + term.rate * t) * std::sin(argument * kPi / 180);
  }
  return sum / 10000 / 3600;
}

double HSunSeeLo(double jde) {
  detail::CountApparentLongitudeEvaluation();
  // Geometric longitude, nutation, and the annual aberration 20.49552″ / R.
  return WherePlanet(0, 0, jde) + HJZD(jde) + (-20.49552 / WherePlanet(0, 2, jde)) / 3600;
}

double GetJQTime(int year, int longitude, CalendarModel model) {
  return TD2UT(SolarTermInstantTT(year, longitude), false, model);
}

SolarTermTable GetOneYearJQ(int year, CalendarModel model) {
  if (year == std::numeric_limits<int>::max()) {
    throw std::out_of_range("GetOneYearJQ: no year after " + std::to_string(year));
  }
  SolarTermTable table{};
  for (int key = 1; key <= 25; ++key)
    table[key] = SolarTermJD(year, key, model);
  return table;
}

int SolarTermLongitude(int key) {
  return 15 * key + 255 <= 360 ? 15 * key + 255 : 15 * key - 105;
}

double SolarTermJD(int year, int key, CalendarModel model) {
  return GetJQTime(key == 1 ? year : year + 1, SolarTermLongitude(key), model) + kBeijingOffset;
}

}  // namespace yaoyuan
