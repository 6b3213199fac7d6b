// SPDX-License-Identifier: MIT
// Helpers shared by the window tests.
#pragma once

#include <QImage>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/main_form.hpp"

namespace yaoyuan::testing {

inline QString Q(const std::string& text) {
  return QString::fromStdString(text);
}
inline std::string S(const QString& text) {
  return text.toStdString();
}
inline bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The window's direct child widgets, in creation order.
std::vector<QWidget*> ChildWidgets(const QWidget& window);

// The direct child labels whose font is the branch characters' size, in creation order.
std::vector<QLabel*> BranchCharacterLabels(const QWidget& window);

// The twelve branch fields, 亥 … 戌.
std::vector<QLabel*> PalaceFields(const TMainForm& form);

// A shown window, ready for input.
std::unique_ptr<TMainForm> NewShownForm();

// Types the inputs into the controls (sexIndex −1: no selection).
void SetInputs(TMainForm& form, const std::string& yearText, int month, int day, int hour,
               int sexIndex);

// Presses OK with the mouse.
void PressOk(TMainForm& form);

// Everything written to file descriptor 1 while it lives.
class StdoutCapture {
 public:
  StdoutCapture();
  ~StdoutCapture();
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;
  // Stops capturing and returns what was written.
  std::string Finish();

 private:
  int saved_ = -1;
  std::FILE* file_ = nullptr;
};

}  // namespace yaoyuan::testing
