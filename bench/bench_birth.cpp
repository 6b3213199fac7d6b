// SPDX-License-Identifier: MIT
// What a zone and a longitude add to a chart: the reading placed in time (the zone found once,
// as a batch finds it) with and without the equation of time, and the chart of a batch with
// and without them, on random moments of 1900 … 2100.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "astro/almanac.hpp"
#include "astro/solar_time.hpp"
#include "birth/birth.hpp"
#include "chart/yaoyuan.hpp"
#include "ganzhi/birth_moment.hpp"

namespace {

struct RandomReadings {
  std::mt19937 random{2026};
  std::uniform_int_distribution<int> years{1900, 2100}, months{1, 12}, days{1, 28}, hours{0, 23},
      minutes{0, 59};
  yaoyuan::BirthReading Next(const yaoyuan::BirthReading& base) {
    yaoyuan::BirthReading r = base;
    r.year = years(random);
    r.month = months(random);
    r.day = days(random);
    r.hour = hours(random);
    r.minute = minutes(random);
    return r;
  }
};

yaoyuan::BirthReading WithPlace(bool zone, bool longitude) {
  yaoyuan::BirthReading r;
  if (zone) r.zone = "America/New_York";
  if (longitude) {
    r.longitude = -74.0;
    r.solarTime = yaoyuan::SolarTime::kTrue;
  }
  return r;
}

// Placing a reading in time: args (zone, longitude).
void BM_ResolveBirth(benchmark::State& state) {
  const bool zone = state.range(0) != 0, longitude = state.range(1) != 0;
  const yaoyuan::BirthReading base = WithPlace(zone, longitude);
  const yaoyuan::BirthZone found =
      zone ? *yaoyuan::BirthZone::Find(base.zone).value : yaoyuan::BirthZone();
  RandomReadings readings;
  for (auto _ : state) {
    benchmark::DoNotOptimize(yaoyuan::ResolveBirth(readings.Next(base), found));
  }
}
BENCHMARK(BM_ResolveBirth)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_EquationOfTime(benchmark::State& state) {
  double jd = 2451545.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(yaoyuan::EquationOfTime(jd));
    jd += 0.37;
  }
}
BENCHMARK(BM_EquationOfTime)->Unit(benchmark::kMicrosecond);

// A batch's chart per line, the reading placed in time and charted: a plain Beijing reading
// (args 0, 0) against the same readings through New York's zone and its longitude, one almanac
// for the whole run as a batch keeps it. The difference is what a zone and a longitude add.
void BM_BatchChart(benchmark::State& state) {
  const bool zone = state.range(0) != 0, longitude = state.range(1) != 0;
  const yaoyuan::BirthReading base = WithPlace(zone, longitude);
  const yaoyuan::BirthZone found =
      zone ? *yaoyuan::BirthZone::Find(base.zone).value : yaoyuan::BirthZone();
  RandomReadings readings;
  yaoyuan::Almanac almanac;
  for (auto _ : state) {
    const auto birth = yaoyuan::ResolveBirth(readings.Next(base), found);
    benchmark::DoNotOptimize(yaoyuan::NewYaoyuanAndLunar(almanac, birth.value->moment, "女"));
  }
}
BENCHMARK(BM_BatchChart)->Args({0, 0})->Args({1, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
