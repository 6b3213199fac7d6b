// The chart request from scratch: a different year on every call (cold) and one birth moment
// again and again (warm, which shows what repeated work costs once any caching is warm).
#include <benchmark/benchmark.h>

#include "chart/chart_text.hpp"
#include "chart/yaoyuan.hpp"
#include "ganzhi/gz.hpp"

namespace {

void BM_NewYaoyuanCold(benchmark::State& state) {
  int year = 1000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(yaoyuan::NewYaoyuan(year, 6, 15, 13, "男"));
    year = year == 2999 ? 1000 : year + 1;
  }
}
BENCHMARK(BM_NewYaoyuanCold)->Unit(benchmark::kMicrosecond);

void BM_NewYaoyuanWarm(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(yaoyuan::NewYaoyuan(2021, 6, 15, 13, "男"));
  }
}
BENCHMARK(BM_NewYaoyuanWarm)->Unit(benchmark::kMicrosecond);

void BM_NewGanZhi(benchmark::State& state) {
  int year = 1000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(yaoyuan::NewGanZhi(year, 6, 15, 13));
    year = year == 2999 ? 1000 : year + 1;
  }
}
BENCHMARK(BM_NewGanZhi)->Unit(benchmark::kMicrosecond);

void BM_BuildChartView(benchmark::State& state) {
  int year = 1000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(yaoyuan::BuildChartView(year, 6, 15, 13, "女"));
    year = year == 2999 ? 1000 : year + 1;
  }
}
BENCHMARK(BM_BuildChartView)->Unit(benchmark::kMicrosecond);

}  // namespace
