// SPDX-License-Identifier: MIT
// yaoyuan-cli terms YEAR [--json]: the 24 solar terms of a civil year, 小寒 … 冬至, in Beijing
// civil time (UT+8), in either calendar model.
//
// Text: one line per term, "name longitude YYYY-MM-DD HH:MM:SS" (seconds cut, not rounded).
// JSON: an array in time order of {"name", "longitude", "jd", "time"}, "jd" the Beijing civil
// Julian day. Years before 1 are astronomical and printed with a sign and four digits
// (-0099-12-22 is a date of 100 BC).
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "astro/julian.hpp"
#include "astro/sun.hpp"
#include "cli/common.hpp"
#include "cli/json_writer.hpp"
#include "cli/shared_options.hpp"
#include "text/names.hpp"

namespace yaoyuan::cli {

namespace {

// Key k of the solar-term table (1 is the winter solstice of the year before, 2 … 25 run from
// 小寒 to 冬至): its name and apparent longitude (degrees).
std::string_view TermName(int key) {
  return key == 1 ? text::kSolarTerms.back() : text::kSolarTerms[static_cast<std::size_t>(key - 2)];
}

struct TermsOptions {
  std::string year;
  bool json = false;
  SharedOptions shared;
};

void RunTerms(const TermsOptions& options) {
  const int year = ParseInt("YEAR", options.year, -999, 9999);
  // Keys 2 … 25 of the year before's table: the year's own terms (key 1 is not shown).
  SolarTermTable table{};
  for (int key = 2; key <= 25; ++key)
    table[key] = SolarTermJD(year - 1, key, options.shared.calendar);
  if (options.json) {
    nlohmann::ordered_json terms = nlohmann::ordered_json::array();
    for (int key = 2; key <= 25; ++key) {
      terms.push_back({{"schema", kJsonSchema},
                       {"name", TermName(key)},
                       {"longitude", SolarTermLongitude(key)},
                       {"jd", table[key]},
                       {"time", FormatReading(JDE2Date(table[key]).Fields())}});
    }
    std::cout << options.shared.Json(terms.dump()) << '\n';
    return;
  }
  std::string out;
  for (int key = 2; key <= 25; ++key) {
    out += fmt::format("{} {} {}\n", TermName(key), SolarTermLongitude(key),
                       FormatReading(JDE2Date(table[key]).Fields()));
  }
  std::cout << options.shared.Localize(out);
}

}  // namespace

void AddTermsCommand(CLI::App& app) {
  auto options = std::make_shared<TermsOptions>();
  CLI::App* terms = app.add_subcommand(
      "terms",
      "The 24 solar terms of civil year YEAR (小寒 … 冬至), as readings of Beijing civil time "
      "UT+8 (the published calendar counted the days of the lunar years before 1929, but 1900-1911, in Beijing "
      "local mean time, UT+7:45:40)");
  terms->add_option("YEAR", options->year, "Civil year, −999 … 9999 (astronomical: 0 is 1 BC)")
      ->required();
  terms->add_flag("--json", options->json, "Print a JSON array");
  AddSharedOptions(*terms, options->shared);
  terms->callback([options]() { RunTerms(*options); });
}

}  // namespace yaoyuan::cli
