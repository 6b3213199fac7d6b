// SPDX-License-Identifier: MIT
// The interface between yaoyuan-cli and its picture module (a shared object that links Qt):
// one function, looked up by name after the module is loaded.
#pragma once

#include <string>

#include "render/chart_scene.hpp"

namespace yaoyuan::cli {

// The module's file name, and the function's name and type. `format` is 0 PNG, 1 SVG,
// 2 PDF; `scale` 1 … 4 (PNG only). Returns true when the file is written, else false with the
// reason in `why`.
inline constexpr const char* kPictureModuleName = "yaoyuan-cli-picture.so";
inline constexpr const char* kPictureFunctionName = "YaoyuanWriteChartPicture";
using PictureFunction = bool (*)(const ChartScene* scene, int format, int scale, const char* path,
                                 std::string* why);

}  // namespace yaoyuan::cli
