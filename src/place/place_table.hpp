// SPDX-License-Identifier: MIT
// The place table (tables/places.tsv, generated from GeoNames' cities500 by
// tools/gen_place_table): birthplaces found by name, for the birth options' --place and the
// `places` listing.
//
// A name is looked up under its folded form (place_name.hpp), so that any of a place's names
// in Latin letters or Han characters, Simplified or Traditional, with or without a closing
// 市/县/区, finds it. Of the places that bear it the one of best rank wins: a capital, then a
// seat of a first-level division, of a second, of a third; among places that are no seat the
// most populous, when it holds at least twice the people of the next; a name typed with 县 or
// 区 prefers the places known by it so (长沙县, the county, before 长沙, the city). Places left
// level are refused as ambiguous, with the candidates, and "NAME, DIVISION" picks among them
// (DIVISION: a Chinese division by name, 西藏 or Xizang, or "US-IL", or a country code).
//
// The table is mapped from its file, not read: opening costs a few hundred microseconds and
// the pages a look-up touches; nothing is parsed but the 4 105 characters of the fold.
//
// Threads: a PlaceTable is read-only once open; any number of threads may look up at once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yaoyuan::place {

struct Place {
  long geonamesId = 0;
  std::string spelling;  // the name it was found by, as the table writes it
  std::string name;      // GeoNames' name (Latin)
  std::string hans;      // its Simplified Han name ("" when it has none)
  std::string hant;      // its Traditional Han name ("" when it has none)
  std::string country;   // ISO 3166 code: CN, TW, US …
  std::string admin1;    // GeoNames' first-level division code
  std::string division;  // 新疆, 臺灣, US-IL … (divisions.hpp: DivisionName)
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
  std::string zone;      // the zone births there are recorded in (divisions.hpp: CivilZone)
  std::string geonamesZone;  // the zone GeoNames gives
  int rank = 4;              // 0 capital, 1 … 3 seat of a division of that level, 4 none
  long population = 0;

  // The name to show in Chinese text: its Han name in the script asked for, else the spelling.
  std::string ShownName(bool traditional) const;
};

// A look-up's answer: the place, or why there is none with the candidates (a name several
// places share) or the closest names (a name no place has).
struct PlaceFound {
  std::optional<Place> place;
  std::string message;               // one line, when place is empty
  std::vector<Place> candidates;     // the ambiguous name's places, most populous first
  std::vector<std::string> closest;  // "did you mean": "Ürümqi (13, CN)" …
};

// Longest name looked up, bytes: a longer one is refused before any folding.
inline constexpr std::size_t kMaxPlaceQuery = 256;

class PlaceTable {
 public:
  // The table in the file at `path`; nullptr with `why` set when it cannot be read or is not
  // a place table.
  static std::unique_ptr<PlaceTable> Open(const std::string& path, std::string& why);
  ~PlaceTable();
  PlaceTable(const PlaceTable&) = delete;
  PlaceTable& operator=(const PlaceTable&) = delete;

  // The one place `query` names ("NAME" or "NAME, DIVISION"), as the birth options take it.
  PlaceFound Find(std::string_view query) const;

  // Every place `query` names, then those with a name that begins with it, best rank and
  // most people first, at most `limit`: for listing and for completion as one types.
  std::vector<Place> Search(std::string_view query, std::size_t limit) const;

  // The GeoNames ids of every place `query` names ("NAME" or "NAME, DIVISION"), whatever its
  // rank, in table order without repeats: for finding what was stored under any of their names.
  std::vector<long> Named(std::string_view query) const;

  // The number of places.
  std::size_t size() const { return places_; }

 private:
  PlaceTable() = default;
  std::string Fold(std::string_view name) const;
  Place PlaceAt(std::size_t offset, std::string_view spelling) const;
  // The byte offset of the first key line whose key is not less than `key`.
  std::size_t LowerBound(std::string_view key) const;
  std::vector<Place> Exact(std::string_view key, std::string_view qualifier) const;
  std::vector<std::string> Closest(std::string_view key) const;
  // Whether a place of that country and admin1 code lies in the division named, folded.
  bool InDivision(std::string_view country, std::string_view admin1,
                  std::string_view wanted) const;
  bool PlaceInDivision(std::size_t offset, std::string_view wanted) const;
  // The last character of a name in its Simplified form (0 for none).
  char32_t LastSimplified(std::string_view name) const;

  const char* data_ = nullptr;
  std::size_t length_ = 0;
  std::size_t places_ = 0;
  std::size_t keysBegin_ = 0, keysEnd_ = 0;  // the key lines
  std::vector<std::pair<char32_t, char32_t>> simplified_;  // Traditional → Simplified, sorted
};

}  // namespace yaoyuan::place
