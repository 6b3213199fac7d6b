// SPDX-License-Identifier: MIT
// Reading the year the user typed.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace yaoyuan {

struct YearReading {
  int year = 0;                           // 0 when the text does not parse
  std::optional<std::string> diagnostic;  // the line for standard output on failure
};

// Parses the first four bytes of the text (fewer if shorter): an optional sign, then digits
// only. On failure the year is 0 and the diagnostic reads
// `years parsing "…": invalid syntax`.
YearReading ParseYearText(std::string_view text);

}  // namespace yaoyuan
