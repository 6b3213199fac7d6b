// SPDX-License-Identifier: MIT
// The equation of time: against Meeus's worked example, against its published yearly extremes,
// and day by day against an independent computation from the complete published series (the
// whole VSOP87D Earth file and all 63 rows of the 1980 IAU nutation, longitude and obliquity)
// taken through the Sun's mean longitude rather than sidereal time.
#include "astro/solar_time.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/julian.hpp"
#include "astro/sun_tables.hpp"

namespace yaoyuan {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegree = kPi / 180;
constexpr double kArcsecond = kDegree / 3600;

// The complete VSOP87D Earth series: terms[coordinate][power] as (A, B, C).
struct Term {
  double a, b, c;
};
using Series = std::array<std::array<std::vector<Term>, 6>, 3>;

const Series& FullEarth() {
  static const Series series = [] {
    Series s;
    std::ifstream in(std::filesystem::path(YAOYUAN_SOURCE_DIR) / "data/vsop87d/VSOP87D.ear");
    std::string line;
    int coordinate = -1, power = -1;
    while (std::getline(in, line)) {
      if (line.rfind(" VSOP87", 0) == 0) {
        coordinate = line[41] - '1';
        power = line[59] - '0';
        continue;
      }
      if (line.size() < 131 || coordinate < 0) continue;
      s[coordinate][power].push_back({std::stod(line.substr(79, 18)),
                                      std::stod(line.substr(97, 14)),
                                      std::stod(line.substr(111, 20))});
    }
    return s;
  }();
  return series;
}

double Evaluate(int coordinate, double tau) {
  double value = 0, power = 1;
  for (const std::vector<Term>& terms : FullEarth()[coordinate]) {
    double sum = 0;
    for (const Term& t : terms)
      sum += t.a * std::cos(t.b + t.c * tau);
    value += sum * power;
    power *= tau;
  }
  return value;
}

// All 63 rows of the nutation: (Δψ, Δε) in arcseconds.
struct NutationRow {
  double d, m, mPrime, f, omega, psi, psiRate, eps, epsRate;
};
std::pair<double, double> FullNutation(double t) {
  static const std::vector<NutationRow> rows = [] {
    std::vector<NutationRow> r;
    std::ifstream in(std::filesystem::path(YAOYUAN_SOURCE_DIR) /
                     "data/nutation/iau1980_nutation_63.csv");
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
      std::replace(line.begin(), line.end(), ',', ' ');
      std::istringstream fields(line);
      int number = 0;
      NutationRow row{};
      fields >> number >> row.d >> row.m >> row.mPrime >> row.f >> row.omega >> row.psi >>
          row.psiRate >> row.eps >> row.epsRate;
      r.push_back(row);
    }
    return r;
  }();
  const double d = 297.85036 + 445267.111480 * t - 0.0019142 * t * t + t * t * t / 189474;
  const double m = 357.52772 + 35999.050340 * t - 0.0001603 * t * t - t * t * t / 300000;
  const double mPrime = 134.96298 + 477198.867398 * t + 0.0086972 * t * t + t * t * t / 56250;
  const double f = 93.27191 + 483202.017538 * t - 0.0036825 * t * t + t * t * t / 327270;
  const double omega = 125.04452 - 1934.136261 * t + 0.0020708 * t * t + t * t * t / 450000;
  double psi = 0, eps = 0;
  for (const NutationRow& r : rows) {
    const double argument =
        (r.d * d + r.m * m + r.mPrime * mPrime + r.f * f + r.omega * omega) * kDegree;
    psi += (r.psi + r.psiRate * t) * std::sin(argument);
    eps += (r.eps + r.epsRate * t) * std::cos(argument);
  }
  return {psi / 10000, eps / 10000};
}

// The equation of time in seconds at a Universal-Time Julian day, Meeus's way (28.3): the
// Sun's mean longitude L₀ (28.2, here read at UT, the time the mean Sun keeps) less the
// aberration, less the apparent right ascension, plus the equation of the equinoxes.
double ReferenceEquationOfTime(double jdUT) {
  const double jde = jdUT + DeltaT(jdUT, true) / 86400;
  const double t = (jde - 2451545) / 36525;
  const double tau = t / 10;
  // Geocentric Sun from the heliocentric Earth, onto FK5 (Meeus 32.3).
  double lambda = Evaluate(0, tau) + kPi;
  double beta = -Evaluate(1, tau);
  const double r = Evaluate(2, tau);
  const double lambdaPrime = lambda - (1.397 * t + 0.00031 * t * t) * kDegree;
  lambda += -0.09033 * kArcsecond;
  beta += 0.03916 * (std::cos(lambdaPrime) - std::sin(lambdaPrime)) * kArcsecond;
  const auto [psi, eps] = FullNutation(t);
  lambda += psi * kArcsecond - 20.4898 / r * kArcsecond;
  const double epsilon0 =
      (23 + 26.0 / 60 + (21.448 - 46.8150 * t - 0.00059 * t * t + 0.001813 * t * t * t) / 3600) *
      kDegree;
  const double epsilon = epsilon0 + eps * kArcsecond;
  const double alpha = std::atan2(
      std::sin(lambda) * std::cos(epsilon) - std::tan(beta) * std::sin(epsilon), std::cos(lambda));
  const double u = (jdUT - 2451545) / 365250;
  const double meanLongitude = 280.4664567 + 360007.6982779 * u + 0.03032028 * u * u +
                               u * u * u / 49931 - u * u * u * u / 15300 -
                               u * u * u * u * u / 2000000;
  double e = std::fmod(meanLongitude - 0.0057183 - alpha / kDegree + psi / 3600 * std::cos(epsilon),
                       360.0);
  if (e > 180) e -= 360;
  if (e <= -180) e += 360;
  return e * 240;
}

// The equation of time takes the leading terms of each series of the project's table as its
// first terms: every series must come by decreasing amplitude.
TEST(EquationOfTime, TableSeriesFallInSize) {
  const auto& p = tables::kEarthSeries;
  for (int series = 0; series < 18; ++series) {
    const auto begin = static_cast<std::size_t>(p[1 + series]);
    const auto end = static_cast<std::size_t>(p[2 + series]);
    ASSERT_LE(end, p.size());
    for (std::size_t k = begin; k < end; k += 3) {
      EXPECT_GE(p[k], 0) << "series " << series << ", term " << (k - begin) / 3;
      if (k > begin) {
        EXPECT_LE(p[k], p[k - 3]) << "series " << series << ", term " << (k - begin) / 3;
      }
    }
  }
}

TEST(EquationOfTime, MeeusWorkedExample) {
  // Meeus, Astronomical Algorithms, example 28.a: 1992-10-13 0h TD, E = +13 min 42.6 s (from
  // the complete VSOP87). Meeus reads the mean Sun at TD, which puts his value 0.16 s (59 s of
  // ΔT at 0.0027 s a second) above one whose mean Sun keeps UT.
  const double jde = 2448908.5;
  const double jdUT = jde - DeltaT(jde, true) / 86400;
  EXPECT_NEAR(EquationOfTime(jdUT), 13 * 60 + 42.6 - 0.16, 0.1);
}

TEST(EquationOfTime, WithinASecondOfTheFullSeriesDayByDay) {
  double worst = 0;
  double worstDay = 0;
  for (const int year : {2020, 1990, 1900, 1600, 2200}) {
    const double start = JDECalc(year, 1, 1) + 4.0 / 24;  // 04:00 UT, noon in Beijing
    for (int day = 0; day < 366; day += year == 2020 ? 1 : 7) {
      const double jd = start + day;
      const double error = std::fabs(EquationOfTime(jd) - ReferenceEquationOfTime(jd));
      if (error > worst) {
        worst = error;
        worstDay = jd;
      }
    }
  }
  EXPECT_LT(worst, 1.0) << "worst at JD " << worstDay;
  RecordProperty("worst_seconds", std::to_string(worst));
}

TEST(EquationOfTime, YearlyExtremes) {
  // About +16.4 min early in November and −14.2 min in mid-February.
  double highest = -1e9, lowest = 1e9;
  int highDay = 0, lowDay = 0;
  const double start = JDECalc(2020, 1, 1);
  for (int hour = 0; hour < 366 * 24; ++hour) {
    const double e = EquationOfTime(start + hour / 24.0);
    if (e > highest) {
      highest = e;
      highDay = hour / 24;
    }
    if (e < lowest) {
      lowest = e;
      lowDay = hour / 24;
    }
  }
  EXPECT_NEAR(highest, 16.4 * 60, 6);
  EXPECT_NEAR(lowest, -14.2 * 60, 6);
  const CivilFields high = JDE2Date(start + highDay).Fields();
  const CivilFields low = JDE2Date(start + lowDay).Fields();
  EXPECT_EQ(high.month, 11);
  EXPECT_LE(high.day, 5);
  EXPECT_EQ(low.month, 2);
  EXPECT_GE(low.day, 9);
  EXPECT_LE(low.day, 14);
}

}  // namespace
}  // namespace yaoyuan
