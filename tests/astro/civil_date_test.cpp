// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "astro/julian.hpp"

namespace {

struct DateCase {
  int year, month, day;
  bool exists;
};

// The Julian rule gives 1500 and -100 a 29 February that the Gregorian rule denies 1900. Year 0 is
// counted and is a leap year. Both ends of the skipped 5 to 14 October 1582 are tested.
TEST(IsCivilDate, FollowsTheCalendarInForce) {
  const DateCase cases[] = {
      {2001, 2, 29, false}, {2000, 2, 29, true},  {1900, 2, 29, false},  {1500, 2, 29, true},
      {1582, 10, 4, true},  {1582, 10, 5, false}, {1582, 10, 14, false}, {1582, 10, 15, true},
      {-1, 2, 29, false},   {0, 2, 29, true},     {-4, 2, 29, true},     {-100, 2, 29, true},
      {2021, 4, 31, false}, {2021, 12, 31, true}, {2021, 13, 1, false},  {2021, 0, 1, false},
      {2021, 1, 0, false},  {9999, 12, 31, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(yaoyuan::IsCivilDate(c.year, c.month, c.day), c.exists)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

}  // namespace
