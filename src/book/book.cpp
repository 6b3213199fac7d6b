// SPDX-License-Identifier: MIT
#include "book/book.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <thread>
#include <utility>

#include "book/sqlite_library.hpp"

namespace yaoyuan::book {

namespace {

// Each step brings a book of version i to version i + 1 (version 0 is a new, empty file).
// Steps are only ever appended: a released step is never changed.
constexpr std::array<std::string_view, 3> kMigrations = {
    // 1: entries and their tags. The birth reading is kept as typed, one column a field;
    // AUTOINCREMENT keeps the IDs of removed entries from coming back.
    R"sql(
CREATE TABLE entry (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  lunar INTEGER NOT NULL DEFAULT 0 CHECK (lunar IN (0, 1)),
  year TEXT NOT NULL,
  month TEXT NOT NULL,
  day TEXT NOT NULL,
  leap INTEGER NOT NULL DEFAULT 0 CHECK (leap IN (0, 1)),
  time TEXT NOT NULL,
  sex TEXT NOT NULL DEFAULT '' CHECK (sex IN ('', '男', '女')),
  tz TEXT,
  longitude TEXT,
  solar_time TEXT,
  fold TEXT,
  zi TEXT,
  notes TEXT NOT NULL DEFAULT '',
  created TEXT NOT NULL,
  changed TEXT NOT NULL
);
CREATE TABLE tag (
  entry INTEGER NOT NULL REFERENCES entry(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  PRIMARY KEY (entry, name)
) WITHOUT ROWID;
)sql",
    // 2: listing by tag without a scan of every tag.
    R"sql(
CREATE INDEX tag_by_name ON tag(name, entry);
)sql",
    // 3: the birthplace the zone and longitude came from, a name and a GeoNames id together
    // or neither; older entries have none.
    R"sql(
ALTER TABLE entry ADD COLUMN place TEXT;
ALTER TABLE entry ADD COLUMN place_id INTEGER
  CHECK ((place IS NULL) = (place_id IS NULL) AND (place_id IS NULL OR place_id > 0));
)sql",
};

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

// How many changes of the book this thread is inside (a write transaction, the switch to
// WAL): a failure of SQLite there is a failure to write, anywhere else one to read.
thread_local int changes_under_way = 0;

class Changing {
 public:
  Changing() { ++changes_under_way; }
  Changing(const Changing&) = delete;
  Changing& operator=(const Changing&) = delete;
  ~Changing() { --changes_under_way; }
};

// A failure of SQLite as a BookError that says what it means for the book.
BookError SqliteFailure(sqlite3* db, int rc, const std::string& path) {
  const int primary = rc & 0xFF;
  const bool writing = changes_under_way > 0;
  const std::string book = "the book " + Quoted(path);
  const std::string cannot = (writing ? "cannot write " : "cannot read ") + book;
  switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return BookError(Failure::kBusy,
                       "the book is busy, try again: another program is changing " + Quoted(path));
    case SQLITE_FULL:
      return BookError(Failure::kFull, cannot + ": the disk is full");
    case SQLITE_READONLY:
      return BookError(Failure::kReadOnly,
                       writing ? cannot + ": it is read-only"
                               : cannot + ": SQLite cannot make its files beside it");
    case SQLITE_PERM:
      return BookError(Failure::kReadOnly, cannot + ": permission denied");
    case SQLITE_NOTADB:
      return BookError(Failure::kBadFile,
                       Quoted(path) + " is not a chart book (not a SQLite database)");
    case SQLITE_CORRUPT:
      return BookError(Failure::kDamaged, (writing ? "cannot change " + book + ": it" : book) +
                                              " is damaged (" + Sqlite().errstr(rc) + ")");
    default:
      break;
  }
  const int system = db != nullptr ? Sqlite().system_errno(db) : 0;
  if (primary == SQLITE_IOERR && system == ENOSPC) {
    return BookError(Failure::kFull, cannot + ": the disk is full");
  }
  if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && system == EROFS) {
    return BookError(Failure::kReadOnly, cannot + ": it is on a read-only file system");
  }
  if ((primary == SQLITE_CANTOPEN) && (system == EACCES || system == EPERM)) {
    return BookError(Failure::kReadOnly, "cannot open " + book + ": permission denied");
  }
  std::string why = db != nullptr ? Sqlite().errmsg(db) : Sqlite().errstr(rc);
  if (system != 0 && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN)) {
    why += std::string(" (") + std::strerror(system) + ")";
  }
  if (primary == SQLITE_IOERR) {
    const bool reading = !writing || rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ;
    return BookError(Failure::kIo,
                     (reading ? "cannot read " : "cannot write ") + book + ": " + why);
  }
  if (primary == SQLITE_CANTOPEN)
    return BookError(Failure::kIo, "cannot open " + book + ": " + why);
  return BookError(Failure::kIo, book + ": " + why);
}

// One prepared statement.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql, const std::string& path) : db_(db), path_(path) {
    const int rc =
        Sqlite().prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) throw SqliteFailure(db, rc, path);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { Sqlite().finalize(stmt_); }

  Statement& Bind(int index, std::string_view text) {
    Check(Sqlite().bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(int index, const std::string& text) {
    return Bind(index, std::string_view(text));
  }
  Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
  Statement& Bind(int index, const std::optional<std::string>& text) {
    if (!text) {
      Check(Sqlite().bind_null(stmt_, index));
      return *this;
    }
    return Bind(index, std::string_view(*text));
  }
  Statement& Bind(int index, std::int64_t value) {
    Check(Sqlite().bind_int64(stmt_, index, value));
    return *this;
  }
  Statement& Bind(int index, std::optional<std::int64_t> value) {
    if (!value) {
      Check(Sqlite().bind_null(stmt_, index));
      return *this;
    }
    return Bind(index, *value);
  }
  // Whether a row came; false when the statement is done.
  bool Step() {
    const int rc = Sqlite().step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw SqliteFailure(db_, rc, path_);
  }
  void Reset() {
    Sqlite().reset(stmt_);
    Sqlite().clear_bindings(stmt_);
  }
  std::int64_t Int(int column) const { return Sqlite().column_int64(stmt_, column); }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(Sqlite().column_text(stmt_, column));
    return text == nullptr
               ? std::string()
               : std::string(text, static_cast<std::size_t>(Sqlite().column_bytes(stmt_, column)));
  }
  std::optional<std::string> OptionalText(int column) const {
    if (Sqlite().column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
    return Text(column);
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) throw SqliteFailure(db_, rc, path_);
  }
  sqlite3* db_;
  const std::string& path_;
  sqlite3_stmt* stmt_ = nullptr;
};

void Execute(sqlite3* db, std::string_view sql, const std::string& path) {
  const std::string text(sql);
  const int rc = Sqlite().exec(db, text.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) throw SqliteFailure(db, rc, path);
}

// A write transaction: it takes the write lock at once (waiting up to the busy timeout), and
// rolls back unless committed.
class Transaction {
 public:
  Transaction(sqlite3* db, const std::string& path) : db_(db), path_(path) {
    Execute(db, "BEGIN IMMEDIATE", path);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction() {
    if (!Sqlite().get_autocommit(db_)) Sqlite().exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() { Execute(db_, "COMMIT", path_); }

 private:
  Changing changing_;
  sqlite3* db_;
  const std::string& path_;
};

std::uint32_t BigEndian32(const unsigned char* bytes) {
  // Each byte is widened before the shift, so that a high first byte is not shifted into the sign
  // bit of an int. Bytes 0, 0, 1, 2 give 258.
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// Looks at an existing file before SQLite does, so that a file of another kind is refused
// without being opened for writing. Returns false when the file does not exist.
bool CheckExistingFile(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link is judged by the file it points to, and one pointing
  // nowhere counts as a missing file.
  if (stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return false;
    throw BookError(Failure::kIo,
                    "cannot open the book " + Quoted(path) + ": " + std::strerror(errno));
  }
  if (S_ISDIR(info.st_mode)) {
    throw BookError(Failure::kBadFile, Quoted(path) + " is a folder, not a chart book");
  }
  if (!S_ISREG(info.st_mode)) {
    throw BookError(Failure::kBadFile, Quoted(path) + " is not a regular file");
  }
  if (info.st_size == 0) return true;  // a new book that was never written
  // The database header: the format string, then big-endian fields; the application id is
  // at offset 68.
  std::array<unsigned char, 100> header{};
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw BookError(Failure::kIo,
                    "cannot read the book " + Quoted(path) + ": " + std::strerror(errno));
  }
  file.read(reinterpret_cast<char*>(header.data()), header.size());
  // The explicit length keeps the closing zero byte in the comparison; without it the view would
  // end before that byte.
  constexpr std::string_view kMagic{"SQLite format 3\0", 16};
  // A file shorter than the header is refused here too, before any field is read from it.
  if (file.gcount() != static_cast<std::streamsize>(header.size()) ||
      std::string_view(reinterpret_cast<const char*>(header.data()), kMagic.size()) != kMagic) {
    throw BookError(Failure::kBadFile,
                    Quoted(path) + " is not a chart book (not a SQLite database)");
  }
  const std::uint32_t application = BigEndian32(header.data() + 68);
  // A file with no application id and no more than its first page (no table has a page of
  // its own) is an empty database, such as a killed first open leaves behind.
  const std::uint32_t pages = BigEndian32(header.data() + 28);
  // An unmarked file of one page passes, one of five pages does not. Passing is provisional:
  // MigrateBook asks SQLite whether the file is really empty.
  if (application != kApplicationId && !(application == 0 && pages <= 1)) {
    throw BookError(Failure::kBadFile,
                    Quoted(path) + " is not a chart book (a database of another program)");
  }
  return true;
}

struct BookState {
  std::int64_t application, version, objects;
};

// The identity, version and contents of the file, read in one statement and so in one read
// transaction: read one by one, they could straddle another writer's creation of the book and
// look like no chart book at all.
BookState ReadState(sqlite3* db, const std::string& path) {
  Statement read(db,
                 "SELECT (SELECT application_id FROM pragma_application_id), (SELECT user_version "
                 "FROM pragma_user_version), (SELECT count(*) FROM sqlite_master)",
                 path);
  read.Step();
  return {read.Int(0), read.Int(1), read.Int(2)};
}

// A book of version 2 lacks only the birthplace's columns: a read takes it as it is, its
// entries without places, where it cannot be brought up to date (read-only storage, another
// user's book).
constexpr std::int64_t kOldestReadAsItIs = 2;

// Brings the book to the current schema inside one write transaction, or refuses it.
// Returns the schema version of the file as found.
int MigrateBook(sqlite3* db, const std::string& path, bool writable) {
  const auto state = [&]() { return ReadState(db, path); };
  const auto refuse_foreign = [&](const BookState& s) {
    if (static_cast<std::uint32_t>(s.application) != kApplicationId &&
        !(s.application == 0 && s.version == 0 && s.objects == 0)) {
      throw BookError(Failure::kBadFile,
                      Quoted(path) + " is not a chart book (a database of another program)");
    }
  };
  auto found = state();
  refuse_foreign(found);
  // WAL mode lasts in the file; it is set once the file is known to be a chart book.
  if (writable && found.version <= SchemaVersion()) {
    const Changing changing;
    Statement journal(db, "PRAGMA journal_mode = WAL", path);
    journal.Step();
  }
  if (found.version >= SchemaVersion()) return static_cast<int>(found.version);
  if (!writable && found.version >= kOldestReadAsItIs) return static_cast<int>(found.version);
  if (!writable) {
    throw BookError(Failure::kReadOnly,
                    "cannot read the book " + Quoted(path) + ": its schema (version " +
                        std::to_string(found.version) +
                        ") must first be brought up to date where the book can be changed");
  }
  Transaction transaction(db, path);
  found = state();  // another program may have done it meanwhile
  refuse_foreign(found);
  for (auto v = found.version; v < SchemaVersion(); ++v) {
    Execute(db, kMigrations[static_cast<std::size_t>(v)], path);
  }
  Execute(db, "PRAGMA application_id = " + std::to_string(kApplicationId), path);
  Execute(db, "PRAGMA user_version = " + std::to_string(SchemaVersion()), path);
  transaction.Commit();
  return static_cast<int>(found.version);
}

// A book being created or brought up to date by another writer is busy: the creation is
// waited for, up to the busy timeout, as SQLite waits for a writer.
int MigrateWaiting(sqlite3* db, const std::string& path, bool writable,
                   std::chrono::milliseconds busy_timeout) {
  const auto give_up = std::chrono::steady_clock::now() + busy_timeout;
  while (true) {
    try {
      return MigrateBook(db, path, writable);
    } catch (const BookError& e) {
      if (e.failure != Failure::kBusy || std::chrono::steady_clock::now() >= give_up) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

struct CloseConnection {
  void operator()(sqlite3* db) const { Sqlite().close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

// `name` is the path, or a URI with SQLITE_OPEN_URI among the flags.
Connection Connect(const std::string& name, int flags, std::chrono::milliseconds busy_timeout,
                   const std::string& path) {
  sqlite3* db = nullptr;
  const int rc = Sqlite().open_v2(name.c_str(), &db, flags | SQLITE_OPEN_EXRESCODE, nullptr);
  Connection connection(db);
  if (rc != SQLITE_OK) throw SqliteFailure(db, rc, path);
  Sqlite().busy_timeout(db, static_cast<int>(busy_timeout.count()));
  Sqlite().extended_result_codes(db, 1);
  Execute(db, "PRAGMA foreign_keys = ON", path);
  return connection;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Why this process cannot change the book in place (SQLite keeps its -wal and -shm files
// beside it), or "" when it can.
std::string WhyNotWritable(const std::string& path) {
  const auto why = [](const std::string& what) {
    return errno == EROFS ? std::string("it is on a read-only file system") : what + " read-only";
  };
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return why("the file is");
  if (faccessat(AT_FDCWD, FolderOf(path).c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return why("its folder is");
  }
  return "";
}

// The file beside the book that holds changes not yet in it (a WAL or a rollback journal
// left by a writer that is still at work or was stopped), or "" when the book was closed
// cleanly and the file alone is the whole book.
std::string PendingChanges(const std::string& path) {
  for (const char* suffix : {"-wal", "-journal"}) {
    struct stat info {};
    if (stat((path + suffix).c_str(), &info) == 0 && info.st_size > 0) return path + suffix;
  }
  return "";
}

// The book as an immutable file: SQLite reads it without locks, a -wal or a -shm file.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      constexpr char kHex[] = "0123456789abcdef";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[c & 0xF];
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

constexpr std::string_view kEntryColumns =
    "id, name, lunar, year, month, day, leap, time, sex, tz, longitude, solar_time, fold, zi, "
    "notes, created, changed, place, place_id";
// The same of a book read as it is from before the birthplace's columns.
constexpr std::string_view kEntryColumnsWithoutPlace =
    "id, name, lunar, year, month, day, leap, time, sex, tz, longitude, solar_time, fold, zi, "
    "notes, created, changed, NULL, NULL";

// Whether the book's entries have the birthplace's columns (false also when it cannot be
// told: the reads that follow then say what is wrong).
bool HasPlaceColumns(sqlite3* db, const std::string& path) {
  try {
    Statement row(db, "SELECT count(*) FROM pragma_table_info('entry') WHERE name = 'place_id'",
                  path);
    return row.Step() && row.Int(0) > 0;
  } catch (const BookError&) {
    return false;
  }
}

Entry ReadEntry(const Statement& row) {
  Entry e;
  e.id = row.Int(0);
  e.name = row.Text(1);
  e.birth.lunar = row.Int(2) != 0;
  e.birth.year = row.Text(3);
  e.birth.month = row.Text(4);
  e.birth.day = row.Text(5);
  e.birth.leap = row.Int(6) != 0;
  e.birth.time = row.Text(7);
  e.birth.sex = row.Text(8);
  e.birth.tz = row.OptionalText(9);
  e.birth.longitude = row.OptionalText(10);
  e.birth.solar_time = row.OptionalText(11);
  e.birth.fold = row.OptionalText(12);
  e.birth.zi = row.OptionalText(13);
  e.notes = row.Text(14);
  e.created = row.Text(15);
  e.changed = row.Text(16);
  if (const auto place = row.OptionalText(17)) e.place = Birthplace{*place, row.Int(18)};
  return e;
}

// Binds an entry's fields to parameters ?2 … ?15 and its place to ?18 and ?19, in the order
// of kEntryColumns (the ID and the times of creation and change are each statement's own).
Statement& BindEntryFields(Statement& statement, const Entry& e) {
  return statement.Bind(2, e.name)
      .Bind(3, std::int64_t{e.birth.lunar})
      .Bind(4, e.birth.year)
      .Bind(5, e.birth.month)
      .Bind(6, e.birth.day)
      .Bind(7, std::int64_t{e.birth.leap})
      .Bind(8, e.birth.time)
      .Bind(9, e.birth.sex)
      .Bind(10, e.birth.tz)
      .Bind(11, e.birth.longitude)
      .Bind(12, e.birth.solar_time)
      .Bind(13, e.birth.fold)
      .Bind(14, e.birth.zi)
      .Bind(15, e.notes)
      .Bind(18, e.place ? std::optional<std::string>(e.place->name) : std::nullopt)
      .Bind(19, e.place ? std::optional<std::int64_t>(e.place->geonames_id) : std::nullopt);
}

}  // namespace

int SchemaVersion() {
  // Appending a step raises the version by itself: two steps make version 2.
  return static_cast<int>(kMigrations.size());
}

std::string NowUtc() {
  using namespace std::chrono;
  // Cut to whole seconds first; the time of day is then what remains after taking off the whole
  // days.
  const auto now = floor<seconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss time{now - day};
  std::array<char, 32> text{};
  // The zero-padded form, such as 2024-03-05T07:08:09Z, makes text order the same as time order
  // for four-digit years.
  std::snprintf(text.data(), text.size(), "%04d-%02u-%02uT%02ld:%02ld:%02ldZ",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<long>(time.hours().count()),
                static_cast<long>(time.minutes().count()),
                static_cast<long>(time.seconds().count()));
  return text.data();
}

std::string DefaultBookPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string folder;
  // An unset, empty or relative XDG_DATA_HOME is passed over in favour of HOME: /home/user gives
  // /home/user/.local/share/yaoyuan/charts.sqlite. The path is only put together here; no folder
  // is created.
  if (data != nullptr && data[0] == '/') {
    folder = data;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
      throw BookError(Failure::kBadFile,
                      "no folder for the book: neither XDG_DATA_HOME nor HOME is an absolute "
                      "path (give --book FILE)");
    }
    folder = std::string(home) + "/.local/share";
  }
  return folder + "/yaoyuan/charts.sqlite";
}

Book::Book(std::string path, sqlite3* db, bool read_only, int file_version)
    : path_(std::move(path)),
      db_(db),
      read_only_(read_only),
      file_version_(file_version),
      places_(HasPlaceColumns(db_, path_)) {}

std::string_view Book::EntryColumns() const {
  return places_ ? kEntryColumns : kEntryColumnsWithoutPlace;
}

Book::Book(Book&& other) noexcept
    : path_(std::move(other.path_)),
      db_(std::exchange(other.db_, nullptr)),
      read_only_(other.read_only_),
      file_version_(other.file_version_),
      places_(other.places_),
      read_only_failure_(other.read_only_failure_),
      why_read_only_(std::move(other.why_read_only_)) {}

Book& Book::operator=(Book&& other) noexcept {
  if (this != &other) {
    if (db_ != nullptr) Sqlite().close_v2(db_);
    path_ = std::move(other.path_);
    db_ = std::exchange(other.db_, nullptr);
    read_only_ = other.read_only_;
    file_version_ = other.file_version_;
    places_ = other.places_;
    read_only_failure_ = other.read_only_failure_;
    why_read_only_ = std::move(other.why_read_only_);
  }
  return *this;
}

Book::~Book() {
  if (db_ != nullptr) Sqlite().close_v2(db_);
}

Book Book::Open(const std::string& path, Access access, std::chrono::milliseconds busy_timeout) {
  if (path.empty()) throw BookError(Failure::kBadFile, "no file name for the book");
  const bool exists = CheckExistingFile(path);
  if (!exists && access == Access::kReadOnly) {
    throw BookError(Failure::kNotFound, "the book " + Quoted(path) + " does not exist");
  }
  const auto refuse_newer = [&](int file_version) {
    if (file_version > SchemaVersion() && access == Access::kReadWrite) {
      throw BookError(Failure::kNewerSchema,
                      "the book " + Quoted(path) + " has schema version " +
                          std::to_string(file_version) + ", newer than the " +
                          std::to_string(SchemaVersion()) +
                          " this program knows: it can only be read (give --read-only)");
    }
  };
  if (access == Access::kReadOnly) {
    Book book = OpenReadOnly(path, busy_timeout);
    return book;
  }
  const std::string not_writable = exists ? WhyNotWritable(path) : "";
  std::optional<BookError> first_read;
  if (not_writable.empty()) {
    Connection db = Connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busy_timeout, path);
    // SQLite opens a file it finds read-only read-only, even when asked read-write.
    if (Sqlite().db_readonly(db.get(), "main") == 0) {
      try {
        const int file_version = MigrateWaiting(db.get(), path, true, busy_timeout);
        refuse_newer(file_version);
        return Book(path, db.release(), false, file_version);
      } catch (const BookError& e) {
        // A book that can be read but not even given its shared-memory file (a full disk)
        // is still read; a change is refused with this.
        const bool reading_failed = e.failure == Failure::kFull ||
                                    e.failure == Failure::kReadOnly || e.failure == Failure::kIo;
        if (!exists || !reading_failed) throw;
        first_read = e;
      }
    }
  }
  Book book = OpenReadOnly(path, busy_timeout);
  refuse_newer(book.file_version_);
  if (first_read) {
    book.read_only_failure_ = first_read->failure;
    // The reason the read gave, after the "cannot read the book …: " it begins with.
    const std::string read = first_read->what();
    const std::string head = "cannot read the book " + Quoted(path) + ": ";
    book.why_read_only_ = read.starts_with(head) ? read.substr(head.size()) : read;
  } else {
    book.why_read_only_ = not_writable.empty() ? "the file is read-only" : not_writable;
  }
  return book;
}

// A read needs nothing written: when SQLite cannot open the book read-only as it is (no
// shared-memory file can be made beside it: a folder that cannot be written, a read-only
// file system, a full disk), a book closed cleanly is read as an immutable file.
Book Book::OpenReadOnly(const std::string& path, std::chrono::milliseconds busy_timeout) {
  Connection db = Connect(path, SQLITE_OPEN_READONLY, busy_timeout, path);
  int file_version = 0;
  try {
    file_version = MigrateWaiting(db.get(), path, false, busy_timeout);
  } catch (const BookError& e) {
    if (e.failure != Failure::kFull && e.failure != Failure::kReadOnly &&
        e.failure != Failure::kIo) {
      throw;
    }
    if (const std::string pending = PendingChanges(path); !pending.empty()) {
      // Read without them, the book would silently lack its last changes.
      const std::string why = e.what();
      const std::size_t colon = why.find("\": ");
      throw BookError(e.failure, "cannot read the book " + Quoted(path) +
                                     ": it was not closed cleanly (" + Quoted(pending) +
                                     " holds changes not yet in it), and SQLite cannot open it "
                                     "here (" +
                                     (colon == std::string::npos ? why : why.substr(colon + 3)) +
                                     ")");
    }
    db = Connect(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, busy_timeout, path);
    file_version = MigrateWaiting(db.get(), path, false, busy_timeout);
  }
  return Book(path, db.release(), true, file_version);
}

void Book::RequireWritable() const {
  if (read_only_) {
    throw BookError(read_only_failure_,
                    "cannot write the book " + Quoted(path_) + ": " + why_read_only_);
  }
}

void Book::RequireSound() const {
  Statement check(db_, "PRAGMA quick_check(1)", path_);
  if (!check.Step()) return;
  std::string problem = check.Text(0);
  if (problem == "ok") return;
  // The first problem named, without the heading that says which database it is in.
  if (problem.starts_with("*** ")) problem.erase(0, problem.find('\n') + 1);
  problem = problem.substr(0, problem.find('\n'));
  throw BookError(Failure::kDamaged,
                  "cannot change the book " + Quoted(path_) + ": it is damaged (" + problem + ")");
}

std::int64_t Book::Insert(const Entry& e, bool keep_id, const std::string& now) {
  if (!keep_id || e.id == 0) {
    // AUTOINCREMENT gives one past the highest ID ever given.
    Statement next(db_,
                   "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'entry'), "
                   "0), coalesce((SELECT max(id) FROM entry), 0))",
                   path_);
    next.Step();
    if (next.Int(0) >= kMaxId) {
      throw BookError(Failure::kNoFreeId,
                      "cannot add to the book " + Quoted(path_) + ": every ID up to " +
                          std::to_string(kMaxId) +
                          " has been given (an export imported with --new-ids into a new book "
                          "numbers the entries again)");
    }
  }
  Statement insert(
      db_,
      "INSERT INTO entry (id, name, lunar, year, month, day, leap, time, sex, tz, "
      "longitude, solar_time, fold, zi, notes, created, changed, place, place_id) VALUES "
      "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, "
      "?18, ?19)",
      path_);
  if (keep_id && e.id != 0) insert.Bind(1, e.id);
  BindEntryFields(insert, e)
      .Bind(16, e.created.empty() ? now : e.created)
      .Bind(17, e.changed.empty() ? now : e.changed);
  insert.Step();
  const std::int64_t id = Sqlite().last_insert_rowid(db_);
  Statement tag(db_, "INSERT OR IGNORE INTO tag (entry, name) VALUES (?1, ?2)", path_);
  for (const std::string& name : e.tags) {
    tag.Bind(1, id).Bind(2, name);
    tag.Step();
    tag.Reset();
  }
  return id;
}

std::int64_t Book::Add(const Entry& entry) {
  RequireWritable();
  Transaction transaction(db_, path_);
  RequireSound();
  Entry fresh = entry;
  fresh.created.clear();
  fresh.changed.clear();
  const std::int64_t id = Insert(fresh, false, NowUtc());
  transaction.Commit();
  return id;
}

std::vector<std::int64_t> Book::Import(const std::vector<Entry>& entries, bool keep_ids) {
  RequireWritable();
  Transaction transaction(db_, path_);
  RequireSound();
  const std::string now = NowUtc();
  std::vector<std::int64_t> ids;
  ids.reserve(entries.size());
  Statement exists(db_, "SELECT 1 FROM entry WHERE id = ?1", path_);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (keep_ids && e.id > kMaxId) {
      BookError error(Failure::kConflict, "ID " + std::to_string(e.id) + " is above the " +
                                              std::to_string(kMaxId) + " a book's IDs reach");
      error.row = i + 1;
      throw error;
    }
    if (keep_ids && e.id != 0) {
      exists.Bind(1, e.id);
      const bool taken = exists.Step();
      exists.Reset();
      if (taken) {
        BookError error(Failure::kConflict,
                        "ID " + std::to_string(e.id) + " is already in the book");
        error.row = i + 1;
        throw error;
      }
    }
    ids.push_back(Insert(e, keep_ids, now));
  }
  transaction.Commit();
  return ids;
}

std::vector<Entry> Book::List(const ListFilter& filter) const {
  std::string where = " WHERE 1";
  if (!filter.tag.empty()) where += " AND id IN (SELECT entry FROM tag WHERE name = ?1)";
  if (!filter.search.empty()) {
    where += " AND (instr(lower(name), lower(?2)) > 0 OR instr(lower(notes), lower(?2)) > 0 OR ";
    if (places_) where += "instr(lower(place), lower(?2)) > 0 OR ";
    where += "id IN (SELECT entry FROM tag WHERE instr(lower(name), lower(?2)) > 0)";
    if (places_ && !filter.place_ids.empty()) {
      where += " OR place_id IN (";
      for (std::size_t i = 0; i < filter.place_ids.size(); ++i)
        where += (i > 0 ? "," : "") + std::to_string(filter.place_ids[i]);
      where += ')';
    }
    where += ')';
  }
  // Everything in one read transaction, so that the tags belong to the entries read.
  Execute(db_, "BEGIN", path_);
  struct EndRead {
    sqlite3* db;
    ~EndRead() { Sqlite().exec(db, "COMMIT", nullptr, nullptr, nullptr); }
  } end{db_};
  Statement rows(
      db_, "SELECT " + std::string(EntryColumns()) + " FROM entry" + where + " ORDER BY id", path_);
  if (!filter.tag.empty()) rows.Bind(1, filter.tag);
  if (!filter.search.empty()) rows.Bind(2, filter.search);
  std::vector<Entry> entries;
  while (rows.Step())
    entries.push_back(ReadEntry(rows));
  if (entries.empty()) return entries;
  // Tags of all entries in entry order, matched to the entries in one pass.
  Statement tags(db_, "SELECT entry, name FROM tag ORDER BY entry, name", path_);
  std::size_t k = 0;
  while (tags.Step()) {
    const std::int64_t id = tags.Int(0);
    while (k < entries.size() && entries[k].id < id)
      ++k;
    if (k == entries.size()) break;
    if (entries[k].id == id) entries[k].tags.push_back(tags.Text(1));
  }
  return entries;
}

std::optional<Entry> Book::Get(std::int64_t id) const {
  Statement row(db_, "SELECT " + std::string(EntryColumns()) + " FROM entry WHERE id = ?1", path_);
  row.Bind(1, id);
  if (!row.Step()) return std::nullopt;
  Entry e = ReadEntry(row);
  Statement tags(db_, "SELECT name FROM tag WHERE entry = ?1 ORDER BY name", path_);
  tags.Bind(1, id);
  while (tags.Step())
    e.tags.push_back(tags.Text(0));
  return e;
}

// Several entries may share a name, hence a list. The comparison is exact, upper and lower case
// included.
std::vector<Entry> Book::FindByName(const std::string& name) const {
  Statement rows(db_, "SELECT id FROM entry WHERE name = ?1 ORDER BY id", path_);
  rows.Bind(1, name);
  std::vector<Entry> entries;
  while (rows.Step()) {
    // Get runs its own statements while this query is still open. An entry that is gone by then is
    // skipped.
    if (auto e = Get(rows.Int(0))) entries.push_back(std::move(*e));
  }
  return entries;
}

void Book::Update(const Entry& e) {
  RequireWritable();
  Transaction transaction(db_, path_);
  RequireSound();
  Statement update(db_,
                   "UPDATE entry SET name = ?2, lunar = ?3, year = ?4, month = ?5, day = ?6, "
                   "leap = ?7, time = ?8, sex = ?9, tz = ?10, longitude = ?11, solar_time = ?12, "
                   "fold = ?13, zi = ?14, notes = ?15, changed = ?16, place = ?18, place_id = ?19 "
                   "WHERE id = ?1",
                   path_);
  update.Bind(1, e.id);
  BindEntryFields(update, e).Bind(16, NowUtc());
  update.Step();
  if (Sqlite().changes(db_) == 0) {
    throw BookError(Failure::kNotFound, "no entry has ID " + std::to_string(e.id));
  }
  Statement clear(db_, "DELETE FROM tag WHERE entry = ?1", path_);
  clear.Bind(1, e.id);
  clear.Step();
  Statement tag(db_, "INSERT OR IGNORE INTO tag (entry, name) VALUES (?1, ?2)", path_);
  for (const std::string& name : e.tags) {
    tag.Bind(1, e.id).Bind(2, name);
    tag.Step();
    tag.Reset();
  }
  transaction.Commit();
}

void Book::Remove(std::int64_t id) {
  RequireWritable();
  Transaction transaction(db_, path_);
  RequireSound();
  Statement remove(db_, "DELETE FROM entry WHERE id = ?1", path_);
  remove.Bind(1, id);
  remove.Step();
  if (Sqlite().changes(db_) == 0) {
    throw BookError(Failure::kNotFound, "no entry has ID " + std::to_string(id));
  }
  transaction.Commit();
}

std::vector<std::string> Book::IntegrityProblems() const {
  std::vector<std::string> problems;
  Statement integrity(db_, "PRAGMA integrity_check", path_);
  while (integrity.Step()) {
    const std::string line = integrity.Text(0);
    if (line != "ok") problems.push_back(line);
  }
  Statement keys(db_, "PRAGMA foreign_key_check", path_);
  while (keys.Step()) {
    // The columns are the table, its row and the table referred to. SQLite gives no row number for
    // a WITHOUT ROWID table such as tag, and Int turns that NULL into 0.
    problems.push_back("table " + keys.Text(0) + " row " + std::to_string(keys.Int(1)) +
                       " refers to a missing row of " + keys.Text(2));
  }
  return problems;
}

}  // namespace yaoyuan::book
