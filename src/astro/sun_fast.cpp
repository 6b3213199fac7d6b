// SPDX-License-Identifier: MIT
#include "astro/sun_fast.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "astro/constants.hpp"
#include "astro/fast_series.hpp"
#include "astro/julian.hpp"
#include "astro/longitude_sum.hpp"
#include "astro/sun_tables.hpp"

namespace yaoyuan {

namespace {

constexpr double kDaysPerMillennium = 365250.0;

// One series of the Earth table, its terms as three parallel arrays so that the loop over
// them vectorises.
struct Series {
  std::vector<double> amplitude, phase, frequency;
};

// The Earth's longitude and radius-vector series (powers 0 … 5 of t), laid out from the flat
// table. The latitude is not needed for the apparent longitude.
struct EarthSeries {
  std::array<Series, 6> longitude, radius;
  double maxFrequency = 0;  // rad per millennium, over both coordinates
};

const EarthSeries& Earth() {
  static const EarthSeries earth = [] {
    const auto& p = tables::kEarthSeries;
    EarthSeries e;
    for (int coordinate : {0, 2}) {
      for (int i = 0; i < 6; ++i) {
        Series& s = (coordinate == 0 ? e.longitude : e.radius)[i];
        const auto begin = static_cast<std::size_t>(p[6 * coordinate + 1 + i]);
        const auto end = static_cast<std::size_t>(p[6 * coordinate + 2 + i]);
        for (std::size_t k = begin; k < end; k += 3) {
          s.amplitude.push_back(p[k]);
          s.phase.push_back(p[k + 1]);
          s.frequency.push_back(p[k + 2]);
          e.maxFrequency = std::max(e.maxFrequency, std::fabs(p[k + 2]));
        }
      }
    }
    return e;
  }();
  return earth;
}

// The six powers' series of one coordinate at t: each power's first (largest) term and the
// sum of its others, and the derivative of Σ S_i tⁱ with respect to t.
struct PowerSums {
  double first[6] = {};
  double rest[6] = {};
  double rate = 0;
};

PowerSums EvaluatePowers(const std::array<Series, 6>& powers, double t, bool bulk) {
  PowerSums out;
  double tPower = 1;       // tⁱ
  double tPowerBelow = 0;  // i tⁱ⁻¹
  for (int i = 0; i < 6; ++i) {
    const Series& s = powers[i];
    const std::size_t n = s.amplitude.size();
    if (n > 0) {
      // The first term alone, then the others in bulk (or with the library's sine and
      // cosine for arguments beyond the bulk range, far outside the calendar's years).
      const double a = s.phase[0] + s.frequency[0] * t;
      out.first[i] = s.amplitude[0] * std::cos(a);
      double sumRate = -s.amplitude[0] * s.frequency[0] * std::sin(a);
      if (bulk) {
        const auto others = series::CosineSeries(s.amplitude.data() + 1, s.phase.data() + 1,
                                                 s.frequency.data() + 1, n - 1, t);
        out.rest[i] = others.sum;
        sumRate += others.rate;
      } else {
        for (std::size_t k = 1; k < n; ++k) {
          const double x = s.phase[k] + s.frequency[k] * t;
          out.rest[i] += s.amplitude[k] * std::cos(x);
          sumRate -= s.amplitude[k] * s.frequency[k] * std::sin(x);
        }
      }
      out.rate += sumRate * tPower + (out.first[i] + out.rest[i]) * tPowerBelow;
    }
    tPowerBelow = (i + 1) * tPower;
    tPower *= t;
  }
  return out;
}

// The nutation table as parallel arrays of doubles for the vectorised loop.
struct NutationColumns {
  std::array<double, tables::kNutationTermCount> d, m, mPrime, f, omega, coefficient, rate;
};

const NutationColumns& Nutation() {
  static const NutationColumns columns = [] {
    NutationColumns c{};
    for (std::size_t k = 0; k < tables::kNutationTermCount; ++k) {
      const auto& term = tables::kNutationLongitude[k];
      c.d[k] = term.d;
      c.m[k] = term.m;
      c.mPrime[k] = term.mPrime;
      c.f[k] = term.f;
      c.omega[k] = term.omega;
      c.coefficient[k] = term.coefficient;
      c.rate[k] = term.rate;
    }
    return c;
  }();
  return columns;
}

// Nutation in longitude Δψ (degrees) and its rate (degrees per day), with the arguments of
// HJZD. The fundamental arguments are first reduced to one turn, which moves each term's
// argument by rounding only (about 10⁻⁸ degree late in the range) and keeps it small for the
// bulk sine and cosine.
series::SumAndRate NutationAndRate(double jde) {
  const double t = (jde - kJ2000) / 36525;
  const double t2 = t * t;
  const double t3 = t2 * t;
  const double t4 = t3 * t;
  const auto turn = [](double degrees) { return std::fmod(degrees, 360.0) * kPi / 180; };
  const double d =
      turn(297.8502042 + 445267.1115168 * t - 0.00163 * t2 + t3 / 545868 - t4 / 113065000);
  const double m =
      turn(Limit360(357.5291092 + 35999.0502909 * t - 0.0001559 * t2 - 0.00000048 * t3));
  const double mPrime =
      turn(134.9634114 + 477198.8676313 * t + 0.008997 * t2 + t3 / 69699 - t4 / 14712000);
  const double f =
      turn(93.2720993 + 483202.0175273 * t - 0.0034029 * t2 - t3 / 3526000 + t4 / 863310000);
  const double omega = turn(125.04452 - 1934.136261 * t + 0.0020708 * t2 + t3 / 450000);
  // Rates of the arguments, radians per Julian century.
  const double toRadians = kPi / 180;
  const double dRate =
      (445267.1115168 - 2 * 0.00163 * t + 3 * t2 / 545868 - 4 * t3 / 113065000) * toRadians;
  const double mRate = (35999.0502909 - 2 * 0.0001559 * t - 3 * 0.00000048 * t2) * toRadians;
  const double mPrimeRate =
      (477198.8676313 + 2 * 0.008997 * t + 3 * t2 / 69699 - 4 * t3 / 14712000) * toRadians;
  const double fRate =
      (483202.0175273 - 2 * 0.0034029 * t - 3 * t2 / 3526000 + 4 * t3 / 863310000) * toRadians;
  const double omegaRate = (-1934.136261 + 2 * 0.0020708 * t + 3 * t2 / 450000) * toRadians;
  const NutationColumns& n = Nutation();
  // Four partial sums added in a fixed order, as in the series (astro/fast_series.cpp): the
  // same bits whatever the compiler vectorises.
  constexpr std::size_t kLanes = 4;
  double sums[kLanes] = {};   // 0.0001″
  double rates[kLanes] = {};  // 0.0001″ per century
  const auto term = [&](std::size_t k, double& sum, double& rate) {
    const double argument =
        n.d[k] * d + n.m[k] * m + n.mPrime[k] * mPrime + n.f[k] * f + n.omega[k] * omega;
    const double argumentRate = n.d[k] * dRate + n.m[k] * mRate + n.mPrime[k] * mPrimeRate +
                                n.f[k] * fRate + n.omega[k] * omegaRate;
    const double coefficient = n.coefficient[k] + n.rate[k] * t;
    double s, c;
    series::SinCos(argument, s, c);
    sum += coefficient * s;
    rate += coefficient * c * argumentRate + n.rate[k] * s;
  };
  std::size_t k = 0;
  for (; k + kLanes <= tables::kNutationTermCount; k += kLanes) {
#pragma omp simd
    for (std::size_t l = 0; l < kLanes; ++l)
      term(k + l, sums[l], rates[l]);
  }
  for (std::size_t l = 0; k < tables::kNutationTermCount; ++k, ++l)
    term(k, sums[l], rates[l]);
  const double sum = (sums[0] + sums[1]) + (sums[2] + sums[3]);
  const double rate = (rates[0] + rates[1]) + (rates[2] + rates[3]);
  return {sum / 10000 / 3600, rate / 10000 / 3600 / 36525};
}

// The Sun's apparent longitude to about 0.01° near J2000 (less far from it), from its mean
// longitude and the equation of the centre (J. Meeus, Astronomical Algorithms, ch. 25, low
// accuracy). Only the start of the search uses it.
double RoughApparentLongitude(double jde) {
  const double t = (jde - kJ2000) / 36525;
  const double l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
  const double m = (357.52911 + 35999.05029 * t - 0.0001537 * t * t) * kPi / 180;
  const double c = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(m) +
                   (0.019993 - 0.000101 * t) * std::sin(2 * m) + 0.000289 * std::sin(3 * m);
  const double omega = (125.04 - 1934.136 * t) * kPi / 180;
  return l0 + c - 0.00569 - 0.00478 * std::sin(omega);
}

// Mean motion of the Sun in longitude, degrees per day.
constexpr double kMeanMotion = 0.9856473;

// The search ends after a Newton step smaller than this (days): the error left after a step δ
// is about (L''/2L′) δ² ≈ 3 × 10⁻⁴ δ², below 10⁻¹³ day.
constexpr double kStepTolerance = 1e-5;
constexpr int kMaxSteps = 20;

}  // namespace

namespace detail {
EvaluationHook apparent_longitude_hook = nullptr;
}  // namespace detail

LongitudeAndRate SunApparentLongitudeAndRate(double jde) {
  detail::CountApparentLongitudeEvaluation();
  const EarthSeries& earth = Earth();
  const double t = (jde - kJ2000) / 36525 / 10;  // millennia, rounded as WherePlanet rounds it
  const bool bulk = std::fabs(t) * earth.maxFrequency + 2 * kPi < series::kMaxArgument;
  const PowerSums l = EvaluatePowers(earth.longitude, t, bulk);
  const PowerSums r = EvaluatePowers(earth.radius, t, bulk);
  double radiusSum = 0;
  double tPower = 1;
  for (int i = 0; i < 6; ++i) {
    radiusSum += (r.first[i] + r.rest[i]) * tPower;
    tPower *= t;
  }
  const auto& p = tables::kEarthSeries;
  const double t2 = t * t;
  const double t3 = t2 * t;
  // The same corrections as the straightforward evaluation (arcseconds, 10⁻⁶ AU).
  const double longitude =
      series::LongitudePowerSum(l.first, l.rest, t, series::kTurnIn1e10Rad) / p[0] +
      (-0.0728 - 2.7702 * t - 1.1019 * t2 - 0.0996 * t3) / kArcsecondsPerRadian;
  const double longitudeRate =
      l.rate / p[0] + (-2.7702 - 2 * 1.1019 * t - 3 * 0.0996 * t2) / kArcsecondsPerRadian;
  const double radius = radiusSum / p[0] + (-0.002 + 0.0044 * t + 0.0213 * t2 - 0.025 * t3) * 1e-6;
  const double radiusRate = r.rate / p[0] + (0.0044 + 2 * 0.0213 * t - 3 * 0.025 * t2) * 1e-6;
  const auto nutation = NutationAndRate(jde);
  const double geometric = Limit360(180 + longitude * 180 / kPi);
  // The annual aberration −20.49552″ / R.
  const double aberration = -20.49552 / radius / 3600;
  const double aberrationRate = 20.49552 / (radius * radius) * radiusRate / 3600;
  return {geometric + nutation.sum + aberration,
          (longitudeRate * 180 / kPi + aberrationRate) / kDaysPerMillennium + nutation.rate};
}

double SolarTermFirstEstimate(int year, int longitude) {
  if (longitude < 0 || longitude > 360 || longitude % 15 != 0) {
    throw std::invalid_argument("GetJQTime: longitude " + std::to_string(longitude) +
                                " is not a multiple of 15 from 0 to 360");
  }
  // The 3rd of a month for the odd multiples of 15°, the 18th for the even ones: midnight of
  // that date, taken as dynamical time.
  double month = longitude % 10 == 0 ? longitude / 30.0 + 3 : (longitude + 15) / 30.0 + 3;
  if (month > 12) month -= 12;
  const int day = longitude % 2 == 0 ? 18 : 3;
  return JDECalc(year, static_cast<int>(month), day);
}

double SignedDegrees(double degrees) {
  double r = std::fmod(degrees, 360.0);  // (−360, 360)
  if (r > 180) r -= 360;
  if (r <= -180) r += 360;
  return r;
}

double SolarTermStartTT(int year, int longitude) {
  double jd = SolarTermFirstEstimate(year, longitude);
  const double target = longitude == 0 ? 360 : longitude;
  // Two steps on the rough longitude bring the estimate within a fraction of a day of the
  // crossing nearest it.
  for (int i = 0; i < 2; ++i)
    jd -= SignedDegrees(RoughApparentLongitude(jd) - target) / kMeanMotion;
  return jd;
}

double SolarTermInstantTT(int year, int longitude) {
  double jd = SolarTermStartTT(year, longitude);
  const double target = longitude == 0 ? 360 : longitude;
  // From there the full series needs about two Newton steps.
  for (int step = 0; step < kMaxSteps; ++step) {
    const LongitudeAndRate sun = SunApparentLongitudeAndRate(jd);
    const double change = SignedDegrees(sun.longitude - target) / sun.rate;
    jd -= change;
    if (std::fabs(change) < kStepTolerance) break;
  }
  return jd;
}

}  // namespace yaoyuan
