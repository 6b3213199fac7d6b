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
  // Built once on the first call and shared by reference, so tests copy a line before adding to
  // it. Since each line succeeds as it stands, a refusal after adding a bad --calendar can only be
  // due to that option.
  static const std::vector<std::vector<std::string>> lines = {
      {"place", "甲子", "丙寅", "甲子", "1", "男"},
      {"terms", "2021"},
      {"lunar", "2020", "5", "23"},
      {"moons", "2021"},
      {"pillars", "2020", "2", "4", "12"},
      {"chart", "2021", "1", "1", "0", "男"},
      {"chart", "--lunar", "2020", "4", "1", "--leap", "12", "女", "--json"},
      {"solar", "2020", "4", "1", "--leap"},
      {"solartime", "1990", "7", "1", "12:00", "--longitude", "87.6"},
      {"chart", "1988", "6", "15", "10:30", "女", "--tz", "Asia/Shanghai", "--longitude", "121E"},
      {"limits", "1990", "5", "1", "12", "男", "--from", "2020", "--to", "2021"},
  };
  return lines;
}

TEST(CalendarOption, EverySubcommandTakesBothModels) {
  for (const auto& line : CommandLines()) {
    for (const char* model : {"classic", "published"}) {
      std::vector<std::string> args = line;
      // Placed right after the subcommand's name, ahead of the positional arguments. The refusal
      // test below appends the option instead, so both positions are exercised.
      args.insert(args.begin() + 1, {"--calendar", model});
      const CliRun run = RunCli(args);
      EXPECT_EQ(run.status, 0) << JoinArgs(args) << "\n" << run.err;
      EXPECT_FALSE(run.out.empty()) << JoinArgs(args);
      // Success must also be silent on the error stream; a warning about the chosen model would
      // fail here.
      EXPECT_EQ(run.err, "") << JoinArgs(args);
    }
  }
}

TEST(CalendarOption, AnythingElseIsRefusedWithOneLine) {
  for (const auto& line : CommandLines()) {
    // The values cover wrong case, a number, an empty string and a list of two valid names. The
    // last entry has no value at all, which works only because it is appended at the very end:
    // anywhere else the next argument would be taken as its value.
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
      // Must come before the newline check. For an empty string both find and size() - 1 give the
      // largest size_t, so that check would pass with no message at all.
      ASSERT_FALSE(run.err.empty()) << JoinArgs(args);
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << JoinArgs(args) << "\n" << run.err;
      EXPECT_NE(run.err.find("--calendar"), std::string::npos) << run.err;
    }
  }
}

TEST(CalendarOption, TheHelpOfEverySubcommandNamesIt) {
  for (const char* name :
       {"place", "terms", "lunar", "moons", "pillars", "chart", "solar", "limits"}) {
    const CliRun run = RunCli({name, "--help"});
    EXPECT_EQ(run.status, 0) << name;
    // The help must show both accepted values in this exact form, not just the option's name.
    EXPECT_NE(run.out.find("--calendar classic|published"), std::string::npos) << name;
  }
}

// The default is the published calendar; --calendar classic gives the first design's dates.
TEST(CalendarOption, ChoosesTheCalendarOfEveryResult) {
  struct Case {
    std::vector<std::string> args;
    std::string published, classic;  // the first line printed
  };
  // Dates on which the models start a lunar month one day apart. In 1914 the published tenth month
  // begins on 17 November and the classic one on the 18th, so the 17th is still the thirtieth of
  // the ninth month in classic. The last row asks the same the other way round. In 2057 it is
  // classic that starts a day earlier.
  const Case cases[] = {
      {{"lunar", "1914", "11", "17"},
       "十月初一 month=10 day=1 leap=false",
       "九月三十 month=9 day=30 leap=false"},
      {{"lunar", "2057", "9", "28"},
       "八月三十 month=8 day=30 leap=false",
       "九月初一 month=9 day=1 leap=false"},
      {{"solar", "1914", "10", "1"}, "1914-11-17", "1914-11-18"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> classic = c.args;
    classic.insert(classic.end(), {"--calendar", "classic"});
    std::vector<std::string> published = c.args;
    published.insert(published.end(), {"--calendar", "published"});
    const CliRun byDefault = RunCli(c.args);
    ASSERT_EQ(byDefault.status, 0) << JoinArgs(c.args) << byDefault.err;
    // Only the beginning is compared, because the output goes on after the expected text.
    EXPECT_EQ(byDefault.out.substr(0, c.published.size()), c.published) << JoinArgs(c.args);
    // Here the whole output must match, so naming the default changes nothing further down either.
    EXPECT_EQ(RunCli(published).out, byDefault.out) << JoinArgs(published);
    EXPECT_EQ(RunCli(classic).out.substr(0, c.classic.size()), c.classic) << JoinArgs(classic);
  }
  // After 1973 every instant moves with the observed ΔT (2020: by about 7 s).
  const CliRun terms = RunCli({"terms", "2020"});
  // The year's terms as a whole tell the models apart even where the civil dates agree, because
  // the printed instants differ.
  EXPECT_EQ(terms.out, RunCli({"terms", "2020", "--calendar", "published"}).out);
  EXPECT_NE(terms.out, RunCli({"terms", "2020", "--calendar", "classic"}).out);
}

}  // namespace
