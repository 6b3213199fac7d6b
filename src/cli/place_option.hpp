// SPDX-License-Identifier: MIT
// --place NAME and `places`: the place table found beside the program (the build tree) or in
// the data folder where it is installed relative to the program, mapped on the first look-up
// only, so that a command without a place never opens it.
//
// Threads: ProgramPlaceTable may be called from several threads at once (it is opened once).
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "place/place_table.hpp"
#include "text/script.hpp"

namespace yaoyuan::cli {

// The program's place table. Throws SystemFailure when it is not installed or not readable.
const place::PlaceTable& ProgramPlaceTable();

// The one place that --place `query` names. Throws UsageError, on one line, naming the
// candidates of an ambiguous name or the closest names of an unknown one.
place::Place FindPlaceOption(std::string_view query);

// Why a look-up found no one place, on one line: its message, then the candidates (name,
// division, country, longitude) or the closest names.
std::string PlaceFailure(const place::PlaceFound& found);

// A place as chart --json's "birth" and `places --json` write it: the name matched, its
// division, country, latitude, longitude, the zone of its civil records, the zone GeoNames
// gives, its population and GeoNames id.
nlohmann::ordered_json BirthplaceJson(const place::Place& place);

// The centre text's line of a birthplace: "出生地 乌鲁木齐（新疆）", in the script given.
std::string PlaceCaption(const place::Place& place, text::Script script);

// "87.60046°E" of a longitude, as the candidates of an ambiguous name show it.
std::string ShownLongitude(double longitude);

}  // namespace yaoyuan::cli
