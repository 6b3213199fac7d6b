// SPDX-License-Identifier: MIT
// `yaoyuan-cli lunar` and `yaoyuan-cli moons`.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/run_cli.hpp"

namespace {

using yaoyuan::testing::RunCli;

// Uses a leap and an ordinary month start, so both values of the leap flag are seen, and requires
// stderr to stay empty on success.
TEST(CliLunar, PrintsTheTextAndTheNumbersOnOneLine) {
  const auto run = RunCli({"lunar", "2020", "5", "23"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "闰四月初一 month=4 day=1 leap=true\n");
  EXPECT_TRUE(run.err.empty()) << run.err;
  EXPECT_EQ(RunCli({"lunar", "2020", "1", "25"}).out, "正月初一 month=1 day=1 leap=false\n");
}

TEST(CliLunar, PrintsJsonWithKeysInOrder) {
  const auto run = RunCli({"lunar", "2020", "5", "23", "--json"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(
      run.out,
      "{\"schema\":\"yaoyuan/1\",\"month\":4,\"day\":1,\"leap\":true,\"text\":\"闰四月初一\"}\n");
  // The flag stands before the date here, so options must be accepted ahead of the positional
  // arguments. The leap eleventh month keeps month 11 while its text says 冬月.
  const auto december = RunCli({"lunar", "--json", "2033", "12", "22"});
  EXPECT_EQ(
      december.out,
      "{\"schema\":\"yaoyuan/1\",\"month\":11,\"day\":1,\"leap\":true,\"text\":\"闰冬月初一\"}\n");
}

// The rows include both sides of the 1582 gap and two leap days: year 0 exists, and 1500 is leap
// under the Julian rule, whereas 1900-02-29 is refused in the test below.
TEST(CliLunar, AcceptsTheWholeRangeOfYearsIncludingNegativeOnes) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"lunar", "-999", "1", "1"},
                                                                {"lunar", "-5", "3", "1"},
                                                                {"lunar", "0", "2", "29"},
                                                                {"lunar", "9999", "12", "31"},
                                                                {"lunar", "1582", "10", "4"},
                                                                {"lunar", "1582", "10", "15"},
                                                                {"lunar", "1500", "2", "29"}}) {
    const auto run = RunCli(args);
    EXPECT_EQ(run.status, 0) << args[1] << "-" << args[2] << "-" << args[3] << ": " << run.err;
    EXPECT_NE(run.out.find(" month="), std::string::npos) << run.out;
  }
}

struct BadInput {
  std::vector<std::string> args;
  // Usually the name of the offending argument. The 1582 row expects the whole date instead, since
  // its year, month and day are each in range and only the combination does not exist; the
  // extra-word row expects the word itself.
  std::string named;  // a piece of the error line
};

TEST(CliLunar, RejectsDatesThatDoNotExistWithOneLine) {
  const BadInput cases[] = {
      {{"lunar", "2021", "2", "30"}, "DAY"},
      {{"lunar", "2021", "2", "29"}, "DAY"},
      {{"lunar", "1900", "2", "29"}, "DAY"},
      {{"lunar", "1582", "10", "10"}, "1582-10-10"},
      {{"lunar", "2020", "13", "1"}, "MONTH"},
      {{"lunar", "2020", "0", "1"}, "MONTH"},
      {{"lunar", "2020", "4", "31"}, "DAY"},
      {{"lunar", "x", "1", "1"}, "YEAR"},
      {{"lunar", "-1000", "1", "1"}, "YEAR"},
      {{"lunar", "10000", "1", "1"}, "YEAR"},
      {{"lunar", "2020", "1", "1.5"}, "DAY"},
      {{"lunar", "2020", "1"}, "DAY"},
      {{"lunar", "2020", "1", "1", "7"}, "7"},
      {{"moons", "abc"}, "YEAR"},
      {{"moons", "10000"}, "YEAR"},
      {{"moons", "-1000"}, "YEAR"},
      {{"moons"}, "YEAR"},
  };
  for (const BadInput& c : cases) {
    std::string shown;
    for (const auto& a : c.args)
      shown += a + " ";
    const auto run = RunCli(c.args);
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_TRUE(run.out.empty()) << shown << run.out;
    // An empty text would pass the next check, as npos equals size() - 1 once that wraps round.
    ASSERT_FALSE(run.err.empty()) << shown;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << shown << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << shown << run.err;
  }
}

TEST(CliMoons, ListsTheNewMoonsOfTheCivilYearInTimeOrder) {
  const auto run = RunCli({"moons", "2020"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines;
  // The header has no step because start moves on inside the body, to just past each line feed.
  for (std::size_t start = 0; start < run.out.size();) {
    const std::size_t end = run.out.find('\n', start);
    // Must stop the test: with npos, end + 1 would wrap to 0 and the loop would start over without
    // end.
    ASSERT_NE(end, std::string::npos);
    lines.push_back(run.out.substr(start, end - start));
    start = end + 1;
  }
  // 2020 has 12 new moons by Beijing civil date, from 2020-01-25 (正月初一) to 2020-12-15
  // (00:16, just after midnight).
  ASSERT_EQ(lines.size(), 12u) << run.out;
  EXPECT_EQ(lines.front().substr(0, 11), "2020-01-25 ");
  // The fifth new moon opens the leap fourth month, the same day the lunar test above reports as
  // day 1.
  EXPECT_EQ(lines[4].substr(0, 11), "2020-05-23 ");
  EXPECT_EQ(lines.back().substr(0, 14), "2020-12-15 00:");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Ten characters of date, a space and eight of time make 19. With this fixed, zero-padded
    // width, comparing lines as text below also compares them in time.
    EXPECT_EQ(lines[i].size(), 19u) << lines[i];
    if (i > 0) {
      EXPECT_LT(lines[i - 1], lines[i]);
    }
  }
}

TEST(CliMoons, EachNewMoonIsTheFirstDayOfALunarMonth) {
  for (const char* year : {"-999", "1582", "3001", "9999"}) {
    const auto run = RunCli({"moons", year, "--json"});
    ASSERT_EQ(run.status, 0) << year << run.err;
    const auto moons = nlohmann::json::parse(run.out);
    ASSERT_TRUE(moons.is_array());
    // Twelve lunar months take about 354 days, so a civil year has room for 12 new moons and
    // sometimes a 13th.
    EXPECT_GE(moons.size(), 12u) << year;
    EXPECT_LE(moons.size(), 13u) << year;
    double last = 0;
    for (const auto& moon : moons) {
      const double jd = moon.at("jd").get<double>();
      const std::string time = moon.at("time").get<std::string>();
      // Zero marks that no moon has been seen yet, so the first one of the year has no gap to
      // check.
      if (last != 0) {
        // The mean lunar month is about 29.53 days and real ones vary by some hours, so gaps from
        // 29.13 to 29.93 pass, while a skipped or doubled moon does not.
        EXPECT_NEAR(jd - last, 29.53, 0.4) << time;
      }
      last = jd;
      // "YYYY-MM-DD HH:MM:SS", years before 1 with a minus sign.
      const std::size_t dash = time.find('-', 1);
      // The search began at index 1 to step over a leading minus sign: in a text starting "-999-"
      // it finds index 4, the end of the year.
      ASSERT_NE(dash, std::string::npos) << time;
      const std::string y = time.substr(0, dash);
      const std::string m = time.substr(dash + 1, 2);
      const std::string d = time.substr(dash + 4, 2);
      EXPECT_EQ(std::stoi(y), std::stoi(year)) << time;
      // Feeds the printed date back through the other subcommand, so the two must agree on the
      // Beijing day of each new moon. Going through stoi and to_string drops leading zeros,
      // turning "05" into "5".
      const auto lunar =
          RunCli({"lunar", std::to_string(std::stoi(y)), std::to_string(std::stoi(m)),
                  std::to_string(std::stoi(d)), "--json"});
      ASSERT_EQ(lunar.status, 0) << time << lunar.err;
      EXPECT_EQ(nlohmann::json::parse(lunar.out).at("day"), 1) << time << " " << lunar.out;
    }
  }
}

}  // namespace
