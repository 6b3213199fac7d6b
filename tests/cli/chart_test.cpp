// SPDX-License-Identifier: MIT
// yaoyuan-cli pillars and yaoyuan-cli chart: the same answers as the engine, in the
// documented forms, and one error line for bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart_text.hpp"
#include "cli/run_cli.hpp"
#include "ganzhi/gz.hpp"

namespace {

using nlohmann::ordered_json;
using yaoyuan::testing::CliRun;
using yaoyuan::testing::JoinArgs;
using yaoyuan::testing::OutputLines;
using yaoyuan::testing::RunCli;

// The nlohmann ordered_json type keeps keys in the order the text had them, so this returns the
// printed order. The sorted json type would return alphabetical keys and make the order checks
// below meaningless.
std::vector<std::string> Keys(const ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items())
    keys.push_back(item.key());
  return keys;
}

// Expected pillars come from calling NewGanZhi directly, so a failure here points at argument
// handling or printing rather than at the calendar arithmetic. The closing check compares 14
// bytes: two pillars of two three-byte characters, each followed by one space.
TEST(CliPillars, TextAndJson) {
  struct Case {
    int year, month, day, hour;
  };
  // Besides ordinary dates, the rows take hour 24, which is accepted as well as 0, the lowest
  // accepted year, -999, and the last hour of 1582-10-04, the day before the calendar gap.
  const Case cases[] = {
      {2020, 2, 10, 12}, {2020, 2, 4, 10}, {2000, 12, 31, 24}, {-999, 1, 1, 0}, {1582, 10, 4, 23}};
  for (const Case& c : cases) {
    const std::vector<std::string> args = {std::to_string(c.year), std::to_string(c.month),
                                           std::to_string(c.day), std::to_string(c.hour)};
    const yaoyuan::GanZhi p = yaoyuan::NewGanZhi(c.year, c.month, c.day, c.hour);
    std::vector<std::string> command = {"pillars"};
    command.insert(command.end(), args.begin(), args.end());
    const CliRun text = RunCli(command);
    EXPECT_EQ(text.status, 0) << JoinArgs(args) << ": " << text.err;
    EXPECT_EQ(text.out, p.YGZ + " " + p.MGZ + " " + p.DGZ + " " + p.HGZ + "\n") << JoinArgs(args);
    // The flag is added to the same vector, so the text run and the JSON run are given identical
    // dates.
    command.push_back("--json");
    const CliRun json = RunCli(command);
    EXPECT_EQ(json.status, 0) << JoinArgs(args) << ": " << json.err;
    // The raw bytes are compared without parsing, which fixes key order, the absence of spaces and
    // the single final newline as well as the values.
    EXPECT_EQ(json.out, "{\"schema\":\"yaoyuan/1\",\"year\":\"" + p.YGZ + "\",\"month\":\"" +
                            p.MGZ + "\",\"day\":\"" + p.DGZ + "\",\"hour\":\"" + p.HGZ + "\"}\n")
        << JoinArgs(args);
  }
  // After 立春 2020: a 庚子 year and its 戊寅 month.
  EXPECT_EQ(RunCli({"pillars", "2020", "2", "10", "12"}).out.substr(0, 14), "庚子 戊寅 ");
}

TEST(CliChart, JsonHoldsTheWholeChartInTheDocumentedOrder) {
  struct Case {
    int year, month, day, hour;
    std::string sex;
  };
  const Case cases[] = {
      {2020, 5, 23, 13, "女"}, {2021, 1, 1, 0, ""}, {2000, 12, 31, 24, "男"}, {-5, 3, 1, 1, "男"}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"chart", std::to_string(c.year), std::to_string(c.month),
                                     std::to_string(c.day), std::to_string(c.hour)};
    // A chart without a sex is asked for by leaving the word out, yet the output must still carry
    // "sex":"" because the input check below compares against c.sex.
    if (!c.sex.empty()) args.push_back(c.sex);
    args.push_back("--json");
    const CliRun run = RunCli(args);
    ASSERT_EQ(run.status, 0) << JoinArgs(args) << ": " << run.err;
    // The first line feed must be the last byte, so the whole chart is one line that a consumer
    // can read with a single line read.
    ASSERT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line: " << run.out;
    const ordered_json out = ordered_json::parse(run.out);
    const yaoyuan::ChartView view = yaoyuan::BuildChartView(c.year, c.month, c.day, c.hour, c.sex);
    const yaoyuan::Yaoyuan& chart = view.record;

    EXPECT_EQ(Keys(out), (std::vector<std::string>{"schema", "input", "pillars", "lunar", "life",
                                                   "body", "palaces", "boxes", "centre"}))
        << JoinArgs(args);
    // Both sides are compared as dumped text, so the order of the inner keys counts along with
    // their values. Hour 24 and negative years must come back as they were given, not normalised
    // to another date.
    EXPECT_EQ(out["input"].dump(), ordered_json({{"year", c.year},
                                                 {"month", c.month},
                                                 {"day", c.day},
                                                 {"hour", c.hour},
                                                 {"sex", c.sex}})
                                       .dump())
        << JoinArgs(args);
    EXPECT_EQ(
        out["pillars"].dump(),
        ordered_json(
            {{"year", chart.Ygz}, {"month", chart.Mgz}, {"day", chart.Dgz}, {"hour", chart.Hgz}})
            .dump())
        << JoinArgs(args);
    // The numbers come from view.lunar but the text from chart.Moons, so this also holds the two
    // descriptions of the lunar date side by side in one object.
    EXPECT_EQ(out["lunar"].dump(), ordered_json({{"month", view.lunar.month},
                                                 {"day", view.lunar.day},
                                                 {"leap", view.lunar.leap},
                                                 {"text", chart.Moons}})
                                       .dump())
        << JoinArgs(args);
    EXPECT_EQ(out["life"], chart.Mg) << JoinArgs(args);
    EXPECT_EQ(out["body"], chart.Sg) << JoinArgs(args);
    // This object runs from 亥, the order of kPalaceBranches, while the "boxes" array starts at 寅.
    // Code that reads both must match them by branch and not by position.
    EXPECT_EQ(Keys(out["palaces"]), (std::vector<std::string>{"亥", "子", "丑", "寅", "卯", "辰",
                                                              "巳", "午", "未", "申", "酉", "戌"}))
        << JoinArgs(args);
    // Index i means the same palace in kPalaceBranches and in view.palaces, so reordering one
    // without the other breaks this loop. Entries are compared in their listed order here, unlike
    // in the boxes test, which sorts them.
    for (std::size_t i = 0; i < yaoyuan::kPalaceBranches.size(); ++i) {
      const std::string branch(yaoyuan::kPalaceBranches[i]);
      EXPECT_EQ(out["palaces"][branch].get<std::vector<std::string>>(), view.palaces.At(i))
          << JoinArgs(args) << " " << branch;
    }
    EXPECT_EQ(out["centre"], view.centre) << JoinArgs(args);
  }
  // The design's worked leap month.
  const ordered_json leap =
      ordered_json::parse(RunCli({"chart", "2020", "5", "23", "0", "--json"}).out);
  // A leap month keeps the number of the month it repeats, so only "leap" tells this first day of
  // the second fourth month from that of the first.
  EXPECT_EQ(leap["lunar"].dump(), R"({"month":4,"day":1,"leap":true,"text":"闰四月初一"})");
}

// A box's entries as the palace list writes them: each star with its brightness in brackets,
// the palace name, the decade "from-to" and the minor ages "a,b,…".
std::vector<std::string> EntriesOfBox(const ordered_json& box) {
  // Appended piece by piece: g++ 12 at -O3 reports a false -Wrestrict for a literal joined to
  // a std::string (GCC bug 105651).
  std::vector<std::string> entries;
  for (const ordered_json& star : box["stars"]) {
    std::string entry = star["name"];
    // An ungraded star has null brightness and is written as its bare name, without empty
    // brackets.
    if (!star["brightness"].is_null()) {
      entry += '(';
      entry += star["brightness"].get<std::string>();
      entry += ')';
    }
    entries.push_back(entry);
  }
  // Converting a JSON null to std::string throws in nlohmann, so the null check has to come first.
  if (!box["palace"].is_null()) entries.push_back(box["palace"]);
  if (!box["decade"].is_null()) {
    std::string decade = std::to_string(box["decade"][0].get<int>());
    decade += '-';
    decade += std::to_string(box["decade"][1].get<int>());
    entries.push_back(decade);
  }
  std::string ages;
  for (const ordered_json& age : box["minor_ages"]) {
    // The comma goes in only once something has been written, so ages 2, 14 and 26 become
    // "2,14,26" with none at either end.
    if (!ages.empty()) ages += ',';
    ages += std::to_string(age.get<int>());
  }
  // A box without minor ages adds no entry; pushing an empty string would make the list one longer
  // than the palace list.
  if (!ages.empty()) entries.push_back(ages);
  // The box groups its entries by kind, so its order need not be that of the palace list. The
  // caller sorts its own copy too, and the comparison then ignores order but still notices a
  // missing, extra or repeated entry.
  std::sort(entries.begin(), entries.end());
  return entries;
}

// "boxes" is "palaces" typed: each box holds the entries of its palace list and nothing else,
// in square order, with the life and body palaces flagged once each.
TEST(CliChart, BoxesArePalacesTypedInSquareOrder) {
  // The last row gives the first day of the leap fourth month of 2020, which is 2020-05-23, so it
  // reaches the first row's day through the lunar form. In the hant row both views come from one
  // output, so they must be converted to the same script.
  const std::vector<std::vector<std::string>> charts = {
      {"chart", "2020", "5", "23", "13", "女", "--json"},
      {"chart", "1949", "10", "1", "10", "男", "--json"},
      {"chart", "2021", "1", "1", "0", "--json"},  // no sex: no limits
      {"chart", "-999", "1", "1", "0", "男", "--json"},
      {"chart", "2020", "5", "23", "13", "女", "--json", "--script", "hant"},
      {"chart", "--lunar", "2020", "4", "1", "--leap", "13", "女", "--json"},
  };
  // The square read clockwise from its bottom-left corner.
  const std::vector<std::string> square = {"寅", "卯", "辰", "巳", "午", "未",
                                           "申", "酉", "戌", "亥", "子", "丑"};
  for (const auto& args : charts) {
    const CliRun run = RunCli(args);
    ASSERT_EQ(run.status, 0) << JoinArgs(args) << ": " << run.err;
    const ordered_json out = ordered_json::parse(run.out);
    const ordered_json& boxes = out["boxes"];
    ASSERT_TRUE(boxes.is_array()) << JoinArgs(args);
    ASSERT_EQ(boxes.size(), 12u) << JoinArgs(args);
    // Counting is needed because the per-box checks only compare flags with out["life"] and
    // out["body"]. If one of those named no branch of the square, every flag would be false and
    // still match; the count of 0 would then fail.
    int lifes = 0, bodies = 0;
    const bool withSex = out["input"]["sex"] != "";
    for (std::size_t k = 0; k < 12; ++k) {
      const ordered_json& box = boxes[k];
      const std::string where = JoinArgs(args) + " box " + square[k];
      // All seven keys must be present in every box, so a value that does not apply shows up as
      // null or empty and not as a missing key.
      EXPECT_EQ(Keys(box), (std::vector<std::string>{"branch", "palace", "stars", "decade",
                                                     "minor_ages", "life", "body"}))
          << where;
      EXPECT_EQ(box["branch"], square[k]) << where;
      std::vector<std::string> listed = out["palaces"][square[k]];
      std::sort(listed.begin(), listed.end());
      EXPECT_EQ(EntriesOfBox(box), listed) << where;
      EXPECT_EQ(box["life"], out["life"] == square[k]) << where;
      EXPECT_EQ(box["body"], out["body"] == square[k]) << where;
      lifes += box["life"].get<bool>();
      bodies += box["body"].get<bool>();
      if (withSex) {
        // A decade spans ten years; a palace's minor ages are eight, twelve years apart.
        ASSERT_TRUE(box["decade"].is_array()) << where;
        // Both ends are included, so 31 to 40 covers ten years although the difference is 9.
        EXPECT_EQ(box["decade"][1].get<int>() - box["decade"][0].get<int>(), 9) << where;
        // The size is asserted before the loop because the loop indexes elements 0 to 7.
        ASSERT_EQ(box["minor_ages"].size(), 8u) << where;
        for (std::size_t i = 1; i < 8; ++i)
          EXPECT_EQ(box["minor_ages"][i].get<int>() - box["minor_ages"][i - 1].get<int>(), 12);
      } else {
        // The direction of the limits depends on the sex, so a chart without one has no decades
        // and no minor ages in any box.
        EXPECT_TRUE(box["decade"].is_null()) << where;
        EXPECT_TRUE(box["minor_ages"].empty()) << where;
      }
    }
    EXPECT_EQ(lifes, 1) << JoinArgs(args);
    EXPECT_EQ(bodies, 1) << JoinArgs(args);
  }
  // Worked by hand for 2020-05-23 13 女: a 庚 (yang) year and a woman, so the decades run
  // backward from the body palace 酉 (1-10) and reach 午 fourth (31-40); the minor limits run
  // forward from the life palace 巳 (1, 13, …), so 午 holds 2, 14, …, 86. In 午 the school's
  // table grades 天虚 庙 and 天刃 旺.
  const ordered_json worked =
      ordered_json::parse(RunCli({"chart", "2020", "5", "23", "13", "女", "--json"}).out);
  // Counting from 寅 as 0, 巳 is 3, 午 is 4 and 酉 is 7.
  const ordered_json& wu = worked["boxes"][4];
  EXPECT_EQ(wu["branch"], "午");
  // Going backward from 酉 at 1-10, 申 takes 11-20, 未 21-30 and 午 31-40.
  EXPECT_EQ(wu["decade"].dump(), "[31,40]");
  EXPECT_EQ(wu["minor_ages"].dump(), "[2,14,26,38,50,62,74,86]");
  EXPECT_EQ(worked["boxes"][3]["life"], true);  // 巳
  EXPECT_EQ(worked["boxes"][7]["body"], true);  // 酉
  // The loop checks a grade only when it meets one of the two names, so without this count a box
  // lacking both stars would pass.
  int graded = 0;
  for (const ordered_json& star : wu["stars"]) {
    if (star["name"] == "天虚" || star["name"] == "天刃") {
      EXPECT_EQ(star["brightness"], star["name"] == "天虚" ? "庙" : "旺");
      ++graded;
    }
  }
  EXPECT_EQ(graded, 2) << wu.dump();
}

TEST(CliChart, ListingIsTheCentreThenOneLinePerPalace) {
  const CliRun run = RunCli({"chart", "1984", "2", "4", "24", "男", "--list"});
  ASSERT_EQ(run.status, 0) << run.err;
  const yaoyuan::ChartView view = yaoyuan::BuildChartView(1984, 2, 4, 24, "男");
  const std::vector<std::string> centre = OutputLines(view.centre);
  const std::vector<std::string> lines = OutputLines(run.out);
  // Stops the test on a wrong line count, since the loops below index lines by the size of the
  // centre plus the palace number.
  ASSERT_EQ(lines.size(), centre.size() + 12) << run.out;
  ASSERT_EQ(run.out.back(), '\n');
  for (std::size_t i = 0; i < centre.size(); ++i)
    EXPECT_EQ(lines[i], centre[i]);
  // Hour 24 is printed as given and the date does not roll over to 5 February.
  EXPECT_EQ(lines[0], "1984年2月4日24点 男");
  for (std::size_t i = 0; i < 12; ++i) {
    // No space follows the colon and single spaces separate the entries, so a palace with no
    // entries would be just its branch and the colon.
    std::string expected = std::string(yaoyuan::kPalaceBranches[i]) + ":";
    const auto& entries = view.palaces.At(i);
    for (std::size_t k = 0; k < entries.size(); ++k)
      expected += (k > 0 ? " " : "") + entries[k];
    EXPECT_EQ(lines[centre.size() + i], expected);
  }
}

TEST(CliChart, SameAnswerInEveryTimeZone) {
  const std::vector<std::string> args = {"chart", "2020", "2", "4", "17", "女", "--json"};
  // The third argument sets the environment of the run. Success is asserted for the reference
  // first, because two failed runs with empty output would otherwise compare equal.
  const CliRun reference = RunCli(args, "", {"TZ=UTC"});
  ASSERT_EQ(reference.status, 0) << reference.err;
  for (const char* zone : {"TZ=Asia/Shanghai", "TZ=America/New_York", "TZ=Australia/Lord_Howe"}) {
    EXPECT_EQ(RunCli(args, "", {zone}).out, reference.out) << zone;
    EXPECT_EQ(RunCli({"pillars", "1900", "1", "31", "23"}, "", {zone}).out,
              RunCli({"pillars", "1900", "1", "31", "23"}, "", {"TZ=UTC"}).out)
        << zone;
  }
}

TEST(CliChart, BadInputIsOneErrorLineAndNoOutput) {
  // Each row should fail for one reason. The pillars row with hour 24 has a valid moment and is
  // refused for its sex word, which only chart takes; 1582-10-10 lies in the days the calendar
  // reform skipped.
  const std::vector<std::vector<std::string>> cases = {
      {"chart", "10000", "1", "1", "0"},
      {"chart", "-1000", "1", "1", "0"},
      {"chart", "2001", "2", "29", "0"},
      {"chart", "2001", "2", "30", "0"},
      {"chart", "1582", "10", "10", "0"},
      {"chart", "2000", "13", "1", "0"},
      {"chart", "2000", "0", "1", "0"},
      {"chart", "2000", "1", "0", "0"},
      {"chart", "2000", "1", "1", "25"},
      {"chart", "2000", "1", "1", "-1"},
      {"chart", "2000", "1", "1", "0", "x"},
      {"chart", "2000", "1", "1", "0", "男女"},
      {"chart", "2000", "1", "1"},
      {"chart", "2000", "1", "1", "0", "男", "extra"},
      {"chart", "abc", "1", "1", "0"},
      {"chart", "2000", "1", "1", "1.5"},
      {"chart", "+2000", "1", "1", "0"},
      {"chart", "", "1", "1", "0"},
      {"pillars", "2000", "1", "1", "24", "男"},
      {"pillars", "2000", "2", "30", "0"},
      {"pillars", "2000", "1", "1", "25"},
      {"pillars", "2000", "1"},
  };
  for (const auto& args : cases) {
    // Asking for JSON must not change how an error is reported: stdout stays empty and the message
    // still goes to stderr as one line.
    for (bool json : {false, true}) {
      std::vector<std::string> withFlag = args;
      if (json) withFlag.push_back("--json");
      const CliRun run = RunCli(withFlag);
      EXPECT_EQ(run.status, 2) << JoinArgs(withFlag);
      EXPECT_TRUE(run.out.empty()) << JoinArgs(withFlag) << ": " << run.out;
      // Needed before the next check: with an empty text, find returns npos and size() - 1 wraps
      // round to the same value, so the two would compare equal.
      ASSERT_FALSE(run.err.empty()) << JoinArgs(withFlag);
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << JoinArgs(withFlag) << ": " << run.err;
    }
  }
}

TEST(CliChart, NegativeYearsAndTheEndsOfTheRange) {
  // These are the accepted neighbours of the refused rows above: the first and last years, and
  // 1582-10-15, the first day after the gap. Year -4 has a 29 February because years are counted
  // through 0 and every fourth one is leap in the Julian calendar. Only success and some output
  // are checked, not the values.
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"chart", "-999", "1", "1", "0"},
                                             {"chart", "-7", "12", "31", "24", "女"},
                                             {"chart", "9999", "12", "31", "24", "男"},
                                             {"chart", "1582", "10", "15", "12"},
                                             {"pillars", "-4", "2", "29", "0"}}) {
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 0) << JoinArgs(args) << ": " << run.err;
    EXPECT_FALSE(run.out.empty()) << JoinArgs(args);
  }
}

}  // namespace
