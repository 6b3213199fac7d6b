// SPDX-License-Identifier: MIT
// yaoyuan-cli limits and chart --year: the limits of each year agree with the chart's own
// decade and minor-limit labels; --script on every subcommand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.hpp"
#include "text/script.hpp"

namespace {

using nlohmann::json;
using yaoyuan::testing::CliRun;
using yaoyuan::testing::JoinArgs;
using yaoyuan::testing::OutputLines;
using yaoyuan::testing::RunCli;

// The order matters, because a year's branch is looked up by its distance from 1984 modulo 12:
// 1990 gives 6, which is 午. Adding 12 before the second modulo keeps the index within 0 to 11 for
// earlier years too, so 1982 gives -2, then 10, 戌.
const std::vector<std::string> kBranches = {"子", "丑", "寅", "卯", "辰", "巳",
                                            "午", "未", "申", "酉", "戌", "亥"};
// Tells the palace name apart from the other labels that share a palace's list in chart --json.
const std::set<std::string> kPalaceNames = {"命宫", "财帛", "兄弟", "田宅", "男女", "奴仆",
                                            "妻妾", "疾厄", "迁移", "官禄", "福德", "相貌"};

// The branch of a palace list of chart --json holding the label that `holds` accepts.
template <typename Holds>
std::string BranchHolding(const json& palaces, Holds holds) {
  // Stays empty when no label is accepted. The scan does not stop at a match, so if two branches
  // matched, the last one visited would be returned.
  std::string found;
  for (const auto& [branch, list] : palaces.items()) {
    for (const auto& entry : list) {
      if (holds(entry.template get<std::string>())) found = branch;
    }
  }
  return found;
}

// Returns the first label that is a known palace name, or an empty string if the list has none.
// The branch must be a key of palaces, since operator[] on a const json object cannot add one.
std::string PalaceNameOf(const json& palaces, const std::string& branch) {
  for (const auto& entry : palaces[branch]) {
    if (kPalaceNames.count(entry.get<std::string>())) return entry.get<std::string>();
  }
  return "";
}

// Reads a label made only of numbers: "31-40" split at '-' gives {31, 40}. One piece that is not
// plain digits empties the whole result, so callers can pass every label of a palace and recognise
// the right kind by the count of numbers.
std::vector<int> Numbers(const std::string& label, char separator) {
  std::vector<int> numbers;
  std::stringstream in(label);
  for (std::string piece; std::getline(in, piece, separator);) {
    // Checked before std::stoi, which would throw on a palace name or other text.
    if (piece.empty() || piece.find_first_not_of("0123456789") != std::string::npos) return {};
    numbers.push_back(std::stoi(piece));
  }
  return numbers;
}

// limits takes the chart's own birth options: each row is the year reading of chart --year Y
// under the same options, naming the palaces that chart has at those branches. The rows marked
// `moves` are births whose options move the hour or the year (summer time, solar time, a fold,
// an offset across 立春), so that limits without the options gives other rows.
TEST(CliLimits, BirthOptionsGiveTheRowsOfChartYear) {
  // Both from and to are included, so 2026 to 2028 expects three rows. A birth with moves false is
  // not compared with the run without options; the flag only adds that check.
  struct Birth {
    std::vector<std::string> moment;   // YEAR MONTH DAY HOUR SEX
    std::vector<std::string> options;  // the birth options
    int from, to;
    bool moves;
  } const births[] = {
      {{"2020", "5", "23", "13:30", "女"}, {"--tz", "America/New_York"}, 2026, 2028, true},
      {{"1990", "7", "1", "12:00", "男"}, {"--longitude", "87.6"}, 2025, 2027, true},
      {{"1990", "7", "1", "12:00", "男"}, {"--longitude", "87.6", "--solar-time", "mean"}, 2025,
       2027, true},
      {{"1986", "9", "14", "1:30", "女"}, {"--tz", "Asia/Shanghai", "--fold", "earlier"}, 2030,
       2032, true},
      {{"1986", "9", "14", "1:30", "女"}, {"--tz", "Asia/Shanghai", "--fold", "later"}, 2030,
       2032, false},
      // 11:00 at UTC+9 is 10:00 Beijing, before 立春 (10:14): born in 己巳, not 庚午.
      {{"1990", "2", "4", "11:00", "女"}, {"--tz", "+09:00"}, 1989, 1991, true},
      {{"2000", "1", "1", "23", "男"}, {"--zi", "next-day"}, 2040, 2042, false},
      {{"2020", "5", "23", "24", "女"}, {"--tz", "Asia/Tokyo"}, 2026, 2027, false},
  };
  for (const Birth& birth : births) {
    std::vector<std::string> limits = {"limits"};
    limits.insert(limits.end(), birth.moment.begin(), birth.moment.end());
    limits.insert(limits.end(), {"--from", std::to_string(birth.from), "--to",
                                 std::to_string(birth.to), "--json"});
    // A copy, because limits without the birth options is run again below for the births marked
    // moves.
    std::vector<std::string> withOptions = limits;
    withOptions.insert(withOptions.end(), birth.options.begin(), birth.options.end());
    const CliRun l = RunCli(withOptions);
    ASSERT_EQ(l.status, 0) << JoinArgs(withOptions) << ": " << l.err;
    const std::vector<std::string> rows = OutputLines(l.out);
    // Must stop the test on a wrong count, as the loop below indexes rows by year - from.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(birth.to - birth.from + 1))
        << JoinArgs(withOptions);
    for (int year = birth.from; year <= birth.to; ++year) {
      std::vector<std::string> chart = {"chart"};
      chart.insert(chart.end(), birth.moment.begin(), birth.moment.end());
      chart.insert(chart.end(), birth.options.begin(), birth.options.end());
      chart.insert(chart.end(), {"--year", std::to_string(year), "--json"});
      const CliRun c = RunCli(chart);
      ASSERT_EQ(c.status, 0) << JoinArgs(chart) << ": " << c.err;
      const json whole = json::parse(c.out);
      // Rows run in year order from birth.from, so with from 2026 the year 2027 is row 1.
      json row = json::parse(rows[static_cast<std::size_t>(year - birth.from)]);
      // Each row carries its own schema entry, which the reading nested in the chart does not
      // have; the objects could not be equal with it left in.
      row.erase("schema");
      // Equality alone would let both commands share a wrong palace name, so the names are then
      // checked against the chart's palace lists.
      EXPECT_EQ(row, whole["year_reading"]) << JoinArgs(withOptions) << " against " << JoinArgs(chart);
      for (const char* part : {"decade", "minor", "year_palace"}) {
        // A part that does not apply is null and has no branch to look up.
        if (row[part].is_null()) continue;
        const std::string branch = row[part]["branch"];
        EXPECT_EQ(row[part]["palace"], PalaceNameOf(whole["palaces"], branch))
            << JoinArgs(chart) << ": " << part;
      }
    }
    if (birth.moves) {
      // The same moment and years with the birth options dropped: equal output would mean that the
      // options had no effect on limits.
      const CliRun plain = RunCli(limits);
      EXPECT_NE(plain.out, l.out) << JoinArgs(withOptions) << " gives the rows of " << JoinArgs(limits);
    }
  }
}

// Uses the chart's printed age labels as the expected values: for every year it works out the age,
// finds the branch whose label holds that age, and compares branch and palace with the row.
TEST(CliLimits, HundredYearsAgreeRowByRowWithTheChartsOwnLabels) {
  // A birth before 立春 belongs to the previous sexagenary year, so 3 February 1990 counts from 1989
  // while 5 February 1990 counts from 1990.
  struct Birth {
    std::vector<std::string> moment;
    int sexagenaryYear;  // 立春 1990 is 4 February, 立春 1985 on the 4th too
  } const births[] = {
      {{"1990", "2", "5", "10", "男"}, 1990},
      {{"1990", "2", "3", "10", "女"}, 1989},
      {{"1985", "7", "20", "23", "男"}, 1985},
      {{"1985", "1", "20", "0", "女"}, 1984},
  };
  for (const Birth& birth : births) {
    std::vector<std::string> chart = {"chart"};
    chart.insert(chart.end(), birth.moment.begin(), birth.moment.end());
    chart.push_back("--json");
    const CliRun c = RunCli(chart);
    ASSERT_EQ(c.status, 0) << c.err;
    const json palaces = json::parse(c.out)["palaces"];

    std::vector<std::string> limits = {"limits"};
    limits.insert(limits.end(), birth.moment.begin(), birth.moment.end());
    // Starting two years early gives ages -1 and 0 first, and 100 rows then reach age 98. The span
    // so covers both ends where readings are missing: before age 1 and, for the minor limit, after
    // 96.
    const int from = birth.sexagenaryYear - 2;
    const int to = from + 99;
    limits.insert(limits.end(),
                  {"--from", std::to_string(from), "--to", std::to_string(to), "--json"});
    const CliRun l = RunCli(limits);
    ASSERT_EQ(l.status, 0) << JoinArgs(limits) << ": " << l.err;
    const std::vector<std::string> rows = OutputLines(l.out);
    ASSERT_EQ(rows.size(), 100u) << JoinArgs(limits);
    for (int year = from; year <= to; ++year) {
      const json row = json::parse(rows[static_cast<std::size_t>(year - from)]);
      // The birth's sexagenary year is itself age 1, so for 1990 the year 2026 gives 2026 - 1990 +
      // 1 = 37.
      const int age = year - birth.sexagenaryYear + 1;
      const std::string where = JoinArgs(birth.moment) + " in " + std::to_string(year);
      EXPECT_EQ(row["year"], year) << where;
      EXPECT_EQ(row["age"], age) << where;
      if (age < 1) {
        EXPECT_TRUE(row["decade"].is_null() && row["minor"].is_null() &&
                    row["year_palace"].is_null())
            << where;
        // Nothing below applies before age 1, and the null parts have no branch to compare.
        continue;
      }
      // A decade label is the only kind accepted here: two numbers joined by '-', both ends
      // included. Age 37 is held by "31-40".
      const std::string decade = BranchHolding(palaces, [&](const std::string& label) {
        const std::vector<int> range = Numbers(label, '-');
        return range.size() == 2 && range[0] <= age && age <= range[1];
      });
      // A minor-limit label lists eight ages separated by commas; requiring exactly eight keeps
      // other numeric labels out. Twelve branches with eight ages each reach 96.
      const std::string minor = BranchHolding(palaces, [&](const std::string& label) {
        const std::vector<int> ages = Numbers(label, ',');
        return ages.size() == 8 && std::find(ages.begin(), ages.end(), age) != ages.end();
      });
      // Has to end the test here, because PalaceNameOf needs a branch that the chart has.
      ASSERT_FALSE(decade.empty()) << where;
      EXPECT_EQ(row["decade"]["branch"], decade) << where;
      EXPECT_EQ(row["decade"]["palace"], PalaceNameOf(palaces, decade)) << where;
      // No chart label holds an age above 96, so the row must then have a null minor limit instead
      // of starting the cycle again.
      if (age <= 96) {
        EXPECT_EQ(row["minor"]["branch"], minor) << where;
        EXPECT_EQ(row["minor"]["palace"], PalaceNameOf(palaces, minor)) << where;
      } else {
        EXPECT_TRUE(row["minor"].is_null()) << where;
      }
      // 1984 is a 子 year.
      const std::string yearBranch =
          kBranches[static_cast<std::size_t>(((year - 1984) % 12 + 12) % 12)];
      EXPECT_EQ(row["year_palace"]["branch"], yearBranch) << where;
      EXPECT_EQ(row["year_palace"]["palace"], PalaceNameOf(palaces, yearBranch)) << where;
    }
  }
}

// Follows one birth and the year 2026 through every form of output: limits as text and as JSON,
// then chart as JSON, list and square. The expected text line is built from the JSON row, so the
// forms are tied to each other.
TEST(CliLimits, TextRowsAndChartYearAgreeWithTheJsonRows) {
  const CliRun text =
      RunCli({"limits", "1990", "2", "5", "10", "男", "--from", "2025", "--to", "2027"});
  ASSERT_EQ(text.status, 0) << text.err;
  const std::vector<std::string> rows = OutputLines(text.out);
  ASSERT_EQ(rows.size(), 3u);
  const CliRun json2026 =
      RunCli({"limits", "1990", "2", "5", "10", "男", "--from", "2026", "--to", "2026", "--json"});
  const json r = json::parse(json2026.out);
  // Writes a part as the text output does: branch with the palace in brackets, or 无 for a null
  // part.
  const auto palace = [](const json& p) {
    return p.is_null()
               ? std::string("无")
               : p["branch"].get<std::string>() + "(" + p["palace"].get<std::string>() + ")";
  };
  const std::string line = "2026年 丙午 虚岁37 大限" + palace(r["decade"]) + " 小限" +
                           palace(r["minor"]) + " 流年" + palace(r["year_palace"]);
  // The span starts at 2025, so 2026 is the second row.
  EXPECT_EQ(rows[1], line);

  // chart --year: the same reading as "year_reading", as the centre's last line, as tags.
  const CliRun chart = RunCli({"chart", "1990", "2", "5", "10", "男", "--year", "2026", "--json"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  const json c = json::parse(chart.out);
  // A limits line names its schema; the same reading inside the chart is part of the chart's.
  json untagged = r;
  untagged.erase("schema");
  EXPECT_EQ(c["year_reading"], untagged);
  // Age 37 falls in this decade.
  EXPECT_EQ(c["year_reading"]["decade"]["range"], "31-40");
  const CliRun plain = RunCli({"chart", "1990", "2", "5", "10", "男", "--json"});
  json without = c;
  // With the reading removed, the chart must equal the one made without --year.
  without.erase("year_reading");
  EXPECT_EQ(without, json::parse(plain.out)) << "--year changes nothing but year_reading";

  const CliRun list = RunCli({"chart", "1990", "2", "5", "10", "男", "--year", "2026", "--list"});
  ASSERT_EQ(list.status, 0) << list.err;
  const std::vector<std::string> lines = OutputLines(list.out);
  // Six heading lines, the last of them the year reading at index 5, followed by one line for each
  // of the twelve palaces.
  ASSERT_EQ(lines.size(), 6u + 12u);
  EXPECT_EQ(lines[5], line);
  // Finds the first line that begins with the branch and a colon, then looks for the tag in that
  // line only, so a tag on the wrong palace fails. No such line also gives false.
  const auto tagged = [&](const std::string& branch, const std::string& tag) {
    for (const std::string& l : lines) {
      if (l.rfind(branch + ":", 0) == 0) return l.find(tag) != std::string::npos;
    }
    return false;
  };
  EXPECT_TRUE(tagged(r["decade"]["branch"], "【大限】"));
  EXPECT_TRUE(tagged(r["minor"]["branch"], "【小限】"));
  EXPECT_TRUE(tagged("午", "【流年】"));
  const CliRun square = RunCli({"chart", "1990", "2", "5", "10", "男", "--year", "2026"});
  // Positions are UTF-8 bytes: "2026年" takes 7, the space is at 7 and 丙午 fills 8 to 13. Searching
  // from 12 therefore skips the first space and finds the one at 14, leaving "2026年 丙午" as the
  // text to look for in the square.
  EXPECT_NE(square.out.find(line.substr(0, line.find(' ', 12))), std::string::npos);
  EXPECT_NE(square.out.find("【流年】"), std::string::npos);

  // Without a sex: the year palace alone; before the birth: nothing.
  const CliRun noSex = RunCli({"chart", "1990", "2", "5", "10", "--year", "2026", "--json"});
  const json n = json::parse(noSex.out)["year_reading"];
  EXPECT_TRUE(n["decade"].is_null());
  EXPECT_TRUE(n["minor"].is_null());
  // 2026 is 42 years after 1984, and 42 modulo 12 is 6, the index of 午.
  EXPECT_EQ(n["year_palace"]["branch"], "午");
  const CliRun before = RunCli({"chart", "1990", "2", "5", "10", "女", "--year", "1980", "--list"});
  // The age is still printed before the birth, 1980 - 1990 + 1 = -9, while all three limits read
  // 无.
  EXPECT_NE(before.out.find("1980年 庚申 虚岁-9 大限无 小限无 流年无\n"), std::string::npos);
}

TEST(CliLimits, BadSpansAreOneErrorLine) {
  // Covers a span that runs backwards, one of 201 years (2000 to 2200, one too many), a year that
  // is not a number, a missing --from, 30 February, a --year out of range or empty, and --year
  // together with --batch.
  const std::vector<std::vector<std::string>> bad = {
      {"limits", "1990", "2", "5", "10", "男", "--from", "2030", "--to", "2020"},
      {"limits", "1990", "2", "5", "10", "男", "--from", "2000", "--to", "2200"},
      {"limits", "1990", "2", "5", "10", "男", "--from", "x", "--to", "2020"},
      {"limits", "1990", "2", "5", "10", "男", "--to", "2020"},
      {"limits", "1990", "2", "30", "10", "男", "--from", "2000", "--to", "2001"},
      {"chart", "1990", "2", "5", "10", "男", "--year", "10000"},
      {"chart", "1990", "2", "5", "10", "男", "--year", ""},
      {"chart", "--batch", "-", "--year", "2026"},
  };
  for (const auto& args : bad) {
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 2) << JoinArgs(args);
    // A refused command must leave stdout empty, so nothing partial is printed before the error.
    EXPECT_EQ(run.out, "") << JoinArgs(args);
    EXPECT_EQ(OutputLines(run.err).size(), 1u) << JoinArgs(args) << ": " << run.err;
  }
  // 200 years is the most a call gives.
  const CliRun most =
      RunCli({"limits", "1990", "2", "5", "10", "男", "--from", "1900", "--to", "2099"});
  // 1900 to 2099 is exactly 200 years with both ends counted, the largest span accepted.
  EXPECT_EQ(most.status, 0) << most.err;
  EXPECT_EQ(OutputLines(most.out).size(), 200u);
}

// Characters that only Simplified script has (OpenCC's STCharacters keys none of whose
// Traditional candidates is the key itself).
std::set<std::string> SimplifiedOnly() {
  // Read from the source tree named by the build. If the file cannot be opened the set comes back
  // empty, with no error raised here.
  std::ifstream in(std::filesystem::path(YAOYUAN_SOURCE_DIR) / "data/opencc/STCharacters.txt");
  std::set<std::string> only;
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t tab = line.find('\t');
    // A line without a tab has no key and candidates to read.
    if (tab == std::string::npos) continue;
    const std::string key = line.substr(0, tab);
    std::istringstream candidates(line.substr(tab + 1));
    // A key found among its own candidates is also used in Traditional text and proves nothing, so
    // it is left out: a key A with candidates "B A" is skipped, with "B C" it is kept.
    bool itself = false;
    for (std::string c; candidates >> c;)
      itself = itself || c == key;
    if (!itself) only.insert(key);
  }
  return only;
}

// Returns the first hit, so a failure message shows the character left unconverted, or an empty
// string when there is none. The window is three bytes, the UTF-8 length of common Chinese
// characters, and moves one byte at a time; a window starting inside a character cannot equal a
// key, as keys begin with a lead byte.
std::string FirstSimplifiedOnly(const std::string& text, const std::set<std::string>& only) {
  // Written as i + 3 <= size because size - 3 would wrap around for a text shorter than three
  // bytes.
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    if (only.count(text.substr(i, 3))) return text.substr(i, 3);
  }
  return "";
}

TEST(CliScript, EverySubcommandWritesTraditionalWithHantAndTodaysBytesWithHans) {
  const std::set<std::string> only = SimplifiedOnly();
  // With an empty or tiny set the searches below would find nothing in any output and pass without
  // testing anything.
  ASSERT_GT(only.size(), 2000u);
  const std::vector<std::vector<std::string>> commands = {
      {"chart", "2026", "2", "17", "9", "女"},
      {"chart", "2023", "4", "20", "24", "男", "--list", "--year", "2031"},
      {"chart", "1990", "1", "18", "3", "--json", "--year", "2000"},
      {"chart", "--lunar", "2023", "2", "1", "--leap", "6", "男", "--json"},
      {"terms", "2026"},
      {"terms", "2026", "--json"},
      {"lunar", "2023", "3", "22"},
      {"lunar", "2024", "1", "20", "--json"},
      {"moons", "2026"},
      {"solar", "2023", "2", "1", "--leap"},
      {"pillars", "2026", "2", "4", "10"},
      {"place", "甲子", "丙寅", "甲子", "15", "男"},
      {"place", "甲子", "丙寅", "甲子", "15", "女", "--json"},
      {"limits", "1990", "2", "5", "10", "男", "--from", "1990", "--to", "2110"},
      {"chart", "1990", "2", "5", "10", "X"},
  };
  // Taken by value, since each round appends the script option to its own copy.
  for (std::vector<std::string> args : commands) {
    const CliRun today = RunCli(args);
    args.push_back("--script");
    args.push_back("hans");
    const CliRun hans = RunCli(args);
    // Compared with the run without --script and not with 0, so a command that is refused can be
    // in the list and its error text is checked as well.
    EXPECT_EQ(hans.status, today.status) << JoinArgs(args);
    EXPECT_EQ(hans.out, today.out) << JoinArgs(args);
    EXPECT_EQ(hans.err, today.err) << JoinArgs(args);
    // Replaces only the value hans; the --script before it stays.
    args.back() = "hant";
    const CliRun hant = RunCli(args);
    EXPECT_EQ(hant.status, today.status) << JoinArgs(args) << ": " << hant.err;
    EXPECT_EQ(FirstSimplifiedOnly(hant.out + hant.err, only), "") << JoinArgs(args) << ":\n"
                                                                  << hant.out << hant.err;
  }
  const CliRun batch = RunCli({"chart", "--batch", "-", "--script", "hant"},
                              "2020 5 23 8 男\n1990 2 5 10\nbad line\n");
  // The bad third line makes the exit status 2, yet stdout still has a line for each of the three
  // inputs.
  EXPECT_EQ(batch.status, 2);
  EXPECT_EQ(OutputLines(batch.out).size(), 3u);
  EXPECT_EQ(FirstSimplifiedOnly(batch.out, only), "") << batch.out;
  EXPECT_NE(batch.out.find("命宮"), std::string::npos);
}

TEST(CliScript, TraditionalFormsOfAChart) {
  const CliRun run = RunCli({"chart", "1990", "2", "5", "10", "男", "--list", "--script", "hant"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = OutputLines(run.out);
  // Lines up to index 4 are read below.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "1990年2月5日10點 男");
  EXPECT_EQ(lines[1], "庚午年戊寅月辛丑日癸巳時");
  // Only the part before the first space is compared, the palace name and its branch.
  EXPECT_EQ(lines[4].substr(0, lines[4].find(' ')), "命宮:戌");
  const CliRun terms = RunCli({"terms", "2026", "--script", "hant"});
  EXPECT_NE(terms.out.find("驚蟄 345 "), std::string::npos);
  EXPECT_NE(terms.out.find("穀雨 30 "), std::string::npos);
  EXPECT_NE(terms.out.find("芒種 75 "), std::string::npos);
  EXPECT_NE(terms.out.find("處暑 150 "), std::string::npos);
  const CliRun place = RunCli({"place", "甲子", "丙寅", "甲子", "15", "男", "--script", "hant"});
  EXPECT_NE(place.out.find("三台"), std::string::npos) << "the star keeps 三台";
  // Looks for the converted form too, so an output holding both spellings fails.
  EXPECT_EQ(place.out.find("三臺"), std::string::npos);
}

// The subcommands a help text lists under "Subcommands:".
std::vector<std::string> SubcommandsOf(const std::string& help) {
  // Stays empty when the help has no "Subcommands:" heading, which is how the callers below
  // recognise a command without subcommands.
  std::vector<std::string> names;
  bool inList = false;
  for (const std::string& line : OutputLines(help)) {
    if (line.rfind("Subcommands:", 0) == 0) {
      inList = true;
      continue;
    }
    if (!inList) continue;
    // The list ends at the first line that is not indented or is too short to hold a name, such as
    // a blank one.
    if (line.size() < 2 || line[0] != ' ') break;
    std::istringstream words(line);
    std::string name;
    // Extraction skips the indent and stops at the next space, so the description after the name
    // is dropped.
    words >> name;
    names.push_back(name);
  }
  return names;
}

// Every command that does something, new ones included, takes --script (and the other shared
// options): a command with subcommands of its own is checked through them.
void ExpectSharedOptions(const std::vector<std::string>& command) {
  std::vector<std::string> help = command;
  help.push_back("--help");
  const CliRun run = RunCli(help);
  ASSERT_EQ(run.status, 0) << JoinArgs(help);
  const std::vector<std::string> subcommands = SubcommandsOf(run.out);
  // A command with subcommands is replaced by them, down to commands that have none. An empty
  // command, the tool itself, is not descended into, so the test below starts from each top-level
  // name.
  if (!subcommands.empty() && command.size() > 0) {
    for (const std::string& name : subcommands) {
      std::vector<std::string> sub = command;
      sub.push_back(name);
      ExpectSharedOptions(sub);
    }
    // The parent only groups others, so the checks below are not applied to it.
    return;
  }
  EXPECT_NE(run.out.find("--script"), std::string::npos) << JoinArgs(command) << " has no --script";
  std::vector<std::string> bad = command;
  // An invalid value with no other arguments given: the error must name --script even though the
  // command's own arguments may be missing too.
  bad.insert(bad.end(), {"--script", "latin"});
  const CliRun refused = RunCli(bad);
  EXPECT_EQ(refused.status, 2) << JoinArgs(bad);
  EXPECT_NE(refused.err.find("--script"), std::string::npos)
      << JoinArgs(bad) << ": " << refused.err;
}

// The help of a command and of every command under it: in Traditional with --script hant,
// byte for byte today's with --script hans.
void ExpectHelpInScript(const std::vector<std::string>& command,
                        const std::set<std::string>& simplifiedOnly) {
  std::vector<std::string> help = command;
  help.push_back("--help");
  const CliRun today = RunCli(help);
  ASSERT_EQ(today.status, 0) << JoinArgs(help);
  // Goes after --help, so the script must be honoured even when it follows the request for help.
  help.insert(help.end(), {"--script", "hans"});
  const CliRun hans = RunCli(help);
  EXPECT_EQ(hans.out, today.out) << JoinArgs(help);
  EXPECT_EQ(hans.err, today.err) << JoinArgs(help);
  help.back() = "hant";
  const CliRun hant = RunCli(help);
  EXPECT_EQ(hant.status, 0) << JoinArgs(help);
  EXPECT_EQ(FirstSimplifiedOnly(hant.out + hant.err, simplifiedOnly), "") << JoinArgs(help) << ":\n"
                                                                          << hant.out;
  // Both texts are brought to Simplified before comparing, so a difference in script disappears
  // and any changed, lost or added word remains.
  EXPECT_EQ(yaoyuan::text::ToHans(hant.out), yaoyuan::text::ToHans(today.out))
      << "only the script changes";
  // The names come from the help without --script. A command that lists no subcommands ends the
  // recursion.
  for (const std::string& name : SubcommandsOf(today.out)) {
    std::vector<std::string> sub = command;
    sub.push_back(name);
    ExpectHelpInScript(sub, simplifiedOnly);
  }
}

TEST(CliScript, HelpOfEveryCommandIsInTheScriptChosen) {
  const std::set<std::string> only = SimplifiedOnly();
  // The empty command is the tool itself, so the walk starts at the top-level help and reaches
  // every command listed beneath it.
  ExpectHelpInScript({}, only);
  // The Chinese of the help as a user reads it.
  const CliRun chart = RunCli({"chart", "--help", "--script", "hant"});
  EXPECT_NE(chart.out.find("the leap month (閏)"), std::string::npos) << chart.out;
  const CliRun limits = RunCli({"limits", "--help", "--script", "hant"});
  EXPECT_NE(limits.out.find("(虛歲)"), std::string::npos) << limits.out;
}

TEST(CliScript, EverySubcommandTakesTheSharedOptions) {
  const CliRun help = RunCli({"--help"});
  ASSERT_EQ(help.status, 0);
  const std::vector<std::string> names = SubcommandsOf(help.out);
  // Guards the loop: if the heading were not recognised, the list would be empty and no command
  // would be checked.
  EXPECT_GE(names.size(), 8u) << help.out;
  for (const std::string& name : names)
    ExpectSharedOptions({name});
}

}  // namespace
