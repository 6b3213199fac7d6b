// SPDX-License-Identifier: MIT
// What the right-click menu's dialogs have chosen beyond the input panel, kept between runs
// in the user's settings (QSettings, organisation and application "yaoyuan"). With nothing
// chosen the window computes and draws exactly the chart of the input panel alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chart/chart_text.hpp"
#include "render/chart_render.hpp"
#include "text/script.hpp"

class QSettings;

namespace yaoyuan {

// 出生时间与地点…: how the panel's date and hour are read, as the texts a chart command line
// takes (empty: not chosen). With nothing chosen the reading is Beijing civil time, a whole
// hour, the 子 hour on its civil date: the chart of the panel alone.
struct BirthChoice {
  int minute = -1;        // 0 … 59, or −1: the whole hour
  std::string zone;       // an IANA zone ("Asia/Urumqi") or a fixed offset ("+05:00")
  std::string longitude;  // the birthplace's longitude ("87.6E", "121°28'E")
  std::string solarTime;  // with a longitude: "mean", or "" for true solar time
  std::string fold;       // with a zone: "earlier" or "later" for a repeated reading
  std::string zi;         // "next-day" when the day turns at 23:00, else ""
  // The birthplace the zone and longitude were taken from (the dialog's place field), kept
  // with an entry stored in the book: its name as the table matched it and its GeoNames id;
  // "" and 0 when none, or when the zone or longitude was changed by hand since.
  std::string place{};  // {}: a choice written field by field need not name these two
  long placeId = 0;

  // Whether nothing is chosen (the plain reading).
  bool None() const { return minute < 0 && zone.empty() && longitude.empty() && zi.empty(); }
  friend bool operator==(const BirthChoice&, const BirthChoice&) = default;
};

// The birth choice in a few words, for the window's title: "30分，Asia/Urumqi，经度87.6E，
// 平太阳时", in the dialog's order; empty when nothing is chosen.
std::string BirthChoiceLabel(const BirthChoice& birth);

// The window's title for the birth choice of the chart shown and the one the next chart is read
// under (the user's own): "曜垣" while both are nothing chosen, else the title naming them.
std::string WindowTitle(const BirthChoice& shown, const BirthChoice& next);

// One field per dialog, each defaulting to "nothing chosen".
struct WindowChoices {
  // 出生时间与地点…: the reading of the panel's date and hour.
  BirthChoice birth;
  // 流年…: the reading year whose limits are framed (none by default).
  std::optional<int> limitsYear;
  // 繁體/简体: the script of the chart's texts.
  text::Script script = text::Script::kHans;

  friend bool operator==(const WindowChoices&, const WindowChoices&) = default;
};

// Names the settings store (organisation and application "yaoyuan"); call once after the
// application object exists. A test points XDG_CONFIG_HOME at a folder of its own first.
void UseYaoyuanSettings();

// The choices kept in the settings; missing or unreadable values are "nothing chosen".
WindowChoices LoadWindowChoices(QSettings& settings);
void SaveWindowChoices(QSettings& settings, const WindowChoices& choices);

// Why the birth choice is wrong in itself (a zone the tz database does not have, a longitude
// that does not parse or lies outside −180 … 180), in Chinese; empty when it is not.
std::string BirthChoiceProblem(const BirthChoice& birth);

// Why the panel's reading cannot be placed under the birth choice, in Chinese, naming the cause
// (a zone or longitude that is wrong, a reading the zone's clocks skipped or repeated, hour 24
// with minutes); empty when it can (always with nothing chosen).
std::string WindowBirthProblem(int year, int month, int day, int hour, const BirthChoice& birth);

// The chart the window shows for the panel's inputs under the choices. A reading the birth
// choice cannot place gives empty palaces and WindowBirthProblem as the centre text (the
// window itself refuses such a reading first, as it refuses a bad date).
ChartView WindowChartView(int year, int month, int day, int hour, std::string_view sex,
                          const WindowChoices& choices);

// How the choices change the drawing (the window's and a saved picture's).
ChartDrawOptions WindowDrawOptions(const WindowChoices& choices);

}  // namespace yaoyuan
