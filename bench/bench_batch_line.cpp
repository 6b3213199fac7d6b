// SPDX-License-Identifier: MIT
// One line of chart --batch as the tool makes it on one thread: the line read, the chart cast
// on the batch's almanac, and its JSON written into the one reused buffer. The lines are
// random moments of 1900 … 2100, as bench/batch_jobs.sh makes them.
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
  const yaoyuan::cli::BirthSetting setting(options.birth, options.calendar);
  yaoyuan::cli::BatchLines batch(options, setting);
  std::string out;
  long number = 0;
  for (auto _ : state) {
    out.clear();
    batch.Write(lines[static_cast<std::size_t>(number) % lines.size()], false, number + 1, out);
    ++number;
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_BatchLine)->Unit(benchmark::kMicrosecond);

// The JSON alone of charts already cast, as a batch writes it (from the record) and as
// chart --json writes it (from the view).
void BM_BatchLineJson(benchmark::State& state) {
  const bool fromView = state.range(0) != 0;
  const yaoyuan::cli::BatchOptions options;
  yaoyuan::Almanac almanac(options.calendar);
  std::vector<yaoyuan::cli::BirthInput> inputs;
  std::vector<yaoyuan::ChartView> views;
  for (const std::string& line : BatchLines(256)) {
    inputs.push_back(yaoyuan::cli::ParseBatchLine(line, options));
    const yaoyuan::cli::BirthInput& input = inputs.back();
    views.push_back(yaoyuan::BuildChartView(almanac, input.year, input.month, input.day, input.hour,
                                            input.sex));
  }
  yaoyuan::cli::ChartJsonCache cache;
  std::string out;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::size_t k = i++ % views.size();
    out.clear();
    yaoyuan::cli::JsonWriter json(out);
    if (fromView) {
      yaoyuan::cli::WriteChartJson(json, inputs[k], views[k]);
    } else {
      yaoyuan::cli::WriteChartJson(json, inputs[k], views[k].record, views[k].lunar,
                                   views[k].centre, cache);
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_BatchLineJson)->ArgName("view")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
