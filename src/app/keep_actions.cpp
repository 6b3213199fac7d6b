// SPDX-License-Identifier: MIT
#include "app/keep_actions.hpp"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>

#include "app/chart_window.hpp"
#include "chart/chart_square.hpp"
#include "render/chart_export.hpp"

namespace yaoyuan {
namespace {

// Saves, prints and copies the window's chart. The picture comes from the window's SavedScene and
// SavedOptions in all three cases, so a file, a page and the clipboard show the same drawing. The
// menu entries added at the end run the two dialog functions or fill the clipboard; the dialog
// functions ask the user and report failure, while the functions they call do the work and return
// the outcome. The settings key here holds the folder of the last successful save.
constexpr const char* kSaveFolderKey = "save/folder";

// A file name for the chart: 曜垣-year-month-day-hour.png.
QString SuggestedName(const ChartWindow& window) {
  const PanelValues panel = window.SavedScene().panel;
  // The texts 1988, 6, 15 and 10 give 曜垣-1988-6-15-10.png; a longer year text is cut to 8
  // characters.
  return QStringLiteral("曜垣-%1-%2-%3-%4.png")
      .arg(QString::fromStdString(panel.year).left(8), QString::fromStdString(panel.month),
           QString::fromStdString(panel.day), QString::fromStdString(panel.hour));
}

void SaveWithDialog(ChartWindow& window) {
  QSettings settings;
  const QString folder = settings.value(kSaveFolderKey, QDir::homePath()).toString();
  QString filter;
  QString path = QFileDialog::getSaveFileName(
      &window, window.Text("保存图片"), QDir(folder).filePath(SuggestedName(window)),
      window.Text("PNG 图片 (*.png);;SVG 矢量图 (*.svg);;PDF 文档 (*.pdf)"), &filter);
  if (path.isEmpty()) return;
  // The ending is appended, not swapped, so chart.v2 with the PDF type becomes chart.v2.pdf.
  if (!PictureFormatOfPath(path)) {
    // No known extension typed: the one of the type chosen.
    path += filter.contains(QLatin1String("svg"))   ? QStringLiteral(".svg")
            : filter.contains(QLatin1String("pdf")) ? QStringLiteral(".pdf")
                                                    : QStringLiteral(".png");
  }
  const std::string why = SaveChart(window, path);
  if (!why.empty()) {
    // The template is put in the script first and the path inserted afterwards, so the file name
    // is shown unconverted; the two-argument arg also leaves a %2 inside the path alone.
    QMessageBox::warning(&window, window.Text("保存图片"),
                         window.Text("无法保存 %1：%2").arg(path, QString::fromStdString(why)));
    return;
  }
  settings.setValue(kSaveFolderKey, QFileInfo(path).absolutePath());
}

void PrintWithDialog(ChartWindow& window) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, &window);
  dialog.setWindowTitle(window.Text("打印"));
  if (dialog.exec() != QDialog::Accepted) return;
  if (!PrintChart(printer, window.SavedScene(), window.SavedOptions())) {
    QMessageBox::warning(&window, window.Text("打印"), window.Text("无法打印。"));
  }
}

}  // namespace

std::string SaveChart(const ChartWindow& window, const QString& path) {
  const std::optional<PictureFormat> format = PictureFormatOfPath(path);
  if (!format) return "the name does not end in .png, .svg or .pdf";
  return WriteChartFile(path, *format, window.SavedScene(), window.SavedOptions());
}

bool PrintChart(QPrinter& printer, const ChartScene& scene, const ChartDrawOptions& options) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  PaintChartFitted(painter, QRectF(0, 0, printer.width(), printer.height()), scene, options);
  // Ending the painter finishes the print job, so its result counts towards success.
  return painter.end();
}

QMimeData* ChartMimeData(const ChartWindow& window) {
  // Made without a parent: setMimeData hands it to the clipboard, and any other caller has to
  // delete it.
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(ChartSquare(window.form().View())));
  data->setImageData(ChartImage(window.SavedScene(), window.SavedOptions(), 1));
  return data;
}

void AddKeepActions(ChartWindow& window) {
  window.AddMenuAction(QStringLiteral("保存图片…"), QKeySequence::Save,
                       [&window] { SaveWithDialog(window); });
  window.AddMenuAction(QStringLiteral("打印…"), QKeySequence::Print,
                       [&window] { PrintWithDialog(window); });
  window.AddMenuAction(QStringLiteral("复制"), QKeySequence::Copy, [&window] {
    QGuiApplication::clipboard()->setMimeData(ChartMimeData(window));
  });
}

}  // namespace yaoyuan
