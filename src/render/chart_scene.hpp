// SPDX-License-Identifier: MIT
// What a chart drawing shows, as plain texts: the renderer draws it, the window and the
// command-line tool fill it. No Qt here, so that the tool builds one without linking Qt.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "text/script.hpp"

namespace yaoyuan {

struct ChartView;

// A part of the centre text drawn in the colour of a reading year's frame: `size` bytes of the
// text from byte `begin`, and the frame (kDecadeFrame, kMinorFrame or kYearFrame) it keys.
struct CentreKey {
  std::size_t begin = 0;
  std::size_t size = 0;
  unsigned frame = 0;

  friend bool operator==(const CentreKey&, const CentreKey&) = default;
};

// The input panel's values as text, for a drawing that shows values instead of controls.
struct PanelValues {
  std::string year;   // the year as typed, e.g. "2021"
  std::string month;  // "1" … "12"
  std::string day;
  std::string hour;
  std::string sex;  // "男", "女" or empty
};

// Where the centre text stands: lower on the first display, higher after an OK.
enum class CentrePlacement { kFirst, kRefresh };

struct ChartScene {
  std::array<std::string, 12> palaces;  // palace texts, order 亥 … 戌, entries split by "\n"
  std::string centre;                   // the centre text
  CentrePlacement centrePlacement = CentrePlacement::kRefresh;
  std::string legend;  // the fixed legend
  PanelValues panel;   // drawn only when the drawing shows the panel as values
  // A message about the input, drawn in red in the centre panel; empty when there is none.
  std::string message;
  // False when the chart is an earlier one that no longer matches the inputs: its texts are
  // drawn grey.
  bool current = true;
  // The palaces of a reading year, order 亥 … 戌: each a sum of kDecadeFrame, kMinorFrame and
  // kYearFrame, drawn as frames of one colour each (none by default).
  std::array<unsigned, 12> limitFrames{};
  // The reading line's 大限…, 小限… and 流年… in the centre text, each drawn in the colour of its
  // frame (none by default).
  std::vector<CentreKey> centreKeys;
  // The input panel's captions 阳历年 阳历月 阳历日 阳历时 性别, in the drawing's script.
  std::array<std::string, 5> captions = {"阳历年", "阳历月", "阳历日", "阳历时", "性别"};
};

inline constexpr unsigned kDecadeFrame = 1;
inline constexpr unsigned kMinorFrame = 2;
inline constexpr unsigned kYearFrame = 4;

// The scene of a chart as the window shows it after an OK for these panel values; the legend
// in the script (the view's texts are taken as they are).
ChartScene SceneOfChart(const ChartView& view, PanelValues panel,
                        CentrePlacement placement = CentrePlacement::kRefresh,
                        text::Script script = text::Script::kHans);

// The keys of the view's centre text: with a reading year (view.limits), the words of its last
// line, the reading line, that name the decade, the minor-limit and the year palace
// ("大限丑(官禄)", "小限申(兄弟)", "流年午(男女)", in either script); none without one.
std::vector<CentreKey> CentreKeysOf(const ChartView& view);

// The panel values of a birth moment: the numbers in decimal, the sex as given.
PanelValues PanelOf(int year, int month, int day, int hour, const std::string& sex);

}  // namespace yaoyuan
