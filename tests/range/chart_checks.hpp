// SPDX-License-Identifier: MIT
// Properties every chart must have, whatever the birth moment: shared by the whole-range walk
// and the engine's fuzz target. Each check returns a description of the first fault found, or
// the empty text. The vocabularies below are written out here, apart from the engine's own
// tables, so that a wrong entry there shows up as a fault.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "chart/g12.hpp"
#include "chart/yaoyuan.hpp"

namespace yaoyuan::checks {

inline constexpr std::array<std::string_view, 10> kStemChars = {"甲", "乙", "丙", "丁", "戊",
                                                                "己", "庚", "辛", "壬", "癸"};
inline constexpr std::array<std::string_view, 12> kBranchChars = {
    "子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
inline constexpr std::array<std::string_view, 12> kRingStars = {
    "紫微", "天虚", "天贵", "天印", "天寿", "天空", "红鸾", "天库", "天贯", "文昌", "天福", "天禄"};
inline constexpr std::array<std::string_view, 12> kPalaceNames = {
    "命宫", "财帛", "兄弟", "田宅", "男女", "奴仆", "妻妾", "疾厄", "迁移", "官禄", "福德", "相貌"};
inline constexpr std::array<std::string_view, 4> kTianZhangGroup = {"天杖", "天异", "毛头", "天刃"};
inline constexpr std::array<std::string_view, 7> kMinorStars = {"天哭", "天刑", "天姚", "三台",
                                                                "八座", "龙池", "鳳阁"};
inline constexpr std::array<std::string_view, 3> kMarks = {"(庙)", "(乐)", "(旺)"};

// The decade labels "1-10" … "111-120" and the minor-limit labels "1,13,…,85" … "12,…,96".
inline std::array<std::string, 12> DecadeLabels() {
  std::array<std::string, 12> labels;
  for (int k = 0; k < 12; ++k) {
    labels[k] = std::to_string(10 * k + 1) + "-" + std::to_string(10 * k + 10);
  }
  return labels;
}
inline std::array<std::string, 12> MinorLimitLabels() {
  std::array<std::string, 12> labels;
  for (int k = 0; k < 12; ++k) {
    // Appended piece by piece: g++ 12 at -O3 reports a false -Wrestrict for a literal joined
    // to a std::string (GCC bug 105651).
    for (int age = k + 1; age <= 96; age += 12) {
      if (!labels[k].empty()) labels[k] += ',';
      labels[k] += std::to_string(age);
    }
  }
  return labels;
}

// Every name the chart engine places in a palace list (before brightness marks).
inline const std::set<std::string, std::less<>>& PlacedNames() {
  static const std::set<std::string, std::less<>> names = [] {
    std::set<std::string, std::less<>> all;
    for (auto n : kRingStars)
      all.emplace(n);
    for (auto n : kPalaceNames)
      all.emplace(n);
    for (auto n : kTianZhangGroup)
      all.emplace(n);
    for (auto n : kMinorStars)
      all.emplace(n);
    for (const auto& n : DecadeLabels())
      all.insert(n);
    for (const auto& n : MinorLimitLabels())
      all.insert(n);
    return all;
  }();
  return names;
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF).
inline bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (i + n > s.size()) return false;
    const auto second = static_cast<unsigned char>(s[i + 1]);
    if (second < lo || second > hi) return false;
    for (std::size_t k = 2; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

inline bool IsBranch(std::string_view s) {
  return std::find(kBranchChars.begin(), kBranchChars.end(), s) != kBranchChars.end();
}

// One of the sixty pillars: stem k mod 10 with branch k mod 12.
inline bool IsSexagenaryPillar(std::string_view s) {
  for (int k = 0; k < 60; ++k) {
    if (s == std::string(kStemChars[k % 10]) + std::string(kBranchChars[k % 12])) return true;
  }
  return false;
}

// A lunar date read back from its text.
struct LunarReading {
  bool leap = false;
  int month = 0;  // 1 … 12
  int day = 0;    // 1 … 30
};

// Reads "闰四月初一", "正月初十", "冬月廿九", "腊月三十" …; nullopt when the text is not a
// lunar date of that form.
inline std::optional<LunarReading> ReadLunarText(std::string_view text) {
  static constexpr std::array<std::string_view, 13> kNumbers = {
      "十", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "冬", "腊"};
  static constexpr std::array<std::string_view, 4> kTens = {"初", "十", "廿", "三"};
  LunarReading r;
  if (text.starts_with("闰")) {
    r.leap = true;
    text.remove_prefix(std::string_view("闰").size());
  }
  for (int m = 1; m <= 12 && r.month == 0; ++m) {
    const std::string name =
        m == 1 ? std::string("正月") : std::string(kNumbers[m]) + std::string("月");
    if (text.starts_with(name)) {
      r.month = m;
      text.remove_prefix(name.size());
    }
  }
  if (r.month == 0) return std::nullopt;
  for (int d = 1; d <= 30; ++d) {
    const std::string name = d == 10   ? std::string("初十")
                             : d == 20 ? std::string("二十")
                                       : std::string(kTens[d / 10]) + std::string(kNumbers[d % 10]);
    if (text == name) {
      r.day = d;
      return r;
    }
  }
  return std::nullopt;
}

// A map whose keys are all twelve branches and whose values are exactly the given names.
template <typename Names>
std::string CheckFullMap(std::string_view what, const BranchMap& map, const Names& names) {
  if (map.size() != 12)
    return std::string(what) + " has " + std::to_string(map.size()) + " entries, not 12";
  std::multiset<std::string, std::less<>> values;
  for (const auto& [key, value] : map) {
    if (!IsBranch(key)) return std::string(what) + " has a key that is not a branch";
    values.insert(value);
  }
  for (const auto& n : names) {
    if (values.count(n) != 1)
      return std::string(what) + " does not hold " + std::string(n) + " exactly once";
  }
  return "";
}

// A map with one or two entries whose values come from the given names, each at most once,
// every key a branch; `required` names must be present.
inline std::string CheckSmallMap(std::string_view what, const BranchMap& map,
                                 std::initializer_list<std::string_view> allowed,
                                 std::initializer_list<std::string_view> required) {
  std::multiset<std::string, std::less<>> values;
  for (const auto& [key, value] : map) {
    if (!IsBranch(key)) return std::string(what) + " has a key that is not a branch";
    if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
      return std::string(what) + " holds the foreign name " + value;
    }
    values.insert(value);
  }
  for (auto n : allowed) {
    if (values.count(n) > 1) return std::string(what) + " holds " + std::string(n) + " twice";
  }
  for (auto n : required) {
    if (values.count(n) != 1) return std::string(what) + " lacks " + std::string(n);
  }
  return "";
}

// Whether a marked palace entry is a placed name, bare or with one brightness mark.
inline bool IsPlacedOrMarked(std::string_view entry) {
  const auto& names = PlacedNames();
  if (names.find(entry) != names.end()) return true;
  for (auto mark : kMarks) {
    if (entry.ends_with(mark)) {
      return names.find(entry.substr(0, entry.size() - mark.size())) != names.end();
    }
  }
  return false;
}

// The properties of one chart record for the given sex.
inline std::string CheckChart(const Yaoyuan& chart, std::string_view sex) {
  for (const auto* pillar : {&chart.Ygz, &chart.Mgz, &chart.Dgz, &chart.Hgz}) {
    if (!IsSexagenaryPillar(*pillar)) return "pillar \"" + *pillar + "\" is not of the sixty";
  }
  if (!IsValidUtf8(chart.Moons) || !ReadLunarText(chart.Moons)) {
    return "lunar text \"" + chart.Moons + "\" is not a lunar date";
  }
  if (!IsBranch(chart.Mg)) return "life palace \"" + chart.Mg + "\" is not a branch";
  if (!IsBranch(chart.Sg)) return "body palace \"" + chart.Sg + "\" is not a branch";

  std::string fault;
  if (!(fault = CheckFullMap("Zwmap", chart.Zwmap, kRingStars)).empty()) return fault;
  if (!(fault = CheckFullMap("Mgmap", chart.Mgmap, kPalaceNames)).empty()) return fault;
  if (chart.Mgmap.find(chart.Mg) == chart.Mgmap.end() || chart.Mgmap.at(chart.Mg) != "命宫") {
    return "命宫 is not in the life palace " + chart.Mg;
  }
  if (chart.Sgmap != BranchMap{{chart.Sg, "身宫"}}) return "Sgmap is not {Sg: 身宫}";
  if (chart.Tzmap.size() != 4) return "Tzmap does not have four entries";
  if (!(fault = CheckSmallMap("Tzmap", chart.Tzmap, {"天杖", "天异", "毛头", "天刃"},
                              {"天杖", "天异", "毛头", "天刃"}))
           .empty()) {
    return fault;
  }
  if (!(fault = CheckSmallMap("Tkmap", chart.Tkmap, {"天哭"}, {"天哭"})).empty()) return fault;
  if (!(fault = CheckSmallMap("Txtymap", chart.Txtymap, {"天刑", "天姚"}, {"天刑", "天姚"}))
           .empty()) {
    return fault;
  }
  // 三台 and 八座 (龙池 and 鳳阁) may share a branch; the later write, 八座 (鳳阁), stays.
  if (!(fault = CheckSmallMap("Stbzmap", chart.Stbzmap, {"三台", "八座"}, {"八座"})).empty()) {
    return fault;
  }
  if (!(fault = CheckSmallMap("Lcfgmap", chart.Lcfgmap, {"龙池", "鳳阁"}, {"鳳阁"})).empty()) {
    return fault;
  }
  const bool limits = !sex.empty();
  for (const auto& [what, map, labels] : {std::tuple{"Dxmap", &chart.Dxmap, DecadeLabels()},
                                          std::tuple{"Xxmap", &chart.Xxmap, MinorLimitLabels()}}) {
    if (!limits) {
      if (!map->empty()) return std::string(what) + " is not empty for an empty sex";
    } else if (!(fault = CheckFullMap(what, *map, labels)).empty()) {
      return fault;
    }
  }

  G12 palaces = chart.NewG12();
  std::size_t merged = 0, placed = 0;
  for (std::size_t i = 0; i < 12; ++i)
    merged += palaces.At(i).size();
  for (const auto* map : {&chart.Zwmap, &chart.Mgmap, &chart.Tzmap, &chart.Dxmap, &chart.Xxmap,
                          &chart.Tkmap, &chart.Txtymap, &chart.Stbzmap, &chart.Lcfgmap}) {
    placed += map->size();
  }
  if (merged != placed) return "the palace lists do not hold every entry of the nine maps";
  for (std::size_t i = 0; i < 12; ++i) {
    for (const auto& entry : palaces.At(i)) {
      if (!IsValidUtf8(entry)) return "a palace entry is not valid UTF-8";
      if (PlacedNames().find(entry) == PlacedNames().end()) {
        return "palace " + std::string(kPalaceBranches[i]) + " holds the foreign name " + entry;
      }
    }
  }
  palaces.G12Miao();
  for (std::size_t i = 0; i < 12; ++i) {
    for (const auto& entry : palaces.At(i)) {
      if (!IsValidUtf8(entry) || !IsPlacedOrMarked(entry)) {
        return "marked palace " + std::string(kPalaceBranches[i]) + " holds " + entry;
      }
    }
  }
  return "";
}

}  // namespace yaoyuan::checks
