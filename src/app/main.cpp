// SPDX-License-Identifier: MIT
// 曜垣: the chart window.
#include <QApplication>

#include "app/chart_window.hpp"
#include "app/main_form.hpp"

// Starts Qt, sets the settings names and font before building the chart window, then returns the
// event loop's exit code.
int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  yaoyuan::UseYaoyuanSettings();
  yaoyuan::UseChineseApplicationFont();
  yaoyuan::ChartWindow window;
  window.show();
  return QApplication::exec();
}
