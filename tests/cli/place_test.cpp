// SPDX-License-Identifier: MIT
// yaoyuan-cli place: the output formats, agreement with the core, and bad input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "chart/g12.hpp"
#include "chart/place.hpp"
#include "cli/run_cli.hpp"

namespace {

using ::testing::ElementsAre;
using yaoyuan::testing::OutputLines;
using yaoyuan::testing::RunCli;
using Json = nlohmann::ordered_json;

// Runs the place command through RunCli and checks exit status, standard output and standard
// error. Two tests pin one worked example literally, as JSON and as text. A third runs a spread of
// inputs and takes its expected values from PlaceStars and G12, so it checks that the command
// shows the library's result rather than the result itself. The rest cover an omitted sex, the
// help and refused arguments. The branch order below, starting at 亥, is shared: it is the order of
// the JSON keys, of the text lines and of the indexes G12::At takes.
const std::vector<std::string> kPalaceOrder = {"亥", "子", "丑", "寅", "卯", "辰",
                                               "巳", "午", "未", "申", "酉", "戌"};

// The sixty pillars, built by stepping stem and branch together.
std::vector<std::string> Pillars() {
  const char* stems[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
  const char* branches[] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
  std::vector<std::string> out;
  // 60 is the least common multiple of 10 and 12, so no pair repeats: k = 2 gives 丙寅 and k = 59
  // gives 癸亥. Stem and branch indexes always share parity, which is why 甲丑 (0 with 1) is not in
  // the table and can serve as a bad pillar below.
  for (int k = 0; k < 60; ++k)
    out.push_back(std::string(stems[k % 10]) + branches[k % 12]);
  return out;
}

TEST(CliPlace, ExampleAsJson) {
  const auto run = RunCli({"place", "甲子", "丙寅", "甲子", "1", "男", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.err.empty()) << run.err;
  // Must come before the next check: on empty output size() - 1 wraps round to npos, which is also
  // what find returns, and the comparison would pass.
  ASSERT_FALSE(run.out.empty());
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line";
  EXPECT_EQ(run.out.find("\\u"), std::string::npos) << "Chinese is written unescaped";
  const Json j = Json::parse(run.out);
  std::vector<std::string> keys;
  // Json is ordered_json, which keeps the order of the parsed text, so these lists test the order
  // in which the keys were written. Plain nlohmann::json would sort them.
  for (const auto& [key, value] : j.items())
    keys.push_back(key);
  EXPECT_THAT(keys, ElementsAre("schema", "life", "body", "palaces"));
  EXPECT_EQ(j["life"], "卯");
  EXPECT_EQ(j["body"], "子");
  std::vector<std::string> palaceKeys;
  for (const auto& [key, value] : j["palaces"].items())
    palaceKeys.push_back(key);
  EXPECT_EQ(palaceKeys, kPalaceOrder);
  // The comma-separated numbers form a single string in the list, not eight entries.
  EXPECT_THAT(j["palaces"]["亥"].get<std::vector<std::string>>(),
              ElementsAre("天贯(旺)", "男女", "天异", "81-90", "2,14,26,38,50,62,74,86"));
}

TEST(CliPlace, ExampleAsText) {
  const auto run = RunCli({"place", "甲子", "丙寅", "甲子", "1", "男"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = OutputLines(run.out);
  // One heading line, then one line for each of the twelve palaces.
  ASSERT_EQ(lines.size(), 13u) << run.out;
  EXPECT_EQ(lines[0], "命宫:卯 身宫:子");
  EXPECT_EQ(lines[1], "亥:天贯(旺) 男女 天异 81-90 2,14,26,38,50,62,74,86");
}

TEST(CliPlace, TextAndJsonShowWhatTheCorePlaces) {
  const auto pillars = Pillars();
  const char* sexes[] = {"男", "女", ""};
  for (std::size_t k = 0; k < 60; k += 3) {
    const std::string year = pillars[k];
    // Different multipliers keep the three pillars from moving in step, and indexing the table
    // keeps each one valid. For k = 3 the year is 丁卯, the month is entry 23, 丁亥, and the hour is
    // entry 38, 壬寅.
    const std::string month = pillars[(k * 7 + 2) % 60];
    const std::string hour = pillars[(k * 11 + 5) % 60];
    // Stays within the accepted 1 to 30: k = 27 gives day 28, and k = 30 starts again at day 1.
    const int day = static_cast<int>(k % 30) + 1;
    const std::string sex = sexes[k % 3];
    const std::string where =
        year + " " + month + " " + hour + " " + std::to_string(day) + " " + sex;

    const yaoyuan::StarMaps stars = yaoyuan::PlaceStars(year, month, hour, day, sex);
    yaoyuan::G12 want = stars.NewG12();
    // Called for its effect on want, so it has to run before the palaces are compared.
    want.G12Miao();

    std::vector<std::string> args = {"place", year, month, hour, std::to_string(day)};
    if (!sex.empty()) args.push_back(sex);
    const auto text = RunCli(args);
    // The same vector is reused, so the text run has to come before the flag is added.
    args.push_back("--json");
    const auto json = RunCli(args);
    ASSERT_EQ(text.status, 0) << where << ": " << text.err;
    ASSERT_EQ(json.status, 0) << where << ": " << json.err;

    const auto lines = OutputLines(text.out);
    // Stops the test here if lines are missing, since the loop below reads up to lines[12].
    ASSERT_EQ(lines.size(), 13u) << where;
    EXPECT_EQ(lines[0], "命宫:" + stars.Mg + " 身宫:" + stars.Sg) << where;
    const Json j = Json::parse(json.out);
    EXPECT_EQ(j["life"], stars.Mg) << where;
    EXPECT_EQ(j["body"], stars.Sg) << where;
    ASSERT_EQ(j["palaces"].size(), 12u) << where;
    for (std::size_t i = 0; i < 12; ++i) {
      std::string joined;
      // The separator goes before every entry but the first, so a palace without entries is
      // expected as just its branch and the colon.
      for (const std::string& entry : want.At(i))
        joined += (joined.empty() ? "" : " ") + entry;
      EXPECT_EQ(lines[i + 1], kPalaceOrder[i] + ":" + joined) << where;
      EXPECT_EQ(j["palaces"][kPalaceOrder[i]].get<std::vector<std::string>>(), want.At(i))
          << where << " palace " << kPalaceOrder[i];
    }
  }
}

TEST(CliPlace, OmittedSexPlacesNoLimitsAndJsonMayComeFirst) {
  const auto omitted = RunCli({"place", "--json", "癸亥", "乙丑", "壬子", "30"});
  ASSERT_EQ(omitted.status, 0) << omitted.err;
  const Json j = Json::parse(omitted.out);
  for (const auto& [branch, list] : j["palaces"].items()) {
    for (const std::string entry : list) {
      // With a sex given, entries such as 81-90 carry digits; without one, no entry in any palace
      // may.
      EXPECT_EQ(entry.find_first_of("0123456789"), std::string::npos) << branch << " " << entry;
    }
  }
  // Day 30: the body palace is the 天杖 branch, 丑 for a 丑 month.
  EXPECT_EQ(j["body"], "丑");
  // The flag after the arguments must give the same bytes as the flag before them.
  EXPECT_EQ(RunCli({"place", "癸亥", "乙丑", "壬子", "30", "--json"}).out, omitted.out);
}

TEST(CliPlace, HelpNamesTheArguments) {
  const auto help = RunCli({"place", "--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* word :
       {"YEAR_PILLAR", "MONTH_PILLAR", "HOUR_PILLAR", "LUNAR_DAY", "SEX", "--json"}) {
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
  // The general help has to mention the command too.
  EXPECT_NE(RunCli({"--help"}).out.find("place"), std::string::npos);
}

TEST(CliPlace, BadInputIsOneLineNamingTheArgument) {
  struct Case {
    std::vector<std::string> args;  // after "place"
    std::string named;              // what the message must name
  };
  // Far larger than the message limit checked below, so an error that echoed the whole argument
  // would fail.
  const std::string longText(100000, 'x');
  // Each case has one fault: a malformed argument, a missing one or a surplus one. A missing
  // argument is reported by the name of the first absent position, a surplus one by its own text.
  // A leading minus is read by position: -5 in the day's place is a bad LUNAR_DAY, while -x after
  // the day is named itself.
  const Case cases[] = {
      {{"甲丑", "丙寅", "甲子", "1"}, "YEAR_PILLAR"},
      {{"", "丙寅", "甲子", "1"}, "YEAR_PILLAR"},
      {{"甲子 ", "丙寅", "甲子", "1"}, "YEAR_PILLAR"},
      {{"子甲", "丙寅", "甲子", "1"}, "YEAR_PILLAR"},
      {{"jiazi", "丙寅", "甲子", "1"}, "YEAR_PILLAR"},
      {{"\xFF\xFE", "丙寅", "甲子", "1"}, "YEAR_PILLAR"},
      {{longText, "丙寅", "甲子", "1"}, "YEAR_PILLAR"},
      {{"甲子", "丙丑", "甲子", "1"}, "MONTH_PILLAR"},
      {{"甲子", "寅", "甲子", "1"}, "MONTH_PILLAR"},
      {{"甲子", "丙寅", "子", "1"}, "HOUR_PILLAR"},
      {{"甲子", "丙寅", "甲子甲子", "1"}, "HOUR_PILLAR"},
      {{"甲子", "丙寅", "甲子", "0"}, "LUNAR_DAY"},
      {{"甲子", "丙寅", "甲子", "31"}, "LUNAR_DAY"},
      {{"甲子", "丙寅", "甲子", "-5"}, "LUNAR_DAY"},
      {{"甲子", "丙寅", "甲子", "-0"}, "LUNAR_DAY"},
      {{"甲子", "丙寅", "甲子", "+5"}, "LUNAR_DAY"},
      {{"甲子", "丙寅", "甲子", "1.5"}, "LUNAR_DAY"},
      {{"甲子", "丙寅", "甲子", "1e1"}, "LUNAR_DAY"},
      {{"甲子", "丙寅", "甲子", "x"}, "LUNAR_DAY"},
      {{"甲子", "丙寅", "甲子", ""}, "LUNAR_DAY"},
      {{"甲子", "丙寅", "甲子", "99999999999999999999"}, "LUNAR_DAY"},
      {{"甲子", "丙寅", "甲子", "1", "x"}, "SEX"},
      {{"甲子", "丙寅", "甲子", "1", "男女"}, "SEX"},
      {{"甲子", "丙寅", "甲子", "1", "M"}, "SEX"},
      {{}, "YEAR_PILLAR"},
      {{"甲子"}, "MONTH_PILLAR"},
      {{"甲子", "丙寅"}, "HOUR_PILLAR"},
      {{"甲子", "丙寅", "甲子"}, "LUNAR_DAY"},
      {{"甲子", "丙寅", "甲子", "1", "男", "女"}, "女"},
      {{"甲子", "丙寅", "甲子", "1", "男", "--bogus"}, "--bogus"},
      {{"甲子", "丙寅", "甲子", "1", "-x"}, "-x"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"place"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string shown;
    // Appended piece by piece: g++ 12 at -O3 reports a false -Wrestrict for a literal joined
    // to a std::string (GCC bug 105651).
    for (const auto& a : c.args) {
      shown += '[';
      // Cuts by bytes to keep failure messages short; a pillar takes 6 bytes in UTF-8.
      shown += a.substr(0, 20);
      shown += ']';
    }
    // The second pass adds the flag to the same arguments: errors stay one plain line on standard
    // error, with nothing on standard output, even when JSON was asked for.
    for (bool json : {false, true}) {
      if (json) args.push_back("--json");
      const auto run = RunCli(args);
      EXPECT_EQ(run.status, 2) << shown;
      EXPECT_TRUE(run.out.empty()) << shown << " wrote " << run.out;
      ASSERT_FALSE(run.err.empty()) << shown;
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << shown << ": " << run.err;
      EXPECT_LT(run.err.size(), 400u) << shown;
      EXPECT_NE(run.err.find(c.named), std::string::npos) << shown << ": " << run.err;
    }
  }
}

}  // namespace
