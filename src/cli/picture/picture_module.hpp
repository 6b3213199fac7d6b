// SPDX-License-Identifier: MIT
// The interface between yaoyuan-cli and its picture module (a shared object that links Qt):
// one function, looked up by name after the module is loaded.
#pragma once

#include <string>

#include "render/chart_scene.hpp"

namespace yaoyuan::cli {

// The module's file name, and the function's name and type. `format` is 0 PNG, 1 SVG,
// 2 PDF; `scale` 1 … 4 (PNG only). Returns true with the file's bytes in `bytes`, else false
// with the reason in `why`. The module draws in memory and the tool writes the file, so that
// every write of it is checked in one place (files/whole_file.hpp).
inline constexpr const char* kPictureModuleName = "yaoyuan-cli-picture.so";
inline constexpr const char* kPictureFunctionName = "YaoyuanDrawChartPicture";
using PictureFunction = bool (*)(const ChartScene* scene, int format, int scale, std::string* bytes,
                                 std::string* why);

}  // namespace yaoyuan::cli
