// SPDX-License-Identifier: MIT
// The window as it opens: size, caption, font, controls, branch characters, first chart.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "chart/chart_text.hpp"
#include "chart/g12.hpp"
#include "render/chart_layout.hpp"
#include "render/chart_render.hpp"
#include "window_support.hpp"

namespace yaoyuan::testing {
namespace {

// Checks a newly opened window against literal pixel positions, texts, colours and font sizes.
// Each test makes its own form through NewShownForm, so no state passes between tests and their
// order does not matter. Texts go through S before they are compared, and colours are read from
// the palette by role: WindowText for labels, another role where the caller names one. The last
// test has no fixed chart text: it builds a second view from the form's own inputs and expects the
// labels to show it.
QColor TextColour(const QWidget* widget, QPalette::ColorRole role = QPalette::WindowText) {
  return widget->palette().color(role);
}

TEST(FreshWindow, SizeCaptionAndFont) {
  const auto form = NewShownForm();
  EXPECT_EQ(form->width(), 900);
  EXPECT_EQ(form->height(), 900);
  EXPECT_EQ(S(form->windowTitle()), "曜垣");
  EXPECT_EQ(form->font().pointSize(), 14);

  // QFontInfo reports the family the system really matched, while font().family() would only
  // repeat the one asked for, so an absent font shows up here.
  const std::string family = S(QFontInfo(form->font()).family());
  const bool chinese = std::any_of(kChineseFontFamilies.begin(), kChineseFontFamilies.end(),
                                   [&](const char* f) { return family == f; });
  EXPECT_TRUE(chinese) << "the window font resolves to " << family
                       << ", none of the Simplified-Chinese families";
}

// The controls in the order they are created: twelve branch characters, the input panel,
// the centre text, the legend, then the twelve palace texts.
TEST(FreshWindow, EveryControlIsAChildOfTheWindowInCreationOrder) {
  const auto form = NewShownForm();
  std::vector<QWidget*> expected;
  const std::vector<QLabel*> branches = BranchCharacterLabels(*form);
  expected.insert(expected.end(), branches.begin(), branches.end());
  // The list type is spelled out because the elements are pointers to different widget classes,
  // from which no common type could be deduced.
  for (QWidget* w :
       std::initializer_list<QWidget*>{form->input, form->labely, form->month, form->labelm,
                                       form->day, form->labeld, form->hour, form->labelh, form->sex,
                                       form->labelsex, form->BtnOK, form->label2, form->label3}) {
    expected.push_back(w);
  }
  const std::vector<QLabel*> palaces = PalaceFields(*form);
  expected.insert(expected.end(), palaces.begin(), palaces.end());

  ASSERT_EQ(branches.size(), 12u);
  // Compares the pointers in order, so an extra child, a missing one or two created in swapped
  // order all fail.
  EXPECT_EQ(ChildWidgets(*form), expected);
  for (QWidget* w : expected)
    EXPECT_EQ(w->parentWidget(), form.get());
}

TEST(FreshWindow, InputPanelGeometryAndTexts) {
  const auto form = NewShownForm();

  EXPECT_EQ(form->input->geometry(), QRect(220, 215, 60, 30));
  EXPECT_EQ(S(form->input->text()), "2021");

  // Left edge and width are the same for all three spinners, so a row holds only what differs; the
  // tops step by 30.
  struct Spin {
    const char* name;
    QSpinBox* spin;
    int top, minimum, maximum;
  };
  for (const Spin& row :
       {Spin{"month", form->month, 245, 1, 12}, Spin{"day", form->day, 275, 1, 31},
        Spin{"hour", form->hour, 305, 0, 24}}) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.spin->pos(), QPoint(220, row.top));
    EXPECT_EQ(row.spin->width(), 60);
    EXPECT_GT(row.spin->height(), 0);
    EXPECT_EQ(row.spin->minimum(), row.minimum);
    EXPECT_EQ(row.spin->maximum(), row.maximum);
    // The starting value is held to its range, not to a number, unlike the year, which must read
    // 2021.
    EXPECT_GE(row.spin->value(), row.minimum);
    EXPECT_LE(row.spin->value(), row.maximum);
  }

  EXPECT_EQ(form->sex->pos(), QPoint(220, 335));
  EXPECT_EQ(form->sex->width(), 80);
  EXPECT_EQ(S(form->sex->objectName()), "sex");
  EXPECT_FALSE(form->sex->isEditable());
  ASSERT_EQ(form->sex->count(), 2);
  EXPECT_EQ(S(form->sex->itemText(0)), "男");
  EXPECT_EQ(S(form->sex->itemText(1)), "女");
  // Index −1 is a combo box with nothing chosen, so the first chart is expected to have an empty
  // sex text.
  EXPECT_EQ(form->sex->currentIndex(), -1);
  EXPECT_TRUE(form->sex->currentText().isEmpty());

  struct Caption {
    QLabel* label;
    const char* text;
    int top, left;
  };
  // Captions start just right of their control: a spinner ends at 220 + 60 = 280 and its caption
  // is at 290, while the wider sex box ends at 300 and pushes its caption to 305.
  for (const Caption& row :
       {Caption{form->labely, "阳历年", 215, 290}, Caption{form->labelm, "阳历月", 245, 290},
        Caption{form->labeld, "阳历日", 275, 290}, Caption{form->labelh, "阳历时", 305, 290},
        Caption{form->labelsex, "性别", 335, 305}}) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(S(row.label->text()), row.text);
    EXPECT_EQ(row.label->pos(), QPoint(row.left, row.top));
    // No font of their own: the window's.
    EXPECT_FALSE(row.label->testAttribute(Qt::WA_SetFont));
    EXPECT_EQ(row.label->font().pointSize(), 14);
    EXPECT_GE(row.label->width(), row.label->sizeHint().width()) << "caption cut off";
  }

  EXPECT_EQ(form->BtnOK->geometry(), QRect(220, 400, 60, 33));
  EXPECT_EQ(S(form->BtnOK->text()), "OK");
  EXPECT_EQ(TextColour(form->BtnOK, QPalette::ButtonText), QColor(255, 0, 0));
}

TEST(FreshWindow, SpinEditsTakeTheirWholeRange) {
  const auto form = NewShownForm();
  form->hour->setValue(24);
  EXPECT_EQ(form->hour->value(), 24);
  // The month is not set beforehand, so this relies on the window opening on a month of 31 days.
  form->day->setValue(31);
  EXPECT_EQ(form->day->value(), 31) << "January has 31 days";
  // The day spinner offers the days the month has (2021 is a common year).
  form->month->setValue(2);
  // Lowering a spin box's maximum pulls its value down too, so the 31 set above becomes 28 without
  // another setValue.
  EXPECT_EQ(form->day->maximum(), 28);
  EXPECT_EQ(form->day->value(), 28);
  // An out-of-range setValue goes to the nearest bound instead of being ignored: 25 gives 24 here,
  // and month 0 gives 1 below.
  form->hour->setValue(25);
  EXPECT_EQ(form->hour->value(), 24);
  form->month->setValue(0);
  EXPECT_EQ(form->month->value(), 1);
}

TEST(FreshWindow, BranchCharactersAtTheLowerRightOfTheirBoxes) {
  struct Row {
    const char* text;
    int top, left;
  };
  // Same order as the labels and layout::kPalaceBoxes, since one index reads all three.
  static constexpr Row kRows[] = {
      {"亥", 825, 850}, {"子", 825, 625}, {"丑", 825, 410}, {"寅", 825, 200},
      {"卯", 620, 200}, {"辰", 405, 200}, {"巳", 180, 200}, {"午", 180, 410},
      {"未", 180, 630}, {"申", 180, 850}, {"酉", 405, 850}, {"戌", 620, 850},
  };
  const auto form = NewShownForm();
  const std::vector<QLabel*> labels = BranchCharacterLabels(*form);
  // Must stop the test on a mismatch, because the loop indexes kRows by label.
  ASSERT_EQ(labels.size(), 12u);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(kRows[i].text);
    EXPECT_EQ(S(labels[i]->text()), kRows[i].text);
    // At its place, or moved in just far enough to keep kBranchMargin from the box's right
    // and bottom edges (a face whose glyphs run wider or taller than the place allows).
    const QRect room = BoxRect(layout::kPalaceBoxes[i])
                           .adjusted(0, 0, -layout::kBranchMargin, -layout::kBranchMargin);
    const QRect label = labels[i]->geometry();
    EXPECT_TRUE(room.contains(label)) << label.x() << "," << label.y() << " "
                                      << label.width() << "×" << label.height();
    // QRect::right() is the last column inside, so right() + 1 − width is the furthest left edge
    // that still fits. Were right() 869, a label 30 wide could start at 840 at most and 850 would
    // give way to it; one 15 wide could start at 855 and would stay at 850.
    EXPECT_EQ(label.left(), std::min(kRows[i].left, room.right() + 1 - label.width()));
    EXPECT_EQ(label.top(), std::min(kRows[i].top, room.bottom() + 1 - label.height()));
    EXPECT_EQ(TextColour(labels[i]), QColor(0, 0, 0));
    EXPECT_GE(labels[i]->width(), labels[i]->sizeHint().width());
    EXPECT_GE(labels[i]->height(), labels[i]->sizeHint().height());
  }
}

TEST(FreshWindow, FirstChartCentreLegendAndPalaces) {
  const auto form = NewShownForm();
  // Month, day and hour are read back from the form, as their starting values are not fixed; 2021
  // and the empty sex match the untouched inputs.
  const ChartView view =
      BuildChartView(2021, form->month->value(), form->day->value(), form->hour->value(), "");

  QLabel* centre = form->label2;
  EXPECT_EQ(S(centre->text()), view.centre);
  EXPECT_EQ(centre->pos(), QPoint(440, 225));
  EXPECT_EQ(centre->width(), 220);
  EXPECT_EQ(centre->font().pointSize(), 12);
  EXPECT_EQ(TextColour(centre), QColor(0, 0, 0));
  // The width is fixed at 220, so the text needs whatever height its wrapping takes at that width.
  EXPECT_GE(centre->height(), centre->heightForWidth(220)) << "centre text cut off";

  QLabel* legend = form->label3;
  const std::string legendText = S(legend->text());
  EXPECT_EQ(legendText, LegendText());
  EXPECT_EQ(legend->pos(), QPoint(220, 440));
  EXPECT_EQ(legend->width(), 220);
  // 11 points, or the largest size below at which it ends above the 丑 box (at 655).
  const int legendSize = legend->font().pointSize();
  EXPECT_LE(legendSize, 11);
  // bottom() is the last row inside, so 654 leaves the legend at most 215 rows from its top at
  // 440.
  EXPECT_LE(legend->geometry().bottom(), 654) << "the legend runs into the 丑 box";
  if (legendSize < 11) {
    // The larger size goes into both the font that is measured and the item, so that the trial
    // layout is consistent.
    QFont larger = legend->font();
    larger.setPointSize(legendSize + 1);
    const TextItem item{{440, 220}, legend->text(), legendSize + 1, Qt::black, 220,
                        TextWrap::kBetweenNames};
    // One point more must overflow: a height of 216 would end at 656 and justify the smaller size,
    // while 215 would end at 655 and still fit.
    EXPECT_GT(440 + TextItemSize(item, QFontMetrics(larger)).height(), 655)
        << "set smaller than it needs: " << legendSize;
  }
  EXPECT_EQ(TextColour(legend), QColor(0, 0, 0));
  EXPECT_GE(legend->height(), legend->heightForWidth(220)) << "legend cut off";
  // Seven line breaks make eight lines, the last being the download line.
  EXPECT_EQ(std::count(legendText.begin(), legendText.end(), '\n'), 7);
  const std::string lastLine = legendText.substr(legendText.rfind('\n') + 1);
  EXPECT_EQ(lastLine, "下载 " + std::string(kDownloadAddress));

  struct Row {
    const char* branch;
    int top, left;
  };
  // Top left corners of the palace texts, in the same palace order as the branch characters.
  static constexpr Row kRows[] = {
      {"亥", 655, 660}, {"子", 655, 435}, {"丑", 655, 220}, {"寅", 655, 10},
      {"卯", 440, 10},  {"辰", 215, 10},  {"巳", 10, 10},   {"午", 10, 220},
      {"未", 10, 440},  {"申", 10, 660},  {"酉", 215, 660}, {"戌", 440, 660},
  };
  const std::vector<QLabel*> palaces = PalaceFields(*form);
  for (std::size_t i = 0; i < palaces.size(); ++i) {
    SCOPED_TRACE(kRows[i].branch);
    // Ties the table's order to kPalaceBranches first, so that a position or text failing below
    // belongs to the branch named in the trace.
    EXPECT_EQ(kPalaceBranches[i], kRows[i].branch);
    EXPECT_EQ(S(palaces[i]->text()), view.texts[i]);
    EXPECT_EQ(palaces[i]->pos(), QPoint(kRows[i].left, kRows[i].top));
    // Palace texts inherit the window's 14 points, unlike the centre text and legend, which have
    // sizes of their own.
    EXPECT_FALSE(palaces[i]->testAttribute(Qt::WA_SetFont));
    EXPECT_EQ(palaces[i]->font().pointSize(), 14);
    EXPECT_GE(palaces[i]->width(), palaces[i]->sizeHint().width()) << "palace text cut off";
    EXPECT_GE(palaces[i]->height(), palaces[i]->sizeHint().height()) << "palace text cut off";
  }
}

}  // namespace
}  // namespace yaoyuan::testing
