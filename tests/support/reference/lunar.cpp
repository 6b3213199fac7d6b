// SPDX-License-Identifier: MIT
// The lunar date from the whole solar-term and new-moon tables of its table year, step by step
// as the calendar is written: a month begins on the civil day of a new moon, the month that
// holds the winter solstice is the 11th (冬月), and in a year of 13 months the first month
// without its principal term is the leap month, numbered as the month before it.
#include <array>
#include <cmath>

#include "astro/almanac.hpp"
#include "astro/constants.hpp"
#include "astro/julian.hpp"
#include "astro/lunar.hpp"
#include "astro/moon.hpp"
#include "astro/sun.hpp"
#include "support/reference/reference.hpp"

namespace yaoyuan::reference {

namespace {

// The months of table year a: M[0] is the first day of the 冬月 that holds a's winter
// solstice, M[n] the first day of the next 冬月 (n = 12 or 13), all Beijing day starts.
struct LunarYear {
  std::array<double, 17> month_start{};  // M[0] … M[n]
  int months = 0;                        // n
  int leap = 0;                          // leap position h, 0 when n = 12
  // The new-moon table reaches from before the first solstice to past the second (key 1
  // before it, key 15 after it), so that the months above are complete.
  bool valid = false;
};

LunarYear MakeLunarYear(int a, CalendarModel model) {
  SolarTermTable terms = yaoyuan::GetOneYearJQ(a, model);
  NewMoonTable moons = GetOneYearMoon(a, model);
  // Instants and days on the calendar's own clock.
  const double w0 = LunarCalendarReading(terms[1], model);
  const double w1 = LunarCalendarReading(terms[25], model);
  for (double& v : terms)
    v = DayStartOf(LunarCalendarReading(v, model));
  for (double& v : moons)
    v = DayStartOf(LunarCalendarReading(v, model));

  // Month starts after the day of the first solstice and before the second instant. A new
  // moon on the solstice's own date has a day start before the instant and is not counted:
  // its month holds the solstice.
  LunarYear year;
  int first = 0;
  for (int i = 1; i <= 15; ++i) {
    if (w0 <= moons[i] && moons[i] < w1) {
      if (first == 0) first = i;
      ++year.months;
    }
  }
  year.valid = first >= 2 && (year.months == 12 || year.months == 13) && moons[15] >= w1;
  if (!year.valid) return year;
  for (int j = 0; j <= year.months; ++j)
    year.month_start[j] = moons[first - 1 + j];

  if (year.months == 13) {
    // Month j is compared with principal term j only: 大寒 (key 3) for j = 1, 雨水 (key 5)
    // for j = 2, and so on.
    for (int j = 1; j <= 12 && year.leap == 0; ++j) {
      const double term = terms[2 * j + 1];
      const bool holds_term = year.month_start[j] <= term && term < year.month_start[j + 1];
      if (!holds_term) year.leap = j;
    }
  }
  return year;
}

// The table year that the steps of the calendar choose for a date: the year before for
// months 1 to 10; for November and December the year before only when the date comes before
// the first day of the month that holds this year's winter solstice (or is that day and it
// is found from the first entry of this year's new-moon table).
int ChooseTableYear(int year, int month, double e, CalendarModel model) {
  if (month <= 10) return year - 1;
  const double s =
      LunarCalendarReading(yaoyuan::GetJQTime(year, 270, model) + kBeijingOffset, model);
  const double n1 = LunarCalendarReading(
      TD2UT(CalcMoonS(year + 11.0 / 12.0 + 1.0 / 72.0, 0), false, model) + kBeijingOffset, model);
  const double n2 =
      LunarCalendarReading(TD2UT(CalcMoonS(year + 1, 0), false, model) + kBeijingOffset, model);
  const double l = DayStartOf(n1);
  const double m = DayStartOf(n2);
  if ((l <= s && s < m && e <= l) || (m <= s && e < m)) return year - 1;
  return year;
}

}  // namespace

LunarDate GetLunar(int year, int month, int day, CalendarModel model) {
  const double e = JDECalc(year, month, day);

  // The date must lie between the two 冬月 starts of its table year: the table year is the
  // one whose 冬月 starts bracket the date. The choice above finds it wherever its
  // assumptions hold. Where they do not — the solstice (and with it the 冬月 start) pushed
  // past the turn of the year by the Julian calendar's drift before about −1000, or the
  // closed-form new moons of the choice falling on another civil day than the refined ones
  // of the tables after 3000 (9973-11-17 … 12-15 were chosen one year too early) — the
  // neighbouring year is taken. A date on the next 冬月 start reads 冬月初一 from either
  // table, so the choice's own use of that day is kept.
  int a = ChooseTableYear(year, month, e, model);
  LunarYear lunar_year = MakeLunarYear(a, model);
  for (int tries = 0; tries < 2 && lunar_year.valid; ++tries) {
    if (e < lunar_year.month_start[0]) {
      lunar_year = MakeLunarYear(--a, model);
    } else if (e > lunar_year.month_start[lunar_year.months]) {
      lunar_year = MakeLunarYear(++a, model);
    } else {
      break;
    }
  }

  const LunarYear& y = lunar_year;
  // Only outside the calendar's range (non-finite tables) is there no answer.
  if (!y.valid || e < y.month_start[0] || e > y.month_start[y.months]) return LunarDate{};
  int j = 0;
  while (j < y.months && y.month_start[j + 1] <= e)
    ++j;

  LunarDate result;
  result.month = j == 0 ? 11 : j == 1 ? 12 : j - 1;
  result.leap = y.leap != 0 && j == y.leap;
  if (y.leap != 0 && j >= y.leap) result.month = result.month == 1 ? 12 : result.month - 1;
  result.day = static_cast<int>(e - y.month_start[j]) + 1;
  result.text = LunarDateText(result.month, result.day, result.leap);
  return result;
}

}  // namespace yaoyuan::reference
