// SPDX-License-Identifier: MIT
// The calendars: Chinese lunar dates and their inverse, the four pillars, the solar terms and
// the new moons of a year.
//
// Every date and instant is Beijing civil time (UT + 8 h), and a civil date is a date of the
// calendar in force: Julian up to 1582-10-04, Gregorian from 1582-10-15 (the ten days between
// do not exist). Years are astronomical: year 0 is 1 BC, −1 is 2 BC.
// Threads: every function here may be called from several threads at once; none keeps state
// between calls.
#pragma once

#include <string>
#include <vector>

#include "yaoyuan/export.hpp"
#include "yaoyuan/result.hpp"

namespace yaoyuan::api {

// Which calendar the astronomy reproduces. kPublished follows the calendar as published
// (observed ΔT, Beijing local mean time for the lunar days before 1929); kClassic the
// program's first design (a ΔT table, UT + 8 h for every year); kDefault is the one the
// programs use when no calendar is chosen.
enum class Calendar { kDefault, kPublished, kClassic };

// A civil date.
struct CivilDate {
  int year = 0;
  int month = 1;  // 1 … 12
  int day = 1;    // 1 … 31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// A Beijing civil reading of an instant, to the second (cut, not rounded), and its Julian day.
struct Instant {
  double julian_day = 0;  // Beijing civil time, days (2451545.0 is 2000-01-01 12:00)
  CivilDate date;
  int hour = 0;    // 0 … 23
  int minute = 0;  // 0 … 59
  int second = 0;  // 0 … 59
};

// A Chinese lunar date.
struct LunarDate {
  int month = 0;      // 1 … 12
  int day = 0;        // 1 … 30
  bool leap = false;  // a leap month
  std::string text;   // e.g. "闰四月初一"
  friend bool operator==(const LunarDate&, const LunarDate&) = default;
};

// The four pillars, each a stem and a branch ("己丑").
struct Pillars {
  std::string year, month, day, hour;
  friend bool operator==(const Pillars&, const Pillars&) = default;
};

// A solar term of a civil year.
struct SolarTerm {
  std::string name;  // "小寒" … "冬至"
  int longitude = 0;  // the Sun's apparent longitude it marks, degrees (小寒 285 … 冬至 270)
  Instant instant;
};

// The lunar date of a civil date, year −999 … 9999. Errors: kYearOutOfRange,
// kMonthOutOfRange, kDayOutOfRange (a day the month does not have, 1582-10-05 … 14 included).
YAOYUAN_API Result<LunarDate> LunarDateOf(int year, int month, int day,
                                          Calendar calendar = Calendar::kDefault);

// The civil date of a lunar date, lunar year −1000 … 9999 (a lunar year is named by the civil
// year in which its 正月 begins, so its last months may fall in the next civil year). The exact
// inverse of LunarDateOf. Errors: kYearOutOfRange, kMonthOutOfRange, kDayOutOfRange (not
// 1 … 30), kNoLeapMonth, kShortMonth, kNoCalendar.
YAOYUAN_API Result<CivilDate> CivilDateOf(int lunarYear, int month, int day, bool leap,
                                          Calendar calendar = Calendar::kDefault);

// The four pillars of a civil moment, year −999 … 9999, hour 0 … 24 (0, 23 and 24 are the 子
// hour of the date given; the year and month pillars read hour 24 as 00:00 of the next day).
// Errors: kYearOutOfRange, kMonthOutOfRange, kDayOutOfRange, kHourOutOfRange.
YAOYUAN_API Result<Pillars> PillarsOf(int year, int month, int day, int hour,
                                      Calendar calendar = Calendar::kDefault);

// The 24 solar terms of a civil year, 小寒 … 冬至, year −999 … 9999. Error: kYearOutOfRange.
YAOYUAN_API Result<std::vector<SolarTerm>> SolarTermsOf(int year,
                                                        Calendar calendar = Calendar::kDefault);

// The new moons of a civil year in order (12 or 13), year −999 … 9999. Error:
// kYearOutOfRange.
YAOYUAN_API Result<std::vector<Instant>> NewMoonsOf(int year,
                                                    Calendar calendar = Calendar::kDefault);

}  // namespace yaoyuan::api
