// SPDX-License-Identifier: MIT
// Ranges in messages and help have one spelling, "−999 … 9999" (U+2212 MINUS SIGN and
// U+2026 HORIZONTAL ELLIPSIS), and chart --help states the lunar years --lunar takes, which
// are the ones it accepts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/run_cli.hpp"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using yaoyuan::testing::CliRun;
using yaoyuan::testing::JoinArgs;
using yaoyuan::testing::RunCli;

// Spellings of a range other than the one: ASCII minus before a year, "from … to", "..".
void ExpectOneSpelling(const std::string& text, const std::string& context) {
  for (const char* other : {"-999", "-1000", "from -9", " to 9999", "..", " to 12", " to 30"})
    EXPECT_THAT(text, Not(HasSubstr(other))) << context;
}

struct BadRange {
  std::vector<std::string> args;
  const char* range;  // the range the message names
};

TEST(RangeMessages, BadNumbersNameTheirRangeInTheOneSpelling) {
  const BadRange cases[] = {
      {{"chart", "10000", "1", "1", "12"}, "−999 … 9999"},
      {{"chart", "-1000", "1", "1", "12"}, "−999 … 9999"},
      {{"chart", "2000", "13", "1", "12"}, "1 … 12"},
      {{"chart", "2000", "1", "1", "25"}, "0 … 24"},
      {{"pillars", "x", "1", "1", "12"}, "−999 … 9999"},
      {{"lunar", "-5000", "1", "1"}, "−999 … 9999"},
      {{"moons", "12000"}, "−999 … 9999"},
      {{"terms", "-1000"}, "−999 … 9999"},
      {{"solar", "2020", "13", "1"}, "1 … 12"},
      {{"solar", "-1001", "1", "1"}, "−1000 … 9999"},
      {{"chart", "--lunar", "-1001", "1", "1", "12"}, "−1000 … 9999"},
      {{"place", "甲子", "丙寅", "甲子", "31"}, "1 … 30"},
  };
  for (const BadRange& c : cases) {
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.status, 2) << JoinArgs(c.args);
    EXPECT_THAT(run.err, HasSubstr(c.range)) << JoinArgs(c.args) << ": " << run.err;
    // The message quotes the argument as typed; the rest is the message's own.
    std::string own = run.err;
    for (const std::string& arg : c.args) {
      std::string quoted = "\"";
      quoted += arg;
      quoted += '"';
      for (std::size_t at; (at = own.find(quoted)) != std::string::npos;)
        own.erase(at, quoted.size());
    }
    ExpectOneSpelling(own, JoinArgs(c.args) + ": " + run.err);
  }
}

TEST(RangeMessages, HelpTextsUseTheOneSpelling) {
  for (const char* command :
       {"chart", "pillars", "lunar", "moons", "terms", "solar", "place", "limits"}) {
    const CliRun run = RunCli({command, "--help"});
    EXPECT_EQ(run.status, 0) << command;
    ExpectOneSpelling(run.out, std::string(command) + " --help");
  }
}

TEST(RangeMessages, ChartHelpStatesTheLunarYearsThatLunarAccepts) {
  const CliRun help = RunCli({"chart", "--help"});
  ASSERT_EQ(help.status, 0);
  EXPECT_THAT(help.out, HasSubstr("lunar year −1000 … 9999"));
  // The ends of that range: lunar −1000's 腊月 lies in civil −999, lunar 9999's 正月 in 9999;
  // one year past either end is refused.
  EXPECT_EQ(RunCli({"chart", "--lunar", "-1000", "12", "1", "12"}).status, 0);
  EXPECT_EQ(RunCli({"chart", "--lunar", "9999", "1", "1", "12"}).status, 0);
  EXPECT_EQ(RunCli({"chart", "--lunar", "-1001", "12", "1", "12"}).status, 2);
  EXPECT_EQ(RunCli({"chart", "--lunar", "10000", "1", "1", "12"}).status, 2);
}

}  // namespace
