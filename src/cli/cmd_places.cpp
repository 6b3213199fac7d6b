// SPDX-License-Identifier: MIT
// yaoyuan-cli places QUERY [--json] [--limit N]: the places a name finds, for scripts and for
// checking a --place before casting.
//
// Text: one line per place, tab-separated: the name matched, GeoNames' name, the division,
// the country, latitude, longitude, the zone of its civil records, the population, the
// GeoNames id. JSON: {"schema", "query", "places": [BirthplaceJson …]}. The places named QUERY
// come first (the one --place takes at the head, unless the name is ambiguous), then those
// whose name begins with it.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "cli/common.hpp"
#include "cli/json_writer.hpp"
#include "cli/place_option.hpp"
#include "cli/shared_options.hpp"

namespace yaoyuan::cli {

namespace {

// The most places one listing gives.
constexpr int kMaxLimit = 1000;

struct PlacesArgs {
  std::string query;
  std::string limit;
  bool json = false;
  SharedOptions shared;
};

void RunPlaces(const PlacesArgs& args) {
  const int limit = args.limit.empty() ? 20 : ParseInt("--limit", args.limit, 1, kMaxLimit);
  const place::PlaceTable& table = ProgramPlaceTable();
  const std::vector<place::Place> places =
      table.Search(args.query, static_cast<std::size_t>(limit));
  if (places.empty()) throw UsageError("places: " + PlaceFailure(table.Find(args.query)));
  if (args.json) {
    nlohmann::ordered_json out;
    out["schema"] = kJsonSchema;
    out["query"] = args.query;
    out["places"] = nlohmann::ordered_json::array();
    for (const place::Place& p : places) out["places"].push_back(BirthplaceJson(p));
    std::cout << args.shared.Json(out.dump()) << '\n';
    return;
  }
  std::string text;
  for (const place::Place& p : places) {
    text += fmt::format("{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\n", p.spelling, p.name, p.division,
                        p.country, p.latitude, p.longitude, p.zone, p.population, p.geonamesId);
  }
  std::cout << args.shared.Localize(text);
}

}  // namespace

void AddPlacesCommand(CLI::App& app) {
  auto args = std::make_shared<PlacesArgs>();
  CLI::App* cmd = app.add_subcommand(
      "places",
      "The places of GeoNames' cities500 that a name finds, as a birth's place takes it (NAME "
      "or \"NAME, DIVISION\"), then those whose name begins with it: name, division, country, "
      "latitude, longitude, zone, population. Data from GeoNames (geonames.org), CC BY 4.0");
  cmd->add_option("QUERY", args->query,
                  "A place name in Han characters (Simplified or Traditional) or Latin letters, "
                  "with a division after a comma to choose among places of one name")
      ->type_name("NAME")
      ->required();
  cmd->add_option("--limit", args->limit, "At most N places (1 … 1000; default 20)")
      ->type_name("N");
  cmd->add_flag("--json", args->json, "Print one JSON object");
  AddSharedOptions(*cmd, args->shared);
  cmd->callback([args]() { RunPlaces(*args); });
}

}  // namespace yaoyuan::cli
