// SPDX-License-Identifier: MIT
// Speed of the new moons and the lunar date.
#include <benchmark/benchmark.h>

#include "astro/lunar.hpp"
#include "astro/moon.hpp"

namespace {

using namespace yaoyuan;

void BM_CalcMoonS(benchmark::State& state) {
  double year = 2020.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CalcMoonS(year, 0));
    year += 0.001;
  }
}
BENCHMARK(BM_CalcMoonS);

void BM_CalcMoonSH(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(CalcMoonSH(3001.5, 0));
}
BENCHMARK(BM_CalcMoonSH)->Unit(benchmark::kMicrosecond);

// 3000: the closed form for every entry; 3001: every entry refined by seeking.
void BM_GetOneYearMoon(benchmark::State& state) {
  const double year = static_cast<double>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(GetOneYearMoon(year));
}
BENCHMARK(BM_GetOneYearMoon)->Arg(3000)->Arg(3001)->Unit(benchmark::kMicrosecond);

// A date of months 1 to 10, and a December date that takes the winter-solstice branch.
void BM_GetLunar(benchmark::State& state) {
  const int month = static_cast<int>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(GetLunar(2020, month, 20));
}
BENCHMARK(BM_GetLunar)->Arg(5)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace
