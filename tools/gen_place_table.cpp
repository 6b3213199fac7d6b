// SPDX-License-Identifier: MIT
// Generates the place table of the place layer, src/place/tables/places.tsv, from GeoNames'
// cities500 (data/geonames/cities500.txt.xz, read decompressed from standard input) and
// OpenCC's characters (data/opencc/TSCharacters.txt, Traditional to Simplified, for the fold;
// STCharacters.txt, for a Traditional name GeoNames does not give).
//
// Usage: xz -dc data/geonames/cities500.txt.xz |
//            gen_place_table TSCHARACTERS STCHARACTERS > places.tsv
// Exits 1 with a message on bad data.
//
// The table is text in four sections (the reader is src/place/place_table.cpp), after a line
// "@sections P K E" that gives the byte offsets of the @places, @keys and @end lines (ten
// digits each, so that the reader finds them without reading what lies between):
//   @fold N    Traditional character, tab, its Simplified form; sorted by the first field
//   @places N  one line per place: GeoNames id, latitude, longitude (degrees, as published),
//              country (ISO 3166), first-level division code, rank (0 capital, 1 seat of a
//              first-level division, 2 of a second, 3 of a third, 4 none), population, zone
//              (IANA, as GeoNames gives it), name, Simplified name, Traditional name
//   @keys N    a folded name (place/place_name.hpp), the byte offset of its place's line in
//              the file, and the spelling it was folded from when that is not the place's
//              name; sorted by key, then rank, then population (largest first), then id
//   @end
// Names kept: the name and its ASCII form, every alternate name written in Han characters
// only, and for capitals, first-level seats and places of 100 000 people or more the
// alternates written in Latin letters (New York for New York City, Peking …).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "place/place_name.hpp"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace {

using yaoyuan::place::AppendUtf8;
using yaoyuan::place::DecodeUtf8;
using yaoyuan::place::FoldPlaceName;
using yaoyuan::place::IsHanName;
using yaoyuan::place::IsLatinName;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "gen_place_table: %s\n", message.c_str());
  std::exit(1);
}

// Latin alternate names are kept for places of at least this many people.
constexpr long kLatinAlternatesPopulation = 100000;

std::vector<std::string_view> Split(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(separator, start);
    fields.push_back(line.substr(start, end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

int Rank(std::string_view featureCode) {
  if (featureCode == "PPLC") return 0;
  if (featureCode == "PPLA") return 1;
  if (featureCode == "PPLA2") return 2;
  if (featureCode == "PPLA3") return 3;
  return 4;
}

struct Key {
  std::string key;
  int rank;
  long population;
  long id;
  std::size_t place;  // index into the places
  std::string spelling;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    Fail("usage: gen_place_table TSCHARACTERS STCHARACTERS < cities500.txt > places.tsv");
  }
  std::map<char32_t, char32_t> simplifiedOf;
  std::vector<std::pair<std::string, std::string>> foldLines;
  {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) Fail(std::string("cannot read ") + argv[1]);
    std::string line;
    while (std::getline(in, line)) {
      const std::vector<std::string_view> f = Split(line, '\t');
      if (f.size() != 2) Fail("bad line in " + std::string(argv[1]) + ": " + line);
      std::u32string from, to;
      const std::string_view first = f[1].substr(0, f[1].find(' '));
      if (!DecodeUtf8(f[0], from) || !DecodeUtf8(first, to) || from.size() != 1 || to.size() != 1)
        Fail("not one character to one: " + line);
      if (from[0] == to[0]) continue;
      simplifiedOf[from[0]] = to[0];
      foldLines.emplace_back(std::string(f[0]), std::string(first));
    }
  }
  std::sort(foldLines.begin(), foldLines.end());
  const yaoyuan::place::SimplifiedOf simplified = [&](char32_t c) {
    const auto found = simplifiedOf.find(c);
    return found == simplifiedOf.end() ? c : found->second;
  };
  // The Traditional form character by character, from STCharacters' first candidates.
  std::map<char32_t, char32_t> traditionalOf;
  {
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) Fail(std::string("cannot read ") + argv[2]);
    std::string line;
    while (std::getline(in, line)) {
      const std::vector<std::string_view> f = Split(line, '\t');
      std::u32string from, to;
      if (f.size() != 2 || !DecodeUtf8(f[0], from) ||
          !DecodeUtf8(f[1].substr(0, f[1].find(' ')), to) || from.size() != 1 || to.size() != 1)
        Fail("bad line in " + std::string(argv[2]) + ": " + line);
      traditionalOf[from[0]] = to[0];
    }
  }
  const auto traditionalize = [&](std::string_view name) {
    std::u32string code;
    DecodeUtf8(name, code);
    std::string out;
    for (const char32_t c : code) {
      const auto found = traditionalOf.find(c);
      AppendUtf8(out, found == traditionalOf.end() ? c : found->second);
    }
    return out;
  };
  // The Simplified form character by character, without the folding of spaces and suffixes.
  const auto simplify = [&](std::string_view name) {
    std::u32string code;
    DecodeUtf8(name, code);
    std::string out;
    for (const char32_t c : code) AppendUtf8(out, simplified(c));
    return out;
  };

  std::vector<std::string> places;
  std::vector<Key> keys;
  std::string line;
  long lineNumber = 0;
  while (std::getline(std::cin, line)) {
    ++lineNumber;
    const std::vector<std::string_view> f = Split(line, '\t');
    if (f.size() != 19) Fail("line " + std::to_string(lineNumber) + " has not 19 fields");
    const long id = std::atol(std::string(f[0]).c_str());
    const std::string_view name = f[1], ascii = f[2], country = f[8], admin1 = f[10], zone = f[17];
    const int rank = Rank(f[7]);
    const long population = std::atol(std::string(f[14]).c_str());
    if (id <= 0 || name.empty() || country.size() != 2 || zone.empty())
      Fail("line " + std::to_string(lineNumber) + " lacks an id, name, country or zone");
    const std::vector<std::string_view> alternates = Split(f[3], ',');
    // A Simplified name without its closing 市, 县 or 区 is preferred (台北 before 台北市);
    // the Traditional one is the alternate of the same characters, or else the Simplified
    // one written character by character in OpenCC's first Traditional form.
    std::string hans, hant;
    for (const bool bare : {true, false}) {
      for (const std::string_view a : alternates) {
        if (!IsHanName(a) || simplify(a) != a || !hans.empty()) continue;
        if (bare && FoldPlaceName(a, simplified) != a) continue;
        hans = a;
      }
    }
    for (const std::string_view a : alternates) {
      if (hans.empty() && IsHanName(a)) hans = simplify(a);
    }
    for (const std::string_view a : alternates) {
      if (IsHanName(a) && a != hans && simplify(a) == hans && hant.empty()) hant = a;
    }
    if (hant.empty() && !hans.empty()) hant = traditionalize(hans);

    std::vector<std::string_view> spellings = {name, ascii};
    for (const std::string_view a : alternates) {
      if (IsHanName(a) ||
          (IsLatinName(a) && (rank <= 1 || population >= kLatinAlternatesPopulation)))
        spellings.push_back(a);
    }
    std::set<std::string> seen;
    for (const std::string_view s : spellings) {
      std::string key = FoldPlaceName(s, simplified);
      if (key.empty() || key.find('\t') != std::string::npos || !seen.insert(key).second) continue;
      keys.push_back(Key{std::move(key), rank, population, id, places.size(),
                         s == name ? std::string() : std::string(s)});
    }
    std::ostringstream row;
    row << id << '\t' << f[4] << '\t' << f[5] << '\t' << country << '\t' << admin1 << '\t' << rank
        << '\t' << population << '\t' << zone << '\t' << name << '\t' << hans << '\t' << hant
        << '\n';
    places.push_back(row.str());
  }
  if (places.empty()) Fail("no places on standard input");
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.population != b.population) return a.population > b.population;
    return a.id < b.id;
  });

  std::string out =
      "# The place table of yaoyuan-cli (--place, places): generated by tools/gen_place_table\n"
      "# from data/geonames/cities500.txt.xz and data/opencc/. Do not edit:\n"
      "# run the generator (see its header for the sections).\n"
      "# Data from GeoNames (geonames.org), CC BY 4.0.\n";
  const std::size_t sectionsAt = out.size() + std::string_view("@sections ").size();
  out += "@sections 0000000000 0000000000 0000000000\n";
  out += "@fold " + std::to_string(foldLines.size()) + "\n";
  for (const auto& [from, to] : foldLines) out += from + "\t" + to + "\n";
  const std::size_t placesAt = out.size();
  out += "@places " + std::to_string(places.size()) + "\n";
  std::vector<std::size_t> offsets;
  for (const std::string& p : places) {
    offsets.push_back(out.size());
    out += p;
  }
  const std::size_t keysAt = out.size();
  out += "@keys " + std::to_string(keys.size()) + "\n";
  for (const Key& k : keys) {
    out += k.key + "\t" + std::to_string(offsets[k.place]) + "\t" + k.spelling + "\n";
  }
  const std::size_t endAt = out.size();
  out += "@end\n";
  char sections[34];
  std::snprintf(sections, sizeof sections, "%010zu %010zu %010zu", placesAt, keysAt, endAt);
  out.replace(sectionsAt, 32, sections);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
