// SPDX-License-Identifier: MIT
// `lunar YEAR MONTH DAY [--json]`: the Chinese lunar date of a civil date.
// `moons YEAR [--json]`: the new moons whose Beijing civil date lies in the civil year.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "astro/julian.hpp"
#include "astro/lunar.hpp"
#include "astro/moon.hpp"
#include "cli/common.hpp"
#include "cli/json_writer.hpp"
#include "cli/shared_options.hpp"

namespace yaoyuan::cli {

namespace {

// The numbers stay text until RunLunar converts them with ParseInt, so a malformed one gives a
// UsageError that names the argument.
struct LunarArgs {
  std::string year;
  std::string month;
  std::string day;
  bool json = false;
  SharedOptions shared;
};

struct MoonsArgs {
  std::string year;
  bool json = false;
  SharedOptions shared;
};

void RunLunar(const LunarArgs& args) {
  // The ranges come first and the date as a whole after them: 2023 2 30 passes all three ParseInt
  // calls, and only CheckCivilDate rejects it. GetLunar must come after both.
  const int year = ParseInt("YEAR", args.year, -999, 9999);
  const int month = ParseInt("MONTH", args.month, 1, 12);
  const int day = ParseInt("DAY", args.day, 1, 31);
  CheckCivilDate(year, month, day);
  const LunarDate date = GetLunar(year, month, day, args.shared.calendar);
  if (args.json) {
    // ordered_json prints members in the order they are assigned, so moving an assignment changes
    // the output.
    nlohmann::ordered_json out;
    out["schema"] = kJsonSchema;
    out["month"] = date.month;
    out["day"] = date.day;
    out["leap"] = date.leap;
    out["text"] = date.text;
    std::cout << args.shared.Json(out.dump()) << '\n';
  } else {
    std::cout << args.shared.Localize(
        fmt::format("{} month={} day={} leap={}\n", date.text, date.month, date.day, date.leap));
  }
}

void RunMoons(const MoonsArgs& args) {
  const int year = ParseInt("YEAR", args.year, -999, 9999);
  const std::vector<double> moons = NewMoonsOfYear(year, args.shared.calendar);
  if (args.json) {
    // Made an array explicitly: a default-constructed value is null, and an empty list of moons
    // would print as null instead of [].
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (double jd : moons) {
      nlohmann::ordered_json entry;
      entry["schema"] = kJsonSchema;
      entry["jd"] = jd;
      // FormatReading cuts the seconds, so "jd" carries the finer value and "time" can lie up to a
      // second before it.
      entry["time"] = FormatReading(JDE2Date(jd).Fields());
      out.push_back(entry);
    }
    std::cout << args.shared.Json(out.dump()) << '\n';
  } else {
    // A reading is digits and punctuation with no Chinese text, so these lines skip Localize.
    for (double jd : moons)
      std::cout << FormatReading(JDE2Date(jd).Fields()) << '\n';
  }
}

}  // namespace

// The options store into the argument structs by reference and the callbacks run during parsing,
// after this function has returned. Each lambda therefore captures its shared_ptr by value, which
// keeps the struct alive; capturing by reference would leave it dangling.
void AddLunarCommands(CLI::App& app) {
  auto lunar_args = std::make_shared<LunarArgs>();
  CLI::App* lunar = app.add_subcommand(
      "lunar", "The Chinese lunar date (month, day, leap flag, text) of a civil date");
  lunar->add_option("YEAR", lunar_args->year, "civil year, −999 … 9999")->required();
  lunar->add_option("MONTH", lunar_args->month, "month, 1 … 12")->required();
  lunar->add_option("DAY", lunar_args->day, "day of the month")->required();
  lunar->add_flag("--json", lunar_args->json, "print a JSON object");
  AddSharedOptions(*lunar, lunar_args->shared);
  lunar->callback([lunar_args]() { RunLunar(*lunar_args); });

  // A struct of its own, so shared options given to one subcommand do not reach the other.
  auto moons_args = std::make_shared<MoonsArgs>();
  CLI::App* moons = app.add_subcommand(
      "moons",
      "The new moons whose civil date lies in the year, as readings of Beijing civil time "
      "UT+8 (the published calendar counted the days of the lunar years before 1929, but 1900-1911, in Beijing "
      "local mean time, UT+7:45:40)");
  moons->add_option("YEAR", moons_args->year, "civil year, −999 … 9999")->required();
  moons->add_flag("--json", moons_args->json, "print a JSON array");
  AddSharedOptions(*moons, moons_args->shared);
  moons->callback([moons_args]() { RunMoons(*moons_args); });
}

}  // namespace yaoyuan::cli
