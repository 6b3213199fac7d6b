// SPDX-License-Identifier: MIT
// Hostile command lines: every argument of every subcommand replaced by texts that are not
// what it takes, options where they do not belong, overlong and malformed bytes. Each must be
// refused with exactly one line on stderr, exit status 2 and nothing on stdout — never a
// crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/run_cli.hpp"
#include "range/chart_checks.hpp"

namespace {

using yaoyuan::testing::CliRun;
using yaoyuan::testing::RunCli;

struct Subcommand {
  const char* name;
  std::vector<std::string> valid;  // a command line that succeeds; [0] is the subcommand
  std::vector<int> values;         // the positions of its argument values (not its options)
  int last_required;               // the position of its last required argument
  int optional_sex = -1;           // position of a SEX argument, where "" means none
};

const std::vector<Subcommand>& Subcommands() {
  static const std::vector<Subcommand> list = {
      {"place", {"place", "甲子", "丙寅", "甲子", "1", "男"}, {1, 2, 3, 4, 5}, 4, 5},
      {"terms", {"terms", "2021"}, {1}, 1},
      {"lunar", {"lunar", "2020", "5", "23"}, {1, 2, 3}, 3},
      {"moons", {"moons", "2021"}, {1}, 1},
      {"pillars", {"pillars", "2020", "2", "4", "12"}, {1, 2, 3, 4}, 4},
      {"chart", {"chart", "2021", "1", "1", "0", "男"}, {1, 2, 3, 4, 5}, 4, 5},
      {"chart",
       {"chart", "--lunar", "2020", "4", "1", "--leap", "12", "女"},
       {2, 3, 4, 6, 7},
       6,
       7},
      {"chart", {"chart", "2021", "1", "1", "0", "--list"}, {1, 2, 3, 4}, 4},
      {"solar", {"solar", "2020", "4", "1", "--leap"}, {1, 2, 3}, 3},
      {"limits",
       {"limits", "1990", "2", "5", "10", "男", "--from", "2020", "--to", "2030"},
       {1, 2, 3, 4, 5, 7, 9},
       4,
       5},
      {"chart", {"chart", "2021", "1", "1", "0", "女", "--year", "2026"}, {1, 2, 3, 4, 5, 7}, 4, 5},
      {"terms", {"terms", "2021", "--script", "hant"}, {1, 3}, 1},
  };
  return list;
}

// Linux refuses to start a program with a single argument of 128 KiB or more (MAX_ARG_STRLEN,
// counting the terminating NUL), so a megabyte reaches the tool only as several arguments.
constexpr std::size_t kLongestArgument = 128 * 1024 - 1;

struct Hostile {
  const char* what;
  std::string text;
};

const std::vector<Hostile>& HostileTexts() {
  static const std::vector<Hostile> list = {
      {"a number too large for any integer type", "99999999999999999999"},
      {"a negative number too large", "-99999999999999999999"},
      {"minus zero", "-0"},
      {"a plus sign", "+5"},
      {"an exponent", "1e3"},
      {"hexadecimal", "0x10"},
      {"the empty text", ""},
      {"a space before", " 5"},
      {"a line feed after", "5\n"},
      {"a bare sign", "-"},
      {"full-width digits", "２０２１"},
      {"a fraction", "1.5"},
      {"bytes that are not UTF-8", "\xff\xfe\x80"},
      {"a UTF-8 character cut short", "\xe4\xb8"},
      {"a NUL-free control byte", "\x1b[2J"},
      {"the longest argument there can be, of digits", std::string(kLongestArgument, '7')},
      {"the longest argument there can be, of Chinese",
       [] {
         std::string s;
         while (s.size() + 3 <= kLongestArgument)
           s += "甲";
         return s;
       }()},
  };
  return list;
}

std::string Describe(const std::vector<std::string>& args) {
  std::string text = "yaoyuan-cli";
  for (const auto& a : args) {
    // Appended piece by piece: g++ 12 at -O3 reports a false -Wrestrict for a literal joined
    // to a std::string (GCC bug 105651).
    text += ' ';
    if (a.size() > 60) {
      text += '<';
      text += std::to_string(a.size());
      text += " bytes>";
    } else {
      text += '"';
      text += a;
      text += '"';
    }
  }
  return text;
}

// One refusal: one line on stderr (a short, valid UTF-8 one), status 2, stdout empty.
void ExpectRefused(const std::vector<std::string>& args, const std::string& why) {
  const CliRun run = RunCli(args);
  const std::string where = Describe(args) + " (" + why + ")";
  EXPECT_EQ(run.status, 2) << where << "\nstderr: " << run.err.substr(0, 300);
  EXPECT_TRUE(run.out.empty()) << where << "\nstdout: " << run.out.substr(0, 300);
  ASSERT_FALSE(run.err.empty()) << where;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << where << "\nstderr: " << run.err;
  EXPECT_LT(run.err.size(), 1000u) << where << ": the error line echoes the whole argument";
  EXPECT_TRUE(yaoyuan::checks::IsValidUtf8(run.err)) << where << "\nstderr: " << run.err;
}

TEST(HostileArgs, EveryValidCommandLineOfTheTableSucceeds) {
  for (const auto& command : Subcommands()) {
    const CliRun run = RunCli(command.valid);
    EXPECT_EQ(run.status, 0) << Describe(command.valid) << "\n" << run.err;
    EXPECT_FALSE(run.out.empty()) << Describe(command.valid);
  }
}

TEST(HostileArgs, AHostileWordInPlaceOfTheSubcommandIsRefused) {
  for (const auto& hostile : HostileTexts()) {
    ExpectRefused({hostile.text}, std::string(hostile.what) + " as the subcommand");
    ExpectRefused({hostile.text, "2021"}, std::string(hostile.what) + " as the subcommand");
  }
  ExpectRefused({"--frobnicate"}, "an unknown option alone");
}

// One subcommand row per test, so that CTest runs the rows side by side.
class HostileArgsByRow : public ::testing::TestWithParam<std::size_t> {};

TEST_P(HostileArgsByRow, EachArgumentReplacedByAHostileTextIsRefused) {
  const Subcommand& command = Subcommands()[GetParam()];
  for (const int i : command.values) {
    for (const auto& hostile : HostileTexts()) {
      if (i == command.optional_sex && hostile.text.empty()) continue;
      std::vector<std::string> args = command.valid;
      args[static_cast<std::size_t>(i)] = hostile.text;
      ExpectRefused(args, std::string(hostile.what) + " as argument " + std::to_string(i));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileArgsByRow,
                         ::testing::Range<std::size_t>(0, Subcommands().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& row) {
                           return std::to_string(row.param) + "_" + Subcommands()[row.param].name;
                         });

TEST(HostileArgs, OptionsAndArgumentsOutOfPlaceAreRefused) {
  for (const auto& command : Subcommands()) {
    const auto with = [&](std::vector<std::string> before, std::vector<std::string> after) {
      std::vector<std::string> args = std::move(before);
      args.insert(args.end(), command.valid.begin(), command.valid.end());
      args.insert(args.end(), after.begin(), after.end());
      return args;
    };
    std::vector<std::string> missing = command.valid;
    missing.erase(missing.begin() + command.last_required);
    ExpectRefused(missing, "an argument missing");
    ExpectRefused(with({}, {"7"}), "an extra argument");
    ExpectRefused(with({"--json"}, {}), "an option of the subcommand before it");
    ExpectRefused(with({"--frobnicate"}, {}), "an unknown option first");
    ExpectRefused(with({}, {"--frobnicate"}), "an unknown option last");
    ExpectRefused(with({}, {"-x"}), "an unknown short option");
    ExpectRefused(with({}, {"--json=maybe"}), "a value for a flag");
    ExpectRefused(with({}, {"--" + std::string(kLongestArgument - 2, 'j')}), "an overlong option");
    ExpectRefused(with({}, std::vector<std::string>(8, std::string(kLongestArgument, '9'))),
                  "a megabyte of extra arguments");
    ExpectRefused(with({"\xff"}, {}), "a non-UTF-8 word before the subcommand");
    ExpectRefused(with({command.name}, {}), "the subcommand twice");
  }
}

TEST(HostileArgs, PicturesAndBatchesThatCannotBeMadeAreRefused) {
  const std::string missing = "/nonexistent-yaoyuan-folder/sub";
  const std::vector<std::string> moment = {"chart", "2021", "1", "1", "0"};
  const auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = moment;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  ExpectRefused(with({"--png", missing + "/chart.png"}), "--png into a missing folder");
  EXPECT_FALSE(std::filesystem::exists(missing)) << "the missing folder was created";
  {
    // A folder that takes no files is no bad input but a file that cannot be written.
    // (A build without pictures refuses --png before any file is tried: bad input.)
    const CliRun run = RunCli(with({"--png", "/proc/chart.png"}));
    EXPECT_EQ(run.status, yaoyuan::testing::CliDrawsPictures() ? 1 : 2) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out.substr(0, 300);
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
  ExpectRefused(with({"--png", "/"}), "--png onto a folder");
  ExpectRefused(with({"--png", ""}), "--png of the empty name");
  ExpectRefused(with({"--png"}), "--png without a file");
  for (const char* scale : {"0", "5", "-1", "1e3", "0x2", "99999999999999999999", ""}) {
    ExpectRefused(with({"--png", missing + "/chart.png", "--scale", scale}),
                  std::string("--scale ") + scale);
  }
  ExpectRefused(with({"--scale", "2"}), "--scale without --png");
  ExpectRefused({"chart", "--batch", missing + "/moments.txt"}, "--batch of a missing file");
  ExpectRefused({"chart", "--batch", "/"}, "--batch of a folder");
  ExpectRefused({"chart", "--batch"}, "--batch without a file");
}

}  // namespace
