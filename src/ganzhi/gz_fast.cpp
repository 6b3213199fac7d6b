// SPDX-License-Identifier: MIT
// The four pillars on the almanac: the year boundary and the month's 节 are decided from the
// solar terms' bounds, and a term is computed exactly only when the birth moment lies close
// enough to it for the bounds not to tell.
#include <algorithm>
#include <cstddef>
#include <tuple>

#include "astro/almanac.hpp"
#include "astro/julian.hpp"
#include "ganzhi/birth_moment.hpp"
#include "ganzhi/gz.hpp"

namespace yaoyuan {

namespace {

// Conversions between readings and Julian days are exact to well under this, days.
constexpr double kReadingSlack = 1e-6;
constexpr double kHour = 1.0 / 24;

// The 节 of entry i (0 … 23) of the list that getJieArr(year) gives: 小寒 … 大雪 of year
// (keys 2 … 24 of the table of year − 1), then of year + 1 (keys of the table of year).
struct JieRef {
  int tableYear;
  int key;
};
JieRef Jie(int year, int i) {
  return {i < 12 ? year - 1 : year, 2 * (i % 12) + 2};
}

// Whether the civil date of 节 i is on or before the date of t (midnight `dateJd`).
bool JieDateOnOrBefore(Almanac& almanac, int year, int i, const CivilTime& date, double dateJd) {
  const JieRef jie = Jie(year, i);
  const Bounds b = almanac.TermBounds(jie.tableYear, jie.key);
  // The 节's date is on or before t's date when the 节 comes before the next midnight.
  if (b.hi < dateJd + 1 - kReadingSlack) return true;
  if (b.lo >= dateJd + 1 + kReadingSlack) return false;
  return JDE2Date(almanac.Term(jie.tableYear, jie.key)).StartOfDay() <= date;
}

// The (found, index) of findJie over getJieArr(year) for the moment t.
std::pair<bool, int> FindJie(Almanac& almanac, int year, const CivilTime& t) {
  const CivilTime date = t.StartOfDay();
  const double dateJd = Date2JDE(date);
  // The count c of 节 whose date is on or before t's date; findJie gives c − 1 when some
  // 节 lies on each side. The 节 of t's own month is the natural place to start counting.
  const CivilFields f = t.Fields();
  int c = std::clamp((f.year - year) * 12 + f.month - 1, 0, 23);
  if (JieDateOnOrBefore(almanac, year, c, date, dateJd)) {
    ++c;
    while (c < 24 && JieDateOnOrBefore(almanac, year, c, date, dateJd))
      ++c;
  } else {
    while (c > 0 && !JieDateOnOrBefore(almanac, year, c - 1, date, dateJd))
      --c;
  }
  if (c == 0 || c == 24) return {false, 0};
  return {true, c - 1};
}

// fixLiChun on the almanac.
bool AtOrAfterLiChunHour(Almanac& almanac, int year, const CivilTime& t) {
  const Bounds b = almanac.TermBounds(year - 1, 4);
  const double at = Date2JDE(t);
  if (at >= b.hi + kReadingSlack) return true;
  if (at < b.lo - kHour - kReadingSlack) return false;
  return t >= JDE2Date(almanac.Term(year - 1, 4)).StartOfHour();
}

// Whether the instant of 立春 of `year` is at or before t (minutes given).
bool AtOrAfterLiChun(Almanac& almanac, int year, const CivilTime& t) {
  const Bounds b = almanac.TermBounds(year - 1, 4);
  const double at = Date2JDE(t);
  if (at >= b.hi + kReadingSlack) return true;
  if (at < b.lo - kReadingSlack) return false;
  return t >= JDE2Date(almanac.Term(year - 1, 4));
}

// Whether the instant of 节 i is at or before t.
bool JieOnOrBefore(Almanac& almanac, int year, int i, const CivilTime& t, double at) {
  const JieRef jie = Jie(year, i);
  const Bounds b = almanac.TermBounds(jie.tableYear, jie.key);
  if (b.hi <= at - kReadingSlack) return true;
  if (b.lo > at + kReadingSlack) return false;
  return JDE2Date(almanac.Term(jie.tableYear, jie.key)) <= t;
}

// findJie's (found, index) when the 节 turn the month at their instants.
std::pair<bool, int> FindJieExact(Almanac& almanac, int year, const CivilTime& t) {
  const double at = Date2JDE(t);
  const CivilFields f = t.Fields();
  int c = std::clamp((f.year - year) * 12 + f.month - 1, 0, 23);
  if (JieOnOrBefore(almanac, year, c, t, at)) {
    ++c;
    while (c < 24 && JieOnOrBefore(almanac, year, c, t, at))
      ++c;
  } else {
    while (c > 0 && !JieOnOrBefore(almanac, year, c - 1, t, at))
      --c;
  }
  if (c == 0 || c == 24) return {false, 0};
  return {true, c - 1};
}

}  // namespace

BirthMoment BeijingBirthMoment(int year, int month, int day, int hour, int minute, ZiHour zi) {
  BirthMoment birth;
  birth.beijing = CivilTime::FromFields(year, month, day, hour, minute < 0 ? 0 : minute);
  birth.exact = minute >= 0;
  birth.year = year;
  birth.month = month;
  birth.day = day;
  birth.hour = hour;
  birth.minute = minute < 0 ? 0 : minute;
  birth.zi = zi;
  return birth;
}

PillarDay PillarDayOf(const BirthMoment& birth) {
  if (birth.zi == ZiHour::kNextDay && birth.hour >= 23) {
    const CivilFields next = CivilTime::FromFields(birth.year, birth.month, birth.day + 1).Fields();
    return {next.year, next.month, next.day, 0};
  }
  return {birth.year, birth.month, birth.day, birth.hour};
}

GanZhi NewGanZhi(Almanac& almanac, const BirthMoment& birth) {
  const CivilTime& t = birth.beijing;
  // The terms of the instant's own year; a typed hour 24 of 31 December lands on 1 January,
  // where 立春 and 小寒 of that year are still ahead, as they are for the year typed.
  const int year = t.Fields().year;
  const bool after =
      birth.exact ? AtOrAfterLiChun(almanac, year, t) : AtOrAfterLiChunHour(almanac, year, t);
  const auto [stem, branch] = YearGZ(year, after);
  const PillarDay local = PillarDayOf(birth);
  GanZhi p;
  p.year = local.year;
  p.month = local.month;
  p.day = local.day;
  p.hour = local.hour;
  p.YGZ = stem + branch;
  p.MGZ = monthPillarOf(year, after,
                        birth.exact ? FindJieExact(almanac, year, t) : FindJie(almanac, year, t));
  int dayStem = 0;
  std::tie(p.DGZ, dayStem) = DayGZ(local.year, local.month, local.day);
  p.HGZ = GetHourGZ(dayStem, local.hour);
  return p;
}

GanZhi NewGanZhi(Almanac& almanac, int year, int month, int day, int hour) {
  GanZhi p;
  p.year = year;
  p.month = month;
  p.day = day;
  p.hour = hour;
  const CivilTime t = CivilTime::FromFields(year, month, day, hour);
  const bool after = AtOrAfterLiChunHour(almanac, year, t);
  const auto [stem, branch] = YearGZ(year, after);
  p.YGZ = stem + branch;
  p.MGZ = monthPillarOf(year, after, FindJie(almanac, year, t));
  int dayStem = 0;
  std::tie(p.DGZ, dayStem) = DayGZ(year, month, day);
  p.HGZ = GetHourGZ(dayStem, hour);
  return p;
}

GanZhi NewGanZhi(int year, int month, int day, int hour, CalendarModel model) {
  Almanac almanac(model);
  return NewGanZhi(almanac, year, month, day, hour);
}

}  // namespace yaoyuan
