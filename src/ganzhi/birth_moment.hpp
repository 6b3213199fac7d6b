// SPDX-License-Identifier: MIT
// A birth moment as the pillars read it: the instant, and the local reading of the birthplace.
//
// The solar terms and new moons are instants, and the Chinese calendar is the one defined in
// Beijing civil time (UT + 8 h). So the year and month pillars come from the birth instant
// against the instants of 立春 and the 节 (here: the instant as a Beijing civil reading), while
// the day pillar, the hour pillar and the lunar date come from the local reading — the zone's
// civil reading, or the local mean or true solar reading — its civil date taken through the
// Chinese calendar.
//
// Boundaries, as the school draws them:
// - without minutes (a whole hour typed), the year turns at the start of the clock hour in
//   which 立春 falls and the month on the civil date of each 节;
// - with minutes, both turn at the exact instants of 立春 and the 节 (to the second);
// - the 子 hour 23:00 … 24:00 stays on its civil date, or opens the next day (ZiHour).
//
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include "astro/julian.hpp"
#include "ganzhi/gz.hpp"

namespace yaoyuan {

// The day of the first half of the 子 hour (23:00 … 24:00).
enum class ZiHour {
  kSameDay,  // it belongs to its civil date: a 戊 day's 23:00 is 壬子, the 子 hour of that day
  kNextDay,  // the day turns at 23:00: the next date's 子 hour, day pillar and lunar date
};

struct BirthMoment {
  // The birth instant as a Beijing civil reading (UT + 8 h).
  CivilTime beijing;
  // Minutes were given: the year and month turn at the instants themselves.
  bool exact = false;
  // The local reading (date, hour and minute) that decides the day pillar, the hour pillar and
  // the lunar date. Hour 24, as typed today, is the 子 hour of the same date.
  int year = 0;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  ZiHour zi = ZiHour::kSameDay;
  friend bool operator==(const BirthMoment&, const BirthMoment&) = default;
};

// The moment of a reading typed in Beijing civil time, as every chart was read before zones
// and longitudes: the instant and the local reading are the typed reading. minute < 0: no
// minutes (the whole-hour rules); hour 24 only without minutes.
BirthMoment BeijingBirthMoment(int year, int month, int day, int hour, int minute = -1,
                               ZiHour zi = ZiHour::kSameDay);

// The civil date and hour whose day pillar, hour pillar and lunar date the moment takes: the
// local reading, or under ZiHour::kNextDay at hour 23 (and 24) the next date's hour 0.
struct PillarDay {
  int year = 0;
  int month = 1;
  int day = 1;
  int hour = 0;
};
PillarDay PillarDayOf(const BirthMoment& birth);

// The four pillars of a birth moment, on an almanac that keeps the terms it computes. With a
// moment from BeijingBirthMoment(y, m, d, h) this is NewGanZhi(y, m, d, h) exactly. The
// record's integers are those of PillarDayOf.
GanZhi NewGanZhi(Almanac& almanac, const BirthMoment& birth);

}  // namespace yaoyuan
