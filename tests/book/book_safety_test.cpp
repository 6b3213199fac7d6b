// SPDX-License-Identifier: MIT
// No data lost: a writer killed at random moments, two writers at once, writers racing to
// create a book, a read-only file, read-only storage, a full disk, a damaged book, files that
// are not chart books; and where the book lives by default.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "book/book_support.hpp"

extern char** environ;

namespace {

using yaoyuan::testing::Book;
using yaoyuan::testing::CliRun;
using yaoyuan::testing::FileExists;
using yaoyuan::testing::OutputLines;
using yaoyuan::testing::ReadFile;
using yaoyuan::testing::RunCli;
using yaoyuan::testing::Shell;
using yaoyuan::testing::ShellWord;
using yaoyuan::testing::TempFolder;
using yaoyuan::testing::WriteFile;

// The IDs that `book list` prints.
std::set<std::string> ListedIds(const std::string& book) {
  std::set<std::string> ids;
  for (const std::string& line : OutputLines(Book(book, {"list"}).out))
    ids.insert(line.substr(0, line.find('\t')));
  return ids;
}

// IDs of the lines `book add` printed (each printed only once its entry was committed); a
// line cut by the kill is not counted.
std::set<std::string> CommittedIds(const std::string& log) {
  std::set<std::string> ids;
  for (const std::string& line : OutputLines(log)) {
    if (line.find('\t') != std::string::npos) ids.insert(line.substr(0, line.find('\t')));
  }
  return ids;
}

// A child adds entries in a loop, one process per entry, and is killed with SIGKILL at a
// random moment, 50 times over: the book always passes its check and holds every entry whose
// add had printed its line.
TEST(BookSafety, KilledWritersLoseNothingCommitted) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  const std::string log = folder / "log";
  const std::string loop = "i=0; while :; do " + ShellWord(YAOYUAN_CLI) + " book --book " +
                           ShellWord(book) + " add \"某$i\" 1988 6 15 10 男 --note \"$i\" " + ">>" +
                           ShellWord(log) + " || exit 1; i=$((i+1)); done";
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  struct NoSubreaper {
    ~NoSubreaper() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
  } restore;
  std::mt19937 random(20261220);
  // An add takes some tens of milliseconds (most of it waiting for the disk).
  std::uniform_int_distribution<int> delay_us(0, 250'000);
  std::set<std::string> committed;
  std::size_t unprinted_before = 0;
  // Fifty kills at least; on a loaded machine, where the first kills may come before any add
  // has finished, more, until some entries are committed.
  for (int round = 0; round < 50 || (committed.size() <= 10 && round < 200); ++round) {
    pid_t pid = 0;
    const char* argv[] = {"sh", "-c", loop.c_str(), nullptr};
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, &attr, const_cast<char**>(argv), environ), 0);
    posix_spawnattr_destroy(&attr);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    kill(-pid, SIGKILL);  // the shell and the add it is running
    // Every process of the group is gone before the book is looked at: the shell's child,
    // orphaned by the kill, comes to this process (a subreaper) to be reaped.
    int status = 0;
    while (waitpid(-pid, &status, 0) > 0) {
    }

    const CliRun check = Book(book, {"check"});
    if (!FileExists(book)) continue;  // killed before the first open made the file
    ASSERT_EQ(check.status, 0) << "round " << round << ": " << check.out << check.err;
    const std::set<std::string> now = CommittedIds(ReadFile(log));
    committed.insert(now.begin(), now.end());
    const std::set<std::string> listed = ListedIds(book);
    for (const std::string& id : committed)
      ASSERT_TRUE(listed.count(id)) << "round " << round << ": entry " << id << " was lost";
    // Nothing beyond what was being added: each kill adds at most the one entry whose line
    // it cut.
    const std::size_t unprinted = listed.size() - committed.size();
    EXPECT_LE(unprinted, unprinted_before + 1) << "round " << round;
    unprinted_before = unprinted;
  }
  EXPECT_GT(committed.size(), 10u) << "the kills came too early to test anything";
  EXPECT_EQ(Book(book, {"check"}).status, 0);
}

// Two programs adding at once: each add succeeds, or says the book is busy; every entry
// reported as added is there, and the book is sound.
TEST(BookSafety, TwoWritersAtOnce) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  ASSERT_EQ(Book(book, {"add", "首", "1988", "6", "15", "10"}).status, 0);
  // A large import and a run of single adds, side by side.
  std::string csv = "name,year,month,day,time,notes\r\n";
  for (int i = 0; i < 300; ++i)
    csv += "批" + std::to_string(i) + ",1990,1,1,1," + std::string(2000, 'n') + "\r\n";
  WriteFile(folder / "in.csv", csv);
  const std::string cli = ShellWord(YAOYUAN_CLI) + " book --book " + ShellWord(book);
  const std::string adds = "for i in $(seq 30); do " + cli + " add \"单$i\" 2000 1 1 1 >>" +
                           ShellWord(folder / "adds") + " 2>>" + ShellWord(folder / "errors") +
                           "; done";
  const std::string both = "(" + cli + " import " + ShellWord(folder / "in.csv") + " >" +
                           ShellWord(folder / "import") + " 2>&1 &" + adds + "; wait)";
  ASSERT_EQ(Shell(both).status, 0);
  const std::string import = ReadFile(folder / "import");
  const bool imported = import == "imported 300 entries\n";
  if (!imported) {
    EXPECT_NE(import.find("book is busy, try again"), std::string::npos) << import;
  }
  for (const std::string& line : OutputLines(ReadFile(folder / "errors"))) {
    EXPECT_NE(line.find("book is busy, try again"), std::string::npos) << line;
  }
  const std::set<std::string> added = CommittedIds(ReadFile(folder / "adds"));
  const std::set<std::string> listed = ListedIds(book);
  for (const std::string& id : added)
    EXPECT_TRUE(listed.count(id)) << "entry " << id << " was lost";
  EXPECT_EQ(listed.size(), 1 + added.size() + (imported ? 300 : 0));
  EXPECT_EQ(Book(book, {"check"}).status, 0);
}

// Eight writers at once on a book that does not exist yet, twenty times over: each waits for
// the one creating the book, none takes the half-made book for another program's database,
// and the book holds every entry.
TEST(BookSafety, WritersRacingToCreateABookAllSucceed) {
  const TempFolder folder;
  const std::string cli = ShellWord(YAOYUAN_CLI);
  for (int round = 0; round < 20; ++round) {
    // Appended rather than joined with +: g++ 12 at -O3 warns falsely (-Wrestrict, GCC bug
    // 105651) on a literal + a string.
    const std::string number = std::to_string(round);
    const std::string book = folder / std::string("b").append(number).append(".sqlite");
    const std::string statuses = folder / std::string("status").append(number);
    const std::string errors = folder / std::string("errors").append(number);
    const CliRun run =
        Shell("for i in 1 2 3 4 5 6 7 8; do (" + cli + " book --book " + ShellWord(book) +
              " add \"某$i\" 1988 6 15 10 >/dev/null 2>>" + ShellWord(errors) + "; echo $? >>" +
              ShellWord(statuses) + ") & done; wait");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(statuses), "0\n0\n0\n0\n0\n0\n0\n0\n") << "round " << round;
    EXPECT_EQ(ReadFile(errors), "") << "round " << round;
    std::set<std::string> names;
    for (const std::string& line : OutputLines(Book(book, {"list"}).out)) {
      const std::size_t tab = line.find('\t');
      names.insert(line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1));
    }
    EXPECT_EQ(names,
              (std::set<std::string>{"某1", "某2", "某3", "某4", "某5", "某6", "某7", "某8"}))
        << "round " << round;
    EXPECT_EQ(Book(book, {"check"}).status, 0) << "round " << round;
  }
}

// A second writer waits for the first rather than failing at once.
TEST(BookSafety, AWriterWaitsForAnother) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  ASSERT_EQ(Book(book, {"add", "首", "1988", "6", "15", "10"}).status, 0);
  const std::string cli = ShellWord(YAOYUAN_CLI) + " book --book " + ShellWord(book);
  // sqlite3 holds the write lock for half a second while the add starts.
  const CliRun run = Shell("(echo 'BEGIN IMMEDIATE;'; sleep 0.5; echo 'COMMIT;') | sqlite3 " +
                           ShellWord(book) + " & sleep 0.1; " + cli + " add 次 1988 6 15 10; wait");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ListedIds(book).size(), 2u);
}

// As root, the permission bits are no obstacle: the child runs without the capabilities that
// pass them by.
std::string WithoutOverride() {
  if (geteuid() != 0) return "";
  if (std::system("setpriv --bounding-set -dac_override,-dac_read_search,-fowner true "
                  ">/dev/null 2>&1") != 0) {
    return "unavailable";
  }
  return "setpriv --bounding-set -dac_override,-dac_read_search,-fowner ";
}

// The prefix of a command run as a user who owns none of the test's files: none when the
// tests run as a normal user already, nobody's when they run as root; no value when root
// cannot start a child as nobody.
std::optional<std::string> AnotherUser() {
  if (geteuid() != 0) return std::string();
  const std::string nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  if (std::system((nobody + "true >/dev/null 2>&1").c_str()) != 0) return std::nullopt;
  return nobody;
}

TEST(BookSafety, ReadOnlyFileIsReadButNotWritten) {
  const std::string prefix = WithoutOverride();
  if (prefix == "unavailable") GTEST_SKIP() << "cannot drop root's override here";
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  ASSERT_EQ(Book(book, {"add", "张三", "1988", "6", "15", "10"}).status, 0);
  const std::string before = ReadFile(book);
  ASSERT_EQ(chmod(book.c_str(), 0444), 0);
  const std::string cli = prefix + ShellWord(YAOYUAN_CLI) + " book --book " + ShellWord(book);
  const CliRun add = Shell(cli + " add 李四 1988 6 15 10");
  EXPECT_EQ(add.status, 1);
  EXPECT_EQ(add.out, "");
  EXPECT_NE(add.err.find("read-only"), std::string::npos) << add.err;
  EXPECT_EQ(OutputLines(add.err).size(), 1u) << add.err;
  const CliRun rm = Shell(cli + " rm 1");
  EXPECT_EQ(rm.status, 1);
  const CliRun list = Shell(cli + " list");
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(OutputLines(list.out).size(), 1u);
  EXPECT_EQ(ReadFile(book), before);
  // A folder that cannot be written: no new book in it.
  ASSERT_EQ(mkdir((folder / "closed").c_str(), 0555), 0);
  const CliRun closed = Shell(prefix + ShellWord(YAOYUAN_CLI) + " book --book " +
                              ShellWord(folder / "closed/b.sqlite") + " add x 1988 6 15 10");
  EXPECT_EQ(closed.status, 1) << closed.err;
  EXPECT_EQ(OutputLines(closed.err).size(), 1u) << closed.err;
}

// A book closed cleanly, read-only in a folder that cannot be written, read by a user who
// cannot write either (as root: nobody): every read works and says nothing of writing, no
// file is made beside the book, and a change is refused as read-only.
TEST(BookSafety, BookOnReadOnlyStorageIsRead) {
  const std::optional<std::string> other_user = AnotherUser();
  if (!other_user) GTEST_SKIP() << "cannot run a child as nobody here";
  const TempFolder folder;
  ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);  // nobody may pass through
  const std::string shelf = folder / "shelf";
  ASSERT_EQ(mkdir(shelf.c_str(), 0755), 0);
  const std::string book = shelf + "/b.sqlite";
  ASSERT_EQ(Book(book, {"add", "张三", "1988", "6", "15", "10", "--note", "备注"}).status, 0);
  ASSERT_EQ(Book(book, {"add", "李四", "1990", "1", "1", "1"}).status, 0);
  const std::string listed = Book(book, {"list"}).out;
  const std::string exported = Book(book, {"export"}).out;
  ASSERT_FALSE(FileExists(book + "-wal"));  // closed cleanly
  const std::string before = ReadFile(book);
  ASSERT_EQ(chmod(book.c_str(), 0444), 0);
  ASSERT_EQ(chmod(shelf.c_str(), 0555), 0);
  struct Reopen {
    std::string shelf;
    ~Reopen() { chmod(shelf.c_str(), 0755); }  // so that the folder can be removed
  } reopen{shelf};
  const std::string cli = *other_user + ShellWord(YAOYUAN_CLI) + " book --book " + ShellWord(book);
  struct Read {
    std::string args;
    std::string out;  // what it prints, or "" for any output
  };
  for (const Read& read :
       {Read{"--read-only list", listed}, Read{"list", listed}, Read{"export", exported},
        Read{"--read-only export", exported}, Read{"check", ""}, Read{"--read-only check", ""},
        Read{"show 1 --read-only", ""}, Read{"show 李四", ""}}) {
    const CliRun run = Shell(cli + " " + read.args);
    EXPECT_EQ(run.status, 0) << read.args << ": " << run.err;
    EXPECT_EQ(run.err, "") << read.args;
    if (!read.out.empty()) {
      EXPECT_EQ(run.out, read.out) << read.args;
    }
  }
  const CliRun add = Shell(cli + " add 王五 1988 6 15 10");
  EXPECT_EQ(add.status, 1);
  EXPECT_EQ(OutputLines(add.err).size(), 1u) << add.err;
  EXPECT_NE(add.err.find("read-only"), std::string::npos) << add.err;
  EXPECT_EQ(Shell(cli + " rm 1").status, 1);
  EXPECT_EQ(ReadFile(book), before);
  EXPECT_FALSE(FileExists(book + "-wal"));
  EXPECT_FALSE(FileExists(book + "-shm"));
}

// A book left with committed changes in its WAL (its writer killed), in a folder that cannot
// be written: read with them while SQLite's shared-memory file is there to read them by, and
// refused without it, never read without them.
TEST(BookSafety, BookNotClosedCleanlyIsNotReadWithoutItsChanges) {
  const std::optional<std::string> other_user = AnotherUser();
  if (!other_user) GTEST_SKIP() << "cannot run a child as nobody here";
  const TempFolder folder;
  ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
  const std::string shelf = folder / "shelf";
  ASSERT_EQ(mkdir(shelf.c_str(), 0755), 0);
  const std::string book = shelf + "/b.sqlite";
  ASSERT_EQ(Book(book, {"add", "张三", "1988", "6", "15", "10"}).status, 0);
  // sqlite3 commits an entry and is killed before it can close (closing would move the
  // change into the book); it says it has committed by making a file.
  const std::string fifo = folder / "fifo", done = folder / "done";
  const CliRun killed = Shell(
      "mkfifo " + ShellWord(fifo) + "; sqlite3 " + ShellWord(book) + " <" + ShellWord(fifo) +
      " & pid=$!; exec 3>" + ShellWord(fifo) +
      "; printf \"%s\\n\" \"INSERT INTO entry (name, year, month, day, time, created, changed) "
      "VALUES ('李四', '1990', '1', '1', '1', '2026-01-01T00:00:00Z', '2026-01-01T00:00:00Z');\" "
      "\".system touch " +
      ShellWord(done) + "\" >&3; while [ ! -e " + ShellWord(done) +
      " ]; do sleep 0.02; done; kill -9 $pid; wait $pid; exec 3>&-; true");
  ASSERT_EQ(killed.status, 0) << killed.err;
  struct stat wal {};
  ASSERT_EQ(stat((book + "-wal").c_str(), &wal), 0);
  ASSERT_GT(wal.st_size, 0) << "no change left in the WAL";
  ASSERT_EQ(chmod(book.c_str(), 0444), 0);
  struct Reopen {
    std::string shelf;
    ~Reopen() { chmod(shelf.c_str(), 0755); }
  } reopen{shelf};
  const std::string cli = *other_user + ShellWord(YAOYUAN_CLI) + " book --book " + ShellWord(book);
  ASSERT_EQ(chmod(shelf.c_str(), 0555), 0);
  for (const std::string args : {"--read-only list", "list"}) {
    const CliRun run = Shell(cli + " " + args);
    EXPECT_EQ(run.status, 0) << args << ": " << run.err;
    EXPECT_EQ(OutputLines(run.out).size(), 2u) << args << ": " << run.out;
  }
  ASSERT_EQ(chmod(shelf.c_str(), 0755), 0);
  ASSERT_EQ(unlink((book + "-shm").c_str()), 0);
  ASSERT_EQ(chmod(shelf.c_str(), 0555), 0);
  const CliRun run = Shell(cli + " --read-only list");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("not closed cleanly"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("writ"), std::string::npos) << run.err;
  EXPECT_EQ(OutputLines(run.err).size(), 1u) << run.err;
}

// With no room for even SQLite's shared-memory file (a file-size limit of 4 kB stands in for
// a full disk), the book is still listed, exported and checked, and the message of a change
// refused is one line.
TEST(BookSafety, FullDiskStillReads) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  ASSERT_EQ(Book(book, {"add", "张三", "1988", "6", "15", "10"}).status, 0);
  const std::string listed = Book(book, {"list"}).out;
  const std::string exported = Book(book, {"export"}).out;
  const std::string limited = "trap '' XFSZ; ulimit -f 8; exec " + ShellWord(YAOYUAN_CLI) +
                              " book --book " + ShellWord(book) + " ";
  for (const std::string args : {"list", "--read-only list", "export", "check"}) {
    const CliRun run = Shell(limited + args);
    EXPECT_EQ(run.status, 0) << args << ": " << run.err;
    EXPECT_EQ(run.err, "") << args;
    if (args.find("list") != std::string::npos) {
      EXPECT_EQ(run.out, listed);
    }
    if (args == "export") {
      EXPECT_EQ(run.out, exported);
    }
  }
  const CliRun add = Shell(limited + "add 李四 1988 6 15 10");
  EXPECT_EQ(add.status, 1);
  EXPECT_EQ(OutputLines(add.err).size(), 1u) << add.err;
  EXPECT_NE(add.err.find("cannot write the book"), std::string::npos) << add.err;
  EXPECT_EQ(Book(book, {"list"}).out, listed);
}

// Bytes of an entry's record damaged on disk (its name's type says more text than the record
// holds): reading it says "damaged", and every change is refused with that word and exit
// status 1, the file as it was.
TEST(BookSafety, DamagedBookTakesNoChange) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  for (const std::string name : {"甲", "乙", "丙"})
    ASSERT_EQ(Book(book, {"add", name, "1988", "6", "15", "10"}).status, 0);
  const CliRun root = Shell("sqlite3 " + ShellWord(book) +
                            " \"SELECT rootpage FROM sqlite_master WHERE name = 'entry'\"");
  ASSERT_EQ(root.status, 0) << root.err;
  std::string bytes = ReadFile(book);
  // The file format: a big-endian page size at offset 16; the entries' one leaf page holds a
  // cell pointer per row after its 8-byte header, the first for ID 1. That row's cell is a
  // payload length, the ID and the record's header size (a byte each here), then a serial
  // type per column: the ID's (0, the rowid), then the name's (13 + 2 × 3 bytes: "甲").
  const std::size_t page_size =
      (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
  const std::size_t page = (std::stoul(root.out) - 1) * page_size;
  ASSERT_EQ(bytes[page], 0x0D) << "a leaf page of a table";
  const std::size_t cell = page + ((static_cast<unsigned char>(bytes[page + 8]) << 8) |
                                   static_cast<unsigned char>(bytes[page + 9]));
  ASSERT_EQ(bytes[cell + 1], 1) << "the row of ID 1";
  ASSERT_EQ(bytes[cell + 4], 13 + 2 * 3) << "a name of three bytes";
  bytes[cell + 4] = 0x7F;  // a text of 57 bytes
  WriteFile(book, bytes);

  const CliRun list = Book(book, {"list"});
  EXPECT_EQ(list.status, 1);
  EXPECT_NE(list.err.find("damaged"), std::string::npos) << list.err;
  EXPECT_EQ(Book(book, {"check"}).status, 1);
  WriteFile(folder / "in.json",
            R"({"name":"丁","birth":{"year":"1988","month":"6","day":"15","time":"10"}})"
            "\n");
  for (const std::vector<std::string>& change :
       {std::vector<std::string>{"add", "丁", "1988", "6", "15", "10"},
        {"edit", "2", "--name", "戊"},
        {"rm", "3"},
        {"import", folder / "in.json"}}) {
    const CliRun run = Book(book, change);
    EXPECT_EQ(run.status, 1) << change[0] << ": " << run.err;
    EXPECT_EQ(run.out, "") << change[0];
    EXPECT_NE(run.err.find("damaged"), std::string::npos) << change[0] << ": " << run.err;
    EXPECT_EQ(OutputLines(run.err).size(), 1u) << run.err;
    EXPECT_EQ(ReadFile(book), bytes) << change[0] << " changed the file";
  }
}

// The file-size limit stands in for a full disk: the change fails with one clear line, and
// the book is as before.
TEST(BookSafety, FullDiskLeavesTheBookUnchanged) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  ASSERT_EQ(Book(book, {"add", "张三", "1988", "6", "15", "10"}).status, 0);
  const std::string before = Book(book, {"export"}).out;
  std::string csv = "name,year,month,day,time,notes\r\n";
  for (int i = 0; i < 50; ++i)
    csv += "批" + std::to_string(i) + ",1990,1,1,1," + std::string(5000, 'n') + "\r\n";
  WriteFile(folder / "in.csv", csv);
  // 64 blocks of 512 bytes: room for the book as it is, not for the import.
  const CliRun run =
      Shell("trap '' XFSZ; ulimit -f 64; exec " + ShellWord(YAOYUAN_CLI) + " book --book " +
            ShellWord(book) + " import " + ShellWord(folder / "in.csv"));
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(OutputLines(run.err).size(), 1u) << run.err;
  EXPECT_NE(run.err.find("cannot write the book"), std::string::npos) << run.err;
  EXPECT_EQ(Book(book, {"export"}).out, before);
  EXPECT_EQ(Book(book, {"check"}).status, 0);
}

TEST(BookSafety, ForeignFilesAreRefusedUntouched) {
  const TempFolder folder;
  const std::string text = folder / "notes.txt";
  WriteFile(text, "a,b,c\n1,2,3\n");
  const std::string other = folder / "other.db";
  ASSERT_EQ(Shell("sqlite3 " + ShellWord(other) +
                  " 'PRAGMA application_id = 42; CREATE TABLE t(x); INSERT INTO t VALUES (1);'")
                .status,
            0);
  for (const std::string& path : {text, other}) {
    const std::string before = ReadFile(path);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"add", "x", "1988", "6", "15", "10"},
          {"list"},
          {"check"},
          {"export"},
          {"rm", "1"}}) {
      const CliRun run = Book(path, args);
      EXPECT_EQ(run.status, 2) << path;
      EXPECT_NE(run.err.find("is not a chart book"), std::string::npos) << run.err;
      EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_FALSE(FileExists(path + "-wal"));
  }
}

TEST(BookSafety, NewerBookIsOfferedReadOnly) {
  const TempFolder folder;
  const std::string book = folder / "b.sqlite";
  ASSERT_EQ(Book(book, {"add", "张三", "1988", "6", "15", "10"}).status, 0);
  ASSERT_EQ(Shell("sqlite3 " + ShellWord(book) + " 'PRAGMA user_version = 999'").status, 0);
  const CliRun add = Book(book, {"add", "李四", "1988", "6", "15", "10"});
  EXPECT_EQ(add.status, 2);
  EXPECT_NE(add.err.find("newer"), std::string::npos) << add.err;
  EXPECT_NE(add.err.find("--read-only"), std::string::npos) << add.err;
  EXPECT_EQ(Book(book, {"list"}).status, 2);
  const CliRun list = Book(book, {"--read-only", "list"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(OutputLines(list.out).size(), 1u);
  EXPECT_EQ(Book(book, {"show", "1", "--read-only", "--json"}).status, 0);
  EXPECT_EQ(Book(book, {"--read-only", "check"}).status, 0);
}

// SQLite is loaded only when a book is opened. With a broken libsqlite3.so.0 first on the
// library path (not a library at all; a library without SQLite's functions), the commands
// that open no book run as before, and a book command fails with one line that says so,
// creating no book.
TEST(BookSafety, OnlyBookCommandsNeedSqlite) {
  const TempFolder folder;
  const std::string libs = folder / "lib";
  ASSERT_EQ(mkdir(libs.c_str(), 0700), 0);
  const std::string book = folder / "b.sqlite";
  const std::vector<std::string> add = {"book", "--book", book, "add", "张三",
                                        "1988", "6",      "15", "10"};
  const std::string terms = RunCli({"terms", "2020"}).out;
  ASSERT_FALSE(terms.empty());
  struct Broken {
    std::string library;
    std::string message;
  };
  for (const Broken& broken :
       {Broken{"not a shared library\n",
               "yaoyuan-cli: cannot load the SQLite library libsqlite3.so.0: "},
        Broken{ReadFile(YAOYUAN_NOT_SQLITE),
               "yaoyuan-cli: cannot use the SQLite library libsqlite3.so.0: it has no "
               "sqlite3_open_v2\n"}}) {
    WriteFile(libs + "/libsqlite3.so.0", broken.library);
    const std::vector<std::string> environment = {"LD_LIBRARY_PATH=" + libs};
    const CliRun other = RunCli({"terms", "2020"}, "", environment);
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(other.out, terms);
    const CliRun run = RunCli(add, "", environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(OutputLines(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err.substr(0, broken.message.size()), broken.message);
    EXPECT_FALSE(FileExists(book));
  }
  EXPECT_EQ(RunCli(add).status, 0);
  EXPECT_TRUE(FileExists(book));
}

TEST(BookSafety, DefaultBookFollowsXdgDataHome) {
  const TempFolder folder;
  const std::vector<std::string> add = {"book", "add", "张三", "1988", "6", "15", "10"};
  const CliRun xdg = RunCli(add, "", {"XDG_DATA_HOME=" + folder / "data", "HOME=/nonexistent"});
  ASSERT_EQ(xdg.status, 0) << xdg.err;
  EXPECT_TRUE(FileExists(folder / "data/yaoyuan/charts.sqlite"));
  struct stat info {};
  ASSERT_EQ(stat((folder / "data/yaoyuan").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // Unset or relative: ~/.local/share.
  for (const std::string xdg_value : {"XDG_DATA_HOME=", "XDG_DATA_HOME=relative"}) {
    const CliRun home = RunCli(add, "", {xdg_value, "HOME=" + folder / "home"});
    ASSERT_EQ(home.status, 0) << home.err;
  }
  EXPECT_EQ(
      OutputLines(Book(folder / "home/.local/share/yaoyuan/charts.sqlite", {"list"}).out).size(),
      2u);
}

}  // namespace
