#include "app/main_form.hpp"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <iostream>
#include <string>

#include "chart/chart_text.hpp"
#include "chart/year_text.hpp"

namespace yaoyuan {
namespace {

// A colour number: lowest byte red, then green, then blue.
QColor ColourFromNumber(int number) {
  return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

constexpr int kBlack = 0;
constexpr int kRed = 255;

struct Place {
  int top;
  int left;
};

// The six shaded boxes, as left, top, right, bottom (right and bottom not filled).
struct FillRect {
  int left, top, right, bottom;
};
constexpr std::array<FillRect, 6> kShadedBoxes = {{
    {10, 10, 220, 215},    // 巳
    {440, 10, 660, 215},   // 未
    {10, 440, 220, 645},   // 卯
    {220, 655, 435, 860},  // 丑
    {660, 655, 875, 860},  // 亥
    {660, 215, 875, 440},  // 酉
}};

// Branch characters, field order 亥 … 戌: each at the lower right of its box.
constexpr std::array<Place, 12> kBranchCharPlaces = {{
    {825, 850},  // 亥
    {825, 625},  // 子
    {825, 410},  // 丑
    {825, 200},  // 寅
    {620, 200},  // 卯
    {405, 200},  // 辰
    {180, 200},  // 巳
    {180, 410},  // 午
    {180, 630},  // 未
    {180, 850},  // 申
    {405, 850},  // 酉
    {620, 850},  // 戌
}};

// Palace texts, field order 亥 … 戌: each at the top left of its box.
constexpr std::array<Place, 12> kPalaceTextPlaces = {{
    {655, 660},  // 亥
    {655, 435},  // 子
    {655, 220},  // 丑
    {655, 10},   // 寅
    {440, 10},   // 卯
    {215, 10},   // 辰
    {10, 10},    // 巳
    {10, 220},   // 午
    {10, 440},   // 未
    {10, 660},   // 申
    {215, 660},  // 酉
    {440, 660},  // 戌
}};

constexpr Place kCentreFirstPlace = {225, 440};
constexpr Place kCentreRefreshPlace = {215, 440};
constexpr Place kLegendPlace = {440, 220};
constexpr int kCentreWidth = 220;
constexpr int kLegendWidth = 220;

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A plain-text label on the window at (left, top).
QLabel* NewLabel(QWidget* window, Place place, std::string_view text) {
  auto* label = new QLabel(window);
  label->setTextFormat(Qt::PlainText);
  label->move(place.left, place.top);
  label->setText(FromUtf8(text));
  return label;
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
  label->setWordWrap(true);
  label->resize(width, label->heightForWidth(width));
  label->show();
}

QLabel* NewCentreLabel(QWidget* window, Place place, const std::string& text) {
  QLabel* label = NewLabel(window, place, {});
  SetFontSize(label, 12);
  SetFontColour(label, QPalette::WindowText, kBlack);
  label->setText(FromUtf8(text));
  ShowAtWidth(label, kCentreWidth);
  return label;
}

}  // namespace

void UseChineseApplicationFont() {
  QFont font = QApplication::font();
  QStringList families;
  for (const char* family : kChineseFontFamilies)
    families << QString::fromUtf8(family);
  font.setFamilies(families);
  QApplication::setFont(font);
}

struct TMainForm::Inputs {
  int year;
  int month;
  int day;
  int hour;
  std::string sex;
};

TMainForm::TMainForm(QWidget* parent) : QWidget(parent) {
  OnFormCreate(this);
}

void TMainForm::OnFormCreate(QObject* /*sender*/) {
  resize(900, 900);
  setWindowTitle(QStringLiteral("曜垣"));
  SetFontSize(this, 14);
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

void TMainForm::OnFormPaint(QObject* /*sender*/) {
  QPainter painter(this);
  // A Qt painter starts with no brush; a classic window canvas starts with a solid one in
  // the base colour, and that is the brush the boxes are filled with.
  const QBrush canvasBrush = palette().base();
  for (const FillRect& box : kShadedBoxes) {
    painter.fillRect(QRect(box.left, box.top, box.right - box.left, box.bottom - box.top),
                     canvasBrush);
  }
}

std::array<QLabel**, 12> TMainForm::BranchFields() {
  return {&hail, &zil, &choul, &yinl, &maol, &chenl, &sil, &wul, &weil, &shenl, &youl, &xul};
}

void TMainForm::OnFormCreatG12() {
  const std::array<QLabel**, 12> fields = BranchFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    QLabel* label = NewLabel(this, kBranchCharPlaces[i], {});
    SetFontSize(label, 16);
    SetFontColour(label, QPalette::WindowText, kBlack);
    label->setText(FromUtf8(kPalaceBranches[i]));
    ShowAtNaturalSize(label);
    *fields[i] = label;
  }
}

void TMainForm::OnFormGet(QObject* /*sender*/) {
  input = new QLineEdit(this);
  input->setGeometry(220, 215, 60, 30);
  input->setText(QStringLiteral("2021"));

  labely = NewLabel(this, {215, 290}, "阳历年");
  ShowAtNaturalSize(labely);

  const auto newSpinEdit = [this](Place place, int minimum, int maximum) {
    auto* spin = new QSpinBox(this);
    spin->move(place.left, place.top);
    spin->resize(60, spin->sizeHint().height());
    spin->setRange(minimum, maximum);
    return spin;
  };
  month = newSpinEdit({245, 220}, 1, 12);
  labelm = NewLabel(this, {245, 290}, "阳历月");
  ShowAtNaturalSize(labelm);
  day = newSpinEdit({275, 220}, 1, 31);
  labeld = NewLabel(this, {275, 290}, "阳历日");
  ShowAtNaturalSize(labeld);
  hour = newSpinEdit({305, 220}, 0, 24);
  labelh = NewLabel(this, {305, 290}, "阳历时");
  ShowAtNaturalSize(labelh);

  sex = new QComboBox(this);
  sex->move(220, 335);
  sex->resize(80, sex->sizeHint().height());
  sex->setObjectName(QStringLiteral("sex"));
  sex->addItems({QStringLiteral("男"), QStringLiteral("女")});
  sex->setCurrentIndex(-1);
  connect(sex, &QComboBox::activated, this, &TMainForm::OnSexSelect);
  labelsex = NewLabel(this, {335, 305}, "性别");
  ShowAtNaturalSize(labelsex);

  BtnOK = new QPushButton(this);
  BtnOK->setGeometry(220, 400, 60, 33);
  BtnOK->setText(QStringLiteral("OK"));
  SetFontColour(BtnOK, QPalette::ButtonText, kRed);
  connect(BtnOK, &QPushButton::clicked, this, [this] { OnBtnOK(BtnOK); });

  const Inputs inputs = ReadInputs();
  OnFormCreateDefault(inputs.year, inputs.month, inputs.day, inputs.hour, inputs.sex);
}

void TMainForm::OnSexSelect(int /*index*/) {}

TMainForm::Inputs TMainForm::ReadInputs() const {
  const YearReading year = ParseYearText(input->text().toStdString());
  if (year.diagnostic) std::cout << *year.diagnostic << std::endl;
  std::string sexText;
  if (sex->currentIndex() == 0) sexText = "男";
  if (sex->currentIndex() == 1) sexText = "女";
  return {year.year, month->value(), day->value(), hour->value(), sexText};
}

void TMainForm::OnBtnOK(QObject* /*sender*/) {
  const Inputs inputs = ReadInputs();
  OnFormShow(inputs.year, inputs.month, inputs.day, inputs.hour, inputs.sex);
}

void TMainForm::OnFormCreateDefault(int birthYear, int birthMonth, int birthDay, int birthHour,
                                    std::string_view birthSex) {
  const ChartView view = BuildChartView(birthYear, birthMonth, birthDay, birthHour, birthSex);
  const std::string legend = LegendText();

  label2 = NewCentreLabel(this, kCentreFirstPlace, view.centre);

  label3 = NewLabel(this, kLegendPlace, {});
  label3->setText(FromUtf8(legend));
  SetFontSize(label3, 11);
  SetFontColour(label3, QPalette::WindowText, kBlack);
  ShowAtWidth(label3, kLegendWidth);

  // The branch-character labels the fields held stay on the window.
  const std::array<QLabel**, 12> fields = BranchFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    *fields[i] = NewLabel(this, kPalaceTextPlaces[i], view.texts[i]);
    ShowAtNaturalSize(*fields[i]);
  }
}

void TMainForm::OnFormShow(int birthYear, int birthMonth, int birthDay, int birthHour,
                           std::string_view birthSex) {
  const ChartView view = BuildChartView(birthYear, birthMonth, birthDay, birthHour, birthSex);

  delete label2;
  label2 = NewCentreLabel(this, kCentreRefreshPlace, view.centre);

  const std::array<QLabel**, 12> fields = BranchFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    delete *fields[i];
    *fields[i] = NewLabel(this, kPalaceTextPlaces[i], view.texts[i]);
    ShowAtNaturalSize(*fields[i]);
  }
}

}  // namespace yaoyuan
