// SPDX-License-Identifier: MIT
// The published calendar against the facts it reproduces: solar terms as published and as
// the full theory gives them with the observed ΔT, the lunar dates the almanacs printed in
// 1900 … 1928, and the dates the forecast of ΔT decides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "astro/julian.hpp"
#include "astro/lunar.hpp"
#include "astro/moon.hpp"
#include "astro/sun.hpp"
#include "chart/yaoyuan.hpp"
#include "support/reference/reference.hpp"

namespace {

using namespace yaoyuan;

constexpr auto kClassic = CalendarModel::kClassic;
constexpr auto kPublished = CalendarModel::kPublished;
constexpr double kPi = 3.141592653589793;
constexpr double kDay = 86400;  // seconds

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path Data() {
  return std::filesystem::path(YAOYUAN_SOURCE_DIR) / "data";
}

// ---------------------------------------------------------------- an independent Sun
//
// The complete VSOP87D Earth series (every term of data/vsop87d/VSOP87D.ear), the design's frame
// correction, the 63-term IAU 1980 nutation in longitude (data/nutation) and the annual
// aberration: the apparent longitude as the almanacs compute it, apart from the program's
// truncated series and its own corrections.
class FullSun {
 public:
  FullSun() {
    std::istringstream lines(ReadFile(Data() / "vsop87d" / "VSOP87D.ear"));
    int coordinate = 0, power = 0;
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind(" VSOP87", 0) == 0) {
        coordinate = line[41] - '1';
        power = line[59] - '0';
        continue;
      }
      if (line.size() < 131) continue;
      const Term term{std::stod(line.substr(79, 18)), std::stod(line.substr(97, 14)),
                      std::stod(line.substr(111, 20))};
      series_[coordinate][power].push_back(term);
    }
    std::istringstream rows(ReadFile(Data() / "nutation" / "iau1980_nutation_63.csv"));
    std::string row;
    std::getline(rows, row);  // header
    while (std::getline(rows, row)) {
      std::replace(row.begin(), row.end(), ',', ' ');
      std::istringstream f(row);
      NutationTerm n{};
      int index = 0;
      f >> index >> n.d >> n.m >> n.mp >> n.f >> n.om >> n.coefficient >> n.rate;
      nutation_.push_back(n);
    }
  }

  std::size_t terms() const {
    std::size_t n = 0;
    for (const auto& c : series_)
      for (const auto& p : c)
        n += p.size();
    return n;
  }

  // Apparent geocentric longitude of the Sun, degrees in [0, 360), at jde (TT).
  double ApparentLongitude(double jde) const {
    const double tau = (jde - 2451545.0) / 365250;
    const double l = Coordinate(0, tau);
    const double r = Coordinate(2, tau);
    // The frame correction of the system's design, which ties VSOP87's equinox to the modern
    // ephemerides the almanacs use (Meeus's FK5 correction, −0.09033″, drifts from it by
    // 2.77″ a millennium and puts 1900 seven seconds off).
    const double correction =
        (-0.0728 - 2.7702 * tau - 1.1019 * tau * tau - 0.0996 * tau * tau * tau) / 3600;
    const double sunL = l * 180 / kPi + 180 + correction;
    const double t = tau * 10;
    const double lambda = sunL + Nutation(t) - 20.4898 / r / 3600;
    return std::fmod(std::fmod(lambda, 360) + 360, 360);
  }

  // The TT instant near `guess` at which the apparent longitude reaches `longitude`.
  double Crossing(int longitude, double guess) const {
    double jd = guess;
    for (int i = 0; i < 20; ++i) {
      const double difference = Signed(ApparentLongitude(jd) - longitude);
      const double rate =
          Signed(ApparentLongitude(jd + 0.01) - ApparentLongitude(jd - 0.01)) / 0.02;
      const double step = difference / rate;
      jd -= step;
      if (std::fabs(step) < 1e-8) break;
    }
    return jd;
  }

 private:
  struct Term {
    double a, b, c;
  };
  struct NutationTerm {
    int d, m, mp, f, om;
    double coefficient, rate;  // 0.0001″, 0.0001″ per century
  };

  static double Signed(double degrees) { return std::remainder(degrees, 360.0); }

  double Coordinate(int c, double tau) const {
    double sum = 0, power = 1;
    for (const auto& series : series_[c]) {
      double s = 0;
      for (const Term& term : series)
        s += term.a * std::cos(term.b + term.c * tau);
      sum += s * power;
      power *= tau;
    }
    return sum;
  }

  // Δψ in degrees, t in Julian centuries (Meeus, ch. 22).
  double Nutation(double t) const {
    const double d = 297.85036 + 445267.111480 * t - 0.0019142 * t * t + t * t * t / 189474;
    const double m = 357.52772 + 35999.050340 * t - 0.0001603 * t * t - t * t * t / 300000;
    const double mp = 134.96298 + 477198.867398 * t + 0.0086972 * t * t + t * t * t / 56250;
    const double f = 93.27191 + 483202.017538 * t - 0.0036825 * t * t + t * t * t / 327270;
    const double om = 125.04452 - 1934.136261 * t + 0.0020708 * t * t + t * t * t / 450000;
    double sum = 0;
    for (const auto& n : nutation_) {
      const double argument = (n.d * d + n.m * m + n.mp * mp + n.f * f + n.om * om) * kPi / 180;
      sum += (n.coefficient + n.rate * t) * std::sin(argument);
    }
    return sum / 10000 / 3600;
  }

  std::vector<Term> series_[3][6];
  std::vector<NutationTerm> nutation_;
};

// ΔT on each day of the IERS series, 0 h UTC (Julian day → seconds), read from the data files.
std::map<double, double> ObservedDeltaT() {
  std::vector<std::pair<double, int>> leaps;
  std::istringstream leapLines(ReadFile(Data() / "iers" / "Leap_Second.dat"));
  for (std::string line; std::getline(leapLines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    double mjd = 0;
    int d = 0, m = 0, y = 0, seconds = 0;
    if (f >> mjd >> d >> m >> y >> seconds) leaps.emplace_back(mjd, seconds);
  }
  std::map<double, double> observed;
  std::istringstream lines(ReadFile(Data() / "iers" / "eopc04_IAU2000.62-now"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream f(line);
    int y = 0, m = 0, d = 0;
    double mjd = 0, x = 0, p = 0, ut1MinusUtc = 0;
    if (!(f >> y >> m >> d >> mjd >> x >> p >> ut1MinusUtc) || y < 1973) continue;
    int taiMinusUtc = 0;
    for (const auto& [start, seconds] : leaps) {
      if (start <= mjd) taiMinusUtc = seconds;
    }
    observed[mjd + 2400000.5] = 32.184 + taiMinusUtc - ut1MinusUtc;
  }
  return observed;
}

// The solar terms of civil years: the program's published calendar against the full theory,
// turned into Beijing time with ΔT from the daily observations (1973–2022), with the
// published table the almanacs' ΔT agrees with to about a second before (the rows of the
// classic table, read at the same day), and with the 69.2 s the Earth has kept since 2022.
struct TermsCheck {
  int firstYear, lastYear;
  double tolerance;  // seconds
};

class SolarTermsAsPublished : public ::testing::TestWithParam<TermsCheck> {};

TEST_P(SolarTermsAsPublished, AgreeWithTheFullTheoryAndTheObservedRotation) {
  static const FullSun sun;
  ASSERT_GT(sun.terms(), 2400u);
  static const std::map<double, double> observed = ObservedDeltaT();
  const auto deltaT = [](double jd) {
    const auto after = observed.upper_bound(jd);
    if (after != observed.begin() && after != observed.end()) {
      const auto before = std::prev(after);
      return before->second + (after->second - before->second) * (jd - before->first) /
                                  (after->first - before->first);
    }
    if (jd >= observed.rbegin()->first) return 69.2;
    return DeltaT(jd, true, kClassic);
  };
  const TermsCheck check = GetParam();
  double worst = 0;
  std::string worstTerm;
  for (int year = check.firstYear; year <= check.lastYear; ++year) {
    const SolarTermTable table = GetOneYearJQ(year - 1, kPublished);
    for (int key = 2; key <= 25; ++key) {
      const int longitude = SolarTermLongitude(key) % 360;
      const double ut = table[key] - 1.0 / 3.0;
      const double tt = sun.Crossing(longitude, ut + DeltaT(ut, true, kPublished) / kDay);
      const double expected = tt - deltaT(tt) / kDay + 1.0 / 3.0;
      const double error = std::fabs(table[key] - expected) * kDay;
      if (error > worst) {
        worst = error;
        worstTerm = std::to_string(year) + " key " + std::to_string(key);
      }
    }
  }
  EXPECT_LT(worst, check.tolerance) << "worst: " << worstTerm;
  std::cout << check.firstYear << "–" << check.lastYear << ": worst " << worst << " s ("
            << worstTerm << ")\n";
}

INSTANTIATE_TEST_SUITE_P(Years, SolarTermsAsPublished,
                         ::testing::Values(TermsCheck{1900, 1972, 3}, TermsCheck{1973, 2022, 3},
                                           TermsCheck{2023, 2030, 8}));

// The instants published for Beijing time (to the second) of three terms of 2020.
TEST(SolarTermsAsPublished, Of2020ToTheSecondsPublished) {
  struct Case {
    const char* name;
    int key;  // of the table of 2019
    int month, day, hour, minute, second;
  };
  const SolarTermTable table = GetOneYearJQ(2019, kPublished);
  for (const Case& c : {Case{"春分", 7, 3, 20, 11, 49, 37}, Case{"夏至", 13, 6, 21, 5, 43, 41},
                        Case{"冬至", 25, 12, 21, 18, 2, 21}}) {
    const double published =
        JDECalc(2020, c.month, c.day) + (c.hour * 3600 + c.minute * 60 + c.second) / kDay;
    EXPECT_NEAR((table[c.key] - published) * kDay, 0, 3) << c.name;
    // The classic extrapolation of ΔT puts them 7–8 s early.
    EXPECT_LT((GetOneYearJQ(2019, kClassic)[c.key] - published) * kDay, -5) << c.name;
  }
}

// ---------------------------------------------------------------- lunar dates

struct DateCase {
  int year, month, day;
  const char* published;  // as the almanacs print it
  const char* classic;    // the first design's calendar
  const char* why;
};

const DateCase kDates[] = {
    // New moons between 0:00 and 0:15 of UT+8, before midnight in Beijing local mean time.
    {1914, 11, 17, "十月初一", "九月三十", "new moon 1914-11-18 00:01:41 UT+8"},
    {1914, 11, 18, "十月初二", "十月初一", "new moon 1914-11-18 00:01:41 UT+8"},
    {1916, 2, 2, "腊月廿九", "腊月廿九", "the month before ends 1916-02-02"},
    {1916, 2, 3, "正月初一", "腊月三十", "new moon 1916-02-04 00:05:14 UT+8"},
    {1916, 2, 4, "正月初二", "正月初一", "new moon 1916-02-04 00:05:14 UT+8"},
    {1920, 11, 10, "十月初一", "九月三十", "new moon 1920-11-11 00:04:48 UT+8"},
    {1920, 11, 11, "十月初二", "十月初一", "new moon 1920-11-11 00:04:48 UT+8"},
    // The Qing almanacs before 1912, of an older theory, print the months UT+8 gives.
    {1906, 4, 23, "三月三十", "三月三十", "new moon 1906-04-24 00:06:29 UT+8, a Qing almanac"},
    {1906, 4, 24, "四月初一", "四月初一", "new moon 1906-04-24 00:06:29 UT+8, a Qing almanac"},
    {1906, 5, 14, "四月廿一", "四月廿一", "new moon 1906-04-24 00:06:29 UT+8, a Qing almanac"},
    // Beijing mean time again from the Republic's first lunar year.
    {1912, 2, 18, "正月初一", "正月初一", "the first day of lunar 1912, the Republic's first"},
    // Before 1900 mean time is kept: 1896's New Year is printed on 02-13.
    {1896, 2, 13, "正月初一", "腊月三十", "new moon 1896-02-14 00:12:29 UT+8, before 1900"},
    {1896, 2, 14, "正月初二", "正月初一", "new moon 1896-02-14 00:12:29 UT+8, before 1900"},
    // From 1929 on UT+8: the first day of lunar 1929 is the same in both.
    {1929, 2, 10, "正月初一", "正月初一", "the meridian changes with lunar 1929"},
    // The new moon of 2057-09-29 falls at 00:00:03 UT+8 with any ΔT below about 104 s.
    {2057, 9, 28, "八月三十", "九月初一", "new moon 2057-09-29 00:00:03 UT+8"},
    {2057, 9, 29, "九月初一", "九月初二", "new moon 2057-09-29 00:00:03 UT+8"},
};

TEST(LunarDatesAsPublished, AreTheAlmanacsDatesAndClassicKeepsItsOwn) {
  for (const DateCase& c : kDates) {
    const std::string name = std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                             std::to_string(c.day) + " (" + c.why + ")";
    EXPECT_EQ(GetLunar(c.year, c.month, c.day).text, c.published) << name;
    EXPECT_EQ(GetLunar(c.year, c.month, c.day, kPublished).text, c.published) << name;
    EXPECT_EQ(reference::GetLunar(c.year, c.month, c.day, kPublished).text, c.published) << name;
    EXPECT_EQ(GetLunar(c.year, c.month, c.day, kClassic).text, c.classic) << name;
    EXPECT_EQ(reference::GetLunar(c.year, c.month, c.day, kClassic).text, c.classic) << name;
    EXPECT_EQ(NewYaoyuan(c.year, c.month, c.day, 12, "女").Moons, c.published) << name;
    EXPECT_EQ(NewYaoyuan(c.year, c.month, c.day, 12, "女", kClassic).Moons, c.classic) << name;
  }
}

// The new moons that decide those dates, as UT+8 readings: the program's own instants in the
// published calendar, and the offset of Beijing local mean time.
TEST(LunarDatesAsPublished, TurnOnNewMoonsJustAfterMidnightOfUt8) {
  struct Moon {
    int year, month, day;  // the UT+8 date of the new moon, which begins just after midnight
    double seconds;        // after midnight, as stated for these dates
  };
  for (const Moon& m : {Moon{1906, 4, 24, 389}, Moon{1914, 11, 18, 101}, Moon{1916, 2, 4, 314},
                        Moon{1920, 11, 11, 288}}) {
    const double midnight = JDECalc(m.year, m.month, m.day);
    double found = NAN;
    for (int a = m.year - 1; a <= m.year; ++a) {
      for (const double v : GetOneYearMoon(a, kPublished)) {
        if (v > midnight && v < midnight + 0.5) found = v;
      }
    }
    ASSERT_FALSE(std::isnan(found)) << m.year;
    EXPECT_NEAR((found - midnight) * kDay, m.seconds, 5) << m.year;
    EXPECT_LT((found - midnight) * kDay, 860) << "earlier than 0:14:20, before LMT midnight";
  }
  EXPECT_EQ(kMeanTimeStart, JDECalc(1912, 2, 18)) << std::fixed << JDECalc(1912, 2, 18);
  EXPECT_EQ(kMeridianChange, JDECalc(1929, 2, 10)) << std::fixed << JDECalc(1929, 2, 10);
  EXPECT_DOUBLE_EQ(kLocalMeanTimeBehindUt8 * kDay, 8 * 3600 - (7 * 3600 + 45 * 60 + 40));
  EXPECT_DOUBLE_EQ(LunarCalendarReading(kMeridianChange - 0.1, kPublished),
                   kMeridianChange - 0.1 - kLocalMeanTimeBehindUt8);
  EXPECT_EQ(LunarCalendarReading(kMeridianChange, kPublished), kMeridianChange);
  EXPECT_EQ(LunarCalendarReading(kMeridianChange - 0.1, kClassic), kMeridianChange - 0.1);
  // UT+8 in the lunar years 1900 … 1911, mean time before them; the first 14 min 20 s of
  // lunar 1912 read as its first instant, so that the reading never runs back.
  EXPECT_EQ(kQingUt8Start, JDECalc(1900, 1, 31)) << std::fixed << JDECalc(1900, 1, 31);
  EXPECT_DOUBLE_EQ(LunarCalendarReading(kQingUt8Start - 0.1, kPublished),
                   kQingUt8Start - 0.1 - kLocalMeanTimeBehindUt8);
  EXPECT_EQ(LunarCalendarReading(kQingUt8Start, kPublished), kQingUt8Start);
  EXPECT_EQ(LunarCalendarReading(kMeanTimeStart - 0.1, kPublished), kMeanTimeStart - 0.1);
  EXPECT_EQ(LunarCalendarReading(kMeanTimeStart + 0.005, kPublished), kMeanTimeStart);
  EXPECT_DOUBLE_EQ(LunarCalendarReading(kMeanTimeStart + 0.1, kPublished),
                   kMeanTimeStart + 0.1 - kLocalMeanTimeBehindUt8);
  for (const double change : {kQingUt8Start, kMeanTimeStart, kMeridianChange}) {
    double previous = -1e9;
    for (double t = change - 0.05; t < change + 0.05; t += 1.0 / 86400) {
      const double reading = LunarCalendarReading(t, kPublished);
      EXPECT_GE(reading, previous) << std::fixed << t;
      previous = reading;
    }
  }
}

// 2097-08-07 is a knife edge: its new moon lies 41 s before midnight with the classic ΔT and
// after midnight when ΔT(2097) is below about 171 s. Whichever side the forecast puts it, the
// lunar date follows the threshold.
TEST(LunarDatesAsPublished, FollowTheForecastAtTheKnifeEdgeOf2097) {
  const double midnight = JDECalc(2097, 8, 8);
  double classicMoon = NAN;
  for (const double v : GetOneYearMoon(2096, kClassic)) {
    if (std::fabs(v - midnight) < 0.01) classicMoon = v;
  }
  ASSERT_FALSE(std::isnan(classicMoon));
  EXPECT_NEAR((midnight - classicMoon) * kDay, 41, 1);
  const double classicDeltaT = DeltaT(classicMoon, true, kClassic);
  // The ΔT at which the new moon falls exactly at midnight.
  const double threshold = classicDeltaT - (midnight - classicMoon) * kDay;
  EXPECT_NEAR(threshold, 171, 3);
  const double forecast = DeltaT(classicMoon, true, kPublished);
  const bool afterMidnight = forecast < threshold;
  std::cout << "2097-08-08: forecast ΔT " << forecast << " s, threshold " << threshold
            << " s: the new moon falls " << (afterMidnight ? "after" : "before") << " midnight\n";
  EXPECT_EQ(GetLunar(2097, 8, 7).day == 1, !afterMidnight);
  EXPECT_EQ(GetLunar(2097, 8, 8).day == 1, afterMidnight);
  EXPECT_EQ(GetLunar(2097, 8, 7, kClassic).text, "七月初一");
}

}  // namespace
