// SPDX-License-Identifier: MIT
// The chart book: entries kept in one SQLite database.
//
// The database runs in WAL mode with foreign keys on; every change is one transaction, so a
// crash or a kill at any moment leaves the book as it was before or after the change. Writers
// take the write lock at the start of their transaction and wait up to a busy timeout for
// another writer to finish; after that they give up with Failure::kBusy and the book
// unchanged. The file carries this program's application id and a schema version: an older
// book is brought forward at open, a newer one is refused for writing (and may be opened
// read-only), and a file that is not a SQLite database or belongs to another program is
// refused without being written to. A change is refused, the book untouched, when SQLite's
// quick check finds its pages damaged.
//
// Reading needs nothing written: a book that cannot be written (a read-only file, a folder
// that cannot be written, a read-only file system, a full disk) is opened read-only, and when
// not even SQLite's shared-memory file can be made there, a book that was closed cleanly (no
// -wal or -journal file left with changes in it) is read as an immutable file.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "book/entry.hpp"

struct sqlite3;

namespace yaoyuan::book {

// The application id in the database header ("YAOY").
inline constexpr std::uint32_t kApplicationId = 0x59414F59;
// The schema version this program writes; older books are migrated to it at open.
int SchemaVersion();

enum class Failure {
  kBadFile,      // not a SQLite database, another program's database, not a regular file
  kNewerSchema,  // written by a newer program
  kBusy,         // another program held the book longer than the busy timeout
  kReadOnly,     // the file (or its folder) cannot be written
  kFull,         // the disk is full
  kDamaged,      // SQLite finds the pages of the file damaged
  kNoFreeId,     // every ID up to kMaxId is used or was used
  kNotFound,     // no entry of that ID
  kConflict,     // an imported ID already in the book
  kIo,           // any other failure of the database
};

// A book operation that failed; the book is as it was before it. what() is one line.
struct BookError : std::runtime_error {
  BookError(Failure failure, const std::string& message)
      : std::runtime_error(message), failure(failure) {}
  Failure failure;
  std::size_t row = 0;  // for an import: the entry (1, 2, …) that failed, or 0
};

enum class Access { kReadWrite, kReadOnly };

struct ListFilter {
  std::string tag;     // only entries with this tag (exact), or any when empty
  std::string search;  // only entries whose name, notes, a tag or birthplace hold this text
                       // (any ASCII case), or any
  // With search: also the entries born in one of these places (GeoNames ids), so that a name
  // the place table knows finds the entries stored under its other spellings and scripts.
  std::vector<std::int64_t> place_ids;
};

class Book {
 public:
  static constexpr std::chrono::milliseconds kDefaultBusyTimeout{3000};

  // Opens the book at `path`, creating it (and its folder) when it does not exist and access
  // is read-write. Throws BookError.
  static Book Open(const std::string& path, Access access = Access::kReadWrite,
                   std::chrono::milliseconds busy_timeout = kDefaultBusyTimeout);

  Book(Book&&) noexcept;
  Book& operator=(Book&&) noexcept;
  ~Book();

  const std::string& Path() const { return path_; }
  bool ReadOnly() const { return read_only_; }
  // Throws, for a book open read-only, why it cannot be written (Failure::kReadOnly, or
  // kFull when the disk is full).
  void RequireWritable() const;
  // The schema version of the file (newer than SchemaVersion() only when opened read-only).
  int FileSchemaVersion() const { return file_version_; }

  // Adds an entry (its id, created and changed are ignored) and returns its new ID: one past
  // the highest ever given, never above kMaxId (Failure::kNoFreeId).
  std::int64_t Add(const Entry& entry);
  // Entries in ID order.
  std::vector<Entry> List(const ListFilter& filter = {}) const;
  std::optional<Entry> Get(std::int64_t id) const;
  // Entries of exactly this name, in ID order.
  std::vector<Entry> FindByName(const std::string& name) const;
  // Replaces the entry of `entry.id` (its created time is kept, changed set to now).
  void Update(const Entry& entry);
  void Remove(std::int64_t id);
  // Adds all the entries in one transaction, or none. With keep_ids, an entry's id (when
  // not 0) is kept, and one already in the book is Failure::kConflict; otherwise every entry
  // gets a new ID. An id above kMaxId is Failure::kConflict. Created and changed times are
  // kept when given. Returns the IDs.
  std::vector<std::int64_t> Import(const std::vector<Entry>& entries, bool keep_ids);
  // SQLite's integrity and foreign-key checks: an empty list when the file is sound.
  std::vector<std::string> IntegrityProblems() const;

  // The database handle, for tests that need to reach under the interface.
  sqlite3* Handle() const { return db_; }

 private:
  Book(std::string path, sqlite3* db, bool read_only, int file_version);
  static Book OpenReadOnly(const std::string& path, std::chrono::milliseconds busy_timeout);
  std::int64_t Insert(const Entry& entry, bool keep_id, const std::string& now);
  // Throws Failure::kDamaged when SQLite's quick check finds the book damaged.
  void RequireSound() const;
  // The columns an entry is read from: the birthplace's as NULL in a book from before them.
  std::string_view EntryColumns() const;

  std::string path_;
  sqlite3* db_ = nullptr;
  bool read_only_ = false;
  int file_version_ = 0;
  bool places_ = true;  // the entries have the birthplace's columns
  // Why a read-only book cannot be written.
  Failure read_only_failure_ = Failure::kReadOnly;
  std::string why_read_only_ = "it is open read-only";
};

// $XDG_DATA_HOME/yaoyuan/charts.sqlite, or ~/.local/share/yaoyuan/charts.sqlite when
// XDG_DATA_HOME is unset, empty or not absolute. Throws BookError when neither it nor HOME
// gives an absolute folder.
std::string DefaultBookPath();

// The current time, UTC, as "YYYY-MM-DDTHH:MM:SSZ".
std::string NowUtc();

}  // namespace yaoyuan::book
