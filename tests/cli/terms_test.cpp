// SPDX-License-Identifier: MIT
// yaoyuan-cli terms: the 24 solar terms of a civil year.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "astro/sun.hpp"
#include "cli/run_cli.hpp"

namespace {

using yaoyuan::testing::OutputLines;
using yaoyuan::testing::RunCli;

// In the order of a civil year, from 小寒 in January to 冬至 in December; entry i belongs with entry i
// of kLongitudes.
const char* const kNames[24] = {"小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨",
                                "立夏", "小满", "芒种", "夏至", "小暑", "大暑", "立秋", "处暑",
                                "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};
// Degrees, 15 apart. 春分 is written 360, not 0, and the count restarts at 15 with 清明, so the
// expected text depends on this spelling.
const int kLongitudes[24] = {285, 300, 315, 330, 345, 360, 15,  30,  45,  60,  75,  90,
                             105, 120, 135, 150, 165, 180, 195, 210, 225, 240, 255, 270};

TEST(CliTerms, ListsTheTermsOfTheCivilYear) {
  const auto run = RunCli({"terms", "2020", "--calendar", "classic"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.err.empty());
  const auto lines = OutputLines(run.out);
  ASSERT_EQ(lines.size(), 24u) << run.out;
  for (int i = 0; i < 24; ++i) {
    const std::string head = std::string(kNames[i]) + " " + std::to_string(kLongitudes[i]) + " ";
    // rfind with position 0 can match only at the start, so this is a prefix test. It must stop
    // the test on failure, because the substr below relies on the line being at least as long as
    // head.
    ASSERT_EQ(lines[i].rfind(head, 0), 0u) << lines[i];
    // "YYYY-MM-DD HH:MM:SS" of 2020.
    const std::string time = lines[i].substr(head.size());
    ASSERT_EQ(time.size(), 19u) << lines[i];
    for (std::size_t k = 0; k < time.size(); ++k) {
      // '9' stands for any digit; every other value is the exact separator wanted at that
      // position.
      const char want = k == 4 || k == 7 ? '-' : k == 10 ? ' ' : k == 13 || k == 16 ? ':' : '9';
      if (want == '9') {
        EXPECT_TRUE(time[k] >= '0' && time[k] <= '9') << lines[i];
      } else {
        EXPECT_EQ(time[k], want) << lines[i];
      }
    }
    EXPECT_EQ(time.substr(0, 5), "2020-") << lines[i];
  }
  // The instants the classic tables of 2019–2020 give, Beijing civil time.
  EXPECT_EQ(lines[2], "立春 315 2020-02-04 17:03:12");
  EXPECT_EQ(lines[5], "春分 360 2020-03-20 11:49:29");
  EXPECT_EQ(lines[6], "清明 15 2020-04-04 15:38:02");
  EXPECT_EQ(lines[11], "夏至 90 2020-06-21 05:43:32");
  EXPECT_EQ(lines[23], "冬至 270 2020-12-21 18:02:11");
}

TEST(CliTerms, JsonCarriesTheJulianDaysExactly) {
  const auto run = RunCli({"terms", "2020", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto text = RunCli({"terms", "2020"});
  const auto lines = OutputLines(text.out);
  const auto terms = nlohmann::ordered_json::parse(run.out);
  ASSERT_TRUE(terms.is_array());
  ASSERT_EQ(terms.size(), 24u);
  // The table of year − 1 holds the civil year's terms from entry 2 on: i = 0 reads entry 2, 小寒 of
  // 2020, and i = 23 reads entry 25, 冬至 of 2020.
  const yaoyuan::SolarTermTable table = yaoyuan::GetOneYearJQ(2019);
  for (int i = 0; i < 24; ++i) {
    const auto& term = terms[i];
    std::vector<std::string> keys;
    for (const auto& item : term.items())
      keys.push_back(item.key());
    // ordered_json keeps the keys as they were written, so their order is checked too.
    EXPECT_EQ(keys, (std::vector<std::string>{"schema", "name", "longitude", "jd", "time"}));
    EXPECT_EQ(term["name"], kNames[i]);
    EXPECT_EQ(term["longitude"], kLongitudes[i]);
    // Compared with plain equality, no tolerance: the JSON must print enough digits to give back
    // the same double.
    EXPECT_EQ(term["jd"].get<double>(), table[i + 2]) << "jd must survive the round trip";
    EXPECT_EQ(lines[i], std::string(kNames[i]) + " " + std::to_string(kLongitudes[i]) + " " +
                            term["time"].get<std::string>());
  }
}

TEST(CliTerms, CoversTheWholeRangeOfYears) {
  struct Case {
    const char* year;
    const char* datePrefix;
  };
  // The year is padded to four digits with the minus sign in front, so -99 becomes -0099.
  const Case cases[] = {{"-999", "-0999-"}, {"-99", "-0099-"}, {"0", "0000-"},
                        {"100", "0100-"},   {"1582", "1582-"}, {"9999", "9999-"}};
  for (const auto& c : cases) {
    const auto run = RunCli({"terms", c.year});
    ASSERT_EQ(run.status, 0) << c.year << ": " << run.err;
    const auto lines = OutputLines(run.out);
    ASSERT_EQ(lines.size(), 24u) << c.year;
    // The terms between the first and the last fall in the civil year. The first and the last
    // are the crossings nearest 3 January and 18 December, which can lie a few days across
    // the year's ends where the calendar has drifted from the seasons (小寒 of 1582 is on
    // 1581-12-26 in the Julian calendar, that of 9999 on 9998-12-31).
    for (int i = 1; i < 23; ++i) {
      // The line ends in a space and eight characters of time, so that space sits at size − 9.
      // Searching back from size − 10 skips it and finds the space before the date, whatever the
      // length of the year.
      const std::string date = lines[i].substr(lines[i].rfind(' ', lines[i].size() - 10) + 1);
      EXPECT_EQ(date.rfind(c.datePrefix, 0), 0u) << c.year << ": " << lines[i];
    }
  }
}

TEST(CliTerms, RefusesYearsOutsideTheRange) {
  // 10000 and -1000 lie just past the accepted limits; "-0" is refused although "0" is a valid
  // year.
  for (const char* year :
       {"10000", "-1000", "abc", "2020.5", "", "1e3", "+2020", "-0", "２０２０"}) {
    const auto run = RunCli({"terms", year});
    EXPECT_EQ(run.status, 2) << year;
    EXPECT_TRUE(run.out.empty()) << year;
    ASSERT_FALSE(run.err.empty()) << year;
    // The first newline is also the last character: exactly one line of message. With empty text
    // both sides would be npos and agree, hence the check above.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
  const auto missing = RunCli({"terms"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(missing.out.empty());
}

TEST(CliTerms, IsTheSameInEveryHostTimeZone) {
  const auto utc = RunCli({"terms", "1987", "--json"}, "", {"TZ=UTC"});
  // The reference run must succeed first, since two failed runs could also print equal output.
  ASSERT_EQ(utc.status, 0);
  for (const char* zone : {"TZ=Asia/Shanghai", "TZ=America/New_York", "TZ=Australia/Lord_Howe"}) {
    const auto run = RunCli({"terms", "1987", "--json"}, "", {zone});
    EXPECT_EQ(run.out, utc.out) << zone;
  }
}

}  // namespace
