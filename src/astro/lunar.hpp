// SPDX-License-Identifier: MIT
// The Chinese lunar date of a civil date.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <string>

#include "astro/calendar_model.hpp"

namespace yaoyuan {

struct LunarDate {
  int month = 0;      // 1 … 12
  int day = 0;        // 1 … 30
  bool leap = false;  // a leap month
  std::string text;   // e.g. "闰四月初一"
  friend bool operator==(const LunarDate&, const LunarDate&) = default;
};

// The lunar date of the civil date (year, month, day), Beijing civil time, for every date
// from −999-01-01 to 9999-12-31 (a day past the month's end stands for the date it reaches).
// Far outside that range, where the tables have no answer, month and day are 0 and the text
// is empty.
LunarDate GetLunar(int year, int month, int day, CalendarModel model = kDefaultCalendar);

// The text of a lunar date: "闰" for a leap month, the month ("正月", "二月" … "冬月", "腊月")
// and the day ("初一" … "三十"); the empty text for a month outside 1 … 12 or a day outside
// 1 … 30.
std::string LunarDateText(int month, int day, bool leap);

class Almanac;
// The same on an almanac that holds (and keeps) the solar terms and new moons it needs, in
// the almanac's calendar model.
LunarDate GetLunar(Almanac& almanac, int year, int month, int day);

}  // namespace yaoyuan
