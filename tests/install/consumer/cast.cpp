// SPDX-License-Identifier: MIT
// A program outside the project that uses the installed library: it casts the chart of
// 1949-10-01 10:00, 男, and checks its pillars (己丑年 癸酉月 甲子日 己巳时: 1949-10-01 is a
// 甲子 day, after 白露 and before 寒露 of a 己 year, and 10:00 is the 巳 hour of a 甲 day), and
// that bad input is a reason, not an exception.
#include <yaoyuan/yaoyuan.hpp>

#include <cstdio>
#include <string>

int main() {
  int failures = 0;
  const auto check = [&](bool ok, const std::string& what) {
    if (!ok) {
      std::fprintf(stderr, "FAIL: %s\n", what.c_str());
      ++failures;
    }
  };

  const auto chart = yaoyuan::api::CastChart({1949, 10, 1, 10, "男"});
  check(chart.ok(), "CastChart(1949-10-01 10 男): " + chart.message);
  if (chart.ok()) {
    const yaoyuan::api::Pillars& p = chart.value->pillars;
    check(p.year == "己丑", "year pillar, want 己丑 got " + p.year);
    check(p.month == "癸酉", "month pillar, want 癸酉 got " + p.month);
    check(p.day == "甲子", "day pillar, want 甲子 got " + p.day);
    check(p.hour == "己巳", "hour pillar, want 己巳 got " + p.hour);
    check(chart.value->palaces[0].branch == "亥", "first palace, want 亥");
  }

  const auto bad = yaoyuan::api::CastChart({1949, 13, 1, 10, "男"});
  check(!bad.ok() && bad.error == yaoyuan::api::Error::kMonthOutOfRange && !bad.message.empty(),
        "month 13 is refused with kMonthOutOfRange and a message");

  std::printf("yaoyuan %s: %s\n", YAOYUAN_VERSION, failures == 0 ? "ok" : "FAILED");
  return failures == 0 ? 0 : 1;
}
