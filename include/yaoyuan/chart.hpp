// SPDX-License-Identifier: MIT
// Casting a Zi Wei Dou Shu chart from a birth reading, and the texts the chart window shows.
// Threads: every function here may be called from several threads at once; none keeps state
// between calls.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "yaoyuan/calendar.hpp"
#include "yaoyuan/export.hpp"
#include "yaoyuan/result.hpp"

namespace yaoyuan::api {

// A birth reading: a civil moment in Beijing civil time and a sex.
struct BirthReading {
  int year = 0;     // −999 … 9999
  int month = 1;    // 1 … 12
  int day = 1;      // a day of that month in the calendar in force
  int hour = 0;     // 0 … 24 (0, 23 and 24 are the 子 hour of the date)
  std::string sex;  // "男", "女", or "" for none (the chart then has no limits)
};

// One of the twelve palaces: its branch and what the window lists in it, top to bottom (the
// ring star, the palace name, the other stars with their brightness marks "(庙)" "(乐)"
// "(旺)", the decade "31-40" and the minor-limit ages).
struct Palace {
  std::string branch;
  std::vector<std::string> entries;
};

struct Chart {
  Pillars pillars;
  LunarDate lunar;
  std::string life_branch;         // the branch of the life palace (命宫)
  std::string body_branch;         // the branch of the body palace (身宫)
  std::array<Palace, 12> palaces;  // in branch order 亥 子 丑 … 戌
};

// The chart of a birth reading. Errors: kYearOutOfRange, kMonthOutOfRange, kDayOutOfRange,
// kHourOutOfRange, kUnknownSex.
YAOYUAN_API Result<Chart> CastChart(const BirthReading& birth,
                                    Calendar calendar = Calendar::kDefault);

// The script of the texts: Simplified (the program's own) or Traditional.
enum class Script { kSimplified, kTraditional };

// The texts the chart window shows.
struct ChartTexts {
  std::array<std::string, 12> palaces;  // each palace's entries joined by "\n", 亥 … 戌
  std::string centre;                   // the birth moment, pillars, lunar date and palaces
  std::string legend;                   // the window's fixed legend
  std::string square;  // the whole chart as a square of twelve boxes for a monospaced
                       // terminal (ASCII frame, one line feed after every line)
};

// The texts of the chart of a birth reading, in a script. Errors: those of CastChart.
YAOYUAN_API Result<ChartTexts> ChartTextsOf(const BirthReading& birth,
                                            Calendar calendar = Calendar::kDefault,
                                            Script script = Script::kSimplified);

}  // namespace yaoyuan::api
