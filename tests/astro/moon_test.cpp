// SPDX-License-Identifier: MIT
// The Moon and new moons: generated tables, Meeus's closed form, the ELP/MPP02 longitude, the
// refinement by seeking and the year's new-moon table.
#include <gtest/gtest.h>
#include <stdlib.h>  // mkdtemp

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "astro/julian.hpp"
#include "astro/moon.hpp"
#include "astro/sun.hpp"

namespace {

using namespace yaoyuan;

constexpr double kPi = 3.141592653589793;
constexpr double kArcsecPerRadian = 206264.80624709636;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The decimal year that selects lunation k for CalcMoonS: the middle of the lunation's span
// of years, so that it differs from any year argument that the code itself uses.
double YearOfLunation(double k) {
  return 2000 + (k + 0.5) / 12.36827;
}

double JdeOfCentury(double t) {
  return 2451545.0 + t * 36525;
}

TEST(MoonTables, AreWhatTheGeneratorMakesFromTheDataFiles) {
  const std::filesystem::path source = YAOYUAN_SOURCE_DIR;
  const std::filesystem::path generator =
      std::filesystem::path(YAOYUAN_BINARY_DIR) / "tools" / "gen_moon_tables";
  ASSERT_TRUE(std::filesystem::exists(generator)) << generator;
  std::string pattern = (std::filesystem::temp_directory_path() / "moon_tables_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path out = pattern;
  // Appended piece by piece: g++ 12 at -O3 reports a false -Wrestrict for a literal joined
  // to a std::string (GCC bug 105651).
  std::string command = "'";
  for (const std::string& part : {generator.string(), (source / "data").string(), out.string()})
    command += part + "' '";
  command.resize(command.size() - 2);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* name : {"moon_elpmpp02.cpp", "moon_phases.cpp"}) {
    const std::string made = ReadFile(out / name);
    EXPECT_FALSE(made.empty()) << name;
    EXPECT_TRUE(made == ReadFile(source / "src" / "astro" / "tables" / name))
        << name << " differs from what tools/gen_moon_tables makes; run the generator";
  }
  std::filesystem::remove_all(out);
}

// Rows of the longitude series as published for this system, each number to the digits
// given there (the tolerance is half a unit of the last digit given).
struct SeriesRow {
  int power;
  int index;  // 0-based term
  double value[6];
  double tolerance[6];
};

TEST(MoonSeries, HasTheTellingRowsAndTermCounts) {
  const MoonSeriesSet& set = GetMoonCir();
  EXPECT_EQ(set.longitude[0].size(), 6u * 442);
  EXPECT_EQ(set.longitude[1].size(), 6u * 149);
  EXPECT_EQ(set.longitude[2].size(), 6u * 34);
  EXPECT_EQ(set.longitude[3].size(), 6u * 2);

  const SeriesRow rows[] = {
      {0,
       0,
       {22639.586, 0.78475822, 8328.691424623, 1.5229241, 25.0719, -0.123598},
       {5e-4, 5e-9, 5e-10, 5e-8, 5e-5, 5e-7}},
      {0,
       1,
       {4586.438, 0.1873974, 7214.06286536, -2.184756, -18.86, 0.0828},
       {5e-4, 5e-8, 5e-9, 5e-7, 5e-3, 5e-5}},
      {0,
       2,
       {2369.914, 2.542952, 15542.75428998, -0.661832, 6.212, -0.0408},
       {5e-4, 5e-7, 5e-9, 5e-7, 5e-4, 5e-5}},
      {1,
       0,
       {1.6768, 4.66926, 628.301955, -0.0266, 0.1, -0.005},
       {5e-5, 5e-6, 5e-7, 5e-5, 5e-2, 5e-4}},
      {2, 0, {0.00487, 4.6693, 628.30196, -0.027, 0, -0.01}, {5e-6, 5e-5, 5e-6, 5e-4, 0.5, 5e-3}},
      {3, 0, {0.000012, 1.041, -2.3012, 1.52, 25, -0.1}, {5e-7, 5e-4, 5e-5, 5e-3, 0.5, 5e-2}},
      {3, 1, {0.0000017, 0.31, -0.711, 0, 0, 0}, {5e-8, 5e-3, 5e-4, 1e-12, 1e-12, 1e-12}},
  };
  for (const SeriesRow& row : rows) {
    const auto& series = set.longitude[row.power];
    for (int c = 0; c < 6; ++c) {
      EXPECT_NEAR(series[6 * row.index + c], row.value[c], row.tolerance[c])
          << "t^" << row.power << " term " << row.index + 1 << " column " << c;
    }
  }
  // Amplitudes positive and never increasing along a series; phases in one turn.
  for (int p = 0; p < 4; ++p) {
    const auto& series = set.longitude[p];
    for (std::size_t i = 0; i < series.size(); i += 6) {
      EXPECT_GT(series[i], 0) << "t^" << p << " term " << i / 6 + 1;
      EXPECT_GE(series[i + 1], 0) << "t^" << p << " term " << i / 6 + 1;
      EXPECT_LT(series[i + 1], 2 * kPi) << "t^" << p << " term " << i / 6 + 1;
      if (i > 0) {
        EXPECT_LE(series[i], series[i - 6]) << "t^" << p << " term " << i / 6 + 1;
      }
    }
  }
}

TEST(MoonLongitude, MatchesTheStatedInstants) {
  // The truncated series with the mean longitude and precession gives 223.3189° at J2000.0
  // and 274.11985° at the new moon of 2019 December 26.
  EXPECT_NEAR(HMoonTrueLo(2451545.0), 223.319, 5e-4);
  EXPECT_NEAR(HMoonTrueLo(2458843.7183), 274.120, 5e-4);
  EXPECT_NEAR(MoonCalcNew(0, 2451545.0) * 180 / kPi, 223.3189, 1e-4);
  // Not reduced: a century on, the longitude has run through about 1336 turns.
  EXPECT_GT(MoonCalcNew(0, JdeOfCentury(1)), 1336 * 2 * kPi);
  // Nothing but the longitude row exists.
  EXPECT_TRUE(std::isnan(MoonCalcNew(1, 2451545.0)));
  EXPECT_TRUE(std::isnan(MoonCalcNew(2, 2451545.0)));
  EXPECT_TRUE(std::isnan(MoonCalcNew(3, 2451545.0)));
}

TEST(MoonLongitude, FittedCorrectionStartsAfterTheYear3000) {
  // At t = 10 centuries the correction −0.866″ + 1.43″ (t − 10) + … is absent; just after it,
  // present. Over 10⁻¹² century (3 ms) the Moon itself moves about 0.0017″.
  const double at = MoonCalcNew(0, JdeOfCentury(10)) * kArcsecPerRadian;
  const double after = MoonCalcNew(0, JdeOfCentury(10 + 1e-12)) * kArcsecPerRadian;
  EXPECT_NEAR(after - at, -0.866, 0.005);
  const double before = MoonCalcNew(0, JdeOfCentury(10 - 1e-12)) * kArcsecPerRadian;
  EXPECT_NEAR(at - before, 0.0, 0.005);
}

TEST(MoonLongitude, ApparentLongitudeAddsTheNutation) {
  for (double jde : {2451545.0, 2458843.7183, 2817109.0}) {
    EXPECT_DOUBLE_EQ(HMoonSeeLo(jde), HMoonTrueLo(jde) + HJZD(jde)) << jde;
  }
}

TEST(SunMoonSeek, FoldsTheElongationIntoPlusMinus240) {
  // Sweep two months in steps of 0.05 day: every elongation occurs, and around the new moons
  // near the vernal equinox the Moon and the Sun lie on opposite sides of 0°.
  int folded_down = 0;
  int folded_up = 0;
  for (double jde = 2458900.0; jde < 2458960.0; jde += 0.05) {
    const double raw = HMoonSeeLo(jde) - HSunSeeLo(jde);
    const double d = SunMoonSeek(jde);
    ASSERT_GE(d, -240) << jde;
    ASSERT_LE(d, 240) << jde;
    const double turns = (raw - d) / 360;
    EXPECT_NEAR(turns, std::round(turns), 1e-9) << jde;
    if (raw > 240) {
      EXPECT_DOUBLE_EQ(d, raw - 360) << jde;
      ++folded_down;
    } else if (raw < -240) {
      EXPECT_DOUBLE_EQ(d, raw + 360) << jde;
      ++folded_up;
    } else {
      EXPECT_DOUBLE_EQ(d, raw) << jde;
    }
  }
  EXPECT_GT(folded_down, 0);  // Moon just below 360°, Sun just above 0°, or ahead by > 240°
  EXPECT_GT(folded_up, 0);    // Moon just past 0°, Sun just below 360°
}

TEST(CalcMoonS, GivesTheWorkedNewAndFullMoons) {
  // 2019 Dec 26 (k = 247) and 2020 Dec 14 (k = 259), computed independently from the
  // published tables with the same constants: 2458843.718326 and 2459198.178990.
  EXPECT_NEAR(CalcMoonS(2020.0, 0), 2458843.718326, 1e-6);
  EXPECT_NEAR(CalcMoonS(2021.0, 0), 2459198.178990, 1e-6);
  EXPECT_EQ(CalcMoonS(2020.0, 0), CalcMoonS(YearOfLunation(247), 0));
  EXPECT_EQ(CalcMoonS(2021.0, 0), CalcMoonS(YearOfLunation(259), 0));
  // 2020 + 11/12 + 1/72 selects k = 258, 2020 November 15 about 05:08 TT.
  EXPECT_EQ(CalcMoonS(2020 + 11.0 / 12.0 + 1.0 / 72.0, 0), CalcMoonS(YearOfLunation(258), 0));
  EXPECT_NEAR(CalcMoonS(YearOfLunation(258), 0), JDECalc(2020, 11, 15 + (5 + 8 / 60.0) / 24),
              1.0 / 24 / 60);
  // The full moon of k = 246.5: 2458829.717660 (2019 Dec 12, about 05:13 TT).
  EXPECT_NEAR(CalcMoonS(YearOfLunation(246), 1), 2458829.717660, 1e-6);
}

TEST(CalcMoonS, SameLunationGivesBitIdenticalInstants) {
  for (double k : {-36000.0, -12000.0, 0.0, 247.0, 12368.0, 49000.0, 98900.0}) {
    const double a = 2000 + (k + 0.01) / 12.36827;
    const double b = 2000 + (k + 0.99) / 12.36827;
    EXPECT_EQ(CalcMoonS(a, 0), CalcMoonS(b, 0)) << "k = " << k;
    EXPECT_EQ(CalcMoonS(a, 0), CalcMoonS(YearOfLunation(k), 0)) << "k = " << k;
    // One lunation on is about 29.53 days later.
    EXPECT_NEAR(CalcMoonS(YearOfLunation(k + 1), 0) - CalcMoonS(a, 0), 29.53, 0.4) << k;
  }
}

TEST(CalcMoonSH, FindsTheConjunctionAndTheOpposition) {
  // 2020.0: the full moon of 2020 January 10, the Sun at 290°, the Moon at 110°; 2020.5: the
  // full moon of 2020 July 5, the Moon at 283°, the Sun at 103°.
  for (double year : {2020.0, 2020.5, 2500.3, 3001.0, 4500.7, 6000.0, 9999.9}) {
    const double estimate = CalcMoonS(year, 0);
    const double refined = CalcMoonSH(year, 0);
    EXPECT_NEAR(SunMoonSeek(refined), 0.0, 1e-5) << year;
    // The closed form stays within a day of the seek over the whole range.
    EXPECT_NEAR(refined, estimate, 1.0) << year;
    EXPECT_EQ(CalcMoonSH(year, 0), refined) << "not repeatable: " << year;
    // At opposition the folded elongation reads 180 or −180, by which longitude is larger.
    const double full = CalcMoonSH(year, 1);
    EXPECT_NEAR(std::fabs(SunMoonSeek(full)), 180.0, 1e-5) << year;
    EXPECT_NEAR(full, CalcMoonS(year, 1), 1.0) << year;
    EXPECT_NEAR(full - refined, 14.77, 1.5) << year;
  }
}

TEST(CalcMoonSH, EndsForInputsWithoutAnAnswer) {
  // The Newton stage is bounded: no crossing to find still gives a result.
  EXPECT_TRUE(std::isnan(CalcMoonSH(std::nan(""), 0)));
  const double inf = CalcMoonSH(INFINITY, 0);
  EXPECT_FALSE(std::isfinite(inf));
}

// The new-moon table of a year: keys 1 … 16 increasing, one lunation apart.
void ExpectConsecutiveLunations(const NewMoonTable& table, double year) {
  for (int i = 1; i <= 16; ++i)
    ASSERT_TRUE(std::isfinite(table[i])) << year << " key " << i;
  for (int i = 2; i <= 16; ++i) {
    const double gap = table[i] - table[i - 1];
    EXPECT_GT(gap, 29.2) << year << " key " << i;
    EXPECT_LT(gap, 29.9) << year << " key " << i;
  }
}

TEST(GetOneYearMoon, Year3000UsesTheClosedFormForEveryEntry) {
  const NewMoonTable table = GetOneYearMoon(3000);
  ExpectConsecutiveLunations(table, 3000);
  const double first = std::floor((3000 - 2000 + 11.0 / 12.0 + 1.0 / 72.0) * 12.36827);
  for (int i = 1; i <= 16; ++i) {
    const double k = first + i - 1;
    EXPECT_EQ(table[i], TD2UT(CalcMoonS(YearOfLunation(k), 0) + 1.0 / 3.0, false)) << "key " << i;
  }
}

TEST(GetOneYearMoon, Year3001RefinesEveryEntry) {
  const NewMoonTable table = GetOneYearMoon(3001);
  ExpectConsecutiveLunations(table, 3001);
  const double first = std::floor((3001 - 2000 + 11.0 / 12.0 + 1.0 / 72.0) * 12.36827);
  for (int i = 1; i <= 16; ++i) {
    const double k = first + i - 1;
    const double refined = CalcMoonSH(YearOfLunation(k), 0);
    EXPECT_EQ(table[i], TD2UT(refined + 1.0 / 3.0, false)) << "key " << i;
    EXPECT_NE(table[i], TD2UT(CalcMoonS(YearOfLunation(k), 0) + 1.0 / 3.0, false)) << "key " << i;
    EXPECT_NEAR(SunMoonSeek(refined), 0.0, 1e-5) << "key " << i;
  }
}

// Key 1 comes before the year's winter solstice and key 15 after that of the next year, so
// that the table holds both 冬月 starts that the lunar date needs: over the whole range,
// including the years from 6000 on.
TEST(GetOneYearMoon, BracketsBothWinterSolsticesOverTheWholeRange) {
  std::vector<int> years = {-1000, -999, 0, 2999, 3000, 3001, 5999, 6000, 6001, 9998, 9999};
  for (int y = -990; y < 9999; y += 173)
    years.push_back(y);
  for (int y : years) {
    const NewMoonTable table = GetOneYearMoon(y);
    ExpectConsecutiveLunations(table, y);
    const SolarTermTable terms = GetOneYearJQ(y);
    EXPECT_LT(table[1], terms[1] - 5) << y;
    EXPECT_GT(table[1], terms[1] - 45) << y;
    EXPECT_GT(table[15], terms[25] + 5) << y;
  }
}

TEST(GetOneYearMoon, BadYearsGiveNaNWithoutHanging) {
  for (double year : {1e300, -1e300, double(INFINITY), std::nan("")}) {
    const NewMoonTable table = GetOneYearMoon(year);
    EXPECT_TRUE(std::isnan(table[1])) << year;
    EXPECT_TRUE(std::isnan(table[16])) << year;
  }
}

}  // namespace
