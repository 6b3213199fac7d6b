// SPDX-License-Identifier: MIT
// The almanac: its bounds hold over the whole range, its exact values are the tables', and the
// lunar date computed on it is the table-based one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>

#include "astro/almanac.hpp"
#include "astro/julian.hpp"
#include "astro/lunar.hpp"
#include "astro/moon.hpp"
#include "astro/sun.hpp"
#include "astro/sun_fast.hpp"
#include "support/reference/reference.hpp"

namespace {

using yaoyuan::Almanac;
using yaoyuan::Bounds;

TEST(AlmanacBounds, SolarTermBoundsHoldForEveryYearAndTerm) {
  // Every other table year the calendar can reach (every third in the classic model, whose
  // ΔT is read at both ends of a bound), every key: the exact term lies in its bounds with
  // room to spare (the rough model's error changes slowly from year to year).
  for (const auto& [model, stride] : {std::pair{yaoyuan::CalendarModel::kPublished, 2},
                                      std::pair{yaoyuan::CalendarModel::kClassic, 3}}) {
    double worstShare = 0;
    int worstYear = 0;
    for (int year = -1001; year <= 10000; year += stride) {
      Almanac almanac(model);
      for (int key = 1; key <= 25; ++key) {
        const Bounds b = almanac.TermBounds(year, key);
        const double exact = almanac.Term(year, key);
        ASSERT_LE(b.lo, exact) << "year " << year << " key " << key;
        ASSERT_GE(b.hi, exact) << "year " << year << " key " << key;
        const double share = std::fabs(exact - (b.lo + b.hi) / 2) / ((b.hi - b.lo) / 2);
        if (share > worstShare) {
          worstShare = share;
          worstYear = year;
        }
      }
    }
    EXPECT_LT(worstShare, 0.9) << "the bound is nearly reached in " << worstYear << " ("
                               << yaoyuan::CalendarModelName(model) << ")";
  }
}

TEST(AlmanacBounds, NewMoonBoundsHoldAtEveryLevel) {
  // Every 3rd table year; in the refined years (after 3000) every 11th, each entry refined
  // level by level: every level's bounds hold the exact value.
  for (int year = -1001; year <= 10000; year += year > 3000 ? 11 : 3) {
    Almanac almanac;
    const auto table = yaoyuan::GetOneYearMoon(year);
    for (int index = 1; index <= 16; ++index) {
      do {
        const Bounds b = almanac.MoonBounds(year, index);
        ASSERT_LE(b.lo, table[index]) << "year " << year << " index " << index;
        ASSERT_GE(b.hi, table[index]) << "year " << year << " index " << index;
      } while (almanac.RefineMoon(year, index));
      EXPECT_EQ(almanac.Moon(year, index), table[index]) << "year " << year << " index " << index;
    }
  }
}

TEST(AlmanacValues, ExactTermsAreTheTablesEntries) {
  for (int year : {-1000, 1582, 2019, 3001, 9999}) {
    Almanac almanac;
    const auto table = yaoyuan::GetOneYearJQ(year);
    for (int key = 1; key <= 25; ++key)
      EXPECT_EQ(almanac.Term(year, key), table[key]);
  }
}

TEST(AlmanacLunarDate, SameAsTheTableBasedDateOverWholeYearsAndRandomDays) {
  // Whole years where the calendar is delicate, then random days across the range.
  struct Date {
    int year, month, day;
  };
  std::vector<Date> dates;
  for (int year : {-999, 1582, 2020, 2033, 3000, 3001, 6000, 9999}) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= 31; ++day) {
        if (yaoyuan::IsCivilDate(year, month, day)) dates.push_back({year, month, day});
      }
    }
  }
  std::mt19937 random(42);
  std::uniform_int_distribution<int> years(-999, 9999), months(1, 12), days(1, 31);
  while (dates.size() < 5000)
    dates.push_back({years(random), months(random), days(random)});
  Almanac shared;  // reused across dates, as a batch would
  for (const Date& d : dates) {
    const auto reference = yaoyuan::reference::GetLunar(d.year, d.month, d.day);
    Almanac fresh;
    EXPECT_EQ(yaoyuan::GetLunar(fresh, d.year, d.month, d.day), reference)
        << d.year << "-" << d.month << "-" << d.day;
    EXPECT_EQ(yaoyuan::GetLunar(shared, d.year, d.month, d.day), reference)
        << d.year << "-" << d.month << "-" << d.day << " (shared almanac)";
  }
}

TEST(AlmanacLunarDate, NovemberAndDecemberChooseTheirTableYearAsTheTablesDo) {
  // The two months whose table year depends on the new moons around the winter solstice:
  // days through both months of every 157th year, in both calendars.
  struct Day {
    int month, day;
  };
  constexpr Day kDays[] = {{11, 1}, {11, 15}, {11, 30}, {12, 1},
                           {12, 8}, {12, 15}, {12, 22}, {12, 29}};
  for (const auto model : {yaoyuan::CalendarModel::kPublished, yaoyuan::CalendarModel::kClassic}) {
    for (int year = -999; year <= 9999; year += 157) {
      for (const Day& d : kDays) {
        Almanac almanac(model);
        ASSERT_EQ(yaoyuan::GetLunar(almanac, year, d.month, d.day),
                  yaoyuan::reference::GetLunar(year, d.month, d.day, model))
            << year << "-" << d.month << "-" << d.day << " " << yaoyuan::CalendarModelName(model);
      }
    }
  }
}

}  // namespace

namespace {

// Outside the years whose bounds are checked, the almanac computes every instant exactly, so
// the lunar date is still the table-based one.
TEST(AlmanacLunarDate, YearsBeyondTheCheckedBoundsAreComputedExactly) {
  for (const int year : {-1686, -1200, 10500}) {
    for (int month = 1; month <= 12; month += 3) {
      yaoyuan::Almanac almanac;
      EXPECT_TRUE(almanac.TermBounds(year, 1).lo == -std::numeric_limits<double>::infinity());
      EXPECT_EQ(yaoyuan::GetLunar(almanac, year, month, 15),
                yaoyuan::reference::GetLunar(year, month, 15))
          << year << "-" << month << "-15";
    }
  }
}

}  // namespace
