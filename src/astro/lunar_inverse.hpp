// SPDX-License-Identifier: MIT
// The civil date of a Chinese lunar date: the inverse of GetLunar.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <optional>
#include <string>

#include "astro/calendar_model.hpp"

namespace yaoyuan {

// A civil date in the calendar in force (Julian before 1582-10-15, Gregorian from then on).
struct SolarDate {
  int year = 0;
  int month = 1;  // 1 … 12
  int day = 1;    // 1 … 31
  friend bool operator==(const SolarDate&, const SolarDate&) = default;
};

// Why a lunar date has no civil date.
enum class SolarError {
  kNone,
  kMonthOutOfRange,  // the month is not 1 … 12
  kDayOutOfRange,    // the day is not 1 … 30
  kNoLeapMonth,      // the year has no leap month of that number
  kShortMonth,       // day 30 of a month of 29 days
  kNoCalendar,       // the calendar gives no lunar dates so far from the present
};

struct SolarResult {
  std::optional<SolarDate> date;  // set when the lunar date exists
  SolarError error = SolarError::kNone;
  std::string message;  // one line naming the reason, when date is empty
};

// The civil date whose GetLunar is (month, day, leap) in the lunar year `year`. A lunar year
// is named by the civil year in which its 正月 begins, so its 冬月 and 腊月 (and a leap month
// after them) may fall in January or February of the next civil year: lunar 2033 腊月初一 is
// 2034-01-20. The answer is found by reading GetLunar near the date, so the two are exact
// inverses wherever GetLunar gives a lunar date.
SolarResult GetSolar(int year, int month, int day, bool leap,
                     CalendarModel model = kDefaultCalendar);

}  // namespace yaoyuan
