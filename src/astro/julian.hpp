// Julian days, civil readings and time scales.
//
// Julian days are doubles in days (2451545.0 is 2000-01-01 12:00) standing for a reading in
// dynamical time (TT), Universal Time (UT = TT − ΔT) or Beijing civil time (UT + 8 h).
// Readings up to 1582-10-04 are Julian-calendar dates, from 1582-10-15 Gregorian; years are
// astronomical (year 0 exists).
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>

namespace yaoyuan {

// The calendar fields of a civil reading.
struct CivilFields {
  int year = 0;
  int month = 1;         // [1, 12]
  int day = 1;           // [1, 31]
  int hour = 0;          // [0, 23]
  int minute = 0;        // [0, 59]
  int second = 0;        // [0, 59]
  int nanosecond = 0;    // [0, 999999999]
  int day_of_year = 1;   // 1 for 1 January
  friend bool operator==(const CivilFields&, const CivilFields&) = default;
};

// A zone-free wall-clock reading to the nanosecond, in the calendar in force on its date.
// It never consults the host's time zone: two readings compare as readings.
class CivilTime {
 public:
  CivilTime() = default;

  // Builds a reading, carrying out-of-range fields into the next unit in the calendar in
  // force (2001-02-30 is 2001-03-02; hour 24 is 00:00 of the next day; 1500-02-29 is a
  // Julian leap day).
  static CivilTime FromFields(std::int64_t year, std::int64_t month, std::int64_t day,
                              std::int64_t hour = 0, std::int64_t minute = 0,
                              std::int64_t second = 0, std::int64_t nanosecond = 0);

  CivilFields Fields() const;

  // 00:00 of the reading's date, and the start of its clock hour.
  CivilTime StartOfDay() const;
  CivilTime StartOfHour() const;

  // The reading an elapsed time later (or earlier, for a negative duration).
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

// Julian day of a calendar reading; day carries the fraction of the day.
double JDECalc(int year, int month, double day);
// Julian day of a reading's wall clock (midnight gives a value ending in .5).
double Date2JDE(const CivilTime& t);
// The reading of a Julian day (fraction of the day cut to whole nanoseconds).
CivilTime JDE2Date(double jd);

// ΔT = TT − UT in seconds; v is a Julian day when isJulianDay, else a decimal year.
double DeltaT(double v, bool isJulianDay);
// ΔT in seconds from the table and its extrapolation, for a decimal year.
double dt_cal(double year);
// toDynamical false: jd − ΔT (TT to UT); true: jd + ΔT (UT to TT).
double TD2UT(double jd, bool toDynamical);

// The same direction in [0, 360] degrees (exactly 360 stays 360).
double Limit360(double degrees);

}  // namespace yaoyuan
