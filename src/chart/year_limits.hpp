// SPDX-License-Identifier: MIT
// Reading a chart for a chosen year (运限): which palaces the decade, the minor limit and the
// year itself (流年, the palace of the year's branch, 太岁) fall in that year.
//
// Ages are nominal (虚岁): 1 in the sexagenary year of birth, one more at each 立春. A reading
// year Y is the sexagenary year that begins at 立春 of civil year Y, the boundary the year
// pillar uses, so the age in Y is Y − (the birth's sexagenary year) + 1.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/yaoyuan.hpp"

namespace yaoyuan {

// A palace of the chart: its branch and its palace name (命宫 … 相貌).
struct ReadPalace {
  std::string branch;
  std::string palace;
  friend bool operator==(const ReadPalace&, const ReadPalace&) = default;
};

struct YearLimits {
  int year = 0;        // the reading year, named by the civil year in which its 立春 falls
  std::string pillar;  // its year pillar
  int age = 0;         // nominal age in that year; below 1 the year precedes the birth
  // The palace whose decade range holds the age (ages 1 … 120), and that range ("31-40").
  std::optional<ReadPalace> decade;
  std::string decadeRange;
  // The palace whose minor-limit ages hold the age (ages 1 … 96).
  std::optional<ReadPalace> minor;
  // The palace of the year's branch (any age from 1).
  std::optional<ReadPalace> yearPalace;
  friend bool operator==(const YearLimits&, const YearLimits&) = default;
};

// The sexagenary year a birth belongs to, from the civil year typed and the chart's year
// pillar: that year, or the year before for a birth before its 立春.
int BirthSexagenaryYear(int civilYear, std::string_view yearPillar);

// The year pillar of the sexagenary year Y (甲子 is year 4; the cycle runs on through year 0
// and before).
std::string YearPillarOf(int year);

// The limits of `chart` (cast for a birth in civil year `birthYear`) in reading year `year`.
// Without a sex the chart has no limits: only the year palace is given. Below age 1 nothing
// is given; past 120 no decade, past 96 no minor limit.
YearLimits ReadYear(const Yaoyuan& chart, int birthYear, int year);

// ReadYear for every year from `from` to `to` (none when to < from).
std::vector<YearLimits> ReadYears(const Yaoyuan& chart, int birthYear, int from, int to);

// The reading as one line: "2026年 丙午 虚岁37 大限午(官禄) 小限辰(田宅) 流年午(官禄)", a
// missing palace written "大限无".
std::string YearLimitsLine(const YearLimits& reading);

}  // namespace yaoyuan
