// SPDX-License-Identifier: MIT
// The evaluation count: the core calls its hook once per apparent-longitude evaluation; this
// library sets the hook before main to a per-thread counter.
#include "support/reference/evaluations.hpp"

#include "astro/sun_fast.hpp"

namespace yaoyuan {

namespace {

thread_local std::uint64_t evaluations = 0;

void Count() {
  ++evaluations;
}

// Set during static initialisation, before any thread of the program starts.
const bool kHooked = [] {
  detail::apparent_longitude_hook = &Count;
  return true;
}();

}  // namespace

std::uint64_t ApparentLongitudeEvaluations() {
  static_cast<void>(kHooked);
  return evaluations;
}

}  // namespace yaoyuan
