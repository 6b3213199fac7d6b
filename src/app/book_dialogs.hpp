// SPDX-License-Identifier: MIT
// The chart book in the window: 存入命盘册… (Ctrl+D) keeps the chart on screen under a name,
// with notes and tags; 命盘册… (Ctrl+O) lists the book with a search, opens an entry (its
// reading goes into the input panel and its chart is drawn under the entry's birth choice,
// which holds for that chart alone: the user's own choice stays for the next), edits its
// name, notes and tags, and removes it after a confirmation. The book is the one the command
// line uses ($XDG_DATA_HOME/yaoyuan/charts.sqlite). A failure of the book (busy, read-only,
// not a chart book, written by a newer program) is shown in red in the dialog, naming the
// cause, and nothing is changed.
#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/entry.hpp"
#include "text/script.hpp"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace yaoyuan {

class ChartWindow;
class TMainForm;

// The reading of the chart on screen (the panel's inputs and the birth choice it was read
// under), as the book keeps it: the texts its command line takes.
book::Reading ShownReading(const TMainForm& form);

// A reading as the window names it: "1988年6月15日10点 男", then the zone, the longitude and
// the other choices.
std::string ReadingLabel(const book::Reading& reading);

// Tags typed in one field: separated by commas or semicolons (either width), each trimmed of
// spaces, the empty ones dropped, sorted without repeats.
std::vector<std::string> TagsOfText(const std::string& text);

// Name, notes and tags of an entry; a name, notes or tags the book refuses are named in red
// and the dialog stays open.
class EntryDialog : public QDialog {
  Q_OBJECT

 public:
  // `title` is Simplified; the dialog's texts are in the script given.
  EntryDialog(std::string_view title, const book::Entry& entry,
              text::Script script = text::Script::kHans, QWidget* parent = nullptr);

  QLabel* reading = nullptr;  // the birth reading, for reference
  QLineEdit* name = nullptr;
  QPlainTextEdit* notes = nullptr;
  QLineEdit* tags = nullptr;
  QLabel* reason = nullptr;  // red, empty while there is nothing to refuse
  QPushButton* ok = nullptr;

  // The entry with the texts typed, once OK found them good.
  const book::Entry& Chosen() const { return entry_; }
  // Shows why the entry cannot be kept; the dialog stays open.
  void Refuse(const std::string& why);

 signals:
  // OK with good texts: the receiver stores Chosen() and accepts, or calls Refuse.
  void Confirmed();

 private:
  void TryAccept();
  QString Tr(std::string_view simplified) const;
  text::Script script_;
  book::Entry entry_;
};

// The book's entries with a search over names, notes and tags.
class BookDialog : public QDialog {
  Q_OBJECT

 public:
  // The book at `bookPath` (the default book when empty); texts in the script given.
  explicit BookDialog(std::string bookPath, text::Script script = text::Script::kHans,
                      QWidget* parent = nullptr);

  QLineEdit* search = nullptr;
  QTableWidget* table = nullptr;  // one row per entry: ID, name, reading, tags
  QPushButton* open = nullptr;
  QPushButton* edit = nullptr;
  QPushButton* remove = nullptr;
  QLabel* reason = nullptr;  // red, empty while nothing failed

  // The entries listed, in table order.
  const std::vector<book::Entry>& Listed() const { return listed_; }
  // The entry chosen by 打开, once the dialog is accepted.
  const std::optional<book::Entry>& Opened() const { return opened_; }

  void Reload();
  void OpenSelected();
  void EditSelected();
  // Asks for a confirmation first.
  void RemoveSelected();

 private:
  const book::Entry* Selected() const;
  QString Tr(std::string_view simplified) const;
  std::string path_;
  text::Script script_;
  std::vector<book::Entry> listed_;
  std::optional<book::Entry> opened_;
};

// The reason a book failure gives, in Chinese with the book's own line.
std::string BookProblem(const std::exception& error);

// Sets the input panel to the entry's reading and reads it as OK does, under the entry's birth
// choice for this chart alone (ChartWindow::ReadWithBirth). Returns why the window cannot take
// the reading, or "" when it was read (a reading the window then refuses is named in its red
// message).
std::string OpenEntryInWindow(ChartWindow& window, const book::Entry& entry);

// Adds 存入命盘册… (Ctrl+D) and 命盘册… (Ctrl+O) to the window's menu, on the default book
// (its path is found when an entry is used).
void AddBookActions(ChartWindow& window);

}  // namespace yaoyuan
