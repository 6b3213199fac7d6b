// SPDX-License-Identifier: MIT
// 关于曜垣…: the About box gives the credit GeoNames' licence asks for, in either script.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <string>

#include "app/about_box.hpp"
#include "app/chart_window.hpp"
#include "app/window_choices.hpp"
#include "window_support.hpp"

namespace yaoyuan::testing {
namespace {

// Runs once per script, each time with a fresh window, and reads the box's text and title from a
// timer callback while the box is open.
TEST(AboutBox, CreditsGeoNamesAsItsLicenceAsks) {
  for (const text::Script script : {text::Script::kHans, text::Script::kHant}) {
    ChartWindow window;
    WindowChoices choices = window.Choices();
    choices.script = script;
    window.SetChoices(choices);
    QAction* about = nullptr;
    // The entry's text follows the script, so it is compared with window.Text() only after
    // SetChoices() has run.
    for (QAction* action : window.menu().actions()) {
      if (action->text() == window.Text("关于曜垣…")) about = action;
    }
    ASSERT_NE(about, nullptr) << "no 关于曜垣… in the menu";
    std::string shown, title;
    // Queued before trigger(), because the checks right after trigger() need the strings this
    // callback fills; accept() then closes the box.
    QTimer::singleShot(20, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // With no message box open both strings stay empty, so the checks below fail.
      if (box == nullptr) return;
      shown = box->text().toStdString();
      title = box->windowTitle().toStdString();
      box->accept();
    });
    about->trigger();
    // The credit is expected in the same English wording under both scripts; only the title
    // changes.
    EXPECT_NE(shown.find("Data from GeoNames ("), std::string::npos) << shown;
    EXPECT_NE(shown.find("geonames.org"), std::string::npos) << shown;
    EXPECT_NE(shown.find("CC BY 4.0"), std::string::npos) << shown;
    EXPECT_EQ(title, script == text::Script::kHant ? "關於曜垣" : "关于曜垣");
  }
}

}  // namespace
}  // namespace yaoyuan::testing
