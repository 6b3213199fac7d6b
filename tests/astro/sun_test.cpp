// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include "astro/julian.hpp"
#include "astro/sun.hpp"
#include "astro/sun_tables.hpp"

namespace {

using yaoyuan::CivilFields;
using yaoyuan::GetJQTime;
using yaoyuan::GetOneYearJQ;
using yaoyuan::HSunSeeLo;
using yaoyuan::JDE2Date;
using yaoyuan::WherePlanet;

constexpr double kPi = 3.141592653589793;
constexpr double kBeijing = 0.3333333333333333;  // UT + 8 h, in days

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// A longitude difference as a signed angle in (−180, 180].
double SignedAngle(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r <= -180) r += 360;
  return r;
}

// The dynamical time whose Universal Time is `ut` under TD2UT: the fixed point of
// tt = ut + ΔT(tt) (ΔT is read at the dynamical instant, as the search does).
double BackToDynamical(double ut) {
  double tt = yaoyuan::TD2UT(ut, true);
  for (int i = 0; i < 10; ++i)
    tt = ut + yaoyuan::DeltaT(tt, true) / 86400;
  return tt;
}

std::string Show(double jd) {
  const CivilFields f = JDE2Date(jd).Fields();
  char text[64];
  std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour,
                f.minute, f.second);
  return text;
}

int LongitudeOfKey(int key) {
  return 15 * key + 255 <= 360 ? 15 * key + 255 : 15 * key - 105;
}

// ---------------------------------------------------------------- Generated tables

TEST(SunTables, AreWhatTheGeneratorMakesFromThePublishedFiles) {
  const std::filesystem::path source = YAOYUAN_SOURCE_DIR;
  const std::filesystem::path generator =
      std::filesystem::path(YAOYUAN_BINARY_DIR) / "tools" / "gen_sun_tables";
  ASSERT_TRUE(std::filesystem::exists(generator)) << generator;
  char pattern[] = "/tmp/yaoyuan_sun_tables_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path out = pattern;
  const std::string command =
      generator.string() + " '" + (source / "data").string() + "' '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* name : {"earth_vsop87d.cpp", "nutation_iau1980.cpp"}) {
    const std::string generated = ReadFile(out / name);
    EXPECT_FALSE(generated.empty()) << name;
    EXPECT_TRUE(generated == ReadFile(source / "src/astro/tables" / name))
        << name << " differs from what tools/gen_sun_tables makes; run the generator";
  }
  std::filesystem::remove_all(out);
}

TEST(SunTables, EarthSeriesHasTheDocumentedLayout) {
  const auto& p = yaoyuan::tables::kEarthSeries;
  EXPECT_EQ(p[0], 1e10);
  const double starts[19] = {20,   578,  920,  1100, 1124, 1136, 1148, 1217, 1226, 1229,
                             1229, 1229, 1229, 1937, 2363, 2618, 2633, 2660, 2666};
  for (int i = 0; i < 19; ++i)
    EXPECT_EQ(p[i + 1], starts[i]) << "P[" << i + 1 << "]";
  EXPECT_EQ(p.size(), 2666u);
  for (int series = 0; series < 18; ++series) {
    const auto begin = static_cast<std::size_t>(p[series + 1]);
    const auto end = static_cast<std::size_t>(p[series + 2]);
    for (std::size_t k = begin; k < end; k += 3) {
      EXPECT_EQ(p[k], std::floor(p[k])) << "amplitude at " << k << " is not a whole number";
      if (k > begin) {
        EXPECT_LE(p[k], p[k - 3]) << "amplitude rises at " << k;
      }
    }
  }
  // Opening terms as the published theory gives them.
  EXPECT_EQ(p[20], 17534704567);
  EXPECT_EQ(p[23], 334165646);
  EXPECT_NEAR(p[24], 4.669256804, 1e-9);
  EXPECT_NEAR(p[25], 6283.075849991, 1e-9);
  EXPECT_EQ(p[578], 62833196674749);  // L1's constant: the mean motion of date
  EXPECT_EQ(p[1148], 27962);          // B0
  EXPECT_NEAR(p[1149], 3.1987, 1e-4);
  EXPECT_NEAR(p[1150], 84334.66158, 1e-5);
  EXPECT_EQ(p[1229], 10001398880);  // R0's constant, AU
}

TEST(SunTables, NutationHasThe63PublishedRows) {
  const auto& rows = yaoyuan::tables::kNutationLongitude;
  ASSERT_EQ(rows.size(), 63u);
  const auto expectRow = [](const yaoyuan::tables::NutationTerm& r, int d, int m, int mp, int f,
                            int om, double c, double rate, const char* what) {
    EXPECT_TRUE(r.d == d && r.m == m && r.mPrime == mp && r.f == f && r.omega == om &&
                r.coefficient == c && r.rate == rate)
        << what;
  };
  expectRow(rows[0], 0, 0, 0, 0, 1, -171996, -174.2, "row 1");
  expectRow(rows[1], -2, 0, 0, 2, 2, -13187, -1.6, "row 2");
  expectRow(rows[2], 0, 0, 0, 2, 2, -2274, -0.2, "row 3");
  expectRow(rows[62], 2, -1, 0, 2, 2, -3, 0, "row 63");
}

// ---------------------------------------------------------------- Series and nutation

TEST(WherePlanet, GivesTheJ2000Values) {
  EXPECT_NEAR(WherePlanet(0, 0, 2451545.0), 280.37782, 5e-6);
  EXPECT_NEAR(WherePlanet(0, 2, 2451545.0), 0.98332765, 5e-9);
  EXPECT_NEAR(WherePlanet(-1, 0, 2451545.0), 100.37782, 5e-6);
  EXPECT_NEAR(WherePlanet(-1, 2, 2451545.0), WherePlanet(0, 2, 2451545.0), 0);
  EXPECT_EQ(WherePlanet(0, 1, 2451545.0), -WherePlanet(-1, 1, 2451545.0));
}

// The full theory's check values (vsop87.chk, Earth, version D) against the truncated series
// with the FK5 correction taken off again; what is left is the truncation.
TEST(WherePlanet, AgreesWithThePublishedCheckValues) {
  struct Check {
    double jd, l, b, r;
  };
  const Check checks[] = {
      {2451545.0, 1.7519238681, -0.0000039656, 0.9833276819},
      {2415020.0, 1.7391225563, -0.0000005679, 0.9832689778},
      {2378495.0, 1.7262638916, 0.0000002083, 0.9832274321},
      {2341970.0, 1.7134419105, 0.0000025051, 0.9831498441},
      {2305445.0, 1.7006065938, -0.0000016359, 0.9831254376},
      {2268920.0, 1.6877624960, -0.0000020340, 0.9830816756},
      {2232395.0, 1.6750110961, 0.0000037879, 0.9830754409},
      {2195870.0, 1.6622048657, 0.0000015133, 0.9830942385},
      {2159345.0, 1.6495143197, -0.0000013003, 0.9830440397},
      {2122820.0, 1.6367193623, -0.0000031292, 0.9830331815},
  };
  for (const auto& c : checks) {
    const double t = (c.jd - 2451545.0) / 365250;
    const double lCorrection = (-0.0728 - 2.7702 * t - 1.1019 * t * t - 0.0996 * t * t * t) / 3600;
    const double bCorrection = (0.0004 * t + 0.0004 * t * t - 0.0026 * t * t * t) / 3600;
    const double rCorrection = (-0.002 + 0.0044 * t + 0.0213 * t * t - 0.025 * t * t * t) * 1e-6;
    const double l = WherePlanet(-1, 0, c.jd) - lCorrection;
    const double b = WherePlanet(-1, 1, c.jd) - bCorrection;
    EXPECT_NEAR(SignedAngle(l - c.l * 180 / kPi) * 3600, 0, 0.1) << "L at JD " << c.jd;
    EXPECT_NEAR((b - c.b * 180 / kPi) * 3600, 0, 0.1) << "B at JD " << c.jd;
    EXPECT_NEAR(WherePlanet(-1, 2, c.jd) - rCorrection, c.r, 1e-7) << "R at JD " << c.jd;
  }
}

TEST(WherePlanet, RefusesBodiesAndCoordinatesItHasNoSeriesFor) {
  EXPECT_THROW(WherePlanet(1, 0, 2451545.0), std::invalid_argument);
  EXPECT_THROW(WherePlanet(-2, 0, 2451545.0), std::invalid_argument);
  EXPECT_THROW(WherePlanet(0, 3, 2451545.0), std::invalid_argument);
  EXPECT_THROW(WherePlanet(0, -1, 2451545.0), std::invalid_argument);
}

TEST(HJZD, MatchesMeeusExample22a) {
  // 1987 April 10, 0h TD: Δψ = −3.788″.
  EXPECT_NEAR(yaoyuan::HJZD(2446895.5) * 3600, -3.788, 0.0005);
}

TEST(HSunSeeLo, MatchesMeeusExample25b) {
  // 1992 October 13, 0h TD: apparent longitude 199°54′21.818″ with the full VSOP87 and his
  // FK5 rule; the truncated series and this correction agree to a fraction of an arcsecond.
  EXPECT_NEAR(HSunSeeLo(2448908.5), 199 + 54 / 60.0 + 21.818 / 3600, 0.5 / 3600);
}

// ---------------------------------------------------------------- Solar terms

TEST(GetOneYearJQ, Gives2019ToTheSecond) {
  struct Case {
    int key;
    const char* beijing;
  };
  const Case cases[] = {
      {1, "2019-12-22 12:19:18"}, {4, "2020-02-04 17:03:12"},  {7, "2020-03-20 11:49:29"},
      {8, "2020-04-04 15:38:02"}, {13, "2020-06-21 05:43:32"}, {25, "2020-12-21 18:02:11"},
  };
  const yaoyuan::SolarTermTable table = GetOneYearJQ(2019, yaoyuan::CalendarModel::kClassic);
  for (const auto& c : cases)
    EXPECT_EQ(Show(table[c.key]), c.beijing) << "key " << c.key;
}

TEST(GetJQTime, TakesZeroAndThreeSixtyForTheSameTerm) {
  for (const int year : {-999, 100, 1582, 2020, 9999}) {
    EXPECT_EQ(GetJQTime(year, 0), GetJQTime(year, 360)) << year;
    EXPECT_EQ(GetOneYearJQ(year - 1)[7], GetJQTime(year, 360) + kBeijing) << year;
  }
}

TEST(GetJQTime, RefusesLongitudesThatAreNotTerms) {
  for (const int longitude : {-15, 7, 361, 375, 14}) {
    EXPECT_THROW(GetJQTime(2020, longitude), std::invalid_argument) << longitude;
  }
}

// The search converges fully: a first estimate within a day of the term (2025's 立春, less
// than a day after 3 February) no longer stops after one step, some seconds early.
TEST(GetJQTime, ConvergesWhenTheTermIsCloseToTheFirstEstimate) {
  const double ut = GetJQTime(2025, 315);
  EXPECT_NEAR(SignedAngle(HSunSeeLo(BackToDynamical(ut)) - 315), 0, 1e-6);
  EXPECT_GT(ut + kBeijing, yaoyuan::JDECalc(2025, 2, 3 + (22 * 3600 + 10 * 60 + 10) / 86400.0))
      << Show(ut + kBeijing);
}

// Every term of years across the whole range: the Sun stands at the term's longitude at the
// instant found, the terms come in order about half a month apart, and each is the crossing
// nearest its first estimate.
TEST(GetOneYearJQ, FindsEveryTermAcrossTheRange) {
  const int years[] = {-999, -998, -500, -1,   0,    99,   100,  101,  235,  236,
                       500,  1000, 1581, 1582, 1583, 1900, 2000, 2024, 2025, 2100,
                       2500, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 9998, 9999};
  double worstAngle = 0;
  double worstEstimate = 0;
  for (const int year : years) {
    const yaoyuan::SolarTermTable table = GetOneYearJQ(year);
    for (int key = 1; key <= 25; ++key) {
      const std::string what = "year " + std::to_string(year) + " key " + std::to_string(key) +
                               " at " + Show(table[key]);
      const double tt = BackToDynamical(table[key] - kBeijing);
      const double angle = SignedAngle(HSunSeeLo(tt) - LongitudeOfKey(key));
      worstAngle = std::max(worstAngle, std::fabs(angle));
      EXPECT_LT(std::fabs(angle), 1e-6) << what;
      if (key > 1) {
        const double gap = table[key] - table[key - 1];
        EXPECT_TRUE(gap >= 14 && gap <= 17) << what << ": " << gap << " days after key " << key - 1;
      }
      // The first estimate: the 3rd or 18th of the term's month, midnight TT.
      const int longitude = LongitudeOfKey(key);
      double month = longitude % 10 == 0 ? longitude / 30.0 + 3 : (longitude + 15) / 30.0 + 3;
      if (month > 12) month -= 12;
      const double estimate = yaoyuan::JDECalc(key == 1 ? year : year + 1, static_cast<int>(month),
                                               longitude % 2 == 0 ? 18 : 3);
      EXPECT_LT(std::fabs(tt - estimate), 365.2422 / 2) << what;
      worstEstimate = std::max(worstEstimate, std::fabs(tt - estimate));
    }
  }
  std::printf("worst longitude error %.3g°, farthest term %.2f days from its estimate\n",
              worstAngle, worstEstimate);
}

TEST(GetOneYearJQ, PutsKey8OfYear100InItsOwnYear) {
  for (const int year : {99, 100, 150, 200, 235}) {
    const yaoyuan::SolarTermTable table = GetOneYearJQ(year);
    const CivilFields f = JDE2Date(table[8]).Fields();
    EXPECT_EQ(f.year, year + 1) << "清明 of " << year + 1 << " at " << Show(table[8]);
    EXPECT_EQ(f.month, 4) << "清明 of " << year + 1 << " at " << Show(table[8]);
  }
}

// Every seventh year of the range (all leap-year and century residues): the vernal equinox,
// searched as 360° across the 0°/360° seam, and 清明 at 15° are where the Sun is, 清明 about
// fifteen days after the equinox and in its own year, near 3 April (from late March in the
// Julian calendar's far past to mid-April).
TEST(GetJQTime, FindsTheEquinoxAndQingmingInEverySampledYear) {
  for (int year = -999; year <= 9999; year += 7) {
    const double equinox = GetJQTime(year, 360);
    const double qingming = GetJQTime(year, 15);
    const std::string what =
        "year " + std::to_string(year) + ": 春分 " + Show(equinox) + ", 清明 " + Show(qingming);
    ASSERT_LT(std::fabs(SignedAngle(HSunSeeLo(BackToDynamical(equinox)) - 360)), 1e-6) << what;
    ASSERT_LT(std::fabs(SignedAngle(HSunSeeLo(BackToDynamical(qingming)) - 15)), 1e-6) << what;
    const double gap = qingming - equinox;
    ASSERT_TRUE(gap > 14 && gap < 17) << what;
    const CivilFields f = JDE2Date(qingming).Fields();
    ASSERT_TRUE(f.year == year && (f.month == 4 || (f.month == 3 && f.day >= 25))) << what;
  }
}

TEST(GetJQTime, RefusesYearsFarBeyondTheTheory) {
  EXPECT_THROW(GetOneYearJQ(std::numeric_limits<int>::max()), std::out_of_range);
  EXPECT_ANY_THROW(GetJQTime(std::numeric_limits<int>::min(), 90));
  EXPECT_ANY_THROW(GetJQTime(std::numeric_limits<int>::max(), 90));
}

}  // namespace
