// SPDX-License-Identifier: MIT
// ΔT of both calendar models, alone and inside a cold chart and a lunar date: the look-up of
// the published model must cost a chart nothing, and the classic one reads its decimal year
// from the day count.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "astro/julian.hpp"
#include "astro/lunar.hpp"
#include "chart/yaoyuan.hpp"

namespace {

using yaoyuan::CalendarModel;

// ΔT at random Julian days of −999 … 9999 (state.range(0) = 0) or 1900 … 2100 (1).
void BM_DeltaT(benchmark::State& state, CalendarModel model) {
  std::mt19937 random(7);
  const bool modern = state.range(0) == 1;
  std::uniform_real_distribution<double> days(modern ? 2415020.5 : 1356174.5,
                                              modern ? 2488069.5 : 5373484.5);
  std::vector<double> jds(4096);
  for (double& jd : jds)
    jd = days(random);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(yaoyuan::DeltaT(jds[i++ & 4095], true, model));
  }
}
BENCHMARK_CAPTURE(BM_DeltaT, classic, CalendarModel::kClassic)->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_DeltaT, published, CalendarModel::kPublished)->Arg(0)->Arg(1);

// A cold chart (a fresh almanac, a random moment) of years −999 … 9999 in each model.
void BM_NewYaoyuanColdModel(benchmark::State& state, CalendarModel model) {
  std::mt19937 random{2026};
  std::uniform_int_distribution<int> years(-999, 9999), months(1, 12), days(1, 31), hours(0, 24);
  for (auto _ : state) {
    const int y = years(random), m = months(random), d = days(random), h = hours(random);
    benchmark::DoNotOptimize(yaoyuan::NewYaoyuan(y, m, d, h, "男", model));
  }
}
BENCHMARK_CAPTURE(BM_NewYaoyuanColdModel, classic, CalendarModel::kClassic)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NewYaoyuanColdModel, published, CalendarModel::kPublished)
    ->Unit(benchmark::kMicrosecond);

// A lunar date from scratch in each model.
void BM_GetLunarModel(benchmark::State& state, CalendarModel model) {
  std::mt19937 random(1);
  std::uniform_int_distribution<int> years(-999, 9999), months(1, 12), days(1, 28);
  for (auto _ : state) {
    const int y = years(random), m = months(random), d = days(random);
    benchmark::DoNotOptimize(yaoyuan::GetLunar(y, m, d, model));
  }
}
BENCHMARK_CAPTURE(BM_GetLunarModel, classic, CalendarModel::kClassic)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GetLunarModel, published, CalendarModel::kPublished)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
