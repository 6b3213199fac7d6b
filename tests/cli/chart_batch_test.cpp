// SPDX-License-Identifier: MIT
// yaoyuan-cli chart --batch: one chart per input line, the same as single charts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/run_cli.hpp"

namespace {

using yaoyuan::testing::OutputLines;
using yaoyuan::testing::RunCli;

TEST(CliChartBatch, EachLineIsTheSingleChartAndBadLinesDoNotStopTheBatch) {
  // Besides ordinary moments these hold the edges: the last Julian day before the 1582 reform,
  // hour 24, far years at both ends, and lines with and without the sex.
  const std::vector<std::vector<std::string>> moments = {
      {"2020", "5", "23", "8", "女"},   {"1582", "10", "4", "23"},
      {"-999", "1", "1", "0", "男"},    {"2033", "12", "22", "24"},
      {"9999", "12", "31", "12", "女"}, {"2021", "2", "3", "22", "男"},
  };
  std::string input;
  for (const auto& m : moments) {
    for (std::size_t i = 0; i < m.size(); ++i)
      input += (i ? " " : "") + m[i];
    input += "\n";
  }
  // Bad lines between good ones; a CR LF line end and tabs are fine.
  input += "2020 13 1 1\n\n2021\t6\t15\t13\t男\r\n2021 2 29 1\n";
  const auto run = RunCli({"chart", "--batch", "-"}, input);
  EXPECT_EQ(run.status, 2) << run.err;
  const auto lines = OutputLines(run.out);
  // Every input line gets one output line, the empty one included, so output index and input line
  // stay in step. The count is asserted because the lines are indexed below.
  ASSERT_EQ(lines.size(), moments.size() + 4);
  for (std::size_t i = 0; i < moments.size(); ++i) {
    std::vector<std::string> args = {"chart"};
    args.insert(args.end(), moments[i].begin(), moments[i].end());
    args.push_back("--json");
    const auto single = RunCli(args);
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_EQ(lines[i] + "\n", single.out) << "line " << i + 1;
  }
  // The index counts output lines from 0 and the line number counts input from 1, so the two
  // always differ by one in the calls below.
  const auto bad = [&](std::size_t index, long line) {
    const auto object = nlohmann::json::parse(lines[index]);
    // Exactly three members means that no half-computed chart comes along with the error.
    EXPECT_EQ(object.size(), 3u) << lines[index];  // schema, error, line
    EXPECT_EQ(object.at("schema"), "yaoyuan/1") << lines[index];
    EXPECT_TRUE(object.at("error").is_string()) << lines[index];
    EXPECT_EQ(object.at("line"), line) << lines[index];
  };
  bad(moments.size(), 7);
  bad(moments.size() + 1, 8);
  // Reading the day back as 15 shows that tabs separate the fields and that the CR did not spoil
  // the line.
  EXPECT_EQ(nlohmann::json::parse(lines[moments.size() + 2]).at("input").at("day"), 15);
  bad(moments.size() + 3, 10);
}

TEST(CliChartBatch, AGoodFileExitsZeroAndAnUnreadableOneIsOneErrorLine) {
  const auto path = std::filesystem::temp_directory_path() / "yaoyuan_batch_test.txt";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the command reads it.
  std::ofstream(path) << "2021 6 15 13 男\n2000 1 1 0\n";
  const auto good = RunCli({"chart", "--batch", path.string()});
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(OutputLines(good.out).size(), 2u);
  // Also sets up the loop below: its first case names this same path and needs it to be missing.
  std::filesystem::remove(path);

  for (const auto& args : std::vector<std::vector<std::string>>{
           {"chart", "--batch", path.string()},
           {"chart", "2021", "6", "15", "13", "--batch", "-"},
           {"chart", "--batch", "-", "--list"},
           {"chart", "2021", "6", "15"},
       }) {
    // Valid input is offered in every case, so the empty output shows that the whole command was
    // refused, not merely a line of it.
    const auto run = RunCli(args, "2021 6 15 13\n");
    EXPECT_EQ(run.status, 2) << args.back();
    EXPECT_TRUE(run.out.empty()) << args.back();
    EXPECT_EQ(OutputLines(run.err).size(), 1u) << run.err;
  }
}

}  // namespace
