// SPDX-License-Identifier: MIT
// SQLite, loaded when the first book is opened. No program names the SQLite library among the
// libraries it needs, so the runs that open no book (most runs of yaoyuan-cli) neither load
// nor relocate it.
#pragma once

#include <sqlite3.h>

namespace yaoyuan::book {

// The SQLite functions the book calls, each named as in SQLite without the "sqlite3_".
struct SqliteFunctions {
  decltype(&sqlite3_open_v2) open_v2;
  decltype(&sqlite3_close_v2) close_v2;
  decltype(&sqlite3_busy_timeout) busy_timeout;
  decltype(&sqlite3_extended_result_codes) extended_result_codes;
  decltype(&sqlite3_db_readonly) db_readonly;
  decltype(&sqlite3_exec) exec;
  decltype(&sqlite3_get_autocommit) get_autocommit;
  decltype(&sqlite3_changes) changes;
  decltype(&sqlite3_last_insert_rowid) last_insert_rowid;
  decltype(&sqlite3_errstr) errstr;
  decltype(&sqlite3_errmsg) errmsg;
  decltype(&sqlite3_system_errno) system_errno;
  decltype(&sqlite3_prepare_v2) prepare_v2;
  decltype(&sqlite3_finalize) finalize;
  decltype(&sqlite3_bind_text) bind_text;
  decltype(&sqlite3_bind_null) bind_null;
  decltype(&sqlite3_bind_int64) bind_int64;
  decltype(&sqlite3_step) step;
  decltype(&sqlite3_reset) reset;
  decltype(&sqlite3_clear_bindings) clear_bindings;
  decltype(&sqlite3_column_type) column_type;
  decltype(&sqlite3_column_int64) column_int64;
  decltype(&sqlite3_column_text) column_text;
  decltype(&sqlite3_column_bytes) column_bytes;
};

// The library's soname: that of SQLite 3 on every Linux system.
inline constexpr const char* kSqliteLibrary = "libsqlite3.so.0";

// SQLite's functions. The first call loads the library (through the system's library path, as
// linking it would), which stays loaded; a call made while SQLite is already in the process
// (a program that links it) gets that same library. Thread-safe. Throws BookError
// (Failure::kIo) when the library or one of the functions cannot be found; a later call tries
// again.
const SqliteFunctions& Sqlite();

}  // namespace yaoyuan::book
