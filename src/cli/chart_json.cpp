// SPDX-License-Identifier: MIT
// The chart's JSON, written once for chart --json and for every line of chart --batch.
#include <cstddef>
#include <optional>
#include <string>

#include "chart/g12.hpp"
#include "cli/birth_options.hpp"
#include "cli/chart_output.hpp"

namespace yaoyuan::cli {

void WritePillarsJson(JsonWriter& json, std::string_view year, std::string_view month,
                      std::string_view day, std::string_view hour) {
  json.BeginObject()
      .Member("year", year)
      .Member("month", month)
      .Member("day", day)
      .Member("hour", hour)
      .EndObject();
}

void WriteYearLimitsJson(JsonWriter& json, const YearLimits& reading, bool document) {
  const auto palace = [&](std::string_view name, const std::optional<ReadPalace>& p,
                          const std::string* range) {
    json.Key(name);
    if (!p) {
      json.Null();
      return;
    }
    json.BeginObject().Member("branch", p->branch).Member("palace", p->palace);
    if (range != nullptr) json.Member("range", *range);
    json.EndObject();
  };
  if (document) {
    json.BeginDocument();
  } else {
    json.BeginObject();
  }
  json.Member("year", reading.year).Member("pillar", reading.pillar).Member("age", reading.age);
  palace("decade", reading.decade, &reading.decadeRange);
  palace("minor", reading.minor, nullptr);
  palace("year_palace", reading.yearPalace, nullptr);
  json.EndObject();
}

void WriteChartJson(JsonWriter& json, const BirthInput& input, const ChartView& view,
                    const ChartJsonExtras& extras) {
  const Yaoyuan& chart = view.record;
  json.BeginDocument();
  json.Key("input")
      .BeginObject()
      .Member("year", input.year)
      .Member("month", input.month)
      .Member("day", input.day)
      .Member("hour", input.hour)
      .Member("sex", input.sex);
  if (extras.birth != nullptr) {
    if (input.minute >= 0) json.Member("minute", input.minute);
    json.EndObject();
    json.Key("birth").Raw(BirthJson(*extras.birth).dump());
  } else {
    json.EndObject();
  }
  json.Key("pillars");
  WritePillarsJson(json, chart.Ygz, chart.Mgz, chart.Dgz, chart.Hgz);
  json.Key("lunar")
      .BeginObject()
      .Member("month", view.lunar.month)
      .Member("day", view.lunar.day)
      .Member("leap", view.lunar.leap)
      .Member("text", chart.Moons)
      .EndObject();
  json.Member("life", chart.Mg);
  json.Member("body", chart.Sg);
  json.Key("palaces").BeginObject();
  for (std::size_t i = 0; i < kPalaceBranches.size(); ++i) {
    json.Key(kPalaceBranches[i]).StringArray(view.palaces.At(i));
  }
  json.EndObject();
  json.Member("centre", view.centre);
  if (extras.yearReading != nullptr) {
    json.Key("year_reading");
    WriteYearLimitsJson(json, *extras.yearReading);
  }
  json.EndObject();
}

}  // namespace yaoyuan::cli
