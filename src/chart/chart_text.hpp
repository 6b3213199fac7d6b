// What the chart window shows, built in one place for the window and the command line.
#pragma once

#include <array>
#include <string>
#include <string_view>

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
};

// Computes the chart and the texts the window shows for these inputs.
ChartView BuildChartView(int year, int month, int day, int hour, std::string_view sex,
                         CalendarModel model = kDefaultCalendar);
// The same on an almanac kept across charts (a batch); results are identical.
ChartView BuildChartView(Almanac& almanac, int year, int month, int day, int hour,
                         std::string_view sex);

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
