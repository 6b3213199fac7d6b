// SPDX-License-Identifier: MIT
// The time-zone module is loaded only when a command names a zone, from beside the program or
// from the program's module folder: a copy of the tool without it runs every other command as
// before and refuses a named zone with one line (exit 1); a broken module is refused the same
// way; the module beside the copy answers as the built tool does.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/run_cli.hpp"

namespace {

namespace fs = std::filesystem;
using yaoyuan::testing::CliRun;
using yaoyuan::testing::OutputLines;
using yaoyuan::testing::RunCli;
using yaoyuan::testing::RunProgram;

class ProgramCopy {
 public:
  ProgramCopy() {
    std::string pattern = (fs::temp_directory_path() / "yaoyuan_modules_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    fs::copy_file(YAOYUAN_CLI, program());
  }
  ~ProgramCopy() { fs::remove_all(folder_); }
  ProgramCopy(const ProgramCopy&) = delete;
  ProgramCopy& operator=(const ProgramCopy&) = delete;

  std::string program() const { return (folder_ / "yaoyuan-cli").string(); }
  fs::path module() const { return folder_ / "yaoyuan-cli-zones.so"; }

 private:
  fs::path folder_;
};

const std::vector<std::string> kNamedZone = {"pillars",         "1990", "5", "17", "23", "--tz",
                                             "America/New_York"};

TEST(ZonesModule, OnlyNamedZonesNeedIt) {
  const ProgramCopy copy;
  const std::vector<std::vector<std::string>> others = {
      {"terms", "2020"},
      {"lunar", "2020", "3", "1", "--json"},
      {"pillars", "1990", "5", "17", "23", "--tz", "-04:00"},
      {"chart", "1988", "6", "15", "10", "女", "--longitude", "87.6E"}};
  for (const auto& args : others) {
    const CliRun built = RunCli(args);
    ASSERT_EQ(built.status, 0) << built.err;
    const CliRun run = RunProgram(copy.program(), args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, built.out);
    EXPECT_EQ(run.err, "");
  }
  const CliRun named = RunProgram(copy.program(), kNamedZone);
  EXPECT_EQ(named.status, 1);
  EXPECT_EQ(named.out, "");
  ASSERT_EQ(OutputLines(named.err).size(), 1u) << named.err;
  EXPECT_EQ(named.err.rfind("yaoyuan-cli: cannot load the time-zone module \"", 0), 0u)
      << named.err;
  EXPECT_NE(named.err.find("/yaoyuan-cli-zones.so\": it is not installed"), std::string::npos)
      << named.err;
}

TEST(ZonesModule, BrokenModuleIsRefusedInOneLine) {
  const ProgramCopy copy;
  std::ofstream(copy.module()) << "not a shared library\n";
  const CliRun run = RunProgram(copy.program(), kNamedZone);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  ASSERT_EQ(OutputLines(run.err).size(), 1u) << run.err;
  EXPECT_EQ(run.err.rfind("yaoyuan-cli: cannot load the time-zone module \"", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(copy.module().string()), std::string::npos) << run.err;
}

TEST(ZonesModule, ModuleBesideTheProgramAnswers) {
  const ProgramCopy copy;
  fs::copy_file(fs::path(YAOYUAN_CLI).parent_path() / "yaoyuan-cli-zones.so", copy.module());
  for (const auto& args : {kNamedZone,
                           {"chart", "2021", "3", "14", "2:30", "男", "--tz", "America/New_York"},
                           {"pillars", "1990", "5", "17", "23", "--tz", "America/New_Yrok"}}) {
    const CliRun built = RunCli(args);
    const CliRun run = RunProgram(copy.program(), args);
    EXPECT_EQ(run.status, built.status);
    EXPECT_EQ(run.out, built.out);
    EXPECT_EQ(run.err, built.err);
  }
}

}  // namespace
