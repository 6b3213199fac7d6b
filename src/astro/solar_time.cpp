// SPDX-License-Identifier: MIT
// The equation of time from the Sun's apparent right ascension and its mean longitude.
//
// References: J. Meeus, Astronomical Algorithms (2nd ed. 1998), chapters 22 (obliquity and
// nutation in obliquity), 25 (apparent place of the Sun) and 28 (equation of time).
#include "astro/solar_time.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "astro/cpu_features.hpp"
#include "astro/fast_series.hpp"
#include "astro/julian.hpp"
#include "astro/sun_tables.hpp"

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

// The leading terms of the project's VSOP87D series and of its nutation table: every term
// that can move the Sun by more than 0.1″ (a term of power i counts at its amplitude times
// |t|ⁱ). The rest sum to under 3″ in the worst case and far less in practice, a few
// hundredths of a second of time; the full evaluation would cost ten times as much for an
// answer the same to the second.
constexpr double kLeadingLongitude = 4848;  // 0.1″ in the table's 1e-10 rad
constexpr double kLeadingRadius = 100000;   // 1e-5 AU: 0.0002″ of aberration
constexpr double kLeadingNutation = 500;    // 0.05″ in the table's 0.0001″

// Σ A cos(φ + ω t) over `count` terms (A, φ, ω) of the table from `terms` on, added in the
// table's order. The cosines come first, a block of terms at a time, in a loop the compiler
// runs on several terms at once (each cosine is the same arithmetic as alone); the sum then
// runs term by term, so the result does not depend on how the cosines were computed.
//
// On processors with AVX the cosines go four at a time (the processor's level, as the C library
// found it, picks the version); AVX without FMA computes each of them exactly as SSE2 does.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define YAOYUAN_AVX __attribute__((target("avx")))
#endif
[[gnu::always_inline]] inline double CosineSumInOrderLoop(const double* terms, std::size_t count,
                                                          double t) {
  constexpr std::size_t kBlock = 64;
  double sum = 0;
  for (std::size_t first = 0; first < count; first += kBlock) {
    const std::size_t n = std::min(kBlock, count - first);
    const double* block = terms + 3 * first;
    alignas(64) std::array<double, kBlock> cosine;
    double largest = 0;
// clang 14 does not vectorise this loop and, asked to, warns that it could not.
#if !defined(__clang__)
#pragma omp simd reduction(max : largest)
#endif
    for (std::size_t j = 0; j < n; ++j) {
      const double argument = block[3 * j + 1] + block[3 * j + 2] * t;
      largest = std::max(largest, std::fabs(argument));
      double sine = 0;
      series::SinCos(argument, sine, cosine[j]);
    }
    if (largest > series::kMaxArgument) {
      // Far from J2000: the library's cosine where SinCos is not accurate.
      for (std::size_t j = 0; j < n; ++j) {
        const double argument = block[3 * j + 1] + block[3 * j + 2] * t;
        if (std::fabs(argument) > series::kMaxArgument) cosine[j] = std::cos(argument);
      }
    }
    for (std::size_t j = 0; j < n; ++j)
      sum += block[3 * j] * cosine[j];
  }
  return sum;
}

#ifdef YAOYUAN_AVX
YAOYUAN_AVX double CosineSumInOrderAvx(const double* terms, std::size_t count, double t) {
  return CosineSumInOrderLoop(terms, count, t);
}
#endif

double CosineSumInOrder(const double* terms, std::size_t count, double t) {
#ifdef YAOYUAN_AVX
  if (cpu::HasAvx()) return CosineSumInOrderAvx(terms, count, t);
#endif
  return CosineSumInOrderLoop(terms, count, t);
}

// The threshold of the leading terms of each coordinate (0 L, 1 B, 2 R).
constexpr std::array<double, 3> kLeadingThreshold = {kLeadingLongitude, kLeadingLongitude,
                                                     kLeadingRadius};

// The number of leading terms among the terms [begin, end) of the table at a weight |t|ⁱ:
// those with A |t|ⁱ ≥ the threshold, which come first since the terms fall in size.
std::size_t LeadingCount(std::size_t begin, std::size_t end, double weight, double threshold) {
  const auto& p = tables::kEarthSeries;
  std::size_t k = begin;
  while (k < end && p[k] * weight >= threshold)
    k += 3;
  return (k - begin) / 3;
}

// One coordinate (0 L, 1 B, 2 R) of the heliocentric Earth from the leading terms, radians or
// AU.
double LeadingCoordinate(int coordinate, double t) {
  const auto& p = tables::kEarthSeries;
  const double threshold = kLeadingThreshold[static_cast<std::size_t>(coordinate)];
  // The series of power 0 has weight 1 at every t: its leading terms are counted once.
  static const std::array<std::size_t, 3> kConstantTerms = [] {
    std::array<std::size_t, 3> counts{};
    for (std::size_t c = 0; c < 3; ++c) {
      counts[c] = LeadingCount(static_cast<std::size_t>(p[6 * c + 1]),
                               static_cast<std::size_t>(p[6 * c + 2]), 1, kLeadingThreshold[c]);
    }
    return counts;
  }();
  double value = 0, tPower = 1;
  for (int i = 0; i < 6; ++i) {
    const auto begin = static_cast<std::size_t>(p[6 * coordinate + 1 + i]);
    const auto end = static_cast<std::size_t>(p[6 * coordinate + 2 + i]);
    const std::size_t count = i == 0 ? kConstantTerms[static_cast<std::size_t>(coordinate)]
                                     : LeadingCount(begin, end, std::fabs(tPower), threshold);
    value += CosineSumInOrder(p.data() + begin, count, t) * tPower;
    tPower *= t;
  }
  return value / p[0];
}

// Nutation in longitude Δψ, degrees, from the leading rows of the 1980 IAU table.
double LeadingNutationInLongitude(double jde) {
  const double t = Centuries(jde);
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  const double d = 297.8502042 + 445267.1115168 * t - 0.00163 * t2 + t3 / 545868 - t4 / 113065000;
  const double m = 357.5291092 + 35999.0502909 * t - 0.0001559 * t2 - 0.00000048 * t3;
  const double mPrime =
      134.9634114 + 477198.8676313 * t + 0.008997 * t2 + t3 / 69699 - t4 / 14712000;
  const double f = 93.2720993 + 483202.0175273 * t - 0.0034029 * t2 - t3 / 3526000 + t4 / 863310000;
  const double omega = 125.04452 - 1934.136261 * t + 0.0020708 * t2 + t3 / 450000;
  double sum = 0;  // 0.0001″
  for (const tables::NutationTerm& term : tables::kNutationLongitude) {
    const double coefficient = term.coefficient + term.rate * t;
    if (std::fabs(coefficient) < kLeadingNutation) break;  // the rows fall in size
    const double argument =
        term.d * d + term.m * m + term.mPrime * mPrime + term.f * f + term.omega * omega;
    sum += coefficient * std::sin(argument * kRadiansPerDegree);
  }
  return sum / 10000 / 3600;
}

// The Sun's apparent geocentric longitude and latitude, radians, and Δψ, degrees: VSOP87D's
// leading terms on the FK5 system, the nutation and the annual aberration.
struct ApparentSun {
  double longitude, latitude, nutation;
};
ApparentSun SunApparentPlace(double jde) {
  const double t = Centuries(jde) / 10;  // Julian millennia
  const double l = LeadingCoordinate(0, t);
  const double b = LeadingCoordinate(1, t);
  const double r = LeadingCoordinate(2, t);
  const double fk5 = (-0.0728 - 2.7702 * t - 1.1019 * t * t - 0.0996 * t * t * t) / 3600;
  const double nutation = LeadingNutationInLongitude(jde);
  const double aberration = -20.49552 / r / 3600;
  const double degrees = l / kRadiansPerDegree + 180 + fk5 + nutation + aberration;
  return {degrees * kRadiansPerDegree, -b, nutation};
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
  const ApparentSun sun = SunApparentPlace(jde);
  const double epsilon = TrueObliquity(jde) * kRadiansPerDegree;
  const double alpha = std::atan2(
      std::sin(sun.longitude) * std::cos(epsilon) - std::tan(sun.latitude) * std::sin(epsilon),
      std::cos(sun.longitude));
  const double degrees = alpha / kRadiansPerDegree;
  return degrees < 0 ? degrees + 360 : degrees;
}

double EquationOfTime(double jdUT, CalendarModel model) {
  const double jde = TD2UT(jdUT, true, model);
  const ApparentSun sun = SunApparentPlace(jde);
  const double epsilon = TrueObliquity(jde) * kRadiansPerDegree;
  const double alpha = std::atan2(std::sin(sun.longitude) * std::cos(epsilon) -
                                      std::tan(sun.latitude) * std::sin(epsilon),
                                  std::cos(sun.longitude)) /
                       kRadiansPerDegree;
  // The mean Sun is the one whose hour angle is Universal Time: its right ascension is
  // Greenwich mean sidereal time (IAU 1982, Meeus 12.4) less UT less 12 h. The nutation term
  // (the equation of the equinoxes) turns mean sidereal time into apparent.
  const double days = jdUT - kJ2000;
  const double t = days / 36525;
  const double meanSidereal =
      280.46061837 + 360.98564736629 * days + 0.000387933 * t * t - t * t * t / 38710000;
  const double apparentSidereal = meanSidereal + sun.nutation * std::cos(epsilon);
  const double universalTime = (jdUT + 0.5 - std::floor(jdUT + 0.5)) * 360;  // degrees
  return Signed(apparentSidereal - alpha + 180 - universalTime) * kSecondsOfTimePerDegree;
}

}  // namespace yaoyuan
