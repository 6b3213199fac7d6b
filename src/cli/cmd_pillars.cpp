// SPDX-License-Identifier: MIT
// yaoyuan-cli pillars YEAR MONTH DAY HOUR[:MIN] [--json] [--tz ZONE] [--longitude L] …: the
// four pillars of a birth moment.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "astro/almanac.hpp"
#include "cli/birth_options.hpp"
#include "cli/chart_output.hpp"
#include "cli/common.hpp"
#include "cli/json_writer.hpp"
#include "cli/shared_options.hpp"
#include "ganzhi/birth_moment.hpp"
#include "ganzhi/gz.hpp"

namespace yaoyuan::cli {

namespace {

struct PillarsArgs {
  std::string year, month, day, hour;
  bool json = false;
  SharedOptions shared;
  BirthOptions birth;
};

// Takes one of two routes to the pillars. A bare whole hour with no birth options goes straight to
// NewGanZhi; anything else is first resolved to a moment, and the pillars are computed from that.
void RunPillars(const PillarsArgs& args) {
  const BirthInput input = ParseBirthInput(args.year, args.month, args.day, args.hour);
  const BirthSetting setting(args.birth, args.shared.calendar, args.shared.script);
  // Stays empty on the direct route, and that is what later leaves "birth" out of the JSON.
  std::optional<ResolvedBirth> birth;
  GanZhi p;
  // A negative minute means that none was typed. With no birth options, hour 14 takes the direct
  // route, while 14:30 has minute 30 and is resolved.
  if (setting.plain() && input.minute < 0) {
    p = NewGanZhi(input.year, input.month, input.day, input.hour, args.shared.calendar);
  } else {
    // Takes the hour as typed, since input.hour alone would lose the minutes.
    birth = setting.Resolve(input.year, input.month, input.day, input.hourText);
    // Uses the same calendar model as the setting above, so the resolved moment and its pillars
    // rest on one model.
    Almanac almanac(args.shared.calendar);
    p = NewGanZhi(almanac, birth->moment);
  }
  if (args.json) {
    std::string line;
    JsonWriter json(line);
    json.BeginDocument()
        .Member("year", p.YGZ)
        .Member("month", p.MGZ)
        .Member("day", p.DGZ)
        .Member("hour", p.HGZ);
    // BirthJson is already serialized by dump(), so Raw inserts it as a nested object; it has to
    // follow its Key directly and come before EndObject.
    if (birth) json.Key("birth").Raw(BirthJson(*birth, setting.place()).dump());
    json.EndObject();
    line += '\n';
    std::cout << args.shared.Json(line);
  } else {
    std::cout << args.shared.Localize(p.YGZ + ' ' + p.MGZ + ' ' + p.DGZ + ' ' + p.HGZ) << '\n';
  }
}

}  // namespace

void AddPillarsCommand(CLI::App& app) {
  // Shared with the callback, which runs after this function has returned and reads the fields the
  // options filled.
  auto args = std::make_shared<PillarsArgs>();
  CLI::App* cmd = app.add_subcommand("pillars",
                                     "The year, month, day and hour pillars of a birth moment "
                                     "(Beijing civil time, or a named zone)");
  cmd->add_option("YEAR", args->year, "Year −999 … 9999 (astronomical: 0 is 1 BC)")
      ->type_name("INT")
      ->required();
  cmd->add_option("MONTH", args->month, "Month 1 … 12")->type_name("INT")->required();
  cmd->add_option("DAY", args->day, "Day of the month")->type_name("INT")->required();
  cmd->add_option("HOUR", args->hour, kHourHelp)
      ->type_name("HOUR[:MIN]")
      ->required();
  cmd->add_flag("--json", args->json,
                "Print one JSON object (with \"birth\" when the reading has a zone, a "
                "longitude, minutes or --zi)");
  AddSharedOptions(*cmd, args->shared);
  AddBirthOptions(*cmd, args->birth);
  cmd->footer(kBirthRules);
  cmd->callback([args]() { RunPillars(*args); });
}

}  // namespace yaoyuan::cli
