// SPDX-License-Identifier: MIT
// The straightforward solar-term search: Newton steps on HSunSeeLo with a central difference
// for the rate, three full evaluations of the series per step.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "astro/constants.hpp"
#include "astro/julian.hpp"
#include "astro/sun.hpp"
#include "astro/sun_fast.hpp"
#include "support/reference/reference.hpp"

namespace yaoyuan::reference {

namespace {

// Newton steps of the solar-term search end once a step is below this many days; no search
// takes more than kMaxNewtonSteps steps.
constexpr double kNewtonTolerance = 1e-6;
constexpr int kMaxNewtonSteps = 20;
// Half the interval of the numerical derivative of the apparent longitude, days.
constexpr double kDerivativeHalfStep = 0.000005;

}  // namespace

double GetJQTime(int year, int longitude, CalendarModel model) {
  double jd = SolarTermFirstEstimate(year, longitude);
  const double target = longitude == 0 ? 360 : longitude;

  // Newton's method on the signed difference, so that the step always heads for the crossing
  // nearest the estimate (0° and 360° are the same direction).
  for (int step = 0; step < kMaxNewtonSteps; ++step) {
    const double difference = SignedDegrees(HSunSeeLo(jd) - target);
    const double rise =
        SignedDegrees(HSunSeeLo(jd + kDerivativeHalfStep) - HSunSeeLo(jd - kDerivativeHalfStep));
    const double change = difference / (rise / (2 * kDerivativeHalfStep));  // days
    jd -= change;
    if (std::fabs(change) < kNewtonTolerance) break;
  }
  // Far outside the years the theory serves (|year| in the hundreds of millions) the series
  // overflow; say so rather than hand back NaN.
  if (!std::isfinite(jd)) {
    throw std::domain_error("GetJQTime: no solar term found in year " + std::to_string(year));
  }
  return TD2UT(jd, false, model);
}

SolarTermTable GetOneYearJQ(int year, CalendarModel model) {
  if (year == std::numeric_limits<int>::max()) {
    throw std::out_of_range("GetOneYearJQ: no year after " + std::to_string(year));
  }
  SolarTermTable table{};
  for (int key = 1; key <= 25; ++key) {
    const int longitude = SolarTermLongitude(key);
    table[key] =
        reference::GetJQTime(key == 1 ? year : year + 1, longitude, model) + kBeijingOffset;
  }
  return table;
}

}  // namespace yaoyuan::reference
