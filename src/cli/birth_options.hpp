// SPDX-License-Identifier: MIT
// The birth options of the commands that take a birth moment: --tz, --fold, --longitude,
// --solar-time, --zi, and HOUR:MIN in place of HOUR.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "astro/calendar_model.hpp"
#include "birth/birth.hpp"
#include "chart/chart_text.hpp"
#include "cli/chart_output.hpp"
#include "place/place_table.hpp"
#include "text/script.hpp"

namespace CLI {
class App;
}

namespace yaoyuan::cli {

struct BirthOptions {
  std::string tz, fold, longitude, solarTime, zi;
  // --place: a birthplace by name, standing for --longitude and --tz where they are not given.
  std::string place;
  // Whether any was given.
  bool any() const {
    return !tz.empty() || !fold.empty() || !longitude.empty() || !solarTime.empty() ||
           !zi.empty() || !place.empty();
  }
};

// Registers the six options on a command; `options` must outlive the parse.
void AddBirthOptions(CLI::App& command, BirthOptions& options);

// The help text that says which reading decides what, for the commands' footers.
extern const char* const kBirthRules;
// The help of the HOUR argument of the commands that take these options.
extern const char* const kHourHelp;

// The options checked once for many readings (a batch): the zone looked up once.
class BirthSetting {
 public:
  // Throws UsageError naming the option at fault. The script is that of the centre text's
  // line that names a --place.
  explicit BirthSetting(const BirthOptions& options, CalendarModel model,
                        text::Script script = text::Script::kHans);

  // The place --place named, if it was given.
  const std::optional<place::Place>& place() const { return place_; }

  // Whether a reading with these options and no minutes is today's plain reading.
  bool plain() const { return plain_; }

  // A typed date (already checked), hour text ("13" or "13:05") under these options. Throws
  // UsageError for a bad hour or a reading the zone skipped or repeated.
  ResolvedBirth Resolve(int year, int month, int day, std::string_view hour) const;

 private:
  BirthReading base_;
  BirthZone zone_;
  CalendarModel model_;
  bool plain_ = true;
  std::optional<place::Place> place_;
  std::string placeCaption_;
};

// The chart of a typed moment and sex under the options, as chart, limits and a picture show
// it: a plain reading (these options plain, no minutes) gives the plain Beijing-time chart, any
// other the chart of the reading placed in time, with the caption that names the readings used
// — which it also gives back in `placed`. Throws UsageError as Resolve does.
ChartView BirthChartView(const BirthSetting& setting, const BirthInput& input,
                         CalendarModel model, std::optional<ResolvedBirth>* placed = nullptr);

// The command line's form of a library message ("longitude: …" → "--longitude: …").
std::string OptionMessage(const std::string& message);

// "birth" of chart --json: the reading typed, the zone, the offset in force, the UTC and
// Beijing readings, with daylight saving the zone's standard-time reading, and with a longitude the mean and true solar readings and the equation of
// time; the reading that decided day, hour and lunar date.
// With a --place, "place" (BirthplaceJson) last.
nlohmann::ordered_json BirthJson(const ResolvedBirth& birth,
                                 const std::optional<place::Place>& place = std::nullopt);

}  // namespace yaoyuan::cli
