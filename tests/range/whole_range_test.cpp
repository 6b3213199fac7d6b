// The whole range of the chart window, −999-01-01 to 9999-12-31: charts and lunar dates,
// checked for the properties every chart and every lunar calendar must have.
//
// A chart costs about two milliseconds, so the four million days are sampled in three ways,
// each with a fixed stride and offset:
//  - single days spaced ChartStride() apart: the chart (the hour and the sex rotate with the
//    date) and its properties;
//  - every lunar year (every YearStride()-th in the sanitizer build): the months' structure,
//    read from the lunar date of each new moon's civil day, of the day before it, of both
//    winter solstices and of one day inside the year — every new-moon day is day 1 and the
//    day before is the previous month's 29th or 30th; 12 or 13 months from 冬月 to 冬月,
//    numbered in order, with exactly one leap month (holding no principal term) in a
//    13-month year and none in a 12-month year; the solstices fall in 冬月;
//  - every WalkStride()-th lunar year and the years where the calendar or its tables change,
//    walked day by day: from one civil day to the next the lunar day rises by one or a new
//    month starts at day 1; every 29th day is also charted, and its lunar text must be the
//    lunar date's.
// Each chunk takes a contiguous share, so that CTest can spread the work over the machine's
// cores. YAOYUAN_RANGE_DENSITY=k in the environment divides every stride by k.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "astro/julian.hpp"
#include "astro/lunar.hpp"
#include "astro/moon.hpp"
#include "astro/sun.hpp"
#include "chart/yaoyuan.hpp"
#include "range/chart_checks.hpp"

#ifndef YAOYUAN_RANGE_THINNING
#define YAOYUAN_RANGE_THINNING 1
#endif

namespace {

using namespace yaoyuan;

constexpr int kFirstYear = -999;
constexpr int kLastYear = 9999;
constexpr int kChunks = 8;
constexpr long kChartOffset = 41;  // the first charted single day is −999-02-11
constexpr std::array<std::string_view, 3> kSexes = {"", "男", "女"};
// Lunar years whose structure is always checked: the ends of the range, the calendar reform,
// leap months next to 冬月 (2033), the change of the new-moon method at 3000 and of the
// table layout at 6000.
constexpr std::array<int, 15> kTellingYears = {-998, -997, -500, 0,    1582, 1583, 2033, 2034,
                                               2999, 3000, 3001, 5999, 6000, 6001, 9999};
// Lunar years walked day by day (the sanitizer build walks the first of them only).
constexpr std::array<int, 5> kWalkedYears = {2034, -998, 1583, 6001, 9999};
constexpr std::size_t kWalkedCount = YAOYUAN_RANGE_THINNING > 1 ? 1 : kWalkedYears.size();

int Density() {
  const char* s = std::getenv("YAOYUAN_RANGE_DENSITY");
  return s ? std::max(1, std::atoi(s)) : 1;
}
// The sanitizer build samples YAOYUAN_RANGE_THINNING times sparser.
long ChartStride() {
  return std::max(1L, 61L * YAOYUAN_RANGE_THINNING / Density());
}
int YearStride() {
  return std::max(1, YAOYUAN_RANGE_THINNING / Density());
}
int WalkStride() {
  return std::max(1, 11 * YAOYUAN_RANGE_THINNING / Density());
}

double FirstDay() {
  return JDECalc(kFirstYear, 1, 1);
}
double LastDay() {
  return JDECalc(kLastYear, 12, 31);
}
long DayCount() {
  return std::lround(LastDay() - FirstDay()) + 1;
}

// Midnight that begins the Beijing civil day of the instant v (a Julian day).
double DayStart(double v) {
  const double f = std::floor(v);
  return v - f > 0.5 ? f + 0.5 : f - 0.5;
}

std::string DateText(double jd) {
  const auto f = JDE2Date(jd).Fields();
  return fmt::format("{}-{:02}-{:02}", f.year, f.month, f.day);
}

class Checker {
 public:
  // The chart of the day starting at jd, at the hour and sex the date selects.
  Yaoyuan Chart(double jd) {
    const auto f = JDE2Date(jd).Fields();
    const long index = std::lround(jd - FirstDay());
    const int hour = static_cast<int>(index % 25);
    const std::string_view sex = kSexes[index % 3];
    Yaoyuan chart = NewYaoyuan(f.year, f.month, f.day, hour, sex);
    ++charts_;
    if (const std::string fault = checks::CheckChart(chart, sex); !fault.empty()) {
      Fault(fmt::format("NewYaoyuan({}, {}, {}, {}, \"{}\"): {}", f.year, f.month, f.day, hour, sex,
                        fault));
    }
    return chart;
  }

  // The lunar date of the day starting at jd, checked against its own text.
  LunarDate Lunar(double jd) {
    const auto f = JDE2Date(jd).Fields();
    LunarDate lunar = GetLunar(f.year, f.month, f.day);
    ++lunar_dates_;
    const auto reading = checks::ReadLunarText(lunar.text);
    if (lunar.day < 1 || lunar.day > 30 || lunar.month < 1 || lunar.month > 12 || !reading ||
        reading->month != lunar.month || reading->day != lunar.day || reading->leap != lunar.leap) {
      Fault(fmt::format("GetLunar({}, {}, {}) = {} {} {} \"{}\" is not a lunar date", f.year,
                        f.month, f.day, lunar.month, lunar.day, lunar.leap, lunar.text));
    }
    return lunar;
  }

  // The months of the lunar year from the 冬月 that holds the winter solstice of year − 1 to
  // the 冬月 that holds the solstice of year.
  void YearStructure(int year) {
    const SolarTermTable terms = GetOneYearJQ(year - 1);
    const double solstice0 = DayStart(terms[1]);
    const double solstice1 = DayStart(terms[25]);
    const std::string label = fmt::format("the lunar year after the solstice of {}", year - 1);
    std::set<double> new_moons;
    for (int a = year - 2; a <= year; ++a) {
      const NewMoonTable& moons = NewMoons(a);
      for (std::size_t k = 1; k < moons.size(); ++k)
        new_moons.insert(DayStart(moons[k]));
    }
    // The first days of the months from the 冬月 of solstice0 up to the one of solstice1.
    std::vector<double> starts;
    for (auto it = new_moons.begin(); it != new_moons.end(); ++it) {
      const auto next = std::next(it);
      const bool holds0 = *it <= solstice0 && (next == new_moons.end() || *next > solstice0);
      if (holds0 || (!starts.empty() && *it <= solstice1)) starts.push_back(*it);
    }
    if (starts.size() < 2 || starts.front() < FirstDay() || starts.back() > LastDay() ||
        starts.front() == *new_moons.begin()) {
      Fault(label + ": the new-moon tables do not bracket it");
      return;
    }
    const std::size_t months = starts.size() - 1;  // the last start opens the next 冬月
    std::vector<LunarDate> firsts;
    for (std::size_t k = 0; k < starts.size(); ++k) {
      const double previous = k == 0 ? *std::prev(new_moons.find(starts[0])) : starts[k - 1];
      const LunarDate first = Lunar(starts[k]);
      const LunarDate eve = Lunar(starts[k] - 1);
      if (first.day != 1) {
        Fault(fmt::format("{}: the new-moon day {} is {}", label, DateText(starts[k]), first.text));
      }
      const int length = static_cast<int>(std::lround(starts[k] - previous));
      if ((length != 29 && length != 30) || eve.day != length) {
        Fault(fmt::format("{}: the day before the new moon of {} is {}, a month of {} days", label,
                          DateText(starts[k]), eve.text, length));
      }
      firsts.push_back(first);
    }
    for (double solstice : {solstice0, solstice1}) {
      const LunarDate lunar = Lunar(solstice);
      if (lunar.month != 11 || lunar.leap) {
        Fault(fmt::format("{}: the solstice day {} is {}", label, DateText(solstice), lunar.text));
      }
    }
    // One day inside the year, its place chosen by the year.
    const double inside = starts[0] + static_cast<double>((year * 37 % 300 + 300) % 300) + 20;
    const auto m = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), inside) -
                                            starts.begin() - 1);
    const LunarDate lunar = Lunar(inside);
    if (lunar.day != std::lround(inside - starts[m]) + 1 || lunar.month != firsts[m].month ||
        lunar.leap != firsts[m].leap) {
      Fault(fmt::format("{}: {} is {}, {} days after {}", label, DateText(inside), lunar.text,
                        std::lround(inside - starts[m]), firsts[m].text));
    }

    if (months != 12 && months != 13) {
      Fault(fmt::format("{}: {} months from 冬月 to 冬月", label, months));
      return;
    }
    int leaps = 0;
    for (std::size_t k = 1; k <= months; ++k) {
      const LunarDate& prev = firsts[k - 1];
      const LunarDate& cur = firsts[k];
      const bool regular = !cur.leap && cur.month == prev.month % 12 + 1;
      const bool leap = cur.leap && !prev.leap && cur.month == prev.month;
      if (!regular && !leap) {
        Fault(fmt::format("{}: {} follows {}", label, cur.text, prev.text));
      }
      if (leap) {
        ++leaps;
        for (std::size_t key = 3; key <= 23; key += 2) {
          const double term = DayStart(terms[key]);
          if (term >= starts[k] && term < starts[k + 1]) {
            Fault(fmt::format("{}: the leap month {} holds the principal term of {}", label,
                              cur.text, DateText(term)));
          }
        }
      }
    }
    if (firsts.front().month != 11 || firsts.front().leap) {
      Fault(fmt::format("{}: its first month is {}", label, firsts.front().text));
    }
    if (leaps != (months == 13 ? 1 : 0)) {
      Fault(fmt::format("{}: {} months with {} leap months", label, months, leaps));
    }
  }

  // Consecutive days from..to: the lunar day rises by one in the same month, or a month of 29
  // or 30 days ends and the next begins at day 1. Every 29th day is charted too, and its
  // lunar text must be the lunar date's.
  void DayByDay(double from, double to) {
    LunarDate previous;
    for (double jd = from; jd <= to; jd += 1) {
      const LunarDate lunar = Lunar(jd);
      if (std::lround(jd - from) % 29 == 0) {
        const Yaoyuan chart = Chart(jd);
        if (chart.Moons != lunar.text) {
          Fault(DateText(jd) + ": the chart's lunar text " + chart.Moons + " is not " + lunar.text);
        }
      }
      if (jd > from) {
        const bool same_month = lunar.day == previous.day + 1 && lunar.month == previous.month &&
                                lunar.leap == previous.leap;
        const bool next_month = lunar.day == 1 && (previous.day == 29 || previous.day == 30);
        if (!same_month && !next_month) {
          Fault(fmt::format("{} → {}: {} → {}", DateText(jd - 1), DateText(jd), previous.text,
                            lunar.text));
        }
      }
      previous = lunar;
    }
  }

  void Fault(std::string text) {
    if (faults_.size() < 25) faults_.push_back(std::move(text));
    ++fault_count_;
  }
  long fault_count() const { return fault_count_; }
  std::string Summary() const {
    return fmt::format("{} charts, {} lunar dates", charts_, lunar_dates_);
  }
  std::string Report() const {
    std::string text;
    for (const auto& f : faults_)
      text += "  " + f + "\n";
    return text;
  }

 private:
  // The new-moon table of a year, computed once per chunk (neighbouring years share them).
  const NewMoonTable& NewMoons(int year) {
    auto it = moon_tables_.find(year);
    if (it == moon_tables_.end()) it = moon_tables_.emplace(year, GetOneYearMoon(year)).first;
    return it->second;
  }

  std::map<int, NewMoonTable> moon_tables_;
  long charts_ = 0;
  long lunar_dates_ = 0;
  long fault_count_ = 0;
  std::vector<std::string> faults_;
};

std::vector<int> StructureYears() {
  std::set<int> years(kTellingYears.begin(), kTellingYears.end());
  for (int y = kFirstYear + 1; y <= kLastYear; y += YearStride())
    years.insert(y);
  return {years.begin(), years.end()};
}

// The days walked one by one: sampled lunar years with a month's margin, and the first and
// last six weeks of the range.
std::vector<std::pair<double, double>> DayRuns() {
  std::set<int> years(kTellingYears.begin(), kTellingYears.end());
  for (int y = kFirstYear + 6; y <= kLastYear; y += WalkStride())
    years.insert(y);
  std::vector<std::pair<double, double>> runs;
  runs.emplace_back(FirstDay(), FirstDay() + 42);
  for (int year : years) {
    const SolarTermTable terms = GetOneYearJQ(year - 1);
    runs.emplace_back(std::max(FirstDay(), DayStart(terms[1]) - 30),
                      std::min(LastDay(), DayStart(terms[25]) + 1));
  }
  runs.emplace_back(LastDay() - 42, LastDay());
  return runs;
}

// The contiguous share [first, last) of n items that chunk c takes.
std::pair<std::size_t, std::size_t> Share(std::size_t n, int c) {
  return {n * static_cast<std::size_t>(c) / kChunks, n * static_cast<std::size_t>(c + 1) / kChunks};
}

class WholeRange : public ::testing::TestWithParam<int> {};

TEST_P(WholeRange, SampledChartsHoldTheirProperties) {
  Checker checker;
  const long stride = ChartStride();
  for (long n = kChartOffset + GetParam() * stride; n < DayCount(); n += kChunks * stride) {
    checker.Chart(FirstDay() + static_cast<double>(n));
  }
  std::cout << checker.Summary() << "\n";
  EXPECT_EQ(checker.fault_count(), 0) << checker.Report();
}

TEST_P(WholeRange, SampledLunarYearsAreWellFormed) {
  Checker checker;
  const std::vector<int> years = StructureYears();
  const auto [first, last] = Share(years.size(), GetParam());
  for (std::size_t i = first; i < last; ++i)
    checker.YearStructure(years[i]);
  std::cout << checker.Summary() << "\n";
  EXPECT_EQ(checker.fault_count(), 0) << checker.Report();
}

TEST_P(WholeRange, WalkedDaysFollowOneAnother) {
  Checker checker;
  const auto runs = DayRuns();
  const auto [first, last] = Share(runs.size(), GetParam());
  for (std::size_t i = first; i < last; ++i)
    checker.DayByDay(runs[i].first, runs[i].second);
  std::cout << checker.Summary() << "\n";
  EXPECT_EQ(checker.fault_count(), 0) << checker.Report();
}

INSTANTIATE_TEST_SUITE_P(Chunks, WholeRange, ::testing::Range(0, kChunks));

// How much of the range the checks reach (counted without computing any chart).
TEST(WholeRangeCoverage, Report) {
  const long total = DayCount();
  // Julian day numbers 1356174 (−999-01-01, Julian calendar) to 5373484 (9999-12-31).
  EXPECT_EQ(total, 5373484 - 1356174 + 1);
  long charted = (total - kChartOffset + ChartStride() - 1) / ChartStride();
  long walked = 0;
  for (const auto& [from, to] : DayRuns()) {
    walked += std::lround(to - from) + 1;
    charted += std::lround(to - from) / 29 + 1;
  }
  const std::size_t years = StructureYears().size();
  std::cout << fmt::format(
      "whole range of {} days: about {} charted ({:.2f} %), {} walked day by day ({:.2f} %), "
      "the month structure of {} of {} lunar years ({:.1f} %)\n",
      total, charted, 100.0 * static_cast<double>(charted) / static_cast<double>(total), walked,
      100.0 * static_cast<double>(walked) / static_cast<double>(total), years,
      kLastYear - kFirstYear, 100.0 * static_cast<double>(years) / (kLastYear - kFirstYear));
}

}  // namespace
