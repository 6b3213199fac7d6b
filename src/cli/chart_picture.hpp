// The chart as a picture: the chart window itself, drawn offscreen and written as PNG.
#pragma once

#include <string>
#include <string_view>

namespace yaoyuan::cli {

// The size of the picture at scale 1: the window's 900 × 900 pixels.
inline constexpr int kPictureSize = 900;

// Whether this build can draw pictures: only one built with the chart window.
bool CanDrawPictures();

// Opens the chart window offscreen (Qt's offscreen platform unless QT_QPA_PLATFORM says
// otherwise), sets its controls to the inputs, presses OK and writes what the window shows as a
// PNG of 900·scale pixels square (scale 1 … 4) to `path`. The file appears whole or not at all:
// it is written to a temporary file in the same folder, then renamed. Throws UsageError when
// the build has no window or the file cannot be written.
void WriteChartPicture(int year, int month, int day, int hour, std::string_view sex, int scale,
                       const std::string& path);

}  // namespace yaoyuan::cli
