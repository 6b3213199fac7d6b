// SPDX-License-Identifier: MIT
// The civil date of a lunar date, found by reading GetLunar itself near an estimate and
// walking month by month: a lunar month has 29 or 30 days, so from a month's first day the
// day 30 days on lies in the next month and the day before in the previous one.
#include "astro/lunar_inverse.hpp"

#include <array>
#include <chrono>
#include <cmath>
#include <compare>
#include <string_view>
#include <utility>
#include <vector>

#include "astro/constants.hpp"
#include "astro/julian.hpp"
#include "astro/lunar.hpp"
#include "text/names.hpp"

namespace yaoyuan {

namespace {

using Days = std::chrono::days;

// Mean length of a lunar month, in days, and a mean new moon: JDE 2451550.09766 on
// 2000-01-06 (Meeus, Astronomical Algorithms, ch. 49).
constexpr double kSynodicMonth = 29.530588861;
constexpr double kMeanNewMoon2000 = 2451550.09766;
// Mean tropical year, in days, and a December solstice: JDE 2451900.06 on 2000-12-21.
constexpr double kTropicalYear = 365.242189;
constexpr double kSolstice2000 = 2451900.06;
// More steps than a search from the estimate ever takes; only a calendar that contradicts
// itself (no lunar dates far from the present) runs into it.
constexpr int kMaxSteps = 40;
// Lunar years the search handles: far wider than any calendar in use, narrow enough that no
// civil year arithmetic overflows.
constexpr int kYearLimit = 1'000'000;

constexpr const std::array<std::string_view, 12>& kMonthNames = text::kLunarMonths;

// The place of a month within its lunar year: increasing through the year, a leap month just
// after the month whose number it repeats.
int MonthKey(int month, bool leap) {
  return 2 * month + (leap ? 1 : 0);
}

// What GetLunar says about one civil date.
struct Probe {
  bool valid = false;  // GetLunar gave a lunar date
  LunarDate lunar;
  int lunarYear = 0;     // the civil year in which this month's 正月 began
  CivilTime monthStart;  // the first day of the lunar month
};

Probe ProbeAt(const CivilTime& date, CalendarModel model) {
  const CivilFields f = date.Fields();
  Probe p;
  p.lunar = GetLunar(f.year, f.month, f.day, model);
  p.valid = p.lunar.month >= 1 && p.lunar.month <= 12 && p.lunar.day >= 1 && p.lunar.day <= 30;
  if (!p.valid) return p;
  // 冬月 and 腊月 (and a leap month after either) reach into the next civil year's first
  // months, but never past its summer; 正月 … 十月 always lie in the year of their 正月.
  p.lunarYear = p.lunar.month >= 11 && f.month <= 6 ? f.year - 1 : f.year;
  p.monthStart = date.Plus(Days{-(p.lunar.day - 1)});
  return p;
}

std::strong_ordering Compare(const Probe& p, int year, int key) {
  return std::pair(p.lunarYear, MonthKey(p.lunar.month, p.lunar.leap)) <=> std::pair(year, key);
}

// The middle of the month (year, month, leap) by mean motions: 正月 begins with the second
// new moon after the December solstice of the year before, and each month one mean month
// later. Months after a leap month, and 正月 after a leap 冬月 or 腊月, start a month later
// than this; the search steps on.
CivilTime EstimatedMiddle(int year, int month, bool leap) {
  const double solstice = kSolstice2000 + kTropicalYear * (year - 1 - 2000);
  const double afterSolstice = std::ceil((solstice - kMeanNewMoon2000) / kSynodicMonth);
  const double newMoon =
      kMeanNewMoon2000 + kSynodicMonth * (afterSolstice + 1 + (month - 1) + (leap ? 1 : 0));
  return JDE2Date(newMoon + kBeijingOffset + kSynodicMonth / 2);
}

struct MonthSearch {
  std::optional<CivilTime> start;  // the month's first day, when it exists
  bool has30 = false;              // a day of the month was seen to be day 30
  bool steppedOver = false;        // the months before and after it are adjacent
};

// The first day of the month (year, month, leap), searched from an estimate.
MonthSearch FindMonthStart(int year, int month, bool leap, CalendarModel model) {
  const int key = MonthKey(month, leap);
  CivilTime date = EstimatedMiddle(year, month, leap);
  int direction = 0;  // +1 after a step forward, −1 after a step back
  for (int step = 0; step < kMaxSteps; ++step) {
    const Probe p = ProbeAt(date, model);
    if (!p.valid) return {};
    const std::strong_ordering order = Compare(p, year, key);
    if (order == std::strong_ordering::equal) return {p.monthStart, p.lunar.day == 30, false};
    const int wanted = order == std::strong_ordering::less ? +1 : -1;
    if (direction == -wanted) return {std::nullopt, false, true};
    direction = wanted;
    date = wanted > 0 ? p.monthStart.Plus(Days{30}) : p.monthStart.Plus(Days{-1});
  }
  return {};
}

// The leap months of a lunar year (at most two: one from each winter-solstice year it spans).
std::vector<int> LeapMonthsOf(int year, CalendarModel model) {
  std::vector<int> leaps;
  const MonthSearch first = FindMonthStart(year, 1, false, model);
  if (!first.start) return leaps;
  CivilTime date = *first.start;
  for (int step = 0; step < 14; ++step) {
    const Probe p = ProbeAt(date, model);
    if (!p.valid || p.lunarYear != year) break;
    if (p.lunar.leap) leaps.push_back(p.lunar.month);
    date = p.monthStart.Plus(Days{30});
  }
  return leaps;
}

std::string LeapMonthName(int month) {
  return std::string(text::kLeap) + std::string(kMonthNames[month - 1]);
}

std::string MonthName(int month, bool leap) {
  return leap ? LeapMonthName(month) : std::string(kMonthNames[month - 1]);
}

SolarResult Failure(SolarError error, std::string message) {
  return {std::nullopt, error, std::move(message)};
}

SolarResult NoCalendar(int year) {
  return Failure(SolarError::kNoCalendar,
                 "the calendar gives no lunar dates for lunar year " + std::to_string(year));
}

}  // namespace

SolarResult GetSolar(int year, int month, int day, bool leap, CalendarModel model) {
  if (month < 1 || month > 12) {
    return Failure(SolarError::kMonthOutOfRange,
                   "lunar month " + std::to_string(month) + " does not exist: months are 1 … 12");
  }
  if (day < 1 || day > 30) {
    return Failure(SolarError::kDayOutOfRange,
                   "lunar day " + std::to_string(day) + " does not exist: days are 1 … 30");
  }
  if (year < -kYearLimit || year > kYearLimit) return NoCalendar(year);

  const MonthSearch search = FindMonthStart(year, month, leap, model);
  if (!search.start) {
    if (!search.steppedOver || !leap) return NoCalendar(year);
    const std::vector<int> leaps = LeapMonthsOf(year, model);
    std::string has = "it has no leap month";
    if (leaps.size() == 1) has = "its leap month is " + LeapMonthName(leaps[0]);
    if (leaps.size() == 2) {
      has = "its leap months are " + LeapMonthName(leaps[0]) + " and " + LeapMonthName(leaps[1]);
    }
    return Failure(SolarError::kNoLeapMonth, "lunar year " + std::to_string(year) + " has no " +
                                                 LeapMonthName(month) + " (leap month " +
                                                 std::to_string(month) + "): " + has);
  }

  // Every lunar month has at least 29 days, so day 1 … 29 lie in the month as counted from its
  // first day; whether it has a 30th, GetLunar tells.
  const CivilTime date = search.start->Plus(Days{day - 1});
  if (day == 30 && !search.has30) {
    const Probe check = ProbeAt(date, model);
    if (!check.valid) return NoCalendar(year);
    if (check.lunar.day != 30) {
      return Failure(SolarError::kShortMonth, MonthName(month, leap) + " of lunar year " +
                                                  std::to_string(year) +
                                                  " has 29 days: there is no day 30");
    }
  }
  const CivilFields f = date.Fields();
  return {SolarDate{f.year, f.month, f.day}, SolarError::kNone, ""};
}

}  // namespace yaoyuan
