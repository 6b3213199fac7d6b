// SPDX-License-Identifier: MIT
// Comparisons between instants known within bounds, tightened only as far as the answer
// needs. Each operand is a small view with bounds(), refine() (false when already exact) and
// cost() (what a refinement costs, to refine the cheaper side first).
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <limits>

#include "astro/almanac.hpp"
#include "astro/calendar_model.hpp"

namespace yaoyuan::lazy {

inline constexpr double kCannotRefine = std::numeric_limits<double>::infinity();

// A plain number.
struct Fixed {
  double value;
  Bounds bounds() const { return {value, value}; }
  bool refine() const { return false; }
  double cost() const { return kCannotRefine; }
};

// Solar term `key` of the table of `year`, as an instant.
struct Term {
  Almanac* almanac;
  int year, key;
  Bounds bounds() const { return almanac->TermBounds(year, key); }
  bool refine() const {
    if (bounds().exact()) return false;
    almanac->Term(year, key);
    return true;
  }
  double cost() const { return bounds().exact() ? kCannotRefine : 20; }
};

// New moon `index` of the table of `year`, as an instant.
struct Moon {
  Almanac* almanac;
  int year, index;
  Bounds bounds() const { return almanac->MoonBounds(year, index); }
  bool refine() const { return almanac->RefineMoon(year, index); }
  double cost() const {
    const Bounds b = bounds();
    if (b.exact()) return kCannotRefine;
    // From the mean lunation to the closed form is cheap; a refined entry (tables after
    // 3000) is the most expensive step of all.
    return b.hi - b.lo > 1.0 ? 1 : (year > 3000 ? 50 : 1);
  }
};

// An instant read on the lunar calendar's clock of a model (LunarCalendarReading): the reading
// is non-decreasing, so bounds map to bounds.
template <class Instant>
struct Reading {
  Instant instant;
  CalendarModel model;
  Bounds bounds() const {
    const Bounds b = instant.bounds();
    return {LunarCalendarReading(b.lo, model), LunarCalendarReading(b.hi, model)};
  }
  bool refine() const { return instant.refine(); }
  double cost() const { return instant.cost(); }
};
template <class Instant>
Reading(Instant, CalendarModel) -> Reading<Instant>;

// The day start (Beijing midnight) of an instant: exact as soon as its bounds share a day.
template <class Instant>
struct DayStart {
  Instant instant;
  Bounds bounds() const {
    const Bounds b = instant.bounds();
    return {DayStartOf(b.lo), DayStartOf(b.hi)};
  }
  bool refine() const { return bounds().exact() ? false : instant.refine(); }
  double cost() const { return bounds().exact() ? kCannotRefine : instant.cost(); }
};
template <class Instant>
DayStart(Instant) -> DayStart<Instant>;

// a < b, refining the cheaper undecided side until the bounds decide.
template <class A, class B>
bool Less(const A& a, const B& b) {
  for (;;) {
    const Bounds x = a.bounds();
    const Bounds y = b.bounds();
    if (x.hi < y.lo) return true;
    if (x.lo >= y.hi) return false;
    const bool refineA = a.cost() <= b.cost();
    if (refineA ? a.refine() : b.refine()) continue;
    if (refineA ? b.refine() : a.refine()) continue;
    return x.lo < y.lo;  // both exact
  }
}

template <class A, class B>
bool LessOrEqual(const A& a, const B& b) {
  return !Less(b, a);
}

// The exact value of a view.
template <class A>
double Exact(const A& a) {
  while (a.refine()) {
  }
  return a.bounds().lo;
}

}  // namespace yaoyuan::lazy
