// SPDX-License-Identifier: MIT
// 流年… and 繁體/简体: the reading year whose limits the chart frames, and the script of the
// chart's texts.
#pragma once

#include <QDialog>
#include <optional>

#include "text/script.hpp"

class QCheckBox;
class QSpinBox;

namespace yaoyuan {

class ChartWindow;

// Asks for a reading year −999 … 9999, or none: the 无 box beside the spinner (or the
// spinner's lowest value, also shown as 无).
class LimitsYearDialog : public QDialog {
  Q_OBJECT

 public:
  // Its texts in `script`.
  LimitsYearDialog(std::optional<int> year, QWidget* parent = nullptr,
                   text::Script script = text::Script::kHans);

  QSpinBox* year = nullptr;
  QCheckBox* none = nullptr;  // checked: no reading year (the spinner is then disabled)

  // The year chosen, or none.
  std::optional<int> Chosen() const;
};

// Adds 流年… (Ctrl+Y) and 繁體/简体 (Ctrl+T, checked while Traditional) to the window's menu.
void AddReadingActions(ChartWindow& window);

}  // namespace yaoyuan
