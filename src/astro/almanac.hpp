// The calendar's instants computed lazily: an explicit object that owns the solar terms and
// new moons a computation has needed, each known first within cheap bounds and refined to its
// exact value only when a comparison depends on it.
//
// The exact values are those of the tables: Term(year, key) is GetOneYearJQ(year)[key] and
// Moon(year, index) is GetOneYearMoon(year)[index], bit for bit. The bounds come from rough
// models whose errors are checked against the exact values over the whole range of years
// (tests), with a margin.
//
// Threads: an Almanac is used by one thread at a time — each thread its own (as the batches
// of the command line do), or one shared behind a lock; the free functions here may be called
// from several threads at once. Keeping one across many charts (a batch) reuses what earlier
// charts computed; a fresh one per chart reuses nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "astro/calendar_model.hpp"

namespace yaoyuan {

// An instant (Beijing-time Julian day) known to lie in [lo, hi].
struct Bounds {
  double lo;
  double hi;
  bool exact() const { return lo == hi; }
};

class Almanac {
 public:
  // An almanac of the given calendar: its instants are those of the tables of that model.
  explicit Almanac(CalendarModel model = kDefaultCalendar) : model_(model) {}
  CalendarModel model() const { return model_; }

  // Solar term `key` (1 … 25) of the table of `year`.
  Bounds TermBounds(int year, int key);
  double Term(int year, int key);
  // New moon `index` (1 … 16) of the table of `year`. Each bound call may tighten the bounds
  // one level (mean lunation, closed form, refined), so callers ask again while undecided.
  Bounds MoonBounds(int year, int index);
  double Moon(int year, int index);
  // Tightens the bounds of a new moon by one level; false when they are already exact.
  bool RefineMoon(int year, int index);

  // How many instants the almanac holds, and forgetting them all (a long batch bounds its
  // memory so).
  std::size_t size() const { return terms_.size() + moons_.size(); }
  void clear() {
    terms_.clear();
    moons_.clear();
  }

  // How many exact solar terms and new moons this almanac has computed.
  std::uint64_t ExactTerms() const { return exactTerms_; }
  std::uint64_t ExactMoons() const { return exactMoons_; }

 private:
  struct MoonState {
    int level = 0;  // 0 mean lunation, 1 closed form, 2 exact
    Bounds bounds{};
  };
  MoonState& MoonEntry(int year, int index);
  Bounds ToBeijing(double lo, double hi) const;

  CalendarModel model_;

  std::unordered_map<std::int64_t, double> terms_;
  std::unordered_map<std::int64_t, MoonState> moons_;
  std::uint64_t exactTerms_ = 0;
  std::uint64_t exactMoons_ = 0;
};

// Julian day of the midnight that begins the civil day of a Beijing-time instant v:
// floor(v) + 0.5 when v − floor(v) > 0.5, otherwise floor(v) − 0.5.
double DayStartOf(double v);

namespace detail {
// The rough models the bounds rest on, and their error bounds (days); exposed for the tests
// that check the bounds.
double RoughTermTT(int year, int longitude);
double TermErrorBound(int year);
double MoonClosedFormErrorBound(int tableYear);
}  // namespace detail

}  // namespace yaoyuan
