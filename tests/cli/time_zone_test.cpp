// SPDX-License-Identifier: MIT
// The tool's answers are zone-free: the same bytes under every host time zone, also for
// moments that a zone's clock skips or repeats (daylight-saving changes in New York, London,
// Lord Howe's half hour, Shanghai's summers of 1986 … 1991, London's all-year summer time of
// 1970).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/run_cli.hpp"

namespace {

using yaoyuan::testing::RunCli;

// The last is a rule written out (no zone file): thirteen and three quarter hours ahead.
const std::vector<std::string> kZones = {
    "UTC",           "Asia/Shanghai",       "America/New_York",
    "Europe/London", "Australia/Lord_Howe", "XST-13:45XDT,M9.5.0,M4.1.0/3"};

const std::vector<std::vector<std::string>> kCommandLines = {
    {"place", "甲子", "丙寅", "甲子", "1", "男", "--json"},
    // Zones and places named on the command line: the host's zone still never matters.
    {"chart", "1988", "6", "15", "10", "女", "--tz", "Asia/Shanghai", "--json"},
    {"chart", "2021", "3", "14", "2:30", "男", "--tz", "Europe/London", "--longitude", "0.1W"},
    {"solartime", "2020", "5", "23", "13:00", "--tz", "America/New_York", "--longitude", "74W"},
    // Clocks skip 02:00 … 03:00 in New York, 01:00 … 02:00 in London and 02:00 … 02:30 on
    // Lord Howe; they repeat an hour (half an hour) in the autumn.
    {"chart", "2021", "3", "14", "2", "男", "--json"},
    {"chart", "2021", "11", "7", "1", "女", "--json"},
    {"chart", "2021", "3", "28", "1", "--json"},
    {"chart", "2021", "10", "3", "2", "男"},
    {"chart", "2021", "4", "4", "1", "女"},
    {"chart", "1988", "4", "10", "2", "男", "--json"},  // Shanghai's summer time began
    {"chart", "1970", "6", "1", "0", "女", "--json"},   // London on summer time all year
    {"chart", "1582", "10", "15", "24", "男", "--json"},
    {"chart", "-999", "1", "1", "0", "--json"},
    {"chart", "9999", "12", "31", "24", "女", "--json"},
    {"pillars", "2021", "3", "14", "2", "--json"},
    {"pillars", "1988", "2", "4", "23"},
    {"solar", "2020", "4", "1", "--leap", "--json"},
    {"chart", "2021", "3", "14", "2", "男"},  // the square of twelve boxes
    {"chart", "1988", "4", "10", "2", "女", "--list"},
    {"chart", "--lunar", "2020", "4", "1", "--leap", "2", "男", "--json"},
    {"solar", "2033", "11", "1", "--leap"},
    {"terms", "2021", "--json"},
    {"terms", "1988"},  // Shanghai's summer time began on 10 April
    {"terms", "1970"},  // London kept summer time all year
    {"terms", "-999", "--json"},
    {"terms", "9999"},
    {"moons", "2021", "--json"},
    {"moons", "1988"},
    {"lunar", "2021", "3", "14", "--json"},  // New York's clocks skip 02:00 … 03:00
    {"lunar", "2021", "10", "3"},            // Lord Howe's skip 02:00 … 02:30
    {"lunar", "1988", "4", "10", "--json"},
    {"lunar", "1970", "6", "1"},
    {"lunar", "2033", "12", "22", "--json"},
    {"lunar", "-999", "1", "1"},
    {"lunar", "9999", "12", "31", "--json"},
};

std::string Describe(const std::vector<std::string>& args) {
  std::string text = "yaoyuan-cli";
  for (const auto& a : args)
    text += " " + a;
  return text;
}

TEST(TimeZones, TheZonesExistOnThisMachine) {
  for (const auto& zone : kZones) {
    if (zone.find('/') == std::string::npos || zone.find(',') != std::string::npos) continue;
    EXPECT_TRUE(std::filesystem::exists("/usr/share/zoneinfo/" + zone))
        << zone << " is missing: without it TZ falls back to UTC and the comparison proves nothing";
  }
}

TEST(TimeZones, OutputIsTheSameBytesUnderEveryZone) {
  for (const auto& args : kCommandLines) {
    const auto reference = RunCli(args, "", {"TZ=UTC"});
    ASSERT_EQ(reference.status, 0) << Describe(args) << "\n" << reference.err;
    ASSERT_FALSE(reference.out.empty()) << Describe(args);
    for (const auto& zone : kZones) {
      const auto run = RunCli(args, "", {"TZ=" + zone});
      EXPECT_EQ(run.status, 0) << Describe(args) << " under TZ=" << zone << "\n" << run.err;
      EXPECT_EQ(run.out, reference.out) << Describe(args) << " under TZ=" << zone;
    }
  }
}

}  // namespace
