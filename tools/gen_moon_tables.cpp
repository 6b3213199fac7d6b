// SPDX-License-Identifier: MIT
// Generates the Moon's tables of the core library from the published data in data/:
//
//   src/astro/tables/moon_elpmpp02.cpp  the truncated ELP/MPP02 longitude series, from
//                                       data/elpmpp02/ELP_MAIN.S1 and ELP_PERT.S1;
//   src/astro/tables/moon_phases.cpp    Meeus's periodic terms and planetary arguments for
//                                       the phases of the Moon, from data/moon_phases/*.csv.
//
// Usage: gen_moon_tables [DATA_DIR OUT_DIR]   (defaults: the source tree's data/ and
// src/astro/tables/). Writes nothing but the two files; exits 1 with a message on bad data.
//
// The longitude series is converted to the form Σ A·cos(φ + ω1 t + ω2 t²/10⁴ + ω3 t³/10⁸ +
// ω4 t⁴/10⁸) per power of t (A in arcseconds, φ in radians, t in Julian centuries TT):
//  - constants of the DE405 fit with the additive secular corrections, and the fitted
//    corrections δW2⁽¹⁾, δW3⁽¹⁾ of the mean motions of perigee and node (Chapront & Francou,
//    explanatory note of ELP/MPP02, 2002);
//  - main-problem amplitudes corrected through their derivatives B1 … B5;
//  - sine terms turned into cosines (φ − π/2), negative amplitudes into positive (φ + π),
//    perturbation pairs S sin + C cos into R cos(φ + atan2(C, S) − π/2);
//  - main-problem and perturbation terms kept separate, each power sorted by decreasing
//    amplitude and cut to 442, 149, 34 and 2 terms.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/constants.hpp"

namespace {

using yaoyuan::kArcsecondsPerRadian;
using yaoyuan::kPi;
constexpr std::array<std::size_t, 4> kKeptTerms = {442, 149, 34, 2};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "gen_moon_tables: %s\n", message.c_str());
  std::exit(1);
}

// A polynomial in t (Julian centuries), coefficients of t⁰ … t⁴.
using Poly = std::array<double, 5>;

Poly operator+(Poly a, const Poly& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    a[i] += b[i];
  return a;
}
Poly operator-(Poly a, const Poly& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    a[i] -= b[i];
  return a;
}
Poly operator*(double k, Poly a) {
  for (double& c : a)
    c *= k;
  return a;
}

double Arcsec(double degrees, double minutes, double seconds) {
  return degrees * 3600.0 + minutes * 60.0 + seconds;
}

Poly ArcsecToRadians(Poly p) {
  return (1.0 / kArcsecondsPerRadian) * p;
}

// The arguments of the theory in radians.
struct Arguments {
  std::array<Poly, 4> delaunay;  // D, F, l, l′
  std::array<Poly, 8> planets;   // Me, V, T, Ma, J, S, U, N (linear)
  Poly zeta;
  double nu = 0;  // W1⁽¹⁾, rad/cy
};

// Fitted corrections (DE405 fit) and the constants of the derivatives.
constexpr double kDeltaW1_1 = -0.35106;  // Δν, ″/cy
constexpr double kDeltaGamma = 0.00085;
constexpr double kDeltaE = -0.00006;
constexpr double kDeltaT_1 = 0.00732;  // Δn′, ″/cy
constexpr double kDeltaEp = 0.00224;   // Δe′
constexpr double kM = 0.074801329;
constexpr double kAlpha = 0.002571881;

Arguments MakeArguments() {
  // Nominal values in arcseconds, with the DE405 fit's corrections and the additive secular
  // corrections added to the matching coefficients.
  Poly w1 = {Arcsec(218, 18, 59.95571) - 0.07008, 1732559343.73604 + kDeltaW1_1, -6.8084 - 0.03743,
             0.006604 - 0.00018865, -0.00003169 - 0.00001024};
  Poly w2 = {Arcsec(83, 21, 11.67475) + 0.20794, 14643420.3171 + 0.08017, -38.2631 + 0.00470602,
             -0.045047 - 0.00025213, 0.00021301};
  Poly w3 = {Arcsec(125, 2, 40.39816) - 0.07215, -6967919.5383 - 0.04317, 6.3590 - 0.00261070,
             0.007625 - 0.00010712, -0.00003586};
  const Poly t = {Arcsec(100, 27, 59.13885) - 0.00033, 129597742.2930 + kDeltaT_1, -0.0202,
                  0.000009, 0.00000015};
  const Poly perihelion = {Arcsec(102, 56, 14.45766) - 0.00749, 1161.24342, 0.529265, -0.00011814,
                           0.000011379};

  // Mean motions of perigee (i = 2) and node (i = 3): δWi⁽¹⁾ from the derivatives B′i,j.
  const double nu = w1[1] / kArcsecondsPerRadian;
  const auto delta_motion = [&](double wi1, const std::array<double, 5>& b) {
    return (wi1 / kArcsecondsPerRadian / nu - (kM * b[0] + 2.0 * kAlpha / 3.0 * b[4])) *
               kDeltaW1_1 +
           (b[0] + 2.0 * kAlpha / (3.0 * kM) * b[4]) * kDeltaT_1 +
           nu * (b[1] * kDeltaGamma + b[2] * kDeltaE + b[3] * kDeltaEp);
  };
  const double dw2 =
      delta_motion(w2[1], {0.311079095, -0.004482398, -0.001102485, 0.001056062, 0.000050928});
  const double dw3 =
      delta_motion(w3[1], {-0.103837907, 0.000668287, -0.001298072, -0.000178028, -0.000037342});
  if (std::fabs(dw2 - -0.0040985) > 5e-8 || std::fabs(dw3 - 0.0000009) > 5e-8) {
    Fail("the corrections of the mean motions of perigee and node are off");
  }
  w2[1] += dw2;
  w3[1] += dw3;

  Arguments a;
  a.nu = nu;
  const Poly half_turn = {kPi, 0, 0, 0, 0};
  a.delaunay = {ArcsecToRadians(w1 - t) + half_turn, ArcsecToRadians(w1 - w3),
                ArcsecToRadians(w1 - w2), ArcsecToRadians(t - perihelion)};
  // Planetary mean longitudes (VSOP2000): λ⁽⁰⁾ + λ⁽¹⁾ t.
  const std::array<std::array<double, 4>, 8> lambda = {{
      {252, 15, 3.216919, 538101628.68888},
      {181, 58, 44.758419, 210664136.45777},
      {100, 27, 59.138850, 129597742.29300},
      {355, 26, 3.642778, 68905077.65936},
      {34, 21, 5.379392, 10925660.57335},
      {50, 4, 38.902495, 4399609.33632},
      {314, 3, 4.354234, 1542482.57845},
      {304, 20, 56.808371, 786547.89700},
  }};
  for (std::size_t i = 0; i < lambda.size(); ++i) {
    const auto& l = lambda[i];
    a.planets[i] = ArcsecToRadians({Arcsec(l[0], l[1], l[2]), l[3], 0, 0, 0});
  }
  // ζ: W1 plus the precession p + Δp = 5029.0966 − 0.29965 ″/cy.
  a.zeta = ArcsecToRadians(w1 + Poly{0, 5029.0966 - 0.29965, 0, 0, 0});
  return a;
}

struct Term {
  double amplitude = 0;  // arcseconds
  Poly argument{};       // radians; t coefficients as they multiply t, t², t³, t⁴
  bool main_problem = false;
};

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

double Field(const std::string& line, std::size_t column, std::size_t width,
             const std::string& where) {
  if (line.size() < column + width) Fail(where + ": line too short");
  std::string text = line.substr(column, width);
  std::replace(text.begin(), text.end(), 'D', 'E');
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  while (end != nullptr && *end == ' ')
    ++end;
  if (end == text.c_str() || end == nullptr || *end != '\0') Fail(where + ": bad number");
  return value;
}

int Count(const std::string& title, const std::string& where) {
  return static_cast<int>(Field(title, 25, 10, where));
}

// ELP_MAIN.S1: A·sin(i1 D + i2 F + i3 l + i4 l′), with the amplitude corrections.
void ReadMainProblem(const std::string& path, const Arguments& args, std::vector<Term>& terms) {
  const std::vector<std::string> lines = ReadLines(path);
  if (lines.empty()) Fail(path + ": empty");
  const int count = Count(lines[0], path);
  if (static_cast<int>(lines.size()) != count + 1) Fail(path + ": term count mismatch");

  const double to_rad = 1.0 / kArcsecondsPerRadian;
  const double d_nu = (0.55604 + kDeltaW1_1) * to_rad;
  const double d_gamma = (-0.08066 + kDeltaGamma) * to_rad;
  const double d_e = (0.01789 + kDeltaE) * to_rad;
  const double d_ep = (-0.12879 + kDeltaEp) * to_rad;
  const double d_np = (-0.06424 + kDeltaT_1) * to_rad;
  const double factor = (d_np - kM * d_nu) / args.nu;

  for (std::size_t n = 1; n < lines.size(); ++n) {
    const std::string where = path + " line " + std::to_string(n + 1);
    const std::string& line = lines[n];
    Term term;
    term.main_problem = true;
    for (std::size_t k = 0; k < 4; ++k) {
      const double multiplier = Field(line, 3 * k, 3, where);
      term.argument = term.argument + multiplier * args.delaunay[k];
    }
    std::array<double, 5> b{};
    for (std::size_t k = 0; k < b.size(); ++k)
      b[k] = Field(line, 27 + 12 * k, 12, where);
    term.amplitude = Field(line, 14, 13, where) +
                     (b[0] + 2.0 * kAlpha / (3.0 * kM) * b[4]) * factor + b[1] * d_gamma +
                     b[2] * d_e + b[3] * d_ep;
    term.argument[0] -= kPi / 2;  // sin x = cos(x − π/2)
    terms.push_back(term);
  }
}

// ELP_PERT.S1: per power n, tⁿ · (S sin φ + C cos φ) = tⁿ · R cos(φ + atan2(C, S) − π/2).
void ReadPerturbations(const std::string& path, const Arguments& args,
                       std::array<std::vector<Term>, 4>& terms) {
  const std::vector<std::string> lines = ReadLines(path);
  std::size_t n = 0;
  for (int power = 0; power < 4; ++power) {
    if (n >= lines.size()) Fail(path + ": missing group");
    const std::string title_where = path + " line " + std::to_string(n + 1);
    const int count = Count(lines[n], title_where);
    if (static_cast<int>(Field(lines[n], 35, 10, title_where)) != power) {
      Fail(title_where + ": unexpected power");
    }
    ++n;
    for (int i = 0; i < count; ++i, ++n) {
      if (n >= lines.size()) Fail(path + ": group shorter than its count");
      const std::string where = path + " line " + std::to_string(n + 1);
      const std::string& line = lines[n];
      const double s = Field(line, 5, 20, where);
      const double c = Field(line, 25, 20, where);
      Term term;
      for (std::size_t k = 0; k < 13; ++k) {
        const double multiplier = Field(line, 45 + 3 * k, 3, where);
        const Poly& base = k < 4 ? args.delaunay[k] : k < 12 ? args.planets[k - 4] : args.zeta;
        term.argument = term.argument + multiplier * base;
      }
      term.amplitude = std::hypot(s, c);
      term.argument[0] += std::atan2(c, s) - kPi / 2;
      terms[power].push_back(term);
    }
  }
  if (n != lines.size()) Fail(path + ": lines after the last group");
}

double ReduceTurn(double x) {
  x = std::fmod(x, 2 * kPi);
  return x < 0 ? x + 2 * kPi : x;
}

std::string FormatDouble(double x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", x);
  std::string s = buffer;
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

std::string ElpSource(const std::string& data_dir) {
  const Arguments args = MakeArguments();
  std::array<std::vector<Term>, 4> pools;
  ReadMainProblem(data_dir + "/elpmpp02/ELP_MAIN.S1", args, pools[0]);
  ReadPerturbations(data_dir + "/elpmpp02/ELP_PERT.S1", args, pools);

  std::ostringstream out;
  out << "// SPDX-License-Identifier: MIT\n";
  out << "// GENERATED by tools/gen_moon_tables.cpp from data/elpmpp02/ELP_MAIN.S1 and\n"
         "// data/elpmpp02/ELP_PERT.S1 (ELP/MPP02, Chapront & Francou 2002). Do not edit.\n"
         "//\n"
         "// The Moon's geocentric longitude on the ecliptic of date (departure point γ′2000),\n"
         "// periodic part: for each power p of t (Julian centuries TT from J2000.0), rows of\n"
         "// (A ″, φ rad, ω1, ω2, ω3, ω4), summed as A·cos(φ + ω1 t + ω2 t²/1e4 + ω3 t³/1e8 +\n"
         "// ω4 t⁴/1e8). Main-problem and perturbation terms are kept apart (not merged), each\n"
         "// series sorted by decreasing A. The comment of a row tells its origin.\n"
         "// clang-format off\n"
         "#include \"astro/tables/moon_tables.hpp\"\n\n"
         "namespace yaoyuan::tables {\n";
  for (std::size_t power = 0; power < pools.size(); ++power) {
    std::vector<Term>& pool = pools[power];
    for (Term& term : pool) {
      if (term.amplitude < 0) {
        term.amplitude = -term.amplitude;
        term.argument[0] += kPi;  // −A cos x = A cos(x + π)
      }
    }
    std::stable_sort(pool.begin(), pool.end(),
                     [](const Term& a, const Term& b) { return a.amplitude > b.amplitude; });
    const std::size_t kept = kKeptTerms[power];
    if (pool.size() < kept) Fail("too few terms for power " + std::to_string(power));
    if (pool.size() > kept && pool[kept - 1].amplitude == pool[kept].amplitude) {
      Fail("tie at the cut of power " + std::to_string(power));
    }
    out << "\n// t^" << power << ": " << kept << " terms of " << pool.size() << ".\n"
        << "const std::array<double, " << 6 * kept << "> kMoonLongitudeT" << power << " = {\n";
    for (std::size_t i = 0; i < kept; ++i) {
      const Term& term = pool[i];
      out << "    " << FormatDouble(term.amplitude) << ", "
          << FormatDouble(ReduceTurn(term.argument[0])) << ", " << FormatDouble(term.argument[1])
          << ", " << FormatDouble(term.argument[2] * 1e4) << ", "
          << FormatDouble(term.argument[3] * 1e8) << ", " << FormatDouble(term.argument[4] * 1e8)
          << ",  // " << (term.main_problem ? "main" : "pert");
      // The row marker is streamed, not joined to a literal: g++ 12 at -O3 reports a false
      // -Wrestrict for `" " + std::string` (GCC bug 105651).
      if (i % 10 == 9) out << ' ' << i + 1;
      out << "\n";
    }
    out << "};\n";
  }
  out << "\n}  // namespace yaoyuan::tables\n";
  return out.str();
}

std::vector<std::vector<std::string>> ReadCsv(const std::string& path, std::size_t columns) {
  std::vector<std::string> lines = ReadLines(path);
  if (lines.empty()) Fail(path + ": empty");
  std::vector<std::vector<std::string>> rows;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    if (lines[n].empty()) continue;
    std::vector<std::string> cells;
    std::stringstream cells_in(lines[n]);
    std::string cell;
    while (std::getline(cells_in, cell, ','))
      cells.push_back(cell);
    if (cells.size() != columns) Fail(path + " line " + std::to_string(n + 1) + ": bad row");
    for (const std::string& c : cells) {
      if (c.empty()) Fail(path + " line " + std::to_string(n + 1) + ": empty cell");
    }
    rows.push_back(cells);
  }
  return rows;
}

std::string PhasesSource(const std::string& data_dir) {
  const auto periodic = ReadCsv(data_dir + "/moon_phases/meeus_new_full_periodic_terms.csv", 9);
  const auto planetary = ReadCsv(data_dir + "/moon_phases/meeus_planetary_arguments.csv", 6);
  if (periodic.size() != 25 || planetary.size() != 14) Fail("moon_phases: unexpected row count");

  std::ostringstream out;
  out << "// SPDX-License-Identifier: MIT\n";
  out << "// GENERATED by tools/gen_moon_tables.cpp from data/moon_phases/*.csv (J. Meeus,\n"
         "// Astronomical Algorithms, 2nd ed., ch. 49 \"Phases of the Moon\"). Do not edit.\n"
         "// clang-format off\n"
         "#include \"astro/tables/moon_tables.hpp\"\n\n"
         "namespace yaoyuan::tables {\n\n"
         "// Periodic terms of the new and full moon, in days: multipliers of M′, M, F, Ω, the\n"
         "// power of E, the new-moon and the full-moon coefficient of the sine.\n"
         "const std::array<MoonPhaseTerm, 25> kMoonPhaseTerms = {{\n";
  for (const auto& r : periodic) {
    out << "    {" << r[2] << ", " << r[3] << ", " << r[4] << ", " << r[5] << ", " << r[6] << ", "
        << r[7] << ", " << r[8] << "},  // " << r[0] << " " << r[1] << "\n";
  }
  out << "}};\n\n"
         "// Planetary arguments A1 … A14 in degrees (constant, per lunation k, per T²) and their\n"
         "// weights in days.\n"
         "const std::array<MoonPlanetaryArgument, 14> kMoonPlanetaryArguments = {{\n";
  for (const auto& r : planetary) {
    out << "    {" << r[1] << ", " << r[2] << ", " << r[3] << ", " << r[5] << "},  // " << r[0]
        << "\n";
  }
  out << "}};\n\n}  // namespace yaoyuan::tables\n";
  return out.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  std::string data_dir = YAOYUAN_SOURCE_DIR "/data";
  std::string out_dir = YAOYUAN_SOURCE_DIR "/src/astro/tables";
  if (argc == 3) {
    data_dir = argv[1];
    out_dir = argv[2];
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: gen_moon_tables [DATA_DIR OUT_DIR]\n");
    return 2;
  }
  WriteFile(out_dir + "/moon_elpmpp02.cpp", ElpSource(data_dir));
  WriteFile(out_dir + "/moon_phases.cpp", PhasesSource(data_dir));
  return 0;
}
