// SPDX-License-Identifier: MIT
// gen_sun_tables: writes the Sun's table sources from the published files.
//
//   gen_sun_tables [DATA_DIR [OUT_DIR]]
//
// Reads DATA_DIR/vsop87d/VSOP87D.ear and DATA_DIR/nutation/iau1980_nutation_63.csv (default
// DATA_DIR: the project's data/) and writes OUT_DIR/earth_vsop87d.cpp and
// OUT_DIR/nutation_iau1980.cpp (default OUT_DIR: the project's src/astro/tables/).
//
// Earth: of each VSOP87D series the N largest-amplitude terms are kept (the published file
// orders its terms by |S| + |K|, not by the amplitude A), written by decreasing A (ties in
// file order). Amplitudes become whole units of 10⁻¹⁰, to the nearest; phases and frequencies
// are copied digit for digit.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Terms kept per series: coordinate L, B, R; powers 0 … 5 of t.
constexpr int kKept[3][6] = {
    {186, 114, 60, 8, 4, 4},
    {23, 3, 1, 0, 0, 0},
    {236, 142, 85, 5, 9, 2},
};
constexpr const char* kCoordinateNames = "LBR";

struct Term {
  std::int64_t amplitude11;  // A in units of 10⁻¹¹, exactly as published
  std::string phase;         // B, as published
  std::string frequency;     // C, as published
  int rank;                  // position in the published series
};

[[noreturn]] void Fail(const std::string& message) {
  throw std::runtime_error(message);
}

std::string Trim(const std::string& s) {
  const auto begin = s.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  const auto end = s.find_last_not_of(' ');
  return s.substr(begin, end - begin + 1);
}

// Columns first … last, counted from 1 as in the file's notice.
std::string Columns(const std::string& line, std::size_t first, std::size_t last) {
  if (line.size() < last) Fail("short line: " + line);
  return Trim(line.substr(first - 1, last - first + 1));
}

// A published amplitude such as "0.03341656456" (eleven decimals) in units of 10⁻¹¹.
std::int64_t ParseAmplitude(const std::string& text) {
  const auto dot = text.find('.');
  if (dot == std::string::npos || text.size() - dot - 1 != 11) Fail("amplitude " + text);
  const std::string digits = text.substr(0, dot) + text.substr(dot + 1);
  if (digits.find_first_not_of("0123456789") != std::string::npos) Fail("amplitude " + text);
  return std::stoll(digits);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> Lines(const std::string& content) {
  std::vector<std::string> lines;
  std::istringstream in(content);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string EarthSource(const std::string& path) {
  std::vector<Term> series[3][6];
  int expected[3][6] = {};
  for (const std::string& line : Lines(ReadFile(path))) {
    if (line.empty()) continue;
    if (line.rfind(" VSOP87", 0) == 0) {
      const int c = std::stoi(Columns(line, 42, 42)) - 1;
      const int i = std::stoi(Columns(line, 60, 60));
      if (Columns(line, 23, 29) != "EARTH" || c < 0 || c > 2 || i < 0 || i > 5) Fail(line);
      expected[c][i] = std::stoi(Columns(line, 61, 67));
      continue;
    }
    const int c = std::stoi(Columns(line, 4, 4)) - 1;
    const int i = std::stoi(Columns(line, 5, 5));
    if (c < 0 || c > 2 || i < 0 || i > 5) Fail(line);
    auto& terms = series[c][i];
    terms.push_back({ParseAmplitude(Columns(line, 80, 97)), Columns(line, 98, 111),
                     Columns(line, 112, 131), static_cast<int>(terms.size()) + 1});
  }

  std::ostringstream body;
  std::vector<std::size_t> starts;
  std::size_t position = 20;
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < 6; ++i) {
      auto terms = series[c][i];
      if (static_cast<int>(terms.size()) != expected[c][i]) Fail("term count of a series");
      const int kept = kKept[c][i];
      if (static_cast<int>(terms.size()) < kept) Fail("series shorter than the terms kept");
      std::stable_sort(terms.begin(), terms.end(),
                       [](const Term& a, const Term& b) { return a.amplitude11 > b.amplitude11; });
      if (kept > 0 && kept < static_cast<int>(terms.size()) &&
          terms[kept - 1].amplitude11 == terms[kept].amplitude11) {
        Fail("a tie in amplitude at the cut of a series");
      }
      starts.push_back(position);
      body << "    // " << kCoordinateNames[c] << i << ": " << kept << " of " << terms.size()
           << " terms (published rank in brackets)\n";
      for (int k = 0; k < kept; ++k) {
        const Term& t = terms[k];
        const std::int64_t amplitude10 = (t.amplitude11 + 5) / 10;  // to the nearest 10⁻¹⁰
        body << "    " << amplitude10 << ".0, " << t.phase << ", " << t.frequency << ",  // ["
             << t.rank << "]";
        if ((k + 1) % 10 == 0) body << " #" << k + 1;
        body << "\n";
      }
      position += 3 * static_cast<std::size_t>(kept);
    }
  }
  starts.push_back(position);

  std::ostringstream out;
  out << "// SPDX-License-Identifier: MIT\n";
  out << "// Generated by tools/gen_sun_tables from data/vsop87d/VSOP87D.ear (VSOP87 version D, "
         "the\n"
         "// Earth; Bretagnon & Francou 1988). Do not edit: change the generator and run it "
         "again.\n"
         "//\n"
         "// Of each series the largest-amplitude terms, by decreasing amplitude A (whole units "
         "of\n"
         "// 1e-10 rad or 1e-10 AU, to the nearest), phase (rad) and frequency (rad per Julian\n"
         "// millennium) as published.\n"
         "// clang-format off\n"
         "#include \"astro/sun_tables.hpp\"\n\n"
         "namespace yaoyuan::tables {\n\n"
         "const std::array<double, kEarthSeriesSize> kEarthSeries = {\n"
         "    1e10,  // divisor of the amplitudes\n"
         "    // start positions of L0 … L5, B0 … B5, R0 … R5 and the end\n   ";
  for (const std::size_t s : starts)
    out << " " << s << ",";
  out << "\n"
      << body.str() << "};\n\n"
      << "static_assert(" << position << " == kEarthSeriesSize);\n\n"
      << "}  // namespace yaoyuan::tables\n";
  return out.str();
}

std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ','))
    fields.push_back(Trim(field));
  return fields;
}

std::string NutationSource(const std::string& path) {
  const std::vector<std::string> lines = Lines(ReadFile(path));
  if (lines.empty() ||
      lines[0] != "row,D,M,Mprime,F,Omega,dpsi_coef,dpsi_rate,deps_coef,deps_rate") {
    Fail("unexpected header in " + path);
  }
  std::ostringstream rows;
  int count = 0;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    if (lines[n].empty()) continue;
    const auto f = SplitCsv(lines[n]);
    if (f.size() != 10 || std::stoi(f[0]) != count + 1) Fail("row " + lines[n]);
    ++count;
    rows << "    {" << f[1] << ", " << f[2] << ", " << f[3] << ", " << f[4] << ", " << f[5] << ", "
         << f[6] << ", " << f[7] << "},";
    if (count % 10 == 0) rows << "  // " << count;
    rows << "\n";
  }
  if (count != 63) Fail("expected 63 nutation rows");

  std::ostringstream out;
  out << "// SPDX-License-Identifier: MIT\n";
  out << "// Generated by tools/gen_sun_tables from data/nutation/iau1980_nutation_63.csv (the "
         "1980\n"
         "// IAU theory of nutation, the 63 terms of Meeus's Table 22.A, in his order). Do not "
         "edit:\n"
         "// change the generator and run it again.\n"
         "//\n"
         "// Rows: multipliers of D, M, M', F, Omega; the coefficient of the nutation in "
         "longitude\n"
         "// (0.0001\") and its rate (0.0001\" per Julian century).\n"
         "// clang-format off\n"
         "#include \"astro/sun_tables.hpp\"\n\n"
         "namespace yaoyuan::tables {\n\n"
         "const std::array<NutationTerm, kNutationTermCount> kNutationLongitude = {{\n"
      << rows.str() << "}};\n\n}  // namespace yaoyuan::tables\n";
  return out.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  if (!out.flush()) Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3) {
    std::cerr << "usage: gen_sun_tables [DATA_DIR [OUT_DIR]]\n";
    return 2;
  }
  const std::string dataDir = argc > 1 ? argv[1] : YAOYUAN_SOURCE_DIR "/data";
  const std::string outDir = argc > 2 ? argv[2] : YAOYUAN_SOURCE_DIR "/src/astro/tables";
  try {
    WriteFile(outDir + "/earth_vsop87d.cpp", EarthSource(dataDir + "/vsop87d/VSOP87D.ear"));
    WriteFile(outDir + "/nutation_iau1980.cpp",
              NutationSource(dataDir + "/nutation/iau1980_nutation_63.csv"));
  } catch (const std::exception& e) {
    std::cerr << "gen_sun_tables: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
