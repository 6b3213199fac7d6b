// SPDX-License-Identifier: MIT
// The chart's JSON, written once for chart --json and for every line of chart --batch.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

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

namespace {

// The G12 fields in square order: the square read clockwise from its bottom-left corner, 寅 卯
// 辰 巳 午 未 申 酉 戌 亥 子 丑.
constexpr std::array<std::size_t, 12> kSquareOrder = {3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 2};

// The value a branch map gives `branch`, or null when it gives none.
const std::string* ValueAt(const BranchMap& map, const std::string& branch) {
  const auto it = map.find(branch);
  return it == map.end() ? nullptr : &it->second;
}

// The numbers of a limit label ("31-40", "2,14,26,…"), written as integers; `separator`
// parts them.
void Numbers(JsonWriter& json, std::string_view label, char separator) {
  while (!label.empty()) {
    const std::size_t end = std::min(label.find(separator), label.size());
    int value = 0;
    const auto [ptr, error] = std::from_chars(label.data(), label.data() + end, value);
    if (error == std::errc() && ptr == label.data() + end) json.Int(value);
    label.remove_prefix(std::min(end + 1, label.size()));
  }
}

}  // namespace

void WriteBoxesJson(JsonWriter& json, const Yaoyuan& chart) {
  json.BeginArray();
  std::string branch;
  for (const std::size_t field : kSquareOrder) {
    branch = kPalaceBranches[field];
    json.BeginObject().Member("branch", branch).Key("palace");
    if (const std::string* palace = ValueAt(chart.Mgmap, branch)) {
      json.String(*palace);
    } else {
      json.Null();
    }
    json.Key("stars").BeginArray();
    // The star groups in the order the palace lists merge them.
    for (const BranchMap* group : {&chart.Zwmap, &chart.Tzmap, &chart.Tkmap, &chart.Txtymap,
                                   &chart.Stbzmap, &chart.Lcfgmap}) {
      const std::string* star = ValueAt(*group, branch);
      if (star == nullptr || star->empty()) continue;
      json.BeginObject().Member("name", *star).Key("brightness");
      if (const std::string_view grade = StarBrightness(field, *star); !grade.empty()) {
        json.String(grade);
      } else {
        json.Null();
      }
      json.EndObject();
    }
    json.EndArray().Key("decade");
    if (const std::string* decade = ValueAt(chart.Dxmap, branch)) {
      json.BeginArray();
      Numbers(json, *decade, '-');
      json.EndArray();
    } else {
      json.Null();
    }
    json.Key("minor_ages").BeginArray();
    if (const std::string* ages = ValueAt(chart.Xxmap, branch)) Numbers(json, *ages, ',');
    json.EndArray();
    json.Member("life", chart.Mg == branch).Member("body", chart.Sg == branch).EndObject();
  }
  json.EndArray();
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
  json.Key("boxes");
  WriteBoxesJson(json, chart);
  json.Member("centre", view.centre);
  if (extras.yearReading != nullptr) {
    json.Key("year_reading");
    WriteYearLimitsJson(json, *extras.yearReading);
  }
  json.EndObject();
}

}  // namespace yaoyuan::cli
