// SPDX-License-Identifier: MIT
// 存入命盘册… and 命盘册…: keeping the chart on screen in the book (its birth choice included),
// finding it again, opening it into the window, editing and removing it (after a
// confirmation), and the book's failures shown in the dialog with the cause, the book
// unchanged.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <memory>

#include "app/book_dialogs.hpp"
#include "app/chart_window.hpp"
#include "book/book.hpp"
#include "chart/chart_text.hpp"
#include "window_support.hpp"

namespace yaoyuan::testing {
namespace {

template <class Dialog>
Dialog* ActiveDialog() {
  return qobject_cast<Dialog*>(QApplication::activeModalWidget());
}

// Runs `fill` on the dialog of this type once it is open (modal, from the action triggered
// next); a dialog still open afterwards (a failed check) is closed, so the test goes on.
template <class Dialog, class Fill>
void WhenOpen(Fill fill) {
  QTimer::singleShot(0, [fill] {
    Dialog* dialog = ActiveDialog<Dialog>();
    EXPECT_NE(dialog, nullptr);
    if (dialog == nullptr) {
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
      return;
    }
    fill(dialog);
    if (ActiveDialog<Dialog>() == dialog) dialog->reject();
  });
}

book::Entry NewEntry(const std::string& name, const std::string& year, const std::string& month,
                     const std::string& day, const std::string& time, const std::string& sex = "") {
  book::Entry e;
  e.name = name;
  e.birth.year = year;
  e.birth.month = month;
  e.birth.day = day;
  e.birth.time = time;
  e.birth.sex = sex;
  return e;
}

// A window whose default book is in a folder of the test's own, with nothing chosen.
class BookWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", folder_.path().toLocal8Bit());
    QDir().mkpath(QString::fromStdString(Path()).section(QLatin1Char('/'), 0, -2));
    ClearChoices();
    window_ = std::make_unique<ChartWindow>();
    window_->resize(900, 900);
    window_->show();
  }
  void TearDown() override {
    window_.reset();
    ClearChoices();
    qputenv("XDG_DATA_HOME", saved_);
  }
  static void ClearChoices() {
    QSettings settings;
    SaveWindowChoices(settings, WindowChoices{});
  }
  std::string Path() const { return book::DefaultBookPath(); }
  QAction* Action(const QString& text) const {
    for (QAction* action : window_->menu().actions()) {
      if (action->text() == text) return action;
    }
    return nullptr;
  }
  std::vector<book::Entry> Entries() const { return book::Book::Open(Path()).List(); }
  TMainForm& form() const { return window_->form(); }

  QTemporaryDir folder_;
  QByteArray saved_;
  std::unique_ptr<ChartWindow> window_;
};

TEST_F(BookWindow, TheMenuHasBothEntriesWithTheirShortcuts) {
  QAction* save = Action(QStringLiteral("存入命盘册…"));
  QAction* open = Action(QStringLiteral("命盘册…"));
  ASSERT_NE(save, nullptr);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
  EXPECT_EQ(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  EXPECT_TRUE(Path().starts_with(folder_.path().toStdString())) << Path();
  // Looking at an empty book does not create it.
  WhenOpen<BookDialog>([](BookDialog* dialog) {
    EXPECT_EQ(dialog->table->rowCount(), 0);
    EXPECT_FALSE(dialog->open->isEnabled());
    EXPECT_EQ(S(dialog->reason->text()), "");
    dialog->reject();
  });
  open->trigger();
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path())));
}

TEST_F(BookWindow, SavesTheChartOnScreenAndOpensItAgain) {
  TMainForm& f = form();
  SetInputs(f, "1988", 6, 15, 10, 0);
  PressOk(f);
  // The birth choice in force goes into the book with the panel's reading.
  WindowChoices choices;
  choices.birth.minute = 5;
  choices.birth.zone = "Asia/Shanghai";
  window_->ReadWithChoices(choices);
  ASSERT_TRUE(f.IsCurrent());
  const std::string shown = S(f.label2->text());
  ASSERT_TRUE(Holds(shown, "夏令时")) << shown;

  WhenOpen<EntryDialog>([](EntryDialog* dialog) {
    EXPECT_EQ(S(dialog->reading->text()), "1988年6月15日10点05分 男 Asia/Shanghai");
    dialog->name->setText(QStringLiteral("  张三 "));
    dialog->notes->setPlainText(QStringLiteral("第一行\n第二行"));
    dialog->tags->setText(QStringLiteral("家人，名人, 客人；家人"));
    QTest::mouseClick(dialog->ok, Qt::LeftButton);
  });
  // The book's folder is made by the first entry, private to the user.
  const QString bookFolder = QString::fromStdString(Path()).section(QLatin1Char('/'), 0, -2);
  ASSERT_TRUE(QDir(bookFolder).removeRecursively());
  Action(QStringLiteral("存入命盘册…"))->trigger();
  EXPECT_EQ(QFileInfo(bookFolder).permissions() &
                (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::ExeOther),
            QFile::Permissions());
  std::vector<book::Entry> entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "张三");
  EXPECT_EQ(entries[0].notes, "第一行\n第二行");
  EXPECT_EQ(entries[0].tags, book::NormalTags({"家人", "名人", "客人"}));
  book::Reading want;
  want.year = "1988";
  want.month = "6";
  want.day = "15";
  want.time = "10:05";
  want.sex = "男";
  want.tz = "Asia/Shanghai";
  EXPECT_EQ(entries[0].birth, want);

  // Another chart on screen with nothing chosen, then 命盘册…: search, open; the panel, the
  // choice and the chart come back.
  window_->ReadWithChoices(WindowChoices{});
  SetInputs(f, "2001", 2, 3, 4, 1);
  PressOk(f);
  ASSERT_NE(S(f.label2->text()), shown);
  book::Book::Open(Path()).Add(NewEntry("李四", "2000", "1", "1", "1"));
  WhenOpen<BookDialog>([](BookDialog* dialog) {
    EXPECT_EQ(dialog->table->rowCount(), 2);
    QTest::keyClicks(dialog->search, "zz");
    EXPECT_EQ(dialog->table->rowCount(), 0);
    EXPECT_FALSE(dialog->open->isEnabled());
    dialog->search->setText(QStringLiteral("名人"));  // a tag
    ASSERT_EQ(dialog->table->rowCount(), 1);
    EXPECT_EQ(S(dialog->table->item(0, 1)->text()), "张三");
    dialog->search->setText(QStringLiteral("第二行"));  // the notes
    ASSERT_EQ(dialog->table->rowCount(), 1);
    QTest::mouseClick(dialog->open, Qt::LeftButton);
  });
  Action(QStringLiteral("命盘册…"))->trigger();
  EXPECT_EQ(S(f.input->text()), "1988");
  EXPECT_EQ(f.month->value(), 6);
  EXPECT_EQ(f.day->value(), 15);
  EXPECT_EQ(f.hour->value(), 10);
  EXPECT_EQ(f.sex->currentIndex(), 0);
  EXPECT_EQ(f.ShownBirth(), choices.birth);
  EXPECT_TRUE(window_->Choices().birth.None()) << "the entry's choice is its chart's alone";
  EXPECT_EQ(S(f.label2->text()), shown);
  EXPECT_TRUE(f.IsCurrent());

  // A plain entry's chart is the plain one.
  WhenOpen<BookDialog>([](BookDialog* dialog) {
    dialog->search->setText(QStringLiteral("李四"));
    ASSERT_EQ(dialog->table->rowCount(), 1);
    QTest::keyClick(dialog->search, Qt::Key_Return);
  });
  Action(QStringLiteral("命盘册…"))->trigger();
  EXPECT_TRUE(f.ShownBirth().None());
  EXPECT_EQ(S(f.label2->text()), BuildChartView(2000, 1, 1, 1, "").centre);
}

TEST_F(BookWindow, RefusesBadNamesNotesAndTagsAndStaysOpen) {
  const struct {
    QString name;
    QString notes;
    QString tags;
    std::string reason;
  } rows[] = {
      {QString(), QString(), QString(), "名字不能存：empty"},
      {QString(201, QChar(0x5F20)), QString(), QString(), "名字不能存：201 characters"},
      {QStringLiteral("张三"), QString(100'001, QLatin1Char('n')), QString(), "备注不能存："},
      {QStringLiteral("张三"), QString(), QString(51, QLatin1Char('t')), "标签不能存："},
  };
  for (const auto& row : rows) {
    EntryDialog dialog("存入命盘册", book::Entry{}, text::Script::kHans, window_.get());
    bool confirmed = false;
    QObject::connect(&dialog, &EntryDialog::Confirmed, [&] { confirmed = true; });
    dialog.name->setText(row.name);
    dialog.notes->setPlainText(row.notes);
    dialog.tags->setText(row.tags);
    dialog.open();
    QTest::mouseClick(dialog.ok, Qt::LeftButton);
    EXPECT_FALSE(confirmed) << row.reason;
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(Holds(S(dialog.reason->text()), row.reason)) << S(dialog.reason->text());
  }
  // Exactly 200 characters is a name.
  EntryDialog dialog("存入命盘册", book::Entry{}, text::Script::kHans, window_.get());
  bool confirmed = false;
  QObject::connect(&dialog, &EntryDialog::Confirmed, [&] { confirmed = true; });
  dialog.name->setText(QString(200, QChar(0x5F20)));
  QTest::mouseClick(dialog.ok, Qt::LeftButton);
  EXPECT_TRUE(confirmed) << S(dialog.reason->text());
}

TEST_F(BookWindow, EditsAndRemovesWithConfirmation) {
  const std::int64_t first =
      book::Book::Open(Path()).Add(NewEntry("张三", "1988", "6", "15", "10"));
  const std::int64_t second =
      book::Book::Open(Path()).Add(NewEntry("李四", "1988", "6", "15", "10"));

  BookDialog dialog(Path(), text::Script::kHans, window_.get());
  dialog.show();
  ASSERT_EQ(dialog.table->rowCount(), 2);
  dialog.table->selectRow(0);
  WhenOpen<EntryDialog>([](EntryDialog* edit) {
    edit->name->setText(QStringLiteral("张三丰"));
    edit->tags->setText(QStringLiteral("道士"));
    QTest::mouseClick(edit->ok, Qt::LeftButton);
  });
  QTest::mouseClick(dialog.edit, Qt::LeftButton);
  const book::Entry edited = *book::Book::Open(Path()).Get(first);
  EXPECT_EQ(edited.name, "张三丰");
  EXPECT_EQ(edited.tags, std::vector<std::string>{"道士"});
  EXPECT_EQ(edited.birth, NewEntry("", "1988", "6", "15", "10").birth);
  EXPECT_EQ(S(dialog.table->item(0, 1)->text()), "张三丰");

  // Removing asks first: "No" keeps the entry, "Yes" removes it.
  for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    dialog.table->selectRow(1);
    WhenOpen<QMessageBox>([answer](QMessageBox* box) {
      EXPECT_TRUE(Holds(S(box->text()), "李四")) << S(box->text());
      QTest::mouseClick(box->button(answer), Qt::LeftButton);
    });
    QTest::mouseClick(dialog.remove, Qt::LeftButton);
    EXPECT_EQ(book::Book::Open(Path()).Get(second).has_value(), answer == QMessageBox::No);
  }
  EXPECT_EQ(dialog.table->rowCount(), 1);
  EXPECT_TRUE(book::Book::Open(Path()).Get(first).has_value());
}

// A birth choice taken from a birthplace stores the place with the entry; the book dialog
// finds entries by the place's name kept (any ASCII case), and opening one brings the place
// back into the birth choice, so that storing its chart again keeps it.
TEST_F(BookWindow, KeepsTheBirthplaceChosenAndFindsByIt) {
  TMainForm& f = form();
  SetInputs(f, "1990", 5, 17, 10, 1);
  PressOk(f);
  WindowChoices choices;
  choices.birth.zone = "Asia/Shanghai";
  choices.birth.longitude = "87.60046";
  choices.birth.place = "乌鲁木齐";
  choices.birth.placeId = 1529102;
  window_->ReadWithChoices(choices);
  WhenOpen<EntryDialog>([](EntryDialog* dialog) {
    dialog->name->setText(QStringLiteral("甲"));
    QTest::mouseClick(dialog->ok, Qt::LeftButton);
  });
  Action(QStringLiteral("存入命盘册…"))->trigger();
  std::vector<book::Entry> entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].place, (book::Birthplace{"乌鲁木齐", 1529102}));
  EXPECT_EQ(entries[0].birth.longitude, "87.60046");

  book::Entry chicago = NewEntry("乙", "2000", "1", "1", "1");
  chicago.birth.tz = "America/Chicago";
  chicago.place = book::Birthplace{"Chicago", 4887398};
  book::Book::Open(Path()).Add(chicago);
  book::Book::Open(Path()).Add(NewEntry("丙", "2000", "1", "1", "1"));
  struct Search {
    const char* text;
    std::vector<std::string> names;
  };
  for (const Search& s : {Search{"乌鲁木齐", {"甲"}}, Search{"CHICAGO", {"乙"}},
                          Search{"木齐", {"甲"}}, Search{"长沙", {}}}) {
    WhenOpen<BookDialog>([&s](BookDialog* dialog) {
      dialog->search->setText(QString::fromUtf8(s.text));
      std::vector<std::string> names;
      for (int row = 0; row < dialog->table->rowCount(); ++row)
        names.push_back(S(dialog->table->item(row, 1)->text()));
      EXPECT_EQ(names, s.names) << s.text;
      if (!names.empty()) {
        EXPECT_TRUE(Holds(S(dialog->table->item(0, 2)->text()), "出生地")) << s.text;
      }
      dialog->reject();
    });
    Action(QStringLiteral("命盘册…"))->trigger();
  }

  window_->ReadWithChoices(WindowChoices{});
  EXPECT_EQ(OpenEntryInWindow(*window_, entries[0]), "");
  EXPECT_EQ(f.ShownBirth().place, "乌鲁木齐");
  EXPECT_EQ(f.ShownBirth().placeId, 1529102);
}

TEST_F(BookWindow, OpensEntriesTheCommandLineStored) {
  // A lunar entry: the leap fourth month of 2020 began on 2020-05-23.
  book::Entry lunar = NewEntry("闰月", "2020", "4", "1", "13", "女");
  lunar.birth.lunar = lunar.birth.leap = true;
  EXPECT_EQ(OpenEntryInWindow(*window_, lunar), "");
  EXPECT_EQ(S(form().input->text()), "2020");
  EXPECT_EQ(form().month->value(), 5);
  EXPECT_EQ(form().day->value(), 23);
  EXPECT_EQ(form().sex->currentIndex(), 1);
  EXPECT_EQ(S(form().label2->text()), BuildChartView(2020, 5, 23, 13, "女").centre);

  // Minutes, a longitude and the other choices come into the birth choice.
  book::Entry urumqi = NewEntry("乌鲁木齐", "1990", "7", "1", "12:00", "男");
  urumqi.birth.longitude = "87.6E";
  urumqi.birth.solar_time = "mean";
  urumqi.birth.zi = "next-day";
  EXPECT_EQ(OpenEntryInWindow(*window_, urumqi), "");
  EXPECT_EQ(form().ShownBirth(), (BirthChoice{0, "", "87.6E", "mean", "", "next-day"}));
  EXPECT_TRUE(Holds(S(form().label2->text()), "平太阳时 1990年7月1日9点50分"));
  EXPECT_EQ(ReadingLabel(ShownReading(form())),
            "1990年7月1日12点00分 男 经度87.6E 平太阳时 23点换日");

  // What the window cannot take is said, and the window is left as it was.
  const std::string before = S(form().label2->text());
  for (const char* time : {"ten", "10:75", "25"}) {
    EXPECT_TRUE(
        Holds(OpenEntryInWindow(*window_, NewEntry("x", "2000", "1", "1", time)), "窗口不能显示"))
        << time;
  }
  book::Entry noLeap = NewEntry("x", "2021", "4", "1", "1");
  noLeap.birth.lunar = noLeap.birth.leap = true;
  EXPECT_TRUE(Holds(OpenEntryInWindow(*window_, noLeap), "农历日期没有公历日期"));
  EXPECT_EQ(S(form().label2->text()), before);
}

// An entry's birth choice belongs to its chart: opening it leaves the user's own choice (and
// the settings) as they were, so the next chart, and the next run, are read under the user's
// choice; the title names what is in force, and 恢复北京时间 clears it in one step.
TEST_F(BookWindow, AnEntrysBirthChoiceIsItsChartsAlone) {
  TMainForm& f = form();
  WindowChoices own;
  own.birth.longitude = "87.6E";  // Urumqi
  SetInputs(f, "1990", 7, 1, 12, 0);
  window_->ReadWithChoices(own);
  ASSERT_TRUE(f.IsCurrent());
  const std::string ownTitle = S(window_->windowTitle());
  EXPECT_EQ(ownTitle, "曜垣 — 经度87.6E，真太阳时");

  book::Entry newYork = NewEntry("纽约", "1990", "7", "1", "12:30", "男");
  newYork.birth.tz = "America/New_York";
  newYork.birth.longitude = "74W";
  EXPECT_EQ(OpenEntryInWindow(*window_, newYork), "");
  const BirthChoice entryBirth{30, "America/New_York", "74W", "", "", ""};
  EXPECT_EQ(f.ShownBirth(), entryBirth);
  // 12:30 EDT (UTC−4, summer time) is 16:30 UTC, 00:30 of the next day in Beijing.
  EXPECT_TRUE(Holds(S(f.label2->text()), "北京时间 1990年7月2日0点30分")) << S(f.label2->text());
  EXPECT_EQ(window_->Choices().birth, own.birth);
  QSettings settings;
  EXPECT_EQ(LoadWindowChoices(settings).birth, own.birth);
  const std::string title = S(window_->windowTitle());
  EXPECT_EQ(title,
            "曜垣 — 本盘：30分，America/New_York，经度74W，真太阳时；下一盘：经度87.6E，真太阳时");
  // Another choice of the menu keeps the entry's chart the entry's.
  WindowChoices withYear = own;
  withYear.limitsYear = 2026;
  window_->SetChoices(withYear);
  EXPECT_EQ(f.ShownBirth(), entryBirth);
  EXPECT_TRUE(Holds(S(f.label2->text()), "北京时间 1990年7月2日0点30分")) << S(f.label2->text());
  window_->SetChoices(own);

  // A new window (the next run) opens under the user's own choice.
  {
    ChartWindow next;
    EXPECT_EQ(next.Choices().birth, own.birth);
    EXPECT_EQ(next.form().ShownBirth(), own.birth);
    EXPECT_EQ(S(next.windowTitle()), ownTitle);
  }
  // The next chart of this window too: at 87.6°E 12:00 Beijing time is 9:46 true solar time.
  PressOk(f);
  EXPECT_EQ(f.ShownBirth(), own.birth);
  EXPECT_TRUE(Holds(S(f.label2->text()), "\n真太阳时 1990年7月1日9点46分")) << S(f.label2->text());
  EXPECT_EQ(S(window_->windowTitle()), ownTitle);

  // 恢复北京时间: the entry's choice and the user's both gone, the panel read as plain time.
  QAction* plain = nullptr;
  for (QAction* action : window_->menu().actions()) {
    if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B)) plain = action;
  }
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(S(plain->text()), "恢复北京时间");
  EXPECT_EQ(OpenEntryInWindow(*window_, newYork), "");
  EXPECT_TRUE(plain->isEnabled());
  plain->trigger();
  EXPECT_TRUE(window_->Choices().birth.None());
  EXPECT_TRUE(f.ShownBirth().None());
  EXPECT_TRUE(LoadWindowChoices(settings).birth.None());
  EXPECT_EQ(S(f.label2->text()), BuildChartView(1990, 7, 1, 12, "男").centre);
  EXPECT_EQ(S(window_->windowTitle()), "曜垣");
  EXPECT_FALSE(plain->isEnabled()) << "nothing left to clear";
  // An entry with a choice turns it on again, for its chart.
  EXPECT_EQ(OpenEntryInWindow(*window_, newYork), "");
  EXPECT_TRUE(plain->isEnabled());
  EXPECT_TRUE(Holds(S(window_->windowTitle()), "下一盘：北京时间整点"))
      << S(window_->windowTitle());
}

// A file that is not a chart book: the dialogs say so, and the file is untouched.
TEST_F(BookWindow, ForeignFileIsShownAsTheCause) {
  QDir().mkpath(QString::fromStdString(Path()).section(QLatin1Char('/'), 0, -2));
  { std::ofstream(Path()) << "not a database\n"; }
  BookDialog dialog(Path(), text::Script::kHans, window_.get());
  EXPECT_EQ(dialog.table->rowCount(), 0);
  EXPECT_TRUE(Holds(S(dialog.reason->text()), "不是本程序的命盘册")) << S(dialog.reason->text());
  WhenOpen<EntryDialog>([](EntryDialog* save) {
    save->name->setText(QStringLiteral("张三"));
    QTest::mouseClick(save->ok, Qt::LeftButton);
    EXPECT_TRUE(save->isVisible());
    EXPECT_TRUE(Holds(S(save->reason->text()), "不是本程序的命盘册")) << S(save->reason->text());
    save->reject();
  });
  Action(QStringLiteral("存入命盘册…"))->trigger();
  std::ifstream file(Path());
  const std::string text{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(text, "not a database\n");
}

// Another program holding the book's write lock: saving waits, then says the book is busy,
// and keeps the dialog open with nothing written.
TEST_F(BookWindow, ABusyBookIsSaidAndNothingIsWritten) {
  book::Book::Open(Path()).Add(NewEntry("张三", "1988", "6", "15", "10"));
  book::Book other = book::Book::Open(Path());
  ASSERT_EQ(sqlite3_exec(other.Handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  WhenOpen<EntryDialog>([](EntryDialog* save) {
    save->name->setText(QStringLiteral("李四"));
    QTest::mouseClick(save->ok, Qt::LeftButton);
    EXPECT_TRUE(save->isVisible());
    EXPECT_TRUE(Holds(S(save->reason->text()), "正被别的程序写入")) << S(save->reason->text());
    save->reject();
  });
  Action(QStringLiteral("存入命盘册…"))->trigger();
  ASSERT_EQ(sqlite3_exec(other.Handle(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(Entries().size(), 1u);
  EXPECT_EQ(Entries()[0].name, "张三");
}

// With 繁體 chosen the dialogs' own texts are Traditional; names and notes stay as typed.
TEST_F(BookWindow, TheDialogsFollowTheScript) {
  book::Book::Open(Path()).Add(NewEntry("张三", "1988", "6", "15", "10", "男"));
  WindowChoices choices;
  choices.script = text::Script::kHant;
  window_->SetChoices(choices);
  WhenOpen<BookDialog>([](BookDialog* dialog) {
    EXPECT_EQ(S(dialog->windowTitle()), "命盤冊");
    EXPECT_EQ(S(dialog->open->text()), "打開");
    ASSERT_EQ(dialog->table->rowCount(), 1);
    EXPECT_EQ(S(dialog->table->item(0, 1)->text()), "张三");
    EXPECT_EQ(S(dialog->table->item(0, 2)->text()), "1988年6月15日10點 男");
  });
  Action(QStringLiteral("命盤冊…"))->trigger();
  WhenOpen<EntryDialog>([](EntryDialog* dialog) {
    EXPECT_EQ(S(dialog->windowTitle()), "存入命盤冊");
    dialog->name->clear();
    QTest::mouseClick(dialog->ok, Qt::LeftButton);
    EXPECT_TRUE(Holds(S(dialog->reason->text()), "名字不能存")) << S(dialog->reason->text());
  });
  Action(QStringLiteral("存入命盤冊…"))->trigger();
}

}  // namespace
}  // namespace yaoyuan::testing
