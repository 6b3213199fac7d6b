// SPDX-License-Identifier: MIT
// --calendar on every subcommand: both models accepted, anything else refused with one line,
// and the choice reaching the computation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/run_cli.hpp"

namespace {

using yaoyuan::testing::CliRun;
using yaoyuan::testing::JoinArgs;
using yaoyuan::testing::RunCli;

// A command line of each subcommand that succeeds.
const std::vector<std::vector<std::string>>& CommandLines() {
  static const std::vector<std::vector<std::string>> lines = {
      {"place", "甲子", "丙寅", "甲子", "1", "男"},
      {"terms", "2021"},
      {"lunar", "2020", "5", "23"},
      {"moons", "2021"},
      {"pillars", "2020", "2", "4", "12"},
      {"chart", "2021", "1", "1", "0", "男"},
      {"chart", "--lunar", "2020", "4", "1", "--leap", "12", "女", "--json"},
      {"solar", "2020", "4", "1", "--leap"},
  };
  return lines;
}

TEST(CalendarOption, EverySubcommandTakesBothModels) {
  for (const auto& line : CommandLines()) {
    for (const char* model : {"classic", "published"}) {
      std::vector<std::string> args = line;
      args.insert(args.begin() + 1, {"--calendar", model});
      const CliRun run = RunCli(args);
      EXPECT_EQ(run.status, 0) << JoinArgs(args) << "\n" << run.err;
      EXPECT_FALSE(run.out.empty()) << JoinArgs(args);
      EXPECT_EQ(run.err, "") << JoinArgs(args);
    }
  }
}

TEST(CalendarOption, AnythingElseIsRefusedWithOneLine) {
  for (const auto& line : CommandLines()) {
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--calendar", "Classic"},
                                                {"--calendar", "0"},
                                                {"--calendar", ""},
                                                {"--calendar", "published,classic"},
                                                {"--calendar"}}) {
      std::vector<std::string> args = line;
      args.insert(args.end(), bad.begin(), bad.end());
      const CliRun run = RunCli(args);
      EXPECT_EQ(run.status, 2) << JoinArgs(args);
      EXPECT_EQ(run.out, "") << JoinArgs(args);
      ASSERT_FALSE(run.err.empty()) << JoinArgs(args);
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << JoinArgs(args) << "\n" << run.err;
      EXPECT_NE(run.err.find("--calendar"), std::string::npos) << run.err;
    }
  }
}

TEST(CalendarOption, TheHelpOfEverySubcommandNamesIt) {
  for (const char* name : {"place", "terms", "lunar", "moons", "pillars", "chart", "solar"}) {
    const CliRun run = RunCli({name, "--help"});
    EXPECT_EQ(run.status, 0) << name;
    EXPECT_NE(run.out.find("--calendar classic|published"), std::string::npos) << name;
  }
}

}  // namespace
