// SPDX-License-Identifier: MIT
// --place and `places`: a birthplace by name stands for its longitude and zone in every
// command that takes a birth, is shown in the centre text and in "birth", and is refused with
// help when it names no one place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/run_cli.hpp"

namespace {

using yaoyuan::testing::JoinArgs;
using yaoyuan::testing::OutputLines;
using yaoyuan::testing::RunCli;
using yaoyuan::testing::RunProgram;

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// GeoNames' longitudes (degrees, as the table keeps them), the zone of the civil records and
// the centre text's line.
struct Birthplace {
  const char* place;
  const char* longitude;
  const char* zone;
  const char* line;      // the centre text's line, Simplified
  const char* lineHant;  // with --script hant
};
const Birthplace kBirthplaces[] = {
    {"乌鲁木齐", "87.60046", "Asia/Shanghai", "出生地 乌鲁木齐（新疆）", "出生地 烏魯木齊（新疆）"},
    {"Kashgar", "75.98951", "Asia/Shanghai", "出生地 喀什（新疆）", "出生地 喀什（新疆）"},
    {"臺北", "121.53185", "Asia/Taipei", "出生地 台北（台湾）", "出生地 臺北（臺灣）"},
    {"New York", "-74.00597", "America/New_York", "出生地 纽约（US-NY）", "出生地 紐約（US-NY）"},
};

TEST(BirthplaceOption, IsTheChartOfItsLongitudeAndZoneWithALineThatNamesIt) {
  const std::vector<std::string> moment = {"chart", "1990", "5", "17", "10", "男"};
  for (const Birthplace& b : kBirthplaces) {
    for (const char* form : {"--list", "--json"}) {
      const auto byPlace = RunCli(Joined(moment, {form, "--place", b.place}));
      const auto byNumbers =
          RunCli(Joined(moment, {form, "--longitude", b.longitude, "--tz", b.zone}));
      ASSERT_EQ(byPlace.status, 0) << b.place << ": " << byPlace.err;
      ASSERT_EQ(byNumbers.status, 0) << byNumbers.err;
      if (std::string(form) == "--list") {
        std::vector<std::string> lines = OutputLines(byPlace.out);
        ASSERT_GT(lines.size(), 2u);
        EXPECT_EQ(lines[1], b.line) << b.place;
        lines.erase(lines.begin() + 1);
        EXPECT_EQ(lines, OutputLines(byNumbers.out)) << b.place;
        continue;
      }
      nlohmann::json placed = nlohmann::json::parse(byPlace.out);
      nlohmann::json numbered = nlohmann::json::parse(byNumbers.out);
      const nlohmann::json place = placed["birth"]["place"];
      EXPECT_EQ(place["zone"], b.zone) << b.place;
      EXPECT_EQ(place["longitude"], std::stod(b.longitude)) << b.place;
      for (const char* key : {"name", "division", "country", "latitude", "geonames_id"}) {
        EXPECT_TRUE(place.contains(key)) << b.place << " " << key;
      }
      placed["birth"].erase("place");
      // The centre text's second line is the place's; the rest is the same chart.
      std::string centre = placed["centre"];
      const std::size_t first = centre.find('\n');
      centre.erase(first + 1, centre.find('\n', first + 1) - first);
      placed["centre"] = centre;
      EXPECT_EQ(placed, numbered) << b.place;
    }
    const auto hant = RunCli(Joined(moment, {"--list", "--script", "hant", "--place", b.place}));
    ASSERT_EQ(hant.status, 0) << hant.err;
    EXPECT_EQ(OutputLines(hant.out).at(1), b.lineHant) << b.place;
  }
}

TEST(BirthplaceOption, GivesWayToAnExplicitZoneOrLongitude) {
  // A birth in Ürümqi recorded on the local clock (UT+6).
  const auto local = RunCli({"chart", "1990", "5", "17", "10", "男", "--json", "--place",
                             "乌鲁木齐", "--tz", "Asia/Urumqi"});
  ASSERT_EQ(local.status, 0) << local.err;
  const nlohmann::json birth = nlohmann::json::parse(local.out)["birth"];
  EXPECT_EQ(birth["zone"], "Asia/Urumqi");
  EXPECT_EQ(birth["utc"], "1990-05-17 04:00:00");
  EXPECT_EQ(birth["place"]["geonames_zone"], "Asia/Urumqi");
  const auto mean = RunCli({"solartime", "1990", "5", "17", "10", "--json", "--place", "拉萨",
                            "--longitude", "90E"});
  ASSERT_EQ(mean.status, 0) << mean.err;
  const nlohmann::json solar = nlohmann::json::parse(mean.out);
  EXPECT_EQ(solar["longitude"], 90.0);
  // 10:00 of China's summer time of 1990 (UT+9) is 01:00 UT; mean solar time at 90°E is 6 h
  // later.
  EXPECT_EQ(solar["utc"], "1990-05-17 01:00:00");
  EXPECT_EQ(solar["mean_solar"], "1990-05-17 07:00:00");
}

TEST(BirthplaceOption, ReachesEveryCommandThatTakesABirth) {
  const std::vector<std::vector<std::string>> kCommands = {
      {"pillars", "1990", "5", "17", "10", "--json", "--place", "乌鲁木齐"},
      {"solartime", "1990", "5", "17", "10", "--json", "--place", "乌鲁木齐"},
  };
  for (const auto& args : kCommands) {
    const auto run = RunCli(args);
    ASSERT_EQ(run.status, 0) << JoinArgs(args) << ": " << run.err;
    const nlohmann::json out = nlohmann::json::parse(run.out);
    const nlohmann::json& birth = out.contains("birth") ? out["birth"] : out;
    EXPECT_EQ(birth["place"]["geonames_id"], 1529102) << JoinArgs(args);
    EXPECT_EQ(birth["zone"], "Asia/Shanghai") << JoinArgs(args);
  }
  const auto batch = RunCli({"chart", "--batch", "-", "--place", "喀什"}, "1990 5 17 10 男\n");
  ASSERT_EQ(batch.status, 0) << batch.err;
  const nlohmann::json line = nlohmann::json::parse(OutputLines(batch.out).at(0));
  EXPECT_EQ(line["birth"]["place"]["name"], "喀什");
  EXPECT_NE(line["centre"].get<std::string>().find("出生地 喀什（新疆）"), std::string::npos);
}

TEST(BirthplaceOption, RefusesAnAmbiguousAnUnknownOrAHugeName) {
  struct Case {
    std::string place;
    std::vector<std::string> said;  // in the one line of the message
  };
  const Case kCases[] = {
      {"城关", {"--place: ", "same rank", "城关 (河南, CN, 114.80718°E)", "城关区 (甘肃, CN"}},
      {"Urumqui", {"did you mean", "Ürümqi (新疆, CN)"}},
      // (An argument can hold at most 128 KiB; the table itself is asked 1 MiB in its tests.)
      {std::string(100000, 'x'), {"at most 256"}},
  };
  for (const Case& c : kCases) {
    const auto run = RunCli({"chart", "1990", "5", "17", "10", "--place", c.place});
    EXPECT_EQ(run.status, 2) << c.place.substr(0, 20);
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(OutputLines(run.err).size(), 1u) << run.err;
    for (const std::string& s : c.said) {
      EXPECT_NE(run.err.find(s), std::string::npos) << c.place.substr(0, 20) << ": " << run.err;
    }
  }
  const auto qualified = RunCli({"pillars", "1990", "5", "17", "10", "--json", "--place",
                                 "城关区, 甘肃"});
  ASSERT_EQ(qualified.status, 0) << qualified.err;
  EXPECT_EQ(nlohmann::json::parse(qualified.out)["birth"]["place"]["division"], "甘肃");
}

TEST(BirthplaceOption, KeepsThePlacesZoneAndLongitudeInTheBook) {
  std::string folder = (std::filesystem::temp_directory_path() / "birthplace_XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::vector<std::string> book = {"book", "--book", folder + "/b.sqlite"};
  const auto added =
      RunCli(Joined(book, {"add", "某", "1990", "5", "17", "10", "男", "--place", "乌鲁木齐",
                           "--json"}));
  ASSERT_EQ(added.status, 0) << added.err;
  nlohmann::json birth = nlohmann::json::parse(added.out)["birth"];
  EXPECT_EQ(birth["tz"], "Asia/Shanghai");
  EXPECT_EQ(birth["longitude"], "87.60046");
  // An explicit zone stays; the longitude is the new place's.
  const auto edited = RunCli(
      Joined(book, {"edit", "1", "--place", "Taipei", "--tz", "Asia/Shanghai", "--json"}));
  ASSERT_EQ(edited.status, 0) << edited.err;
  birth = nlohmann::json::parse(edited.out)["birth"];
  EXPECT_EQ(birth["tz"], "Asia/Shanghai");
  EXPECT_EQ(birth["longitude"], "121.53185");
  EXPECT_EQ(RunCli(Joined(book, {"edit", "1", "--place", "Urumqui"})).status, 2);
  std::filesystem::remove_all(folder);
}

// The table is opened only by a command given a place: a copy of the tool without it charts
// as before, and refuses a place naming the table it looked for.
TEST(BirthplaceOption, OnlyACommandGivenAPlaceOpensTheTable) {
  std::string folder = (std::filesystem::temp_directory_path() / "no_places_XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string program = folder + "/yaoyuan-cli";
  std::filesystem::copy_file(YAOYUAN_CLI, program);
  const std::vector<std::string> chart = {"chart", "1990", "5", "17", "10", "男", "--json",
                                          "--longitude", "87.6"};
  const auto without = RunProgram(program, chart);
  EXPECT_EQ(without.status, 0) << without.err;
  EXPECT_EQ(without.out, RunCli(chart).out);
  const auto placed = RunProgram(program, Joined(chart, {"--place", "拉萨"}));
  EXPECT_EQ(placed.status, 1);
  EXPECT_NE(placed.err.find("places.tsv"), std::string::npos) << placed.err;
  EXPECT_EQ(RunProgram(program, {"places", "拉萨"}).status, 1);
  std::filesystem::remove_all(folder);
}

TEST(PlacesCommand, ListsTheMatchesForScripts) {
  const auto text = RunCli({"places", "乌鲁木齐"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(OutputLines(text.out).at(0),
            "乌鲁木齐\tÜrümqi\t新疆\tCN\t43.80096\t87.60046\tAsia/Shanghai\t3029372\t1529102");
  const auto json = RunCli({"places", "Springfield", "--json", "--limit", "3"});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json out = nlohmann::json::parse(json.out);
  ASSERT_EQ(out["places"].size(), 3u);
  EXPECT_EQ(out["places"][0]["division"], "US-IL");
  const auto none = RunCli({"places", "Urumqui"});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("Ürümqi"), std::string::npos) << none.err;
  EXPECT_EQ(RunCli({"places", "x", "--limit", "0"}).status, 2);
}

}  // namespace
