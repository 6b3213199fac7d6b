// SPDX-License-Identifier: MIT
// The whole range of the chart window, −999-01-01 to 9999-12-31: charts and lunar dates,
// checked for the properties every chart and every lunar calendar must have.
//
// Every civil day of the range is walked, one lunar year after another (from 30 days before
// the 冬月 that holds one winter solstice to the day of the next solstice, so that the walks
// overlap), and checked:
//  - each day's lunar date: day 1 … 30, month 1 … 12, its text reads back as the same date;
//  - from one civil day to the next the lunar day rises by one in the same month, or a month
//    of 29 or 30 days ends and the next begins at day 1;
//  - day 1 falls exactly on the civil days of the new moons (Beijing time, on the clock of the
//    calendar model: Beijing local mean time in the lunar years before 1929, but 1900 … 1911, of the published
//    calendar);
//  - the solstices fall in 冬月 (month 11, not leap); from 冬月 to 冬月 there are 12 or 13
//    months, numbered in order, with exactly one leap month — holding no principal term — in
//    a 13-month year and none in a 12-month year;
//  - every ChartStride()-th day (the hour and the sex rotating with the date) is also
//    charted: the chart's properties (tests/range/chart_checks.hpp), and its lunar text must
//    be the day's.
// Both calendar models are walked. The sanitizer build walks every eighth lunar year only and
// charts fewer of its days. The walk is split into contiguous chunks so that CTest spreads it
// over the machine's cores.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <tuple>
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
constexpr int kChunks = 16;
constexpr std::array<std::string_view, 3> kSexes = {"", "男", "女"};
// Lunar years always walked, in the sanitizer build too: the ends of the range, the calendar
// reform, leap months next to 冬月 (2033), the change of the new-moon method at 3000 and of
// the table layout at 6000.
constexpr std::array<int, 15> kTellingYears = {-998, -997, -500, 0,    1582, 1583, 2033, 2034,
                                               2999, 3000, 3001, 5999, 6000, 6001, 9999};

long ChartStride() {
  return 4L * YAOYUAN_RANGE_THINNING;
}
int YearStride() {
  return YAOYUAN_RANGE_THINNING;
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

struct Day {
  double jd = 0;
  LunarDate lunar;
};

class Checker {
 public:
  explicit Checker(CalendarModel model) : model_(model) {}

  // The civil day (its midnight) of a Beijing-time instant in the calendar of the model.
  double CalendarDay(double beijing) const {
    return DayStart(LunarCalendarReading(beijing, model_));
  }

  // The chart of the day starting at jd, at the hour and sex the date selects.
  Yaoyuan Chart(double jd) {
    const auto f = JDE2Date(jd).Fields();
    const long index = std::lround(jd - FirstDay());
    const int hour = static_cast<int>(index % 25);
    const std::string_view sex = kSexes[index % 3];
    Yaoyuan chart = NewYaoyuan(f.year, f.month, f.day, hour, sex, model_);
    ++charts_;
    if (const std::string fault = checks::CheckChart(chart, sex); !fault.empty()) {
      Fault(fmt::format("{}: NewYaoyuan({}, {}, {}, {}, \"{}\"): {}", CalendarModelName(model_),
                        f.year, f.month, f.day, hour, sex, fault));
    }
    return chart;
  }

  // The lunar date of the day starting at jd, checked against its own text; every
  // ChartStride()-th day is charted too.
  LunarDate Lunar(double jd) {
    const auto f = JDE2Date(jd).Fields();
    LunarDate lunar = GetLunar(f.year, f.month, f.day, model_);
    ++lunar_dates_;
    const auto reading = checks::ReadLunarText(lunar.text);
    if (lunar.day < 1 || lunar.day > 30 || lunar.month < 1 || lunar.month > 12 || !reading ||
        reading->month != lunar.month || reading->day != lunar.day || reading->leap != lunar.leap) {
      Fault(fmt::format("GetLunar({}, {}, {}) = {} {} {} \"{}\" is not a lunar date", f.year,
                        f.month, f.day, lunar.month, lunar.day, lunar.leap, lunar.text));
    }
    if (std::lround(jd - FirstDay()) % ChartStride() == 0) {
      const Yaoyuan chart = Chart(jd);
      if (chart.Moons != lunar.text) {
        Fault(DateText(jd) + ": the chart's lunar text " + chart.Moons + " is not " + lunar.text);
      }
    }
    return lunar;
  }

  // The days from..to, one by one, each following the one before.
  std::vector<Day> Walk(double from, double to) {
    std::vector<Day> run;
    for (double jd = from; jd <= to; jd += 1) {
      run.push_back({jd, Lunar(jd)});
      if (run.size() < 2) continue;
      const LunarDate& a = run[run.size() - 2].lunar;
      const LunarDate& b = run.back().lunar;
      const bool same_month = b.day == a.day + 1 && b.month == a.month && b.leap == a.leap;
      const bool next_month = b.day == 1 && (a.day == 29 || a.day == 30);
      if (!same_month && !next_month) {
        Fault(fmt::format("{} → {}: {} → {}", DateText(jd - 1), DateText(jd), a.text, b.text));
      }
    }
    return run;
  }

  // The lunar year from the 冬月 that holds the winter solstice of year − 1 to the 冬月 that
  // holds the solstice of year, walked day by day from 30 days before the first solstice.
  void LunarYear(int year) {
    const SolarTermTable terms = GetOneYearJQ(year - 1, model_);
    const double solstice0 = CalendarDay(terms[1]);
    const double solstice1 = CalendarDay(terms[25]);
    const double from = std::max(FirstDay(), solstice0 - 30);
    const std::vector<Day> run = Walk(from, solstice1);
    const std::string label = fmt::format("the lunar year after the solstice of {}", year - 1);

    // Day 1 exactly on the civil days of the new moons.
    std::set<double> new_moons;
    for (int a = year - 2; a <= year; ++a) {
      const NewMoonTable& moons = NewMoons(a);
      for (std::size_t k = 1; k < moons.size(); ++k)
        new_moons.insert(CalendarDay(moons[k]));
    }
    for (const Day& d : run) {
      const bool new_moon = new_moons.count(d.jd) != 0;
      if ((d.lunar.day == 1) != new_moon) {
        Fault(fmt::format("{}: {} on a day {} a new moon", DateText(d.jd), d.lunar.text,
                          new_moon ? "with" : "without"));
      }
    }

    const auto at = [&](double jd) -> const LunarDate& {
      return run[static_cast<std::size_t>(std::lround(jd - from))].lunar;
    };
    const LunarDate& first = at(solstice0);
    const LunarDate& last = at(solstice1);
    if (first.month != 11 || first.leap || last.month != 11 || last.leap) {
      Fault(fmt::format("{}: the solstices fall in {} and {}", label, first.text, last.text));
      return;
    }
    // The first days of the months from the first 冬月 up to the next.
    const double start0 = solstice0 - (first.day - 1);
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < run.size(); ++i) {
      if (run[i].lunar.day == 1 && run[i].jd >= start0) starts.push_back(i);
    }
    const std::size_t months = starts.empty() ? 0 : starts.size() - 1;  // the last opens 冬月
    if (months != 12 && months != 13) {
      Fault(fmt::format("{}: {} months from 冬月 to 冬月", label, months));
      return;
    }
    int leaps = 0;
    for (std::size_t k = 1; k <= months; ++k) {
      const LunarDate& prev = run[starts[k - 1]].lunar;
      const LunarDate& cur = run[starts[k]].lunar;
      const bool regular = !cur.leap && cur.month == prev.month % 12 + 1;
      const bool leap = cur.leap && !prev.leap && cur.month == prev.month;
      if (!regular && !leap) Fault(fmt::format("{}: {} follows {}", label, cur.text, prev.text));
      if (!leap) continue;
      ++leaps;
      for (std::size_t key = 3; key <= 23; key += 2) {
        const double term = CalendarDay(terms[key]);
        if (term >= run[starts[k]].jd && term < run[starts[k + 1]].jd) {
          Fault(fmt::format("{}: the leap month {} holds the principal term of {}", label, cur.text,
                            DateText(term)));
        }
      }
    }
    if (leaps != (months == 13 ? 1 : 0)) {
      Fault(fmt::format("{}: {} months with {} leap months", label, months, leaps));
    }
  }

  void Fault(std::string text) {
    if (faults_.size() < 25)
      faults_.push_back(std::string(CalendarModelName(model_)) + ": " + text);
    ++fault_count_;
  }
  long fault_count() const { return fault_count_; }
  std::string Summary() const {
    return fmt::format("{} lunar dates, {} charts", lunar_dates_, charts_);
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
    if (it == moon_tables_.end()) {
      it = moon_tables_.emplace(year, GetOneYearMoon(year, model_)).first;
    }
    return it->second;
  }

  CalendarModel model_;
  std::map<int, NewMoonTable> moon_tables_;
  long charts_ = 0;
  long lunar_dates_ = 0;
  long fault_count_ = 0;
  std::vector<std::string> faults_;
};

// The lunar years walked: every YearStride()-th and the telling ones.
std::vector<int> WalkedYears() {
  std::set<int> years(kTellingYears.begin(), kTellingYears.end());
  for (int y = kFirstYear + 1; y <= kLastYear; y += YearStride())
    years.insert(y);
  return {years.begin(), years.end()};
}

// The days before the first walked lunar year and after the last: walked without a year's
// structure (its 冬月 lies outside the range).
std::array<std::pair<double, double>, 2> RangeEnds(CalendarModel model) {
  const auto day = [model](double beijing) {
    return DayStart(LunarCalendarReading(beijing, model));
  };
  const double first = day(GetOneYearJQ(kFirstYear, model)[1]) - 30;
  const double last = day(GetOneYearJQ(kLastYear - 1, model)[25]);
  return {{{FirstDay(), first}, {last, LastDay()}}};
}

class WholeRange : public ::testing::TestWithParam<std::tuple<CalendarModel, int>> {};

TEST_P(WholeRange, EveryWalkedDayHoldsItsProperties) {
  const CalendarModel model = std::get<0>(GetParam());
  Checker checker(model);
  const std::vector<int> years = WalkedYears();
  const int chunk = std::get<1>(GetParam());
  const std::size_t first = years.size() * static_cast<std::size_t>(chunk) / kChunks;
  const std::size_t last = years.size() * static_cast<std::size_t>(chunk + 1) / kChunks;
  for (std::size_t i = first; i < last; ++i)
    checker.LunarYear(years[i]);
  const auto ends = RangeEnds(model);
  if (chunk == 0) checker.Walk(ends[0].first, ends[0].second);
  if (chunk == kChunks - 1) checker.Walk(ends[1].first, ends[1].second);
  std::cout << checker.Summary() << "\n";
  EXPECT_EQ(checker.fault_count(), 0) << checker.Report();
}

std::string ChunkName(const ::testing::TestParamInfo<std::tuple<CalendarModel, int>>& info) {
  return fmt::format("{}{}", CalendarModelName(std::get<0>(info.param)), std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Chunks, WholeRange,
                         ::testing::Combine(::testing::Values(CalendarModel::kClassic,
                                                              CalendarModel::kPublished),
                                            ::testing::Range(0, kChunks)),
                         ChunkName);

// How much of the range the walk covers (counted without computing anything else), in each
// calendar model.
class WholeRangeCoverage : public ::testing::TestWithParam<CalendarModel> {};

TEST_P(WholeRangeCoverage, Report) {
  const CalendarModel model = GetParam();
  const auto day = [model](double beijing) {
    return DayStart(LunarCalendarReading(beijing, model));
  };
  const long total = DayCount();
  // Julian day numbers 1356174 (−999-01-01, Julian calendar) to 5373484 (9999-12-31).
  EXPECT_EQ(total, 5373484 - 1356174 + 1);
  std::vector<bool> walked(static_cast<std::size_t>(total));
  const auto mark = [&](double from, double to) {
    for (double jd = from; jd <= to; jd += 1) {
      walked[static_cast<std::size_t>(std::lround(jd - FirstDay()))] = true;
    }
  };
  for (int year : WalkedYears()) {
    const SolarTermTable terms = GetOneYearJQ(year - 1, model);
    mark(std::max(FirstDay(), day(terms[1]) - 30), day(terms[25]));
  }
  for (const auto& [from, to] : RangeEnds(model))
    mark(from, to);
  long days = 0, charted = 0;
  for (std::size_t i = 0; i < walked.size(); ++i) {
    days += walked[i];
    charted += walked[i] && static_cast<long>(i) % ChartStride() == 0;
  }
  std::cout << fmt::format(
      "{}: whole range of {} days: {} walked ({:.1f} %), {} of them charted ({:.1f} %), {} lunar "
      "years\n",
      CalendarModelName(model), total, days,
      100.0 * static_cast<double>(days) / static_cast<double>(total), charted,
      100.0 * static_cast<double>(charted) / static_cast<double>(total), WalkedYears().size());
#if YAOYUAN_RANGE_THINNING == 1
  EXPECT_EQ(days, total) << "the walk misses days";
#endif
}

INSTANTIATE_TEST_SUITE_P(BothModels, WholeRangeCoverage,
                         ::testing::Values(CalendarModel::kClassic, CalendarModel::kPublished),
                         [](const ::testing::TestParamInfo<CalendarModel>& info) {
                           return std::string(CalendarModelName(info.param));
                         });

}  // namespace
