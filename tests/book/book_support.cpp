// SPDX-License-Identifier: MIT
#include "book/book_support.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace yaoyuan::testing {

// Gives the chart-book tests a scratch folder, file helpers, and ways to run the program, a shell
// line or raw SQL. A folder object owns its directory, so paths built from it are good only while
// it lives. Book puts a fixed prefix before its arguments and hands them to RunCli; Shell runs a
// line and reads its output back from files in a folder of its own.
TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "yaoyuan-book-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Owner rights come back first, or a folder left unwritable could not be emptied. Errors are
  // dropped, since a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  if (!file) throw std::runtime_error("cannot write " + path);
}

bool FileExists(const std::string& path) {
  // lstat does not follow links, so a dangling symbolic link counts as existing.
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

CliRun Book(const std::string& book, const std::vector<std::string>& args,
            const std::string& input) {
  std::vector<std::string> all{"book", "--book", book};
  all.insert(all.end(), args.begin(), args.end());
  return RunCli(all, input);
}

book::Reading Civil(const std::string& year, const std::string& month, const std::string& day,
                    const std::string& time, const std::string& sex) {
  book::Reading r;
  r.year = year;
  r.month = month;
  r.day = day;
  r.time = time;
  r.sex = sex;
  return r;
}

void RawSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The text is copied before it is freed, and the file closed before an assertion that may
  // return.
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::string ShellWord(const std::string& word) {
  std::string out = "'";
  for (char c : word) {
    // No escape works inside single quotes, so the word is closed and reopened: it's becomes
    // 'it'\''s'.
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

CliRun Shell(const std::string& command) {
  const TempFolder folder;
  const std::string out = folder / "out", err = folder / "err";
  const std::string line = "(" + command + ") >" + out + " 2>" + err;
  const int status = std::system(line.c_str());
  CliRun run;
  // Death by a signal becomes 128 plus its number, so SIGKILL (9) gives 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  return run;
}

}  // namespace yaoyuan::testing
