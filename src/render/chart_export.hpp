// SPDX-License-Identifier: MIT
// A chart drawing as a file: PNG (pixels), SVG or PDF (vector). Every file appears whole or
// not at all: it is drawn in memory, then written whole (files/whole_file.hpp).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>
#include <string>

#include "render/chart_render.hpp"
#include "render/chart_scene.hpp"

namespace yaoyuan {

enum class PictureFormat { kPng, kSvg, kPdf };

// The format a file name's extension asks for (.png, .svg, .pdf in any case), or none.
std::optional<PictureFormat> PictureFormatOfPath(const QString& path);

// The chart as pixels: 900·scale pixels square (scale ≥ 1).
QImage ChartImage(const ChartScene& scene, const ChartDrawOptions& options, int scale);

// The bytes of the chart's file in the format (as WriteChartFile writes them), or none when
// the picture could not be encoded.
std::optional<QByteArray> EncodeChart(PictureFormat format, const ChartScene& scene,
                                      const ChartDrawOptions& options, int scale = 1);

// Writes the chart to `path` in the format; PNG at 900·scale pixels, SVG and PDF as one
// 900 × 900 drawing (a PDF page of 675 points square). Returns an empty text on success,
// otherwise why the file could not be written (and leaves whatever was at `path` as it was).
std::string WriteChartFile(const QString& path, PictureFormat format, const ChartScene& scene,
                           const ChartDrawOptions& options, int scale = 1);

}  // namespace yaoyuan
