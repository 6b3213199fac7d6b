// SPDX-License-Identifier: MIT
// The chart as a picture file (PNG, SVG, PDF): drawn by the picture module, a shared object
// loaded only when a picture is asked for, so that every other run of the tool neither
// links nor starts Qt.
#pragma once

#include <string>

#include "render/chart_scene.hpp"

namespace yaoyuan::cli {

// The size of a PNG at scale 1: the window's 900 × 900 pixels.
inline constexpr int kPictureSize = 900;

// The picture files asked for; an empty path is not asked for.
struct PictureFiles {
  std::string png;  // 900·scale pixels square
  std::string svg;
  std::string pdf;
  int scale = 1;  // 1 … 4, for the PNG
};

// Whether this build has the picture module (a build with the GUI).
bool CanDrawPictures();

// Draws the scene into each file asked for, with the input panel as its values. Each file
// appears whole or not at all (WriteRegularFile). Every path is checked before anything is
// written. Throws UsageError naming the option and the reason when the module cannot be
// loaded or a path is bad, SystemFailure when a file cannot be drawn or written.
void WriteChartPictures(const ChartScene& scene, const PictureFiles& files);

}  // namespace yaoyuan::cli
