// SPDX-License-Identifier: MIT
#include "astro/fast_series.hpp"

// On processors with AVX2 the loops run four terms at a time; the loader picks the version once
// (GCC function multi-versioning). ThreadSanitizer's runtime is not ready when the loader runs
// the resolver, so its builds keep the one default version.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define YAOYUAN_SERIES_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define YAOYUAN_SERIES_CLONES
#endif

namespace yaoyuan::series {

// The sums are kept in kLanes partial sums, term k going to partial sum k mod kLanes, and the
// partial sums are added in one fixed order at the end. Every addition is thus the same in
// every build, whatever the compiler, its optimisation or the vector width it picks (the
// lanes are independent, so vectorising them changes nothing), and with contraction off
// (-ffp-contract=off) no product is fused into an addition: the results are the same bits.
constexpr std::size_t kLanes = 4;

YAOYUAN_SERIES_CLONES SumAndRate CosineSeries(const double* amplitude, const double* phase,
                                              const double* frequency, std::size_t n, double t) {
  double sum[kLanes] = {};
  double rate[kLanes] = {};
  std::size_t k = 0;
  for (; k + kLanes <= n; k += kLanes) {
#pragma omp simd
    for (std::size_t l = 0; l < kLanes; ++l) {
      double s, c;
      SinCos(phase[k + l] + frequency[k + l] * t, s, c);
      sum[l] += amplitude[k + l] * c;
      rate[l] += -amplitude[k + l] * frequency[k + l] * s;
    }
  }
  for (std::size_t l = 0; k < n; ++k, ++l) {
    double s, c;
    SinCos(phase[k] + frequency[k] * t, s, c);
    sum[l] += amplitude[k] * c;
    rate[l] += -amplitude[k] * frequency[k] * s;
  }
  return {(sum[0] + sum[1]) + (sum[2] + sum[3]), (rate[0] + rate[1]) + (rate[2] + rate[3])};
}

YAOYUAN_SERIES_CLONES double CosineSum(const double* amplitude, const double* phase,
                                       const double* frequency, std::size_t n, double t) {
  double sum[kLanes] = {};
  std::size_t k = 0;
  for (; k + kLanes <= n; k += kLanes) {
#pragma omp simd
    for (std::size_t l = 0; l < kLanes; ++l) {
      double s, c;
      SinCos(phase[k + l] + frequency[k + l] * t, s, c);
      sum[l] += amplitude[k + l] * c;
    }
  }
  for (std::size_t l = 0; k < n; ++k, ++l) {
    double s, c;
    SinCos(phase[k] + frequency[k] * t, s, c);
    sum[l] += amplitude[k] * c;
  }
  return (sum[0] + sum[1]) + (sum[2] + sum[3]);
}

}  // namespace yaoyuan::series
