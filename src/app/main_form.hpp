// SPDX-License-Identifier: MIT
// The chart window: the input panel, the twelve palace boxes round the centre, the branch
// characters, the centre text and the legend. Positions and sizes are pixels of the client
// area, font sizes are point sizes, colours are colour numbers 0xBBGGRR (0 black, 255 red).
#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <string_view>

#include "app/window_choices.hpp"
#include "chart/chart_text.hpp"
#include "render/chart_render.hpp"
#include "render/chart_scene.hpp"

class QComboBox;
class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace yaoyuan {

// Sets the application font to a Simplified-Chinese family (with fallbacks), so that the
// chart's characters take their Chinese shapes whatever the system's default is. Call once
// after the QApplication exists and before any window is created.
void UseChineseApplicationFont();

// The Simplified-Chinese families tried: kChineseFontFamilies (render/chart_render.hpp).

// The window record: the window itself and every control it creates, in creation order.
// Constructing it runs the creation handler, which lays out the window and shows the chart
// of the starting inputs (under the menu's choices, if any).
class TMainForm : public QWidget {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr, WindowChoices choices = {});

  QLineEdit* input = nullptr;  // birth year (civil calendar)
  QSpinBox* month = nullptr;   // birth month
  QSpinBox* day = nullptr;     // birth day
  QSpinBox* hour = nullptr;    // birth hour
  QComboBox* sex = nullptr;    // sex: "男", "女" or no selection
  QLabel* labely = nullptr;
  QLabel* labelm = nullptr;
  QLabel* labeld = nullptr;
  QLabel* labelh = nullptr;
  QLabel* labelsex = nullptr;
  QPushButton* BtnOK = nullptr;
  // One per branch, 亥 子 丑 寅 卯 辰 巳 午 未 申 酉 戌: first the branch-character labels,
  // from the first chart on the palace-text labels (the branch characters stay on the
  // window, no longer reachable from here).
  QLabel* hail = nullptr;
  QLabel* zil = nullptr;
  QLabel* choul = nullptr;
  QLabel* yinl = nullptr;
  QLabel* maol = nullptr;
  QLabel* chenl = nullptr;
  QLabel* sil = nullptr;
  QLabel* wul = nullptr;
  QLabel* weil = nullptr;
  QLabel* shenl = nullptr;
  QLabel* youl = nullptr;
  QLabel* xul = nullptr;
  QLabel* label2 = nullptr;  // centre text
  QLabel* label3 = nullptr;  // legend
  // What was wrong with the inputs of the last OK (red, in the centre panel); exists only
  // while the chart shown is an earlier one that does not match the inputs.
  QLabel* message = nullptr;

  // The creation handler: size, caption, font, paint handler, branch characters, input
  // panel and first chart.
  void OnFormCreate(QObject* sender);
  // Installs the paint handler.
  void draw();
  // Creates the twelve branch-character labels.
  void OnFormCreatG12();
  // Creates the input panel, then reads the inputs and shows the first chart.
  void OnFormGet(QObject* sender);
  // The paint handler: shades the boxes of 巳 未 卯 丑 亥 酉 and frames a reading year's
  // palaces.
  void OnFormPaint(QObject* sender);
  // The drop-down's select handler: choosing a sex shows nothing until OK.
  void OnSexSelect(int index);
  // The OK button's click handler: reads the inputs and refreshes the chart.
  void OnBtnOK(QObject* sender);
  // The first chart: creates the centre label, the legend and the twelve palace labels.
  void OnFormCreateDefault(int birthYear, int birthMonth, int birthDay, int birthHour,
                           std::string_view birthSex);
  // A later chart: replaces the centre label and the twelve palace labels.
  void OnFormShow(int birthYear, int birthMonth, int birthDay, int birthHour,
                  std::string_view birthSex);

  // The inputs of one chart.
  struct Inputs {
    int year;
    int month;
    int day;
    int hour;
    std::string sex;
  };
  // The inputs of the chart shown, and the chart (an earlier one while `message` exists).
  const Inputs& Shown() const { return shown_; }
  const ChartView& View() const { return view_; }
  // Whether the chart shown matches the inputs of the last OK.
  bool IsCurrent() const { return message == nullptr; }
  // What the window shows, with the input panel as the values its controls hold.
  ChartScene Scene() const;
  // The menu's choices: setting new ones recomputes the chart shown, in place.
  const WindowChoices& Choices() const { return choices_; }
  void SetChoices(const WindowChoices& choices);
  // Takes new choices and reads the inputs as OK does (for inputs set together with them).
  void ReadWithChoices(const WindowChoices& choices);
  // Reads the inputs as OK does, but under `birth` for this chart alone (an opened book
  // entry's): the choices, and so the next OK, stay as they are.
  void ReadWithBirth(const BirthChoice& birth);
  // The birth choice the chart shown was read under: the choices' one, or an opened entry's.
  const BirthChoice& ShownBirth() const { return shownBirth_; }

 signals:
  // A chart was shown or new choices taken (what ShownBirth and Choices say may be new).
  void Changed();

 public:
  // The largest day the day spinner takes for the month and the year typed (Julian months
  // before 1582-10-15); the year's last good reading while the text does not parse.
  void UpdateDayRange();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Enter or Return in any input (the edit, a spinner, the drop-down, the button) is OK.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The inputs, or why they are not a birth moment (a Chinese message for the window).
  struct Reading {
    Inputs inputs;
    std::string problem;
  };
  Reading ReadInputs(const BirthChoice& birth) const;
  std::array<QLabel**, 12> BranchFields();
  void ShowChart(const Inputs& inputs, bool first, const BirthChoice& birth);
  void ShowProblem(const std::string& problem);
  void ClearProblem();
  // The input panel's captions in the choices' script.
  void ShowCaptionsInScript();
  // Takes new choices; a new script changes the captions and the legend at once.
  void TakeChoices(const WindowChoices& choices);
  // Moves and sizes the chart's labels where the renderer's layout sets their texts in this
  // font (LayOutChart), so that the window and a picture of it agree.
  void FitTexts();

  WindowChoices choices_;
  std::string problem_;  // the message's text in Simplified, while there is one
  Inputs shown_{};       // the inputs of the chart shown
  BirthChoice shownBirth_;
  ChartView view_;
  int dayRangeYear_ = 2021;
  std::array<QLabel*, 12> branchCharacters_{};  // order 亥 … 戌
};

}  // namespace yaoyuan
