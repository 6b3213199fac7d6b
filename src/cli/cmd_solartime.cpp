// SPDX-License-Identifier: MIT
// yaoyuan-cli solartime YEAR MONTH DAY HOUR[:MIN] [--tz ZONE] --longitude L [--json]: the
// instant of a reading, its Beijing reading and the local mean and true solar readings.
#include <CLI/CLI.hpp>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "cli/birth_options.hpp"
#include "cli/chart_output.hpp"
#include "cli/common.hpp"
#include "cli/json_writer.hpp"
#include "cli/place_option.hpp"
#include "cli/shared_options.hpp"
#include "text/names.hpp"

namespace yaoyuan::cli {

namespace {

struct SolarTimeArgs {
  std::string year, month, day, hour;
  bool json = false;
  SharedOptions shared;
  BirthOptions birth;
};

// "-3分42.9秒" of an equation of time in seconds, to the tenth of a second.
std::string ChineseEquationOfTime(double seconds) {
  // Rounds to whole tenths before splitting, so a carry reaches the minutes: 59.96 s becomes 600
  // tenths, giving 1 minute and 0.0 seconds, where splitting first would give 0 minutes and 60.0
  // seconds. For -222.9 s the 2229 tenths give 3 minutes, and the remaining 429 tenths give 42.9
  // seconds.
  const double tenths = std::round(std::fabs(seconds) * 10);
  const auto minutes = static_cast<long>(tenths / 600);
  const double rest = (tenths - static_cast<double>(minutes) * 600) / 10;
  // The sign comes from the original value, because fabs removed it from the parts.
  return fmt::format("{}{}{}{:.1f}{}", seconds < 0 ? "-" : "+", minutes, text::kMinute, rest,
                     text::kSecond);
}

void RunSolarTime(const SolarTimeArgs& args) {
  const BirthInput input = ParseBirthInput(args.year, args.month, args.day, args.hour);
  // Either source of a longitude will do, so the parser cannot mark one option as required and the
  // test is made here. The text output below dereferences meanSolar and trueSolar without a check
  // and relies on it.
  if (args.birth.longitude.empty() && args.birth.place.empty()) {
    throw UsageError("--longitude is required");
  }
  const BirthSetting setting(args.birth, args.shared.calendar, args.shared.script);
  const ResolvedBirth birth = setting.Resolve(input.year, input.month, input.day, input.hourText);
  if (args.json) {
    nlohmann::ordered_json out;
    out["schema"] = kJsonSchema;
    // Kept in a named, non-const variable: items() refers to the object it iterates, so it must
    // outlive the loop, and the loop moves the values out. The members land at the top level after
    // "schema", not nested under "birth" as in the pillars command.
    nlohmann::ordered_json members = BirthJson(birth, setting.place());
    for (auto& [key, value] : members.items())
      out[key] = std::move(value);
    std::cout << args.shared.Json(out.dump()) << '\n';
    return;
  }
  // Labels padded to eight columns (a Chinese character takes two).
  const auto label = [](std::string_view word, std::size_t spaces) {
    // The caller gives the spaces because the byte length of UTF-8 text says nothing of its width.
    // A four-character word takes 8 columns plus 1 space, a two-character word 4 plus 5, and "UTC"
    // 3 plus 6, so the values all start in the tenth column.
    return std::string(word) + std::string(spaces, ' ');
  };
  // The whole text is gathered here and written once at the end, so an exception on the way leaves
  // standard output untouched.
  std::string out;
  if (setting.place()) out += PlaceCaption(*setting.place(), args.shared.script) + "\n";
  // An empty zone means the reading named none, and the line is left out.
  if (!birth.reading.zone.empty()) {
    out += fmt::format("{}{} UTC{}{}\n", label(text::kTimeZone, 5), birth.reading.zone,
                       FormatUtcOffset(birth.offsetSeconds),
                       birth.daylightSaving ? " " + std::string(text::kDaylightSaving) : "");
  }
  out += fmt::format("UTC      {}\n", FormatReading(birth.utc.Fields()));
  out += fmt::format("{}{}\n", label(text::kBeijingTime, 1), FormatReading(birth.beijing.Fields()));
  out += fmt::format("{}{}\n", label(text::kMeanSolarTime, 1),
                     FormatReading(birth.meanSolar->Fields()));
  out += fmt::format("{}{}\n", label(text::kTrueSolarTime, 1),
                     FormatReading(birth.trueSolar->Fields()));
  // Shows the same quantity twice, in minutes and seconds and in plain seconds. The explicit round
  // uses the rule of ChineseEquationOfTime, so the two agree on ties: 0.25 gives 0.3 in both,
  // whereas formatting alone may settle it differently.
  out += fmt::format("{}{} ({:.1f} s)\n", label(text::kEquationOfTimeWord, 5),
                     ChineseEquationOfTime(birth.equationOfTime),
                     std::round(birth.equationOfTime * 10) / 10);
  std::cout << args.shared.Localize(out);
}

}  // namespace

void AddSolarTimeCommand(CLI::App& app) {
  auto args = std::make_shared<SolarTimeArgs>();
  CLI::App* cmd = app.add_subcommand(
      "solartime",
      "The instant of a civil reading (UTC), its Beijing reading, and the local mean and true "
      "solar readings at a longitude, with the equation of time (true − mean solar time)");
  cmd->add_option("YEAR", args->year, "Year −999 … 9999 (astronomical: 0 is 1 BC)")
      ->type_name("INT")
      ->required();
  cmd->add_option("MONTH", args->month, "Month 1 … 12")->type_name("INT")->required();
  cmd->add_option("DAY", args->day, "Day of the month")->type_name("INT")->required();
  cmd->add_option("HOUR", args->hour, "HOUR:MIN (or a whole hour 0 … 24)")
      ->type_name("HOUR[:MIN]")
      ->required();
  // These birth options are registered one by one instead of through AddBirthOptions, so the other
  // fields of args->birth keep their defaults.
  cmd->add_option("--tz", args->birth.tz,
                  "The zone whose civil time the reading is (IANA name or offset such as "
                  "+08:00); omitted: Beijing civil time, UT+8")
      ->type_name("ZONE");
  cmd->add_option("--fold", args->birth.fold,
                  "A reading the clocks repeated: its earlier or later instant")
      ->type_name("earlier|later");
  // Not marked required, since --place can stand in for it; RunSolarTime rejects a call that has
  // neither.
  cmd->add_option("--longitude", args->birth.longitude,
                  "The place's longitude, degrees east positive: 87.6, 87.6E, 74W, 121°28'E")
      ->type_name("L");
  cmd->add_option("--place", args->birth.place,
                  "The place by name (喀什, Ürümqi, Taipei, \"Springfield, US-IL\"): its longitude and "
                  "zone (Beijing time in China) stand for --longitude and --tz unless given")
      ->type_name("NAME");
  cmd->add_flag("--json", args->json, "Print one JSON object");
  AddSharedOptions(*cmd, args->shared);
  cmd->callback([args]() { RunSolarTime(*args); });
}

}  // namespace yaoyuan::cli
