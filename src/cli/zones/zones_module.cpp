// SPDX-License-Identifier: MIT
// The time-zone module: the tz database of date/tz behind one function.
#include "cli/zones/zones_module.hpp"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) const yaoyuan::tz::Database* YaoyuanTzDatabase() {
  return &yaoyuan::tz::DateTzDatabase();
}

static_assert(std::is_same_v<decltype(&YaoyuanTzDatabase), yaoyuan::cli::ZonesFunction>);
