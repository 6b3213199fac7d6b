// SPDX-License-Identifier: MIT
// The picture module: the chart renderer behind one function, with a QGuiApplication on Qt's
// offscreen platform (fonts need one), made for the call and gone after it.
#include "cli/picture/picture_module.hpp"

#include <cstdio>
#include <exception>
#include <optional>
#include <type_traits>

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include "render/chart_export.hpp"
#include "render/chart_render.hpp"

namespace {

// Qt's own notices (a missing runtime folder, a font fallback) are not the tool's messages:
// only a fatal one is let through, so that stderr stays for the tool's one error line.
void QuietQtMessages(QtMsgType type, const QMessageLogContext& /*context*/,
                     const QString& message) {
  if (type == QtFatalMsg) fprintf(stderr, "yaoyuan-cli: Qt: %s\n", qUtf8Printable(message));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool YaoyuanDrawChartPicture(
    const yaoyuan::ChartScene* scene, int format, int scale, std::string* bytes, std::string* why) {
  qInstallMessageHandler(QuietQtMessages);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "yaoyuan-cli";
  static char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  yaoyuan::UseChineseFont();
  const auto pictureFormat = static_cast<yaoyuan::PictureFormat>(format);
  // Nothing is thrown across to the program (it may run another copy of the C++ runtime).
  try {
    const std::optional<QByteArray> drawn =
        yaoyuan::EncodeChart(pictureFormat, *scene, yaoyuan::ChartDrawOptions{}, scale);
    if (drawn) {
      bytes->assign(drawn->constData(), static_cast<std::size_t>(drawn->size()));
    } else {
      *why = "the picture could not be encoded";
    }
  } catch (const std::exception& e) {
    *why = e.what();
  } catch (...) {
    *why = "the picture module failed";
  }
  return why->empty();
}

static_assert(std::is_same_v<decltype(&YaoyuanDrawChartPicture), yaoyuan::cli::PictureFunction>);
