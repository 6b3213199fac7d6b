// SPDX-License-Identifier: MIT
// Speed of the Sun's apparent longitude and the solar-term search. Run with
// --benchmark_filter=Sun; each case repeats five times and reports the median.
#include <benchmark/benchmark.h>

#include "astro/sun.hpp"

namespace {

void BM_SunHSunSeeLo(benchmark::State& state) {
  double jde = 2451545.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(yaoyuan::HSunSeeLo(jde));
    jde += 0.37;  // a new instant each time
  }
}
BENCHMARK(BM_SunHSunSeeLo)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SunGetJQTime(benchmark::State& state) {
  int longitude = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(yaoyuan::GetJQTime(2025, longitude));
    longitude = (longitude + 15) % 375;
  }
}
BENCHMARK(BM_SunGetJQTime)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SunGetOneYearJQ(benchmark::State& state) {
  int year = 1900;
  for (auto _ : state) {
    benchmark::DoNotOptimize(yaoyuan::GetOneYearJQ(year));
    year = year == 2100 ? 1900 : year + 1;
  }
}
BENCHMARK(BM_SunGetOneYearJQ)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
