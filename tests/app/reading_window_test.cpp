// SPDX-License-Identifier: MIT
// 流年… and 繁體/简体 in the window: the reading year frames its palaces and adds its line to
// the centre text, the script switch turns every text of the chart and the panel, and both
// choices are kept in the settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSpinBox>
#include <memory>
#include <string>

#include "app/chart_window.hpp"
#include "app/reading_actions.hpp"
#include "app/window_choices.hpp"
#include "window_support.hpp"
#include "chart/year_limits.hpp"
#include "render/chart_scene.hpp"
#include "text/script.hpp"

namespace {

using namespace yaoyuan;
using yaoyuan::testing::PressOk;
using yaoyuan::testing::S;
using yaoyuan::testing::SetInputs;

QAction* MenuEntry(ChartWindow& window, const QString& text) {
  for (QAction* action : window.menu().actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

TEST(ReadingWindow, ReadingYearFramesItsPalacesAndScriptSwitchTurnsTheTexts) {
  ChartWindow window;
  WindowChoices none;
  window.SetChoices(none);
  TMainForm& form = window.form();
  SetInputs(form, "1990", 2, 5, 10, 0);  // 男
  PressOk(form);
  const std::string plainCentre = form.View().centre;
  for (unsigned frames : window.SavedScene().limitFrames)
    EXPECT_EQ(frames, 0u);

  WindowChoices choices;
  choices.limitsYear = 2026;
  window.SetChoices(choices);
  const YearLimits r = ReadYear(form.View().record, 1990, 2026);
  ASSERT_TRUE(r.decade && r.minor && r.yearPalace);
  EXPECT_EQ(form.View().centre, plainCentre + "\n" + YearLimitsLine(r));
  const ChartScene scene = window.SavedScene();
  unsigned all = 0;
  for (std::size_t i = 0; i < 12; ++i) {
    const std::string branch(kPalaceBranches[i]);
    unsigned want = 0;
    if (branch == r.decade->branch) want |= kDecadeFrame;
    if (branch == r.minor->branch) want |= kMinorFrame;
    if (branch == r.yearPalace->branch) want |= kYearFrame;
    EXPECT_EQ(scene.limitFrames[i], want) << branch;
    all |= scene.limitFrames[i];
  }
  EXPECT_EQ(all, kDecadeFrame | kMinorFrame | kYearFrame);

  QAction* script = MenuEntry(window, QStringLiteral("繁體/简体"));
  ASSERT_NE(script, nullptr);
  EXPECT_FALSE(script->isChecked());
  script->trigger();
  EXPECT_TRUE(script->isChecked());
  EXPECT_EQ(window.Choices().script, text::Script::kHant);
  EXPECT_EQ(form.View().centre,
            text::ToScript(plainCentre + "\n" + YearLimitsLine(r), text::Script::kHant));
  EXPECT_EQ(S(form.labely->text()), "陽曆年");
  EXPECT_EQ(S(form.labelsex->text()), "性別");
  EXPECT_NE(S(form.label3->text()).find("紅鸞"), std::string::npos);
  EXPECT_EQ(window.SavedScene().captions[0], "陽曆年");
  // Every Traditional character the table writes is in the window's font.
  const QFontMetrics metrics(form.label2->font());
  for (const QChar c : QString::fromUtf8(text::ToScript(
           "紫微天虚天贵天寿红鸾天库天贯天禄命宫财帛奴仆迁移官禄天异毛头龙池鳳阁(庙)(乐)"
           "闰腊月惊蛰谷雨小满芒种处暑点时虚岁无阳历性别",
           text::Script::kHant))) {
    EXPECT_TRUE(metrics.inFont(c)) << S(QString(c));
  }
  script->trigger();
  EXPECT_EQ(window.Choices().script, text::Script::kHans);
  EXPECT_EQ(S(form.labely->text()), "阳历年");
  EXPECT_EQ(form.View().centre, plainCentre + "\n" + YearLimitsLine(r));
  window.SetChoices(none);
  EXPECT_EQ(form.View().centre, plainCentre);
}

TEST(ReadingWindow, ChoicesAreKeptInTheSettings) {
  QSettings settings;
  WindowChoices choices;
  choices.limitsYear = 1999;
  choices.script = text::Script::kHant;
  SaveWindowChoices(settings, choices);
  EXPECT_EQ(LoadWindowChoices(settings), choices);
  choices.limitsYear.reset();
  choices.script = text::Script::kHans;
  SaveWindowChoices(settings, choices);
  EXPECT_EQ(LoadWindowChoices(settings), choices);
  settings.setValue(QStringLiteral("reading/year"), QStringLiteral("next year"));
  settings.setValue(QStringLiteral("reading/script"), QStringLiteral("latin"));
  EXPECT_EQ(LoadWindowChoices(settings), WindowChoices{}) << "unreadable values are none";
  settings.remove(QStringLiteral("reading"));
}

TEST(ReadingWindow, DialogTakesAYearOrNone) {
  LimitsYearDialog dialog(2026);
  EXPECT_EQ(dialog.Chosen(), 2026);
  dialog.year->setValue(dialog.year->minimum());
  EXPECT_EQ(dialog.Chosen(), std::nullopt);
  EXPECT_EQ(S(dialog.year->text()), "无");
  dialog.year->setValue(-999);
  EXPECT_EQ(dialog.Chosen(), -999);
  LimitsYearDialog fromNone(std::nullopt);
  EXPECT_TRUE(fromNone.Chosen().has_value()) << "starts at this year";
}

}  // namespace
