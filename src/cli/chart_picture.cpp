#include "cli/chart_picture.hpp"

#include "cli/common.hpp"
#include "cli/output.hpp"

#ifdef YAOYUAN_WITH_WINDOW
#include <cstdio>

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QString>
#include <QtGlobal>

#include "app/main_form.hpp"
#endif

namespace yaoyuan::cli {

#ifdef YAOYUAN_WITH_WINDOW

namespace {

// Qt's own notices (a missing runtime folder, a font fallback) are not the tool's messages:
// only a fatal one is let through, so that stderr stays for the tool's one error line.
void QuietQtMessages(QtMsgType type, const QMessageLogContext& /*context*/,
                     const QString& message) {
  if (type == QtFatalMsg) fprintf(stderr, "yaoyuan-cli: Qt: %s\n", qUtf8Printable(message));
}

// What the window shows after its controls are set to the inputs and OK is pressed.
QImage DrawChartWindow(int year, int month, int day, int hour, std::string_view sex, int scale) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "yaoyuan-cli";
  static char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  UseChineseApplicationFont();

  TMainForm form;
  // Shown as far as Qt is concerned, so that it lays out and paints as on screen, but never
  // put on a screen should the platform have one.
  form.setAttribute(Qt::WA_DontShowOnScreen);
  form.show();
  form.input->setText(QString::number(year));
  form.month->setValue(month);
  form.day->setValue(day);
  form.hour->setValue(hour);
  form.sex->setCurrentIndex(sex == "男" ? 0 : sex == "女" ? 1 : -1);
  form.OnBtnOK(form.BtnOK);

  QImage image(form.size() * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(form.palette().window().color());
  form.render(&image);
  image.setDevicePixelRatio(1);
  return image;
}

}  // namespace

bool CanDrawPictures() {
  return true;
}

void WriteChartPicture(int year, int month, int day, int hour, std::string_view sex, int scale,
                       const std::string& path) {
  CheckRegularFile("--png", path);
  qInstallMessageHandler(QuietQtMessages);
  const QImage image = DrawChartWindow(year, month, day, hour, sex, scale);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) {
    throw UsageError("--png: cannot write " + QuoteArg(path) +
                     ": the picture could not be encoded");
  }
  WriteRegularFile("--png", path, std::string_view(bytes.constData(), bytes.size()));
}

#else

bool CanDrawPictures() {
  return false;
}

void WriteChartPicture(int /*year*/, int /*month*/, int /*day*/, int /*hour*/,
                       std::string_view /*sex*/, int /*scale*/, const std::string& /*path*/) {
  throw UsageError("--png: this yaoyuan-cli was built without the chart window (YAOYUAN_GUI=OFF)");
}

#endif

}  // namespace yaoyuan::cli
