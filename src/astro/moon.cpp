// SPDX-License-Identifier: MIT
// The Moon and new moons: Meeus's closed form for the phases of the Moon, the Moon's longitude
// from a truncated ELP/MPP02 series, the refinement by seeking the elongation, and the
// year's new-moon table.
#include "astro/moon.hpp"

#include <cmath>
#include <cstddef>
#include <limits>

#include "astro/constants.hpp"
#include "astro/julian.hpp"
#include "astro/sun.hpp"
#include "astro/tables/moon_tables.hpp"

namespace yaoyuan {

namespace {

constexpr double kDaysPerCentury = 36525.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double Radians(double degrees) {
  return degrees * kPi / 180.0;
}

// Σ A·cos(φ + ω1 t + ω2 t²/10⁴ + ω3 t³/10⁸ + ω4 t⁴/10⁸) over a series of six-double terms.
double SumSeries(std::span<const double> series, double t) {
  const double t2 = t * t / 1e4;
  const double t3 = t * t * t / 1e8;
  const double t4 = t * t * t * t / 1e8;
  double sum = 0;
  for (std::size_t i = 0; i + 5 < series.size(); i += 6) {
    sum += series[i] * std::cos(series[i + 1] + series[i + 2] * t + series[i + 3] * t2 +
                                series[i + 4] * t3 + series[i + 5] * t4);
  }
  return sum;
}

// The lunation that a decimal year selects: k = 0 is the new moon of 2000 January 6.
double Lunation(double year) {
  return std::floor((year - 2000.0) * 12.36827);
}

}  // namespace

const MoonSeriesSet& GetMoonCir() {
  static const MoonSeriesSet kSet{{
      std::span<const double>(tables::kMoonLongitudeT0),
      std::span<const double>(tables::kMoonLongitudeT1),
      std::span<const double>(tables::kMoonLongitudeT2),
      std::span<const double>(tables::kMoonLongitudeT3),
  }};
  return kSet;
}

// Only the longitude row is kept; the latitude (1) and distance (2) rows, which nothing in the
// system evaluates, give NaN, as does any other row.
double MoonCalcNew(int row, double jde) {
  if (row != 0) return kNaN;
  const double t = (jde - kJ2000) / kDaysPerCentury;
  const double t2 = t * t;
  const double t3 = t2 * t;
  const double t4 = t3 * t;
  // Mean longitude W1 (radians, turned into arcseconds) and the general precession (″).
  double l = (3.81034409 + 8399.684730072 * t - 0.00003319 * t2 + 0.0000000311 * t3 -
              0.0000000002033 * t4) *
                 kArcsecondsPerRadian +
             (5028.792262 * t + 1.1124406 * t2 + 0.00007699 * t3 - 0.000023479 * t4 -
              0.0000000178 * t4 * t);
  // A fitted correction after the year 3000 (t in centuries from J2000).
  if (t > 10) l += -0.866 + 1.43 * (t - 10) + 0.054 * (t - 10) * (t - 10);
  double power = 1;
  for (const std::span<const double>& series : GetMoonCir().longitude) {
    l += SumSeries(series, t) * power;
    power *= t;
  }
  return l / kArcsecondsPerRadian;
}

double HMoonTrueLo(double jde) {
  return Limit360(MoonCalcNew(0, jde) * 180.0 / kPi);
}

double HMoonSeeLo(double jde) {
  return HMoonTrueLo(jde) + HJZD(jde);
}

double SunMoonSeek(double jde) {
  double d = HMoonSeeLo(jde) - HSunSeeLo(jde);
  if (d > 240) d -= 360;
  if (d < -240) d += 360;
  return d;
}

namespace {

// The closed form's arguments for lunation k (degrees, reduced) and E.
struct PhaseArguments {
  double t2, mean, e, sunAnomaly, moonAnomaly, latitude, node;
};
PhaseArguments ArgumentsOf(double k) {
  const double t = k / 1236.85;
  const double t2 = t * t;
  const double t3 = t2 * t;
  const double t4 = t3 * t;
  return {
      t2,
      2451550.09765 + 29.530588853 * k + 0.0001337 * t2 - 0.00000015 * t3 + 0.00000000073 * t4,
      1 - 0.002516 * t - 0.0000074 * t2,
      Limit360(2.5534 + 29.10535669 * k - 0.0000218 * t2 - 0.00000011 * t3),
      Limit360(201.5643 + 385.81693528 * k + 0.0107438 * t2 + 0.00001239 * t3 - 0.000000058 * t4),
      Limit360(160.7108 + 390.67050274 * k - 0.0016341 * t2 - 0.00000227 * t3 + 0.000000011 * t4),
      Limit360(124.7746 - 1.5637558 * k + 0.0020691 * t2 + 0.00000215 * t3)};
}

double PeriodicTerm(const tables::MoonPhaseTerm& term, const PhaseArguments& a, int phase) {
  const double argument = term.moon_anomaly * a.moonAnomaly + term.sun_anomaly * a.sunAnomaly +
                          term.latitude * a.latitude + term.node * a.node;
  double coefficient = phase == 1 ? term.full_moon : term.new_moon;
  for (int i = 0; i < term.e_power; ++i)
    coefficient *= a.e;
  return coefficient * std::sin(Radians(argument));
}

// The leading periodic terms of the new moon's closed form (the table's first ones, largest).
constexpr std::size_t kLeadingTerms = 4;

}  // namespace

double CalcMoonS(double year, int phase) {
  double k = Lunation(year);
  if (phase == 1) k += 0.5;
  const PhaseArguments a = ArgumentsOf(k);
  double periodic = 0;
  for (const tables::MoonPhaseTerm& term : tables::kMoonPhaseTerms)
    periodic += PeriodicTerm(term, a, phase);
  // The planetary arguments are not reduced before the sine is taken.
  double planetary = 0;
  for (const tables::MoonPlanetaryArgument& p : tables::kMoonPlanetaryArguments) {
    planetary += p.weight * std::sin(Radians(p.constant + p.per_lunation * k + p.per_t2 * a.t2));
  }
  return a.mean + periodic + planetary;
}

NewMoonEstimate EstimateNewMoon(double year) {
  const double k = Lunation(year);
  const PhaseArguments a = ArgumentsOf(k);
  double leading = 0;
  for (std::size_t i = 0; i < kLeadingTerms; ++i)
    leading += PeriodicTerm(tables::kMoonPhaseTerms[i], a, 0);
  // What the other terms can add: each at most its coefficient times E to its power; a
  // microsecond more for the rounding of the two sums.
  double rest = 1e-6;
  for (std::size_t i = kLeadingTerms; i < tables::kMoonPhaseTerms.size(); ++i) {
    const tables::MoonPhaseTerm& term = tables::kMoonPhaseTerms[i];
    double amplitude = std::fabs(term.new_moon);
    for (int power = 0; power < term.e_power; ++power)
      amplitude *= std::fabs(a.e);
    rest += amplitude;
  }
  for (const tables::MoonPlanetaryArgument& p : tables::kMoonPlanetaryArguments)
    rest += std::fabs(p.weight);
  return {a.mean + leading, rest};
}

double CalcMoonSH(double year, int phase) {
  constexpr double kBackStep = 0.005;  // days
  constexpr int kMaxBackSteps = 1000;
  constexpr double kHalfWidth = 0.000005;  // days, the central difference's half step
  constexpr double kTolerance = 0.000001;  // days
  constexpr int kMaxNewtonSteps = 50;      // the elongation is smooth: 2 or 3 suffice

  // The elongation's distance from the phase's target. At opposition the folded elongation
  // reads +180 or −180, according to which longitude is the larger; the full moon takes the
  // distance from 180 round the circle, so that both sides count as the target.
  const double target = 180.0 * phase;
  const auto offset = [&](double jde) {
    double d = SunMoonSeek(jde) - target;
    if (phase == 1 && d < -180) d += 360;
    return d;
  };
  double b = CalcMoonS(year, phase);
  // Step back to just before the crossing (at most 5 days), so that Newton's method starts
  // from the near side.
  bool found = false;
  for (int i = 0; i < kMaxBackSteps && !found; ++i) {
    b -= kBackStep;
    found = offset(b) <= 0;
  }
  if (!found) b -= kBackStep;

  double next = b;
  for (int i = 0; i < kMaxNewtonSteps; ++i) {
    const double rate = (offset(b + kHalfWidth) - offset(b - kHalfWidth)) / (2 * kHalfWidth);
    next = b - offset(b) / rate;
    if (std::fabs(next - b) <= kTolerance) break;
    b = next;
  }
  return next;
}

NewMoonTable GetOneYearMoon(double year, CalendarModel model) {
  constexpr int kKeys = 16;
  // Each x selects the same lunation as the one before it or the next; 16 keys need at
  // most 2 × 16 candidates. The bound only matters for years so large that adding the step
  // no longer changes x.
  constexpr int kMaxCandidates = 4 * kKeys;

  // The first entry is the new moon of lunation floor((Y − 2000 + 11/12 + 1/72) × 12.36827),
  // 10 to 40 days before Y's winter solstice, and the fifteenth entry lies after the
  // solstice of Y + 1 (see the tests); this holds over the whole range, years from 6000 on
  // included.
  const double start = year + 11.0 / 12.0 + 1.0 / 72.0;
  const bool refine = year > 3000;

  NewMoonTable table{};
  table.fill(kNaN);
  // Far outside the calendar's range (or not a number) there is no table.
  if (!(std::fabs(year) < 1e6)) return table;
  int key = 0;
  for (int i = 1; i <= kMaxCandidates && key < kKeys; ++i) {
    const double x = start + (i - 1) / 12.5;  // steps of 0.08 year, a little under a lunation
    const double dynamical = refine ? CalcMoonSH(x, 0) : CalcMoonS(x, 0);
    const double beijing = TD2UT(dynamical + kBeijingOffset, false, model);
    if (key == 0 || beijing != table[key]) table[++key] = beijing;
  }
  return table;
}

// The new moons of a civil year, Beijing civil time. The table of the year before reaches
// from before its winter solstice to past the next January; new moons from the first entry of
// this year's own table on are taken from that table, as the lunar date of November and
// December reads them.
std::vector<double> NewMoonsOfYear(int year, CalendarModel model) {
  const double year_start = JDECalc(year, 1, 1);
  const double next_year_start = JDECalc(year + 1, 1, 1);
  const NewMoonTable before = GetOneYearMoon(year - 1, model);
  const NewMoonTable own = GetOneYearMoon(year, model);
  constexpr double kHalfLunation = 14.7;  // days
  std::vector<double> moons;
  for (int i = 1; i <= 16; ++i) {
    if (before[i] < own[1] - kHalfLunation && before[i] >= year_start &&
        before[i] < next_year_start) {
      moons.push_back(before[i]);
    }
  }
  for (int i = 1; i <= 16; ++i) {
    if (own[i] >= year_start && own[i] < next_year_start) moons.push_back(own[i]);
  }
  return moons;
}

}  // namespace yaoyuan
