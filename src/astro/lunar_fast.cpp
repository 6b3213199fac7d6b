// SPDX-License-Identifier: MIT
// The lunar date on the almanac: the same steps as the table-based composition, but each
// solar term and new moon is computed only when a comparison depends on it.
#include <string>

#include "astro/almanac.hpp"
#include "astro/constants.hpp"
#include "astro/julian.hpp"
#include "astro/lazy_compare.hpp"
#include "astro/lunar.hpp"
#include "astro/moon.hpp"

namespace yaoyuan {

namespace {

using lazy::DayStart;
using lazy::Fixed;
using lazy::Less;
using lazy::LessOrEqual;
using lazy::Reading;

// Instants on the lunar calendar's clock, and the days they fall on.
using CalendarMoon = Reading<lazy::Moon>;
using CalendarTerm = Reading<lazy::Term>;

// The months of table year a, found lazily: M_j is the day start of new moon first − 1 + j.
class LunarYear {
 public:
  LunarYear(Almanac& almanac, int a) : almanac_(&almanac), a_(a) {
    const CalendarTerm w0 = Term(1);
    const CalendarTerm w1 = Term(25);
    // The month starts on or after the first solstice's day and before the second instant
    // run from `first` to `last` (the starts increase).
    int first = 0;
    for (int i = 1; i <= 15; ++i) {
      if (LessOrEqual(w0, Start(i))) {
        first = i;
        break;
      }
    }
    if (first == 0 || !Less(Start(first), w1)) return;
    int last = first;
    while (last < 15 && Less(Start(last + 1), w1))
      ++last;
    first_ = first;
    months_ = last - first + 1;
    valid_ = first >= 2 && (months_ == 12 || months_ == 13) && LessOrEqual(w1, Start(15));
  }

  bool valid() const { return valid_; }
  int months() const { return months_; }
  // M_j, j = 0 … months.
  DayStart<CalendarMoon> MonthStart(int j) const { return Start(first_ - 1 + j); }

  // The leap position h when it is at most j (the first month 1 … j that does not hold its
  // principal term, in a year of 13 months), else 0.
  int LeapAtOrBefore(int j) const {
    if (months_ != 13) return 0;
    for (int k = 1; k <= j && k <= 12; ++k) {
      const DayStart term{Term(2 * k + 1)};
      if (!(LessOrEqual(MonthStart(k), term) && Less(term, MonthStart(k + 1)))) return k;
    }
    return 0;
  }

 private:
  DayStart<CalendarMoon> Start(int index) const {
    return DayStart{Reading{lazy::Moon{almanac_, a_, index}, almanac_->model()}};
  }
  CalendarTerm Term(int key) const {
    return Reading{lazy::Term{almanac_, a_, key}, almanac_->model()};
  }

  Almanac* almanac_;
  int a_;
  int first_ = 0;
  int months_ = 0;
  bool valid_ = false;
};

// The table year of a date, by the same rule as the table-based composition.
int ChooseTableYear(Almanac& almanac, int year, int month, double e) {
  if (month <= 10) return year - 1;
  const CalendarModel model = almanac.model();
  const CalendarTerm s{lazy::Term{&almanac, year, 1}, model};  // this year's winter solstice
  const double n1 =
      TD2UT(CalcMoonS(year + 11.0 / 12.0 + 1.0 / 72.0, 0), false, model) + kBeijingOffset;
  const double n2 = TD2UT(CalcMoonS(year + 1, 0), false, model) + kBeijingOffset;
  const Fixed l{DayStartOf(LunarCalendarReading(n1, model))};
  const Fixed m{DayStartOf(LunarCalendarReading(n2, model))};
  const bool before =
      (LessOrEqual(l, s) && Less(s, m) && e <= l.value) || (LessOrEqual(m, s) && e < m.value);
  return before ? year - 1 : year;
}

}  // namespace

LunarDate GetLunar(Almanac& almanac, int year, int month, int day) {
  const double e = JDECalc(year, month, day);
  const Fixed date{e};
  int a = ChooseTableYear(almanac, year, month, e);
  LunarYear lunarYear(almanac, a);
  for (int tries = 0; tries < 2 && lunarYear.valid(); ++tries) {
    if (Less(date, lunarYear.MonthStart(0))) {
      lunarYear = LunarYear(almanac, --a);
    } else if (Less(lunarYear.MonthStart(lunarYear.months()), date)) {
      lunarYear = LunarYear(almanac, ++a);
    } else {
      break;
    }
  }
  const LunarYear& y = lunarYear;
  if (!y.valid() || Less(date, y.MonthStart(0)) || Less(y.MonthStart(y.months()), date)) {
    return LunarDate{};
  }
  int j = 0;
  while (j < y.months() && LessOrEqual(y.MonthStart(j + 1), date))
    ++j;
  const int leap = y.LeapAtOrBefore(j);

  LunarDate result;
  result.month = j == 0 ? 11 : j == 1 ? 12 : j - 1;
  result.leap = leap != 0 && j == leap;
  if (leap != 0) result.month = result.month == 1 ? 12 : result.month - 1;
  result.day = static_cast<int>(e - lazy::Exact(y.MonthStart(j))) + 1;
  result.text = LunarDateText(result.month, result.day, result.leap);
  return result;
}

LunarDate GetLunar(int year, int month, int day, CalendarModel model) {
  Almanac almanac(model);
  return GetLunar(almanac, year, month, day);
}

}  // namespace yaoyuan
