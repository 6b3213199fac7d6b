// SPDX-License-Identifier: MIT
// The year and month pillars from whole solar-term tables, as the steps of the calendar are
// written: the 节 of a year are read from GetOneYearJQ of the year before, turned into civil
// readings by JDE2Date; the year pillar turns at the start of the clock hour in which 立春
// falls, the month pillar at the start of the civil date of each 节.
#include "support/reference/table_pillars.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <tuple>

#include "astro/sun.hpp"
#include "support/reference/reference.hpp"

namespace yaoyuan {

namespace {

// The stems from `first` round the cycle, as the head (first … 癸) and the tail (甲 up to
// the stem before first) that arrX joins. For 甲 both pieces are the full ten.
std::pair<TextList, TextList> StemRun(std::size_t first) {
  TextList head, tail;
  for (std::size_t i = first; i < kStems.size(); ++i)
    head.emplace_back(kStems[i]);
  for (std::size_t i = 0; i < first; ++i)
    tail.emplace_back(kStems[i]);
  if (first == 0) tail = head;
  return {head, tail};
}

TextList PillarsFrom(std::size_t firstStem, const TextList& branches) {
  const auto [head, tail] = StemRun(firstStem);
  return arrX(branches, head, tail);
}

// Index (0 = 甲) of a stem text, or −1.
int StemIndex(std::string_view text) {
  for (std::size_t i = 0; i < kStems.size(); ++i) {
    if (kStems[i] == text) return static_cast<int>(i);
  }
  return -1;
}

// The even keys 2 … 24 of a solar-term table: the twelve 节 小寒 … 大雪.
constexpr int kXiaoHanKey = 2;
constexpr int kLiChunKey = 4;
constexpr int kDaXueKey = 24;

// year + by, held at the ends of int: the astronomy has no answer so far out, but the
// arithmetic must stay defined.
int ShiftYear(int year, int by) {
  const std::int64_t shifted = std::int64_t{year} + by;
  return static_cast<int>(std::clamp<std::int64_t>(shifted, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// The 节 of a year (立春, and 小寒 … 大雪) from the solar-term table of the year before.
std::pair<CivilTime, std::vector<CivilTime>> JieOfTable(const SolarTermTable& terms) {
  std::vector<CivilTime> jie;
  jie.reserve(12);
  for (int key = kXiaoHanKey; key <= kDaXueKey; key += 2) {
    jie.push_back(JDE2Date(terms[static_cast<std::size_t>(key)]));
  }
  return {JDE2Date(terms[kLiChunKey]), std::move(jie)};
}

std::vector<CivilTime> Joined(std::vector<CivilTime> first, const std::vector<CivilTime>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The year boundary: the start of the clock hour in which 立春 falls.
bool AtOrAfterHourOf(const CivilTime& liChun, const CivilTime& t) {
  return t >= liChun.StartOfHour();
}

// The month pillar of t, given the 24 节 of its year and the next, and whether t is past
// the year's 立春 hour.
std::string MonthPillar(int year, const CivilTime& t, const std::vector<CivilTime>& jie,
                        bool after) {
  return monthPillarOf(year, after, findJie(t, jie));
}

}  // namespace

TextList hgzArr(int dayStem) {
  if (dayStem < 1 || dayStem > 10) return {};
  // 甲/己 days open with 甲子, 乙/庚 with 丙子, 丙/辛 with 戊子, 丁/壬 with 庚子, 戊/癸 with 壬子.
  const auto ziHourStem = static_cast<std::size_t>(((dayStem - 1) % 5) * 2);
  return PillarsFrom(ziHourStem, TextList(kBranches.begin(), kBranches.end()));
}

std::string GetYGZ(int year, int month, int day, int hour, CalendarModel model) {
  const CivilTime t = CivilTime::FromFields(year, month, day, hour);
  // The year as typed decides, also when hour 24 carries t into 1 January of the next year.
  const auto [stem, branch] = YearGZ(year, fixLiChun(year, t, model));
  return stem + branch;
}

bool fixLiChun(int year, const CivilTime& t, CalendarModel model) {
  return AtOrAfterHourOf(getJie12T(year, model).first, t);
}

std::pair<CivilTime, std::vector<CivilTime>> getJie12T(int year, CalendarModel model) {
  // The table of year − 1 runs from its 冬至 through 小寒 … 大雪 of `year`.
  return JieOfTable(GetOneYearJQ(ShiftYear(year, -1), model));
}

std::vector<CivilTime> getJieArr(int year, CalendarModel model) {
  return Joined(getJie12T(year, model).second, getJie12T(ShiftYear(year, 1), model).second);
}

std::pair<bool, int> findJie(const CivilTime& t, const std::vector<CivilTime>& jie) {
  // Only dates count: the whole civil date of a 节 belongs to the month it opens.
  const CivilTime date = t.StartOfDay();
  for (std::size_t i = 0; i + 1 < jie.size(); ++i) {
    if (date >= jie[i].StartOfDay() && date < jie[i + 1].StartOfDay()) {
      return {true, static_cast<int>(i)};
    }
  }
  return {false, 0};
}

TextList mgzArr(std::string_view yearStem) {
  // The 寅 month's stem: 甲/己 years → 丙, 乙/庚 → 戊, 丙/辛 → 庚, 丁/壬 → 壬, 戊/癸 → 甲.
  const int stem = StemIndex(yearStem);
  if (stem < 0) return {};
  const auto yinMonthStem = static_cast<std::size_t>(((stem % 5) * 2 + 2) % 10);
  const TextList yinFirst = SortArr("寅", TextList(kBranches.begin(), kBranches.end()));
  return PillarsFrom(yinMonthStem, yinFirst);
}

std::string MonthGZ(int year, int month, int day, int hour, CalendarModel model) {
  const CivilTime t = CivilTime::FromFields(year, month, day, hour);
  const auto [liChun, jie] = getJie12T(year, model);
  return MonthPillar(year, t, Joined(jie, getJie12T(ShiftYear(year, 1), model).second),
                     AtOrAfterHourOf(liChun, t));
}

namespace reference {

GanZhi NewGanZhi(int year, int month, int day, int hour, CalendarModel model) {
  GanZhi p;
  p.year = year;
  p.month = month;
  p.day = day;
  p.hour = hour;
  // GetYGZ and MonthGZ, sharing the two solar-term tables they both read.
  const CivilTime t = CivilTime::FromFields(year, month, day, hour);
  const auto [liChun, jie] = getJie12T(year, model);
  const bool after = AtOrAfterHourOf(liChun, t);
  const auto [stem, branch] = YearGZ(year, after);
  p.YGZ = stem + branch;
  p.MGZ = MonthPillar(year, t, Joined(jie, getJie12T(ShiftYear(year, 1), model).second), after);
  int dayStem = 0;
  std::tie(p.DGZ, dayStem) = DayGZ(year, month, day);
  p.HGZ = GetHourGZ(dayStem, hour);
  return p;
}

}  // namespace reference

}  // namespace yaoyuan
