// SPDX-License-Identifier: MIT
// The Sun's fast path against the straightforward one.
#include <benchmark/benchmark.h>

#include "astro/sun.hpp"
#include "astro/sun_fast.hpp"
#include "support/reference/evaluations.hpp"
#include "support/reference/reference.hpp"

namespace {

// Times one evaluation at an ever-changing day, then a year's solar terms by the fast path and by
// the reference. The two yearly cases walk the same years from the same start, so their times and
// evaluation counts can be set side by side.
void BM_SunApparentLongitudeAndRate(benchmark::State& state) {
  double jd = 2451545.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(yaoyuan::SunApparentLongitudeAndRate(jd));
    // A new day for each call, 2451545.0 and then 2451546.37, so no call repeats the last one's
    // argument.
    jd += 1.37;
  }
}
BENCHMARK(BM_SunApparentLongitudeAndRate);

void BM_GetOneYearJQ_Fast(benchmark::State& state) {
  int year = -999;
  const auto before = yaoyuan::ApparentLongitudeEvaluations();
  for (auto _ : state) {
    benchmark::DoNotOptimize(yaoyuan::GetOneYearJQ(year));
    year = year >= 9998 ? -999 : year + 37;
  }
  state.counters["evaluations"] =
      benchmark::Counter(static_cast<double>(yaoyuan::ApparentLongitudeEvaluations() - before),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetOneYearJQ_Fast)->Unit(benchmark::kMicrosecond);

void BM_GetOneYearJQ_Reference(benchmark::State& state) {
  int year = -999;
  const auto before = yaoyuan::ApparentLongitudeEvaluations();
  for (auto _ : state) {
    benchmark::DoNotOptimize(yaoyuan::reference::GetOneYearJQ(year));
    // Keep this step equal to the fast case's: both go -999, -962, -925 and so on, and a different
    // stride would compare different years.
    year = year >= 9998 ? -999 : year + 37;
  }
  state.counters["evaluations"] =
      benchmark::Counter(static_cast<double>(yaoyuan::ApparentLongitudeEvaluations() - before),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetOneYearJQ_Reference)->Unit(benchmark::kMicrosecond);

}  // namespace
