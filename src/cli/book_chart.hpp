// SPDX-License-Identifier: MIT
// A stored birth reading as the chart command line that gives its chart, run inside this
// process: an entry of the book always shows exactly what the same `chart` command shows,
// and a reading the chart would refuse is refused with the chart's own message.
#pragma once

#include <string>
#include <vector>

#include "book/entry.hpp"
#include "cli/shared_options.hpp"

namespace yaoyuan::cli {

// The arguments after the program name: "chart", the chart options given, the reading's
// options (--lunar, --leap, --tz=… …), then "--" and the positional YEAR MONTH DAY TIME [SEX],
// so that no stored text can be read as an option.
std::vector<std::string> ChartCommandLine(const book::Reading& reading,
                                          const std::vector<std::string>& chart_options = {});

// Runs the chart subcommand on those arguments and returns what it printed. Throws what the
// chart command throws (UsageError, CLI::ParseError) for a reading or an option it refuses.
std::string RunChartCommandLine(const std::vector<std::string>& args);

// The shared options as chart options, to hand on to the chart command line.
std::vector<std::string> SharedChartOptions(const SharedOptions& shared);

// Throws the chart's refusal of the reading in the calendar chosen, if it has one (the chart
// is computed and dropped).
void CheckReading(const book::Reading& reading, const SharedOptions& shared);

// Chart options that would change the reading itself and so have no place beside a stored one.
bool IsReadingOption(const std::string& arg);

}  // namespace yaoyuan::cli
