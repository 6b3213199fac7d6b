// SPDX-License-Identifier: MIT
// The chart's JSON, written once for chart --json and for every line of chart --batch.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "chart/g12.hpp"
#include "cli/birth_options.hpp"
#include "cli/chart_output.hpp"
#include "ganzhi/pub.hpp"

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

// The members of the chart's JSON; `palaces` writes the value of "palaces", `boxes` that of
// "boxes".
template <class Palaces, class Boxes>
void WriteChart(JsonWriter& json, const BirthInput& input, const Yaoyuan& chart,
                const LunarDate& lunar, Palaces&& palaces, Boxes&& boxes, std::string_view centre,
                const ChartJsonExtras& extras) {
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
    json.Key("birth").Raw(
        (extras.place != nullptr ? BirthJson(*extras.birth, *extras.place)
                                 : BirthJson(*extras.birth))
            .dump());
  } else {
    json.EndObject();
  }
  json.Key("pillars");
  WritePillarsJson(json, chart.Ygz, chart.Mgz, chart.Dgz, chart.Hgz);
  json.Key("lunar")
      .BeginObject()
      .Member("month", lunar.month)
      .Member("day", lunar.day)
      .Member("leap", lunar.leap)
      .Member("text", chart.Moons)
      .EndObject();
  json.Member("life", chart.Mg);
  json.Member("body", chart.Sg);
  json.Key("palaces");
  palaces();
  json.Key("boxes");
  boxes();
  json.Member("centre", centre);
  if (extras.yearReading != nullptr) {
    json.Key("year_reading");
    WriteYearLimitsJson(json, *extras.yearReading);
  }
  json.EndObject();
}

void WritePalaces(JsonWriter& json, const G12& palaces) {
  json.BeginObject();
  for (std::size_t i = 0; i < kPalaceBranches.size(); ++i) {
    json.Key(kPalaceBranches[i]).StringArray(palaces.At(i));
  }
  json.EndObject();
}

// The batch's writing, from the record's maps. It lays the values out itself (JsonWriter's
// Value, Text and Quoted) in the bytes the writer's structured calls give: no spaces, commas
// between elements, strings through the one escaping.

// Whether a text is written in a JSON string as it stands: ASCII that needs no escape, or
// three-byte UTF-8 sequences of U+1000 … U+CFFF.
constexpr bool WrittenAsItStands(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == '"' || c == '\\') return false;
      ++i;
      continue;
    }
    if (c < 0xE1 || c > 0xEC || i + 2 >= text.size() ||
        (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80 ||
        (static_cast<unsigned char>(text[i + 2]) & 0xC0) != 0x80) {
      return false;
    }
    i += 3;
  }
  return true;
}

// A branch map read by G12 field: the value it gives each field's branch, or null where it
// gives none (what ValueAt finds).
using FieldValues = std::array<const std::string*, 12>;

// Each branch is one three-byte character.
constexpr std::size_t kBranchBytes = 3;

// The field of a branch by the low six bits of its last two bytes (-1 where none is), each
// checked to be written as it stands.
constexpr std::array<std::int8_t, 1 << 12> kFieldByBits = [] {
  std::array<std::int8_t, 1 << 12> fields{};
  fields.fill(-1);
  for (std::size_t i = 0; i < kPalaceBranches.size(); ++i) {
    const std::string_view branch = kPalaceBranches[i];
    if (branch.size() != kBranchBytes) throw "a branch is not three bytes";
    if (!WrittenAsItStands(branch)) throw "a branch needs escaping";
    const std::size_t bits = (static_cast<unsigned char>(branch[1]) & 0x3Fu) << 6 |
                             (static_cast<unsigned char>(branch[2]) & 0x3Fu);
    if (fields[bits] != -1) throw "two branches share their bits";
    fields[bits] = static_cast<std::int8_t>(i);
  }
  return fields;
}();

FieldValues ValuesByField(const BranchMap& map) {
  FieldValues values{};
  for (const auto& [key, value] : map) {
    if (key.size() != kBranchBytes) continue;
    const std::size_t bits = (static_cast<unsigned char>(key[1]) & 0x3Fu) << 6 |
                             (static_cast<unsigned char>(key[2]) & 0x3Fu);
    const int field = kFieldByBits[bits];
    if (field >= 0 && key == kPalaceBranches[static_cast<std::size_t>(field)]) {
      values[static_cast<std::size_t>(field)] = &value;
    }
  }
  return values;
}

// The record's maps by field.
struct ChartFields {
  explicit ChartFields(const Yaoyuan& chart)
      : mg(ValuesByField(chart.Mgmap)),
        zw(ValuesByField(chart.Zwmap)),
        tz(ValuesByField(chart.Tzmap)),
        tk(ValuesByField(chart.Tkmap)),
        txty(ValuesByField(chart.Txtymap)),
        dx(ValuesByField(chart.Dxmap)),
        xx(ValuesByField(chart.Xxmap)),
        stbz(ValuesByField(chart.Stbzmap)),
        lcfg(ValuesByField(chart.Lcfgmap)) {}

  FieldValues mg, zw, tz, tk, txty, dx, xx, stbz, lcfg;

  // The maps in the order Yaoyuan::NewG12 merges them into the palace lists.
  std::array<const FieldValues*, 9> Merged() const {
    return {&zw, &mg, &tz, &dx, &xx, &tk, &txty, &stbz, &lcfg};
  }
  // The star groups in the order the palace lists merge them.
  std::array<const FieldValues*, 6> Stars() const { return {&zw, &tz, &tk, &txty, &stbz, &lcfg}; }
  // Where each of Stars() stands in Merged().
  static constexpr std::array<std::size_t, 6> kStarsMerged = {0, 2, 5, 6, 7, 8};
};

// Whether a label is numbers in their decimal form (up to nine digits, no leading zero),
// each but the last followed by one separator.
bool PlainNumbers(std::string_view label, char separator) {
  std::size_t digits = 0;
  for (std::size_t i = 0; i < label.size(); ++i) {
    const char c = label[i];
    if (c == separator) {
      if (digits == 0) return false;
      digits = 0;
    } else if (c >= '0' && c <= '9') {
      if (digits == 1 && label[i - 1] == '0') return false;
      if (++digits > 9) return false;
    } else {
      return false;
    }
  }
  return digits > 0;
}

// Numbers as Numbers writes them, each element after the first preceded by a comma.
void LaidOutNumbers(JsonWriter& json, std::string_view label, char separator) {
  if (PlainNumbers(label, separator)) {
    if (separator == ',') {
      json.Text(label);
      return;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i <= label.size(); ++i) {
      if (i < label.size() && label[i] != separator) continue;
      if (start > 0) json.Text(",");
      json.Text(label.substr(start, i - start));
      start = i + 1;
    }
    return;
  }
  bool first = true;
  while (!label.empty()) {
    std::size_t end = 0;
    while (end < label.size() && label[end] != separator)
      ++end;
    const std::string_view part = label.substr(0, end);
    label.remove_prefix(std::min(end + 1, label.size()));
    // Up to nine digits without a leading zero are the integer's decimal form as they stand.
    const bool plain =
        !part.empty() && part.size() <= 9 && (part[0] != '0' || part.size() == 1) &&
        std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    int value = 0;
    if (!plain) {
      const auto [ptr, error] = std::from_chars(part.data(), part.data() + part.size(), value);
      if (error != std::errc() || ptr != part.data() + part.size()) continue;
    }
    if (!first) json.Text(",");
    first = false;
    if (plain) {
      json.Text(part);
    } else {
      char digits[16];
      const auto result = std::to_chars(digits, digits + sizeof digits, value);
      json.Text(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
    }
  }
}

template <class Brightness>
void LaidOutBoxes(JsonWriter& json, const Yaoyuan& chart, const ChartFields& fields,
                  Brightness&& brightness) {
  json.BeginArray();
  for (const std::size_t field : kSquareOrder) {
    const std::string_view branch = kPalaceBranches[field];
    json.Value().Text("{\"branch\":\"").Text(branch).Text("\",\"palace\":");
    if (const std::string* palace = fields.mg[field]) {
      json.Quoted(*palace);
    } else {
      json.Text("null");
    }
    json.Text(",\"stars\":[");
    bool first = true;
    const auto groups = fields.Stars();
    for (std::size_t group = 0; group < groups.size(); ++group) {
      const std::string* star = (*groups[group])[field];
      if (star == nullptr || star->empty()) continue;
      json.Text(first ? "{\"name\":" : ",{\"name\":").Quoted(*star).Text(",\"brightness\":");
      first = false;
      if (const std::string_view grade = brightness(field, group, *star); !grade.empty()) {
        json.Quoted(grade);
      } else {
        json.Text("null");
      }
      json.Text("}");
    }
    json.Text("],\"decade\":");
    if (const std::string* decade = fields.dx[field]) {
      json.Text("[");
      LaidOutNumbers(json, *decade, '-');
      json.Text("]");
    } else {
      json.Text("null");
    }
    json.Text(",\"minor_ages\":[");
    if (const std::string* ages = fields.xx[field]) LaidOutNumbers(json, *ages, ',');
    json.Text(chart.Mg == branch ? "],\"life\":true" : "],\"life\":false")
        .Text(chart.Sg == branch ? ",\"body\":true}" : ",\"body\":false}");
  }
  json.EndArray();
}

// An entry of a palace list, with what the checks below need of it.
struct PalaceEntry {
  const std::string* text = nullptr;
  std::size_t map = 0;        // the map's place in ChartFields::Merged()
  ChartJsonCache::Key key{};  // ChartJsonCache::KeyOf its text
  bool letter = false;        // whether it holds an ASCII letter
  bool bracket = false;       // whether it holds "("
};

// The entries G12 field `field` merges from the record, in their order.
struct FieldEntries {
  std::array<PalaceEntry, 9> entry{};
  std::size_t size = 0;
};

void EntriesOf(const ChartFields& fields, std::size_t field, FieldEntries& entries) {
  entries.size = 0;
  const auto maps = fields.Merged();
  for (std::size_t map = 0; map < maps.size(); ++map) {
    const std::string* value = (*maps[map])[field];
    if (value == nullptr) continue;
    PalaceEntry& entry = entries.entry[entries.size++];
    entry = PalaceEntry{};
    entry.text = value;
    entry.map = map;
    for (std::size_t k = 0; k < value->size(); ++k) {
      const char c = (*value)[k];
      entry.letter |= (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      entry.bracket |= c == '(';
      ChartJsonCache::AddToKey(entry.key, k, c);
    }
  }
}

// Whether two entries are EqualFold: letter case is the only difference it forgives, so a text
// without ASCII letters is EqualFold only to itself.
bool SameFolded(const PalaceEntry& a, const PalaceEntry& b) {
  const std::size_t size = a.text->size();
  if (size != b.text->size()) return false;
  if (a.letter && b.letter) return EqualFold(*a.text, *b.text);
  return size <= ChartJsonCache::kKeyWords * 8 ? a.key == b.key : *a.text == *b.text;
}

// Whether G12Miao marks these entries each on its own, with the mark StarBrightness names:
// all different (EqualFold) and none holding a bracket. Other lists are marked by the chained
// renaming, which the merged G12 itself gives.
bool MarkedOnTheirOwn(const FieldEntries& entries) {
  for (std::size_t a = 0; a < entries.size; ++a) {
    if (entries.entry[a].bracket) return false;
    for (std::size_t b = a + 1; b < entries.size; ++b) {
      if (SameFolded(entries.entry[a], entries.entry[b])) return false;
    }
  }
  return true;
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
  WriteChart(
      json, input, chart, view.lunar, [&] { WritePalaces(json, view.palaces); },
      [&] { WriteBoxesJson(json, chart); }, view.centre, extras);
}

std::string_view ChartJsonCache::Brightness(std::size_t field, std::string_view name,
                                            const Key& key) {
  if (name.size() > kKeyWords * sizeof(std::uint64_t) || field >= 12) {
    return StarBrightness(field, name);
  }
  const auto size = static_cast<std::uint8_t>(name.size() + 1);
  const std::uint64_t mixed = key[0] ^ (key[1] * 31) ^ (key[2] * 131) ^ size;
  std::size_t slot = static_cast<std::size_t>((mixed * 0x9E3779B97F4A7C15ull) >> 56) % kSlots;
  for (;; slot = (slot + 1) % kSlots) {
    const Entry& entry = entries_[slot];
    if (entry.size == size && entry.key == key) return grades_[entry.grade[field]];
    if (entry.size == 0) break;
  }
  if (used_ >= kMaxUsed) return StarBrightness(field, name);
  // A new name: its grade in every field.
  Entry entry;
  entry.key = key;
  entry.size = size;
  for (std::size_t f = 0; f < entry.grade.size(); ++f) {
    const std::string_view grade = StarBrightness(f, name);
    std::size_t k = 0;
    while (k < gradeCount_ && grades_[k] != grade)
      ++k;
    if (k == gradeCount_) {
      if (gradeCount_ == grades_.size()) return StarBrightness(field, name);
      grades_[gradeCount_++] = grade;
    }
    entry.grade[f] = static_cast<std::uint8_t>(k);
  }
  entries_[slot] = entry;
  ++used_;
  return grades_[entry.grade[field]];
}

void WriteChartJson(JsonWriter& json, const BirthInput& input, const Yaoyuan& chart,
                    const LunarDate& lunar, std::string_view centre, ChartJsonCache& cache,
                    const ChartJsonExtras& extras) {
  const ChartFields fields(chart);
  // The brightness of each entry by field and map, once the palace lists have found it.
  std::array<std::array<std::string_view, 9>, 12> grades;
  bool graded = false;
  const auto palaces = [&] {
    std::array<FieldEntries, 12> lists;
    for (std::size_t i = 0; i < lists.size(); ++i) {
      EntriesOf(fields, i, lists[i]);
      if (!MarkedOnTheirOwn(lists[i])) {
        WritePalaces(json, chart.NewG12().G12Miao());
        return;
      }
    }
    json.Value();
    std::string& marked = cache.Scratch();
    for (std::size_t i = 0; i < lists.size(); ++i) {
      json.Text(i == 0 ? "{\"" : "],\"").Text(kPalaceBranches[i]).Text("\":[");
      for (std::size_t k = 0; k < lists[i].size; ++k) {
        if (k > 0) json.Text(",");
        const PalaceEntry& entry = lists[i].entry[k];
        const std::string_view grade = cache.Brightness(i, *entry.text, entry.key);
        grades[i][entry.map] = grade;
        if (grade.empty()) {
          json.Quoted(*entry.text);
          continue;
        }
        // The mark G12Miao appends: the grade in round brackets.
        marked.assign(*entry.text).append(1, '(').append(grade).append(1, ')');
        json.Quoted(marked);
      }
    }
    json.Text("]}");
    graded = true;
  };
  const auto boxes = [&] {
    LaidOutBoxes(json, chart, fields,
                 [&](std::size_t field, std::size_t group, std::string_view star) {
                   return graded ? grades[field][ChartFields::kStarsMerged[group]]
                                 : cache.Brightness(field, star);
                 });
  };
  WriteChart(json, input, chart, lunar, palaces, boxes, centre, extras);
}

}  // namespace yaoyuan::cli
