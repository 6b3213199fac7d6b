// SPDX-License-Identifier: MIT
// yaoyuan-cli chart: the square by default, the listing with --list, and birth dates given in
// the lunar calendar with --lunar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart_square.hpp"
#include "chart/chart_text.hpp"
#include "cli/run_cli.hpp"

namespace {

using yaoyuan::testing::CliRun;
using yaoyuan::testing::JoinArgs;
using yaoyuan::testing::OutputLines;
using yaoyuan::testing::RunCli;

// Columns in a terminal of a text holding only ASCII and three-byte CJK characters.
std::size_t Columns(const std::string& line) {
  // The first byte of each character decides both its width and how far to step: ASCII takes one
  // column and one byte, CJK two columns and three bytes. "亥:" is four bytes but three columns.
  std::size_t columns = 0;
  for (std::size_t i = 0; i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    // Any other lead byte, such as that of a two-byte character, would make the step of three land
    // in the wrong place, so it is reported instead of silently miscounted.
    EXPECT_TRUE(lead < 0x80 || (lead & 0xF0) == 0xE0) << line;
    columns += lead < 0x80 ? 1 : 2;
    i += lead < 0x80 ? 1 : 3;
  }
  return columns;
}

// The expected text is built by calling the chart library directly with the same moment, so the
// command may add or lose nothing. The later checks look at the square itself and would catch a
// layout error that both sides share.
TEST(CliChartSquare, TextIsTheSquareOfTheChart) {
  struct Case {
    int year, month, day, hour;
    std::string sex;
  };
  // An empty sex means that the argument is left out of the command line altogether.
  const Case cases[] = {{2020, 5, 23, 13, "女"}, {2021, 1, 1, 0, ""}, {-999, 1, 1, 24, "男"}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"chart", std::to_string(c.year), std::to_string(c.month),
                                     std::to_string(c.day), std::to_string(c.hour)};
    if (!c.sex.empty()) args.push_back(c.sex);
    const CliRun run = RunCli(args);
    ASSERT_EQ(run.status, 0) << JoinArgs(args) << ": " << run.err;
    const yaoyuan::ChartView view = yaoyuan::BuildChartView(c.year, c.month, c.day, c.hour, c.sex);
    EXPECT_EQ(run.out, yaoyuan::ChartSquare(view)) << JoinArgs(args);
    // As a reader sees it: a frame of even lines holding the centre and every entry.
    const std::vector<std::string> lines = OutputLines(run.out);
    // Guards lines[0] below, the frame line against which every other width is measured.
    ASSERT_GT(lines.size(), 10u);
    for (const std::string& line : lines) {
      EXPECT_EQ(Columns(line), Columns(lines[0])) << JoinArgs(args) << ": " << line;
    }
    for (const std::string& line : OutputLines(view.centre)) {
      EXPECT_NE(run.out.find(line), std::string::npos) << JoinArgs(args) << ": " << line;
    }
    for (const std::string& text : view.texts) {
      for (const std::string& entry : OutputLines(text)) {
        // The entry must stand right after a cell's border and be followed by a space, so a longer
        // entry that merely starts with the same characters does not count.
        EXPECT_NE(run.out.find("| " + entry + " "), std::string::npos) << JoinArgs(args) << entry;
      }
    }
  }
}

TEST(CliChartSquare, ListingStaysAvailable) {
  const CliRun run = RunCli({"chart", "1984", "2", "4", "24", "男", "--list"});
  ASSERT_EQ(run.status, 0) << run.err;
  const yaoyuan::ChartView view = yaoyuan::BuildChartView(1984, 2, 4, 24, "男");
  const std::vector<std::string> lines = OutputLines(run.out);
  const std::vector<std::string> centre = OutputLines(view.centre);
  // The listing is the lines of the centre followed by one line for each of the twelve branches,
  // from 亥 round to 戌.
  ASSERT_EQ(lines.size(), centre.size() + 12) << run.out;
  EXPECT_EQ(lines[0], "1984年2月4日24点 男");
  // The first line after the centre. Four bytes are one three-byte character and the colon.
  EXPECT_EQ(lines[centre.size()].substr(0, 4), "亥:");
  EXPECT_EQ(lines.back().substr(0, 4), "戌:");
}

TEST(CliChartLunar, ChartOfALunarBirthDateIsTheChartOfItsCivilDate) {
  struct Case {
    std::vector<std::string> lunar;  // the arguments after "chart"
    std::vector<std::string> civil;  // the same chart by its civil date
  };
  // The rows put --leap before and after the date, and cross the civil new year: lunar 2019-12-30
  // is 24 January 2020. Day 1 of the leap fourth month of 2020 is 23 May, so day 29, 28 days
  // later, is 20 June.
  const Case cases[] = {
      {{"--lunar", "2020", "4", "1", "--leap", "13", "女"}, {"2020", "5", "23", "13", "女"}},
      {{"--lunar", "--leap", "2020", "4", "29", "0"}, {"2020", "6", "20", "0"}},
      {{"--lunar", "2019", "12", "30", "23", "男"}, {"2020", "1", "24", "23", "男"}},
      {{"--lunar", "2033", "12", "1", "24"}, {"2034", "1", "20", "24"}},
      {{"--lunar", "2033", "11", "1", "--leap", "7", "女"}, {"2033", "12", "22", "7", "女"}},
  };
  for (const Case& c : cases) {
    // The empty string stands for no option, which gives the square. It is not passed on, as it
    // would arrive as an extra empty argument.
    for (const char* form : {"--json", "--list", ""}) {
      std::vector<std::string> lunar = {"chart"};
      lunar.insert(lunar.end(), c.lunar.begin(), c.lunar.end());
      std::vector<std::string> civil = {"chart"};
      civil.insert(civil.end(), c.civil.begin(), c.civil.end());
      if (*form != '\0') {
        lunar.push_back(form);
        civil.push_back(form);
      }
      const CliRun byLunar = RunCli(lunar);
      const CliRun byCivil = RunCli(civil);
      ASSERT_EQ(byLunar.status, 0) << JoinArgs(lunar) << ": " << byLunar.err;
      ASSERT_EQ(byCivil.status, 0) << JoinArgs(civil) << ": " << byCivil.err;
      // The JSON's "input" is the civil date used, so even it is the same.
      EXPECT_EQ(byLunar.out, byCivil.out) << JoinArgs(lunar) << " against " << JoinArgs(civil);
    }
  }
}

TEST(CliChartLunar, BadInputIsOneErrorLineAndNoOutput) {
  struct Case {
    std::vector<std::string> args;  // after "chart"
    std::string inMessage;
  };
  // In 2020 only the fourth month is repeated, and its leap month has 29 days, so a leap fifth
  // month and a leap day 30 are both refused. The last rows are options that need or exclude
  // another: --leap without --lunar, --json with --list, --scale without --png.
  const Case cases[] = {
      {{"--lunar", "2020", "5", "1", "--leap", "0"}, "闰五月"},
      {{"--lunar", "2021", "6", "1", "--leap", "0"}, "no leap month"},
      {{"--lunar", "2020", "4", "30", "--leap", "0"}, "29 days"},
      {{"--lunar", "2020", "13", "1", "0"}, "month 13"},
      {{"--lunar", "2020", "0", "1", "0"}, "month 0"},
      {{"--lunar", "2020", "1", "31", "0"}, "day 31"},
      {{"--lunar", "2020", "1", "1", "25"}, "HOUR"},
      {{"--lunar", "2020", "1", "1", "0", "x"}, "SEX"},
      {{"--lunar", "-1000", "1", "1", "0"}, "outside"},
      {{"--lunar", "2020", "1", "1"}, ""},
      {{"2020", "5", "23", "--leap", "0"}, "--lunar"},
      {{"2020", "5", "23", "0", "--json", "--list"}, ""},
      {{"2020", "5", "23", "0", "--scale", "2"}, "--png"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"chart"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 2) << JoinArgs(args);
    EXPECT_EQ(run.out, "") << JoinArgs(args);
    // With an empty message both sides of the next comparison would be the same huge value and it
    // would pass, so this is ruled out first.
    ASSERT_FALSE(run.err.empty()) << JoinArgs(args);
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << JoinArgs(args) << ": " << run.err;
    // An empty expected text is found in any string, so those rows check only the exit status, the
    // empty output and the single line.
    EXPECT_NE(run.err.find(c.inMessage), std::string::npos) << JoinArgs(args) << ": " << run.err;
  }
}

TEST(CliChartPicture, PictureThatCannotBeMadeIsOneErrorLine) {
  // With the window built in, the missing folder is the reason; without it, the build is.
  const std::vector<std::string> args = {
      "chart", "2020", "5", "23", "0", "--png", "/nonexistent-folder-of-yaoyuan/chart.png"};
  // The extra environment setting makes Qt run without a display, so a machine with no screen does
  // not fail for that reason instead.
  const CliRun run = RunCli(args, "", {"QT_QPA_PLATFORM=offscreen"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  // Both possible reasons must name the option, so the test holds whichever way the program was
  // built.
  EXPECT_NE(run.err.find("--png"), std::string::npos) << run.err;
}

}  // namespace
