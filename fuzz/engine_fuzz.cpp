// SPDX-License-Identifier: MIT
// Fuzzes the chart request over the window's whole input range: year −999 … 9999, month
// 1 … 12, day 1 … 31 (past the month's end too), hour 0 … 24, sex "", "男" or "女". Six bytes
// make one request: the year (little-endian, offset by 999, modulo 10999), then one byte each
// for month, day, hour and sex, taken modulo their range. Every chart must hold the
// properties of tests/range/chart_checks.hpp; one request in eight is made twice and must
// give the same chart.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chart/yaoyuan.hpp"
#include "range/chart_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return -1;
  static constexpr std::array<std::string_view, 3> kSexes = {"", "男", "女"};
  const int year = -999 + (data[0] | data[1] << 8) % 10999;
  const int month = 1 + data[2] % 12;
  const int day = 1 + data[3] % 31;
  const int hour = data[4] % 25;
  const std::string_view sex = kSexes[data[5] % 3];

  const yaoyuan::Yaoyuan chart = yaoyuan::NewYaoyuan(year, month, day, hour, sex);
  std::string fault = yaoyuan::checks::CheckChart(chart, sex);
  if (fault.empty() && data[0] % 8 == 0 &&
      !(yaoyuan::NewYaoyuan(year, month, day, hour, sex) == chart)) {
    fault = "a second request gives another chart";
  }
  if (!fault.empty()) {
    std::fprintf(stderr, "engine_fuzz: NewYaoyuan(%d, %d, %d, %d, \"%.*s\"): %s\n", year, month,
                 day, hour, static_cast<int>(sex.size()), sex.data(), fault.c_str());
    std::abort();
  }
  return 0;
}
