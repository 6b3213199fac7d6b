// SPDX-License-Identifier: MIT
// The window tests need one QApplication for the whole program, made before any test runs.
// Settings and the chart book go to a folder of the test's own, so that a developer's settings
// and book never change a test and a test never changes them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "app/main_form.hpp"
#include "app/window_choices.hpp"

int main(int argc, char* argv[]) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests (CTest's discovery step) needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir settingsHome;
  if (!settingsHome.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
  // The chart book too: the window's default book is one of the test's own.
  qputenv("XDG_DATA_HOME", settingsHome.path().toLocal8Bit());
  QApplication application(argc, argv);
  yaoyuan::UseYaoyuanSettings();
  yaoyuan::UseChineseApplicationFont();
  return RUN_ALL_TESTS();
}
