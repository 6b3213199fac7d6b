// SPDX-License-Identifier: MIT
#include "app/reading_actions.hpp"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/chart_window.hpp"
#include "app/window_text.hpp"
#include "text/names.hpp"

namespace yaoyuan {
namespace {

// The reading years the window takes; one below the first stands for "none".
constexpr int kFirstYear = -999;
constexpr int kLastYear = 9999;
// This is -1000, one below the first year the dialog accepts, so it can stand for "no year"
// without taking a usable value.
constexpr int kNoYear = kFirstYear - 1;

}  // namespace

LimitsYearDialog::LimitsYearDialog(std::optional<int> start, QWidget* parent, text::Script script)
    : QDialog(parent) {
  setWindowTitle(WindowText(text::kYearPalace, script));
  year = new QSpinBox(this);
  // The range has to be set before the value: a spin box starts at 0 to 99 and clamps, so 2024
  // would become 99. Its minimum must be kNoYear, because the special text is shown only at the
  // minimum.
  year->setRange(kNoYear, kLastYear);
  year->setSpecialValueText(WindowText(text::kNone, script));
  year->setValue(start ? *start : QDate::currentDate().year());
  // Starting from none the spinner offers this year, ready to accept; 无 is one click away.
  none = new QCheckBox(WindowText(text::kNone, script), this);
  // Ticking the box only disables the spinner. The number stays in it and returns when the box is
  // cleared.
  connect(none, &QCheckBox::toggled, year, &QSpinBox::setDisabled);
  auto* row = new QHBoxLayout;
  row->addWidget(year, 1);
  row->addWidget(none);
  auto* form = new QFormLayout;
  form->addRow(WindowText(text::kYearPalace, script), row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  column->addWidget(buttons);
}

std::optional<int> LimitsYearDialog::Chosen() const {
  // The box is tested first because the disabled spinner still holds a year: with 2024 in it and
  // the box ticked, the answer is none.
  if (none->isChecked() || year->value() == kNoYear) return std::nullopt;
  return year->value();
}

void AddReadingActions(ChartWindow& window) {
  // The handler keeps a reference to the window, so the window must outlive the action.
  window.AddMenuAction(QStringLiteral("流年…"), QKeySequence(Qt::CTRL | Qt::Key_Y), [&window] {
    LimitsYearDialog dialog(window.Choices().limitsYear, &window, window.Choices().script);
    if (dialog.exec() != QDialog::Accepted) return;
    // Starts from a copy of the current choices, so that setting the year leaves the script and
    // the birth choice as they were.
    WindowChoices choices = window.Choices();
    choices.limitsYear = dialog.Chosen();
    window.SetChoices(choices);
  });
  QAction* script = window.AddMenuAction(
      QStringLiteral("繁體/简体"), QKeySequence(Qt::CTRL | Qt::Key_T), [&window] {
        WindowChoices choices = window.Choices();
        choices.script =
            choices.script == text::Script::kHant ? text::Script::kHans : text::Script::kHant;
        window.SetChoices(choices);
      });
  script->setCheckable(true);
  script->setChecked(window.Choices().script == text::Script::kHant);
  // A checkable action flips its own mark when triggered. This sets the mark from the script the
  // window really holds, and since setChecked does not emit triggered, it cannot call itself.
  QObject::connect(script, &QAction::triggered, script, [&window, script] {
    script->setChecked(window.Choices().script == text::Script::kHant);
  });
}

}  // namespace yaoyuan
