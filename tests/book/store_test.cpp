// SPDX-License-Identifier: MIT
// The store: entries in and out, stable IDs, filters, schema versions and migration, foreign
// files refused untouched, a busy book, a full disk.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "book/book.hpp"
#include "book/book_support.hpp"

namespace {

using yaoyuan::book::Access;
using yaoyuan::book::Book;
using yaoyuan::book::BookError;
using yaoyuan::book::Entry;
using yaoyuan::book::Failure;
using yaoyuan::testing::Civil;
using yaoyuan::testing::FileExists;
using yaoyuan::testing::RawSql;
using yaoyuan::testing::ReadFile;
using yaoyuan::testing::TempFolder;
using yaoyuan::testing::WriteFile;

// Makes an entry whose birth is the same in every call, so tests tell entries apart by name, tags
// and notes. The id is not set here; a test that needs a particular one sets it afterwards.
Entry Person(const std::string& name, std::vector<std::string> tags = {},
             const std::string& notes = "") {
  Entry e;
  e.name = name;
  e.birth = Civil("1988", "6", "15", "10", "男");
  e.tags = std::move(tags);
  e.notes = notes;
  return e;
}

// Runs the action and hands back the kind of BookError it threw. Another exception type passes
// straight through. With no throw the test is marked failed and kIo is returned merely to have a
// value, so even a caller expecting kIo would not pass.
Failure FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const BookError& e) {
    return e.failure;
  }
  ADD_FAILURE() << "no BookError";
  return Failure::kIo;
}

TEST(BookStore, EntriesComeBackAsStoredWithStableIds) {
  const TempFolder folder;
  const std::string path = folder / "b.sqlite";
  std::int64_t first = 0, second = 0, third = 0;
  {
    // This inner block ends the first Book's life before the path is opened again, so the later
    // checks read what reached the file.
    Book book = Book::Open(path);
    Entry lunar = Person("王五", {"家人"}, "line one\nline two, \"quoted\"");
    lunar.birth = Civil("2020", "4", "1", "0", "女");
    // These settings go beyond what Person passes in, so the comparison of the whole birth below
    // also covers the calendar flags, time zone and longitude.
    lunar.birth.lunar = lunar.birth.leap = true;
    lunar.birth.tz = "Asia/Shanghai";
    lunar.birth.longitude = "116.4";
    first = book.Add(Person("张三", {"名人", "家人"}));
    second = book.Add(lunar);
    third = book.Add(Person("张三"));
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);

    const std::optional<Entry> got = book.Get(second);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->birth, lunar.birth);
    EXPECT_EQ(got->name, "王五");
    EXPECT_EQ(got->notes, lunar.notes);
    EXPECT_EQ(got->tags, std::vector<std::string>{"家人"});
    // Twenty characters is the length of a UTC time such as 2001-02-03T04:05:06Z: ten for the
    // date, the T, eight for the time, and the Z.
    EXPECT_EQ(got->created.size(), 20u) << got->created;
    EXPECT_EQ(got->created, got->changed);
    // Names need not be unique: the first and third entries share this one and both are found.
    EXPECT_EQ(book.FindByName("张三").size(), 2u);

    // A removed entry's ID is never given again, even to the next entry.
    book.Remove(third);
    EXPECT_FALSE(book.Get(third));
    // The removed entry had the highest ID. Numbering by "highest present plus one" would hand
    // that same ID out again here, which is why the last entry is the one removed.
    const std::int64_t fourth = book.Add(Person("赵六"));
    EXPECT_GT(fourth, third);
    EXPECT_EQ(FailureOf([&] { book.Remove(third); }), Failure::kNotFound);
  }
  // Reopened: the same entries under the same IDs.
  Book book = Book::Open(path);
  const std::vector<Entry> all = book.List();
  // Three remain: the first, the second and the fourth, since the third was removed.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].id, first);
  EXPECT_EQ(all[0].tags, (std::vector<std::string>{"名人", "家人"}));
  EXPECT_EQ(all[1].id, second);
  EXPECT_EQ(all[1], *book.Get(second));

  // Update finds its target by the id carried in the copy, so the copy is edited and its id left
  // alone until the failing case below.
  Entry changed = all[0];
  changed.name = "张三丰";
  changed.tags = {"道士"};
  changed.birth.time = "23";
  book.Update(changed);
  const Entry after = *book.Get(first);
  EXPECT_EQ(after.name, "张三丰");
  EXPECT_EQ(after.birth.time, "23");
  // Update replaces the tag list and does not merge it: both earlier tags are gone.
  EXPECT_EQ(after.tags, std::vector<std::string>{"道士"});
  EXPECT_EQ(after.created, all[0].created);
  changed.id = 999;
  EXPECT_EQ(FailureOf([&] { book.Update(changed); }), Failure::kNotFound);
  EXPECT_TRUE(book.IntegrityProblems().empty());
}

TEST(BookStore, ListFilters) {
  const TempFolder folder;
  Book book = Book::Open(folder / "b.sqlite");
  book.Add(Person("Alice Smith", {"client"}, "Met in Paris"));
  book.Add(Person("李白", {"名人", "诗人"}, "唐代"));
  book.Add(Person("杜甫", {"诗人"}, ""));
  book.Add(Person("Bob", {}, "a poet, like 李白"));
  struct Case {
    std::string tag, search;
    std::vector<std::string> names;
  };
  // An empty tag or search means no restriction, and names are expected in the order added. With
  // both given, both must hold: 诗人 with 李 leaves out 杜甫, who has the tag but no 李, and Bob, whose
  // notes have 李 but who lacks the tag. If % were a wildcard, that row would return all four.
  const Case cases[] = {
      {"", "", {"Alice Smith", "李白", "杜甫", "Bob"}},
      {"诗人", "", {"李白", "杜甫"}},
      {"名人", "", {"李白"}},
      {"nobody", "", {}},
      {"", "李白", {"李白", "Bob"}},   // in a name, and in notes
      {"", "paris", {"Alice Smith"}},  // any ASCII case, in notes
      {"", "SMITH", {"Alice Smith"}},
      {"诗人", "李", {"李白"}},
      {"", "%", {}},  // no wildcards
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const Entry& e : book.List({c.tag, c.search, {}}))
      names.push_back(e.name);
    EXPECT_EQ(names, c.names) << "tag " << c.tag << ", search " << c.search;
  }
}

// Files that are not chart books are refused, and not one byte of them changes, nor does a
// journal appear beside them.
TEST(BookStore, ForeignFilesAreRefusedUntouched) {
  const TempFolder folder;
  const std::string text = folder / "notes.txt";
  WriteFile(text, "not a database at all\n");
  const std::string shortFile = folder / "short";
  // The explicit length keeps the zero byte: 15 characters plus the terminator make the 16-byte
  // SQLite signature. Without it the string would stop at 15. The file thus begins like a database
  // but has nothing after the signature.
  WriteFile(shortFile, std::string("SQLite format 3\0", 16));
  const std::string other = folder / "other.sqlite";
  RawSql(other, "PRAGMA application_id = 1234; CREATE TABLE t(x); INSERT INTO t VALUES (1);");
  const std::string plain = folder / "plain.sqlite";  // no application id, but a schema
  // The table has the same name as the book's own, so a matching table name must not be enough to
  // pass for a book.
  RawSql(plain, "CREATE TABLE entry(x); INSERT INTO entry VALUES (1);");
  const std::string walOther = folder / "wal.sqlite";
  RawSql(walOther, "PRAGMA journal_mode = WAL; PRAGMA application_id = 77; CREATE TABLE t(x);");
  ASSERT_EQ(mkdir((folder / "dir").c_str(), 0700), 0);
  // Opening a FIFO for reading normally blocks until a writer appears, so an Open that did not
  // check the file type first could hang this test.
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);

  for (const std::string& path : {text, shortFile, other, plain, walOther}) {
    const std::string before = ReadFile(path);
    for (Access access : {Access::kReadWrite, Access::kReadOnly}) {
      EXPECT_EQ(FailureOf([&] { Book::Open(path, access); }), Failure::kBadFile) << path;
    }
    EXPECT_EQ(ReadFile(path), before) << path;
    // SQLite may itself create a -wal file when it opens a database in WAL mode, so for that one
    // only the contents are compared.
    if (path != walOther) {
      EXPECT_FALSE(FileExists(path + "-wal")) << path;
      EXPECT_FALSE(FileExists(path + "-journal")) << path;
    }
  }
  for (const std::string name : {"dir", "fifo"}) {
    EXPECT_EQ(FailureOf([&] { Book::Open(folder / name); }), Failure::kBadFile) << name;
  }
  // The loop above has already checked that this file is refused; here only the wording of the
  // message matters.
  try {
    Book::Open(other);
  } catch (const BookError& e) {
    EXPECT_NE(std::string(e.what()).find("is not a chart book"), std::string::npos) << e.what();
  }
}

TEST(BookStore, NewerSchemaIsRefusedForWritingAndOpensReadOnly) {
  const TempFolder folder;
  const std::string path = folder / "b.sqlite";
  // The temporary Book is destroyed at the end of this statement, so it is closed before RawSql
  // changes the file.
  Book::Open(path).Add(Person("张三"));
  // The schema version is kept in SQLite's user_version. Adding one to the current number keeps
  // the file newer even after the schema moves on.
  RawSql(path, "PRAGMA user_version = " + std::to_string(yaoyuan::book::SchemaVersion() + 1));
  try {
    Book::Open(path);
    ADD_FAILURE() << "a newer schema opened for writing";
  } catch (const BookError& e) {
    EXPECT_EQ(e.failure, Failure::kNewerSchema);
    EXPECT_NE(std::string(e.what()).find("--read-only"), std::string::npos) << e.what();
  }
  Book book = Book::Open(path, Access::kReadOnly);
  EXPECT_TRUE(book.ReadOnly());
  EXPECT_EQ(book.FileSchemaVersion(), yaoyuan::book::SchemaVersion() + 1);
  ASSERT_EQ(book.List().size(), 1u);
  EXPECT_EQ(FailureOf([&] { book.Add(Person("李四")); }), Failure::kReadOnly);
}

// A book of the first schema (no tag index) is brought forward at open, its entries kept.
TEST(BookStore, OlderSchemaIsMigratedAtOpen) {
  const TempFolder folder;
  const std::string path = folder / "b.sqlite";
  Book::Open(path).Add(Person("张三", {"家人"}));
  // Turns a current book into a version 1 book by removing what later versions have and then
  // setting the number back. The columns must really go, because SQLite refuses to add a column
  // that already exists.
  RawSql(path,
         "ALTER TABLE entry DROP COLUMN place_id; ALTER TABLE entry DROP COLUMN place; "
         "DROP INDEX tag_by_name; PRAGMA user_version = 1;");
  {
    Book book = Book::Open(path);
    // This reports the version found when the file was opened, not the one after migration. The
    // raw query further down shows that the file itself has moved to the current version.
    EXPECT_EQ(book.FileSchemaVersion(), 1);
    ASSERT_EQ(book.List({"家人", "", {}}).size(), 1u);
    // The entry of before has no birthplace, and takes one now.
    Entry e = book.List().front();
    EXPECT_EQ(e.place, std::nullopt);
    e.place = yaoyuan::book::Birthplace{"乌鲁木齐", 1529102};
    book.Update(e);
    EXPECT_EQ(book.Get(e.id)->place, e.place);
  }
  // A plain SQLite connection, opened after the Book is gone, reads the file's state without going
  // through the code under test.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT (SELECT count(*) FROM sqlite_master WHERE name = 'tag_by_name'), "
                     "(SELECT user_version FROM pragma_user_version), "
                     "(SELECT journal_mode FROM pragma_journal_mode)",
                     -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), 1);
  EXPECT_EQ(sqlite3_column_int(statement, 1), yaoyuan::book::SchemaVersion());
  // WAL mode is stored in the database file, so a new connection sees it too.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)), "wal");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// A book of the schema before the birthplace, where it cannot be brought up to date (open
// read-only): read as it is, its entries without places, found by name and notes, unchanged.
TEST(BookStore, BookBeforeTheBirthplaceIsReadAsItIs) {
  const TempFolder folder;
  const std::string path = folder / "b.sqlite";
  Book::Open(path).Add(Person("张三", {"家人"}));
  // Version 2 already has the tag index, so unlike the version 1 setup only the birthplace columns
  // are removed.
  RawSql(path,
         "ALTER TABLE entry DROP COLUMN place_id; ALTER TABLE entry DROP COLUMN place; "
         "PRAGMA user_version = 2;");
  {
    Book book = Book::Open(path, Access::kReadOnly);
    EXPECT_EQ(book.FileSchemaVersion(), 2);
    const std::vector<Entry> all = book.List();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().place, std::nullopt);
    EXPECT_EQ(book.Get(all.front().id)->name, "张三");
    EXPECT_EQ(book.List({"", "张", {}}).size(), 1u);
    // The entry is still found by its name although a place id is given and the book has no place
    // column, so the id does not narrow a text search as a tag does.
    EXPECT_EQ(book.List({"", "张", {1529102}}).size(), 1u);
    EXPECT_EQ(book.List({"家人", "", {}}).size(), 1u);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT (SELECT user_version FROM pragma_user_version), "
                     "(SELECT count(*) FROM pragma_table_info('entry') WHERE name = 'place')",
                     -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), 2) << "a read brought the book up to date";
  EXPECT_EQ(sqlite3_column_int(statement, 1), 0);
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST(BookStore, ForeignKeysHoldTagsToTheirEntries) {
  const TempFolder folder;
  Book book = Book::Open(folder / "b.sqlite");
  const std::int64_t id = book.Add(Person("张三", {"a", "b"}));
  book.Remove(id);
  // The tags went with the entry, and no tag can name a missing entry.
  sqlite3_stmt* statement = nullptr;
  // Foreign key enforcement is set per connection in SQLite, so these statements have to run on
  // the book's own handle; another connection could behave differently.
  sqlite3_prepare_v2(book.Handle(), "SELECT count(*) FROM tag", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), 0);
  sqlite3_finalize(statement);
  EXPECT_NE(
      sqlite3_exec(book.Handle(), "INSERT INTO tag VALUES (12345, 'x')", nullptr, nullptr, nullptr),
      SQLITE_OK);
}

// Another writer holding the book past the busy timeout: a clear "busy", the book unchanged.
TEST(BookStore, BusyBookGivesUpAfterTheTimeout) {
  const TempFolder folder;
  const std::string path = folder / "b.sqlite";
  Book holder = Book::Open(path);
  holder.Add(Person("张三"));
  // BEGIN IMMEDIATE takes the write lock at once, without changing anything, and holds it until
  // the COMMIT below.
  ASSERT_EQ(sqlite3_exec(holder.Handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Book waiter = Book::Open(path, Access::kReadWrite, std::chrono::milliseconds(200));
  const auto start = std::chrono::steady_clock::now();
  try {
    waiter.Add(Person("李四"));
    ADD_FAILURE() << "added while another writer held the book";
  } catch (const BookError& e) {
    EXPECT_EQ(e.failure, Failure::kBusy);
    EXPECT_NE(std::string(e.what()).find("book is busy, try again"), std::string::npos) << e.what();
  }
  // The bound is below the 200 ms timeout to allow for timing differences, yet a waiter that gave
  // up at once would still fail.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  EXPECT_EQ(waiter.List().size(), 1u);  // readers are not blocked by the writer
  ASSERT_EQ(sqlite3_exec(holder.Handle(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  // The same waiter succeeds once the lock is released, so the failed attempt left its connection
  // usable.
  waiter.Add(Person("李四"));
  EXPECT_EQ(waiter.List().size(), 2u);
}

// The disk fills up in the middle of a change: "disk is full", and the book as before.
TEST(BookStore, FullDiskLeavesTheBookUnchanged) {
  const TempFolder folder;
  const std::string path = folder / "b.sqlite";
  Book book = Book::Open(path);
  book.Add(Person("张三"));
  // SQLite's page limit stands in for the disk: no page beyond the ones in use.
  sqlite3_stmt* statement = nullptr;
  // The limit is set on this connection and does not persist in the file, so it must go through
  // the book's handle.
  sqlite3_prepare_v2(book.Handle(), "PRAGMA page_count", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  const int pages = sqlite3_column_int(statement, 0);
  sqlite3_finalize(statement);
  const std::string limit = "PRAGMA max_page_count = " + std::to_string(pages);
  ASSERT_EQ(sqlite3_exec(book.Handle(), limit.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  std::vector<Entry> many;
  // Forty notes of 5000 bytes are 200,000 bytes, far more than the free space left in a book with
  // one short entry. Entries stored before the limit is hit must be undone, as the count of one
  // below checks.
  for (int i = 0; i < 40; ++i)
    many.push_back(Person("某" + std::to_string(i), {}, std::string(5000, 'x')));
  try {
    book.Import(many, false);
    ADD_FAILURE() << "imported past a full disk";
  } catch (const BookError& e) {
    EXPECT_EQ(e.failure, Failure::kFull) << e.what();
    EXPECT_NE(std::string(e.what()).find("disk is full"), std::string::npos) << e.what();
  }
  EXPECT_EQ(book.List().size(), 1u);
  EXPECT_TRUE(book.IntegrityProblems().empty());
}

TEST(BookStore, ImportIsAllOrNothing) {
  const TempFolder folder;
  Book book = Book::Open(folder / "b.sqlite");
  const std::int64_t kept = book.Add(Person("张三"));
  Entry a = Person("甲"), b = Person("乙"), c = Person("丙");
  a.id = 100;
  b.id = kept;  // taken
  a.created = "2001-02-03T04:05:06Z";
  try {
    book.Import({a, b, c}, true);
    ADD_FAILURE() << "an ID already in the book was imported";
  } catch (const BookError& e) {
    EXPECT_EQ(e.failure, Failure::kConflict);
    // Rows count from 1 in the order given, so b, the second entry, is row 2.
    EXPECT_EQ(e.row, 2u);
  }
  // a comes before the conflicting b and has a free ID, so a count of one shows that it was not
  // left behind.
  EXPECT_EQ(book.List().size(), 1u);
  // With false, the entries' own IDs are not used, so b no longer conflicts and the book grows
  // from one entry to four.
  const std::vector<std::int64_t> ids = book.Import({a, b, c}, false);
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(book.List().size(), 4u);
  // Kept IDs and times when asked.
  Book other = Book::Open(folder / "c.sqlite");
  // c has no ID set by this test and is still accepted with true. The IDs come back in input
  // order, so the front one is a's 100.
  EXPECT_EQ(other.Import({a, c}, true).front(), 100);
  EXPECT_EQ(other.Get(100)->created, "2001-02-03T04:05:06Z");
}

}  // namespace
