// SPDX-License-Identifier: MIT
// Julian days, zone-free civil readings and the time scales TT and UT.
//
// References: J. Meeus, Astronomical Algorithms (2nd ed. 1998), chapter 7 (Julian day and
// back); the civil-day algorithms follow the familiar era/year-of-era decomposition, once for
// the Gregorian 400-year cycle and once for the Julian 4-year cycle.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>

#include "astro/julian.hpp"
#include "astro/tables/delta_t_tables.hpp"

namespace yaoyuan {

namespace {

__extension__ typedef __int128 Int128;  // wide enough for any sum of int64 fields

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
constexpr std::int64_t kNanosPerDay = 86'400 * kNanosPerSecond;

// Day serials count days from 1970-01-01 (Gregorian), so that for Gregorian dates they agree
// with std::chrono::local_days. Serial of 1582-10-15, the first Gregorian day (JDN 2299161).
constexpr std::int64_t kFirstGregorianSerial = -141427;

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Serial of a Gregorian date; month in [1, 12], day counted on from the 1st.
constexpr std::int64_t SerialFromGregorian(std::int64_t y, std::int64_t m, std::int64_t d) {
  y -= m <= 2;
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;                                   // [0, 399]
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;  // from 1 March
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Serial of a Julian-calendar date; month in [1, 12], day counted on from the 1st.
constexpr std::int64_t SerialFromJulian(std::int64_t y, std::int64_t m, std::int64_t d) {
  y -= m <= 2;
  const std::int64_t era = FloorDiv(y, 4);
  const std::int64_t yoe = y - era * 4;                                     // [0, 3]
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;  // from 1 March
  return era * 1461 + yoe * 365 + doy - 719470;
}

struct Ymd {
  std::int64_t year;
  int month;  // [1, 12]
  int day;    // [1, 31]
};

// Gregorian date of a serial.
constexpr Ymd GregorianFromSerial(std::int64_t z) {
  z += 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;                                       // [0, 146096]
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
  const std::int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11]
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);                  // [1, 31]
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);                   // [1, 12]
  return {yoe + era * 400 + (month <= 2), month, day};
}

// Julian-calendar date of a serial.
constexpr Ymd JulianFromSerial(std::int64_t z) {
  z += 719470;
  const std::int64_t era = FloorDiv(z, 1461);
  const std::int64_t doe = z - era * 1461;            // [0, 1460]
  const std::int64_t yoe = (doe - doe / 1460) / 365;  // [0, 3]
  const std::int64_t doy = doe - 365 * yoe;           // [0, 365]
  const std::int64_t mp = (5 * doy + 2) / 153;        // [0, 11]
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 4 + (month <= 2), month, day};
}

static_assert(SerialFromGregorian(1970, 1, 1) == 0);
static_assert(SerialFromGregorian(1582, 10, 15) == kFirstGregorianSerial);
static_assert(SerialFromJulian(1582, 10, 4) == kFirstGregorianSerial - 1);
static_assert(SerialFromJulian(1582, 10, 5) == kFirstGregorianSerial);

// The date of a serial in the calendar in force on it.
constexpr Ymd DateFromSerial(std::int64_t serial) {
  return serial < kFirstGregorianSerial ? JulianFromSerial(serial) : GregorianFromSerial(serial);
}

// Whether a reading (year, month in [1, 12], day) is read in the Julian calendar: everything
// before 1582-10-15, which includes the skipped readings 1582-10-05 … 14 (the old calendar
// continued).
constexpr bool ReadAsJulian(std::int64_t y, std::int64_t m, std::int64_t d) {
  if (y != 1582) return y < 1582;
  if (m != 10) return m < 10;
  return d < 15;
}

// Readings are kept within years −2·10⁹ … 2·10⁹, so that every field fits an int.
constexpr std::int64_t kMinSerial = SerialFromJulian(-2'000'000'000, 1, 1);
constexpr std::int64_t kMaxSerial = SerialFromGregorian(2'000'000'000, 12, 31);

std::chrono::local_days CheckedDay(Int128 serial) {
  if (serial < kMinSerial || serial > kMaxSerial) {
    throw std::out_of_range("civil reading outside years -2000000000 ... 2000000000");
  }
  return std::chrono::local_days{std::chrono::days{static_cast<std::int64_t>(serial)}};
}

Int128 FloorDiv128(Int128 a, Int128 b) {
  // Readings in use fit 64 bits, whose division is a single instruction; the same quotient.
  constexpr Int128 kLow = std::numeric_limits<std::int64_t>::min() + 1;
  constexpr Int128 kHigh = std::numeric_limits<std::int64_t>::max();
  if (a >= kLow && a <= kHigh && b >= kLow && b <= kHigh) {
    const auto a64 = static_cast<std::int64_t>(a), b64 = static_cast<std::int64_t>(b);
    std::int64_t q = a64 / b64;
    if ((a64 % b64 != 0) && ((a64 < 0) != (b64 < 0))) --q;
    return q;
  }
  Int128 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// ΔT table: start year, then the coefficients of a cubic in t = 10 (y − start) / (next start −
// start). Each cubic holds up to the next row's start year; the last up to kLastTableYear.
// To extend: add rows before the closing pair and move kLastTableYear and kLastTableDeltaT.
struct DeltaTRow {
  double start, a0, a1, a2, a3;
};
constexpr DeltaTRow kDeltaT[] = {
    {-4000, 108371.7, -13036.8, 392.0, 0.0},
    {-500, 17201.0, -627.82, 16.17, -0.3413},
    {-150, 12200.6, -346.41, 5.403, -0.1593},
    {150, 9113.8, -328.13, -1.647, 0.0377},
    {500, 5707.5, -391.41, 0.915, 0.3145},
    {900, 2203.4, -283.45, 13.034, -0.1778},
    {1300, 490.1, -57.35, 2.085, -0.0072},
    {1600, 120.0, -9.81, -1.532, 0.1403},
    {1700, 10.2, -0.91, 0.51, -0.037},
    {1800, 13.4, -0.72, 0.202, -0.0193},
    // 10
    {1830, 7.8, -1.81, 0.416, -0.0247},
    {1860, 8.3, -0.13, -0.406, 0.0292},
    {1880, -5.4, 0.32, -0.183, 0.0173},
    {1900, -2.3, 2.06, 0.169, -0.0135},
    {1920, 21.2, 1.69, -0.304, 0.0167},
    {1940, 24.2, 1.22, -0.064, 0.0031},
    {1960, 33.2, 0.51, 0.231, -0.0109},
    {1980, 51.0, 1.29, -0.026, 0.0032},
    {2000, 63.87, 0.1, 0.0, 0.0},
    {2005, 64.7, 0.4, 0.0, 0.0},
};
constexpr double kLastTableYear = 2015;
constexpr double kLastTableDeltaT = 69.0;

// The Julian days JDE2Date reads: every intermediate stays well inside the range of its
// integer conversions.
constexpr double kJulianDayLimit = 7.0e11;

}  // namespace

CivilTime CivilTime::FromFields(std::int64_t year, std::int64_t month, std::int64_t day,
                                std::int64_t hour, std::int64_t minute, std::int64_t second,
                                std::int64_t nanosecond) {
  // The month first carries into the year, so that the month's calendar is known.
  const Int128 monthsFromYearZero = Int128{year} * 12 + (Int128{month} - 1);
  const Int128 fullYear = FloorDiv128(monthsFromYearZero, 12);
  if (fullYear < -2'000'000'000 || fullYear > 2'000'000'000) {
    throw std::out_of_range("civil reading outside years -2000000000 ... 2000000000");
  }
  const auto y = static_cast<std::int64_t>(fullYear);
  const auto m = static_cast<std::int64_t>(monthsFromYearZero - fullYear * 12) + 1;  // [1, 12]
  // The day counts on from the first of the month, in the calendar of the reading itself.
  const std::int64_t firstOfMonth =
      ReadAsJulian(y, m, day) ? SerialFromJulian(y, m, 1) : SerialFromGregorian(y, m, 1);
  const Int128 nanos = ((Int128{hour} * 60 + minute) * 60 + second) * kNanosPerSecond + nanosecond;
  const Int128 extraDays = FloorDiv128(nanos, kNanosPerDay);
  const Int128 serial = Int128{firstOfMonth} + (Int128{day} - 1) + extraDays;
  return CivilTime(
      CheckedDay(serial),
      std::chrono::nanoseconds{static_cast<std::int64_t>(nanos - extraDays * kNanosPerDay)});
}

CivilFields CivilTime::Fields() const {
  const std::int64_t serial = day_.time_since_epoch().count();
  const Ymd date = DateFromSerial(serial);
  const std::int64_t firstOfYear =
      date.year < 1583 ? SerialFromJulian(date.year, 1, 1) : SerialFromGregorian(date.year, 1, 1);
  const std::int64_t ns = time_of_day_.count();  // [0, 86400e9)
  CivilFields f;
  f.year = static_cast<int>(date.year);
  f.month = date.month;
  f.day = date.day;
  f.hour = static_cast<int>(ns / (3600 * kNanosPerSecond));
  f.minute = static_cast<int>(ns / (60 * kNanosPerSecond) % 60);
  f.second = static_cast<int>(ns / kNanosPerSecond % 60);
  f.nanosecond = static_cast<int>(ns % kNanosPerSecond);
  f.day_of_year = static_cast<int>(serial - firstOfYear + 1);
  return f;
}

CivilTime CivilTime::StartOfDay() const {
  return CivilTime(day_, std::chrono::nanoseconds{0});
}

CivilTime CivilTime::StartOfHour() const {
  return CivilTime(day_, std::chrono::floor<std::chrono::hours>(time_of_day_));
}

CivilTime CivilTime::Plus(std::chrono::nanoseconds elapsed) const {
  const Int128 nanos = Int128{time_of_day_.count()} + elapsed.count();
  const Int128 extraDays = FloorDiv128(nanos, kNanosPerDay);
  return CivilTime(
      CheckedDay(Int128{day_.time_since_epoch().count()} + extraDays),
      std::chrono::nanoseconds{static_cast<std::int64_t>(nanos - extraDays * kNanosPerDay)});
}

double JDECalc(int year, int month, double day) {
  double y = year;
  double m = month;
  if (month == 1 || month == 2) {
    y -= 1;
    m += 12;
  }
  // Readings before 1582-10-15 (the skipped 1582-10-05 … 14 included) are Julian dates.
  const double wholeDay = std::floor(day);
  const bool julian = y < 1582 || (y == 1582 && (m < 10 || (m == 10 && wholeDay < 15)));
  double b = 0;
  if (!julian) {
    const double a = std::trunc(y / 100);
    b = 2 - a + std::trunc(a / 4);
  }
  return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + day + b - 1524.5;
}

double Date2JDE(const CivilTime& t) {
  const CivilFields f = t.Fields();
  return JDECalc(f.year, f.month,
                 f.day + f.hour / 24.0 + f.minute / 24.0 / 60 + f.second / 24.0 / 3600 +
                     f.nanosecond / 1e9 / 3600 / 24);
}

CivilTime JDE2Date(double jd) {
  if (!std::isfinite(jd) || std::fabs(jd) > kJulianDayLimit) {
    throw std::out_of_range("Julian day outside the range of civil readings: " +
                            std::to_string(jd));
  }
  const double x = jd + 0.5;
  const double z = std::trunc(x);
  const double f = x - z;
  double a = z;
  if (z >= 2299161) {
    const double alpha = std::floor((z - 1867216.25) / 36524.25);
    a = z + 1 + alpha - std::floor(0.25 * alpha);
  }
  const double b = a + 1524;
  const double c = std::floor((b - 122.1) / 365.25);
  const double d = std::floor(365.25 * c);
  const double e = std::floor((b - d) / 30.6001);
  const double dayWithFraction = b - d - std::floor(30.6001 * e) + f;
  const double day = std::floor(dayWithFraction);
  const double fraction = dayWithFraction - day;
  const double month = e < 14 ? e - 1 : e - 13;
  const double year = month > 2 ? c - 4716 : c - 4715;

  const double s = fraction * 24 * 3600;
  const double wholeSeconds = std::floor(s);
  const auto nanos = static_cast<std::int64_t>(std::floor(1e9 * (s - wholeSeconds)));
  const CivilTime midnight =
      CivilTime::FromFields(static_cast<std::int64_t>(year), static_cast<std::int64_t>(month),
                            static_cast<std::int64_t>(day));
  return midnight.Plus(std::chrono::seconds{static_cast<std::int64_t>(wholeSeconds)} +
                       std::chrono::nanoseconds{nanos});
}

namespace {

// The classic reading of a Julian day as a decimal year: year + day of the year / 365 of the
// reading JDE2Date gives, from the day count alone. Inside [kFastDayFirst, kFastDayLast) the
// civil day of v is floor(v + 0.5) exactly as JDE2Date finds it (the fraction of the day can
// neither carry into the next day nor reach it by rounding), so this is bit for bit
// JDE2Date(v).Fields()'s year + day_of_year / 365.0 without building a reading; outside, it
// is that.
constexpr double kFastDayFirst = 16;
constexpr double kFastDayLast = 1e7;
constexpr std::int64_t kJulianDayOfSerialZero = 2440588;  // 1970-01-01

double ClassicDecimalYear(double jd) {
  if (jd >= kFastDayFirst && jd < kFastDayLast) {
    const auto day = static_cast<std::int64_t>(std::floor(jd + 0.5));
    const std::int64_t serial = day - kJulianDayOfSerialZero;
    const std::int64_t year = DateFromSerial(serial).year;
    const std::int64_t firstOfYear =
        year < 1583 ? SerialFromJulian(year, 1, 1) : SerialFromGregorian(year, 1, 1);
    return static_cast<int>(year) + static_cast<int>(serial - firstOfYear + 1) / 365.0;
  }
  const CivilFields f = JDE2Date(jd).Fields();
  return f.year + f.day_of_year / 365.0;  // 365 in leap years too
}

double ClassicDeltaT(double y) {
  if (y >= 2100 && y <= 2150) {
    const double u = (y - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - y);
  }
  return dt_cal(y);
}

// The published model.
//
// Time runs as a continuous decimal year: 2000.0 is 2000-01-01 0 h, and a year is the mean
// Gregorian year of 365.2425 days.
constexpr double kJulianDay2000 = 2451544.5;
constexpr double kDaysPerYear = 365.2425;
constexpr double kMjdZero = 2400000.5;

double YearOfJulianDay(double jd) {
  return 2000 + (jd - kJulianDay2000) / kDaysPerYear;
}

// The long-term parabola (Morrison & Stephenson), seconds, and its rate per year.
double LongTermParabola(double y) {
  const double u = (y - 1820) / 100;
  return -20 + 32 * u * u;
}
double LongTermParabolaRate(double y) {
  return 64 * (y - 1820) / 10000;
}

// The year by which the forecast has joined the parabola.
constexpr double kForecastJoinYear = 2200;

// After the observations: the cubic that starts from the last observed value and rate and
// ends on the parabola with the parabola's value and rate at 2200 (a Hermite cubic), then the
// parabola itself. So ΔT and its first derivative are continuous at both joins; the forecast
// stays within today's forecasts of the coming decades (about 91 s in 2057, where they give
// 70–110 s) and rises to the parabola's long-term trend of tidal braking.
double ForecastDeltaT(double y) {
  if (y >= kForecastJoinYear) return LongTermParabola(y);
  const tables::ObservedDeltaT& last = tables::kObservedDeltaT.back();
  const double y0 = YearOfJulianDay(last.mjd + kMjdZero);
  const double h = kForecastJoinYear - y0;
  const double s = (y - y0) / h;  // [0, 1)
  const double s2 = s * s;
  const double s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * last.deltaT + (s3 - 2 * s2 + s) * h * tables::kObservedDeltaTRate +
         (-2 * s3 + 3 * s2) * LongTermParabola(kForecastJoinYear) +
         (s3 - s2) * h * LongTermParabolaRate(kForecastJoinYear);
}

// Before the observations: the classic table's cubics, each bent by a straight ramp that
// takes its end to the next row's start value, so that the seams (jumps of 0.1 … 4.4 s
// between the published rows) close; the row of 1960 ends at the first observation. Every
// row's start value stays as published.
double TableBeforeObservations(double y) {
  constexpr std::size_t kRows = std::size(kDeltaT);
  std::size_t i = 0;
  while (i + 1 < kRows && kDeltaT[i + 1].start <= y)
    ++i;
  const DeltaTRow& row = kDeltaT[i];
  const double next = i + 1 < kRows ? kDeltaT[i + 1].start : kLastTableYear;
  const auto cubic = [&row](double t) {
    return row.a0 + row.a1 * t + row.a2 * t * t + row.a3 * t * t * t;
  };
  const double scale = 10 / (next - row.start);
  const double t = (y - row.start) * scale;
  const tables::ObservedDeltaT& first = tables::kObservedDeltaT.front();
  const double firstYear = YearOfJulianDay(first.mjd + kMjdZero);
  const bool endsAtObservations = next > firstYear;
  const double tEnd = endsAtObservations ? (firstYear - row.start) * scale : 10;
  const double target = endsAtObservations ? first.deltaT : kDeltaT[i + 1].a0;
  return cubic(t) + (target - cubic(tEnd)) * t / tEnd;
}

double PublishedDeltaT(double jd) {
  const double mjd = jd - kMjdZero;
  const std::span<const tables::ObservedDeltaT> rows = tables::kObservedDeltaT;
  if (mjd < rows.front().mjd) return TableBeforeObservations(YearOfJulianDay(jd));
  if (mjd >= rows.back().mjd) return ForecastDeltaT(YearOfJulianDay(jd));
  // Rows are a month apart (the last one less): the mean month finds the row or its
  // neighbour.
  constexpr double kMeanMonth = 30.436875;
  const std::size_t last = rows.size() - 1;
  auto i = static_cast<std::size_t>(std::min<double>(
      static_cast<double>(last - 1), std::floor((mjd - rows.front().mjd) / kMeanMonth)));
  while (i > 0 && rows[i].mjd > mjd)
    --i;
  while (i + 1 < last && rows[i + 1].mjd <= mjd)
    ++i;
  const tables::ObservedDeltaT& a = rows[i];
  const tables::ObservedDeltaT& b = rows[i + 1];
  return a.deltaT + (b.deltaT - a.deltaT) * (mjd - a.mjd) / (b.mjd - a.mjd);
}

}  // namespace

double DeltaT(double v, bool isJulianDay, CalendarModel model) {
  if (std::isnan(v)) return 0;
  if (model == CalendarModel::kPublished) {
    if (!isJulianDay) return PublishedDeltaT(kJulianDay2000 + (v - 2000) * kDaysPerYear);
    // The same domain as the classic reading of a Julian day through JDE2Date.
    if (std::fabs(v) > kJulianDayLimit) (void)JDE2Date(v);
    return PublishedDeltaT(v);
  }
  return ClassicDeltaT(isJulianDay ? ClassicDecimalYear(v) : v);
}

double dt_cal(double year) {
  if (std::isnan(year)) return 0;
  if (year >= kLastTableYear) {
    const auto ext = [](double x) {
      const double u = (x - 1820) / 100;
      return -20 + 31 * u * u;
    };
    if (year > kLastTableYear + 100) return ext(year);
    return ext(year) -
           (ext(kLastTableYear) - kLastTableDeltaT) * (kLastTableYear + 100 - year) / 100;
  }
  constexpr std::size_t kRows = std::size(kDeltaT);
  std::size_t i = 0;
  while (i + 1 < kRows && kDeltaT[i + 1].start <= year)
    ++i;
  const DeltaTRow& row = kDeltaT[i];
  const double next = i + 1 < kRows ? kDeltaT[i + 1].start : kLastTableYear;
  const double t = (year - row.start) / (next - row.start) * 10;
  return row.a0 + row.a1 * t + row.a2 * t * t + row.a3 * t * t * t;
}

double TD2UT(double jd, bool toDynamical, CalendarModel model) {
  const double deltaT = DeltaT(jd, true, model);
  return toDynamical ? jd + deltaT / 3600 / 24 : jd - deltaT / 3600 / 24;
}

double Limit360(double degrees) {
  // The same result as subtracting (or adding) 360 until the angle lies in [0, 360] — each
  // such step is exact below 2⁵³ — without a loop that never ends for a huge angle.
  if (degrees > 360) {
    const double r = std::fmod(degrees, 360.0);
    return r == 0 ? 360 : r;
  }
  if (degrees < 0) {
    const double r = std::fmod(degrees, 360.0);
    return r == 0 ? 0 : r + 360;
  }
  return degrees;
}

}  // namespace yaoyuan
