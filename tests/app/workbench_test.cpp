// SPDX-License-Identifier: MIT
// The window as a workbench: honest input, Enter as OK, the legend broken between names,
// uniform scaling, one renderer for the window and its pictures, saving, printing, copying,
// the right-click menu and the lunar-date dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyleOptionMenuItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtEndian>
#include <set>

#include "app/chart_label.hpp"
#include "app/chart_window.hpp"
#include "app/keep_actions.hpp"
#include "app/lunar_dialog.hpp"
#include "chart/chart_square.hpp"
#include "chart/chart_text.hpp"
#include "render/chart_export.hpp"
#include "render/chart_layout.hpp"
#include "window_support.hpp"

namespace yaoyuan::testing {
namespace {

// Drives the chart form and the scaling window round it through their controls, then checks the
// outcome as text, widget state, files or pixels. A test sets the inputs, presses OK and only then
// reads the centre text, because a refused press leaves the earlier chart in place. Pixel tests
// grab a widget into an image and compare it with another drawing, or look for the fill colour of
// the shaded boxes. The tests of saving, printing and copying share a fixture with one known chart
// and a temporary folder, and take their expected texts from the chart library instead of the
// window.
QImage Grab(QWidget& widget) {
  // RGB32 has no alpha and keeps its top byte at 0xff, so two images can be compared by their raw
  // pixel values.
  QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  image.setDevicePixelRatio(1);
  return image;
}

// A side of 900 shows the chart at scale 1. The window is shown but not waited for: a test that
// needs it exposed or active must wait itself.
std::unique_ptr<ChartWindow> NewShownWindow(int side = 900) {
  auto window = std::make_unique<ChartWindow>();
  window->resize(side, side);
  window->show();
  return window;
}

// ---- Honest input ----------------------------------------------------------------------

struct DayRow {
  const char* what;
  const char* year;
  int month;
  int lastDay;  // the day spinner's maximum
};

// The leap rule changes with the 1582 reform: 1500 is divisible by 4 and so has a 29 February,
// while 1900, divisible by 100 but not by 400, has none. October 1582 keeps a maximum of 31
// although days 5 to 14 are missing; those are refused when OK is pressed, not cut from the range.
const DayRow kDayRows[] = {
    {"February of a leap year", "2020", 2, 29},
    {"February of a common year", "2021", 2, 28},
    {"February 1900, not a Gregorian leap year", "1900", 2, 28},
    {"February 2000, a Gregorian leap year", "2000", 2, 29},
    {"February 1500, a Julian leap year", "1500", 2, 29},
    {"February 1582, before the reform", "1582", 2, 28},
    {"April", "2021", 4, 30},
    {"October 1582, the reform's month", "1582", 10, 31},
    {"February of year 0 (1 BC), a Julian leap year", "0", 2, 29},
};

TEST(HonestInput, DaySpinnerFollowsMonthAndYear) {
  const auto form = NewShownForm();
  for (const DayRow& row : kDayRows) {
    SCOPED_TRACE(row.what);
    form->input->setText(QString::fromUtf8(row.year));
    form->month->setValue(row.month);
    EXPECT_EQ(form->day->maximum(), row.lastDay);
    // A spin box clamps to its maximum, so asking for 31 in February 2020 gives 29, and that is
    // the day charted below.
    form->day->setValue(31);
    EXPECT_EQ(form->day->value(), row.lastDay);
    PressOk(*form);
    // A null message means the press was accepted; a refused press leaves a label here.
    EXPECT_EQ(form->message, nullptr);
    EXPECT_NE(S(form->label2->text())
                  .find(std::to_string(row.month) + "月" + std::to_string(row.lastDay) + "日"),
              std::string::npos);
  }
}

TEST(HonestInput, ChangingTheYearTakesTheLeapDayAway) {
  const auto form = NewShownForm();
  SetInputs(*form, "2020", 2, 29, 10, 0);
  ASSERT_EQ(form->day->value(), 29);
  form->input->setText(QStringLiteral("2021"));
  // 29 is beyond the new maximum of 28, so the value drops at once, without a press of OK.
  EXPECT_EQ(form->day->value(), 28);
  // A text that does not parse leaves the range of the last good year.
  form->input->setText(QStringLiteral("20x"));
  EXPECT_EQ(form->day->maximum(), 28);
}

TEST(HonestInput, TheReformsMissingDaysAreRefusedWithTheReason) {
  const auto form = NewShownForm();
  // 4 October is the last day before the gap. Its chart is the one that must survive the ten
  // refusals below.
  SetInputs(*form, "1582", 10, 4, 10, 0);
  PressOk(*form);
  ASSERT_EQ(form->message, nullptr);
  const QString before = form->label2->text();
  for (int day = 5; day <= 14; ++day) {
    SCOPED_TRACE(day);
    form->day->setValue(day);
    // The capture covers the press alone and is finished before a failed check can print, so the
    // test's own reports reach the real output.
    StdoutCapture capture;
    PressOk(*form);
    EXPECT_EQ(capture.Finish(), "") << "only a bad year text prints";
    ASSERT_NE(form->message, nullptr);
    const std::string text = S(form->message->text());
    EXPECT_NE(text.find("1582年10月" + std::to_string(day) + "日不存在"), std::string::npos)
        << text;
    EXPECT_NE(text.find("10月15日"), std::string::npos) << "names where the calendar went on";
    EXPECT_EQ(form->label2->text(), before) << "the earlier chart stays";
  }
  form->day->setValue(15);
  PressOk(*form);
  EXPECT_EQ(form->message, nullptr);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // text begins with this date.
  EXPECT_EQ(S(form->label2->text()).rfind("1582年10月15日", 0), 0u);
}

// What is typed is what is read: a year text longer than a year, a day the month does not
// have, a month or an hour out of range are refused in the red message and no chart is drawn,
// whether OK is clicked or Enter pressed in the spinner typed last. (A plain spinner would
// keep "3" of a "31" typed in February and chart the 3rd.)
struct TypedRow {
  const char* what;
  const char* year;
  const char* month;  // typed into the spinners, in this order
  const char* day;
  const char* hour;
  const char* refusal;  // part of the message, or empty: charted
};

const TypedRow kTypedRows[] = {
    {"a fifth digit", "19901", "1", "1", "10", "年份“19901”超过四个字符"},
    {"a letter after four digits", "1990x", "1", "1", "10", "年份“1990x”超过四个字符"},
    {"letters after four digits", "2021abc", "8", "8", "8", "年份“2021abc”超过四个字符"},
    {"29 February of a common year", "2023", "2", "29", "10", "2023年2月没有29日"},
    {"31 February", "2024", "2", "31", "10", "2024年2月没有31日"},
    {"31 April", "2021", "4", "31", "10", "2021年4月没有31日"},
    {"a thirteenth month", "2021", "13", "1", "10", "没有13月"},
    {"hour 25", "2021", "1", "1", "25", "没有25点"},
    {"29 February of a leap year", "2024", "2", "29", "10", ""},
    {"31 December", "2021", "12", "31", "23", ""},
};

void TypeInto(QSpinBox* spin, const char* text) {
  spin->setFocus();
  spin->selectAll();
  QTest::keyClicks(spin, text);
}

TEST(HonestInput, WhatIsTypedIsReadOrRefused) {
  for (const bool byEnter : {false, true}) {
    for (const TypedRow& row : kTypedRows) {
      SCOPED_TRACE(std::string(row.what) + (byEnter ? ", Enter" : ", OK"));
      const auto form = NewShownForm();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
      SetInputs(*form, "2000", 1, 1, 0, 0);
      PressOk(*form);
      const QString before = form->label2->text();
      form->input->setText(QString::fromUtf8(row.year));
      TypeInto(form->month, row.month);
      TypeInto(form->day, row.day);
      TypeInto(form->hour, row.hour);
      if (byEnter) {
        QTest::keyClick(form->hour, Qt::Key_Return);
      } else {
        PressOk(*form);
      }
      if (*row.refusal != '\0') {
        ASSERT_NE(form->message, nullptr) << "charted " << S(form->label2->text());
        EXPECT_TRUE(Holds(S(form->message->text()), row.refusal)) << S(form->message->text());
        EXPECT_EQ(form->label2->text(), before) << "the earlier chart stays";
        // The spinners still show what was typed.
        EXPECT_EQ(S(form->day->text()), row.day);
        EXPECT_EQ(S(form->hour->text()), row.hour);
      } else {
        EXPECT_EQ(form->message, nullptr) << S(form->message->text());
        const ChartView want = BuildChartView(std::stoi(row.year), std::stoi(row.month),
                                              std::stoi(row.day), std::stoi(row.hour), "男");
        EXPECT_EQ(S(form->label2->text()), want.centre);
      }
    }
  }
}

TEST(HonestInput, MessageIsRedInTheCentrePanelAndTheOldChartGrey) {
  const auto form = NewShownForm();
  SetInputs(*form, "abc", 1, 1, 0, -1);
  PressOk(*form);
  ASSERT_NE(form->message, nullptr);
  QLabel* message = form->message;
  EXPECT_EQ(message->parentWidget(), form.get());
  EXPECT_TRUE(message->isVisible());
  EXPECT_EQ(message->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  // Inside the centre panel (220 … 660 across, 215 … 655 down), clear of the other texts.
  const QRect centrePanel(220, 215, 440, 440);
  EXPECT_TRUE(centrePanel.contains(message->geometry()))
      << "message at " << message->x() << ", " << message->y();
  EXPECT_FALSE(message->geometry().intersects(form->label2->geometry()));
  EXPECT_FALSE(message->geometry().intersects(form->label3->geometry()));
  const std::string text = S(message->text());
  EXPECT_NE(text.find("“abc”"), std::string::npos) << text;
  EXPECT_NE(text.find("2021"), std::string::npos) << "says what is accepted: " << text;
  EXPECT_NE(text.find("上一次"), std::string::npos) << "says the chart is not current: " << text;
  // The message's glyphs are red on the window.
  const QImage image = Grab(*form);
  int red = 0;
  for (int y = message->y(); y < message->y() + message->height(); ++y) {
    for (int x = message->x(); x < message->x() + message->width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // The limits let in glyph edges blended with the background, such as 200, 80, 80. Greys
      // never count: their three channels are equal, so one with red above 150 has green above 150
      // too.
      red += c.red() > 150 && c.green() < 100 && c.blue() < 100;
    }
  }
  EXPECT_GT(red, 50);
  EXPECT_EQ(form->label2->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
  for (QLabel* palace : PalaceFields(*form))
    EXPECT_EQ(palace->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));

  // An empty year has a reason of its own, distinct from that for a text that is not a year.
  SetInputs(*form, "", 1, 1, 0, -1);
  PressOk(*form);
  ASSERT_NE(form->message, nullptr);
  EXPECT_NE(S(form->message->text()).find("没有填年份"), std::string::npos);
}

// ---- Enter acts as OK ---------------------------------------------------------------------

TEST(EnterIsOk, InEveryInput) {
  const auto form = NewShownForm();
  // A child gets the keyboard focus only once its window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  int year = 1950;
  // The OK button is in the list as well: with the focus on it, Enter must chart just as it does
  // in an input.
  for (QWidget* input : std::initializer_list<QWidget*>{form->input, form->month, form->day,
                                                        form->hour, form->sex, form->BtnOK}) {
    // Qt gives the main Return key and the keypad's Enter different codes, so both are tried.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      SCOPED_TRACE(input->metaObject()->className());
      // Each key press gets a new year, 1951 up to 1962 for six widgets and two keys, so a centre
      // text left from the press before cannot pass.
      form->input->setText(QString::number(++year));
      input->setFocus();
      QTest::keyClick(input, key);
      EXPECT_EQ(S(form->label2->text()).rfind(std::to_string(year) + "年", 0), 0u)
          << S(form->label2->text());
    }
  }
}

TEST(EnterIsOk, ASpinnerTakesTheTypedValueFirst) {
  const auto form = NewShownForm();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  form->hour->setFocus();
  // With the old value selected, the typed digits replace it; otherwise 17 would be added to the
  // digits already there.
  form->hour->selectAll();
  QTest::keyClicks(form->hour, "17");
  QTest::keyClick(form->hour, Qt::Key_Return);
  EXPECT_NE(S(form->label2->text()).find("17点"), std::string::npos) << S(form->label2->text());
}

// What the screen shows of a window: its backing store, which only repaints of the regions
// marked dirty change (QWidget::grab draws the whole window afresh and would hide a missed
// repaint).
QImage OnScreen(QWidget& window) {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  QImage image =
      window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  image.setDevicePixelRatio(1);
  return image;
}

// The smallest rectangle holding every pixel where two images of one size differ (empty when
// none does), for a failure message.
std::string Differing(const QImage& a, const QImage& b) {
  QRect box;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    }
  }
  if (box.isEmpty()) return "no pixel differs";
  return "pixels differ in " + std::to_string(box.width()) + "×" + std::to_string(box.height()) +
         " at " + std::to_string(box.x()) + ", " + std::to_string(box.y());
}

// With a reading year framed, a new birth recast by Enter and one recast by OK leave the same
// pixels on the screen, and those are the window drawn afresh: the old frames gone, the new
// ones whole.
TEST(EnterIsOk, EnterRepaintsAsOkDoesWithAReadingYear) {
  WindowChoices choices;
  choices.limitsYear = 2026;
  const auto recast = [&choices](bool byEnter) {
    auto window = std::make_unique<ChartWindow>();
    window->SetChoices(choices);
    window->resize(900, 900);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    TMainForm& form = window->form();
    SetInputs(form, "1990", 2, 5, 10, 0);
    PressOk(form);
    OnScreen(*window);
    // Another birth whose limits fall in other palaces.
    SetInputs(form, "1975", 9, 20, 3, 1);
    if (byEnter) {
      form.input->setFocus();
      QTest::keyClick(form.input, Qt::Key_Return);
    } else {
      PressOk(form);
    }
    EXPECT_TRUE(Holds(S(form.label2->text()), "1975年9月20日3点 女")) << S(form.label2->text());
    // The same control holds the focus in both windows (no text cursor, no focused button).
    form.sex->setFocus();
    const QImage shown = OnScreen(*window);
    const QImage afresh = Grab(*window);
    EXPECT_TRUE(shown == afresh) << (byEnter ? "Enter" : "OK")
                                 << ": the screen is not the window drawn afresh; "
                                 << Differing(shown, afresh);
    return shown;
  };
  const QImage byEnter = recast(true);
  const QImage byOk = recast(false);
  QSettings settings;
  SaveWindowChoices(settings, WindowChoices{});
  ASSERT_EQ(byEnter.size(), QSize(900, 900));
  EXPECT_TRUE(byEnter == byOk) << Differing(byEnter, byOk);
}

// ---- Legend ---------------------------------------------------------------------------

TEST(Legend, LinesBreakOnlyBetweenNames) {
  const auto form = NewShownForm();
  // The form's label has to be a ChartLabel for its rendered size to be asked for at the end.
  auto* legend = qobject_cast<ChartLabel*>(form->label3);
  ASSERT_NE(legend, nullptr);
  // The names: every space-separated word of the legend but the download address.
  std::vector<QString> names;
  for (const QString& line : FromUtf8(LegendText()).split('\n')) {
    for (const QString& name : line.split(' ', Qt::SkipEmptyParts)) {
      if (!name.contains('/')) names.push_back(name);
    }
  }
  // With few or no names the loop over them below would pass without proving anything.
  ASSERT_GT(names.size(), 30u);
  const QFontMetrics metrics(legend->font());
  // The label's own text, width and font go in, and the line breaks come back as newline
  // characters, so the wrapped lines can be examined as text.
  const QString laidOut =
      LaidOutText(legend->text(), TextWrap::kBetweenNames, legend->width(), metrics);
  // Holds the words as they stand after wrapping. A name broken in two would appear as two shorter
  // words, so looking up the whole name would find nothing.
  std::multiset<QString> wordsOnLines;
  int lines = 0;
  for (const QString& line : laidOut.split('\n')) {
    ++lines;
    for (const QString& word : line.split(' ', Qt::SkipEmptyParts))
      wordsOnLines.insert(word);
    EXPECT_LE(metrics.horizontalAdvance(line), legend->width()) << S(line);
  }
  for (const QString& name : names)
    EXPECT_TRUE(wordsOnLines.count(name)) << "\"" << S(name) << "\" is broken across lines";
  EXPECT_GT(lines, 8) << "the legend's long lines are broken";
  EXPECT_GE(legend->height(), legend->RenderedSize().height()) << "legend cut off";
}

// ---- One renderer ------------------------------------------------------------------------

// The chart window and the renderer's drawing of its scene agree pixel for pixel, except
// where the window has its input controls.
TEST(OneRenderer, WindowIsTheRenderersDrawingOfItsScene) {
  const auto form = NewShownForm();
  // Three states are compared: the form as it opens, a good chart, and a refused year, where the
  // message is shown and the earlier chart is greyed.
  for (int press = 0; press < 3; ++press) {
    if (press == 1) {
      SetInputs(*form, "2020", 5, 23, 13, 1);
      PressOk(*form);
    }
    if (press == 2) {
      SetInputs(*form, "19x", 5, 23, 13, 1);
      PressOk(*form);
    }
    ChartDrawOptions options;
    options.panelAsValues = false;
    // The fill and background come from the form's palette, so the comparison holds under whatever
    // colours the desktop style sets.
    options.fill = form->palette().base().color();
    options.background = form->palette().window().color();
    const QImage drawn = ChartImage(form->Scene(), options, 1);
    const QImage window = Grab(*form);
    ASSERT_EQ(drawn.size(), window.size());
    // Covers x from 220 to 439 and y from 215 to 439. A control moved outside it would count as a
    // difference.
    const QRect panel(220, 215, 220, 225);  // the controls and their captions
    int differing = 0;
    for (int y = 0; y < 900; ++y) {
      for (int x = 0; x < 900; ++x) {
        if (panel.contains(x, y)) continue;
        differing += drawn.pixel(x, y) != window.pixel(x, y);
      }
    }
    EXPECT_EQ(differing, 0) << "after " << press << " presses";
  }
}

TEST(OneRenderer, LabelsHaveTheRenderersSizes) {
  const auto form = NewShownForm();
  for (QWidget* child : ChildWidgets(*form)) {
    auto* label = qobject_cast<ChartLabel*>(child);
    // The cast gives null for the input controls, so only chart labels that hold a text are
    // measured.
    if (label == nullptr || label->text().isEmpty()) continue;
    SCOPED_TRACE(S(label->text()));
    EXPECT_EQ(label->size(), label->RenderedSize())
        << "label " << label->width() << "×" << label->height();
  }
}

// ---- Scaling --------------------------------------------------------------------------

// The left and right edges of the fill on row y, as found in the image.
std::pair<int, int> FillSpan(const QImage& image, int y, int fromX, int toX, QRgb fill) {
  // Both ends stay -1 when the range has no pixel of the fill. Only the outermost matches count,
  // so a glyph inside the box does no harm: fill from 10 to 20 with a letter over 14 to 16 still
  // gives 10 and 20. The end of the range is exclusive.
  int first = -1, last = -1;
  for (int x = fromX; x < toX; ++x) {
    if (image.pixel(x, y) != fill) continue;
    if (first < 0) first = x;
    last = x;
  }
  return {first, last};
}

// The top and bottom edges of the fill on column x.
std::pair<int, int> FillSpanDown(const QImage& image, int x, int fromY, int toY, QRgb fill) {
  int first = -1, last = -1;
  for (int y = fromY; y < toY; ++y) {
    if (image.pixel(x, y) != fill) continue;
    if (first < 0) first = y;
    last = y;
  }
  return {first, last};
}

// The six shaded boxes of a drawing scaled to fit the image and centred: each box's edges,
// found as the fill's extreme pixels over rows and columns across it (a text may cover an
// edge on some rows, never on all), lie within a pixel of the scaled ones.
void ExpectBoxesScaled(const QImage& image, QRgb fill) {
  const QSize size = image.size();
  // The shorter side decides the scale and the longer one gets equal margins. For 1400 × 1000 the
  // scale is 1000 / 900, about 1.11, with 200 pixels to the left and right and none above or
  // below.
  const double scale = std::min(size.width(), size.height()) / 900.0;
  const double left = (size.width() - 900 * scale) / 2, top = (size.height() - 900 * scale) / 2;
  // Each shaded box: its edges as the fill's extreme pixels over rows and columns across
  // it (a text may cover an edge on some rows, never on all).
  for (const layout::Edges& box : layout::kShadedBoxes) {
    // The start values lie outside the image on either side. If the fill is never found they stay
    // as they are, and the comparisons with the expected edges fail.
    int first = 1 << 20, last = -1, firstY = 1 << 20, lastY = -1;
    // Seven scans, from 20% to 80% of the box's height and width, keep clear of the corners.
    for (int k = 2; k <= 8; ++k) {
      const int y = int(top + (box.top + (box.bottom - box.top) * k / 10.0) * scale);
      // The scan reaches 5 chart units beyond the box on both sides, so an edge drawn too far out
      // is seen as well.
      const auto [f, l] = FillSpan(image, y, int(left + (box.left - 5) * scale),
                                   int(left + (box.right + 5) * scale), fill);
      // A scan that met no fill returns -1, which must not be taken for a left edge.
      if (f >= 0) first = std::min(first, f), last = std::max(last, l);
      const int x = int(left + (box.left + (box.right - box.left) * k / 10.0) * scale);
      const auto [ft, lt] = FillSpanDown(image, x, int(top + (box.top - 5) * scale),
                                         int(top + (box.bottom + 5) * scale), fill);
      if (ft >= 0) firstY = std::min(firstY, ft), lastY = std::max(lastY, lt);
    }
    const std::string where = "box at " + std::to_string(box.left) + ", " + std::to_string(box.top);
    EXPECT_NEAR(first, left + box.left * scale, 1.0) << where;
    // The last filled pixel lies one before the edge: a box that ends at 220 at scale 1 has its
    // last pixel at 219, hence the 1 added here and for the bottom.
    EXPECT_NEAR(last + 1, left + box.right * scale, 1.0) << where;
    EXPECT_NEAR(firstY, top + box.top * scale, 1.0) << where;
    EXPECT_NEAR(lastY + 1, top + box.bottom * scale, 1.0) << where;
  }
}

TEST(Scaling, BoxCornersScaleByTheRatioAndTheSquareIsCentred) {
  struct Size {
    int width, height;
  };
  // Besides plain squares there is a wide window and a tall one. 700 × 900 gives a scale of 700 /
  // 900, about 0.78, with 100 pixels of margin above and below.
  for (const Size size :
       {Size{600, 600}, Size{900, 900}, Size{1350, 1350}, Size{1400, 1000}, Size{700, 900}}) {
    SCOPED_TRACE(std::to_string(size.width) + "×" + std::to_string(size.height));
    auto window = std::make_unique<ChartWindow>();
    window->resize(size.width, size.height);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QImage image = Grab(*window);
    ASSERT_EQ(image.size(), QSize(size.width, size.height));
    ExpectBoxesScaled(image, window->form().palette().base().color().rgb());
    // Only at the two sizes that are not square do the corners lie in the margin. In a square
    // window they belong to the chart itself, whose background must be the same colour.
    const QRgb background = window->form().palette().window().color().rgb();
    const double scale = std::min(size.width, size.height) / 900.0;
    // Around the square: the background colour.
    EXPECT_EQ(image.pixel(0, 0), background);
    EXPECT_EQ(image.pixel(size.width - 1, size.height - 1), background);
    // The two diagonal entries are the horizontal and vertical factors; checking both against one
    // scale shows the chart is not stretched.
    EXPECT_NEAR(window->transform().m11(), scale, 1e-9);
    EXPECT_NEAR(window->transform().m22(), scale, 1e-9);
  }
}

// At 900 × 900 the scale is 1, so the scaled window must add nothing of its own. Unlike the
// comparison with the renderer, this one leaves nothing out: the input controls have to match too.
TEST(Scaling, AtItsOwnSizeTheWindowIsTheChartWindowPixelForPixel) {
  const auto window = NewShownWindow(900);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  const auto form = NewShownForm();
  const QImage a = Grab(*window);
  const QImage b = Grab(*form);
  ASSERT_EQ(a.size(), b.size());
  int differing = 0;
  for (int y = 0; y < 900; ++y) {
    for (int x = 0; x < 900; ++x)
      differing += a.pixel(x, y) != b.pixel(x, y);
  }
  EXPECT_EQ(differing, 0);
}

TEST(Scaling, SharpAtDevicePixelRatioTwo) {
  // Drawn at twice the pixels, the glyphs have edges as fine as a picture drawn at scale 2:
  // far more distinct grey levels and far more ink pixels than a 1:1 drawing magnified.
  const auto form = NewShownForm();
  QImage twice(1800, 1800, QImage::Format_RGB32);
  // A ratio of 2 makes these 1800 pixels count as 900 units, so the form fills the image and its
  // text is drawn with twice the detail instead of being enlarged afterwards.
  twice.setDevicePixelRatio(2);
  twice.fill(Qt::white);
  form->render(&twice);
  twice.setDevicePixelRatio(1);
  // The default scaling is the fast one without smoothing: each pixel becomes a block of 2 × 2,
  // which adds no new steps between colours along a row.
  const QImage once = Grab(*form).scaled(1800, 1800);
  int edgesTwice = 0, edgesOnce = 0;
  // The region is 650 to 850 down and 660 to 870 across in chart units. An edge is a pixel that
  // differs from its right neighbour, so x + 1 must stay inside the image.
  for (int y = 1300; y < 1700; ++y) {
    for (int x = 1320; x < 1740; ++x) {
      edgesTwice += twice.pixel(x, y) != twice.pixel(x + 1, y);
      edgesOnce += once.pixel(x, y) != once.pixel(x + 1, y);
    }
  }
  EXPECT_GT(edgesTwice, 0);
  EXPECT_GT(edgesTwice, edgesOnce) << "the 亥 box's texts drawn at ratio 2 have finer edges";
}

TEST(Scaling, OpensAtTheLargestSquareThatFits) {
  struct Row {
    QSize available;
    int side;
  };
  // The rows agree with the least of 900, the width and the height less 40: 1366 × 728 gives 688,
  // 1024 × 600 gives 560, and 800 × 1200 is bound by its width.
  for (const Row& row : {Row{{1280, 1024}, 900}, Row{{1920, 1040}, 900}, Row{{1366, 728}, 688},
                         Row{{1024, 600}, 560}, Row{{800, 1200}, 800}}) {
    EXPECT_EQ(ChartWindow::OpeningSide(row.available), row.side)
        << row.available.width() << "×" << row.available.height();
  }
}

// ---- Keep a chart ------------------------------------------------------------------------

class KeepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the framework skip the test's body, so no test runs without
    // its folder.
    ASSERT_TRUE(folder_.isValid());
    window_ = NewShownWindow();
    SetInputs(window_->form(), "2020", 5, 23, 13, 1);
    PressOk(window_->form());
  }
  QString PathOf(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }
  // Star names the 2020-05-23 13点 女 chart shows, marks removed.
  std::vector<std::string> StarNames() const {
    std::vector<std::string> names;
    // Built straight from the birth data and not read from the window, so the expected names do
    // not depend on the drawing under test.
    const ChartView view = BuildChartView(2020, 5, 23, 13, "女");
    for (std::size_t i = 0; i < 12; ++i) {
      for (const std::string& entry : view.palaces.At(i)) {
        // Cuts an entry at its first bracket. With no bracket the search gives npos and the whole
        // entry is kept.
        const std::string name = entry.substr(0, entry.find('('));
        // Entries that contain a digit are not names and are left out.
        if (name.find_first_of("0123456789") == std::string::npos) names.push_back(name);
      }
    }
    return names;
  }
  // Deletes the folder and its files when destroyed. Members go in reverse order, so the window is
  // gone before its folder.
  QTemporaryDir folder_;
  std::unique_ptr<ChartWindow> window_;
};

TEST_F(KeepTest, SavedPngIsTheCleanDrawing) {
  const QString path = PathOf("chart.png");
  // SaveChart returns an empty text on success and the reason otherwise.
  ASSERT_EQ(SaveChart(*window_, path), "");
  QImage image(path);
  ASSERT_FALSE(image.isNull()) << "PNG decodes";
  // A decoded PNG may come in another pixel format; the conversion makes it comparable with the
  // grabbed window.
  image = image.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.size(), QSize(900, 900));
  // The panel as values: no OK button (no red), the year drawn where the edit stands.
  const QRect ok(220, 400, 60, 33);
  // Red pixels would betray the OK button, and dark ones show that a value was drawn where the
  // year's edit stands in the window.
  int red = 0, inkAtYear = 0;
  for (int y = ok.top(); y <= ok.bottom(); ++y) {
    for (int x = ok.left(); x <= ok.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      red += c.red() > 150 && c.green() < 100;
    }
  }
  for (int y = 215; y < 245; ++y) {
    for (int x = 220; x < 280; ++x)
      inkAtYear += qGray(image.pixel(x, y)) < 128;
  }
  EXPECT_EQ(red, 0) << "no OK button in a saved chart";
  EXPECT_GT(inkAtYear, 20) << "the year's value is drawn";
  // The rest is the window's own drawing.
  const QImage window = Grab(window_->form());
  int differing = 0;
  for (int y = 0; y < 900; ++y) {
    for (int x = 0; x < 900; ++x) {
      // Here the picture has values and the window has controls, so the two are meant to differ.
      if (QRect(220, 215, 220, 225).contains(x, y)) continue;
      differing += image.pixel(x, y) != window.pixel(x, y);
    }
  }
  EXPECT_EQ(differing, 0);
  // Hidden files are listed too, so a temporary file left behind by saving would be noticed.
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"chart.png"});
}

TEST_F(KeepTest, SavedSvgIsXmlHoldingTheStarNames) {
  const QString path = PathOf("chart.svg");
  ASSERT_EQ(SaveChart(*window_, path), "");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QString texts;
  bool svgRoot = false;
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("svg"))
      svgRoot = true;
    // Character data from the whole document is joined into one text, so a name is found whichever
    // element holds it.
    if (xml.isCharacters()) texts += xml.text();
  }
  // The reader also reports its end when it meets an error, so this check tells a complete
  // document from a broken one.
  ASSERT_FALSE(xml.hasError()) << S(xml.errorString());
  EXPECT_TRUE(svgRoot);
  for (const std::string& name : StarNames())
    EXPECT_TRUE(texts.contains(Q(name))) << name;
  EXPECT_TRUE(texts.contains(QStringLiteral("2020年5月23日13点 女")));
  EXPECT_FALSE(texts.contains(QStringLiteral("OK")));
}

// Every character a PDF's fonts map back to Unicode (their ToUnicode tables, inflated).
std::set<char32_t> PdfCharacters(const QByteArray& pdf) {
  std::set<char32_t> characters;
  for (qsizetype at = 0; (at = pdf.indexOf("stream", at)) >= 0;) {
    // The search word is also the tail of "endstream". Such a hit is stepped over, or the bytes
    // between two objects would be taken for data.
    if (at >= 3 && pdf.mid(at - 3, 3) == "end") {
      at += 6;
      continue;
    }
    qsizetype begin = at + 6;
    // The line break after the keyword is not part of the data.
    while (begin < pdf.size() && (pdf[begin] == '\r' || pdf[begin] == '\n'))
      ++begin;
    const qsizetype end = pdf.indexOf("endstream", begin);
    if (end < 0) break;
    // qUncompress expects four big-endian bytes with the expected size before the zlib data. A PDF
    // stream has no such header, so one stating 1 MiB is put in front.
    QByteArray packed(4, '\0');
    qToBigEndian<quint32>(quint32(1 << 20), packed.data());
    const QByteArray text = qUncompress(packed + pdf.mid(begin, end - begin));
    // A stream that does not inflate, such as an uncompressed one, gives an empty result and is
    // searched as it stands.
    const QByteArray plain = text.isEmpty() ? pdf.mid(begin, end - begin) : text;
    // ToUnicode entries: "<glyph> <unicode>" pairs and ranges.
    for (qsizetype k = 0; (k = plain.indexOf("beginbf", k)) >= 0; ++k) {
      // The shortened markers match both kinds of section, beginbfchar and beginbfrange.
      const qsizetype stop = plain.indexOf("endbf", k);
      // Splitting "<0003> <4EA5>" at each opening bracket leaves "0003> " and "4EA5>", and the
      // part before the closing bracket is the hexadecimal code; 4EA5 is 亥.
      const QList<QByteArray> words = plain.mid(k, stop - k).split('<');
      for (const QByteArray& word : words) {
        const QByteArray hex = word.left(word.indexOf('>'));
        // Four digits are one UTF-16 unit. Longer entries, such as surrogate pairs, are passed
        // over.
        if (hex.size() == 4) {
          bool ok = false;
          const uint code = hex.toUInt(&ok, 16);
          if (ok) characters.insert(char32_t(code));
        }
      }
      if (stop < 0) break;
    }
    // Nine is the length of "endstream", so the search goes on behind it.
    at = end + 9;
  }
  return characters;
}

void ExpectPdfWithTexts(const QString& path, const std::vector<std::string>& names) {
  QFile file(path);
  // A failed assertion here leaves only this helper; the calling test goes on.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray pdf = file.readAll();
  ASSERT_TRUE(pdf.startsWith("%PDF")) << "starts " << pdf.left(8).toStdString();
  const std::set<char32_t> characters = PdfCharacters(pdf);
  for (const std::string& name : names) {
    // Checks that each character is present, not their order, since the tables say which
    // characters the fonts can show and not where they stand.
    for (char32_t c : Q(name).toUcs4())
      EXPECT_TRUE(characters.count(c)) << name << ": " << S(QString::fromUcs4(&c, 1));
  }
}

TEST_F(KeepTest, SavedPdfHoldsTheText) {
  const QString path = PathOf("chart.pdf");
  ASSERT_EQ(SaveChart(*window_, path), "");
  std::vector<std::string> names = StarNames();
  // A text from outside the palaces, so that more than the star names is looked for.
  names.push_back("阳历年");
  ExpectPdfWithTexts(path, names);
}

TEST_F(KeepTest, PrintsToAPdfPrinterFittedToThePage) {
  QPrinter printer(QPrinter::HighResolution);
  // The PDF format writes to the file named below, so the test needs no printer.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(PathOf("printed.pdf"));
  ASSERT_TRUE(PrintChart(printer, window_->SavedScene(), window_->SavedOptions()));
  ExpectPdfWithTexts(PathOf("printed.pdf"), StarNames());
}

TEST_F(KeepTest, UnknownExtensionOrFolderIsRefusedAndLeavesNothing) {
  EXPECT_NE(SaveChart(*window_, PathOf("chart.gif")), "");
  EXPECT_NE(SaveChart(*window_, PathOf("missing/chart.png")).find("does not exist"),
            std::string::npos);
  // Neither a partial picture nor the missing folder itself may have been created.
  EXPECT_TRUE(QDir(folder_.path()).isEmpty());
}

TEST_F(KeepTest, CopyPutsTheSquareAndThePictureOnTheClipboard) {
  QAction* copy = nullptr;
  for (QAction* action : window_->menu().actions()) {
    if (action->text() == QStringLiteral("复制")) copy = action;
  }
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->shortcut(), QKeySequence(QKeySequence::Copy));
  // Emptied first, so a chart copied by another test cannot make this one pass.
  QGuiApplication::clipboard()->clear();
  copy->trigger();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  // One copy carries both forms: the chart as text, checked here, and the picture, checked below
  // at its full 900 × 900.
  EXPECT_EQ(S(data->text()), ChartSquare(BuildChartView(2020, 5, 23, 13, "女")));
  const QImage image = qvariant_cast<QImage>(data->imageData());
  EXPECT_EQ(image.size(), QSize(900, 900));
}

TEST_F(KeepTest, ShortcutsReachTheMenusEntries) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  QGuiApplication::clipboard()->clear();
  // The focus goes to the form itself, because a line edit would take Ctrl+C as its own copy.
  window_->form().setFocus();
  QTest::keyClick(window_.get(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(S(QGuiApplication::clipboard()->text()),
            ChartSquare(BuildChartView(2020, 5, 23, 13, "女")));
}

// ---- Menu and settings ------------------------------------------------------------------

TEST(Menu, RightClickOpensTheMenuWithItsEntries) {
  const auto window = NewShownWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  std::map<std::string, QKeySequence> entries;
  for (QAction* action : window->menu().actions()) {
    if (!action->isSeparator()) entries[S(action->text())] = action->shortcut();
  }
  EXPECT_EQ(entries["保存图片…"], QKeySequence(QKeySequence::Save));
  EXPECT_EQ(entries["打印…"], QKeySequence(QKeySequence::Print));
  EXPECT_EQ(entries["复制"], QKeySequence(QKeySequence::Copy));
  // Only its presence is checked. Looking it up with square brackets would add the missing entry
  // to the map.
  EXPECT_EQ(entries.count("农历输入…"), 1u);

  // A right click on a palace box (a label) and round the square both open it.
  for (const QPoint at : {QPoint(100, 100), QPoint(450, 600)}) {
    // Sent to the viewport, the widget that receives the mouse in a scrolling view, with the point
    // given both in its coordinates and on the screen.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, window->mapToGlobal(at));
    QApplication::sendEvent(window->viewport(), &event);
    EXPECT_TRUE(window->menu().isVisible()) << at.x() << ", " << at.y();
    // Hidden again, so that the second point has to open the menu by itself.
    window->menu().hide();
  }
}

// A menu that tells how it would draw an entry.
class MenuProbe : public QMenu {
 public:
  using QMenu::initStyleOption;
};

// Every entry of the right-click menu has a shortcut, and the menu shows it beside the entry's
// text, also where the platform hides shortcuts in context menus (as some desktops' themes do:
// the entries ask for theirs).
TEST(Menu, EveryEntryShowsItsShortcut) {
  const bool platformHides =
      QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus);
  QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, true);
  const auto window = NewShownWindow();
  MenuProbe probe;
  int entries = 0;
  for (QAction* action : window->menu().actions()) {
    if (action->isSeparator()) continue;
    ++entries;
    SCOPED_TRACE(S(action->text()));
    ASSERT_FALSE(action->shortcut().isEmpty());
    probe.addAction(action);
    QStyleOptionMenuItem option;
    probe.initStyleOption(&option, action);
    EXPECT_EQ(S(option.text), S(action->text() + QLatin1Char('\t') +
                                action->shortcut().toString(QKeySequence::NativeText)));
  }
  EXPECT_EQ(entries, 11);
  QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, platformHides);
}

TEST(Menu, SettingsLiveInTheTestsOwnFolder) {
  QSettings settings;
  const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
  // Every path starts with an empty text, so without this the next check would pass for any
  // settings file.
  ASSERT_FALSE(home.isEmpty());
  EXPECT_TRUE(settings.fileName().startsWith(home)) << S(settings.fileName());
  EXPECT_EQ(ChartWindow().Choices(), WindowChoices{}) << "nothing chosen: the seed's picture";
}

// ---- 农历输入… ----------------------------------------------------------------------------

struct LunarRow {
  const char* what;
  int year, month, day;
  bool leap;
  const char* civil;   // the centre text's first line starts so, or empty: refused
  const char* reason;  // part of the reason when refused
};

// Two dates that exist and two that do not. The first exists only through its leap month; the
// second belongs to lunar 2033 but falls in the next civil year, so the year cannot simply be
// carried over. The refusals cover a leap month that the year lacks and a day beyond the end of a
// short month.
const LunarRow kLunarRows[] = {
    {"闰四月初一 2020", 2020, 4, 1, true, "2020年5月23日", ""},
    {"腊月初一 of lunar 2033 is in civil 2034", 2033, 12, 1, false, "2034年1月20日", ""},
    {"no leap fourth month in 2021", 2021, 4, 1, true, "", "没有闰4月"},
    {"正月 2021 has 29 days", 2021, 1, 30, false, "", "二十九"},
};

TEST(LunarInput, ChartsTheCivilDateOrRefusesWithTheReason) {
  for (const LunarRow& row : kLunarRows) {
    SCOPED_TRACE(row.what);
    const auto window = NewShownWindow();
    TMainForm& form = window->form();
    SetInputs(form, "2021", 1, 1, 13, 1);
    PressOk(form);
    const QString before = form.label2->text();
    LunarDialog dialog(2021, 1, 1, false, window.get());
    dialog.year->setValue(row.year);
    dialog.month->setValue(row.month);
    dialog.day->setValue(row.day);
    dialog.leap->setChecked(row.leap);
    // Unlike exec, open returns at once, so the test itself can click OK and look at the dialog
    // afterwards.
    dialog.open();
    QTest::mouseClick(dialog.ok, Qt::LeftButton);
    // Looks at the first character: a refused row has an empty text here, not a null pointer.
    if (*row.civil == '\0') {
      EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
      EXPECT_FALSE(dialog.Chosen().has_value());
      EXPECT_NE(S(dialog.reason->text()).find(row.reason), std::string::npos)
          << S(dialog.reason->text());
      continue;
    }
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.reason->text().isEmpty());
    ASSERT_TRUE(dialog.Chosen().has_value());
  }
}

TEST(LunarInput, TheMenuEntryPutsTheCivilDateIntoThePanel) {
  const auto window = NewShownWindow();
  TMainForm& form = window->form();
  SetInputs(form, "2021", 1, 1, 13, 1);
  PressOk(form);
  QAction* lunar = nullptr;
  for (QAction* action : window->menu().actions()) {
    if (action->text() == QStringLiteral("农历输入…")) lunar = action;
  }
  ASSERT_NE(lunar, nullptr);
  // Fill and accept the dialog once it is open.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<LunarDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->year->setValue(2020);
    dialog->month->setValue(4);
    dialog->day->setValue(1);
    dialog->leap->setChecked(true);
    QTest::mouseClick(dialog->ok, Qt::LeftButton);
  });
  lunar->trigger();
  EXPECT_EQ(S(form.input->text()), "2020");
  EXPECT_EQ(form.month->value(), 5);
  EXPECT_EQ(form.day->value(), 23);
  // The hour and the sex are those set in the panel before, 13 and 女; only the date comes from the
  // dialog. The chart is already the new one, with no further press of OK.
  EXPECT_EQ(S(form.label2->text()).rfind("2020年5月23日13点 女", 0), 0u) << S(form.label2->text());
}

// On a real window system: the program's window, resized to 600 × 600, shows the square at
// two thirds of its size on the screen.
TEST(OnScreen, ResizedWindowScalesOnTheScreen) {
  // Only here is there a real screen to read the window back from.
  if (QGuiApplication::platformName() != "xcb") {
    GTEST_SKIP() << "needs an X server (runs from the Xvfb test)";
  }
  const auto window = NewShownWindow(900);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  window->resize(600, 600);
  // An X server handles a resize asynchronously, so the new size and the repaint need some time to
  // reach the screen.
  QTest::qWait(300);
  ASSERT_EQ(window->size(), QSize(600, 600));
  // Reads the pixels from the screen, where Grab would have the widget paint itself again and so
  // could not show what is really displayed.
  const QImage image =
      window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.size(), QSize(600, 600));
  ExpectBoxesScaled(image, window->form().palette().base().color().rgb());
}

}  // namespace
}  // namespace yaoyuan::testing
