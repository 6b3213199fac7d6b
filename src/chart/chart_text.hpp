// SPDX-License-Identifier: MIT
// What the chart window shows, built in one place for the window and the command line.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/lunar.hpp"
#include "chart/g12.hpp"
#include "chart/year_limits.hpp"
#include "chart/yaoyuan.hpp"
#include "text/script.hpp"

namespace yaoyuan {

struct ChartView {
  Yaoyuan record;                     // the chart record
  G12 palaces;                        // the nine maps merged and marked
  std::array<std::string, 12> texts;  // each palace list joined by "\n", order 亥 … 戌
  std::string centre;                 // the centre text
  LunarDate lunar;                    // the whole lunar date (the record keeps its text)
  std::optional<YearLimits> limits;   // the reading year marked on the view, if any
};

// Computes the chart and the texts the window shows for these inputs.
ChartView BuildChartView(int year, int month, int day, int hour, std::string_view sex,
                         CalendarModel model = kDefaultCalendar);
// The same on an almanac kept across charts (a batch); results are identical.
ChartView BuildChartView(Almanac& almanac, int year, int month, int day, int hour,
                         std::string_view sex);

struct BirthMoment;
// How the centre text names a birth reading: its first line (the reading typed, e.g.
// "1990年7月1日12点30分"; the sex follows it) and the lines after it that name the readings used
// (e.g. "真太阳时 1990年7月1日9点47分").
struct BirthCaption {
  std::string moment;
  std::vector<std::string> readings;
};
// The chart of a birth moment with its caption; with BeijingBirthMoment(y, m, d, h) and the
// caption {"y年m月d日h点", {}} it is BuildChartView(almanac, y, m, d, h, sex) exactly.
ChartView BuildChartView(Almanac& almanac, const BirthMoment& birth, std::string_view sex,
                         const BirthCaption& caption);
// The centre text with a caption: caption.moment and the sex, then one line per reading, then
// the pillars, the lunar date and the palaces as CentreText gives them.
std::string CentreText(const BirthCaption& caption, std::string_view sex, const Yaoyuan& chart);

// The centre text: the birth moment and sex, the four pillars, the lunar date, a blank line,
// the life and body palaces.
std::string CentreText(int year, int month, int day, int hour, std::string_view sex,
                       const Yaoyuan& chart);

// A palace list joined by line feeds (no line feed after the last entry).
std::string PalaceText(const TextList& entries);

// Marks a reading year on the view: the tags 【大限】, 【小限】 and 【流年】 at the end of their
// palaces' lists (and texts), and the reading's line (YearLimitsLine) as a last line of the
// centre text.
void MarkYearLimits(ChartView& view, const YearLimits& reading);

// The view with every text in the script: the record's texts and map values, the palace lists
// and texts, the centre text, the lunar date's text. kHans returns it unchanged.
ChartView InScript(ChartView view, text::Script script);

// The download address shown on the legend's last line.
inline constexpr std::string_view kDownloadAddress = "https://example.invalid/yaoyuan";

// The fixed legend of the window.
std::string LegendText();

// The legend in a script.
std::string LegendText(text::Script script);

}  // namespace yaoyuan
