// SPDX-License-Identifier: MIT
// The lunar date on the almanac: the same steps as the table-based composition, but each
// solar term and new moon is computed only when a comparison depends on it.
#include <algorithm>
#include <cmath>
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

// The largest i in [lo, hi] for which holds(i), when holds(lo) is known and holds turns from
// true to false at most once; the search starts from guess. holds(lo) is not asked again.
template <class Holds>
int LastHolding(int lo, int hi, int guess, const Holds& holds) {
  int i = std::clamp(guess, lo, hi);
  if (i > lo && !holds(i)) {
    do {
      --i;
    } while (i > lo && !holds(i));
    return i;
  }
  while (i < hi && holds(i + 1))
    ++i;
  return i;
}

// How many mean lunations lie between the middles of two bounds, rounded down; `none` when
// either bound is unknown (the years whose instants are computed exactly from the start).
int LunationsBetween(const Bounds& from, const Bounds& to, int none) {
  constexpr double kMeanLunation = 29.530588853;  // days
  const double days = ((to.lo + to.hi) - (from.lo + from.hi)) * 0.5;
  if (!(std::fabs(days) < 1e4)) return none;
  return static_cast<int>(std::floor(days / kMeanLunation));
}

// The months of table year a, found lazily: M_j is the day start of new moon first − 1 + j.
// The month starts increase strictly (consecutive new moons lie more than 29 days apart), so
// a run of starts before an instant ends where the first start at or after it stands: found
// from the mean lunation and checked against its neighbours, it is the end a walk over every
// start would find.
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
    const int last =
        LastHolding(first, 15, first + LunationsBetween(Start(first).bounds(), w1.bounds(), 0),
                    [&](int i) { return Less(Start(i), w1); });
    first_ = first;
    months_ = last - first + 1;
    // Start(15) is at or after w1 exactly when some start after `last` is.
    valid_ = first >= 2 && (months_ == 12 || months_ == 13) && last < 15;
  }

  bool valid() const { return valid_; }
  int months() const { return months_; }
  // M_j, j = 0 … months.
  DayStart<CalendarMoon> MonthStart(int j) const { return Start(first_ - 1 + j); }

  // The month j of a date on or after M_0: the largest j ≤ months with M_j ≤ date.
  int MonthOf(const Fixed& date) const {
    return LastHolding(0, months_, LunationsBetween(MonthStart(0).bounds(), date.bounds(), 0),
                       [&](int j) { return LessOrEqual(MonthStart(j), date); });
  }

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

// The new moon of the lunation a decimal year selects, as the table year's choice reads it:
// the closed form in Beijing time, TD2UT(CalcMoonS(year)) + 8 h. Known first within the bounds
// of the closed form's leading terms, which mostly tell its day; computed whole when a
// comparison needs it.
class ClosedFormMoon {
 public:
  ClosedFormMoon(double year, int tableYear, CalendarModel model) : year_(year), model_(model) {
    if (detail::BoundedTableYear(tableYear)) {
      const NewMoonEstimate estimate = EstimateNewMoon(year);
      bounds_ = detail::BeijingBounds(estimate.jde - estimate.errorBound,
                                      estimate.jde + estimate.errorBound, model);
    } else {
      refine();
    }
  }
  Bounds bounds() const { return bounds_; }
  bool refine() const {
    if (bounds_.exact()) return false;
    const double beijing = TD2UT(CalcMoonS(year_, 0), false, model_) + kBeijingOffset;
    bounds_ = {beijing, beijing};
    return true;
  }
  double cost() const { return bounds_.exact() ? lazy::kCannotRefine : 1; }

 private:
  double year_;
  CalendarModel model_;
  mutable Bounds bounds_{};  // tightened by refine, as the almanac's entries are
};

// The table year of a date, by the same rule as the table-based composition.
int ChooseTableYear(Almanac& almanac, int year, int month, double e) {
  if (month <= 10) return year - 1;
  const CalendarModel model = almanac.model();
  const CalendarTerm s{lazy::Term{&almanac, year, 1}, model};  // this year's winter solstice
  const DayStart l{Reading{ClosedFormMoon{year + 11.0 / 12.0 + 1.0 / 72.0, year, model}, model}};
  const DayStart m{Reading{ClosedFormMoon{year + 1.0, year, model}, model}};
  const Fixed date{e};
  const bool before = (LessOrEqual(l, s) && Less(s, m) && LessOrEqual(date, l)) ||
                      (LessOrEqual(m, s) && Less(date, m));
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
  const int j = y.MonthOf(date);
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
