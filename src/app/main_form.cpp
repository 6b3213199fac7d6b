// SPDX-License-Identifier: MIT
#include "app/main_form.hpp"

#include "text/names.hpp"
#include "text/script.hpp"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStringList>
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "app/chart_label.hpp"
#include "app/window_text.hpp"
#include "astro/julian.hpp"
#include "chart/year_text.hpp"
#include "render/chart_layout.hpp"
#include "render/chart_render.hpp"

namespace yaoyuan {
namespace {

using layout::Place;

// A plain-text label on the window at (left, top), drawn by the chart renderer.
QLabel* NewLabel(QWidget* window, Place place, std::string_view text,
                 TextWrap wrap = TextWrap::kNone) {
  auto* label = new ChartLabel(window, wrap);
  label->move(place.left, place.top);
  label->setText(FromUtf8(text));
  return label;
}

// A spinner that keeps a number typed outside its range as typed, so that OK can refuse it
// by name. A plain spinner drops the keystroke that leaves the range ("31" in February keeps
// the "3") or, on Enter and on leaving it, puts back the last value in range: either way a
// chart of a day nobody typed. The arrows and setValue stay within the range.
class TypedSpinBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

 protected:
  QValidator::State validate(QString& text, int& position) const override {
    const QValidator::State state = QSpinBox::validate(text, position);
    if (state != QValidator::Invalid) return state;
    // Up to four digits: a number, wrong only in its size.
    static const QRegularExpression kDigits(QStringLiteral("^[0-9]{1,4}$"));
    return kDigits.match(text).hasMatch() ? QValidator::Intermediate : state;
  }
  void keyPressEvent(QKeyEvent* event) override {
    const QString typed = lineEdit()->text();
    QSpinBox::keyPressEvent(event);
    // Enter goes on to the window (as OK) with the number as typed.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) KeepTyped(typed);
  }
  void focusOutEvent(QFocusEvent* event) override {
    const QString typed = lineEdit()->text();
    QSpinBox::focusOutEvent(event);
    KeepTyped(typed);
  }

 private:
  void KeepTyped(const QString& typed) {
    const std::optional<int> number = TypedNumber(typed);
    if (number && *number != value() && lineEdit()->text() != typed) lineEdit()->setText(typed);
  }
  static std::optional<int> TypedNumber(const QString& text) {
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
  }
};

// The number a spinner's text shows, in its range or not (its value while the text holds no
// number).
int TypedValue(const QSpinBox* spin) {
  bool ok = false;
  const int number = spin->cleanText().toInt(&ok);
  return ok ? number : spin->value();
}

void SetFontSize(QWidget* control, int pointSize) {
  QFont font = control->font();
  font.setPointSize(pointSize);
  control->setFont(font);
}

void SetFontColour(QWidget* control, QPalette::ColorRole role, int colourNumber) {
  QPalette palette = control->palette();
  palette.setColor(role, ColourFromNumber(colourNumber));
  control->setPalette(palette);
}

// A label that the layout gives no width: as large as its text.
void ShowAtNaturalSize(QLabel* label) {
  label->adjustSize();
  label->show();
}

// A label of a given width: lines longer than the width wrap, so no text is cut off.
void ShowAtWidth(QLabel* label, int width) {
  label->resize(width, label->heightForWidth(width));
  // Breaking only between names may take more lines than the toolkit's own wrapping.
  if (auto* chartLabel = qobject_cast<ChartLabel*>(label)) {
    label->resize(width, std::max(label->height(), chartLabel->RenderedSize().height()));
  }
  label->show();
}

// The centre text, the reading line's words keyed to their frames' colours.
QLabel* NewCentreLabel(QWidget* window, Place place, const ChartView& view) {
  auto* label = static_cast<ChartLabel*>(NewLabel(window, place, {}, TextWrap::kBetweenWords));
  SetFontSize(label, layout::kCentrePointSize);
  SetFontColour(label, QPalette::WindowText, layout::kBlack);
  label->setText(FromUtf8(view.centre));
  label->SetColours(KeyColours(view.centre, CentreKeysOf(view)));
  ShowAtWidth(label, layout::kCentreWidth);
  return label;
}

// At most `limit` characters of a typed text, for a message.
QString Shortened(const QString& text, int limit) {
  return text.size() <= limit ? text : text.left(limit) + QStringLiteral("…");
}

// The last day of a month in the calendar in force (Julian before 1582-10-15).
int LastDayOfMonth(int year, int month) {
  int day = 31;
  while (day > 28 && !IsCivilDate(year, month, day))
    --day;
  return day;
}

// Why (year, month, day) is no date, in Chinese, or empty when it is one.
std::string DateProblem(int year, int month, int day) {
  if (IsCivilDate(year, month, day)) return {};
  if (year == 1582 && month == 10 && day >= 5 && day <= 14) {
    return "1582年10月" + std::to_string(day) +
           "日不存在：改历时1582年10月4日（儒略历）的次日就是10月15日（格里历），"
           "其间十天没有。请另选日期。";
  }
  const bool julian = year < 1582 || (year == 1582 && month < 10);
  return std::to_string(year) + "年" + std::to_string(month) + "月没有" + std::to_string(day) +
         "日：" + (julian ? "儒略历" : "格里历") + "这个月只有" +
         std::to_string(LastDayOfMonth(year, month)) + "日。";
}

// The year is read from at most this many bytes, as the command line reads it.
constexpr std::size_t kYearBytes = 4;
constexpr std::string_view kYearHint =
    "年份至多四个字符：数字，可带 + 或 - 号，如 2021、800、-100。";

constexpr std::string_view kNotCurrent = "\n灰色的命盘是上一次的，不是这次输入的。";

}  // namespace

void UseChineseApplicationFont() {
  QApplication::setFont(ChineseFont(QApplication::font()));
}

TMainForm::TMainForm(QWidget* parent, WindowChoices choices)
    : QWidget(parent), choices_(std::move(choices)) {
  OnFormCreate(this);
}

void TMainForm::OnFormCreate(QObject* /*sender*/) {
  resize(layout::kSide, layout::kSide);
  setWindowTitle(QStringLiteral("曜垣"));
  SetFontSize(this, layout::kWindowPointSize);
  draw();
  OnFormCreatG12();
  OnFormGet(this);
}

void TMainForm::draw() {
  installEventFilter(this);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == this && event->type() == QEvent::Paint) OnFormPaint(watched);
  return QWidget::eventFilter(watched, event);
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  // The inputs pass Enter on (a spinner after taking the typed value): it ends here, as a
  // click on OK, so that both run the one handler and repaint alike.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    BtnOK->click();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TMainForm::OnFormPaint(QObject* /*sender*/) {
  QPainter painter(this);
  // A Qt painter starts with no brush; a classic window canvas starts with a solid one in
  // the base colour, and that is the brush the boxes are filled with.
  ChartDrawOptions options = WindowDrawOptions(choices_);
  options.fill = palette().base().color();
  PaintBoxes(painter, options);
  // A reading year's palaces framed, under the labels as in a saved picture.
  if (view_.limits) PaintLimitFrames(painter, SceneOfChart(view_, {}));
}

std::array<QLabel**, 12> TMainForm::BranchFields() {
  return {&hail, &zil, &choul, &yinl, &maol, &chenl, &sil, &wul, &weil, &shenl, &youl, &xul};
}

void TMainForm::OnFormCreatG12() {
  const std::array<QLabel**, 12> fields = BranchFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    QLabel* label = NewLabel(this, layout::kBranchCharPlaces[i], {});
    SetFontSize(label, layout::kBranchPointSize);
    SetFontColour(label, QPalette::WindowText, layout::kBlack);
    label->setText(FromUtf8(kPalaceBranches[i]));
    ShowAtNaturalSize(label);
    *fields[i] = label;
    branchCharacters_[i] = label;
  }
}

void TMainForm::OnFormGet(QObject* /*sender*/) {
  input = new QLineEdit(this);
  input->setGeometry(layout::kYearPlace.left, layout::kYearPlace.top, layout::kYearWidth,
                     layout::kYearHeight);
  input->setText(QStringLiteral("2021"));

  labely = NewLabel(this, layout::kYearCaptionPlace, "阳历年");
  ShowAtNaturalSize(labely);

  const auto newSpinEdit = [this](Place place, int minimum, int maximum) {
    auto* spin = new TypedSpinBox(this);
    spin->move(place.left, place.top);
    spin->resize(layout::kSpinWidth, spin->sizeHint().height());
    spin->setRange(minimum, maximum);
    return spin;
  };
  month = newSpinEdit(layout::kMonthPlace, 1, 12);
  labelm = NewLabel(this, layout::kMonthCaptionPlace, "阳历月");
  ShowAtNaturalSize(labelm);
  day = newSpinEdit(layout::kDayPlace, 1, 31);
  labeld = NewLabel(this, layout::kDayCaptionPlace, "阳历日");
  ShowAtNaturalSize(labeld);
  hour = newSpinEdit(layout::kHourPlace, 0, 24);
  labelh = NewLabel(this, layout::kHourCaptionPlace, "阳历时");
  ShowAtNaturalSize(labelh);

  sex = new QComboBox(this);
  sex->move(layout::kSexPlace.left, layout::kSexPlace.top);
  sex->resize(layout::kSexWidth, sex->sizeHint().height());
  sex->setObjectName(QStringLiteral("sex"));
  sex->addItems({QStringLiteral("男"), QStringLiteral("女")});
  sex->setCurrentIndex(-1);
  connect(sex, &QComboBox::activated, this, &TMainForm::OnSexSelect);
  labelsex = NewLabel(this, layout::kSexCaptionPlace, "性别");
  ShowAtNaturalSize(labelsex);

  BtnOK = new QPushButton(this);
  BtnOK->setGeometry(layout::kOkPlace.left, layout::kOkPlace.top, layout::kOkWidth,
                     layout::kOkHeight);
  BtnOK->setText(QStringLiteral("OK"));
  SetFontColour(BtnOK, QPalette::ButtonText, layout::kRed);
  connect(BtnOK, &QPushButton::clicked, this, [this] { OnBtnOK(BtnOK); });

  // The day spinner offers the days of the month and year shown.
  connect(month, &QSpinBox::valueChanged, this, &TMainForm::UpdateDayRange);
  connect(input, &QLineEdit::textChanged, this, &TMainForm::UpdateDayRange);

  const Reading reading = ReadInputs(choices_.birth);
  const Inputs& inputs = reading.inputs;
  if (choices_.script != text::Script::kHans) ShowCaptionsInScript();
  OnFormCreateDefault(inputs.year, inputs.month, inputs.day, inputs.hour, inputs.sex);
}

void TMainForm::OnSexSelect(int /*index*/) {}

void TMainForm::UpdateDayRange() {
  const YearReading year = ParseYearText(input->text().toStdString());
  if (!year.diagnostic) dayRangeYear_ = year.year;
  day->setMaximum(LastDayOfMonth(dayRangeYear_, month->value()));
}

TMainForm::Reading TMainForm::ReadInputs(const BirthChoice& birth) const {
  const std::string yearText = input->text().toStdString();
  const YearReading year = ParseYearText(yearText);
  if (year.diagnostic) std::cout << *year.diagnostic << std::endl;
  std::string sexText;
  if (sex->currentIndex() == 0) sexText = "男";
  if (sex->currentIndex() == 1) sexText = "女";
  Reading reading{{year.year, TypedValue(month), TypedValue(day), TypedValue(hour), sexText}, {}};
  const Inputs& in = reading.inputs;
  const std::string typed = Shortened(input->text(), 12).toStdString();
  if (year.diagnostic) {
    reading.problem =
        (yearText.empty() ? std::string("没有填年份。") : "年份“" + typed + "”不是公历年份。") +
        std::string(kYearHint);
  } else if (yearText.size() > kYearBytes) {
    // The first four bytes alone are a year ("19901" reads 1990): the rest is not ignored.
    reading.problem = "年份“" + typed + "”超过四个字符。" + std::string(kYearHint);
  } else if (in.month < 1 || in.month > 12) {
    reading.problem = "没有" + std::to_string(in.month) + "月：月份是 1 至 12。";
  } else if (in.hour < 0 || in.hour > 24) {
    reading.problem = "没有" + std::to_string(in.hour) + "点：时是 0 至 24（24 点是当日的子时）。";
  } else {
    reading.problem = DateProblem(in.year, in.month, in.day);
    if (reading.problem.empty()) {
      reading.problem = WindowBirthProblem(in.year, in.month, in.day, in.hour, birth);
    }
  }
  return reading;
}

void TMainForm::OnBtnOK(QObject* /*sender*/) {
  const Reading reading = ReadInputs(choices_.birth);
  if (!reading.problem.empty()) {
    ShowProblem(reading.problem);
    return;
  }
  const Inputs& inputs = reading.inputs;
  OnFormShow(inputs.year, inputs.month, inputs.day, inputs.hour, inputs.sex);
}

void TMainForm::ShowProblem(const std::string& problem) {
  ClearProblem();
  problem_ = problem;
  message = NewLabel(this, layout::kMessagePlace, {}, TextWrap::kAnywhere);
  SetFontSize(message, layout::kMessagePointSize);
  SetFontColour(message, QPalette::WindowText, layout::kRed);
  message->setText(WindowText(problem + std::string(kNotCurrent), choices_.script));
  ShowAtWidth(message, layout::kMessageWidth);
  // The earlier chart stays, grey: it is not the chart of these inputs.
  SetFontColour(label2, QPalette::WindowText, layout::kGrey);
  for (QLabel** field : BranchFields())
    SetFontColour(*field, QPalette::WindowText, layout::kGrey);
  FitTexts();
}

void TMainForm::ClearProblem() {
  delete message;
  message = nullptr;
  problem_.clear();
}

void TMainForm::OnFormCreateDefault(int birthYear, int birthMonth, int birthDay, int birthHour,
                                    std::string_view birthSex) {
  ShowChart({birthYear, birthMonth, birthDay, birthHour, std::string(birthSex)}, true,
            choices_.birth);
}

void TMainForm::OnFormShow(int birthYear, int birthMonth, int birthDay, int birthHour,
                           std::string_view birthSex) {
  ShowChart({birthYear, birthMonth, birthDay, birthHour, std::string(birthSex)}, false,
            choices_.birth);
}

// The first display creates the centre label, the legend and the palace labels; a later one
// replaces the centre label and the palace labels.
void TMainForm::ShowChart(const Inputs& inputs, bool first, const BirthChoice& birth) {
  WindowChoices choices = choices_;
  choices.birth = birth;
  ChartView view =
      WindowChartView(inputs.year, inputs.month, inputs.day, inputs.hour, inputs.sex, choices);
  ClearProblem();

  if (first) {
    label2 = NewCentreLabel(this, layout::kCentreFirstPlace, view);
    label3 = NewLabel(this, layout::kLegendPlace, {}, TextWrap::kBetweenNames);
    label3->setText(FromUtf8(LegendText(choices_.script)));
    SetFontSize(label3, layout::kLegendPointSize);
    SetFontColour(label3, QPalette::WindowText, layout::kBlack);
    ShowAtWidth(label3, layout::kLegendWidth);
  } else {
    delete label2;
    label2 = NewCentreLabel(this, layout::kCentreRefreshPlace, view);
  }

  // On the first display the branch-character labels the fields held stay on the window.
  const std::array<QLabel**, 12> fields = BranchFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!first) delete *fields[i];
    *fields[i] = NewLabel(this, layout::kPalaceTextPlaces[i], view.texts[i]);
    ShowAtNaturalSize(*fields[i]);
  }
  shown_ = inputs;
  shownBirth_ = birth;
  view_ = std::move(view);
  FitTexts();
  // The reading year's frames are painted by the window itself, under the labels: the new
  // labels repaint only their own rectangles, the frames of the chart before would stay.
  update();
  emit Changed();
}

void TMainForm::FitTexts() {
  const std::array<QLabel**, 12> fields = BranchFields();
  for (const PlacedText& text : LayOutChart(Scene(), font(), *this, false)) {
    QLabel* label = nullptr;
    switch (text.role) {
      case TextRole::kBranch:
        label = branchCharacters_[static_cast<std::size_t>(text.palace)];
        break;
      case TextRole::kPalace:
        label = *fields[static_cast<std::size_t>(text.palace)];
        break;
      case TextRole::kCentre:
        label = label2;
        break;
      case TextRole::kLegend:
        label = label3;
        break;
      case TextRole::kMessage:
        label = message;
        break;
      case TextRole::kPanel:
        break;
    }
    if (label == nullptr) continue;
    label->move(text.rect.topLeft());
    if (label->font().pointSize() == text.item.pointSize) continue;
    SetFontSize(label, text.item.pointSize);
    if (text.item.wrap == TextWrap::kNone) {
      ShowAtNaturalSize(label);
    } else {
      ShowAtWidth(label, text.item.width);
    }
  }
}

void TMainForm::ShowCaptionsInScript() {
  const std::array<std::pair<QLabel*, std::string_view>, 5> captions = {
      std::pair{labely, text::kSolarYear}, std::pair{labelm, text::kSolarMonth},
      std::pair{labeld, text::kSolarDay}, std::pair{labelh, text::kSolarHour},
      std::pair{labelsex, text::kSex}};
  for (const auto& [label, caption] : captions) {
    label->setText(FromUtf8(text::ToScript(caption, choices_.script)));
    label->adjustSize();
  }
}

void TMainForm::TakeChoices(const WindowChoices& choices) {
  const bool newScript = choices.script != choices_.script;
  choices_ = choices;
  if (newScript) {
    ShowCaptionsInScript();
    label3->setText(FromUtf8(LegendText(choices_.script)));
    FitTexts();
  }
  emit Changed();
}

void TMainForm::ReadWithChoices(const WindowChoices& choices) {
  TakeChoices(choices);
  OnBtnOK(this);
  update();
}

void TMainForm::ReadWithBirth(const BirthChoice& birth) {
  const Reading reading = ReadInputs(birth);
  if (!reading.problem.empty()) {
    ShowProblem(reading.problem);
    return;
  }
  ShowChart(reading.inputs, false, birth);
}

void TMainForm::SetChoices(const WindowChoices& choices) {
  if (choices == choices_) return;
  // The chart shown keeps the birth choice it was read under (an opened entry's too) unless
  // the choice itself is new.
  const BirthChoice birth = choices.birth == choices_.birth ? shownBirth_ : choices.birth;
  TakeChoices(choices);
  // A birth choice that cannot place the chart's reading: the chart stays, as after an OK
  // whose inputs are refused.
  const std::string birthProblem =
      WindowBirthProblem(shown_.year, shown_.month, shown_.day, shown_.hour, birth);
  if (!birthProblem.empty()) {
    ShowProblem(birthProblem);
    update();
    return;
  }
  // The chart shown, recomputed under the new choices; the centre text keeps its place.
  const QPoint centrePlace = label2->pos();
  const bool hadProblem = message != nullptr;
  const std::string problem = problem_;
  ShowChart(shown_, false, birth);
  label2->move(centrePlace);
  // The centre text's room depends on where it stands.
  if (hadProblem) {
    ShowProblem(problem);
  } else {
    FitTexts();
  }
  update();
}

ChartScene TMainForm::Scene() const {
  PanelValues panel{input->text().toStdString(), std::to_string(TypedValue(month)),
                    std::to_string(TypedValue(day)), std::to_string(TypedValue(hour)),
                    sex->currentText().toStdString()};
  const CentrePlacement placement = label2->y() == layout::kCentreFirstPlace.top
                                        ? CentrePlacement::kFirst
                                        : CentrePlacement::kRefresh;
  ChartScene scene = SceneOfChart(view_, std::move(panel), placement, choices_.script);
  if (message != nullptr) {
    scene.message = message->text().toStdString();
    scene.current = false;
  }
  return scene;
}

}  // namespace yaoyuan
