// SPDX-License-Identifier: MIT
// The chart on the almanac (each solar term and new moon computed only where a comparison
// needs it) against the table-based composition of the calendar's steps: every pillar, lunar
// date, map and text the same, at the moments where the calendar turns and at random ones.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "astro/almanac.hpp"
#include "astro/julian.hpp"
#include "astro/sun.hpp"
#include "chart/chart_text.hpp"
#include "chart/yaoyuan.hpp"
#include "ganzhi/gz.hpp"
#include "support/reference/reference.hpp"

namespace {

struct Moment {
  int year, month, day, hour;
  std::string sex;
};

std::string Show(const Moment& m) {
  return std::to_string(m.year) + "-" + std::to_string(m.month) + "-" + std::to_string(m.day) +
         " " + std::to_string(m.hour) + " " + m.sex;
}

// The hours around 立春 and the days around every 节 of sampled years, then random moments
// across the range, sexes rotating.
std::vector<Moment> Moments(int randomCount) {
  static const char* const kSexes[] = {"", "男", "女"};
  std::vector<Moment> moments;
  int n = 0;
  for (int year : {-999, -7, 0, 700, 1582, 1583, 1900, 2000, 2025, 2033, 3000, 3001, 6000, 9999}) {
    const auto table = yaoyuan::GetOneYearJQ(year - 1);
    for (int key = 2; key <= 24; key += 2) {
      const auto f = yaoyuan::JDE2Date(table[key]).Fields();
      for (int shift = -1; shift <= 1; ++shift) {
        for (int hour : {0, f.hour == 0 ? 0 : f.hour - 1, f.hour, f.hour + 1, 23, 24}) {
          if (f.day + shift >= 1)
            moments.push_back({f.year, f.month, f.day + shift, hour, kSexes[n++ % 3]});
        }
      }
    }
  }
  std::mt19937 random(20261220);
  std::uniform_int_distribution<int> years(-999, 9999), months(1, 12), days(1, 31), hours(0, 24);
  for (int i = 0; i < randomCount; ++i) {
    moments.push_back({years(random), months(random), days(random), hours(random), kSexes[i % 3]});
  }
  return moments;
}

TEST(FastChart, PillarsEqualTheTableBasedPillars) {
  yaoyuan::Almanac shared;
  for (const Moment& m : Moments(3000)) {
    const auto reference = yaoyuan::reference::NewGanZhi(m.year, m.month, m.day, m.hour);
    yaoyuan::Almanac fresh;
    EXPECT_EQ(yaoyuan::NewGanZhi(fresh, m.year, m.month, m.day, m.hour), reference) << Show(m);
    EXPECT_EQ(yaoyuan::NewGanZhi(shared, m.year, m.month, m.day, m.hour), reference)
        << Show(m) << " (almanac shared with the moments before)";
  }
}

TEST(FastChart, RecordsAndTextsEqualTheTableBasedChart) {
  yaoyuan::Almanac shared;
  for (const Moment& m : Moments(1500)) {
    const auto [record, lunar] =
        yaoyuan::reference::NewYaoyuanAndLunar(m.year, m.month, m.day, m.hour, m.sex);
    const auto fast = yaoyuan::NewYaoyuanAndLunar(m.year, m.month, m.day, m.hour, m.sex);
    EXPECT_EQ(fast.first, record) << Show(m);
    EXPECT_EQ(fast.second, lunar) << Show(m);
    // What the window shows, from the same almanac a batch would keep.
    const auto view = yaoyuan::BuildChartView(shared, m.year, m.month, m.day, m.hour, m.sex);
    EXPECT_EQ(view.record, record) << Show(m);
    yaoyuan::G12 marked = record.NewG12();
    marked.G12Miao();
    EXPECT_EQ(view.palaces, marked) << Show(m);
    for (std::size_t i = 0; i < 12; ++i) {
      EXPECT_EQ(view.texts[i], yaoyuan::PalaceText(marked.At(i))) << Show(m) << " palace " << i;
    }
    EXPECT_EQ(view.centre, yaoyuan::CentreText(m.year, m.month, m.day, m.hour, m.sex, record))
        << Show(m);
  }
}

}  // namespace
