// SPDX-License-Identifier: MIT
#include "cli/place_option.hpp"

#include <cmath>
#include <memory>
#include <mutex>

#include <fmt/format.h>

#include "cli/common.hpp"
#include "cli/modules/program_module.hpp"
#include "cli/output.hpp"
#include "place/divisions.hpp"
#include "text/names.hpp"

namespace yaoyuan::cli {

namespace {

// Finds and opens the place table at most once per process, then serves look-ups by name and turns
// their results into error text, JSON or a caption. The first call of ProgramPlaceTable tries the
// possible locations, and its outcome, table or failure reason, is kept in statics for later
// calls. FindPlaceOption goes through that table and hands a look-up without a single place to
// PlaceFailure for the wording of its UsageError.
constexpr const char* kTableFile = "places.tsv";
// Candidates and closest names an error line shows (the line is cut at 300 characters).
constexpr std::size_t kShownInMessage = 5;

std::unique_ptr<place::PlaceTable> OpenProgramTable(std::string& why) {
  const std::string folder = ProgramFolder();
  if (folder.empty()) {
    why = "cannot find the place table: no program path";
    return nullptr;
  }
  std::string installed = folder + "/" + YAOYUAN_PLACE_TABLE_DIR + "/" + kTableFile;
  // The folder of the program comes first, so a table there wins over the installed one. When both
  // fail, `why` keeps only the reason of the installed path.
  for (const std::string& candidate : {folder + "/" + kTableFile, installed}) {
    std::string failed;
    if (auto table = place::PlaceTable::Open(candidate, failed)) return table;
    why = failed;
  }
  return nullptr;
}

}  // namespace

const place::PlaceTable& ProgramPlaceTable() {
  static std::once_flag opened;
  static std::unique_ptr<place::PlaceTable> table;
  static std::string why;
  // A null result also counts as done: the table is not tried again, and later calls throw with
  // the same stored reason.
  std::call_once(opened, [] { table = OpenProgramTable(why); });
  if (table == nullptr) throw SystemFailure("the place table: " + why);
  return *table;
}

std::string ShownLongitude(double longitude) {
  // The sign becomes the letter, so -0.1276 gives "0.1276°W"; zero counts as east.
  return fmt::format("{}°{}", std::fabs(longitude), longitude < 0 ? 'W' : 'E');
}

place::Place FindPlaceOption(std::string_view query) {
  place::PlaceFound found = ProgramPlaceTable().Find(query);
  if (found.place) return std::move(*found.place);
  throw UsageError("--place: " + PlaceFailure(found));
}

std::string PlaceFailure(const place::PlaceFound& found) {
  std::string message = found.message;
  // Candidates take precedence; the closest names are shown only when there are none.
  if (!found.candidates.empty()) {
    message += "; places of that name:";
    for (std::size_t i = 0; i < found.candidates.size() && i < kShownInMessage; ++i) {
      const place::Place& c = found.candidates[i];
      message += fmt::format("{} {} ({}, {}, {})", i == 0 ? "" : ";", c.spelling, c.division,
                             c.country, ShownLongitude(c.longitude));
    }
    // With seven candidates, five are listed and this mark tells that more exist.
    if (found.candidates.size() > kShownInMessage) message += " …";
  } else if (!found.closest.empty()) {
    message += "; did you mean";
    for (std::size_t i = 0; i < found.closest.size() && i < kShownInMessage; ++i) {
      message += (i == 0 ? " " : ", ") + found.closest[i];
    }
    message += "?";
  }
  return message;
}

nlohmann::ordered_json BirthplaceJson(const place::Place& p) {
  nlohmann::ordered_json out;
  out["name"] = p.spelling;
  out["division"] = p.division;
  out["country"] = p.country;
  out["latitude"] = p.latitude;
  out["longitude"] = p.longitude;
  out["zone"] = p.zone;
  out["geonames_zone"] = p.geonamesZone;
  out["population"] = p.population;
  out["geonames_id"] = p.geonamesId;
  return out;
}

std::string PlaceCaption(const place::Place& p, text::Script script) {
  const bool traditional = script == text::Script::kHant;
  // A Chinese division by its short name; any other as ISO code and division code.
  return std::string(text::kBirthplace) + " " + p.ShownName(traditional) + "（" +
         place::DivisionName(p.country, p.admin1, traditional) + "）";
}

}  // namespace yaoyuan::cli
