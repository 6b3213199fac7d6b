// SPDX-License-Identifier: MIT
// A birth reading as typed — date, hour and minutes, time zone, longitude, solar-time mode,
// fold and the 子-hour rule — checked, and turned into the birth moment the chart reads.
//
// A reading is a civil reading of the zone the user names (Beijing civil time, UT + 8 h with
// no daylight saving, when none is named), turned into an instant through the system's tz
// database (date/tz over /usr/share/zoneinfo, through birth/tz_database.hpp). The host's own
// time zone never matters.
//
// Which reading decides what (see ganzhi/birth_moment.hpp): the year and month pillars come
// from the instant against the solar terms; the day pillar, the hour pillar and the lunar date
// from the local reading — the zone's standard-time reading (its civil reading with any
// daylight saving taken off: summer time moves the clocks, not the Sun), or with a longitude
// the local mean or true solar reading (true by default).
//
// Universal Time is taken as UTC (they differ by under a second).
//
// Threads: every function declared here may be called from several threads at once (the tz
// database is loaded once, safely, on first use). A BirthZone or a reading is a value, changed
// by one thread at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/calendar_model.hpp"
#include "astro/julian.hpp"
#include "chart/chart_text.hpp"
#include "ganzhi/birth_moment.hpp"

namespace yaoyuan::tz {
class Zone;
}

namespace yaoyuan {

// A value, or one line saying why there is none.
template <class T>
struct Checked {
  std::optional<T> value;
  std::string message;  // set when value is empty
  explicit operator bool() const { return value.has_value(); }
};

// Which local reading decides the day and the hour when a longitude is given.
enum class SolarTime {
  kNone,  // no longitude: the zone's civil reading
  kMean,  // local mean solar time, UT + longitude / 15 h
  kTrue,  // local true (apparent) solar time: mean solar time + the equation of time
};

// Which of the two instants of a repeated reading (a clock set back) is meant.
enum class Fold {
  kNone,     // none: a repeated reading is refused
  kEarlier,  // the first (still under the offset in force before the change)
  kLater,    // the second
};

// A reading exactly as typed, the form that is stored and checked again when read back.
// Empty texts are options not given.
struct BirthTexts {
  std::string year, month, day;
  std::string hour;       // "13" or "13:05"
  std::string zone;       // an IANA name ("Asia/Shanghai") or a fixed offset ("+08:00")
  std::string longitude;  // degrees east: "87.6", "87.6E", "74W", "121°28'E"
  std::string solarTime;  // "mean" or "true" (with a longitude; "true" when omitted)
  std::string fold;       // "earlier" or "later"
  std::string zi;         // "same-day" or "next-day"
  friend bool operator==(const BirthTexts&, const BirthTexts&) = default;
};

// A checked reading.
struct BirthReading {
  int year = 0;      // −999 … 9999
  int month = 1;     // 1 … 12
  int day = 1;       // a day that exists in the calendar in force
  int hour = 0;      // 0 … 24 without minutes (24: the 子 hour of the same date), else 0 … 23
  int minute = -1;   // 0 … 59, or −1: no minutes (the whole-hour rules)
  std::string zone;  // "" for Beijing civil time
  std::optional<double> longitude;         // degrees east, −180 … 180
  SolarTime solarTime = SolarTime::kNone;  // kNone exactly when there is no longitude
  Fold fold = Fold::kNone;
  ZiHour zi = ZiHour::kSameDay;
};

// The parts, one at a time. Messages name the part ("HOUR: …", "--tz: …" is the command
// line's own prefix and is not included).
struct HourMinute {
  int hour = 0;
  int minute = -1;  // −1: none typed
};
// "H" (0 … 24) or "H:MM" (0 … 23, 00 … 59).
Checked<HourMinute> ParseHourMinute(std::string_view text);
// Degrees east: a decimal number with an optional sign ("87.6", "-74.5"), or with E or W after
// it ("87.6E", "74W"), or degrees, minutes and seconds ("121°28'E", "121°28′30″E", "121°E");
// −180 … 180.
Checked<double> ParseLongitude(std::string_view text);
// A fixed UTC offset "+08:00", "-05:30", "+0800" or "+8", within −12:00 … +14:00, seconds east.
Checked<int> ParseUtcOffset(std::string_view text);
Checked<SolarTime> ParseSolarTime(std::string_view text);  // "mean" | "true"
Checked<Fold> ParseFold(std::string_view text);            // "earlier" | "later"
Checked<ZiHour> ParseZiHour(std::string_view text);        // "same-day" | "next-day"

// Every part of a typed reading checked (the zone's name included, but not whether the
// reading exists in it: that is ResolveBirth's).
Checked<BirthReading> ParseBirthReading(const BirthTexts& texts);

// A time zone: an IANA zone of the tz database, or a fixed offset. Found once (a batch looks
// its zone up once) and cheap to copy.
class BirthZone {
 public:
  // Beijing civil time, UT + 8 h all year: the zone of a reading that names none.
  BirthZone() = default;
  // An IANA name or a fixed offset; an unknown name is refused with the closest names.
  static Checked<BirthZone> Find(std::string_view name);

  const std::string& name() const { return name_; }  // "" for the default
  bool named() const { return !name_.empty(); }

 private:
  friend struct ZoneAccess;
  std::string name_;
  const tz::Zone* zone_ = nullptr;  // null for a fixed offset
  int fixedOffset_ = 8 * 3600;      // seconds east, when zone_ is null
};

// The zone names of the tz database (zones and links), China's first, then the rest sorted:
// the list a chooser offers.
std::vector<std::string> ZoneNames();

// A reading placed in time.
struct ResolvedBirth {
  BirthReading reading;
  BirthMoment moment;       // what the chart reads
  std::int64_t utcSeconds;  // the instant, seconds from 1970-01-01 00:00 UTC
  CivilTime utc;            // the instant as a UTC reading
  int offsetSeconds = 0;    // the zone's UTC offset in force (daylight saving included)
  bool daylightSaving = false;
  int saveSeconds = 0;  // the daylight saving within offsetSeconds (see tz::Period::save)
  // With daylight saving taken off (saveSeconds > 0): the zone's standard-time reading, which
  // decides the day and the hour when no longitude is given.
  std::optional<CivilTime> standard;
  std::string abbreviation;  // the zone's abbreviation in force ("CDT"), "" for an offset
  CivilTime beijing;         // Beijing civil reading (UT + 8 h)
  // With a longitude: the local mean and true solar readings and the equation of time.
  std::optional<CivilTime> meanSolar, trueSolar;
  double equationOfTime = 0;  // seconds, true − mean solar time
  BirthCaption caption;       // how the centre text names the reading
};

// Places a checked reading in its zone (looked up by name; or the zone given, found once). A
// reading that the zone skipped is refused naming the change; a repeated one is refused with
// both offsets unless reading.fold picks one. The model's ΔT turns UT into dynamical time for
// the equation of time.
Checked<ResolvedBirth> ResolveBirth(const BirthReading& reading,
                                    CalendarModel model = kDefaultCalendar);
Checked<ResolvedBirth> ResolveBirth(const BirthReading& reading, const BirthZone& zone,
                                    CalendarModel model = kDefaultCalendar);
// ParseBirthReading and ResolveBirth together: the whole check of a typed reading.
Checked<ResolvedBirth> ResolveBirth(const BirthTexts& texts,
                                    CalendarModel model = kDefaultCalendar);

// Whether the reading is the plain one every chart had before zones and longitudes: no
// minutes, no zone, no longitude, the 子 hour on its civil date.
bool IsPlainReading(const BirthReading& reading);

// "+08:00" of an offset in seconds (seconds shown when not whole minutes: "+08:05:43").
std::string FormatUtcOffset(int seconds);
// "1990年7月1日9点47分" of a reading (the minutes cut, not rounded).
std::string ChineseReading(const CivilTime& t);

}  // namespace yaoyuan
