// SPDX-License-Identifier: MIT
// The chart request from scratch: a different moment on every call (cold: nothing reused) and
// one birth moment again and again (warm), with the table-based composition beside it as the
// "before". Each case reports the Sun's apparent-longitude evaluations per chart.
#include <benchmark/benchmark.h>

#include <random>

#include "astro/almanac.hpp"
#include "astro/sun_fast.hpp"
#include "chart/chart_text.hpp"
#include "chart/yaoyuan.hpp"
#include "ganzhi/gz.hpp"
#include "support/reference/evaluations.hpp"
#include "support/reference/reference.hpp"

namespace {

struct RandomMoments {
  explicit RandomMoments(int firstYear, int lastYear) : years(firstYear, lastYear) {}
  std::mt19937 random{2026};
  std::uniform_int_distribution<int> years, months{1, 12}, days{1, 31}, hours{0, 24};
  template <class F>
  void Next(F&& f) {
    const int y = years(random), m = months(random), d = days(random), h = hours(random);
    f(y, m, d, h);
  }
};

void CountEvaluations(benchmark::State& state, std::uint64_t before) {
  state.counters["evaluations"] =
      benchmark::Counter(static_cast<double>(yaoyuan::ApparentLongitudeEvaluations() - before),
                         benchmark::Counter::kAvgIterations);
}

// Cold: a random moment of years −999 … 9999 (or of the range given) on every call.
void BM_NewYaoyuanCold(benchmark::State& state) {
  RandomMoments moments(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const auto before = yaoyuan::ApparentLongitudeEvaluations();
  for (auto _ : state) {
    moments.Next([](int y, int m, int d, int h) {
      benchmark::DoNotOptimize(yaoyuan::NewYaoyuan(y, m, d, h, "男"));
    });
  }
  CountEvaluations(state, before);
}
BENCHMARK(BM_NewYaoyuanCold)->Args({-999, 9999})->Args({1900, 2100})->Unit(benchmark::kMicrosecond);

void BM_NewYaoyuanCold_Reference(benchmark::State& state) {
  RandomMoments moments(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const auto before = yaoyuan::ApparentLongitudeEvaluations();
  for (auto _ : state) {
    moments.Next([](int y, int m, int d, int h) {
      benchmark::DoNotOptimize(yaoyuan::reference::NewYaoyuanAndLunar(y, m, d, h, "男"));
    });
  }
  CountEvaluations(state, before);
}
BENCHMARK(BM_NewYaoyuanCold_Reference)
    ->Args({-999, 9999})
    ->Args({1900, 2100})
    ->Unit(benchmark::kMicrosecond);

// Warm: the same moment on every call; nothing is cached, so it costs what a cold call of
// that moment costs.
void BM_NewYaoyuanWarm(benchmark::State& state) {
  const auto before = yaoyuan::ApparentLongitudeEvaluations();
  for (auto _ : state)
    benchmark::DoNotOptimize(yaoyuan::NewYaoyuan(2021, 6, 15, 13, "男"));
  CountEvaluations(state, before);
}
BENCHMARK(BM_NewYaoyuanWarm)->Unit(benchmark::kMicrosecond);

// A batch: one almanac kept across random moments of one decade.
void BM_NewYaoyuanBatch(benchmark::State& state) {
  RandomMoments moments(2000, 2009);
  yaoyuan::Almanac almanac;
  for (auto _ : state) {
    moments.Next([&](int y, int m, int d, int h) {
      benchmark::DoNotOptimize(yaoyuan::NewYaoyuanAndLunar(almanac, y, m, d, h, "女"));
    });
  }
}
BENCHMARK(BM_NewYaoyuanBatch)->Unit(benchmark::kMicrosecond);

void BM_NewGanZhi(benchmark::State& state) {
  RandomMoments moments(-999, 9999);
  const auto before = yaoyuan::ApparentLongitudeEvaluations();
  for (auto _ : state) {
    moments.Next([](int y, int m, int d, int h) {
      benchmark::DoNotOptimize(yaoyuan::NewGanZhi(y, m, d, h));
    });
  }
  CountEvaluations(state, before);
}
BENCHMARK(BM_NewGanZhi)->Unit(benchmark::kMicrosecond);

void BM_BuildChartView(benchmark::State& state) {
  RandomMoments moments(-999, 9999);
  for (auto _ : state) {
    moments.Next([](int y, int m, int d, int h) {
      benchmark::DoNotOptimize(yaoyuan::BuildChartView(y, m, d, h, "女"));
    });
  }
}
BENCHMARK(BM_BuildChartView)->Unit(benchmark::kMicrosecond);

}  // namespace
