// SPDX-License-Identifier: MIT
// What the right-click menu's dialogs have chosen beyond the input panel, kept between runs
// in the user's settings (QSettings, organisation and application "yaoyuan"). With nothing
// chosen the window computes and draws exactly the chart of the input panel alone.
#pragma once

#include <optional>
#include <string_view>

#include "chart/chart_text.hpp"
#include "render/chart_render.hpp"
#include "text/script.hpp"

class QSettings;

namespace yaoyuan {

// One field per dialog, each defaulting to "nothing chosen".
struct WindowChoices {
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

// The chart the window shows for the panel's inputs under the choices.
ChartView WindowChartView(int year, int month, int day, int hour, std::string_view sex,
                          const WindowChoices& choices);

// How the choices change the drawing (the window's and a saved picture's).
ChartDrawOptions WindowDrawOptions(const WindowChoices& choices);

}  // namespace yaoyuan
