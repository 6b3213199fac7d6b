// SPDX-License-Identifier: MIT
// The chart as the traditional square of twelve boxes, drawn in text for a terminal or a
// message in a monospaced font.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <string>
#include <string_view>

#include "chart/chart_text.hpp"

namespace yaoyuan {

// Columns the text takes in a monospaced terminal: 2 for each East Asian Wide or Fullwidth
// character (the Chinese texts of a chart), 0 for a combining mark or a control character,
// 1 for anything else. A byte that is not part of valid UTF-8 counts as one column.
int DisplayWidth(std::string_view text);

// The square of a chart: a 4 × 4 grid of boxes drawn with "+", "-" and "|", 巳 午 未 申 across
// the top, 辰 and 卯 down the left side, 酉 and 戌 down the right side, 寅 丑 子 亥 across the
// bottom, the centre text in the middle 2 × 2. Each box lists its palace's entries one per
// line from the top-left and shows its branch at the lower right, as the window does. Every
// line has the same display width and ends in a line feed.
//
// The frame is ASCII rather than box-drawing characters: those are of ambiguous width and take
// two columns in many Chinese fonts, which would break the frame exactly where it is wanted.
std::string ChartSquare(const ChartView& view);

}  // namespace yaoyuan
