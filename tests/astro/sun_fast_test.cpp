// SPDX-License-Identifier: MIT
// The Sun's fast path against the straightforward evaluation it replaces.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "astro/fast_series.hpp"
#include "astro/julian.hpp"
#include "astro/sun.hpp"
#include "astro/sun_fast.hpp"
#include "support/reference/evaluations.hpp"
#include "support/reference/reference.hpp"

namespace {

using yaoyuan::JDECalc;

TEST(FastSeries, SineAndCosineMatchTheLibraryOverTheWholeRange) {
  std::mt19937_64 random(20261220);
  std::uniform_real_distribution<double> wide(-yaoyuan::series::kMaxArgument,
                                              yaoyuan::series::kMaxArgument);
  std::uniform_real_distribution<double> near(-10, 10);
  double worst = 0;
  double worstAt = 0;
  for (int i = 0; i < 200000; ++i) {
    // Even steps draw from the whole allowed range and odd steps from −10 … 10, so half the
    // samples stay near zero however large kMaxArgument is.
    const double x = i % 2 == 0 ? wide(random) : near(random);
    double s, c;
    yaoyuan::series::SinCos(x, s, c);
    const double error = std::max(std::fabs(s - std::sin(x)), std::fabs(c - std::cos(x)));
    if (error > worst) {
      worst = error;
      worstAt = x;
    }
  }
  // The bound is absolute: 4e-16 is under four steps of a double between 0.5 and 1, but near a
  // zero of sine or cosine it may be large beside the value itself.
  EXPECT_LT(worst, 4e-16) << "worst at x = " << worstAt;
  // Multiples of π/2, where the reduction and the sign choice meet.
  for (int k = -8; k <= 8; ++k) {
    // The product is a rounded multiple of π/2, so the library's result for the same x is the
    // reference, not an exact 0 or ±1: at k = 2 std::sin(x) is about 1.2e-16.
    const double x = k * 1.5707963267948966;
    double s, c;
    yaoyuan::series::SinCos(x, s, c);
    EXPECT_NEAR(s, std::sin(x), 4e-16) << "x = " << k << " π/2";
    EXPECT_NEAR(c, std::cos(x), 4e-16) << "x = " << k << " π/2";
  }
}

TEST(SunFastPath, LongitudeAndRateMatchTheStraightforwardEvaluation) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> jd(JDECalc(-999, 1, 1), JDECalc(9999, 12, 31));
  for (int i = 0; i < 2000; ++i) {
    const double at = jd(random);
    const auto fast = yaoyuan::SunApparentLongitudeAndRate(at);
    EXPECT_NEAR(fast.longitude, yaoyuan::HSunSeeLo(at), 1e-10) << "JDE " << at;
    constexpr double h = 0.005;  // the difference quotient itself is good to about 10⁻⁸ only
    double rise = yaoyuan::HSunSeeLo(at + h) - yaoyuan::HSunSeeLo(at - h);
    // The longitude drops from 360 to 0 at the equinox. A 0.01-day window across that seam gives
    // about −359.99, and adding 360 restores the true rise of about 0.01°.
    if (rise < -180) rise += 360;
    EXPECT_NEAR(fast.rate, rise / (2 * h), 1e-6) << "JDE " << at;
  }
}

TEST(SunFastPath, SolarTermsWithinANanodayOfTheReferenceSearch) {
  const int years[] = {-999, -500, -1,   0,    100,  235,  236,  1000, 1582, 1583, 1900,
                       2019, 2025, 2100, 3000, 4500, 6000, 7777, 9000, 9998, 9999};
  double worst = 0;
  for (int year : years) {
    for (int longitude = 0; longitude <= 360; longitude += 15) {
      const double fast = yaoyuan::GetJQTime(year, longitude);
      const double reference = yaoyuan::reference::GetJQTime(year, longitude);
      worst = std::max(worst, std::fabs(fast - reference));
      // 1e-9 day is 86.4 µs. From JD 4194304 on, which the years 7777 and later exceed, doubles
      // lie 9.3e-10 apart, so there the two searches may differ by one step at most.
      EXPECT_NEAR(fast, reference, 1e-9) << "year " << year << " longitude " << longitude;
    }
  }
  RecordProperty("worst_difference_days", std::to_string(worst));
}

TEST(SunFastPath, OneTableEntryIsTheWholeTablesEntry) {
  for (int year : {-999, 2019, 9998}) {
    const auto table = yaoyuan::GetOneYearJQ(year);
    for (int key = 1; key <= 25; ++key)
      EXPECT_EQ(yaoyuan::SolarTermJD(year, key), table[key]) << year << " key " << key;
  }
}

#ifdef YAOYUAN_COUNT_EVALUATIONS
TEST(SunFastPath, ATermTakesAFewEvaluations) {
  // The counter keeps running, so each cost is a difference of two readings; `middle` is read
  // after the fast loop to keep its evaluations out of the reference count.
  const auto before = yaoyuan::ApparentLongitudeEvaluations();
  for (int year = -999; year <= 9999; year += 500)
    yaoyuan::GetOneYearJQ(year);
  const auto fast = yaoyuan::ApparentLongitudeEvaluations() - before;
  const auto middle = yaoyuan::ApparentLongitudeEvaluations();
  for (int year = -999; year <= 9999; year += 500)
    yaoyuan::reference::GetOneYearJQ(year);
  const auto reference = yaoyuan::ApparentLongitudeEvaluations() - middle;
  // −999 to 9999 in steps of 500 makes 22 years of 25 terms, 550 in all, so at most 1650
  // evaluations pass. The count must follow any change to the loops.
  constexpr double kTerms = 22 * 25;
  EXPECT_LE(fast / kTerms, 3.0);
  EXPECT_GT(reference, fast);
  RecordProperty("evaluations_per_term_fast", std::to_string(fast / kTerms));
  RecordProperty("evaluations_per_term_reference", std::to_string(reference / kTerms));
}
#endif

}  // namespace
