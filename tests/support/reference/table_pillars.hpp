// SPDX-License-Identifier: MIT
// The year and month pillars read from whole solar-term tables: the table-based path that the
// almanac's pillars (NewGanZhi) must reproduce. Linked only by tests and benchmarks.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "astro/calendar_model.hpp"
#include "astro/julian.hpp"
#include "ganzhi/gz.hpp"
#include "ganzhi/pub.hpp"

namespace yaoyuan {

// The twelve hour pillars 子 … 亥 of a day stem number; empty outside 1 … 10.
TextList hgzArr(int dayStem);
// The year pillar of a civil moment, read against 立春 of the year as passed.
std::string GetYGZ(int year, int month, int day, int hour, CalendarModel model = kDefaultCalendar);
// Whether t is at or after the start of the clock hour of 立春 of `year`.
bool fixLiChun(int year, const CivilTime& t, CalendarModel model = kDefaultCalendar);
// (立春 of the year, the twelve 节 from 小寒 to 大雪 of the year).
std::pair<CivilTime, std::vector<CivilTime>> getJie12T(int year,
                                                       CalendarModel model = kDefaultCalendar);
// The 24 节 from 小寒 of the year to 大雪 of the next.
std::vector<CivilTime> getJieArr(int year, CalendarModel model = kDefaultCalendar);
// (found, index i) with date(J[i]) ≤ date(t) < date(J[i + 1]).
std::pair<bool, int> findJie(const CivilTime& t, const std::vector<CivilTime>& jie);
// The month pillar of a civil moment, read against the 节 of the year as passed.
std::string MonthGZ(int year, int month, int day, int hour, CalendarModel model = kDefaultCalendar);
// The twelve month pillars 寅 … 丑 for a year stem; empty for a text that is not a stem.
TextList mgzArr(std::string_view yearStem);

}  // namespace yaoyuan
