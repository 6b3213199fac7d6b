// SPDX-License-Identifier: MIT
#include "app/birth_dialog.hpp"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QStringListModel>
#include <QVBoxLayout>
#include <memory>
#include <string>

#include "app/chart_window.hpp"
#include "app/window_text.hpp"
#include "birth/birth.hpp"
#include "place/divisions.hpp"
#include "render/chart_layout.hpp"
#include "render/chart_render.hpp"

namespace yaoyuan {
namespace {

// Lets the user refine a birth reading with minutes, zone, longitude, solar time, fold and 子 hour
// rule. Show() copies a BirthChoice into the controls and Current() builds one back from them;
// TryAccept() checks that one and stores it in chosen_ before closing. Taking an offered place
// fills the zone and longitude and remembers both, so that Current() can tell whether the place
// still applies. The menu actions put the result into a copy of the window's choices and have the
// window read again.
QString Text(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

// The index of the item whose data is `value` (the first item when none is).
int IndexOfData(const QComboBox* box, const std::string& value) {
  const int index = box->findData(Text(value));
  return index < 0 ? 0 : index;
}

// The places the birthplace field offers at once.
constexpr std::size_t kOfferedPlaces = 12;

}  // namespace

const place::PlaceTable* WindowPlaceTable() {
  // Initialised on the first call and kept for the life of the program. A failed search is kept
  // too: a table put in place later is not looked for until a restart.
  static const std::unique_ptr<place::PlaceTable> table = [] {
    const QString folder = QCoreApplication::applicationDirPath();
    for (const QString& path : {folder + QStringLiteral("/places.tsv"),
                                folder + QStringLiteral("/" YAOYUAN_PLACE_TABLE_DIR "/places.tsv")}) {
      std::string why;
      if (auto opened = place::PlaceTable::Open(path.toStdString(), why)) return opened;
    }
    return std::unique_ptr<place::PlaceTable>();
  }();
  return table.get();
}

BirthDialog::BirthDialog(const BirthChoice& start, text::Script script, QWidget* parent,
                         const place::PlaceTable* places)
    : QDialog(parent), script_(script), chosen_(start), places_(places) {
  setWindowTitle(Tr("出生时间与地点"));
  auto* form = new QFormLayout;

  // Without a table the place field stays nullptr, so code that touches it must test for that, as
  // Show() does.
  if (places_ != nullptr) {
    place = new QLineEdit(this);
    place->setPlaceholderText(Tr("地名"));
    offered_ = new QStringListModel(this);
    auto* completer = new QCompleter(offered_, this);
    // The table finds the places (by any of their names); the popup shows them all.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    place->setCompleter(completer);
    // textEdited fires for typing and not for setText(), so filling the field from Show() opens no
    // popup.
    connect(place, &QLineEdit::textEdited, this, &BirthDialog::OfferPlaces);
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
            &BirthDialog::TakePlace);
    form->addRow(Tr("出生地"), place);
  }

  minute = new QSpinBox(this);
  // A spin box shows its special text at its minimum, so −1 appears as 整点 while 0 remains a real
  // minute.
  minute->setRange(-1, 59);
  minute->setSpecialValueText(Tr("整点"));
  form->addRow(Tr("分"), minute);

  // The zones of the tz database, China's first; typing filters the list.
  zone = new QComboBox(this);
  // This must precede the lineEdit() and completer() calls below, which give nullptr for a combo
  // box that is not editable.
  zone->setEditable(true);
  zone->setInsertPolicy(QComboBox::NoInsert);
  QStringList names{QString()};
  for (const std::string& name : ZoneNames())
    names << Text(name);
  zone->addItems(names);
  zone->lineEdit()->setPlaceholderText(Tr("北京时间（UT+8，无夏令时）"));
  zone->completer()->setFilterMode(Qt::MatchContains);
  zone->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  zone->completer()->setCompletionMode(QCompleter::PopupCompletion);
  form->addRow(Tr("时区"), zone);

  longitude = new QLineEdit(this);
  longitude->setPlaceholderText(Tr("如 87.6E、74W、121°28'E；空：不用太阳时"));
  form->addRow(Tr("经度"), longitude);

  solarTime = new QComboBox(this);
  // The item's data, not its label, is what Current() stores and IndexOfData() looks up, so the
  // label can be shown in either script.
  solarTime->addItem(Tr("真太阳时"), QString());
  solarTime->addItem(Tr("平太阳时"), QStringLiteral("mean"));
  form->addRow(Tr("太阳时"), solarTime);

  fold = new QComboBox(this);
  fold->addItem(Tr("不预选（遇到时提示）"), QString());
  fold->addItem(Tr("取前一次"), QStringLiteral("earlier"));
  fold->addItem(Tr("取后一次"), QStringLiteral("later"));
  form->addRow(Tr("拨回重复的时刻"), fold);

  zi = new QComboBox(this);
  zi->addItem(Tr("23点至24点属当日"), QString());
  zi->addItem(Tr("23点换日"), QStringLiteral("next-day"));
  form->addRow(Tr("子时"), zi);

  reason = new QLabel(this);
  reason->setTextFormat(Qt::PlainText);
  reason->setWordWrap(true);
  QPalette palette = reason->palette();
  palette.setColor(QPalette::WindowText, ColourFromNumber(layout::kRed));
  reason->setPalette(palette);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok = buttons->button(QDialogButtonBox::Ok);
  plain = buttons->addButton(Tr("恢复北京时间整点"), QDialogButtonBox::ResetRole);
  plain->setAutoDefault(false);
  // OK goes to TryAccept() and not straight to accept(), so a refused choice keeps the dialog
  // open.
  connect(buttons, &QDialogButtonBox::accepted, this, &BirthDialog::TryAccept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(plain, &QPushButton::clicked, this, [this] { Show(BirthChoice{}); });

  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  column->addWidget(reason);
  column->addWidget(buttons);
  Show(start);
}

void BirthDialog::ShowReason(const QString& text) {
  reason->setText(text);
  // A refusal of several lines makes the dialog taller at once, at the width it has (the
  // toolkit's minimum size alone follows a wrapped label only where the platform honours it).
  layout()->activate();
  const int needed = layout()->totalHeightForWidth(width());
  if (height() < needed) resize(width(), needed);
}

QString BirthDialog::Tr(std::string_view simplified) const {
  return WindowText(simplified, script_);
}

void BirthDialog::OfferPlaces(const QString& typed) {
  const bool traditional = script_ == text::Script::kHant;
  // Kept in the same order as the entries below, because TakePlace() finds the place by the row of
  // its text.
  offeredPlaces_ = places_->Search(typed.trimmed().toStdString(), kOfferedPlaces);
  QStringList entries;
  for (const place::Place& p : offeredPlaces_) {
    const QString country = p.country == "CN" ? Tr("中国") : Text(p.country);
    entries << Text(p.ShownName(traditional) + " " +
                    place::DivisionName(p.country, p.admin1, traditional)) +
                   QStringLiteral(" · ") + country;
  }
  offered_->setStringList(entries);
  if (!entries.isEmpty()) place->completer()->complete();
}

void BirthDialog::TakePlace(const QString& entry) {
  const int row = offered_->stringList().indexOf(entry);
  if (row < 0 || static_cast<std::size_t>(row) >= offeredPlaces_.size()) return;
  const place::Place& p = offeredPlaces_[static_cast<std::size_t>(row)];
  // Up to ten significant digits without padding zeros: 87.6 is written 87.6, not 87.60000000.
  longitude->setText(QString::number(p.longitude, 'g', 10));
  zone->setCurrentText(Text(p.zone));
  // The zone and longitude are read back from the fields, trimmed as Current() trims them, so the
  // two compare equal until the user edits one.
  taken_ = TakenPlace{p.spelling, p.geonamesId, zone->currentText().trimmed().toStdString(),
                      longitude->text().trimmed().toStdString()};
}

void BirthDialog::Show(const BirthChoice& choice) {
  minute->setValue(choice.minute);
  zone->setCurrentText(Text(choice.zone));
  longitude->setText(Text(choice.longitude));
  solarTime->setCurrentIndex(IndexOfData(solarTime, choice.solarTime));
  fold->setCurrentIndex(IndexOfData(fold, choice.fold));
  zi->setCurrentIndex(IndexOfData(zi, choice.zi));
  // Forgets the place of the previous choice first; an id of 0 means the new one names none.
  taken_.reset();
  if (choice.placeId != 0) {
    taken_ = TakenPlace{choice.place, choice.placeId, choice.zone, choice.longitude};
    if (place != nullptr) place->setText(Text(choice.place));
  }
  reason->clear();
}

BirthChoice BirthDialog::Current() const {
  BirthChoice choice;
  choice.minute = minute->value();
  choice.zone = zone->currentText().trimmed().toStdString();
  choice.longitude = longitude->text().trimmed().toStdString();
  // The mode and the fold are kept only where they say something.
  if (!choice.longitude.empty())
    choice.solarTime = solarTime->currentData().toString().toStdString();
  if (!choice.zone.empty()) choice.fold = fold->currentData().toString().toStdString();
  choice.zi = zi->currentData().toString().toStdString();
  // The place survives while both fields still match what it filled in. Changing 87.6 to 87 drops
  // its name from the result, and typing 87.6 again brings it back, since taken_ itself is not
  // cleared here.
  if (taken_ && taken_->zone == choice.zone && taken_->longitude == choice.longitude) {
    choice.place = taken_->name;
    choice.placeId = taken_->id;
  }
  return choice;
}

void BirthDialog::TryAccept() {
  const BirthChoice choice = Current();
  // An empty string means the choice can be used; otherwise the text is the Simplified reason.
  const std::string problem = BirthChoiceProblem(choice);
  if (!problem.empty()) {
    ShowReason(Tr(problem));
    return;
  }
  reason->clear();
  // Stored before accept(), because AddBirthAction() reads Chosen() once exec() returns.
  chosen_ = choice;
  accept();
}

void AddBirthAction(ChartWindow& window) {
  window.AddMenuAction(
      QStringLiteral("出生时间与地点…"), QKeySequence(Qt::CTRL | Qt::Key_B), [&window] {
        BirthDialog dialog(window.Choices().birth, window.Choices().script, &window,
                           WindowPlaceTable());
        if (dialog.exec() != QDialog::Accepted) return;
        // A copy with the birth alone replaced, so the other choices, such as the script, carry
        // over.
        WindowChoices choices = window.Choices();
        choices.birth = dialog.Chosen();
        window.ReadWithChoices(choices);
      });
  // One step back to the plain reading, whoever chose what is in force (the user, or an
  // opened entry for its chart): the panel is read again as Beijing civil time, whole hour.
  QAction* plain = window.AddMenuAction(QStringLiteral("恢复北京时间"),
                                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), [&window] {
                                          WindowChoices choices = window.Choices();
                                          choices.birth = BirthChoice{};
                                          window.ReadWithChoices(choices);
                                        });
  const auto enable = [&window, plain] {
    // Either can hold without the other: an opened entry's chart may use its own birth while the
    // window's choice is empty, and a new choice may not yet be behind the chart shown.
    plain->setEnabled(!window.form().ShownBirth().None() || !window.Choices().birth.None());
  };
  // Sets the state at the start; the connection then follows each Changed. With the action as
  // context, the connection ends when the action is destroyed.
  enable();
  QObject::connect(&window.form(), &TMainForm::Changed, plain, enable);
}

}  // namespace yaoyuan
