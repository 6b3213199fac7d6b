// SPDX-License-Identifier: MIT
// A chart as the command-line tool prints it, shared by the commands that show charts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "chart/chart_text.hpp"
#include "chart/year_limits.hpp"
#include "cli/json_writer.hpp"
#include "place/place_table.hpp"

namespace yaoyuan {
struct ResolvedBirth;
}

namespace yaoyuan::cli {

// A checked birth moment and sex, as typed.
struct BirthInput {
  int year = 0;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = -1;       // 0 … 59, or −1 when the hour was typed alone
  std::string hourText;  // the hour as typed ("13" or "13:05")
  std::string sex;       // "男", "女" or ""
};

// Reads and checks the arguments: a date that exists in its calendar (year −999 … 9999), an
// hour 0 … 24 or HOUR:MIN (00:00 … 23:59) and a sex 男, 女 or "" (omitted). Throws UsageError
// naming the problem.
BirthInput ParseBirthInput(std::string_view year, std::string_view month, std::string_view day,
                           std::string_view hour, std::string_view sex = "");

// {"year":…,"month":…,"day":…,"hour":…} of four pillar texts, through the writer.
void WritePillarsJson(JsonWriter& json, std::string_view year, std::string_view month,
                      std::string_view day, std::string_view hour);

// What a chart's JSON holds beyond the chart itself; absent parts are left out.
struct ChartJsonExtras {
  // A birth reading placed in time (zone, longitude, minutes or the 子-hour rule): the input
  // also shows the minute, and "birth" (BirthJson) follows "input".
  const ResolvedBirth* birth = nullptr;
  const YearLimits* yearReading = nullptr;  // "year_reading" (chart --year)
  // The place --place named: "place" in "birth".
  const std::optional<place::Place>* place = nullptr;
};

// The chart as one JSON document: its schema, input, pillars, lunar date, life and body
// palaces, the twelve marked palace lists 亥 … 戌, the same typed as "boxes", the centre text,
// then the extras given. chart --json and every line of chart --batch are written by this one
// function (chart_json.cpp): a new member of the chart's JSON is added there, once, for both.
// Text is written in Simplified script; the caller turns the finished line into the script
// asked for.
void WriteChartJson(JsonWriter& json, const BirthInput& input, const ChartView& view,
                    const ChartJsonExtras& extras = {});

// What writing many charts' JSON keeps from one chart to the next (each batch thread has
// one): the brightness of every name seen so far in each palace, and a scratch text. Results
// do not depend on it. One thread at a time.
class ChartJsonCache {
 public:
  static constexpr std::size_t kKeyWords = 3;  // names of up to 24 bytes are remembered
  // A name's bytes packed: byte k of the name in bits 8·(k mod 8) … of word k / 8.
  using Key = std::array<std::uint64_t, kKeyWords>;
  static void AddToKey(Key& key, std::size_t k, char byte) {
    if (k < kKeyWords * 8) {
      key[k / 8] |= std::uint64_t{static_cast<unsigned char>(byte)} << (8 * (k % 8));
    }
  }
  static Key KeyOf(std::string_view name) {
    Key key{};
    for (std::size_t k = 0; k < name.size(); ++k)
      AddToKey(key, k, name[k]);
    return key;
  }

  // StarBrightness(field, name), remembered for names of up to 24 bytes.
  std::string_view Brightness(std::size_t field, std::string_view name) {
    return Brightness(field, name, KeyOf(name));
  }
  // The same for a name whose KeyOf is `key`.
  std::string_view Brightness(std::size_t field, std::string_view name, const Key& key);
  // A text reused from one entry to the next.
  std::string& Scratch() { return scratch_; }

 private:
  struct Entry {
    Key key{};                             // the name's bytes
    std::uint8_t size = 0;                 // the name's size + 1; 0 for an unused slot
    std::array<std::uint8_t, 12> grade{};  // index into grades_ for each field
  };
  static constexpr std::size_t kSlots = 256;
  static constexpr std::size_t kMaxUsed = kSlots / 2;
  std::array<Entry, kSlots> entries_{};
  std::size_t used_ = 0;
  std::array<std::string_view, 4> grades_{};  // "" first, then each grade as it was met
  std::size_t gradeCount_ = 1;
  std::string scratch_;
};

// The chart's JSON from its record, the lunar date it was cast from and its centre text: the
// bytes WriteChartJson writes for the view BuildChartView makes of the same chart, without
// building the view's palace lists and texts (the palace lists are written from the record's
// maps, with the marks G12Miao gives them). A batch writes every line through this.
void WriteChartJson(JsonWriter& json, const BirthInput& input, const Yaoyuan& chart,
                    const LunarDate& lunar, std::string_view centre, ChartJsonCache& cache,
                    const ChartJsonExtras& extras = {});

// "boxes" of a chart: for each palace in square order (寅 卯 辰 巳 午 未 申 酉 戌 亥 子 丑, the
// square read clockwise from its bottom-left corner) {"branch", "palace" (its name, or null),
// "stars": [{"name", "brightness" ("庙", "乐", "旺" or null)}] in the order of the palace
// list, "decade": [from, to] or null (no sex), "minor_ages": [the ages, or none], "life",
// "body" (whether it is the life and the body palace)}: the entries of "palaces", typed.
void WriteBoxesJson(JsonWriter& json, const Yaoyuan& chart);

// "year_reading" of a chart: {"year", "pillar", "age", "decade": {"branch", "palace",
// "range"}, "minor": {"branch", "palace"}, "year_palace": {"branch", "palace"}}, each palace
// null when the year has none. As a `document` (a line of limits --json) it names its schema
// first.
void WriteYearLimitsJson(JsonWriter& json, const YearLimits& reading, bool document = false);

// A reading year typed (−999 … 9999). Throws UsageError naming the argument.
int ParseReadingYear(std::string_view name, std::string_view text);

// The chart as lines of text: the centre text, then one line per palace 亥 … 戌 (branch,
// colon, the entries separated by spaces). Ends with a line feed.
std::string ChartListing(const ChartView& view);

}  // namespace yaoyuan::cli
