// SPDX-License-Identifier: MIT
#include "app/lunar_dialog.hpp"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/chart_window.hpp"
#include "app/window_text.hpp"
#include "render/chart_layout.hpp"
#include "render/chart_render.hpp"

namespace yaoyuan {
namespace {

// The lunar years the dialog takes: lunar −1000 reaches into the civil year −999 with its
// 冬月 and 腊月.
constexpr int kFirstLunarYear = -1000;
constexpr int kLastLunarYear = 9999;
// The civil years the window charts.
constexpr int kFirstCivilYear = -999;
// Lunar 9999 ends in civil 10000, so the year box can hold dates that LunarDateProblem refuses by
// this limit.
constexpr int kLastCivilYear = 9999;

std::string Number(int n) {
  return std::to_string(n);
}

}  // namespace

// Turns a conversion into a refusal text in Simplified, or an empty text when the date can be
// charted. A missing date is explained first, so the date is read only when it is there.
std::string LunarDateProblem(int year, int month, int day, bool leap, const SolarResult& result) {
  // Year 2023, month 2 and leap give 农历2023年闰2月, the start shared by several messages below.
  const std::string named =
      "农历" + Number(year) + "年" + (leap ? "闰" : "") + Number(month) + "月";
  if (!result.date) {
    switch (result.error) {
      case SolarError::kMonthOutOfRange:
        return "农历月份须为 1 至 12。";
      case SolarError::kDayOutOfRange:
        return "农历日须为 1 至 30（初一至三十）。";
      case SolarError::kNoLeapMonth:
        return "农历" + Number(year) + "年没有闰" + Number(month) + "月。";
      case SolarError::kShortMonth:
        return named + "只有二十九天，没有三十日。";
      case SolarError::kNoCalendar:
      case SolarError::kNone:
        // Both cases leave the switch for the general message below, so a result without a date is
        // refused even when no error was set.
        break;
    }
    return named + Number(day) + "日算不出公历日期：离今天太远。";
  }
  const SolarDate& date = *result.date;
  if (date.year < kFirstCivilYear || date.year > kLastCivilYear) {
    return named + Number(day) + "日是公历" + Number(date.year) + "年" + Number(date.month) + "月" +
           Number(date.day) + "日，超出公历 -999 至 9999 年。";
  }
  return {};
}

LunarDialog::LunarDialog(int startYear, int startMonth, int startDay, bool startLeap,
                         QWidget* parent, text::Script script)
    : QDialog(parent), script_(script) {
  setWindowTitle(WindowText("农历输入", script_));
  auto* form = new QFormLayout;
  const auto newSpin = [this](int minimum, int maximum, int value) {
    auto* spin = new QSpinBox(this);
    // The range goes first: setValue clamps to it, and a new spin box ends at 99, so 1988 would
    // become 99.
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
  };
  year = newSpin(kFirstLunarYear, kLastLunarYear, startYear);
  month = newSpin(1, 12, startMonth);
  leap = new QCheckBox(WindowText("闰月", script_), this);
  leap->setChecked(startLeap);
  day = newSpin(1, 30, startDay);
  form->addRow(WindowText("农历年", script_), year);
  form->addRow(WindowText("农历月", script_), month);
  form->addRow(QString(), leap);
  form->addRow(WindowText("农历日", script_), day);

  reason = new QLabel(this);
  reason->setTextFormat(Qt::PlainText);
  reason->setWordWrap(true);
  QPalette palette = reason->palette();
  palette.setColor(QPalette::WindowText, ColourFromNumber(layout::kRed));
  reason->setPalette(palette);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok = buttons->button(QDialogButtonBox::Ok);
  // OK goes to TryAccept, not straight to accept, so a refused date leaves the dialog open with
  // its reason.
  connect(buttons, &QDialogButtonBox::accepted, this, &LunarDialog::TryAccept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  column->addWidget(reason);
  column->addWidget(buttons);
}

void LunarDialog::TryAccept() {
  const SolarResult result =
      GetSolar(year->value(), month->value(), day->value(), leap->isChecked());
  const std::string problem =
      LunarDateProblem(year->value(), month->value(), day->value(), leap->isChecked(), result);
  if (!problem.empty()) {
    reason->setText(WindowText(problem, script_));
    return;
  }
  reason->clear();
  // An empty problem means result.date is set, since LunarDateProblem names a reason whenever it
  // is missing. It is stored before accept() so that the caller finds it when exec() returns.
  chosen_ = result.date;
  accept();
}

void AddLunarInputAction(ChartWindow& window) {
  window.AddMenuAction(QStringLiteral("农历输入…"), QKeySequence(Qt::CTRL | Qt::Key_L), [&window] {
    TMainForm& form = window.form();
    const ChartView& view = form.View();
    // The lunar year is named by the civil year of its 正月: 冬月 and 腊月 met in January or
    // February belong to the year before.
    const TMainForm::Inputs& shown = form.Shown();
    // Inputs of January 1990 with a chart in lunar month 12 give 1989; the same lunar month met in
    // December keeps the year shown.
    const int lunarYear = view.lunar.month >= 11 && shown.month <= 2 ? shown.year - 1 : shown.year;
    LunarDialog dialog(lunarYear, view.lunar.month, view.lunar.day, view.lunar.leap, &window,
                       window.Choices().script);
    // Cancel leaves the input panel as it was.
    if (dialog.exec() != QDialog::Accepted || !dialog.Chosen()) return;
    const SolarDate date = *dialog.Chosen();
    // The whole date is in the panel before OnBtnOK reads it; the inputs not set here keep their
    // values.
    form.input->setText(QString::number(date.year));
    form.month->setValue(date.month);
    form.day->setValue(date.day);
    form.OnBtnOK(&dialog);
  });
}

}  // namespace yaoyuan
