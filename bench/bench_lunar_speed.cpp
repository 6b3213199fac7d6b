// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>
#include <random>
#include "astro/almanac.hpp"
#include "astro/lunar.hpp"
#include "astro/sun_fast.hpp"
#include "support/reference/evaluations.hpp"
#include "support/reference/reference.hpp"
namespace {
// Times the lunar date of random days on the fast path (true) or the reference one (false). Both
// instantiations seed the generator alike, so for one year range they draw the same sequence of
// dates and their times compare directly.
template <bool kFast>
void BM_GetLunarRandom(benchmark::State& state) {
  std::mt19937 random(1);
  // Days stop at 28, so each drawn date exists in its month, February included.
  std::uniform_int_distribution<int> years(state.range(0), state.range(1)), months(1, 12),
      days(1, 28);
  const auto before = yaoyuan::ApparentLongitudeEvaluations();
  for (auto _ : state) {
    const int y = years(random), m = months(random), d = days(random);
    if constexpr (kFast)
      benchmark::DoNotOptimize(yaoyuan::GetLunar(y, m, d));
    else
      benchmark::DoNotOptimize(yaoyuan::reference::GetLunar(y, m, d));
  }
  // The count runs on across benchmarks, so only its growth since before is reported, divided by
  // the iterations.
  state.counters["evaluations"] =
      benchmark::Counter(static_cast<double>(yaoyuan::ApparentLongitudeEvaluations() - before),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetLunarRandom<true>)
    ->Args({-999, 9999})
    ->Args({1900, 2100})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetLunarRandom<false>)
    ->Args({-999, 9999})
    ->Args({1900, 2100})
    ->Unit(benchmark::kMicrosecond);
}  // namespace
