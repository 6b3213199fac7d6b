// SPDX-License-Identifier: MIT
// yaoyuan-cli solar YEAR MONTH DAY [--leap] [--json]: the civil date of a lunar date.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "cli/common.hpp"
#include "cli/json_writer.hpp"
#include "cli/lunar_input.hpp"
#include "cli/shared_options.hpp"

namespace yaoyuan::cli {

// Converts a lunar date to its civil date and prints it as text or JSON. ParseLunarDate has
// external linkage, so other code can use it too; it parses the text, asks GetSolar for the date
// and turns every rejection into a UsageError. A date it returns therefore lies in the civil years
// −999 … 9999, and RunSolar only has to format it.
SolarDate ParseLunarDate(std::string_view year, std::string_view month, std::string_view day,
                         bool leap, CalendarModel model) {
  // Lunar −1000 reaches into the civil year −999 with its 冬月 and 腊月.
  const int lunarYear = ParseInt("YEAR", year, -1000, 9999);
  // Any integer month and day: GetSolar says why one that is out of range does not exist.
  constexpr int kWide = 1'000'000'000;
  // Month 13 passes here and is left to GetSolar. The bound of one billion still fits a 32-bit
  // int, whose maximum is about 2.1 billion.
  const int lunarMonth = ParseInt("MONTH", month, -kWide, kWide);
  const int lunarDay = ParseInt("DAY", day, -kWide, kWide);
  const SolarResult result = GetSolar(lunarYear, lunarMonth, lunarDay, leap, model);
  // An empty date means there is no such lunar date and message holds the reason; this test must
  // come before the dereference below.
  if (!result.date) throw UsageError(result.message);
  const SolarDate date = *result.date;
  // An accepted lunar year can still cross the civil limits: the first month of lunar −1000 begins
  // in civil −1000, and the last days of lunar 9999 fall in civil 10000.
  if (date.year < -999 || date.year > 9999) {
    throw UsageError(
        fmt::format("lunar {}-{}-{}{} is the civil date {}-{:02}-{:02}, outside the "
                    "civil years −999 … 9999",
                    lunarYear, lunarMonth, lunarDay, leap ? " (leap month)" : "", date.year,
                    date.month, date.day));
  }
  return date;
}

namespace {

struct SolarArgs {
  std::string year, month, day;
  bool leap = false;
  bool json = false;
  SharedOptions shared;
};

void RunSolar(const SolarArgs& args) {
  const SolarDate date =
      ParseLunarDate(args.year, args.month, args.day, args.leap, args.shared.calendar);
  if (args.json) {
    nlohmann::ordered_json out;
    out["schema"] = kJsonSchema;
    out["year"] = date.year;
    out["month"] = date.month;
    out["day"] = date.day;
    std::cout << args.shared.Json(out.dump()) << '\n';
  } else {
    // Only month and day are padded, so the year 618 prints as 618-06-18. The line holds just
    // digits and hyphens, so it needs no Localize.
    std::cout << fmt::format("{}-{:02}-{:02}\n", date.year, date.month, date.day);
  }
}

}  // namespace

void AddSolarCommand(CLI::App& app) {
  // Owned jointly with the callback, which reads the fields once parsing has filled them.
  auto args = std::make_shared<SolarArgs>();
  CLI::App* cmd = app.add_subcommand(
      "solar", "The civil date (Julian before 1582-10-15, Gregorian after) of a lunar date");
  cmd->add_option("YEAR", args->year,
                  "Lunar year −1000 … 9999, named by the civil year in which its 正月 begins")
      ->required();
  cmd->add_option("MONTH", args->month, "Lunar month 1 … 12 (11 冬月, 12 腊月)")->required();
  cmd->add_option("DAY", args->day, "Lunar day 1 … 30")->required();
  cmd->add_flag("--leap", args->leap, "The leap month of that number (闰)");
  cmd->add_flag("--json", args->json, "Print one JSON object");
  AddSharedOptions(*cmd, args->shared);
  cmd->callback([args]() { RunSolar(*args); });
}

}  // namespace yaoyuan::cli
