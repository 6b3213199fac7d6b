// SPDX-License-Identifier: MIT
// A batch writes each chart's JSON straight from the record, without the view's palace lists:
// the bytes must be those chart --json writes from the view of the same chart.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "astro/almanac.hpp"
#include "chart/chart_text.hpp"
#include "chart/g12.hpp"
#include "chart/yaoyuan.hpp"
#include "cli/chart_output.hpp"
#include "cli/json_writer.hpp"
#include "cli/run_cli.hpp"

namespace {

using yaoyuan::testing::JoinArgs;
using yaoyuan::testing::OutputLines;
using yaoyuan::testing::RunCli;

// The JSON of a record as chart --json writes it: from the view, its palace lists merged and
// marked by the chart engine.
std::string FromView(const yaoyuan::cli::BirthInput& input, const yaoyuan::Yaoyuan& record,
                     const yaoyuan::LunarDate& lunar, const std::string& centre) {
  yaoyuan::ChartView view;
  view.record = record;
  view.palaces = record.NewG12();
  view.palaces.G12Miao();
  view.lunar = lunar;
  view.centre = centre;
  std::string out;
  yaoyuan::cli::JsonWriter json(out);
  yaoyuan::cli::WriteChartJson(json, input, view);
  return out;
}

std::string FromRecord(const yaoyuan::cli::BirthInput& input, const yaoyuan::Yaoyuan& record,
                       const yaoyuan::LunarDate& lunar, const std::string& centre,
                       yaoyuan::cli::ChartJsonCache& cache) {
  std::string out;
  yaoyuan::cli::JsonWriter json(out);
  yaoyuan::cli::WriteChartJson(json, input, record, lunar, centre, cache);
  return out;
}

// The map without the entry of `key`.
void Without(yaoyuan::BranchMap& map, const std::string& key) {
  yaoyuan::BranchMap kept;
  for (const auto& [k, v] : map) {
    if (k != key) kept[k] = v;
  }
  map = kept;
}

// Records no chart has: repeated names, marks already there, letters in two cases, keys that
// are no branch, empty and odd values, missing palaces. Those palaces are marked by the chained
// renaming, and the labels that are not plain numbers are read as the view's writer reads them.
TEST(BatchChartJson, OddRecordsGiveTheBytesOfTheView) {
  const yaoyuan::cli::BirthInput input =
      yaoyuan::cli::ParseBirthInput("2020", "5", "23", "13", "女");
  const auto [chart, lunar] = yaoyuan::NewYaoyuanAndLunar(2020, 5, 23, 13, "女");
  using Edit = void (*)(yaoyuan::Yaoyuan&);
  const std::vector<std::pair<const char*, Edit>> edits = {
      {"as cast", [](yaoyuan::Yaoyuan&) {}},
      {"one graded name twice",
       [](yaoyuan::Yaoyuan& r) { r.Zwmap["亥"] = r.Tzmap["亥"] = "紫微"; }},
      {"a graded name and the same marked",
       [](yaoyuan::Yaoyuan& r) {
         r.Zwmap["亥"] = "紫微";
         r.Tzmap["亥"] = "紫微(乐)";
       }},
      {"a bracket", [](yaoyuan::Yaoyuan& r) { r.Stbzmap["子"] = "天杖(旺"; }},
      {"letters in two cases",
       [](yaoyuan::Yaoyuan& r) {
         r.Lcfgmap["丑"] = "Ab";
         r.Txtymap["丑"] = "aB";
       }},
      {"letters, the same bytes",
       [](yaoyuan::Yaoyuan& r) { r.Lcfgmap["寅"] = r.Txtymap["寅"] = "xy"; }},
      {"long names, the same",
       [](yaoyuan::Yaoyuan& r) { r.Lcfgmap["卯"] = r.Txtymap["卯"] = "天福天福天福天福天福"; }},
      {"keys that are no branch",
       [](yaoyuan::Yaoyuan& r) {
         r.Zwmap["x"] = "紫微";
         r.Zwmap["亥亥"] = "紫微";
         r.Zwmap[""] = "天福";
       }},
      {"an empty star and a missing palace",
       [](yaoyuan::Yaoyuan& r) {
         r.Tkmap["寅"] = "";
         Without(r.Mgmap, "辰");
         Without(r.Dxmap, "巳");
         Without(r.Xxmap, "午");
       }},
      {"labels that are not plain numbers",
       [](yaoyuan::Yaoyuan& r) {
         r.Dxmap["亥"] = "007-1";
         r.Dxmap["子"] = "-5-3";
         r.Dxmap["丑"] = "1--2";
         r.Dxmap["寅"] = "";
         r.Dxmap["卯"] = "1234567890-2147483648";
         r.Xxmap["亥"] = "1,,2,";
         r.Xxmap["子"] = "+3,4,x";
         r.Xxmap["丑"] = "99999999999,0,00";
         r.Xxmap["寅"] = ",";
       }},
      {"text that needs escaping",
       [](yaoyuan::Yaoyuan& r) {
         r.Mgmap["亥"] = "a\"b\\c\n\x01";
         r.Zwmap["子"] = "bad \xFF byte";
         r.Tzmap["丑"] = "cut \xE5\x91";
       }},
  };
  yaoyuan::cli::ChartJsonCache cache;
  for (const auto& [name, edit] : edits) {
    yaoyuan::Yaoyuan record = chart;
    edit(record);
    const std::string centre = "中宫\n\"centre\"";
    EXPECT_EQ(FromRecord(input, record, lunar, centre, cache),
              FromView(input, record, lunar, centre))
        << name;
  }
}

// Many charts of all years, sexes and hours, on one cache, as a batch thread writes them.
TEST(BatchChartJson, ChartsOfAllYearsGiveTheBytesOfTheView) {
  std::mt19937 random{20261220};
  std::uniform_int_distribution<int> years{-999, 9999}, months{1, 12}, days{1, 28}, hours{0, 24},
      sexes{0, 2};
  const char* const kSexes[] = {"男", "女", ""};
  yaoyuan::cli::ChartJsonCache cache;
  for (const yaoyuan::CalendarModel model :
       {yaoyuan::kDefaultCalendar, yaoyuan::CalendarModel::kClassic}) {
    yaoyuan::Almanac almanac(model);
    for (int i = 0; i < 300; ++i) {
      const int y = years(random), m = months(random), d = days(random), h = hours(random);
      const std::string sex = kSexes[sexes(random)];
      const yaoyuan::cli::BirthInput input = yaoyuan::cli::ParseBirthInput(
          std::to_string(y), std::to_string(m), std::to_string(d), std::to_string(h), sex);
      const yaoyuan::ChartView view = yaoyuan::BuildChartView(almanac, y, m, d, h, sex);
      std::string expected;
      yaoyuan::cli::JsonWriter json(expected);
      yaoyuan::cli::WriteChartJson(json, input, view);
      EXPECT_EQ(FromRecord(input, view.record, view.lunar, view.centre, cache), expected)
          << y << " " << m << " " << d << " " << h << " " << sex;
    }
  }
}

// The remembered brightness is StarBrightness's, for names met once or often, short or long,
// more names than are remembered.
TEST(BatchChartJson, RememberedBrightnessIsStarBrightness) {
  std::vector<std::string> names = {"紫微", "天福", "天寿", "红鸾", "天印",
                                    "毛头", "文昌", "天刑", "命宫"};
  for (const char* odd : {"", "x", "紫微(庙)", "41-50", "2,14,26,38,50,62,74,86",
                          "紫微紫微紫微紫微", "天福天福天福天福天福"})
    names.emplace_back(odd);
  for (int i = 0; i < 300; ++i) {
    std::string name(1, 'n');
    name += std::to_string(i);
    names.push_back(name);
  }
  yaoyuan::cli::ChartJsonCache cache;
  for (int round = 0; round < 2; ++round) {
    for (const std::string& name : names) {
      for (std::size_t field = 0; field < 12; ++field) {
        EXPECT_EQ(cache.Brightness(field, name), yaoyuan::StarBrightness(field, name))
            << name << " " << field;
      }
    }
  }
}

// The tool itself: each batch line is the chart --json of its moment, under every option a
// batch shares with a single chart.
TEST(BatchChartJson, BatchLinesAreTheSingleChartsUnderEachOption) {
  std::mt19937 random{1220};
  std::uniform_int_distribution<int> years{-999, 9999}, months{1, 12}, days{1, 28}, hours{0, 24},
      minutes{0, 59}, sexes{0, 2};
  const char* const kSexes[] = {"男", "女", ""};
  const std::vector<std::vector<std::string>> optionSets = {
      {},          {"--calendar", "classic"}, {"--script", "hant"},
      {"--ascii"}, {"--tz", "Asia/Tokyo"},    {"--longitude", "87.6E"},
  };
  for (const auto& options : optionSets) {
    std::vector<std::vector<std::string>> moments;
    std::string input;
    for (int i = 0; i < 12; ++i) {
      std::string hour = std::to_string(hours(random));
      // Minutes on some lines, where an hour of the day can take them.
      if (i % 3 == 0 && hour != "24") {
        hour += ':';
        hour += std::to_string(minutes(random));
      }
      std::vector<std::string> moment = {std::to_string(years(random)),
                                         std::to_string(months(random)),
                                         std::to_string(days(random)), hour};
      if (const std::string sex = kSexes[sexes(random)]; !sex.empty()) moment.push_back(sex);
      for (std::size_t k = 0; k < moment.size(); ++k) {
        if (k > 0) input += ' ';
        input += moment[k];
      }
      input += '\n';
      moments.push_back(std::move(moment));
    }
    std::vector<std::string> batchArgs = {"chart", "--batch", "-"};
    batchArgs.insert(batchArgs.end(), options.begin(), options.end());
    const auto batch = RunCli(batchArgs, input);
    const std::vector<std::string> lines = OutputLines(batch.out);
    ASSERT_EQ(lines.size(), moments.size()) << JoinArgs(batchArgs) << ": " << batch.err;
    for (std::size_t i = 0; i < moments.size(); ++i) {
      std::vector<std::string> args = {"chart"};
      args.insert(args.end(), moments[i].begin(), moments[i].end());
      args.push_back("--json");
      args.insert(args.end(), options.begin(), options.end());
      const auto single = RunCli(args);
      // A moment the zone skips is refused alike by both.
      if (single.status != 0) {
        EXPECT_NE(lines[i].find("\"error\""), std::string::npos) << JoinArgs(args);
        continue;
      }
      EXPECT_EQ(lines[i] + "\n", single.out) << JoinArgs(args);
    }
  }
}

}  // namespace
