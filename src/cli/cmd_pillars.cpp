// yaoyuan-cli pillars YEAR MONTH DAY HOUR [--json]: the four pillars of a birth moment.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "cli/chart_output.hpp"
#include "cli/common.hpp"
#include "cli/json_output.hpp"
#include "cli/shared_options.hpp"
#include "ganzhi/gz.hpp"

namespace yaoyuan::cli {

namespace {

struct PillarsArgs {
  std::string year, month, day, hour;
  bool json = false;
  SharedOptions shared;
};

void RunPillars(const PillarsArgs& args) {
  const BirthInput input = ParseBirthInput(args.year, args.month, args.day, args.hour);
  const GanZhi p = NewGanZhi(input.year, input.month, input.day, input.hour, args.shared.calendar);
  if (args.json) {
    std::cout << args.shared.Json(WithSchema(PillarsJson(p.YGZ, p.MGZ, p.DGZ, p.HGZ)).dump())
              << '\n';
  } else {
    std::cout << args.shared.Localize(p.YGZ + ' ' + p.MGZ + ' ' + p.DGZ + ' ' + p.HGZ) << '\n';
  }
}

}  // namespace

void AddPillarsCommand(CLI::App& app) {
  auto args = std::make_shared<PillarsArgs>();
  CLI::App* cmd = app.add_subcommand(
      "pillars", "The year, month, day and hour pillars of a birth moment (Beijing civil time)");
  cmd->add_option("YEAR", args->year, "Year −999 … 9999 (astronomical: 0 is 1 BC)")
      ->type_name("INT")
      ->required();
  cmd->add_option("MONTH", args->month, "Month 1 … 12")->type_name("INT")->required();
  cmd->add_option("DAY", args->day, "Day of the month")->type_name("INT")->required();
  cmd->add_option("HOUR", args->hour, "Hour 0 … 24 (24 is the 子 hour of the same date)")
      ->type_name("INT")
      ->required();
  cmd->add_flag("--json", args->json, "Print one JSON object");
  AddSharedOptions(*cmd, args->shared);
  cmd->callback([args]() { RunPillars(*args); });
}

}  // namespace yaoyuan::cli
