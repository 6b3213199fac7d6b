// SPDX-License-Identifier: MIT
// Julian days, civil readings and time scales.
//
// Julian days are doubles in days (2451545.0 is 2000-01-01 12:00) standing for a reading in
// dynamical time (TT), Universal Time (UT = TT − ΔT) or Beijing civil time (UT + 8 h).
// Readings up to 1582-10-04 are Julian-calendar dates, from 1582-10-15 Gregorian; years are
// astronomical (year 0 exists).
//
// The readings 1582-10-05 … 1582-10-14, which the reform skipped, are read as dates of the old
// (Julian) calendar continued: 1582-10-05 is the day after 1582-10-04, the same day as
// 1582-10-15, and 1582-10-14 the same day as 1582-10-24. JDECalc, CivilTime::FromFields and
// so Date2JDE all follow this rule; no reading produced by Fields or JDE2Date lies in the gap.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>

#include "astro/calendar_model.hpp"

namespace yaoyuan {

// The calendar fields of a civil reading.
struct CivilFields {
  int year = 0;
  int month = 1;        // [1, 12]
  int day = 1;          // [1, 31]
  int hour = 0;         // [0, 23]
  int minute = 0;       // [0, 59]
  int second = 0;       // [0, 59]
  int nanosecond = 0;   // [0, 999999999]
  int day_of_year = 1;  // 1 for 1 January
  friend bool operator==(const CivilFields&, const CivilFields&) = default;
};

// A zone-free wall-clock reading to the nanosecond, in the calendar in force on its date.
// It never consults the host's time zone: two readings compare as readings.
class CivilTime {
 public:
  CivilTime() = default;

  // Builds a reading, carrying out-of-range fields into the next unit in the calendar in
  // force (2001-02-30 is 2001-03-02; hour 24 is 00:00 of the next day; 1500-02-29 is a
  // Julian leap day). The month carries into the year first; the day then counts on from the
  // first of that month (day 0 is the last day of the month before) in the calendar of the
  // reading (Julian before 1582-10-15, the skipped ten days included); hours, minutes, seconds
  // and nanoseconds are added as elapsed time. Throws std::out_of_range when the result lies
  // outside years −2·10⁹ … 2·10⁹.
  static CivilTime FromFields(std::int64_t year, std::int64_t month, std::int64_t day,
                              std::int64_t hour = 0, std::int64_t minute = 0,
                              std::int64_t second = 0, std::int64_t nanosecond = 0);

  CivilFields Fields() const;

  // 00:00 of the reading's date, and the start of its clock hour.
  CivilTime StartOfDay() const;
  CivilTime StartOfHour() const;

  // The reading an elapsed time later (or earlier, for a negative duration); throws
  // std::out_of_range outside years −2·10⁹ … 2·10⁹.
  CivilTime Plus(std::chrono::nanoseconds elapsed) const;

  friend auto operator<=>(const CivilTime&, const CivilTime&) = default;

 private:
  CivilTime(std::chrono::local_days day, std::chrono::nanoseconds timeOfDay)
      : day_(day), time_of_day_(timeOfDay) {}

  std::chrono::local_days day_{};           // the day, a continuous count
  std::chrono::nanoseconds time_of_day_{};  // [0, 24 h)
};

// Whether (year, month, day) is a date of the calendar in force: Julian before 1582-10-15,
// Gregorian from then on; 1582-10-05 … 1582-10-14 do not exist.
bool IsCivilDate(std::int64_t year, std::int64_t month, std::int64_t day);

// Julian day of a calendar reading; day carries the fraction of the day and may lie outside
// the month. The Gregorian correction applies from 1582-10-15 on (January and February
// counted as months 13 and 14 of the year before); earlier readings, the skipped
// 1582-10-05 … 14 included, are Julian dates (Meeus, chapter 7).
double JDECalc(int year, int month, double day);
// Julian day of a reading's wall clock (midnight gives a value ending in .5).
double Date2JDE(const CivilTime& t);
// The reading of a Julian day: midnight of its date plus the fraction of the day as elapsed
// time, cut to whole nanoseconds. Throws std::out_of_range for a non-finite day or one
// beyond ±7·10¹¹.
CivilTime JDE2Date(double jd);

// ΔT = TT − UT in seconds; v is a Julian day when isJulianDay, else a decimal year. NaN gives
// 0. Classic: the table and its extrapolation (dt_cal), a Julian day read as year + day of the
// year / 365, and the parabola's bridge over 2100 … 2150. Published: the same table before
// 1973, the Earth's observed rotation from 1973 to the end of the observations, then the
// forecast (see julian.cpp).
double DeltaT(double v, bool isJulianDay, CalendarModel model = kDefaultCalendar);
// ΔT in seconds from the table and its extrapolation, for a decimal year.
double dt_cal(double year);
// toDynamical false: jd − ΔT (TT to UT); true: jd + ΔT (UT to TT).
double TD2UT(double jd, bool toDynamical, CalendarModel model = kDefaultCalendar);

// The same direction in [0, 360] degrees (exactly 360 stays 360, 720 gives 360, −360 gives 0).
// Non-finite angles give NaN.
double Limit360(double degrees);

}  // namespace yaoyuan
