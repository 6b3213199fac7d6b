// SPDX-License-Identifier: MIT
#include "window_support.hpp"

#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <iostream>

namespace yaoyuan::testing {

// Works a chart form as a user would and reads back what it shows. Widgets are gathered from
// direct children only, inputs go through the controls, and OK is a simulated mouse click. The
// stdout capture points descriptor 1 at a temporary file until Finish puts the saved descriptor
// back; the destructor calls Finish too.
std::vector<QWidget*> ChildWidgets(const QWidget& window) {
  std::vector<QWidget*> widgets;
  for (QObject* child : window.children()) {
    if (auto* widget = qobject_cast<QWidget*>(child)) widgets.push_back(widget);
  }
  return widgets;
}

std::vector<QLabel*> BranchCharacterLabels(const QWidget& window) {
  std::vector<QLabel*> labels;
  for (QWidget* widget : ChildWidgets(window)) {
    auto* label = qobject_cast<QLabel*>(widget);
    if (label != nullptr && label->font().pointSize() == 16) labels.push_back(label);
  }
  return labels;
}

std::vector<QLabel*> PalaceFields(const TMainForm& form) {
  return {form.hail, form.zil, form.choul, form.yinl,  form.maol, form.chenl,
          form.sil,  form.wul, form.weil,  form.shenl, form.youl, form.xul};
}

std::unique_ptr<TMainForm> NewShownForm() {
  auto form = std::make_unique<TMainForm>();
  form->show();
  return form;
}

void SetInputs(TMainForm& form, const std::string& yearText, int month, int day, int hour,
               int sexIndex) {
  // Year and month go first because they set the day's maximum: 29 set while the range still ends
  // at 28 becomes 28.
  form.input->setText(Q(yearText));
  form.month->setValue(month);
  form.day->setValue(day);
  form.hour->setValue(hour);
  form.sex->setCurrentIndex(sexIndex);
}

void PressOk(TMainForm& form) {
  QTest::mouseClick(form.BtnOK, Qt::LeftButton);
}

StdoutCapture::StdoutCapture() {
  // Text buffered earlier would otherwise land in the capture.
  std::cout.flush();
  std::fflush(stdout);
  file_ = std::tmpfile();
  saved_ = dup(STDOUT_FILENO);
  dup2(fileno(file_), STDOUT_FILENO);
}

std::string StdoutCapture::Finish() {
  // A second call, such as the destructor's after Finish, returns an empty text.
  if (saved_ < 0) return {};
  std::cout.flush();
  std::fflush(stdout);
  dup2(saved_, STDOUT_FILENO);
  close(saved_);
  saved_ = -1;
  std::string text;
  std::rewind(file_);
  for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_))
    text += static_cast<char>(c);
  std::fclose(file_);
  file_ = nullptr;
  return text;
}

StdoutCapture::~StdoutCapture() {
  Finish();
}

}  // namespace yaoyuan::testing
