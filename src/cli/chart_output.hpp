// SPDX-License-Identifier: MIT
// A chart as the command-line tool prints it, shared by the commands that show charts.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "chart/chart_text.hpp"
#include "chart/year_limits.hpp"
#include "cli/json_writer.hpp"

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
};

// The chart as one JSON document: its schema, input, pillars, lunar date, life and body
// palaces, the twelve marked palace lists 亥 … 戌, the same typed as "boxes", the centre text,
// then the extras given. chart --json and every line of chart --batch are written by this one
// function (chart_json.cpp): a new member of the chart's JSON is added there, once, for both.
// Text is written in Simplified script; the caller turns the finished line into the script
// asked for.
void WriteChartJson(JsonWriter& json, const BirthInput& input, const ChartView& view,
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
