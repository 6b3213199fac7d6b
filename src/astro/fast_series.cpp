// SPDX-License-Identifier: MIT
#include "astro/fast_series.hpp"

#include "astro/cpu_features.hpp"

// On processors with AVX2 the loops run four terms at a time: each is compiled twice, for the
// baseline and for x86-64-v3, and the processor's level (as the C library found it) picks one.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define YAOYUAN_SERIES_V3 __attribute__((target("arch=x86-64-v3")))
#endif

namespace yaoyuan::series {

// The sums are kept in kLanes partial sums, term k going to partial sum k mod kLanes, and the
// partial sums are added in one fixed order at the end. Every addition is thus the same in
// every build, whatever the compiler, its optimisation or the vector width it picks (the
// lanes are independent, so vectorising them changes nothing), and with contraction off
// (-ffp-contract=off) no product is fused into an addition: the results are the same bits.
constexpr std::size_t kLanes = 4;

namespace {

[[gnu::always_inline]] inline SumAndRate CosineSeriesLoop(const double* amplitude,
                                                          const double* phase,
                                                          const double* frequency, std::size_t n,
                                                          double t) {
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

[[gnu::always_inline]] inline double CosineSumLoop(const double* amplitude, const double* phase,
                                                   const double* frequency, std::size_t n,
                                                   double t) {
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

#ifdef YAOYUAN_SERIES_V3
YAOYUAN_SERIES_V3 SumAndRate CosineSeriesV3(const double* amplitude, const double* phase,
                                            const double* frequency, std::size_t n, double t) {
  return CosineSeriesLoop(amplitude, phase, frequency, n, t);
}

YAOYUAN_SERIES_V3 double CosineSumV3(const double* amplitude, const double* phase,
                                     const double* frequency, std::size_t n, double t) {
  return CosineSumLoop(amplitude, phase, frequency, n, t);
}
#endif

}  // namespace

SumAndRate CosineSeries(const double* amplitude, const double* phase, const double* frequency,
                        std::size_t n, double t) {
#ifdef YAOYUAN_SERIES_V3
  if (cpu::HasX86Level3()) return CosineSeriesV3(amplitude, phase, frequency, n, t);
#endif
  return CosineSeriesLoop(amplitude, phase, frequency, n, t);
}

double CosineSum(const double* amplitude, const double* phase, const double* frequency,
                 std::size_t n, double t) {
#ifdef YAOYUAN_SERIES_V3
  if (cpu::HasX86Level3()) return CosineSumV3(amplitude, phase, frequency, n, t);
#endif
  return CosineSumLoop(amplitude, phase, frequency, n, t);
}

}  // namespace yaoyuan::series
