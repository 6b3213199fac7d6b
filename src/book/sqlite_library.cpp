// SPDX-License-Identifier: MIT
#include "book/sqlite_library.hpp"

#include <dlfcn.h>

#include <string>

#include "book/book.hpp"

namespace yaoyuan::book {

namespace {

// Function is deduced from the table field passed in, so the cast takes the exact type that
// sqlite3.h declares for it. A missing symbol throws here, so no null pointer found this way
// reaches a caller.
template <typename Function>
void Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) {
    throw BookError(Failure::kIo, std::string("cannot use the SQLite library ") + kSqliteLibrary +
                                      ": it has no " + name);
  }
}

// The handle is never passed to dlclose, which keeps the pointers in the table valid for the rest
// of the process.
SqliteFunctions Load() {
  void* library = dlopen(kSqliteLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // dlerror clears its message when read and may return null, so it is called once and its
    // result kept.
    const char* error = dlerror();
    throw BookError(Failure::kIo, std::string("cannot load the SQLite library ") + kSqliteLibrary +
                                      (error != nullptr ? std::string(": ") + error : ""));
  }
  // Each field of SqliteFunctions needs its own Find line below; a field added without one would
  // stay null and crash when called.
  SqliteFunctions f{};
  Find(library, "sqlite3_open_v2", f.open_v2);
  Find(library, "sqlite3_close_v2", f.close_v2);
  Find(library, "sqlite3_busy_timeout", f.busy_timeout);
  Find(library, "sqlite3_extended_result_codes", f.extended_result_codes);
  Find(library, "sqlite3_db_readonly", f.db_readonly);
  Find(library, "sqlite3_exec", f.exec);
  Find(library, "sqlite3_get_autocommit", f.get_autocommit);
  Find(library, "sqlite3_changes", f.changes);
  Find(library, "sqlite3_last_insert_rowid", f.last_insert_rowid);
  Find(library, "sqlite3_errstr", f.errstr);
  Find(library, "sqlite3_errmsg", f.errmsg);
  Find(library, "sqlite3_system_errno", f.system_errno);
  Find(library, "sqlite3_prepare_v2", f.prepare_v2);
  Find(library, "sqlite3_finalize", f.finalize);
  Find(library, "sqlite3_bind_text", f.bind_text);
  Find(library, "sqlite3_bind_null", f.bind_null);
  Find(library, "sqlite3_bind_int64", f.bind_int64);
  Find(library, "sqlite3_step", f.step);
  Find(library, "sqlite3_reset", f.reset);
  Find(library, "sqlite3_clear_bindings", f.clear_bindings);
  Find(library, "sqlite3_column_type", f.column_type);
  Find(library, "sqlite3_column_int64", f.column_int64);
  Find(library, "sqlite3_column_text", f.column_text);
  Find(library, "sqlite3_column_bytes", f.column_bytes);
  return f;
}

}  // namespace

const SqliteFunctions& Sqlite() {
  // The language runs this initialisation once, with other threads waiting for it. If Load throws,
  // the static stays uninitialised, so the next call runs Load again.
  static const SqliteFunctions functions = Load();
  return functions;
}

}  // namespace yaoyuan::book
