// SPDX-License-Identifier: MIT
// Which calendar the astronomy reproduces.
//
// kPublished (the default) follows the calendar as it was and is published: ΔT from the
// Earth's observed rotation (IERS) from 1973 to the end of the observations, a smooth forecast
// after them that joins the long-term parabola by 2200, and for the lunar years before 1929
// the civil days of the lunar calendar reckoned in Beijing local mean time (UT+7:45:40), as
// the almanacs of the Republic's observatory (1912 … 1928) reckoned theirs — but for the lunar
// years 1900 … 1911, reckoned in UT+8 as from 1929 on: the last Qing almanacs were computed
// by an older theory whose months UT+8 reproduces (their 四月 of 1906 begins on 04-24, where
// the new moon of 1906-04-24 00:06:29 UT+8 is still 04-23 in Beijing mean time). Before 1900
// no printed month sets the two apart, and mean time is kept.
//
// kClassic keeps the calendar of the program's first design exactly: the ΔT table of cubics
// with its extrapolation after 2015 (and its seams at 2015, 2100 and 2150), and UT+8 for the
// lunar days of every year.
//
// Both give solar terms and new moons as Beijing civil time, UT+8; only the lunar calendar's
// reckoning of days differs before 1929.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <optional>
#include <string_view>

namespace yaoyuan {

enum class CalendarModel {
  kClassic,
  kPublished,
};

inline constexpr CalendarModel kDefaultCalendar = CalendarModel::kPublished;

// Beijing local mean time (116°25′E) runs 7 h 45 min 40 s ahead of UT, 14 min 20 s behind
// UT+8; days.
inline constexpr double kLocalMeanTimeBehindUt8 = 860.0 / 86400;
// 1900-01-31 0 h, the first day of the lunar year 1900 (庚子), as a Beijing-time (UT+8) Julian
// day: the last Qing almanacs' months, from it on, are those of UT+8.
inline constexpr double kQingUt8Start = 2415050.5;
// 1912-02-18 0 h, the first day of the lunar year 1912 (壬子), as a Beijing-time (UT+8) Julian
// day: the Republic's almanacs reckon their days in Beijing local mean time from it on.
inline constexpr double kMeanTimeStart = 2419450.5;
// 1929-02-10 0 h, the first day of the lunar year 1929, as a Beijing-time (UT+8) Julian day:
// the calendars from 1929 on reckon their days in UT+8.
inline constexpr double kMeridianChange = 2425652.5;

// The reading of a Beijing-time instant (UT+8, Julian day) on the clock by which the lunar
// calendar of the model counts its civil days: the published calendar reads the instants
// before the lunar year 1929 in Beijing local mean time, but those of the lunar years
// 1900 … 1911 in UT+8; otherwise UT+8 itself. Non-decreasing in the instant: the first
// 14 min 20 s of lunar 1912, which Beijing mean time would read back on the day before, are
// read as its first instant (no new moon or principal term falls in them).
constexpr double LunarCalendarReading(double beijing, CalendarModel model) {
  if (model != CalendarModel::kPublished || beijing >= kMeridianChange) return beijing;
  if (beijing >= kQingUt8Start && beijing < kMeanTimeStart) return beijing;
  const double meanTime = beijing - kLocalMeanTimeBehindUt8;
  return beijing >= kMeanTimeStart && meanTime < kMeanTimeStart ? kMeanTimeStart : meanTime;
}

// "classic" and "published", the names the command line takes.
constexpr std::string_view CalendarModelName(CalendarModel model) {
  return model == CalendarModel::kClassic ? "classic" : "published";
}
constexpr std::optional<CalendarModel> CalendarModelNamed(std::string_view name) {
  if (name == "classic") return CalendarModel::kClassic;
  if (name == "published") return CalendarModel::kPublished;
  return std::nullopt;
}

}  // namespace yaoyuan
