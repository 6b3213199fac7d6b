// SPDX-License-Identifier: MIT
// 农历输入…: a birth date given as a lunar date (with leap month). The window charts its
// civil date; a lunar date that does not exist is refused with the reason and the dialog
// stays open.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "astro/lunar_inverse.hpp"
#include "text/script.hpp"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace yaoyuan {

class ChartWindow;

// Why a lunar date has no civil date the window takes, in Chinese; empty when it has one.
std::string LunarDateProblem(int year, int month, int day, bool leap, const SolarResult& result);

class LunarDialog : public QDialog {
  Q_OBJECT

 public:
  // Starts at the lunar date of the chart shown (year named by the civil year of its 正月), its
  // texts in `script`.
  LunarDialog(int year, int month, int day, bool leap, QWidget* parent = nullptr,
              text::Script script = text::Script::kHans);

  QSpinBox* year = nullptr;
  QSpinBox* month = nullptr;
  QCheckBox* leap = nullptr;
  QSpinBox* day = nullptr;
  QLabel* reason = nullptr;  // red, empty while there is nothing to refuse
  QPushButton* ok = nullptr;

  // The civil date chosen, once OK found one.
  const std::optional<SolarDate>& Chosen() const { return chosen_; }

 private:
  void TryAccept();
  text::Script script_;
  std::optional<SolarDate> chosen_;
};

// Adds 农历输入… (Ctrl+L) to the window's menu: the civil date goes into the input panel and
// the chart is shown as on OK (hour and sex as they are).
void AddLunarInputAction(ChartWindow& window);

}  // namespace yaoyuan
