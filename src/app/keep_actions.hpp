// SPDX-License-Identifier: MIT
// Keeping a chart: save it as a picture (PNG, SVG or PDF by the extension), print it fitted
// to the page, copy it (the terminal square as text and the picture) to the clipboard.
#pragma once

#include <QString>
#include <string>

#include "render/chart_render.hpp"
#include "render/chart_scene.hpp"

class QMimeData;
class QPrinter;

namespace yaoyuan {

class ChartWindow;

// Writes the window's chart to `path` in the format its extension names (atomically).
// Returns an empty text on success, otherwise why not.
std::string SaveChart(const ChartWindow& window, const QString& path);

// Draws the chart on the printer's page, scaled uniformly to fit it and centred.
bool PrintChart(QPrinter& printer, const ChartScene& scene, const ChartDrawOptions& options);

// What 复制 puts on the clipboard: the chart's terminal square as text and its picture.
QMimeData* ChartMimeData(const ChartWindow& window);

// Adds 保存图片… (Ctrl+S), 打印… (Ctrl+P) and 复制 (Ctrl+C) to the window's menu.
void AddKeepActions(ChartWindow& window);

}  // namespace yaoyuan
