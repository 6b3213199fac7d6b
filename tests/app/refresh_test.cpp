// SPDX-License-Identifier: MIT
// Reading the inputs and showing a chart on OK: the texts come from the core unchanged, the
// old labels are freed and new ones take their places.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "chart/chart_text.hpp"
#include "window_support.hpp"

namespace yaoyuan::testing {
namespace {

// The chart the window shows must be the core's for these values.
void ExpectChartOf(const TMainForm& form, int year, int month, int day, int hour,
                   const std::string& sex) {
  const ChartView view = BuildChartView(year, month, day, hour, sex);
  EXPECT_EQ(S(form.label2->text()), view.centre);
  const std::vector<QLabel*> palaces = PalaceFields(form);
  for (std::size_t i = 0; i < palaces.size(); ++i) {
    EXPECT_EQ(S(palaces[i]->text()), view.texts[i]) << "palace " << kPalaceBranches[i];
  }
}

struct InputRow {
  const char* what;
  std::string yearText;
  int month, day, hour, sexIndex;
  int year;          // the year the text stands for
  const char* sex;   // the sex the drop-down stands for
  int shownDay = 0;  // the day the spinner holds when it differs from the day typed
};

const InputRow kInputRows[] = {
    {"no sex chosen", "2021", 1, 1, 0, -1, 2021, ""},
    {"男", "1990", 6, 15, 12, 0, 1990, "男"},
    {"hour 24", "2000", 3, 10, 24, 1, 2000, "女"},
    // The day spinner stops at the month's last day.
    {"30 February", "2023", 2, 30, 8, 0, 2023, "男", 28},
    {"31 April", "2019", 4, 31, 23, 1, 2019, "女", 30},
    {"29 February of a Julian leap year", "1500", 2, 29, 8, 0, 1500, "男"},
    {"in a leap month (闰四月 2020)", "2020", 5, 23, 10, 1, 2020, "女"},
    {"before 1582", "1500", 7, 7, 7, 0, 1500, "男"},
    {"a plus sign", "+123", 9, 9, 9, 0, 123, "男"},
    {"a minus sign", "-100", 10, 10, 10, 1, -100, "女"},
    {"three digits", "800", 11, 11, 11, 0, 800, "男"},
};

TEST(Refresh, OkShowsTheCoresChartForTheInputs) {
  const auto form = NewShownForm();
  for (const InputRow& row : kInputRows) {
    SCOPED_TRACE(std::string(row.what) + ": year text \"" + row.yearText + "\"");
    SetInputs(*form, row.yearText, row.month, row.day, row.hour, row.sexIndex);
    StdoutCapture capture;
    PressOk(*form);
    const std::string out = capture.Finish();
    EXPECT_EQ(out, "") << "a valid year prints nothing";
    const int day = row.shownDay != 0 ? row.shownDay : row.day;
    EXPECT_EQ(form->day->value(), day);
    ExpectChartOf(*form, row.year, row.month, day, row.hour, row.sex);
    EXPECT_EQ(form->message, nullptr) << "a good input shows no message";
    EXPECT_EQ(form->label2->pos(), QPoint(440, 215));
    EXPECT_EQ(form->label2->width(), 220);
    EXPECT_EQ(form->label2->font().pointSize(), 12);
  }
}

struct BadYearRow {
  const char* what;
  std::string yearText;
  std::string line;  // on standard output
};

const BadYearRow kBadYearRows[] = {
    {"a letter among the digits", "20a1", "years parsing \"20a1\": invalid syntax\n"},
    {"letters only", "abcd", "years parsing \"abcd\": invalid syntax\n"},
    {"a character cut at the fourth byte", "20年",
     "years parsing \"20\\xe5\\xb9\": invalid syntax\n"},
    {"empty", "", "years parsing \"\": invalid syntax\n"},
    {"a sign and nothing else", "-", "years parsing \"-\": invalid syntax\n"},
};

// A year that does not parse still prints its line, but charts nothing: the earlier chart
// stays (grey) and a red message in the centre panel says what was wrong.
TEST(Refresh, BadYearPrintsOneLineAndKeepsTheEarlierChart) {
  const auto form = NewShownForm();
  SetInputs(*form, "1990", 6, 15, 12, 0);
  PressOk(*form);
  for (const BadYearRow& row : kBadYearRows) {
    SCOPED_TRACE(std::string(row.what) + ": year text \"" + row.yearText + "\"");
    SetInputs(*form, row.yearText, 5, 5, 5, 0);
    StdoutCapture capture;
    PressOk(*form);
    EXPECT_EQ(capture.Finish(), row.line);
    ExpectChartOf(*form, 1990, 6, 15, 12, "男");
    ASSERT_NE(form->message, nullptr);
    EXPECT_NE(S(form->message->text()).find("年份"), std::string::npos) << S(form->message->text());
    EXPECT_FALSE(form->IsCurrent());
  }
  SetInputs(*form, "2001", 5, 5, 5, 0);
  PressOk(*form);
  ExpectChartOf(*form, 2001, 5, 5, 5, "男");
  EXPECT_EQ(form->message, nullptr);
  EXPECT_TRUE(form->IsCurrent());
}

TEST(Refresh, StartingYearPrintsNothing) {
  // The first reading runs inside window creation; with the edit's text "2021" it prints
  // nothing.
  StdoutCapture capture;
  const auto form = NewShownForm();
  EXPECT_EQ(capture.Finish(), "");
  EXPECT_EQ(form->label2->pos(), QPoint(440, 225));
}

TEST(Refresh, ChoosingASexWithoutOkChangesNothing) {
  const auto form = NewShownForm();
  QLabel* centre = form->label2;
  const QString centreText = centre->text();
  const std::vector<QLabel*> palaces = PalaceFields(*form);
  std::vector<QString> palaceTexts;
  for (QLabel* label : palaces)
    palaceTexts.push_back(label->text());

  // Down twice from no selection: 男, then 女.
  QTest::keyClick(form->sex, Qt::Key_Down);
  QTest::keyClick(form->sex, Qt::Key_Down);
  ASSERT_EQ(S(form->sex->currentText()), "女");

  EXPECT_EQ(form->label2, centre);
  EXPECT_EQ(centre->text(), centreText);
  EXPECT_EQ(centre->pos(), QPoint(440, 225));
  EXPECT_EQ(PalaceFields(*form), palaces);
  for (std::size_t i = 0; i < palaces.size(); ++i)
    EXPECT_EQ(palaces[i]->text(), palaceTexts[i]);

  PressOk(*form);
  ExpectChartOf(*form, 2021, form->month->value(), form->day->value(), form->hour->value(), "女");
  const std::string centreAfter = S(form->label2->text());
  const std::string firstLine = centreAfter.substr(0, centreAfter.find('\n'));
  EXPECT_TRUE(firstLine.ends_with("点 女")) << firstLine;
}

TEST(Refresh, WithNoSexTheFirstLineEndsInASpace) {
  const auto form = NewShownForm();
  const std::string centre = S(form->label2->text());
  const std::string firstLine = centre.substr(0, centre.find('\n'));
  EXPECT_TRUE(firstLine.ends_with("点 ")) << firstLine;
}

TEST(Refresh, ManyPressesLeaveExactlyOneOfEachLabel) {
  const auto form = NewShownForm();
  const std::vector<QLabel*> branches = BranchCharacterLabels(*form);
  QLabel* const legend = form->label3;
  const QString legendText = legend->text();
  QPointer<QLabel> firstCentre = form->label2;
  std::vector<QPointer<QLabel>> firstPalaces;
  for (QLabel* label : PalaceFields(*form))
    firstPalaces.emplace_back(label);

  PressOk(*form);
  EXPECT_TRUE(firstCentre.isNull()) << "the first centre label is freed";
  for (const QPointer<QLabel>& label : firstPalaces)
    EXPECT_TRUE(label.isNull());
  EXPECT_EQ(form->label2->pos(), QPoint(440, 215));

  for (int i = 1; i < 200; ++i)
    PressOk(*form);

  EXPECT_EQ(form->label2->pos(), QPoint(440, 215));
  EXPECT_EQ(form->label3, legend);
  EXPECT_EQ(legend->text(), legendText);
  EXPECT_EQ(legend->pos(), QPoint(220, 440));
  EXPECT_EQ(BranchCharacterLabels(*form), branches);
  for (QLabel* label : branches)
    EXPECT_EQ(label->parentWidget(), form.get());

  int labels = 0, edits = 0, spins = 0, combos = 0, buttons = 0;
  const std::vector<QWidget*> children = ChildWidgets(*form);
  for (QWidget* w : children) {
    labels += qobject_cast<QLabel*>(w) != nullptr;
    edits += qobject_cast<QLineEdit*>(w) != nullptr;
    spins += qobject_cast<QSpinBox*>(w) != nullptr;
    combos += qobject_cast<QComboBox*>(w) != nullptr;
    buttons += qobject_cast<QPushButton*>(w) != nullptr;
  }
  // Centre, legend, twelve palace texts, twelve branch characters, five captions.
  EXPECT_EQ(labels, 1 + 1 + 12 + 12 + 5);
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(spins, 3);
  EXPECT_EQ(combos, 1);
  EXPECT_EQ(buttons, 1);
  EXPECT_EQ(children.size(), 31u + 6u);
  ExpectChartOf(*form, 2021, form->month->value(), form->day->value(), form->hour->value(), "");
}

}  // namespace
}  // namespace yaoyuan::testing
