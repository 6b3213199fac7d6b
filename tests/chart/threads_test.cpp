// SPDX-License-Identifier: MIT
// Charts cast from eight threads at once, each over its own years and with its own almanac
// beside the almanac-free calls, are the charts one thread casts. Under ThreadSanitizer
// (the TSan build of the test script) this is also the check that the free functions share
// nothing mutable.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "astro/almanac.hpp"
#include "astro/lunar.hpp"
#include "chart/chart_text.hpp"
#include "ganzhi/gz.hpp"

namespace {

struct Moment {
  int year, month, day, hour;
  const char* sex;
};

// What a chart shows, as one text, so that two casts compare in one step.
std::string Cast(yaoyuan::Almanac* almanac, const Moment& m) {
  const yaoyuan::ChartView view =
      almanac ? yaoyuan::BuildChartView(*almanac, m.year, m.month, m.day, m.hour, m.sex)
              : yaoyuan::BuildChartView(m.year, m.month, m.day, m.hour, m.sex);
  std::string text = view.centre;
  for (const std::string& palace : view.texts)
    text += "|" + palace;
  const yaoyuan::GanZhi pillars = yaoyuan::NewGanZhi(m.year, m.month, m.day, m.hour);
  text += "|" + pillars.YGZ + pillars.MGZ + pillars.DGZ + pillars.HGZ;
  return text;
}

TEST(Threads, EightThreadsCastTheChartsOfOneThread) {
  constexpr int kThreads = 8;
  // Each thread its own span of years across the whole range, with days and hours that
  // cross month and term boundaries.
  std::vector<std::vector<Moment>> work(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    const int first = -999 + t * 1375;
    for (int i = 0; i < 60; ++i) {
      const int year = first + i * 22;
      work[t].push_back({year, 1 + i % 12, 1 + (i * 7) % 28, i % 25, i % 2 ? "男" : "女"});
    }
  }
  std::vector<std::vector<std::string>> expected(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    yaoyuan::Almanac almanac;
    for (const Moment& m : work[t])
      expected[t].push_back(Cast(&almanac, m));
  }

  std::vector<std::vector<std::string>> withAlmanac(kThreads), withoutAlmanac(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      yaoyuan::Almanac almanac;
      for (const Moment& m : work[t]) {
        withAlmanac[t].push_back(Cast(&almanac, m));
        withoutAlmanac[t].push_back(Cast(nullptr, m));
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (std::size_t i = 0; i < work[t].size(); ++i) {
      const Moment& m = work[t][i];
      EXPECT_EQ(withAlmanac[t][i], expected[t][i])
          << "thread " << t << ": " << m.year << "-" << m.month << "-" << m.day << " " << m.hour;
      EXPECT_EQ(withoutAlmanac[t][i], expected[t][i])
          << "thread " << t << ": " << m.year << "-" << m.month << "-" << m.day << " " << m.hour;
    }
  }
}

}  // namespace
