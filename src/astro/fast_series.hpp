// SPDX-License-Identifier: MIT
// Trigonometric series evaluated in bulk: the hot loop of the Sun's and the Moon's longitude.
//
// The sine and cosine below are written so that the compiler can vectorise a loop over the
// terms of a series: no branch, no call, no table. The argument is reduced by π with a
// three-part Cody–Waite split of π, then Taylor polynomials on [−π/2, π/2] (to x²¹ and x²²)
// give sin and cos with an absolute error below 3 × 10⁻¹⁶ for |x| ≤ 3 × 10⁶ rad; the series
// arguments stay well inside that (|φ + ω t| < 4 × 10⁵ rad over years −999 … 9999).
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <cstddef>

namespace yaoyuan::series {

// |x| up to which SinCos is accurate.
inline constexpr double kMaxArgument = 3.0e6;

// sin x and cos x for |x| ≤ kMaxArgument.
inline void SinCos(double x, double& sine, double& cosine) {
  // n = x / π rounded to the nearest integer, |n| < 2²⁰; 1.5 · 2⁵² forces the rounding.
  constexpr double kRound = 6755399441055744.0;
  constexpr double kInvPi = 0.3183098861837907;
  // π = kPi1 + kPi2 + kPi3, kPi1 and kPi2 with 33 significant bits so that n · kPi1 and
  // n · kPi2 are exact.
  constexpr double kPi1 = 3.1415926534682512;
  constexpr double kPi2 = 1.2154201012607932e-10;
  constexpr double kPi3 = 4.044532497591901e-21;
  const double n = (x * kInvPi + kRound) - kRound;
  const double r = ((x - n * kPi1) - n * kPi2) - n * kPi3;  // [−π/2, π/2]
  // (−1)ⁿ: half of n rounded to even leaves a remainder of ±1 for odd n, 0 for even n.
  const double half = (n * 0.5 + kRound) - kRound;
  const double odd = n - 2 * half;
  const double sign = 1 - 2 * odd * odd;
  const double r2 = r * r;
  // Taylor coefficients 1/k! with alternating signs.
  double s = 1.9572941063391261e-20;    // 1/21!
  s = s * r2 - 8.2206352466243295e-18;  // 1/19!
  s = s * r2 + 2.8114572543455206e-15;  // 1/17!
  s = s * r2 - 7.6471637318198164e-13;  // 1/15!
  s = s * r2 + 1.6059043836821613e-10;  // 1/13!
  s = s * r2 - 2.5052108385441720e-08;  // 1/11!
  s = s * r2 + 2.7557319223985893e-06;  // 1/9!
  s = s * r2 - 1.9841269841269841e-04;  // 1/7!
  s = s * r2 + 8.3333333333333333e-03;  // 1/5!
  s = s * r2 - 1.6666666666666667e-01;  // 1/3!
  s = r + r * r2 * s;
  double c = -8.8967913924505733e-22;   // 1/22!
  c = c * r2 + 4.1103176233121648e-19;  // 1/20!
  c = c * r2 - 1.5619206968586225e-16;  // 1/18!
  c = c * r2 + 4.7794773323873853e-14;  // 1/16!
  c = c * r2 - 1.1470745597729725e-11;  // 1/14!
  c = c * r2 + 2.0876756987868099e-09;  // 1/12!
  c = c * r2 - 2.7557319223985891e-07;  // 1/10!
  c = c * r2 + 2.4801587301587302e-05;  // 1/8!
  c = c * r2 - 1.3888888888888889e-03;  // 1/6!
  c = c * r2 + 4.1666666666666667e-02;  // 1/4!
  c = c * r2 - 0.5;                     // 1/2!
  c = 1 + r2 * c;
  sine = sign * s;
  cosine = sign * c;
}

// Σ A cos(φ + ω t) and its derivative with respect to t, Σ −A ω sin(φ + ω t), over n terms
// held as separate arrays of amplitudes, phases and frequencies; |φ + ω t| ≤ kMaxArgument.
struct SumAndRate {
  double sum = 0;
  double rate = 0;
};
SumAndRate CosineSeries(const double* amplitude, const double* phase, const double* frequency,
                        std::size_t n, double t);

// Σ A cos(φ + ω t) alone.
double CosineSum(const double* amplitude, const double* phase, const double* frequency,
                 std::size_t n, double t);

}  // namespace yaoyuan::series
