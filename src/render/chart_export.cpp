// SPDX-License-Identifier: MIT
#include "render/chart_export.hpp"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "files/whole_file.hpp"

// g++ 12 at -O3 reports a false -Wrestrict inside std::string concatenation of a literal
// and a string (GCC bug 105651); the strings joined in this file never overlap.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace yaoyuan {
namespace {

// Every drawing's logical resolution: its 900 logical pixels are 9.375 inches.
constexpr int kDpi = 96;

bool WriteSvg(QIODevice& file, const ChartScene& scene, const ChartDrawOptions& options) {
  QSvgGenerator generator;
  generator.setOutputDevice(&file);
  generator.setSize(QSize(layout::kSide, layout::kSide));
  // The view box equals the size, so one drawing unit is one logical pixel and the chart's 900 ×
  // 900 coordinates are used unscaled.
  generator.setViewBox(QRect(0, 0, layout::kSide, layout::kSide));
  generator.setResolution(kDpi);
  generator.setTitle(QStringLiteral("曜垣"));
  QPainter painter;
  if (!painter.begin(&generator)) return false;
  PaintChart(painter, scene, options);
  // The SVG text is written to the device when painting ends, so end() must run while the device
  // is still open, and its result is part of the answer.
  return painter.end();
}

bool WritePdf(QIODevice& file, const ChartScene& scene, const ChartDrawOptions& options) {
  QPdfWriter writer(&file);
  writer.setResolution(kDpi);
  writer.setTitle(QStringLiteral("曜垣"));
  writer.setCreator(QStringLiteral("曜垣 Yaoyuan"));
  // 900 × 72 / 96 = 675 points, which at kDpi is again 900 units across.
  const double side = layout::kSide * 72.0 / kDpi;  // in points
  // The page is laid out before the painter begins, because beginning opens the first page. With
  // no margins the writer's width and height cover the whole page.
  writer.setPageLayout(QPageLayout(QPageSize(QSizeF(side, side), QPageSize::Point),
                                   QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  PaintChartFitted(painter, QRectF(0, 0, writer.width(), writer.height()), scene, options);
  return painter.end();
}

}  // namespace

std::optional<PictureFormat> PictureFormatOfPath(const QString& path) {
  // Takes what follows the last dot, so "chart.v2.PNG" gives png. The file itself is not opened.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("png")) return PictureFormat::kPng;
  if (suffix == QLatin1String("svg")) return PictureFormat::kSvg;
  if (suffix == QLatin1String("pdf")) return PictureFormat::kPdf;
  return std::nullopt;
}

QImage ChartImage(const ChartScene& scene, const ChartDrawOptions& options, int scale) {
  // The pixels start uninitialised and are not filled here, so the picture relies on PaintChart
  // covering the whole square. The format carries no transparency.
  QImage image(layout::kSide * scale, layout::kSide * scale, QImage::Format_RGB32);
  // With this ratio the painter works in 900 logical pixels at any scale: at scale 2 the image is
  // 1800 pixels wide and one logical pixel covers 2 × 2.
  image.setDevicePixelRatio(scale);
  {
    // The inner block ends the painter before the image is changed again and returned.
    QPainter painter(&image);
    PaintChart(painter, scene, options);
  }
  // Back to 1, so that whoever receives the image sees its size in plain pixels.
  image.setDevicePixelRatio(1);
  return image;
}

std::optional<QByteArray> EncodeChart(PictureFormat format, const ChartScene& scene,
                                      const ChartDrawOptions& options, int scale) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
  bool drawn = false;
  switch (format) {
    case PictureFormat::kPng:
      // The scale matters for PNG alone; the vector formats are drawn at their one size.
      drawn = ChartImage(scene, options, scale).save(&buffer, "PNG");
      break;
    case PictureFormat::kSvg:
      drawn = WriteSvg(buffer, scene, options);
      break;
    case PictureFormat::kPdf:
      drawn = WritePdf(buffer, scene, options);
      break;
  }
  buffer.close();
  // Nothing written counts as a failure too, even if the drawing reported success.
  if (!drawn || bytes.isEmpty()) return std::nullopt;
  return bytes;
}

std::string WriteChartFile(const QString& path, PictureFormat format, const ChartScene& scene,
                           const ChartDrawOptions& options, int scale) {
  const std::string name = QFile::encodeName(path).toStdString();
  // A bad path is refused before the picture is drawn.
  if (const files::WriteResult checked = files::CheckWritable(name); !checked.ok()) {
    return checked.message;
  }
  const std::optional<QByteArray> bytes = EncodeChart(format, scene, options, scale);
  if (!bytes) return "the picture could not be encoded";
  // The writer's message is the result itself, empty on success, so its errors reach the caller
  // word for word.
  return files::WriteWhole(
             name, std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())))
      .message;
}

}  // namespace yaoyuan
