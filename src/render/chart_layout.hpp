// SPDX-License-Identifier: MIT
// The chart's drawing in its own coordinates: a 900 × 900 square of logical pixels, measured
// from the top-left corner (left = x, top = y). The window lays its controls out on these
// places and the renderer draws on them, so a saved picture and the window agree to the
// pixel. Font sizes are point sizes at 96 logical pixels per inch; colours are colour
// numbers 0xBBGGRR (0 black, 255 red).
#pragma once

#include <array>

namespace yaoyuan::layout {

// The side of the drawing, in logical pixels.
inline constexpr int kSide = 900;

struct Place {
  int top;
  int left;
};

// A rectangle as left, top, right, bottom; right and bottom lie outside it.
struct Edges {
  int left, top, right, bottom;
};

// The six shaded palace boxes: 巳 未 卯 丑 亥 酉.
inline constexpr std::array<Edges, 6> kShadedBoxes = {{
    {10, 10, 220, 215},    // 巳
    {440, 10, 660, 215},   // 未
    {10, 440, 220, 645},   // 卯
    {220, 655, 435, 860},  // 丑
    {660, 655, 875, 860},  // 亥
    {660, 215, 875, 440},  // 酉
}};

// The twelve palace boxes in palace order 亥 … 戌, as the shading and the texts bound them.
inline constexpr std::array<Edges, 12> kPalaceBoxes = {{
    {660, 655, 875, 860},  // 亥
    {435, 655, 660, 860},  // 子
    {220, 655, 435, 860},  // 丑
    {10, 655, 220, 860},   // 寅
    {10, 440, 220, 645},   // 卯
    {10, 215, 220, 440},   // 辰
    {10, 10, 220, 215},    // 巳
    {220, 10, 440, 215},   // 午
    {440, 10, 660, 215},   // 未
    {660, 10, 875, 215},   // 申
    {660, 215, 875, 440},  // 酉
    {660, 440, 875, 655},  // 戌
}};

// Branch characters, palace order 亥 … 戌: each at the lower right of its box.
inline constexpr std::array<Place, 12> kBranchCharPlaces = {{
    {825, 850},  // 亥
    {825, 625},  // 子
    {825, 410},  // 丑
    {825, 200},  // 寅
    {620, 200},  // 卯
    {405, 200},  // 辰
    {180, 200},  // 巳
    {180, 410},  // 午
    {180, 630},  // 未
    {180, 850},  // 申
    {405, 850},  // 酉
    {620, 850},  // 戌
}};

// Palace texts, palace order 亥 … 戌: each at the top left of its box.
inline constexpr std::array<Place, 12> kPalaceTextPlaces = {{
    {655, 660},  // 亥
    {655, 435},  // 子
    {655, 220},  // 丑
    {655, 10},   // 寅
    {440, 10},   // 卯
    {215, 10},   // 辰
    {10, 10},    // 巳
    {10, 220},   // 午
    {10, 440},   // 未
    {10, 660},   // 申
    {215, 660},  // 酉
    {440, 660},  // 戌
}};

// The centre text stands 10 pixels lower on the first display than after an OK.
inline constexpr Place kCentreFirstPlace = {225, 440};
inline constexpr Place kCentreRefreshPlace = {215, 440};
inline constexpr int kCentreWidth = 220;
inline constexpr Place kLegendPlace = {440, 220};
inline constexpr int kLegendWidth = 220;
// A message about the input (a year that does not parse, a day that does not exist): in the
// centre panel's empty lower right, under the centre text.
inline constexpr Place kMessagePlace = {440, 440};
inline constexpr int kMessageWidth = 220;

// The centre panel's four parts, as left, top, right, bottom: the input panel, the centre
// text's, the legend's and the message's. A text the layout sets in one stays inside it.
inline constexpr Edges kPanelPart = {220, 215, 440, 440};
inline constexpr Edges kCentrePart = {440, 215, 660, 440};
inline constexpr Edges kLegendPart = {220, 440, 440, 655};
inline constexpr Edges kMessagePart = {440, 440, 660, 655};

// A reading year's frames are 3 pixels wide, those of one box nested from its edge inwards.
inline constexpr int kFrameWidth = 3;
// The margin a palace box framed `frames` times (0 … 3) keeps free: its frames and a pixel
// between them and its texts. The texts of a box without frames start at its edges.
constexpr int FrameMargin(int frames) {
  return frames == 0 ? 0 : kFrameWidth * frames + 1;
}
// The least room between a branch character and its box's right and bottom edges, so that
// no stroke of the glyph touches or crosses them.
inline constexpr int kBranchMargin = 2;
// A text that does not fit its box or part at its own point size is set smaller, down to
// this size.
inline constexpr int kSmallestPointSize = 7;

// The input panel: the controls and their captions.
inline constexpr Place kYearPlace = {215, 220};
inline constexpr int kYearWidth = 60;
inline constexpr int kYearHeight = 30;
inline constexpr Place kMonthPlace = {245, 220};
inline constexpr Place kDayPlace = {275, 220};
inline constexpr Place kHourPlace = {305, 220};
inline constexpr int kSpinWidth = 60;
inline constexpr Place kSexPlace = {335, 220};
inline constexpr int kSexWidth = 80;
inline constexpr Place kOkPlace = {400, 220};
inline constexpr int kOkWidth = 60;
inline constexpr int kOkHeight = 33;
inline constexpr Place kYearCaptionPlace = {215, 290};
inline constexpr Place kMonthCaptionPlace = {245, 290};
inline constexpr Place kDayCaptionPlace = {275, 290};
inline constexpr Place kHourCaptionPlace = {305, 290};
inline constexpr Place kSexCaptionPlace = {335, 305};

// Point sizes: the window's font (palace texts, captions, inputs), the branch characters,
// the centre text and the legend.
inline constexpr int kWindowPointSize = 14;
inline constexpr int kBranchPointSize = 16;
inline constexpr int kCentrePointSize = 12;
inline constexpr int kLegendPointSize = 11;
inline constexpr int kMessagePointSize = 11;

// Colour numbers.
inline constexpr int kBlack = 0;
inline constexpr int kRed = 255;
// The texts of a chart that no longer matches the inputs.
inline constexpr int kGrey = 0x808080;

}  // namespace yaoyuan::layout
