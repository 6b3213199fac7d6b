// SPDX-License-Identifier: MIT
// What every JSON output shares: "schema": "yaoyuan/1" as the first key of each object a
// consumer reads, UTF-8 by default and, with --ascii, the same value in pure ASCII.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/run_cli.hpp"

namespace {

using nlohmann::ordered_json;
using yaoyuan::testing::CliRun;
using yaoyuan::testing::JoinArgs;
using yaoyuan::testing::OutputLines;
using yaoyuan::testing::RunCli;

const std::vector<std::vector<std::string>> kJsonCommands = {
    {"chart", "2020", "5", "23", "13", "女", "--json"},
    {"chart", "1990", "2", "5", "10", "男", "--year", "2026", "--json"},
    {"pillars", "1949", "10", "1", "10", "--json"},
    {"lunar", "2020", "5", "23", "--json"},
    {"moons", "2020", "--json"},
    {"terms", "2020", "--json"},
    {"solar", "2020", "4", "1", "--leap", "--json"},
    {"place", "甲子", "丙寅", "甲子", "1", "男", "--json"},
    {"limits", "1990", "2", "5", "10", "男", "--from", "2024", "--to", "2026", "--json"},
    {"chart", "2020", "5", "23", "13", "女", "--json", "--script", "hant"},
    {"chart", "2020", "5", "23", "13:05", "女", "--tz", "Asia/Shanghai", "--json"},
    {"pillars", "1949", "10", "1", "10:30", "--longitude", "116.4", "--json"},
    {"solartime", "2020", "5", "23", "13:00", "--tz", "America/New_York", "--longitude", "-74",
     "--json"},
};

// The objects a consumer reads: the value itself, or each element of an array.
std::vector<ordered_json> Objects(const ordered_json& value) {
  if (!value.is_array()) return {value};
  return {value.begin(), value.end()};
}

bool IsAscii(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

TEST(JsonOutput, EveryObjectNamesItsSchemaFirst) {
  for (const auto& args : kJsonCommands) {
    const CliRun run = RunCli(args);
    ASSERT_EQ(run.status, 0) << JoinArgs(args) << ": " << run.err;
    for (const std::string& line : OutputLines(run.out)) {
      for (const ordered_json& object : Objects(ordered_json::parse(line))) {
        ASSERT_TRUE(object.is_object()) << JoinArgs(args);
        ASSERT_FALSE(object.empty()) << JoinArgs(args);
        EXPECT_EQ(object.begin().key(), "schema") << JoinArgs(args);
        EXPECT_EQ(object.begin().value(), "yaoyuan/1") << JoinArgs(args);
      }
    }
  }
  // A bad batch line's object too.
  const CliRun batch = RunCli({"chart", "--batch", "-"}, "2020 5 23 13 女\nnot a moment\n");
  for (const std::string& line : OutputLines(batch.out))
    EXPECT_EQ(ordered_json::parse(line).begin().key(), "schema") << line;
}

TEST(JsonOutput, AsciiEscapesTheSameValue) {
  for (auto args : kJsonCommands) {
    const CliRun utf8 = RunCli(args);
    args.push_back("--ascii");
    const CliRun ascii = RunCli(args);
    ASSERT_EQ(ascii.status, 0) << JoinArgs(args) << ": " << ascii.err;
    // UTF-8 by default: no escapes, Chinese as it is (moons and solar print no Chinese).
    EXPECT_EQ(utf8.out.find("\\u"), std::string::npos) << JoinArgs(args);
    EXPECT_TRUE(IsAscii(ascii.out)) << JoinArgs(args);
    if (!IsAscii(utf8.out)) {
      EXPECT_NE(ascii.out.find("\\u"), std::string::npos) << JoinArgs(args);
    }
    const auto utf8Lines = OutputLines(utf8.out);
    const auto asciiLines = OutputLines(ascii.out);
    ASSERT_EQ(asciiLines.size(), utf8Lines.size()) << JoinArgs(args);
    for (std::size_t i = 0; i < utf8Lines.size(); ++i) {
      EXPECT_EQ(ordered_json::parse(asciiLines[i]), ordered_json::parse(utf8Lines[i]))
          << JoinArgs(args) << " line " << i + 1;
    }
  }
}

TEST(JsonOutput, BatchLinesAreTheSameValueWithAscii) {
  // Good and bad lines, in both scripts: escaped after the script is chosen.
  const std::string input = "2020 5 23 13 女\nnot a moment\n1990 2 5 10:30 男\n";
  for (const std::string script : {"hans", "hant"}) {
    const CliRun utf8 = RunCli({"chart", "--batch", "-", "--script", script}, input);
    const CliRun ascii = RunCli({"chart", "--batch", "-", "--script", script, "--ascii"}, input);
    EXPECT_EQ(ascii.status, utf8.status) << script;
    EXPECT_TRUE(IsAscii(ascii.out)) << script;
    const auto utf8Lines = OutputLines(utf8.out);
    const auto asciiLines = OutputLines(ascii.out);
    ASSERT_EQ(utf8Lines.size(), 3u) << script;
    ASSERT_EQ(asciiLines.size(), 3u) << script;
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_EQ(ordered_json::parse(asciiLines[i]), ordered_json::parse(utf8Lines[i])) << script;
  }
}

TEST(JsonOutput, AsciiWritesCharactersPastTheBasicPlaneAsSurrogatePairs) {
  // 𠀀 (U+20000) is no pillar: the error line quotes it, and the JSON of a batch line that
  // carries it must escape it as a pair.
  const CliRun run =
      RunCli({"chart", "--batch", "-", "--ascii"}, "2020 5 23 13 \xF0\xA0\x80\x80\n");
  ASSERT_EQ(run.status, 2) << run.err;
  EXPECT_TRUE(IsAscii(run.out)) << run.out;
  EXPECT_NE(run.out.find("\\ud840\\udc00"), std::string::npos) << run.out;
}

}  // namespace
