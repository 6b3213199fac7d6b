// SPDX-License-Identifier: MIT
// A shared library that is not SQLite: put in SQLite's place to show what the book does when
// the library it loads lacks SQLite's functions.
extern "C" int YaoyuanNotSqlite() {
  return 0;
}
