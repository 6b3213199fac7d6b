// SPDX-License-Identifier: MIT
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
#include <limits>
#include <utility>
#include <vector>

#include "astro/calendar_model.hpp"

namespace yaoyuan {

// An instant (Beijing-time Julian day) known to lie in [lo, hi].
struct Bounds {
  double lo;
  double hi;
  bool exact() const { return lo == hi; }
};

namespace detail {

// A table from 64-bit keys to values, in one array probed in order: the almanac's instants
// without an allocation per entry. References stay valid until the next Find.
template <class Value>
class InstantTable {
 public:
  // The entry of key, value-initialised when new; second: whether it is new.
  std::pair<Value&, bool> Find(std::int64_t key) {
    if (4 * (count_ + 1) > 3 * slots_.size()) Grow();  // at most three quarters full
    for (std::size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& slot = slots_[i];
      if (slot.key == key) return {slot.value, false};
      if (slot.key == kEmpty) {
        slot.key = key;
        ++count_;
        return {slot.value, true};
      }
    }
  }
  std::size_t size() const { return count_; }
  void clear() {
    slots_.clear();
    count_ = 0;
  }

 private:
  static constexpr std::int64_t kEmpty = std::numeric_limits<std::int64_t>::min();
  struct Slot {
    std::int64_t key = kEmpty;
    Value value{};
  };
  std::size_t Home(std::int64_t key) const {
    // Fibonacci hashing: the high bits of key × 2⁶⁴/φ.
    const std::uint64_t h = static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15u;
    return static_cast<std::size_t>(h >> shift_);
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    const std::size_t size = old.empty() ? 32 : 2 * old.size();
    slots_.assign(size, Slot{});
    shift_ = 64;
    for (std::size_t n = size; n > 1; n /= 2)
      --shift_;
    count_ = 0;
    for (Slot& slot : old) {
      if (slot.key != kEmpty) Find(slot.key).first = slot.value;
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  int shift_ = 64;
};

}  // namespace detail

class Almanac {
 public:
  // An almanac of the given calendar: its instants are those of the tables of that model.
  explicit Almanac(CalendarModel model = kDefaultCalendar) : model_(model) {}
  CalendarModel model() const { return model_; }

  // Solar term `key` (1 … 25) of the table of `year`. The rough bounds are computed once and
  // kept, like the exact value.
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
    int level = 0;  // 0 mean lunation, 1 closed form (its leading terms up to 3000), 2 exact
    Bounds bounds{};
  };
  struct TermState {
    bool exact = false;
    Bounds bounds{};
  };
  TermState& TermEntry(int year, int key);
  MoonState& MoonEntry(int year, int index);
  Bounds ToBeijing(double lo, double hi) const;

  CalendarModel model_;

  detail::InstantTable<TermState> terms_;
  detail::InstantTable<MoonState> moons_;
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
// Bounds of the Beijing time (UT+8) of a dynamical-time instant known to lie in [lo, hi] (a
// few days apart at most), in a model's ΔT: what the almanac's bounds rest on.
Bounds BeijingBounds(double lo, double hi, CalendarModel model);
// Whether the bounds of the table year's instants are checked (tests); outside these years
// the almanac computes every instant exactly from the start.
bool BoundedTableYear(int tableYear);
double TermErrorBound(int year);
double MoonClosedFormErrorBound(int tableYear);
}  // namespace detail

}  // namespace yaoyuan
