// The window tests need one QApplication for the whole program, made before any test runs.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/main_form.hpp"

int main(int argc, char* argv[]) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests (CTest's discovery step) needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  yaoyuan::UseChineseApplicationFont();
  return RUN_ALL_TESTS();
}
