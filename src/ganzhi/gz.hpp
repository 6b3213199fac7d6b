// SPDX-License-Identifier: MIT
// The four pillars of a civil moment (read as Beijing civil time).
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "astro/julian.hpp"
#include "ganzhi/pub.hpp"

namespace yaoyuan {

// The four-pillar record; the integers are the caller's, unnormalised.
struct GanZhi {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  std::string YGZ;  // serialised as "ygz"
  std::string MGZ;  // "mgz"
  std::string DGZ;  // "dgz"
  std::string HGZ;  // "hgz"
  friend bool operator==(const GanZhi&, const GanZhi&) = default;
};

// Day pillar of a civil date and its stem number 1 … 10.
std::pair<std::string, int> DayGZ(int year, int month, int day);
// The hour pillar of an hour on a day with that stem. Hours 0, 23 and 24 are the 子 hour of
// that same day; "" for an hour outside 0 … 24 or a stem number outside 1 … 10.
std::string GetHourGZ(int dayStem, int hour);

// The four pillars of a civil moment. The year and month pillars read the moment normalised
// (hour 24 is 00:00 of the next day, 2001-02-30 is 2001-03-02) against 立春 and the 节 of the
// year as passed; the day pillar and the hour pillar belong to the date as passed. Throws what
// GetOneYearJQ throws for years so far out that it has no solar terms.
GanZhi NewGanZhi(int year, int month, int day, int hour, CalendarModel model = kDefaultCalendar);
class Almanac;
// The same on an almanac that holds (and keeps) the solar terms it needs, in its calendar
// model.
GanZhi NewGanZhi(Almanac& almanac, int year, int month, int day, int hour);
// (stem, branch) of the year pillar of `year` (after) or of year − 1 (not after); the cycle
// runs on backwards through year 0 and the years before it.
std::pair<std::string, std::string> YearGZ(int year, bool after);
// The month pillar of a moment from whether it is past the year's 立春 hour and from where
// its date falls among the 24 节 from 小寒 of the year to 大雪 of the next: (found, i) with
// date(节 i) ≤ date(moment) < date(节 i + 1), or (false, 0) before the first or after the last.
std::string monthPillarOf(int year, bool after, std::pair<bool, int> jie);

}  // namespace yaoyuan
