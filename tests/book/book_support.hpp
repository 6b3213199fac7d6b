// SPDX-License-Identifier: MIT
// Helpers of the chart-book tests: a private folder, whole files, the book commands.
#pragma once

#include <string>
#include <vector>

#include "book/entry.hpp"
#include "cli/run_cli.hpp"

namespace yaoyuan::testing {

// A new empty folder, removed with everything in it at the end of the test.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);

// yaoyuan-cli book --book BOOK ARGS…
CliRun Book(const std::string& book, const std::vector<std::string>& args,
            const std::string& input = "");

// A civil reading of YEAR MONTH DAY HOUR [SEX].
book::Reading Civil(const std::string& year, const std::string& month, const std::string& day,
                    const std::string& time, const std::string& sex = "");

// Runs SQL on a file with SQLite directly, under the interface of the book (a failure is a
// test failure).
void RawSql(const std::string& path, const std::string& sql);

// A shell command's exit status, standard output and standard error.
CliRun Shell(const std::string& command);

// Quotes a word for the shell.
std::string ShellWord(const std::string& word);

}  // namespace yaoyuan::testing
