// SPDX-License-Identifier: MIT
#include "chart/year_limits.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <string_view>

#include "ganzhi/gz.hpp"
#include "ganzhi/pub.hpp"
#include "text/names.hpp"

namespace yaoyuan {

namespace {

// Decades stand in a palace for ages 1 … 120, minor limits for 1 … 96.
constexpr int kLastDecadeAge = 120;
constexpr int kLastMinorAge = 96;

// The integers of a label, separated by `separator` ("21-30" by '-', "3,15,…" by ',').
std::vector<int> Numbers(std::string_view label, char separator) {
  std::vector<int> numbers;
  while (!label.empty()) {
    // Without a further separator find gives npos, which min turns into the length of the rest:
    // "21-30" yields "21", then "30".
    const std::size_t end = std::min(label.find(separator), label.size());
    int value = 0;
    const auto [ptr, error] = std::from_chars(label.data(), label.data() + end, value);
    // A piece counts only if it is a number to its last character; an empty, mixed or overflowing
    // piece is dropped.
    if (error == std::errc() && ptr == label.data() + end) numbers.push_back(value);
    // Skips the separator as well; min keeps the last piece from removing more than is left.
    label.remove_prefix(std::min(end + 1, label.size()));
  }
  return numbers;
}

// A branch missing from Mgmap keeps its own text and gets an empty palace name.
ReadPalace PalaceAt(const Yaoyuan& chart, const std::string& branch) {
  const auto it = chart.Mgmap.find(branch);
  return {branch, it != chart.Mgmap.end() ? it->second : std::string()};
}

std::string PalaceWords(std::string_view tag, const std::optional<ReadPalace>& palace) {
  std::string words(tag);
  if (!palace) return words + std::string(text::kNone);
  return words + palace->branch + "(" + palace->palace + ")";
}

}  // namespace

// A birth before the pillar year turns still carries the previous year's pillar, so any pillar
// other than civilYear's own counts as the year before: 1984 then gives 1983.
int BirthSexagenaryYear(int civilYear, std::string_view yearPillar) {
  return yearPillar == YearPillarOf(civilYear) ? civilYear : civilYear - 1;
}

std::string YearPillarOf(int year) {
  const auto [stem, branch] = YearGZ(year, true);
  return stem + branch;
}

YearLimits ReadYear(const Yaoyuan& chart, int birthYear, int year) {
  YearLimits reading;
  reading.year = year;
  reading.pillar = YearPillarOf(year);
  // Nominal age, 1 in the birth year itself: birth year 1990 and year 2010 give 21. The
  // subtraction is done in long long because two distant int years can differ by more than an int
  // holds.
  const long long age = static_cast<long long>(year) -
                        BirthSexagenaryYear(birthYear, chart.Ygz) + 1;
  reading.age = static_cast<int>(std::clamp<long long>(age, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
  // Before birth only the year, pillar and age are filled in.
  if (reading.age < 1) return reading;
  reading.yearPalace = PalaceAt(chart, GetZhiS(reading.pillar));
  if (reading.age <= kLastDecadeAge) {
    for (const auto& [branch, label] : chart.Dxmap) {
      const std::vector<int> range = Numbers(label, '-');
      // The size is tested before indexing. Age 21 fits "21-30"; the decade labels do not overlap,
      // so at most one palace matches.
      if (range.size() == 2 && range[0] <= reading.age && reading.age <= range[1]) {
        reading.decade = PalaceAt(chart, branch);
        reading.decadeRange = label;
      }
    }
  }
  if (reading.age <= kLastMinorAge) {
    for (const auto& [branch, label] : chart.Xxmap) {
      // This age is a number from the label and hides the outer one: 21 is found in "9,21,33,…".
      for (int age : Numbers(label, ',')) {
        if (age == reading.age) reading.minor = PalaceAt(chart, branch);
      }
    }
  }
  return reading;
}

std::vector<YearLimits> ReadYears(const Yaoyuan& chart, int birthYear, int from, int to) {
  std::vector<YearLimits> readings;
  // The wide counter lets the loop end even when to is the largest int; from above to gives an
  // empty list.
  for (long long year = from; year <= to; ++year) {
    readings.push_back(ReadYear(chart, birthYear, static_cast<int>(year)));
  }
  return readings;
}

std::string YearLimitsLine(const YearLimits& reading) {
  // A palace left unset, as both limits are in a chart without a sex, is printed as text::kNone.
  return std::to_string(reading.year) + std::string(text::kYear) + " " + reading.pillar + " " +
         std::string(text::kNominalAge) + std::to_string(reading.age) + " " +
         PalaceWords(text::kDecade, reading.decade) + " " +
         PalaceWords(text::kMinorLimit, reading.minor) + " " +
         PalaceWords(text::kYearPalace, reading.yearPalace);
}

}  // namespace yaoyuan
