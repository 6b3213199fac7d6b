// SPDX-License-Identifier: MIT
#include "app/book_dialogs.hpp"

#include <sys/stat.h>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>

#include "app/birth_dialog.hpp"
#include "app/chart_window.hpp"
#include "app/window_text.hpp"
#include "astro/lunar_inverse.hpp"
#include "book/book.hpp"
#include "render/chart_layout.hpp"
#include "render/chart_render.hpp"

namespace yaoyuan {
namespace {

// Saves the chart shown to a book of births, and lists, searches, edits, deletes and reopens its
// entries. EntryDialog checks the fields and emits Confirmed; the code that opened it does the
// write, closes it on success and hands it the error text otherwise. BookDialog holds the rows in
// listed_, refilled by Reload() after a change, and leaves the entry to open in opened_, from
// which OpenEntryInWindow() fills the form. The book is opened anew for each operation, and its
// exceptions become Chinese lines through BookProblem().
QString Text(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

std::string Utf8(const QString& text) {
  return text.toStdString();
}

void MakeRed(QLabel* label) {
  // Plain text, because a reason can quote what the user typed and a label would otherwise guess
  // at markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ColourFromNumber(layout::kRed));
  label->setPalette(palette);
}

std::string PathOrDefault(const std::string& path) {
  return path.empty() ? book::DefaultBookPath() : path;
}

// The book, for a change; the folders of a book that does not exist yet are made first,
// private to the user (the book holds the birth data of clients).
book::Book OpenForWriting(const std::string& path) {
  // Starting at 1 skips a leading slash, and the last part is never made: for /a/b/book.db the
  // folders are /a and /a/b.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    // A folder that is already there is no error. Mode 0700 applies to the ones made here, not to
    // existing ones.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      throw book::BookError(
          errno == EACCES || errno == EROFS ? book::Failure::kReadOnly : book::Failure::kIo,
          "cannot create the folder " + folder + ": " + std::strerror(errno));
    }
  }
  return book::Book::Open(path);
}

// A whole number, all of the text.
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end is compared too: 12x is
  // refused, as are a leading space or plus and a number too large for int. 07 gives 7, and a
  // minus is accepted.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// Why an entry's name, notes or tag cannot be kept: the book's line ("NAME: empty"), its field
// named in Chinese.
std::string FieldProblem(std::string problem) {
  const std::pair<std::string_view, std::string_view> fields[] = {
      {"NAME: ", "名字不能存："}, {"--note: ", "备注不能存："}, {"--tag: ", "标签不能存："}};
  for (const auto& [prefix, field] : fields) {
    // NAME: empty becomes 名字不能存：empty; a line with no known prefix is returned as it is.
    if (problem.starts_with(prefix)) return std::string(field) + problem.substr(prefix.size());
  }
  return problem;
}

std::string JoinedTags(const std::vector<std::string>& tags) {
  std::string joined;
  for (const std::string& tag : tags) {
    // The full-width comma is one of the separators TagsOfText() splits at, so the text shown in
    // the tags field reads back as separate tags.
    if (!joined.empty()) joined += "，";
    joined += tag;
  }
  return joined;
}

}  // namespace

std::string BookProblem(const std::exception& error) {
  const std::string line = error.what();
  const auto* bookError = dynamic_cast<const book::BookError*>(&error);
  // Other exceptions carry no failure kind and get a general line, which makes no promise that the
  // book is unchanged.
  if (bookError == nullptr) return "命盘册出错：" + line;
  switch (bookError->failure) {
    case book::Failure::kBadFile:
      return "这个文件不是本程序的命盘册，没有改动它：" + line;
    case book::Failure::kNewerSchema:
      return "命盘册是较新版本的程序写的，这个版本只能读，不能改：" + line;
    case book::Failure::kBusy:
      return "命盘册正被别的程序写入，请稍后再试：" + line;
    case book::Failure::kReadOnly:
      return "命盘册不能写入（只读），没有改动：" + line;
    case book::Failure::kFull:
      return "磁盘已满，命盘册没有改动：" + line;
    case book::Failure::kNotFound:
      return "命盘册里没有这一条（可能已被删除）：" + line;
    case book::Failure::kDamaged:
      return "命盘册文件已损坏，没有改动：" + line;
    case book::Failure::kNoFreeId:
      return "命盘册的编号已用尽，没有添加：" + line;
    case book::Failure::kConflict:
    case book::Failure::kIo:
      break;
  }
  return "命盘册出错，没有改动：" + line;
}

book::Reading ShownReading(const TMainForm& form) {
  const TMainForm::Inputs& shown = form.Shown();
  const BirthChoice& birth = form.ShownBirth();
  book::Reading r;
  r.year = std::to_string(shown.year);
  r.month = std::to_string(shown.month);
  r.day = std::to_string(shown.day);
  r.time = std::to_string(shown.hour);
  if (birth.minute >= 0) {
    // Pads to two digits: hour 10 with minute 5 gives 10:05, and with minute −1 just 10.
    r.time += birth.minute < 10 ? ":0" : ":";
    r.time += std::to_string(birth.minute);
  }
  r.sex = shown.sex;
  // An empty choice is stored as absent, which OpenEntryInWindow() turns back into an empty
  // string.
  const auto given = [](const std::string& value) -> std::optional<std::string> {
    if (value.empty()) return std::nullopt;
    return value;
  };
  r.tz = given(birth.zone);
  r.longitude = given(birth.longitude);
  r.solar_time = given(birth.solarTime);
  r.fold = given(birth.fold);
  r.zi = given(birth.zi);
  return r;
}

std::string ReadingLabel(const book::Reading& r) {
  std::string label = r.lunar ? "农历" : "";
  label += r.year + "年" + (r.leap ? "闰" : "") + r.month + "月" + r.day + "日";
  const std::size_t colon = r.time.find(':');
  // A time of 10:05 reads 10点05分 and a plain 10 reads 10点; the minute keeps the zero it was stored
  // with.
  label += colon == std::string::npos
               ? r.time + "点"
               : r.time.substr(0, colon) + "点" + r.time.substr(colon + 1) + "分";
  if (!r.sex.empty()) label += " " + r.sex;
  if (r.tz) label += " " + *r.tz;
  if (r.longitude) label += " 经度" + *r.longitude;
  if (r.solar_time) label += *r.solar_time == "mean" ? " 平太阳时" : " 真太阳时";
  if (r.fold) label += *r.fold == "earlier" ? " 取前一次" : " 取后一次";
  if (r.zi && *r.zi == "next-day") label += " 23点换日";
  return label;
}

std::vector<std::string> TagsOfText(const std::string& text) {
  QString all = Text(text);
  // These separators become the ASCII comma first, so one split is enough: 家人， 名人；； gives 家人 and
  // 名人, the blank parts being dropped after trimming.
  for (const QString& separator :
       {QStringLiteral("，"), QStringLiteral("；"), QStringLiteral(";"), QStringLiteral("、")}) {
    all.replace(separator, QStringLiteral(","));
  }
  std::vector<std::string> tags;
  for (const QString& part : all.split(QLatin1Char(','))) {
    const QString tag = part.trimmed();
    if (!tag.isEmpty()) tags.push_back(Utf8(tag));
  }
  return book::NormalTags(std::move(tags));
}

// Keeps a copy of the entry, so its id, birth and place pass through unchanged: the birth is a
// label here, and just the name, notes and tags can be edited.
EntryDialog::EntryDialog(std::string_view title, const book::Entry& entry, text::Script script,
                         QWidget* parent)
    : QDialog(parent), script_(script), entry_(entry) {
  setWindowTitle(Tr(title));
  reading = new QLabel(Tr(ReadingLabel(entry.birth)), this);
  reading->setTextFormat(Qt::PlainText);
  name = new QLineEdit(Text(entry.name), this);
  notes = new QPlainTextEdit(Text(entry.notes), this);
  tags = new QLineEdit(Text(JoinedTags(entry.tags)), this);
  tags->setPlaceholderText(Tr("以逗号分开，如 家人，名人"));
  auto* form = new QFormLayout;
  form->addRow(Tr("出生"), reading);
  form->addRow(Tr("名字"), name);
  form->addRow(Tr("备注"), notes);
  form->addRow(Tr("标签"), tags);
  reason = new QLabel(this);
  MakeRed(reason);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &EntryDialog::TryAccept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  column->addWidget(reason);
  column->addWidget(buttons);
}

QString EntryDialog::Tr(std::string_view simplified) const {
  return WindowText(simplified, script_);
}

void EntryDialog::Refuse(const std::string& why) {
  reason->setText(Tr(why));
}

void EntryDialog::TryAccept() {
  // Works on a copy, so entry_ keeps its last accepted values when a check fails.
  book::Entry chosen = entry_;
  chosen.name = Utf8(name->text().trimmed());
  chosen.notes = Utf8(notes->toPlainText());
  chosen.tags = TagsOfText(Utf8(tags->text()));
  // An empty string stands for no problem. The order is the order of the fields, and the first
  // real problem is the one shown.
  std::vector<std::string> problems = {book::CheckName(chosen.name),
                                       book::CheckNotes(chosen.notes)};
  for (const std::string& tag : chosen.tags)
    problems.push_back(book::CheckTag(tag));
  if (chosen.tags.size() > book::kMaxTags) {
    problems.push_back("--tag: " + std::to_string(chosen.tags.size()) + " tags, more than the " +
                       std::to_string(book::kMaxTags) + " an entry may have");
  }
  for (const std::string& problem : problems) {
    if (!problem.empty()) {
      Refuse(FieldProblem(problem));
      return;
    }
  }
  reason->clear();
  // Set before the signal, because the connected code reads Chosen() to write the entry. Closing
  // is left to that code, once the write has succeeded.
  entry_ = std::move(chosen);
  emit Confirmed();
}

QString BookDialog::Tr(std::string_view simplified) const {
  return WindowText(simplified, script_);
}

BookDialog::BookDialog(std::string bookPath, text::Script script, QWidget* parent)
    : QDialog(parent), path_(std::move(bookPath)), script_(script) {
  setWindowTitle(Tr("命盘册"));
  search = new QLineEdit(this);
  search->setPlaceholderText(Tr("搜索名字、备注、标签、出生地"));
  search->setClearButtonEnabled(true);
  table = new QTableWidget(0, 4, this);
  table->setHorizontalHeaderLabels({Tr("编号"), Tr("名字"), Tr("出生"), Tr("标签")});
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  // Double-clicking a cell opens the entry, so the table's own editor must stay off.
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  open = new QPushButton(Tr("打开"), this);
  edit = new QPushButton(Tr("编辑…"), this);
  remove = new QPushButton(Tr("删除…"), this);
  auto* close = new QPushButton(Tr("关闭"), this);
  open->setDefault(true);
  for (QPushButton* button : {edit, remove, close})
    button->setAutoDefault(false);
  reason = new QLabel(this);
  MakeRed(reason);

  connect(search, &QLineEdit::textChanged, this, &BookDialog::Reload);
  connect(search, &QLineEdit::returnPressed, this, &BookDialog::OpenSelected);
  connect(table, &QTableWidget::cellDoubleClicked, this, &BookDialog::OpenSelected);
  connect(open, &QPushButton::clicked, this, &BookDialog::OpenSelected);
  connect(edit, &QPushButton::clicked, this, &BookDialog::EditSelected);
  connect(remove, &QPushButton::clicked, this, &BookDialog::RemoveSelected);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(open);
  buttons->addWidget(edit);
  buttons->addWidget(remove);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* column = new QVBoxLayout(this);
  column->addWidget(search);
  column->addWidget(table);
  column->addWidget(reason);
  column->addLayout(buttons);
  resize(640, 420);
  Reload();
}

void BookDialog::Reload() {
  // Cleared first, so a read that fails leaves an empty table and its reason, not the rows of the
  // previous search.
  listed_.clear();
  reason->clear();
  try {
    // Listing never creates the book, and reads a book of a newer program too.
    const std::string path = PathOrDefault(path_);
    // A book that does not exist yet is an empty list, not an error.
    if (QFileInfo::exists(Text(path))) {
      book::ListFilter filter{"", Utf8(search->text().trimmed()), {}};
      // A place's other names and scripts find the entries born there, as `book list` does.
      if (const place::PlaceTable* places = WindowPlaceTable(); places && !filter.search.empty()) {
        const std::vector<long> ids = places->Named(filter.search);
        filter.place_ids.assign(ids.begin(), ids.end());
      }
      listed_ = book::Book::Open(path, book::Access::kReadOnly).List(filter);
    }
  } catch (const std::exception& error) {
    reason->setText(Tr(BookProblem(error)));
  }
  // Table row n is listed_[n]; Selected() relies on that, so the table must not be sorted on its
  // own.
  table->setRowCount(static_cast<int>(listed_.size()));
  for (int row = 0; row < table->rowCount(); ++row) {
    const book::Entry& e = listed_[static_cast<std::size_t>(row)];
    // The place is the user's text, as the name: not converted to the window's script.
    const QString reading =
        Tr(ReadingLabel(e.birth)) + (e.place ? Tr(" 出生地 ") + Text(e.place->name) : QString());
    const QString cells[] = {QString::number(e.id), Text(e.name), reading,
                             Text(JoinedTags(e.tags))};
    for (int column = 0; column < 4; ++column)
      table->setItem(row, column, new QTableWidgetItem(cells[column]));
  }
  if (!listed_.empty()) table->setCurrentCell(0, 0);
  open->setEnabled(!listed_.empty());
  edit->setEnabled(!listed_.empty());
  remove->setEnabled(!listed_.empty());
}

const book::Entry* BookDialog::Selected() const {
  // The row selected (a row is always selected while there are any).
  const QModelIndexList rows = table->selectionModel()->selectedRows();
  const int row = rows.isEmpty() ? table->currentRow() : rows.front().row();
  // The pointer goes into listed_ and is dead after the next Reload(), so callers copy what they
  // need beyond that. No row gives nullptr.
  if (row < 0 || row >= static_cast<int>(listed_.size())) return nullptr;
  return &listed_[static_cast<std::size_t>(row)];
}

void BookDialog::OpenSelected() {
  if (const book::Entry* e = Selected()) {
    opened_ = *e;
    accept();
  }
}

void BookDialog::EditSelected() {
  const book::Entry* selected = Selected();
  if (selected == nullptr) return;
  EntryDialog dialog("编辑命盘", *selected, script_, this);
  connect(&dialog, &EntryDialog::Confirmed, &dialog, [this, &dialog] {
    // The error is caught inside the slot, since Qt does not support exceptions passing through
    // its event loop. The edit dialog then shows it and stays open.
    try {
      OpenForWriting(PathOrDefault(path_)).Update(dialog.Chosen());
      dialog.accept();
    } catch (const std::exception& error) {
      dialog.Refuse(BookProblem(error));
    }
  });
  if (dialog.exec() != QDialog::Accepted) return;
  // Taken from the dialog, as selected points into the list that Reload() is about to replace.
  const std::int64_t id = dialog.Chosen().id;
  Reload();
  // If the edited entry no longer matches the search, no row has its id and the first row stays
  // current.
  for (std::size_t row = 0; row < listed_.size(); ++row) {
    if (listed_[row].id == id) table->setCurrentCell(static_cast<int>(row), 0);
  }
}

void BookDialog::RemoveSelected() {
  const book::Entry* selected = Selected();
  if (selected == nullptr) return;
  const book::Entry entry = *selected;
  // No is the default button, so a stray Enter deletes nothing.
  const QMessageBox::StandardButton answer =
      QMessageBox::question(this, Tr("删除命盘"),
                            Tr("从命盘册删除“%1”（编号 %2，%3）？删除后不能恢复。")
                                .arg(Text(entry.name))
                                .arg(entry.id)
                                .arg(Tr(ReadingLabel(entry.birth))),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  if (answer != QMessageBox::Yes) return;
  try {
    OpenForWriting(PathOrDefault(path_)).Remove(entry.id);
  } catch (const std::exception& error) {
    // Reload() clears the reason, so it has to run before the reason is set. The fresh list also
    // drops an entry that was already gone.
    Reload();
    reason->setText(Tr(BookProblem(error)));
    return;
  }
  Reload();
}

std::string OpenEntryInWindow(ChartWindow& window, const book::Entry& entry) {
  const book::Reading& r = entry.birth;
  const std::size_t colon = r.time.find(':');
  // With no colon the count is npos, so substr() takes the whole time: 10 gives hour 10, and 10:05
  // gives hour 10 and, below, minute 5.
  const std::optional<int> year = WholeNumber(r.year), month = WholeNumber(r.month),
                           day = WholeNumber(r.day),
                           hour = WholeNumber(std::string_view(r.time).substr(0, colon));
  std::optional<int> minute = -1;
  if (colon != std::string::npos) minute = WholeNumber(std::string_view(r.time).substr(colon + 1));
  const bool sexKnown = r.sex.empty() || r.sex == "男" || r.sex == "女";
  // Checked before the form is touched, so a refused entry leaves the window as it was.
  if (!year || !month || !day || !hour || !minute || *hour < 0 || *hour > 24 || *minute > 59 ||
      !sexKnown) {
    return "窗口不能显示这个命盘的出生时间：" + ReadingLabel(r);
  }
  int civilYear = *year, civilMonth = *month, civilDay = *day;
  if (r.lunar) {
    const SolarResult solar = GetSolar(*year, *month, *day, r.leap);
    if (!solar.date) return "这个命盘的农历日期没有公历日期：" + solar.message;
    // The year is replaced as well as the month and day, because the last months of a lunar year
    // can fall in the next civil year.
    civilYear = solar.date->year;
    civilMonth = solar.date->month;
    civilDay = solar.date->day;
  }
  TMainForm& form = window.form();
  // The year and month go in before UpdateDayRange(), and the day after it, so that the day meets
  // the range of its own month and not that of the chart shown before.
  form.input->setText(QString::number(civilYear));
  form.month->setValue(civilMonth);
  form.UpdateDayRange();
  form.day->setValue(civilDay);
  form.hour->setValue(*hour);
  // Index −1 selects nothing, for an entry without a sex.
  form.sex->setCurrentIndex(r.sex == "男" ? 0 : r.sex == "女" ? 1 : -1);
  BirthChoice birth;
  birth.minute = *minute;
  birth.zone = r.tz.value_or("");
  birth.longitude = r.longitude.value_or("");
  // An absent optional compares unequal, so a missing mode, or one other than mean, leaves the
  // default.
  if (r.solar_time == "mean") birth.solarTime = "mean";
  birth.fold = r.fold.value_or("");
  if (r.zi == "next-day") birth.zi = "next-day";
  if (entry.place) {
    birth.place = entry.place->name;
    birth.placeId = static_cast<long>(entry.place->geonames_id);
  }
  // The entry's choice is its chart's: the user's own stays for the next chart.
  window.ReadWithBirth(birth);
  return "";
}

void AddBookActions(ChartWindow& window) {
  window.AddMenuAction(
      QStringLiteral("存入命盘册…"), QKeySequence(Qt::CTRL | Qt::Key_D), [&window] {
        book::Entry entry;
        entry.birth = ShownReading(window.form());
        // A placeId of 0 means that no place is behind the birth shown, and the entry is saved
        // without one.
        if (const BirthChoice& birth = window.form().ShownBirth(); birth.placeId != 0) {
          entry.place = book::Birthplace{birth.place, birth.placeId};
        }
        EntryDialog dialog("存入命盘册", entry, window.Choices().script, &window);
        QObject::connect(&dialog, &EntryDialog::Confirmed, &dialog, [&dialog] {
          try {
            OpenForWriting(book::DefaultBookPath()).Add(dialog.Chosen());
            dialog.accept();
          } catch (const std::exception& error) {
            dialog.Refuse(BookProblem(error));
          }
        });
        // The result is not needed: by the time the dialog is accepted the entry has been added.
        dialog.exec();
      });
  window.AddMenuAction(QStringLiteral("命盘册…"), QKeySequence(Qt::CTRL | Qt::Key_O), [&window] {
    // An empty path, which PathOrDefault() turns into the default book at each use.
    BookDialog dialog({}, window.Choices().script, &window);
    if (dialog.exec() != QDialog::Accepted || !dialog.Opened()) return;
    const std::string problem = OpenEntryInWindow(window, *dialog.Opened());
    if (!problem.empty()) {
      QMessageBox::warning(&window, window.Text("命盘册"), window.Text(problem));
    }
  });
}

}  // namespace yaoyuan
