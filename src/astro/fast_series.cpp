// SPDX-License-Identifier: MIT
#include "astro/fast_series.hpp"

// On processors with AVX2 and FMA the loops run four terms at a time; the loader picks the
// version once (GCC function multi-versioning).
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define YAOYUAN_SERIES_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define YAOYUAN_SERIES_CLONES
#endif

namespace yaoyuan::series {

YAOYUAN_SERIES_CLONES SumAndRate CosineSeries(const double* amplitude, const double* phase,
                                              const double* frequency, std::size_t n, double t) {
  double sum = 0;
  double rate = 0;
#pragma omp simd reduction(+ : sum, rate)
  for (std::size_t k = 0; k < n; ++k) {
    double s, c;
    SinCos(phase[k] + frequency[k] * t, s, c);
    sum += amplitude[k] * c;
    rate += -amplitude[k] * frequency[k] * s;
  }
  return {sum, rate};
}

YAOYUAN_SERIES_CLONES double CosineSum(const double* amplitude, const double* phase,
                                       const double* frequency, std::size_t n, double t) {
  double sum = 0;
#pragma omp simd reduction(+ : sum)
  for (std::size_t k = 0; k < n; ++k) {
    double s, c;
    SinCos(phase[k] + frequency[k] * t, s, c);
    sum += amplitude[k] * c;
  }
  return sum;
}

}  // namespace yaoyuan::series
