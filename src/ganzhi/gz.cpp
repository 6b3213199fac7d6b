// SPDX-License-Identifier: MIT
// The four pillars of a civil moment.
//
// Every moment here is a zone-free reading of Beijing civil time (UT + 8 h): the birth
// moment as typed, and the solar-term instants turned into readings by JDE2Date. The year pillar
// turns at the start of the clock hour in which 立春 (solar longitude 315°) falls, the month pillar
// at the start of the civil date of each 节.
#include "ganzhi/gz.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace yaoyuan {

namespace {

// The remainder of a by m in [0, m): the sexagenary cycles run on backwards unbroken.
constexpr std::int64_t FloorMod(std::int64_t a, std::int64_t m) {
  const std::int64_t r = a % m;
  return r < 0 ? r + m : r;
}

// Position 1 … 12 of an hour in the two-hour table (子 = 1 … 亥 = 12), or 0. Hour 23 joins
// hour 0 in the 子 hour; hour 24, which the window accepts, is read as the 子 hour of the
// same civil date too, so one date's hours 0, 23 and 24 share a pillar.
int HourPosition(int hour) {
  if (hour < 0 || hour > 24) return 0;
  if (hour == 0 || hour == 23 || hour == 24) return 1;
  return (hour + 1) / 2 + 1;  // 1–2 → 2 (丑) … 21–22 → 12 (亥)
}

// The year a moment's year pillar counts: `year` at or after its 立春, else the year before.
std::int64_t PillarYear(int year, bool after) {
  return after ? std::int64_t{year} : std::int64_t{year} - 1;
}

// The stem (0 = 甲) of that year; year 4 is 甲子.
std::int64_t YearStemIndex(int year, bool after) {
  return FloorMod(PillarYear(year, after) + 6, 10);
}

}  // namespace

std::string monthPillarOf(int year, bool after, std::pair<bool, int> jie) {
  // The branch follows the civil date's 节, 0 = 寅 … 11 = 丑: 小寒 (i = 0) opens 丑, 立春
  // (i = 1) 寅 …; before the date of 小寒 it is 子 of the year before.
  const std::size_t n =
      jie.first ? static_cast<std::size_t>(jie.second + 11) % 12 : (after ? 11 : 10);
  // The stem follows the year pillar: the 寅 month of a 甲 or 己 year is 丙寅, of 乙/庚 戊寅,
  // of 丙/辛 庚寅, of 丁/壬 壬寅, of 戊/癸 甲寅.
  const auto yearStem = static_cast<std::size_t>(YearStemIndex(year, after));
  const std::size_t stem = ((yearStem % 5) * 2 + 2 + n) % 10;
  const std::size_t branch = (2 + n) % 12;
  return std::string(kStems[stem]) + std::string(kBranches[branch]);
}

std::pair<std::string, int> DayGZ(int year, int month, int day) {
  const CivilTime midnight = CivilTime::FromFields(year, month, day);
  // The Julian day number of the date: its midnight is a Julian day ending in .5.
  const auto n = static_cast<std::int64_t>(std::ceil(Date2JDE(midnight)));
  // Position in the cycle, 0 = 甲子 (JDN 11 is a 甲子 day).
  const std::int64_t position = FloorMod(n + 49, 60);
  const auto stem = static_cast<std::size_t>(position % 10);
  const auto branch = static_cast<std::size_t>(position % 12);
  return {std::string(kStems[stem]) + std::string(kBranches[branch]), static_cast<int>(stem) + 1};
}

std::string GetHourGZ(int dayStem, int hour) {
  const int position = HourPosition(hour);
  if (position == 0 || dayStem < 1 || dayStem > 10) return "";
  // 甲/己 days open with 甲子, 乙/庚 with 丙子, 丙/辛 with 戊子, 丁/壬 with 庚子, 戊/癸 with 壬子.
  const int ziHourStem = ((dayStem - 1) % 5) * 2;
  const auto stem = static_cast<std::size_t>((ziHourStem + position - 1) % 10);
  const auto branch = static_cast<std::size_t>(position - 1);
  return std::string(kStems[stem]) + std::string(kBranches[branch]);
}

std::pair<std::string, std::string> YearGZ(int year, bool after) {
  const auto stem = static_cast<std::size_t>(YearStemIndex(year, after));
  const auto branch = static_cast<std::size_t>(FloorMod(PillarYear(year, after) + 8, 12));
  return {std::string(kStems[stem]), std::string(kBranches[branch])};
}

}  // namespace yaoyuan
