// A chart as the command-line tool prints it, shared by the commands that show charts.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "chart/chart_text.hpp"
#include "chart/year_limits.hpp"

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

// {"year":…,"month":…,"day":…,"hour":…} of four pillar texts.
nlohmann::ordered_json PillarsJson(const std::string& year, const std::string& month,
                                   const std::string& day, const std::string& hour);

// The chart as one JSON object: input, pillars, lunar date, life and body palaces, the
// twelve marked palace lists 亥 … 戌 and the centre text.
// With a birth reading placed in time (zone, longitude, minutes or the 子-hour rule), the input
// also shows the minute and the object gains "birth" after "input" (see BirthJson).
nlohmann::ordered_json ChartJson(const BirthInput& input, const ChartView& view,
                                 const ResolvedBirth* birth = nullptr);

// "year_reading" of a chart: {"year", "pillar", "age", "decade": {"branch", "palace",
// "range"}, "minor": {"branch", "palace"}, "year_palace": {"branch", "palace"}}, each palace
// null when the year has none.
nlohmann::ordered_json YearLimitsJson(const YearLimits& reading);

// A reading year typed (−999 … 9999). Throws UsageError naming the argument.
int ParseReadingYear(std::string_view name, std::string_view text);

// The chart as lines of text: the centre text, then one line per palace 亥 … 戌 (branch,
// colon, the entries separated by spaces). Ends with a line feed.
std::string ChartListing(const ChartView& view);

}  // namespace yaoyuan::cli
