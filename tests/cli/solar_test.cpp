// SPDX-License-Identifier: MIT
// yaoyuan-cli solar: the civil date of a lunar date, in text and JSON, and one error line
// naming the reason when the lunar date does not exist.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "astro/lunar.hpp"
#include "cli/run_cli.hpp"

namespace {

using nlohmann::ordered_json;
using yaoyuan::testing::CliRun;
using yaoyuan::testing::JoinArgs;
using yaoyuan::testing::RunCli;

TEST(CliSolar, CivilDateOfALunarDate) {
  struct Case {
    std::vector<std::string> args;  // after "solar"
    int year, month, day;           // the civil date the calendar's worked examples give
  };
  const Case cases[] = {
      {{"2020", "4", "1", "--leap"}, 2020, 5, 23},
      {{"2019", "12", "30"}, 2020, 1, 24},
      {{"2020", "1", "1"}, 2020, 1, 25},
      {{"--leap", "2023", "2", "1"}, 2023, 3, 22},
      {{"2033", "11", "1", "--leap"}, 2033, 12, 22},
      {{"2033", "12", "1"}, 2034, 1, 20},  // 腊月 of lunar 2033 falls in civil 2034
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"solar"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun text = RunCli(args);
    ASSERT_EQ(text.status, 0) << JoinArgs(args) << ": " << text.err;
    char want[32];
    std::snprintf(want, sizeof want, "%d-%02d-%02d\n", c.year, c.month, c.day);
    EXPECT_EQ(text.out, want) << JoinArgs(args);
    EXPECT_EQ(text.err, "") << JoinArgs(args);
    args.push_back("--json");
    const CliRun json = RunCli(args);
    ASSERT_EQ(json.status, 0) << JoinArgs(args) << ": " << json.err;
    EXPECT_EQ(json.out,
              ordered_json(
                  {{"schema", "yaoyuan/1"}, {"year", c.year}, {"month", c.month}, {"day", c.day}})
                      .dump() +
                  "\n")
        << JoinArgs(args);
  }
}

TEST(CliSolar, AnswersReadBackThroughTheLunarCalendar) {
  // Negative years, the 1582 reform and the far future: whatever the date, GetLunar of the
  // answer is the lunar date asked for.
  struct Case {
    int year, month, day;
    bool leap;
  };
  const Case cases[] = {{-999, 1, 1, false},  {-1, 6, 15, false},   {0, 12, 29, false},
                        {1582, 9, 1, false},  {1582, 9, 20, false}, {1900, 8, 1, true},
                        {2500, 3, 10, false}, {5000, 11, 15, false}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"solar", std::to_string(c.year), std::to_string(c.month),
                                     std::to_string(c.day), "--json"};
    if (c.leap) args.push_back("--leap");
    const CliRun run = RunCli(args);
    ASSERT_EQ(run.status, 0) << JoinArgs(args) << ": " << run.err;
    const ordered_json out = ordered_json::parse(run.out);
    const yaoyuan::LunarDate lunar =
        yaoyuan::GetLunar(out["year"].get<int>(), out["month"].get<int>(), out["day"].get<int>());
    EXPECT_EQ(lunar.month, c.month) << JoinArgs(args) << " → " << run.out;
    EXPECT_EQ(lunar.day, c.day) << JoinArgs(args) << " → " << run.out;
    EXPECT_EQ(lunar.leap, c.leap) << JoinArgs(args) << " → " << run.out;
  }
}

TEST(CliSolar, LunarDatesThatDoNotExistAreOneErrorLine) {
  struct Case {
    std::vector<std::string> args;  // after "solar"
    std::string inMessage;
  };
  const Case cases[] = {
      {{"2020", "5", "1", "--leap"}, "闰五月"},         // lunar 2020 has 闰四月 only
      {{"2021", "4", "1", "--leap"}, "no leap month"},  // and 2021 none
      {{"2020", "4", "30", "--leap"}, "29 days"},       // 闰四月 2020 has 29 days
      {{"2020", "0", "1"}, "month 0"},
      {{"2020", "13", "1"}, "month 13"},
      {{"2020", "1", "0"}, "day 0"},
      {{"2020", "1", "31"}, "day 31"},
      {{"-1001", "1", "1"}, "YEAR"},
      {{"10000", "1", "1"}, "YEAR"},
      {{"-1000", "1", "1"}, "outside"},  // 正月 of lunar −1000 is in civil −1000
      {{"abc", "1", "1"}, "YEAR"},
      {{"2020", "1.5", "1"}, "MONTH"},
      {{"2020", "1", "+1"}, "DAY"},
      {{"2020", "1"}, "DAY"},
      {{"2020", "1", "1", "2"}, ""},
      {{"2020", "1", "1", "--leap=x"}, ""},
  };
  for (const Case& c : cases) {
    for (const bool json : {false, true}) {
      std::vector<std::string> args = {"solar"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      if (json) args.push_back("--json");
      const CliRun run = RunCli(args);
      EXPECT_EQ(run.status, 2) << JoinArgs(args);
      EXPECT_EQ(run.out, "") << JoinArgs(args);
      ASSERT_FALSE(run.err.empty()) << JoinArgs(args);
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << JoinArgs(args) << ": " << run.err;
      EXPECT_NE(run.err.find(c.inMessage), std::string::npos)
          << JoinArgs(args) << ": " << run.err << " lacks " << c.inMessage;
    }
  }
}

}  // namespace
