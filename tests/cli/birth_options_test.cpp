// SPDX-License-Identifier: MIT
// The birth options on the command line: zones with daylight saving, longitudes and solar
// time, minutes, the 子-hour rule; which reading decides which pillar; "birth" in the JSON;
// the solartime subcommand; batches under one zone; bad input refused with one line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/run_cli.hpp"

namespace {

using nlohmann::json;
using yaoyuan::testing::CliDrawsPictures;
using yaoyuan::testing::CliRun;
using yaoyuan::testing::JoinArgs;
using yaoyuan::testing::OutputLines;
using yaoyuan::testing::RunCli;

// The exit status is checked before parsing because json::parse throws on text that isn't JSON,
// such as the empty output of a refused command line. A failed run is reported together with its
// arguments and error text.
json Json(const std::vector<std::string>& args) {
  const CliRun run = RunCli(args);
  EXPECT_EQ(run.status, 0) << JoinArgs(args) << "\n" << run.err;
  return run.status == 0 ? json::parse(run.out) : json::object();
}

// The pillars (and the lunar date) of a plain Beijing-time reading.
json Plain(const std::string& y, const std::string& m, const std::string& d, const std::string& h) {
  // Fixes the model to classic because an unnamed --calendar means published. The charts compared
  // with these readings name classic too, so a difference can only come from the birth options.
  return Json({"chart", y, m, d, h, "--json", "--calendar", "classic"});
}

// Summer time moves the clocks, not the Sun: the day, the hour and the lunar date come from the
// zone's standard time, the year and month from the instant. Pillars worked by hand: 辛丑 and
// 丙寅 days put 戊子 at their 子 hour, so 巳 is 癸巳, 午 甲午 and 未 乙未; 1988-06-15 (after
// 芒种) is 戊辰年戊午月, 2020-05-24 (after 立夏) 庚子年辛巳月.
struct SummerCase {
  std::vector<std::string> args;  // after chart Y M D H; --json --calendar classic follow
  const char *year, *month, *day, *hour;
  const char* standard;  // birth.standard, "" when absent
  const char* local;     // birth.local
  const char* plain;     // the Beijing-time reading with the same day, hour and lunar date
};
TEST(BirthOptions, SummerTimeIsTakenOffTheDayAndHour) {
  const SummerCase cases[] = {
      {{"1988", "6", "15", "11:30", "--tz", "Asia/Shanghai"}, "戊辰", "戊午", "辛丑", "癸巳",
       "1988-06-15 10:30:00", "1988-06-15 10:30", "10:30"},
      {{"2020", "5", "23", "13:00", "--tz", "America/New_York"}, "庚子", "辛巳", "丙寅", "甲午",
       "2020-05-23 12:00:00", "2020-05-23 12:00", "12:00"},
      {{"1988", "1", "15", "11:30", "--tz", "Asia/Shanghai"}, "丁卯", "癸丑", "", "", "",
       "1988-01-15 11:30", "11:30"},
      {{"2020", "5", "23", "13:00", "--tz", "-04:00"}, "庚子", "辛巳", "丙寅", "乙未", "",
       "2020-05-23 13:00", "13:00"},
      {{"2020", "5", "23", "13:00", "--tz", "+09:00"}, "庚子", "辛巳", "丙寅", "乙未", "",
       "2020-05-23 13:00", "13:00"},
      {{"1986", "9", "14", "1:30", "--tz", "Asia/Shanghai", "--fold", "earlier"}, "丙寅", "丁酉",
       "", "", "1986-09-14 00:30:00", "1986-09-14 00:30", "00:30"},
  };
  for (const SummerCase& c : cases) {
    std::vector<std::string> args = {"chart"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"男", "--json", "--calendar", "classic"});
    const json chart = Json(args);
    const std::string what = JoinArgs(args);
    ASSERT_TRUE(chart.contains("birth")) << what;
    const json& birth = chart["birth"];
    EXPECT_EQ(birth.value("standard", ""), c.standard) << what;
    EXPECT_EQ(birth["local"], c.local) << what;
    EXPECT_EQ(chart["pillars"]["year"], c.year) << what;
    EXPECT_EQ(chart["pillars"]["month"], c.month) << what;
    if (*c.day != 0) {
      EXPECT_EQ(chart["pillars"]["day"], c.day) << what;
    }
    if (*c.hour != 0) {
      EXPECT_EQ(chart["pillars"]["hour"], c.hour) << what;
    }
    // The same day, hour and lunar date as the Beijing reading of the local date and time.
    const json local = Json({"chart", c.args[0], c.args[1], c.args[2], c.plain, "男", "--json",
                             "--calendar", "classic"});
    EXPECT_EQ(chart["pillars"]["day"], local["pillars"]["day"]) << what;
    EXPECT_EQ(chart["pillars"]["hour"], local["pillars"]["hour"]) << what;
    EXPECT_EQ(chart["lunar"], local["lunar"]) << what;
  }
}

TEST(BirthOptions, SummerTimeLineOnlyWhenSavingIsInForce) {
  const CliRun dst =
      RunCli({"chart", "1988", "6", "15", "11:30", "男", "--tz", "Asia/Shanghai", "--list"});
  ASSERT_EQ(dst.status, 0) << dst.err;
  const std::vector<std::string> lines = OutputLines(dst.out);
  ASSERT_GE(lines.size(), 5u) << dst.out;
  EXPECT_EQ(lines[1], "Asia/Shanghai UTC+09:00 CDT 夏令时");
  EXPECT_EQ(lines[2], "北京时间 1988年6月15日10点30分");
  EXPECT_EQ(lines[3], "标准时间 1988年6月15日10点30分");
  EXPECT_EQ(lines[4], "戊辰年戊午月辛丑日癸巳时");
  const CliRun hant = RunCli({"chart", "1988", "6", "15", "11:30", "男", "--tz", "Asia/Shanghai",
                              "--list", "--script", "hant"});
  EXPECT_EQ(OutputLines(hant.out).at(3), "標準時間 1988年6月15日10點30分") << hant.out;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"chart", "1988", "1", "15", "11:30", "男", "--tz", "Asia/Shanghai", "--list"},
           {"chart", "1988", "6", "15", "11:30", "男", "--tz", "+09:00", "--list"},
           {"chart", "1988", "6", "15", "11:30", "男", "--tz", "Asia/Shanghai", "--longitude",
            "116.4", "--list"},
       }) {
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.out.find("标准时间"), std::string::npos) << JoinArgs(args) << "\n" << run.out;
    EXPECT_EQ(run.out.find("\"standard\""), std::string::npos) << JoinArgs(args);
  }
  // A reading the clocks skipped or repeated is refused as before.
  EXPECT_EQ(RunCli({"chart", "1988", "4", "17", "2:30", "--tz", "Asia/Shanghai"}).status, 2);
  EXPECT_EQ(RunCli({"chart", "1988", "9", "11", "1:30", "--tz", "Asia/Shanghai"}).status, 2);
}

// Spelling out --zi same-day must give the same bytes as leaving it out, which pins it as the
// default. Two of the lines use hour 23, where the rule matters; the others use 13, where it must
// change nothing.
TEST(BirthOptions, WithoutThemEveryOutputIsUnchanged) {
  for (const std::vector<std::string>& line : std::vector<std::vector<std::string>>{
           {"chart", "2020", "5", "23", "13", "女", "--json"},
           {"chart", "2020", "5", "23", "13", "女", "--list"},
           {"chart", "2020", "5", "23", "23", "男"},
           {"pillars", "2000", "1", "1", "23", "--json"},
       }) {
    const CliRun plain = RunCli(line);
    std::vector<std::string> sameDay = line;
    sameDay.insert(sameDay.end(), {"--zi", "same-day"});
    EXPECT_EQ(RunCli(sameDay).out, plain.out) << JoinArgs(line);
    // The search covers the raw text of the JSON, the listing and the square alike, so a stray
    // "birth" key or label fails in each form.
    EXPECT_EQ(plain.out.find("birth"), std::string::npos) << JoinArgs(line);
  }
}

// No --tz is given, so the typed 12:00 counts as Beijing time and the longitude alone moves the
// reading. The move of over two hours is enough to change the hour pillar.
TEST(BirthOptions, TrueSolarTimeAtUrumqi) {
  const json chart = Json({"chart", "1990", "7", "1", "12:00", "男", "--longitude", "87.6",
                           "--json", "--calendar", "classic"});
  const json& birth = chart["birth"];
  EXPECT_EQ(birth["solar_time"], "true");
  EXPECT_EQ(birth["beijing"], "1990-07-01 12:00:00");
  // 87.6 × 4 is 350.4 minutes, or 5 h 50 min 24 s; added to 04:00 that makes 09:50:24.
  EXPECT_EQ(birth["mean_solar"], "1990-07-01 09:50:24");  // UT 04:00 + 87.6° × 4 min
  // Early July the true Sun runs about 3 to 4 minutes behind the mean one.
  EXPECT_GT(birth["equation_of_time"].get<double>(), -250);
  // The value is in seconds and negative when the true Sun is behind. The two bounds put true
  // solar time between 09:46:14 and 09:47:14, which is why the checks below can rely on "09:4" but
  // not on the last digit of the minute.
  EXPECT_LT(birth["equation_of_time"].get<double>(), -190);
  const std::string trueSolar = birth["true_solar"];
  EXPECT_EQ(trueSolar.substr(0, 15), "1990-07-01 09:4");
  // Sixteen characters reach as far as the minute, so the local reading is the true solar time
  // with its seconds cut off, not rounded.
  EXPECT_EQ(birth["local"], trueSolar.substr(0, 16));
  // The hour pillar is the 巳 hour (09:xx), the plain chart's would be 午 (12:00).
  EXPECT_EQ(chart["pillars"]["hour"], Plain("1990", "7", "1", "9")["pillars"]["hour"]);
  // Shows that the comparison above means something: the hour pillars at 9 and at 12 really
  // differ, so a chart that ignored the longitude would fail here.
  EXPECT_NE(chart["pillars"]["hour"], Plain("1990", "7", "1", "12")["pillars"]["hour"]);
  // The centre text names the reading used.
  const std::string centre = chart["centre"];
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the text begins with this prefix. It ends before the last minute digit, which depends on the
  // equation of time.
  EXPECT_EQ(centre.rfind("1990年7月1日12点0分 男\n东经87.6°\n真太阳时 1990年7月1日9点4", 0), 0u)
      << centre;
  // Mean solar time when asked.
  const json mean = Json({"chart", "1990", "7", "1", "12:00", "男", "--longitude", "87.6",
                          "--solar-time", "mean", "--json"});
  // The mean reading 09:50:24 without its seconds. Unlike the true one it needs only the
  // longitude, so the whole minute can be checked.
  EXPECT_EQ(mean["birth"]["local"], "1990-07-01 09:50");
  EXPECT_NE(mean["centre"].get<std::string>().find("平太阳时 1990年7月1日9点50分"),
            std::string::npos);
  // The terminal square names it too.
  const CliRun square = RunCli({"chart", "1990", "7", "1", "12:00", "男", "--longitude", "87.6"});
  EXPECT_NE(square.out.find("真太阳时"), std::string::npos);
}

// Under next-day, 23:00 already belongs to the following day, so 1 January 23:00 must share its
// day pillar, hour pillar and lunar date with 2 January 00:00.
TEST(BirthOptions, ZiHourNextDay) {
  const json next = Json({"chart", "2000", "1", "1", "23", "女", "--zi", "next-day", "--json"});
  const json following = Json({"chart", "2000", "1", "2", "0", "女", "--json"});
  EXPECT_EQ(next["pillars"]["day"], following["pillars"]["day"]);
  EXPECT_EQ(next["pillars"]["hour"], following["pillars"]["hour"]);
  EXPECT_EQ(next["lunar"], following["lunar"]);
  EXPECT_EQ(next["birth"]["zi"], "next-day");
  // The same moment without the option must keep the earlier day pillar; otherwise the equalities
  // above could hold with --zi having no effect.
  EXPECT_NE(next["pillars"]["day"],
            Json({"chart", "2000", "1", "1", "23", "--json"})["pillars"]["day"]);
}

// Checks the five lines of the text form at Beijing's own meridian, then the JSON form with a zone
// and a western longitude, and last that a longitude is required.
TEST(BirthOptions, SolarTimeSubcommand) {
  const CliRun text = RunCli({"solartime", "1990", "7", "1", "12:00", "--longitude", "120"});
  ASSERT_EQ(text.status, 0) << text.err;
  const std::vector<std::string> lines = OutputLines(text.out);
  // This has to be an ASSERT because the lines are indexed up to 4 below.
  ASSERT_EQ(lines.size(), 5u) << text.out;
  EXPECT_EQ(lines[0], "UTC      1990-07-01 04:00:00");
  EXPECT_EQ(lines[1], "北京时间 1990-07-01 12:00:00");
  EXPECT_EQ(lines[2], "平太阳时 1990-07-01 12:00:00");  // 120° east is Beijing's meridian
  // The equation of time on the last line is three minutes and some seconds behind, so 12:00:00
  // becomes 11:56 and a fraction. Only the tens digit of the minute is fixed here.
  EXPECT_EQ(lines[3].rfind("真太阳时 1990-07-01 11:5", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4].rfind("时差     -3分", 0), 0u) << lines[4];
  const json ny = Json({"solartime", "2020", "5", "23", "13:00", "--tz", "America/New_York",
                        "--longitude", "74W", "--json"});
  EXPECT_EQ(ny["utc"], "2020-05-23 17:00:00");
  EXPECT_EQ(ny["beijing"], "2020-05-24 01:00:00");
  // 74 × 4 is 296 minutes, or 4 h 56 min. West of Greenwich it is subtracted, so 17:00 UTC becomes
  // 12:04.
  EXPECT_EQ(ny["mean_solar"], "2020-05-23 12:04:00");
  // The W suffix turns into a negative sign; degrees east are positive.
  EXPECT_EQ(ny["longitude"], -74.0);
  const CliRun noLongitude = RunCli({"solartime", "1990", "7", "1", "12:00"});
  EXPECT_EQ(noLongitude.status, 2);
}

// The zone and longitude given once must apply to every input line, exactly as if they had been
// given with each single chart. The third line has hour 25 and is there to fail between good ones.
TEST(BirthOptions, BatchUnderOneZone) {
  const std::string input = "2020 5 23 13 女\n2020 5 23 13:30 男\n2020 5 23 25\n1988 6 15 10\n";
  const CliRun run =
      RunCli({"chart", "--batch", "-", "--tz", "America/New_York", "--longitude", "74W"}, input);
  // One bad line is enough for exit status 2, even though the other three are charted.
  EXPECT_EQ(run.status, 2);
  const std::vector<std::string> lines = OutputLines(run.out);
  ASSERT_EQ(lines.size(), 4u);
  // One entry for each input line, in order. The empty one marks the bad line, which has no single
  // chart to compare with.
  const std::vector<std::vector<std::string>> singles = {
      {"chart", "2020", "5", "23", "13", "女"},
      {"chart", "2020", "5", "23", "13:30", "男"},
      {},
      {"chart", "1988", "6", "15", "10"},
  };
  for (std::size_t i = 0; i < singles.size(); ++i) {
    if (singles[i].empty()) {
      EXPECT_EQ(json::parse(lines[i])["line"], 3);
      continue;
    }
    std::vector<std::string> args = singles[i];
    // The batch writes JSON without being asked, while a single chart needs --json to give the
    // same form.
    args.insert(args.end(), {"--json", "--tz", "America/New_York", "--longitude", "74W"});
    // OutputLines splits the newline off, so it is put back to compare with the whole output of
    // the single run.
    EXPECT_EQ(lines[i] + "\n", RunCli(args).out) << JoinArgs(args);
  }
  // A bad zone stops the batch before any line.
  const CliRun bad = RunCli({"chart", "--batch", "-", "--tz", "Asia/Nowhere"}, input);
  EXPECT_EQ(bad.status, 2);
  // With four input lines waiting, empty output shows that the zone was rejected before the first
  // of them was answered, not once for each line.
  EXPECT_EQ(bad.out, "");
}

TEST(BirthOptions, BadInputIsOneLineAndExitTwo) {
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"chart", "2020", "5", "23", "13", "--tz", "Asia/Shangai"}, "did you mean Asia/Shanghai"},
      {{"chart", "2020", "5", "23", "13", "--tz", "localtime"}, "--tz:"},
      {{"chart", "2020", "5", "23", "13", "--longitude", "181"}, "--longitude: \"181\" is outside"},
      {{"chart", "2020", "5", "23", "13", "--longitude", "74X"}, "--longitude: expected degrees"},
      {{"chart", "2020", "5", "23", "13:60"}, "minutes 60 are outside 0 … 59"},
      {{"chart", "2020", "5", "23", "24:00"}, "HOUR:"},
      {{"chart", "1986", "5", "4", "2:30", "--tz", "Asia/Shanghai"}, "does not exist"},
      {{"chart", "1986", "9", "14", "1:30", "--tz", "Asia/Shanghai"}, "--fold earlier"},
      {{"chart", "2020", "5", "23", "13", "--solar-time", "true"}, "--solar-time:"},
      {{"chart", "2020", "5", "23", "13", "--fold", "later"}, "--fold:"},
      {{"chart", "2020", "5", "23", "13", "--zi", "tomorrow"}, "--zi:"},
      {{"pillars", "2020", "5", "23", "13:5"}, "HOUR:"},
      {{"place", "甲子", "丙寅", "甲子", "1", "--tz", "Asia/Shanghai"}, "--tz: place takes"},
      {{"place", "甲子", "丙寅", "甲子", "1", "--longitude", "87.6"}, "--longitude: place"},
      {{"solartime", "2020", "5", "23", "13:00", "--longitude", "87.6", "--tz", "Mars/Base"},
       "--tz: unknown time zone"},
      // A name far longer than any zone's (the longest argument the system passes, 128 kB).
      {{"chart", "2020", "5", "23", "13", "--tz", std::string(128 * 1024 - 1, 'A')},
       "--tz: a zone name is at most 64 bytes"},
      {{"limits", "2020", "5", "23", "13", "--from", "2020", "--to", "2021", "--tz",
        std::string(65, 'A')},
       "--tz: a zone name is at most 64 bytes"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.status, 2) << JoinArgs(c.args);
    EXPECT_EQ(run.out, "") << JoinArgs(c.args);
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << JoinArgs(c.args) << "\n" << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << JoinArgs(c.args) << "\n" << run.err;
  }
  // A repeated reading with --fold is charted; the two instants differ by the hour.
  const json earlier = Json({"pillars", "1986", "9", "14", "1:30", "--tz", "Asia/Shanghai",
                             "--fold", "earlier", "--json"});
  const json later = Json(
      {"pillars", "1986", "9", "14", "1:30", "--tz", "Asia/Shanghai", "--fold", "later", "--json"});
  EXPECT_EQ(earlier["birth"]["utc"], "1986-09-13 16:30:00");
  EXPECT_EQ(later["birth"]["utc"], "1986-09-13 17:30:00");
}

TEST(BirthOptions, PictureOfTheChartComputed) {
  // GTEST_SKIP also leaves the test, so nothing below runs in a build that cannot draw.
  if (!CliDrawsPictures()) GTEST_SKIP() << "built without the chart window";
  char folder[] = "/tmp/yaoyuan_birth_picture_XXXXXX";
  // mkdtemp writes the final name over the X's, so the folder must be a writable array and the
  // picture's path can be built only after this call. The unique name keeps parallel runs apart.
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/chart.png";
  const CliRun run =
      RunCli({"chart", "1990", "7", "1", "12:00", "男", "--longitude", "87.6", "--png", path});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(path));
  // Removes the folder together with the picture in it.
  std::filesystem::remove_all(folder);
}

// Both commands that turn a birth moment into pillars must explain the rule in their help and list
// each of the five options.
TEST(BirthOptions, HelpSaysWhichReadingDecidesWhat) {
  for (const char* command : {"chart", "pillars"}) {
    const CliRun help = RunCli({command, "--help"});
    EXPECT_NE(help.out.find("Which reading decides what"), std::string::npos) << command;
    EXPECT_NE(help.out.find("立春"), std::string::npos) << command;
    for (const char* option : {"--tz", "--fold", "--longitude", "--solar-time", "--zi"})
      EXPECT_NE(help.out.find(option), std::string::npos) << command << " " << option;
  }
}

}  // namespace
