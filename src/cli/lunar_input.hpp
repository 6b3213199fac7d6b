// SPDX-License-Identifier: MIT
// Birth dates given in the lunar calendar, shared by the solar and chart commands.
#pragma once

#include <string_view>

#include "astro/calendar_model.hpp"
#include "astro/lunar_inverse.hpp"

namespace yaoyuan::cli {

// The civil date of a typed lunar date (lunar year −1000 … 9999, named by the civil year of
// its 正月; month 1 … 12; day 1 … 30; leap for a leap month). The civil date must lie within
// the years −999 … 9999 that the other commands take. Throws UsageError naming the problem:
// a non-number, a month or day out of range, a leap month the year does not have, day 30 of
// a 29-day month.
SolarDate ParseLunarDate(std::string_view year, std::string_view month, std::string_view day,
                         bool leap, CalendarModel model);

}  // namespace yaoyuan::cli
