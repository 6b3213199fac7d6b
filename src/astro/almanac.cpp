// SPDX-License-Identifier: MIT
#include "astro/almanac.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "astro/constants.hpp"
#include "astro/julian.hpp"
#include "astro/moon.hpp"
#include "astro/sun.hpp"
#include "astro/sun_fast.hpp"

namespace yaoyuan {

namespace {

// Slack for ΔT changing across a bound (under a second a day) and for rounding, days.
constexpr double kSlack = 1e-5;
// |Σ periodic + planetary corrections| of the closed-form new moon: the 25 amplitudes summed
// (0.62489 d, E² ≤ 1.15 over the range) and the 14 planetary weights (0.001292 d).
constexpr double kMeanLunationErrorBound = 0.75;

// The lunation that opens the new-moon table of a year, and a year argument that selects a
// given lunation in the closed form (any such argument gives the same instant).
double FirstLunation(int tableYear) {
  return std::floor((tableYear + 11.0 / 12.0 + 1.0 / 72.0 - 2000.0) * 12.36827);
}
double YearSelecting(double k) {
  return 2000.0 + (k + 0.5) / 12.36827;
}

// The mean new moon of lunation k, dynamical time.
double MeanNewMoon(double k) {
  const double t = k / 1236.85;
  return 2451550.09765 + 29.530588853 * k + 0.0001337 * t * t - 0.00000015 * t * t * t +
         0.00000000073 * t * t * t * t;
}

// Mean drift of the refined new moon after the closed form, days: about 0.00212 u² with u in
// millennia from 2000 (a smooth fit; MoonClosedFormErrorBound covers what it leaves).
double RefinementDrift(double year) {
  const double u = (year - 2000) / 1000;
  return 0.00212 * u * u;
}

// The table years over which the bounds are checked (tests); outside them every instant is
// computed exactly, so results are right for any year, only slower.
constexpr int kFirstBoundedYear = -1001;
constexpr int kLastBoundedYear = 10000;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::int64_t TermKey(int year, int key) {
  return std::int64_t{year} * 32 + key;
}

}  // namespace

namespace detail {

double RoughTermTT(int year, int longitude) {
  // Where the exact search starts (SolarTermStartTT): two steps from the first estimate on the
  // Sun's low-accuracy apparent longitude (Meeus, ch. 25), written for speed. The sine and
  // cosine of the mean anomaly are taken once and carried to the second step by the angle
  // sum (the step is under 0.05 rad); the sines of 2M and 3M come from those of M; the
  // nutation term, which moves by 10⁻⁵° over the step, is taken once; the divisions are
  // multiplications by reciprocals. Each change moves the result by far less than a second.
  constexpr double kPerCentury = 1 / 36525.0;
  constexpr double kRadians = kPi / 180;
  constexpr double kDaysPerDegree = 1 / 0.9856473;  // the Sun's mean motion
  constexpr double kTurnsPerDegree = 1 / 360.0;
  double jd = SolarTermFirstEstimate(year, longitude);
  const double target = longitude == 0 ? 360 : longitude;
  const double t0 = (jd - kJ2000) * kPerCentury;
  const double nutation = 0.00569 + 0.00478 * std::sin((125.04 - 1934.136 * t0) * kRadians);
  const double m0 = (357.52911 + 35999.05029 * t0 - 0.0001537 * t0 * t0) * kRadians;
  const double s0 = std::sin(m0);
  const double c0 = std::cos(m0);
  double s = s0;
  double c = c0;
  for (int step = 0; step < 2; ++step) {
    const double t = (jd - kJ2000) * kPerCentury;
    if (step > 0) {
      const double m = (357.52911 + 35999.05029 * t - 0.0001537 * t * t) * kRadians;
      const double dm = m - m0;
      const double dm2 = dm * dm;
      const double sd = dm * (1 - dm2 * (1 / 6.0) * (1 - dm2 * (1 / 20.0)));
      const double cd = 1 - dm2 * 0.5 * (1 - dm2 * (1 / 12.0));
      s = s0 * cd + c0 * sd;
      c = c0 * cd - s0 * sd;
    }
    const double meanLongitude = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    // C = c1 sin M + c2 sin 2M + c3 sin 3M, with sin 2M = 2 s c and sin 3M = s (3 − 4 s²).
    const double centre = s * ((1.914602 - 0.004817 * t - 0.000014 * t * t) +
                               (0.019993 - 0.000101 * t) * 2 * c + 0.000289 * (3 - 4 * s * s));
    const double d = meanLongitude + centre - nutation - target;
    // The signed difference in [−180, 180) degrees, as a time at the mean motion.
    jd -= (d - 360 * std::floor(d * kTurnsPerDegree + 0.5)) * kDaysPerDegree;
  }
  return jd;
}

bool BoundedTableYear(int tableYear) {
  return tableYear >= kFirstBoundedYear && tableYear <= kLastBoundedYear;
}

double TermErrorBound(int year) {
  const double u = std::max(0.0, (year - 3000) / 1000.0);
  return 0.045 + 0.01 * u * u;
}

double MoonClosedFormErrorBound(int tableYear) {
  const double u = (tableYear - 2000) / 1000.0;
  return 0.02 + 0.0005 * u * u;
}

}  // namespace detail

Bounds Almanac::ToBeijing(double lo, double hi) const {
  return detail::BeijingBounds(lo, hi, model_);
}

Bounds detail::BeijingBounds(double lo, double hi, CalendarModel model) {
  if (model == CalendarModel::kPublished) {
    // The published ΔT has no jump and changes by under 0.2 s a day over the bounded years,
    // so one reading at the middle serves both ends of a bound (at most 1.5 days wide) within
    // kSlack.
    const double deltaT = DeltaT((lo + hi) * 0.5 + kBeijingOffset, true, model) * (1 / 86400.0);
    return {lo + kBeijingOffset - deltaT - kSlack, hi + kBeijingOffset - deltaT + kSlack};
  }
  // The classic table jumps at its seams: each end its own reading.
  return {TD2UT(lo + kBeijingOffset, false, model) - kSlack,
          TD2UT(hi + kBeijingOffset, false, model) + kSlack};
}

double DayStartOf(double v) {
  const double whole = std::floor(v);
  return v - whole > 0.5 ? whole + 0.5 : whole - 0.5;
}

Almanac::TermState& Almanac::TermEntry(int year, int key) {
  const auto [entry, inserted] = terms_.Find(TermKey(year, key));
  if (inserted) {
    if (detail::BoundedTableYear(year)) {
      const int searchYear = key == 1 ? year : year + 1;
      const double rough = detail::RoughTermTT(searchYear, SolarTermLongitude(key));
      const double bound = detail::TermErrorBound(searchYear);
      entry.bounds = ToBeijing(rough - bound, rough + bound);
    } else {
      entry.bounds = {-kInfinity, kInfinity};
    }
  }
  return entry;
}

Bounds Almanac::TermBounds(int year, int key) {
  return TermEntry(year, key).bounds;
}

double Almanac::Term(int year, int key) {
  TermState& state = TermEntry(year, key);
  if (!state.exact) {
    const double exact = SolarTermJD(year, key, model_);
    state = {true, {exact, exact}};
    ++exactTerms_;
  }
  return state.bounds.lo;
}

Almanac::MoonState& Almanac::MoonEntry(int year, int index) {
  const double k = FirstLunation(year) + (index - 1);
  const bool refined = year > 3000;
  const auto id = static_cast<std::int64_t>(k) * 2 + (refined ? 1 : 0);
  const auto [entry, inserted] = moons_.Find(id);
  if (inserted) {
    const double mean = MeanNewMoon(k);
    double lo = mean - kMeanLunationErrorBound;
    double hi = mean + kMeanLunationErrorBound;
    if (refined) {
      const double drift = RefinementDrift(YearSelecting(k));
      const double bound = detail::MoonClosedFormErrorBound(year);
      lo += std::min(0.0, drift - bound);
      hi += std::max(0.0, drift + bound);
    }
    entry.bounds =
        detail::BoundedTableYear(year) ? ToBeijing(lo, hi) : Bounds{-kInfinity, kInfinity};
  }
  return entry;
}

Bounds Almanac::MoonBounds(int year, int index) {
  return MoonEntry(year, index).bounds;
}

bool Almanac::RefineMoon(int year, int index) {
  MoonState& state = MoonEntry(year, index);
  if (state.level == 2) return false;
  const bool refined = year > 3000;
  const double k = FirstLunation(year) + (index - 1);
  const double x = YearSelecting(k);
  if (state.level == 0 && detail::BoundedTableYear(year)) {
    if (refined) {
      const double closed = CalcMoonS(x, 0) + RefinementDrift(x);
      const double bound = detail::MoonClosedFormErrorBound(year);
      state.bounds = ToBeijing(closed - bound, closed + bound);
    } else {
      // The closed form is the exact entry: first its leading terms, which mostly tell the
      // day already.
      const NewMoonEstimate estimate = EstimateNewMoon(x);
      state.bounds =
          ToBeijing(estimate.jde - estimate.errorBound, estimate.jde + estimate.errorBound);
    }
    state.level = 1;
    return true;
  }
  // The exact entry, exactly as the year's new-moon table computes it.
  const double dynamical = refined ? CalcMoonSH(x, 0) : CalcMoonS(x, 0);
  const double beijing = TD2UT(dynamical + kBeijingOffset, false, model_);
  state.bounds = {beijing, beijing};
  state.level = 2;
  ++exactMoons_;
  return true;
}

double Almanac::Moon(int year, int index) {
  while (RefineMoon(year, index)) {
  }
  return MoonBounds(year, index).lo;
}

}  // namespace yaoyuan
