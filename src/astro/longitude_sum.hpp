// SPDX-License-Identifier: MIT
// The sum Σ S_i tⁱ of a longitude series, without the rounding of its largest pieces.
//
// The Earth's longitude grows by 6283 rad per millennium: at t = 8 millennia Σ S_i tⁱ is
// about 5 × 10¹⁴ units of 10⁻¹⁰ rad, where one rounding of a double is 0.06 units, 3.6 × 10⁻¹⁰°
// — a few 10⁻¹⁰ day in a solar term. Each power's series arrives as its first (largest) term
// and the sum of the others; the two large pieces, S₀ and the product S₁ t, are carried as
// double-doubles and the whole is reduced by whole turns before it is rounded, so that the
// result is good to about 10⁻¹⁵ rad over the whole range and two evaluations that differ only
// in the rounding of their small terms agree far better than the solar terms need.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <cmath>

namespace yaoyuan::series {

// Σ_{i=0}^{5} (first[i] + rest[i]) tⁱ modulo `turn` (the units of one whole turn), for series
// whose powers above 1 are small. The result lies within a turn of 0.
inline double LongitudePowerSum(const double (&first)[6], const double (&rest)[6], double t,
                                double turn) {
  // hi + lo, kept exact through the two large pieces (Knuth's two-sum, and the product's
  // error by a fused multiply-add).
  const auto twoSum = [](double a, double b, double& error) {
    const double s = a + b;
    const double bb = s - a;
    error = (a - (s - bb)) + (b - bb);
    return s;
  };
  double lo0 = 0;
  const double s0 = twoSum(first[0], rest[0], lo0);
  const double p1 = first[1] * t;
  const double p1Error = std::fma(first[1], t, -p1);
  double lo1 = 0;
  double hi = twoSum(s0, p1, lo1);
  double lo = lo0 + lo1 + p1Error + rest[1] * t;
  double tPower = t * t;
  for (int i = 2; i < 6; ++i) {
    lo += (first[i] + rest[i]) * tPower;
    tPower *= t;
  }
  // Whole turns off, then the rest rounded once.
  const double turns = std::nearbyint(hi / turn);
  const double q = turns * turn;
  const double qError = std::fma(turns, turn, -q);
  return (hi - q) + (lo - qError);
}

// One turn, 2π, in units of 10⁻¹⁰ rad.
inline constexpr double kTurnIn1e10Rad = 62831853071.795864769;

}  // namespace yaoyuan::series
