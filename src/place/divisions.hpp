// SPDX-License-Identifier: MIT
// The first-level divisions of China by GeoNames' codes (the provinces, autonomous regions,
// municipalities and special administrative regions, and Taiwan), the zone that China's civil
// records keep, and the division a place of any other country is shown under.
//
// Threads: pure functions; any number of threads.
#pragma once

#include <string>
#include <string_view>

namespace yaoyuan::place {

struct Division {
  std::string_view hans;     // short Simplified name: 新疆
  std::string_view hant;     // short Traditional name: 新疆
  std::string_view full;     // full Simplified name: 新疆维吾尔自治区
  std::string_view english;  // Xinjiang
};

// The division of a place of China (CN, by its GeoNames admin1 code "01" … "33"), Taiwan (TW),
// Hong Kong (HK) or Macau (MO: each one division whatever its admin1); nullptr for any other
// country or an unknown code.
const Division* ChineseDivision(std::string_view country, std::string_view admin1);

// How a place's division is written: a Chinese one by its short name in the script asked
// for (Traditional when `traditional`), any other as ISO 3166 country and admin1 code
// ("US-IL"), or the country alone when the place has no admin1 code.
std::string DivisionName(std::string_view country, std::string_view admin1, bool traditional);

// The zone in which births at a place are recorded. China keeps its civil records in Beijing
// time, Asia/Shanghai (with the summer time of 1986 – 1991), although GeoNames gives the
// places of Xinjiang the local clock of Asia/Urumqi (UT+6); Taiwan, Hong Kong and Macau keep
// their own zones; everywhere else the zone GeoNames gives.
std::string_view CivilZone(std::string_view country, std::string_view geonamesZone);

}  // namespace yaoyuan::place
