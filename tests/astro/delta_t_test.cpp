// SPDX-License-Identifier: MIT
// ΔT of both calendar models: the published one against the IERS observations themselves (read
// here from data/iers/, apart from the generated table), continuous everywhere and joining
// the long-term parabola smoothly; the classic one bit for bit what the reading of a Julian
// day as a civil date gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "astro/julian.hpp"

namespace {

using yaoyuan::CalendarModel;
using yaoyuan::DeltaT;
using yaoyuan::JDECalc;

constexpr auto kClassic = CalendarModel::kClassic;
constexpr auto kPublished = CalendarModel::kPublished;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ΔT = 32.184 + (TAI − UTC) − (UT1 − UTC) on every day of the C04 series from 1972 on, keyed
// by the Julian day of 0 h UTC.
std::map<double, double> ObservedDeltaT() {
  const std::filesystem::path iers = std::filesystem::path(YAOYUAN_SOURCE_DIR) / "data" / "iers";
  std::vector<std::pair<double, int>> leaps;  // MJD, TAI − UTC
  std::istringstream leapLines(ReadFile(iers / "Leap_Second.dat"));
  for (std::string line; std::getline(leapLines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    double mjd = 0;
    int d = 0, m = 0, y = 0, seconds = 0;
    if (f >> mjd >> d >> m >> y >> seconds) leaps.emplace_back(mjd, seconds);
  }
  std::map<double, double> observed;
  std::istringstream lines(ReadFile(iers / "eopc04_IAU2000.62-now"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream f(line);
    int y = 0, m = 0, d = 0;
    double mjd = 0, x = 0, p = 0, ut1MinusUtc = 0;
    if (!(f >> y >> m >> d >> mjd >> x >> p >> ut1MinusUtc) || y < 1972) continue;
    int taiMinusUtc = 0;
    for (const auto& [start, seconds] : leaps) {
      if (start <= mjd) taiMinusUtc = seconds;
    }
    observed[mjd + 2400000.5] = 32.184 + taiMinusUtc - ut1MinusUtc;
  }
  return observed;
}

TEST(DeltaTTables, AreWhatTheGeneratorMakesFromTheDataFiles) {
  const std::filesystem::path source = YAOYUAN_SOURCE_DIR;
  const std::filesystem::path generator =
      std::filesystem::path(YAOYUAN_BINARY_DIR) / "tools" / "gen_delta_t";
  ASSERT_TRUE(std::filesystem::exists(generator)) << generator;
  std::string pattern = (std::filesystem::temp_directory_path() / "delta_t_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path out = pattern;
  const std::string command =
      "'" + generator.string() + "' '" + (source / "data").string() + "' '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string made = ReadFile(out / "delta_t_iers.cpp");
  EXPECT_FALSE(made.empty());
  EXPECT_TRUE(made == ReadFile(source / "src" / "astro" / "tables" / "delta_t_iers.cpp"))
      << "delta_t_iers.cpp differs from what tools/gen_delta_t makes; run the generator";
  std::filesystem::remove_all(out);
}

TEST(PublishedDeltaT, HasTheCheckValuesOfTheObservations) {
  struct Case {
    int year, month, day;
    double deltaT;  // the data's check values, seconds
  };
  for (const Case& c : {Case{2000, 1, 1, 63.829}, Case{2015, 1, 1, 67.644},
                        Case{2020, 1, 1, 69.361}, Case{2022, 11, 29, 69.203}}) {
    EXPECT_NEAR(DeltaT(JDECalc(c.year, c.month, c.day), true, kPublished), c.deltaT, 0.001)
        << c.year << "-" << c.month << "-" << c.day;
  }
  // The same as decimal years (2000.0 is 2000-01-01 0 h).
  EXPECT_NEAR(DeltaT(2000.0, false, kPublished), 63.829, 0.001);
  EXPECT_NEAR(DeltaT(2020.0, false, kPublished), 69.361, 0.001);
  EXPECT_EQ(DeltaT(std::nan(""), false, kPublished), 0);
  EXPECT_EQ(DeltaT(std::nan(""), true, kPublished), 0);
}

TEST(PublishedDeltaT, FollowsEveryObservedDayFrom1973To2022) {
  const std::map<double, double> observed = ObservedDeltaT();
  ASSERT_GT(observed.size(), 18000u);
  const double first = JDECalc(1973, 1, 1);
  double worst = 0, worstDay = 0;
  for (const auto& [jd, want] : observed) {
    if (jd < first) continue;
    for (const double fraction : {0.0, 0.5}) {
      // Half a day on, the observation is half-way to the next day's.
      const auto next = observed.find(jd + 1);
      if (fraction > 0 && next == observed.end()) continue;
      const double expected = fraction > 0 ? (want + next->second) / 2 : want;
      const double error = std::fabs(DeltaT(jd + fraction, true, kPublished) - expected);
      if (error > worst) {
        worst = error;
        worstDay = jd + fraction;
      }
    }
  }
  // The table holds the first of each month; linear interpolation between them stays within
  // a few milliseconds of the daily series.
  EXPECT_LT(worst, 0.01) << "worst at JD " << std::fixed << worstDay;
}

// Differences over one day, compared with the neighbouring days': a jump stands out against
// the slow change of the slope. Every day from −999 to 9999.
TEST(PublishedDeltaT, HasNoJumpFromMinus999To9999) {
  const double first = JDECalc(-999, 1, 1);
  const double last = JDECalc(10000, 1, 1);
  double before = DeltaT(first - 1, true, kPublished);
  double here = DeltaT(first, true, kPublished);
  double previousStep = here - before;
  double worst = 0, worstDay = 0;
  for (double jd = first + 1; jd <= last; jd += 1) {
    const double next = DeltaT(jd, true, kPublished);
    const double step = next - here;
    const double kink = std::fabs(step - previousStep);
    if (kink > worst) {
      worst = kink;
      worstDay = jd;
    }
    previousStep = step;
    here = next;
  }
  // The classic table jumps by 0.1 … 4.4 s at its seams and by 16 s at 2100.
  EXPECT_LT(worst, 0.01) << "worst at JD " << std::fixed << worstDay;
  // The same walk finds the classic seams.
  EXPECT_GT(std::fabs(DeltaT(2100.0, false, kClassic) - DeltaT(2099.999, false, kClassic)), 10);
}

double Rate(double year, CalendarModel model, double side) {
  constexpr double kStep = 1e-3;  // years
  return side > 0 ? (DeltaT(year + kStep, false, model) - DeltaT(year, false, model)) / kStep
                  : (DeltaT(year, false, model) - DeltaT(year - kStep, false, model)) / kStep;
}

TEST(PublishedDeltaT, ForecastStartsFromTheLastObservationAndJoinsTheParabolaBy2200) {
  const std::map<double, double> observed = ObservedDeltaT();
  const auto last = std::prev(observed.end());
  const auto yearBefore = observed.find(last->first - 365);
  ASSERT_NE(yearBefore, observed.end());
  const double lastYear = 2000 + (last->first - 2451544.5) / 365.2425;
  const double lastRate = (last->second - yearBefore->second) / (365 / 365.25);
  EXPECT_NEAR(DeltaT(last->first, true, kPublished), last->second, 1e-9);
  EXPECT_NEAR(Rate(lastYear, kPublished, +1), lastRate, 0.01);

  const auto parabola = [](double y) { return -20 + 32 * (y - 1820) * (y - 1820) / 10000; };
  EXPECT_NEAR(DeltaT(2200.0, false, kPublished), parabola(2200), 1e-9);
  EXPECT_NEAR(Rate(2200, kPublished, -1), Rate(2200, kPublished, +1), 0.01);
  EXPECT_NEAR(Rate(2200, kPublished, +1), 64 * 380 / 10000.0, 0.01);
  for (const double y : {2250.0, 3000.0, 5000.5, 9999.0}) {
    EXPECT_NEAR(DeltaT(y, false, kPublished), parabola(y), 1e-9 * parabola(y)) << y;
  }
  // The coming decades stay near today's value and today's forecasts, far below the classic
  // extrapolation.
  for (const double y : {2023.0, 2025.0, 2030.0}) {
    EXPECT_NEAR(DeltaT(y, false, kPublished), 69.2, 1.0) << y;
  }
  const double in2057 = DeltaT(JDECalc(2057, 9, 28), true, kPublished);
  EXPECT_GT(in2057, 70);
  EXPECT_LT(in2057, 110);
  // Rising throughout the forecast's second half towards the parabola.
  for (double y = 2060; y < 2200; y += 1) {
    EXPECT_LT(DeltaT(y, false, kPublished), DeltaT(y + 1, false, kPublished)) << y;
  }
}

TEST(PublishedDeltaT, BeforeTheObservationsKeepsTheTableRows) {
  // Every row of the table starts on its published value; between rows the value moves by
  // less than the seam it closes.
  struct Row {
    double year, deltaT;
  };
  for (const Row& r : {Row{-500, 17201.0}, Row{1600, 120.0}, Row{1800, 13.4}, Row{1900, -2.3},
                       Row{1940, 24.2}, Row{1960, 33.2}}) {
    EXPECT_NEAR(DeltaT(r.year, false, kPublished), r.deltaT, 1e-9) << r.year;
  }
  for (double y = -999; y < 1972; y += 0.37) {
    EXPECT_NEAR(DeltaT(y, false, kPublished), DeltaT(y, false, kClassic), 4.5) << y;
  }
  for (double y = 1900; y < 1972; y += 0.37) {
    EXPECT_NEAR(DeltaT(y, false, kPublished), DeltaT(y, false, kClassic), 1.0) << y;
  }
}

// The classic reading of a Julian day as a decimal year, as the civil reading gives it: the
// year and day of the year of JDE2Date.
double ClassicThroughTheReading(double jd) {
  const yaoyuan::CivilFields f = yaoyuan::JDE2Date(jd).Fields();
  const double y = f.year + f.day_of_year / 365.0;
  if (y >= 2100 && y <= 2150) {
    const double u = (y - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - y);
  }
  return yaoyuan::dt_cal(y);
}

TEST(ClassicDeltaT, IsBitForBitTheCivilReadingOfTheDay) {
  // Every day from JD 0 to beyond 9999 at the fractions where a day could go astray, and a
  // sparser walk to JD 10⁷ and past it.
  const double lastEveryDay = JDECalc(10001, 1, 1);
  std::int64_t checked = 0;
  std::int64_t n = 0;
  for (double day = 0; day < 1.2e7; day += day < lastEveryDay ? 1 : 997, ++n) {
    for (const double fraction : {0.0, 0.4999999999, -0.5, -0.4999999, 0.25, 0.5 - 1e-12}) {
      // Two fractions every day, all of them every seventh day.
      if (n % 7 != 0 && fraction != 0.0 && fraction != 0.4999999999) continue;
      const double jd = day + fraction;
      ASSERT_EQ(DeltaT(jd, true, kClassic), ClassicThroughTheReading(jd)) << std::fixed << jd;
      ++checked;
    }
  }
  EXPECT_GT(checked, 10'000'000);
  for (const double jd : {-1e6, -0.7, 15.9, 16.0, 9999999.4, 1e7, 1e7 + 0.5, 6e11}) {
    EXPECT_EQ(DeltaT(jd, true, kClassic), ClassicThroughTheReading(jd)) << std::fixed << jd;
  }
  EXPECT_THROW(DeltaT(8e11, true, kClassic), std::out_of_range);
  EXPECT_THROW(DeltaT(8e11, true, kPublished), std::out_of_range);
  EXPECT_THROW(DeltaT(INFINITY, true, kPublished), std::out_of_range);
}

}  // namespace
