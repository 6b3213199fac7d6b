// SPDX-License-Identifier: MIT
// 流年… and 繁體/简体 in the window: the reading year frames its palaces and adds its line to
// the centre text, the script switch turns every text of the chart and the panel, and both
// choices are kept in the settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "app/chart_window.hpp"
#include "app/reading_actions.hpp"
#include "app/window_choices.hpp"
#include "chart/chart_text.hpp"
#include "chart/year_limits.hpp"
#include "render/chart_export.hpp"
#include "render/chart_layout.hpp"
#include "render/chart_render.hpp"
#include "render/chart_scene.hpp"
#include "text/script.hpp"
#include "window_support.hpp"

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
  // 无 beside the spinner: none in one click, whatever the year shown; unticked, the year.
  ASSERT_NE(dialog.none, nullptr);
  EXPECT_EQ(S(dialog.none->text()), "无");
  dialog.year->setValue(2030);
  dialog.none->click();
  EXPECT_EQ(dialog.Chosen(), std::nullopt);
  EXPECT_FALSE(dialog.year->isEnabled());
  dialog.none->click();
  EXPECT_EQ(dialog.Chosen(), 2030);
  EXPECT_TRUE(dialog.year->isEnabled());
}

// Through the menu: 流年… with 无 ticked takes the frames and the reading line away.
TEST(ReadingWindow, NoneInTheDialogClearsTheReadingYear) {
  ChartWindow window;
  WindowChoices choices;
  choices.limitsYear = 2026;
  window.SetChoices(choices);
  TMainForm& form = window.form();
  SetInputs(form, "1990", 2, 5, 10, 0);
  PressOk(form);
  ASSERT_TRUE(form.View().limits);
  QAction* reading = nullptr;
  for (QAction* action : window.menu().actions()) {
    if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Y)) reading = action;
  }
  ASSERT_NE(reading, nullptr);
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<LimitsYearDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->year->value(), 2026);
    dialog->none->setChecked(true);
    dialog->accept();
  });
  reading->trigger();
  EXPECT_EQ(window.Choices().limitsYear, std::nullopt);
  EXPECT_FALSE(form.View().limits);
  EXPECT_EQ(form.View().centre, BuildChartView(1990, 2, 5, 10, "男").centre);
  QSettings settings;
  EXPECT_EQ(LoadWindowChoices(settings), WindowChoices{});
}

QImage Grabbed(QWidget& widget) {
  QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  image.setDevicePixelRatio(1);
  return image;
}

// With a reading year the window draws what a saved picture of its scene draws, frames and
// the reading line's colours included, pixel for pixel outside the input controls; in both
// scripts and while an earlier chart is shown grey.
TEST(ReadingWindow, WindowIsTheRenderersDrawingWithAReadingYear) {
  for (const text::Script script : {text::Script::kHans, text::Script::kHant}) {
    WindowChoices choices;
    choices.limitsYear = 2026;
    choices.script = script;
    TMainForm form(nullptr, choices);
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.show();
    SetInputs(form, "1990", 2, 5, 10, 0);
    PressOk(form);
    for (int state = 0; state < 2; ++state) {
      if (state == 1) {
        SetInputs(form, "19x", 2, 5, 10, 0);
        PressOk(form);
      }
      ChartDrawOptions options;
      options.panelAsValues = false;
      options.fill = form.palette().base().color();
      options.background = form.palette().window().color();
      const ChartScene scene = form.Scene();
      ASSERT_EQ(scene.centreKeys.size(), 3u);
      const QImage drawn = ChartImage(scene, options, 1);
      const QImage window = Grabbed(form);
      ASSERT_EQ(drawn.size(), window.size());
      const QRect panel(220, 215, 220, 225);
      int differing = 0, framePixels = 0;
      for (int y = 0; y < 900; ++y) {
        for (int x = 0; x < 900; ++x) {
          if (panel.contains(x, y)) continue;
          differing += drawn.pixel(x, y) != window.pixel(x, y);
          framePixels += window.pixelColor(x, y) == kMinorFrameColour;
        }
      }
      EXPECT_EQ(differing, 0) << text::ScriptName(script) << (state ? " grey" : "");
      EXPECT_GT(framePixels, 2000) << "the window frames the minor-limit palace";
    }
  }
}

// The coloured parts are set exactly as the plain text is: a text whose one coloured part is
// in the text's own colour draws the very pixels of the text without parts.
TEST(ReadingWindow, ColouredPartsKeepTheTextsLayout) {
  const QString text = QString::fromUtf8(
      "1990年2月5日10点 男\n庚午年戊寅月辛丑日癸巳时\n正月初十\n\n命宫:戌 身宫:申\n"
      "2026年 丙午 虚岁37 大限丑(官禄) 小限申(兄弟) 流年午(男女)");
  const QFont font = FontForDevice(QApplication::font(), layout::kCentrePointSize,
                                   QImage(1, 1, QImage::Format_RGB32));
  for (const TextWrap wrap : {TextWrap::kAnywhere, TextWrap::kBetweenWords, TextWrap::kNone}) {
    TextItem plain;
    plain.text = text;
    plain.wrap = wrap;
    plain.width = wrap == TextWrap::kNone ? 0 : layout::kCentreWidth;
    TextItem keyed = plain;
    keyed.colours = {{text.indexOf(QStringLiteral("大限")), 9, plain.colour}};
    const auto draw = [&font](const TextItem& item) {
      QImage image(400, 300, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      const QSize size = TextItemSize(item, QFontMetrics(font, &image));
      DrawTextItem(painter, QRect(QPoint(10, 10), size), item, font);
      return image;
    };
    EXPECT_TRUE(draw(plain) == draw(keyed)) << "wrap " << int(wrap);
    TextItem red = plain;
    red.colours = {{text.indexOf(QStringLiteral("大限")), 9, kDecadeFrameColour}};
    EXPECT_FALSE(draw(plain) == draw(red));
  }
}

// The centre text breaks a reading line only between its words: no word of it is cut across
// two lines, none of its lines is wider than the centre (a word wider than that aside), and
// a line that fits is left as it is.
TEST(ReadingWindow, CentreLinesBreakOnlyBetweenWords) {
  const QFont font = FontForDevice(QApplication::font(), layout::kCentrePointSize,
                                   QImage(1, 1, QImage::Format_RGB32));
  const QImage device(1, 1, QImage::Format_RGB32);
  const QFontMetrics metrics(font, &device);
  const QString fits = QString::fromUtf8("1990年7月1日10点 男");
  const QString reading = QString::fromUtf8(
      "2026年 丙午 虚岁37 大限酉(官禄) 小限午(命宫) 流年午(命宫)");
  const int width = layout::kCentreWidth;
  ASSERT_LE(metrics.horizontalAdvance(fits), width);
  ASSERT_GT(metrics.horizontalAdvance(reading), width) << "the case needs a line that overflows";
  const QString text = fits + QLatin1Char('\n') + reading;
  const QString laidOut = LaidOutText(text, TextWrap::kBetweenWords, width, metrics);
  ASSERT_EQ(laidOut.size(), text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (laidOut[i] != text[i]) {
      EXPECT_EQ(text[i], QLatin1Char(' ')) << "changed at " << i;
      EXPECT_EQ(laidOut[i], QLatin1Char('\n'));
    }
  }
  const QStringList lines = laidOut.split(QLatin1Char('\n'));
  ASSERT_GT(lines.size(), 2);
  EXPECT_EQ(lines[0], fits);
  QStringList words;
  for (const QString& line : lines.mid(1)) {
    EXPECT_TRUE(metrics.horizontalAdvance(line) <= width || !line.contains(QLatin1Char(' ')))
        << S(line);
    words << line.split(QLatin1Char(' '));
  }
  EXPECT_EQ(words, reading.split(QLatin1Char(' ')));
  // A line without spaces is the toolkit's to wrap, as before.
  const QString solid = QString(40, QChar(0x7D2B));
  EXPECT_EQ(LaidOutText(solid, TextWrap::kBetweenWords, width, metrics), solid);
}

}  // namespace
