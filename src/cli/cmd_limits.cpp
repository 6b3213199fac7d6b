// SPDX-License-Identifier: MIT
// yaoyuan-cli limits YEAR MONTH DAY HOUR[:MIN] [SEX] --from Y1 --to Y2 [--json] [--tz ZONE]
// [--longitude L] …: the limits in force in each year of a span, one row per year, of the chart
// that chart casts from the same birth options.
//
// Text: one line per year, the fields separated by single spaces, as the centre text's reading
// line writes them: "2026年 丙午 虚岁37 大限午(官禄) 小限辰(田宅) 流年午(官禄)", 大限无 (and so
// on) where the year has none. JSON: one object per line, each the "year_reading" of chart
// --json.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "chart/chart_text.hpp"
#include "chart/year_limits.hpp"
#include "cli/birth_options.hpp"
#include "cli/chart_output.hpp"
#include "cli/common.hpp"
#include "cli/shared_options.hpp"

namespace yaoyuan::cli {

namespace {

// A span of at most this many years a call.
constexpr int kMaxYears = 200;

struct LimitsArgs {
  std::string year, month, day, hour, sex, from, to;
  bool json = false;
  SharedOptions shared;
  BirthOptions birth;
};

void RunLimits(const LimitsArgs& args) {
  const BirthInput input = ParseBirthInput(args.year, args.month, args.day, args.hour, args.sex);
  const int from = ParseReadingYear("--from", args.from);
  const int to = ParseReadingYear("--to", args.to);
  if (to < from) throw UsageError(fmt::format("--to: {} is before --from {}", to, from));
  if (to - from + 1 > kMaxYears) {
    throw UsageError(fmt::format("--from {} --to {}: {} years; at most {} a call", from, to,
                                 to - from + 1, kMaxYears));
  }
  const BirthSetting setting(args.birth, args.shared.calendar, args.shared.script);
  const ChartView view = BirthChartView(setting, input, args.shared.calendar);
  std::string out;
  for (const YearLimits& reading : ReadYears(view.record, input.year, from, to)) {
    if (args.json) {
      JsonWriter json(out);
      WriteYearLimitsJson(json, reading, /*document=*/true);
    } else {
      out += YearLimitsLine(reading);
    }
    out += '\n';
  }
  std::cout << (args.json ? args.shared.Json(out) : args.shared.Localize(out));
}

}  // namespace

void AddLimitsCommand(CLI::App& app) {
  auto args = std::make_shared<LimitsArgs>();
  CLI::App* cmd = app.add_subcommand(
      "limits",
      "The limits in force in each year of a span, for the chart of a birth moment (Beijing "
      "civil time, or a named zone): one row per year with the year pillar, the nominal age (虚岁) and the "
      "decade, minor-limit and year (流年) palaces");
  cmd->add_option("YEAR", args->year, "Birth year −999 … 9999 (astronomical: 0 is 1 BC)")
      ->type_name("INT")
      ->required();
  cmd->add_option("MONTH", args->month, "Month 1 … 12")->type_name("INT")->required();
  cmd->add_option("DAY", args->day, "Day of the month")->type_name("INT")->required();
  cmd->add_option("HOUR", args->hour, kHourHelp)->type_name("HOUR[:MIN]")->required();
  cmd->add_option("SEX", args->sex, "男 or 女 (omitted: the year palace alone)")->type_name("SEX");
  cmd->add_option("--from", args->from, "First reading year, −999 … 9999")
      ->type_name("Y1")
      ->required();
  cmd->add_option("--to", args->to, "Last reading year; at most 200 years from --from")
      ->type_name("Y2")
      ->required();
  cmd->add_flag("--json", args->json, "One JSON object per year, one a line");
  AddSharedOptions(*cmd, args->shared);
  AddBirthOptions(*cmd, args->birth);
  cmd->footer(kBirthRules);
  cmd->callback([args]() { RunLimits(*args); });
}

}  // namespace yaoyuan::cli
