// SPDX-License-Identifier: MIT
// One line of chart --batch as the tool makes it on one thread: the line read, the chart and
// its view cast on the batch's almanac, and its JSON written into the one reused buffer. The
// lines are random moments of 1900 … 2100, as bench/batch_jobs.sh makes them.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "astro/almanac.hpp"
#include "chart/chart_text.hpp"
#include "cli/chart_batch.hpp"
#include "cli/chart_output.hpp"
#include "cli/json_writer.hpp"

namespace {

std::vector<std::string> BatchLines(std::size_t count) {
  std::mt19937 random{2026};
  std::uniform_int_distribution<int> years{1900, 2100}, months{1, 12}, days{1, 28}, hours{0, 24},
      sexes{0, 1};
  std::vector<std::string> lines;
  lines.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    lines.push_back(std::to_string(years(random)) + " " + std::to_string(months(random)) + " " +
                    std::to_string(days(random)) + " " + std::to_string(hours(random)) +
                    (sexes(random) == 0 ? " 男" : " 女"));
  }
  return lines;
}

void BM_BatchLine(benchmark::State& state) {
  const std::vector<std::string> lines = BatchLines(4096);
  const yaoyuan::cli::BatchOptions options;
  yaoyuan::Almanac almanac(options.calendar);
  std::string out;
  std::size_t i = 0;
  for (auto _ : state) {
    out.clear();
    const yaoyuan::cli::BirthInput input =
        yaoyuan::cli::ParseBatchLine(lines[i++ % lines.size()], options);
    const yaoyuan::ChartView view =
        yaoyuan::BuildChartView(almanac, input.year, input.month, input.day, input.hour, input.sex);
    yaoyuan::cli::JsonWriter json(out);
    yaoyuan::cli::WriteChartJson(json, input, view);
    out += '\n';
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_BatchLine)->Unit(benchmark::kMicrosecond);

// The view alone from a cold start (a fresh almanac), and on the batch's almanac.
void BM_BuildChartViewModern(benchmark::State& state) {
  const bool kept = state.range(0) != 0;
  const std::vector<std::string> lines = BatchLines(4096);
  const yaoyuan::cli::BatchOptions options;
  yaoyuan::Almanac almanac(options.calendar);
  std::size_t i = 0;
  for (auto _ : state) {
    const yaoyuan::cli::BirthInput input =
        yaoyuan::cli::ParseBatchLine(lines[i++ % lines.size()], options);
    if (kept) {
      benchmark::DoNotOptimize(yaoyuan::BuildChartView(almanac, input.year, input.month, input.day,
                                                       input.hour, input.sex));
    } else {
      benchmark::DoNotOptimize(
          yaoyuan::BuildChartView(input.year, input.month, input.day, input.hour, input.sex));
    }
  }
}
BENCHMARK(BM_BuildChartViewModern)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
