// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "astro/julian.hpp"

namespace {

using std::chrono::hours;
using std::chrono::nanoseconds;
using std::chrono::seconds;
using yaoyuan::CivilFields;
using yaoyuan::CivilTime;
using yaoyuan::Date2JDE;
using yaoyuan::JDE2Date;
using yaoyuan::JDECalc;

// Used for failure messages. snprintf is bounded by the buffer size, so extreme field values would
// shorten the text instead of running past it.
std::string Show(const CivilFields& f) {
  char text[96];
  std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d.%09d (day %d)", f.year, f.month,
                f.day, f.hour, f.minute, f.second, f.nanosecond, f.day_of_year);
  return text;
}

// There is no day of the year here, because ExpectReads does not compare it; CalendarWalk checks
// that field against its own count.
struct Reading {
  int year, month, day, hour, minute, second, nanosecond;
};

// The seven fields are joined in one check, so a mismatch is reported once with the whole reading.
// The check is not fatal, and a table of cases runs on after a failure.
void ExpectReads(const CivilTime& t, const Reading& want, const std::string& what) {
  const CivilFields f = t.Fields();
  EXPECT_TRUE(f.year == want.year && f.month == want.month && f.day == want.day &&
              f.hour == want.hour && f.minute == want.minute && f.second == want.second &&
              f.nanosecond == want.nanosecond)
      << what << ": got " << Show(f);
}

// ---------------------------------------------------------------- JDECalc and JDE2Date

struct JdCase {
  // The day carries the time of day as its fraction: 1.5 is noon on the 1st. Julian days begin at
  // noon, so midnight readings end in .5.
  int year, month;
  double day;
  double jd;
};

TEST(JDECalc, GivesMeeusJulianDays) {
  const JdCase cases[] = {
      {2000, 1, 1.5, 2451545.0},   {-4712, 1, 1.5, 0.0},
      {1582, 10, 4, 2299159.5},    {1582, 10, 15, 2299160.5},
      {10000, 3, 1, 5373544.5},    {1957, 10, 4.81, 2436116.31},  // Meeus example 7.a
      {333, 1, 27.5, 1842713.0},  // Meeus example 7.b (Julian calendar)
      {1987, 6, 19.5, 2446966.0},  {1988, 1, 27, 2447187.5},
      {1600, 12, 31, 2305812.5},   {837, 4, 10.3, 2026871.8},
      {-1000, 7, 12.5, 1356001.0}, {-1001, 8, 17.9, 1355671.4},
      {-1000, 2, 29, 1355866.5},   {1900, 1, 1, 2415020.5},
      {-123, 12, 31, 1676496.5},   {-122, 1, 1, 1676497.5},
      {1500, 2, 29, 2268991.5},    {1500, 3, 1, 2268992.5},  // a Julian leap day
  };
  for (const auto& c : cases) {
    // Fractions such as .81 are not exact in binary, and doubles near 2.4 million lie about
    // 4.7e-10 apart, so the tolerance allows a rounding step or two.
    EXPECT_NEAR(JDECalc(c.year, c.month, c.day), c.jd, 1e-9)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(JDECalc, AppliesTheGregorianCorrectionByTheShiftedReading) {
  // 1583-01-01 is month 13 of 1582, after the reform: Gregorian. 1582-02-01 is month 14 of
  // 1581: Julian. The differences are whole days counted independently.
  EXPECT_EQ(JDECalc(1583, 1, 1), JDECalc(1582, 10, 15) + 17 + 30 + 31);
  // February to September 1582 make 242 days and three more reach 4 October, 245 in all. The span
  // ends before the skipped days, so they play no part in the sum.
  EXPECT_EQ(JDECalc(1582, 2, 1),
            JDECalc(1582, 10, 4) - (28 + 31 + 30 + 31 + 30 + 31 + 31 + 30 + 3));
  // Only the whole day takes part in the choice: late on 10-14 is still the old calendar.
  EXPECT_EQ(JDECalc(1582, 10, 14.75), JDECalc(1582, 10, 24.75));
}

// A reading from 5 to 14 October 1582 is not refused but counted on from the 4th. The 5th is
// therefore JD 2299160.5, the same day as the 15th, and the 14th is the same day as the 24th.
TEST(CalendarGap, SkippedReadingsAreTheOldCalendarContinued) {
  for (int day = 5; day <= 14; ++day) {
    const std::string what = "1582-10-" + std::to_string(day);
    EXPECT_EQ(JDECalc(1582, 10, day), JDECalc(1582, 10, 4) + (day - 4)) << what;
    EXPECT_EQ(JDECalc(1582, 10, day), JDECalc(1582, 10, day + 10)) << what;
    const CivilTime skipped = CivilTime::FromFields(1582, 10, day, 6);
    EXPECT_EQ(skipped, CivilTime::FromFields(1582, 10, day + 10, 6)) << what;
    EXPECT_EQ(Date2JDE(skipped), JDECalc(1582, 10, day + 0.25)) << what;
  }
  // Adding a duration moves along the unbroken count of days, so 24 hours after the 4th is read as
  // the 15th, not as the 5th.
  EXPECT_EQ(CivilTime::FromFields(1582, 10, 4).Plus(hours{24}),
            CivilTime::FromFields(1582, 10, 15));
  ExpectReads(CivilTime::FromFields(1582, 10, 4, 23, 59, 59, 999'999'999).Plus(nanoseconds{1}),
              {1582, 10, 15, 0, 0, 0, 0}, "last nanosecond of the Julian calendar");
  ExpectReads(CivilTime::FromFields(1582, 10, 15).Plus(nanoseconds{-1}),
              {1582, 10, 4, 23, 59, 59, 999'999'999}, "back across the reform");
  // A day count running past the end of September lands in the gap and so after it.
  ExpectReads(CivilTime::FromFields(1582, 9, 35), {1582, 10, 15, 0, 0, 0, 0}, "1582-09-35");
  // September has 30 days, so its day 35 is 5 October, which is the same day as the 15th. JDECalc
  // has to carry the surplus just as CivilTime does.
  EXPECT_EQ(JDECalc(1582, 9, 35), JDECalc(1582, 10, 15));
}

struct FromJdCase {
  double jd;
  Reading reading;
};

TEST(JDE2Date, ReadsMeeusDatesAndCutsToNanoseconds) {
  // These fractions are halves, quarters and eighths of a day, which binary holds exactly. That is
  // why the readings can be compared down to the nanosecond.
  const FromJdCase cases[] = {
      {2451545.0, {2000, 1, 1, 12, 0, 0, 0}},   {2299159.5, {1582, 10, 4, 0, 0, 0, 0}},
      {2299160.5, {1582, 10, 15, 0, 0, 0, 0}},  {1355866.5, {-1000, 2, 29, 0, 0, 0, 0}},
      {1842713.0, {333, 1, 27, 12, 0, 0, 0}},   {0.0, {-4712, 1, 1, 12, 0, 0, 0}},
      {1356001.0, {-1000, 7, 12, 12, 0, 0, 0}}, {5373544.5, {10000, 3, 1, 0, 0, 0, 0}},
      {2268991.75, {1500, 2, 29, 6, 0, 0, 0}},  {2451544.5 + 0.125, {2000, 1, 1, 3, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    ExpectReads(JDE2Date(c.jd), c.reading, "JD " + std::to_string(c.jd));
  }
  // 1957-10-04.81 (Meeus 7.c): 0.81 of a day is 19:26:24, to within the double's resolution.
  const CivilFields sputnik = JDE2Date(2436116.31).Fields();
  // The time is folded into one number so that a tolerance can apply. A value a few microseconds
  // short would read 19:26:23.9999…, and a comparison field by field would fail.
  const double secondOfDay =
      sputnik.hour * 3600 + sputnik.minute * 60 + sputnik.second + sputnik.nanosecond / 1e9;
  EXPECT_TRUE(sputnik.year == 1957 && sputnik.month == 10 && sputnik.day == 4) << Show(sputnik);
  // One step of a double at this size is about 40 microseconds, so 1e-4 s leaves room for the
  // rounding of the literal.
  EXPECT_NEAR(secondOfDay, 0.81 * 86400, 1e-4);
  // The fraction is cut, not rounded, to nanoseconds: 1 − 2⁻²⁰ of a day (exact in binary) is
  // 86399.9176025390625 s.
  ExpectReads(JDE2Date(2451544.5 + (1 - std::ldexp(1.0, -20))),
              {2000, 1, 1, 23, 59, 59, 917'602'539}, "1 - 2^-20 of a day");
}

TEST(JDE2Date, RejectsNonFiniteDays) {
  EXPECT_THROW(JDE2Date(std::numeric_limits<double>::quiet_NaN()), std::out_of_range);
  EXPECT_THROW(JDE2Date(std::numeric_limits<double>::infinity()), std::out_of_range);
  // This value is finite, but its day count is far beyond the range, and it must end in the same
  // exception as NaN and infinity.
  EXPECT_THROW(JDE2Date(1e300), std::out_of_range);
}

TEST(Date2JDE, ReadsTheWallClock) {
  EXPECT_EQ(Date2JDE(CivilTime::FromFields(2000, 1, 1, 12)), 2451545.0);
  EXPECT_EQ(Date2JDE(CivilTime::FromFields(2000, 1, 1)), 2451544.5);
  EXPECT_EQ(Date2JDE(CivilTime::FromFields(1500, 2, 29, 18)), 2268991.5 + 0.75);
  // 12:19:18.5 is 44358.5 of 86400 seconds, which has no exact binary fraction. The two sides may
  // round it differently, so they are compared with a tolerance, unlike the halves and quarters
  // above.
  EXPECT_NEAR(Date2JDE(CivilTime::FromFields(2019, 12, 22, 12, 19, 18, 500'000'000)),
              JDECalc(2019, 12, 22 + (12 * 3600 + 19 * 60 + 18.5) / 86400.0), 1e-9);
}

// ---------------------------------------------------------------- CivilTime

struct NormaliseCase {
  // The inputs are 64 bits wide and may be zero, negative or past the usual end of their unit;
  // want is the ordinary reading they must turn into.
  std::int64_t year, month, day, hour, minute, second, nanosecond;
  Reading want;
};

TEST(CivilTime, NormalisesByTheCalendarInForce) {
  // Month 0 is December of the year before, so month -11 of 2024 is January 2023; day 0 is the
  // last day of the month before. October 1582 keeps its printed day numbers: day 32 is 1
  // November, although 31 days elapsed from 1 October would end on 11 November.
  const NormaliseCase cases[] = {
      {2001, 2, 30, 0, 0, 0, 0, {2001, 3, 2, 0, 0, 0, 0}},
      {2001, 2, 29, 0, 0, 0, 0, {2001, 3, 1, 0, 0, 0, 0}},
      {2000, 2, 29, 0, 0, 0, 0, {2000, 2, 29, 0, 0, 0, 0}},
      {1900, 2, 29, 0, 0, 0, 0, {1900, 3, 1, 0, 0, 0, 0}},
      {1500, 2, 29, 0, 0, 0, 0, {1500, 2, 29, 0, 0, 0, 0}},  // Julian leap day
      {1500, 2, 30, 0, 0, 0, 0, {1500, 3, 1, 0, 0, 0, 0}},
      {-100, 2, 29, 0, 0, 0, 0, {-100, 2, 29, 0, 0, 0, 0}},
      {2024, 1, 1, 24, 0, 0, 0, {2024, 1, 2, 0, 0, 0, 0}},
      {2023, 12, 31, 24, 0, 0, 0, {2024, 1, 1, 0, 0, 0, 0}},
      {2024, 13, 1, 0, 0, 0, 0, {2025, 1, 1, 0, 0, 0, 0}},
      {2024, 0, 1, 0, 0, 0, 0, {2023, 12, 1, 0, 0, 0, 0}},
      {2024, -11, 1, 0, 0, 0, 0, {2023, 1, 1, 0, 0, 0, 0}},
      {2024, 3, 0, 0, 0, 0, 0, {2024, 2, 29, 0, 0, 0, 0}},
      {2024, 1, 366, 0, 0, 0, 0, {2024, 12, 31, 0, 0, 0, 0}},
      {2024, 1, 1, 0, -1, 0, 0, {2023, 12, 31, 23, 59, 0, 0}},
      {2024, 1, 1, 0, 0, 0, -1, {2023, 12, 31, 23, 59, 59, 999'999'999}},
      {2024, 1, 1, 0, 0, 0, 1'500'000'000, {2024, 1, 1, 0, 0, 1, 500'000'000}},
      {2024, 1, 1, 0, 0, 86'400, 0, {2024, 1, 2, 0, 0, 0, 0}},
      {1582, 10, 4, 24, 0, 0, 0, {1582, 10, 15, 0, 0, 0, 0}},
      {1582, 10, 15, -1, 0, 0, 0, {1582, 10, 4, 23, 0, 0, 0}},
      {1582, 10, 0, 0, 0, 0, 0, {1582, 9, 30, 0, 0, 0, 0}},
      {1582, 10, 32, 0, 0, 0, 0, {1582, 11, 1, 0, 0, 0, 0}},
      {1583, 1, 0, 0, 0, 0, 0, {1582, 12, 31, 0, 0, 0, 0}},
      {-1000, 1, 1, -1, 0, 0, 0, {-1001, 12, 31, 23, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    ExpectReads(
        CivilTime::FromFields(c.year, c.month, c.day, c.hour, c.minute, c.second, c.nanosecond),
        c.want,
        "fields " + std::to_string(c.year) + "/" + std::to_string(c.month) + "/" +
            std::to_string(c.day) + " " + std::to_string(c.hour) + ":" + std::to_string(c.minute) +
            ":" + std::to_string(c.second) + "." + std::to_string(c.nanosecond));
  }
}

TEST(CivilTime, ComparesAsAReadingAndCutsToTheDayOrHour) {
  const CivilTime t = CivilTime::FromFields(2024, 5, 6, 7, 8, 9, 10);
  EXPECT_LT(t, t.Plus(nanoseconds{1}));
  EXPECT_GT(t, t.Plus(nanoseconds{-1}));
  EXPECT_EQ(t, CivilTime::FromFields(2024, 5, 6, 7, 8, 9, 10));
  EXPECT_EQ(t.StartOfDay(), CivilTime::FromFields(2024, 5, 6));
  EXPECT_EQ(t.StartOfHour(), CivilTime::FromFields(2024, 5, 6, 7));
  EXPECT_EQ(t.Plus(hours{-7 * 24}), CivilTime::FromFields(2024, 4, 29, 7, 8, 9, 10));
  // The order must also hold across the reform and from negative years to positive ones.
  EXPECT_LT(CivilTime::FromFields(1582, 10, 4, 23, 59), CivilTime::FromFields(1582, 10, 15));
  EXPECT_LT(CivilTime::FromFields(-999, 12, 31), CivilTime::FromFields(9999, 1, 1));
}

TEST(CivilTime, RefusesReadingsBeyondItsRange) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  // With all seven fields at the maximum, carrying one unit into the next would overflow 64 bits.
  // The result has to be an exception, not a date that has wrapped round.
  EXPECT_THROW(CivilTime::FromFields(kMax, kMax, kMax, kMax, kMax, kMax, kMax), std::out_of_range);
  EXPECT_THROW(CivilTime::FromFields(2024, 1, kMax), std::out_of_range);
  EXPECT_THROW(CivilTime::FromFields(2'000'000'001, 1, 1), std::out_of_range);
  EXPECT_THROW(CivilTime::FromFields(-2'000'000'001, 1, 1), std::out_of_range);
  // Year 2,000,000,000 is still accepted, while one more is refused above. Plus applies the limit
  // to its result too: ten years of days added to this reading must throw.
  const CivilTime last = CivilTime::FromFields(2'000'000'000, 12, 31, 23, 59);
  EXPECT_EQ(last.Fields().year, 2'000'000'000);
  EXPECT_THROW(last.Plus(hours{24 * 366 * 10}), std::out_of_range);
  EXPECT_NO_THROW(CivilTime::FromFields(2024, 1, 1).Plus(nanoseconds{kMax}));  // ~292 years
}

// Every day of a sampled year: the days are consecutive, real dates of the calendar in force,
// and JDECalc and JDE2Date take each one to the other and back.
TEST(CalendarWalk, EveryDayOfSampledYearsRoundTrips) {
  // The list takes both sides of the reform, of year 0 and of several century years. Year -4712
  // begins at JD -0.5, so its walk also passes from negative to positive day numbers.
  const int years[] = {-4712, -1001, -1000, -999, -101, -100, -4,   -1,   0,    1,    4,
                       99,    100,   236,   1000, 1500, 1581, 1582, 1583, 1600, 1700, 1800,
                       1900,  1999,  2000,  2024, 2025, 2100, 4000, 9999, 10000};
  for (const int year : years) {
    CivilTime day = CivilTime::FromFields(year, 1, 1);
    // Starting from 31 December of the year before lets the first pass of the loop check the step
    // over the new year as well.
    double previousJd = JDECalc(year - 1, 12, 31);
    int count = 0;
    // The loop ends when the reading leaves the year, not after a fixed number of days, so the
    // length of the year is a result that can be checked afterwards.
    while (day.Fields().year == year) {
      const CivilFields f = day.Fields();
      ++count;
      const std::string what = Show(f);
      ASSERT_TRUE(yaoyuan::IsCivilDate(f.year, f.month, f.day)) << what;
      // The day of the year counts days that existed: in 1582, 4 October is day 277 and 15 October
      // is day 278.
      ASSERT_EQ(f.day_of_year, count) << what;
      const double jd = JDECalc(f.year, f.month, f.day);
      ASSERT_EQ(jd, previousJd + 1) << what;
      ASSERT_EQ(Date2JDE(day), jd) << what;
      ASSERT_EQ(JDE2Date(jd), day) << what;
      // A civil date at 0 h has a Julian day ending in .5, so adding 0.75 gives 18:00 on the same
      // date. The fraction is exact, and equality can be demanded.
      ASSERT_EQ(JDE2Date(jd + 0.75), day.Plus(hours{18})) << what;
      ASSERT_EQ(CivilTime::FromFields(f.year, f.month, f.day), day) << what;
      previousJd = jd;
      day = day.Plus(hours{24});
    }
    const bool julian = year < 1582;
    // Comparing remainders with zero also works for negative years: -4 % 4 is 0, while -1001 % 4
    // is -1, which is simply not zero.
    const bool leap =
        julian ? year % 4 == 0 : (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0));
    // 1582 is a common year under both rules, so the ten skipped days leave 355.
    const int expectedDays = year == 1582 ? 355 : (leap ? 366 : 365);
    EXPECT_EQ(count, expectedDays) << "days in " << year;
  }
}

TEST(CalendarWalk, TimesOfDayRoundTrip) {
  for (int year = -999; year <= 9999; year += 97) {
    // The step is 433 minutes, which gives four times a day: 0, 433, 866 and 1299. FromFields
    // carries the minutes into hours, so 1299 becomes 21:39.
    for (int minute = 0; minute < 24 * 60; minute += 7 * 60 + 13) {
      // The remainder of a negative year is negative, so 12 is added before the second reduction:
      // -999 gives -3, then 9, then month 10.
      const int month = 1 + (year % 12 + 12) % 12;
      const CivilTime t = CivilTime::FromFields(year, month, 11, 0, minute, 17, 123'456'789);
      const double jd = Date2JDE(t);
      // A double near 5·10⁶ days resolves about 0.1 ms; the reading comes back that close.
      const CivilTime back = JDE2Date(jd);
      // The two comparisons together bound the difference on both sides, since the reading may
      // come back early or late.
      EXPECT_TRUE(back < t.Plus(std::chrono::microseconds{200}) &&
                  t < back.Plus(std::chrono::microseconds{200}))
          << Show(t.Fields()) << " came back as " << Show(back.Fields());
      // 3e-9 of a day is about 0.26 ms, a little wider than the 200 microseconds allowed to the
      // reading.
      EXPECT_NEAR(Date2JDE(back), jd, 3e-9) << Show(t.Fields());
    }
  }
}

// ---------------------------------------------------------------- Host time zone

struct ZoneResults {
  // Each reading adds two entries here: its Julian day, then the result of TD2UT for that day.
  std::vector<double> jds;
  std::vector<CivilFields> readings;
  std::vector<double> deltaTs;
  // The defaulted comparison takes doubles by exact value, so the smallest numeric difference
  // between two zones fails the test.
  bool operator==(const ZoneResults&) const = default;
};

// TZ belongs to the whole process, and tzset makes the C library read it again. The zone stays set
// on return, so the caller has to restore it.
ZoneResults ConvertUnderZone(const char* zone) {
  setenv("TZ", zone, 1);
  tzset();
  ZoneResults r;
  // Among them the hours that New York's and Lord Howe's clocks skip or repeat.
  const Reading readings[] = {{2000, 1, 1, 12, 0, 0, 0},  {2024, 3, 10, 2, 30, 0, 0},
                              {2024, 11, 3, 1, 30, 0, 0}, {2024, 4, 7, 1, 45, 0, 0},
                              {2024, 10, 6, 2, 15, 0, 0}, {1582, 10, 4, 12, 0, 0, 0},
                              {1949, 10, 1, 15, 0, 0, 0}, {1987, 4, 12, 0, 30, 0, 0}};
  for (const auto& x : readings) {
    const CivilTime t =
        CivilTime::FromFields(x.year, x.month, x.day, x.hour, x.minute, x.second, x.nanosecond);
    const double jd = Date2JDE(t);
    r.jds.push_back(jd);
    r.readings.push_back(JDE2Date(jd).Fields());
    r.deltaTs.push_back(yaoyuan::DeltaT(jd, true));
    r.jds.push_back(yaoyuan::TD2UT(jd, false));
  }
  return r;
}

TEST(HostTimeZone, ConversionsAreTheSameInEveryZone) {
  const char* saved = std::getenv("TZ");
  // The text is copied before the first setenv, because the pointer from getenv may no longer be
  // valid after it. The optional keeps an unset TZ apart from an empty one.
  const std::optional<std::string> original =
      saved ? std::optional<std::string>(saved) : std::nullopt;
  const ZoneResults utc = ConvertUnderZone("UTC");
  for (const char* zone : {"Asia/Shanghai", "America/New_York", "Australia/Lord_Howe"}) {
    EXPECT_EQ(ConvertUnderZone(zone), utc) << zone;
  }
  if (original) {
    setenv("TZ", original->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  // The C library keeps the last zone it read, so restoring the variable alone would leave later
  // tests in the same process with the wrong one.
  tzset();
}

// ---------------------------------------------------------------- ΔT

// The classic model: the table as published for the first design, its extrapolation and its
// seams.
constexpr auto kClassic = yaoyuan::CalendarModel::kClassic;

struct DeltaTCase {
  double year, deltaT, tolerance;
};

TEST(DeltaT, FollowsTheTableAndItsExtrapolation) {
  // At 2100 the value is -20 + 32 × 2.8² − 0.5628 × 50 = 202.74, about 16 s below the value just
  // before it. 2150 still belongs to that piece with 328.48; just after it the other parabola
  // gives 317.6.
  const DeltaTCase cases[] = {
      {1900, -2.3, 1e-12},
      {2000, 63.87, 1e-12},
      {2015, 69.0, 1e-12},
      {2020, 76.566375, 1e-9},
      {2100, 202.74, 1e-9},
      {2150, 328.48, 1e-9},
      {-500, 17201.0, 1e-9},
      {-4000, 108371.7, 1e-9},
      {2005, 64.7, 1e-12},
      // The seams, where the pieces meet as they stand.
      {2014.999999, 68.7, 1e-4},
      {2099.999999, 218.7, 0.05},
      {2150.000001, 317.6, 0.05},
      // Beyond the table's last century the parabola alone.
      {2200, -20 + 31 * 3.8 * 3.8, 1e-9},
      // Before −4000 the first cubic, extrapolated: t = (−5000 + 4000) / 3500 × 10.
      {-5000, 108371.7 - 13036.8 * (-20.0 / 7) + 392.0 * (400.0 / 49), 1e-6},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(yaoyuan::DeltaT(c.year, false, kClassic), c.deltaT, c.tolerance)
        << "year " << c.year;
  }
  // NaN gives 0 in both forms of the argument, whereas JDE2Date throws for it. The Julian day form
  // must therefore not pass NaN on to that conversion.
  EXPECT_EQ(yaoyuan::DeltaT(std::numeric_limits<double>::quiet_NaN(), false, kClassic), 0);
  EXPECT_EQ(yaoyuan::DeltaT(std::numeric_limits<double>::quiet_NaN(), true, kClassic), 0);
  // 1960 + 5 (of 20 years) is t = 2.5 in the 1960 row.
  EXPECT_NEAR(yaoyuan::dt_cal(1965), 33.2 + 0.51 * 2.5 + 0.231 * 6.25 - 0.0109 * 15.625, 1e-12);
}

TEST(DeltaT, ReadsAJulianDayAsYearAndDayOfYear) {
  // 2000-01-01 is day 1; 2000-12-31 day 366, still divided by 365; 1582-12-31 is day 355.
  EXPECT_EQ(yaoyuan::DeltaT(JDECalc(2000, 1, 1.5), true, kClassic),
            yaoyuan::dt_cal(2000 + 1 / 365.0));
  // The time of day is dropped, and day 366 over 365 runs past the end of the year: the result is
  // 2001 + 1/365, the same decimal year as 1 January 2001.
  EXPECT_EQ(yaoyuan::DeltaT(JDECalc(2000, 12, 31.9), true, kClassic),
            yaoyuan::dt_cal(2000 + 366 / 365.0));
  EXPECT_EQ(yaoyuan::DeltaT(JDECalc(1582, 12, 31.2), true, kClassic),
            yaoyuan::dt_cal(1582 + 355 / 365.0));
  // 1 June is day 153 of the leap year 2120. The expected value comes from DeltaT and not dt_cal,
  // because 2100 to 2150 has a formula of its own.
  EXPECT_EQ(yaoyuan::DeltaT(JDECalc(2120, 6, 1), true, kClassic),
            yaoyuan::DeltaT(2120 + (31 + 29 + 31 + 30 + 31 + 1) / 365.0, false, kClassic));
  const double jd = JDECalc(2019, 12, 22.5);
  const double deltaT = yaoyuan::DeltaT(jd, true, kClassic);
  // ΔT is in seconds and the argument in days, hence the division. The flag chooses the direction:
  // false subtracts ΔT and true adds it.
  EXPECT_EQ(yaoyuan::TD2UT(jd, false, kClassic), jd - deltaT / 86400);
  EXPECT_EQ(yaoyuan::TD2UT(jd, true, kClassic), jd + deltaT / 86400);
}

// ---------------------------------------------------------------- Limit360

TEST(Limit360, ReducesIntoTheClosedTurn) {
  // Both ends of the turn can occur: 360 and 720 come down to 360, while -360 comes up to 0.
  const double cases[][2] = {{360, 360},     {720, 360},        {720.5, 0.5},
                             {-30, 330},     {-360, 0},         {0, 0},
                             {359.5, 359.5}, {-720.25, 359.75}, {1080.125, 0.125}};
  for (const auto& c : cases)
    EXPECT_EQ(yaoyuan::Limit360(c[0]), c[1]) << c[0];
  // Huge angles end at once (a subtract-360 loop would never end) and stay in range.
  const double huge = yaoyuan::Limit360(1e300);
  // NaN would fail both comparisons, so this also shows that the result is a number.
  EXPECT_TRUE(huge >= 0 && huge <= 360) << huge;
  EXPECT_TRUE(std::isnan(yaoyuan::Limit360(std::numeric_limits<double>::infinity())));
  // Below 2⁵³ the result is the exact remainder, as repeated subtraction gives.
  double x = 123456789.123;
  double looped = x;
  // The loop stops at 360 itself, matching the closed upper end, and takes about 343,000 steps for
  // this angle.
  while (looped > 360)
    looped -= 360;
  EXPECT_EQ(yaoyuan::Limit360(x), looped);
}

}  // namespace
