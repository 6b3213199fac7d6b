// SPDX-License-Identifier: MIT
// The command-line tool as a whole: help, version, and what it does with no command.
#include <gtest/gtest.h>

#include "cli/run_cli.hpp"

namespace {

using yaoyuan::testing::RunCli;

TEST(CliMain, VersionAndHelpSucceed) {
  const auto version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("yaoyuan-cli"), std::string::npos);
  const auto help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage"), std::string::npos);
}

TEST(CliMain, NoOrUnknownCommandIsOneErrorLine) {
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"frobnicate"}}) {
    const auto run = RunCli(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty());
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

}  // namespace
