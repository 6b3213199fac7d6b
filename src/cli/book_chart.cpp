// SPDX-License-Identifier: MIT
#include "cli/book_chart.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <sstream>
#include <string_view>

#include "cli/common.hpp"

namespace yaoyuan::cli {

namespace {

// The optional fields of a reading and the chart options that carry them.
struct ReadingOption {
  std::string_view option;
  // A pointer to member, so one loop can read whichever field a row names.
  std::optional<std::string> book::Reading::*member;
};
// Row order is the order of the options on the command line built below. IsReadingOption searches
// the same table, so a new row is both passed on and refused beside a stored reading.
constexpr ReadingOption kReadingOptions[] = {
    {"--tz", &book::Reading::tz},
    {"--longitude", &book::Reading::longitude},
    {"--solar-time", &book::Reading::solar_time},
    {"--fold", &book::Reading::fold},
    {"--zi", &book::Reading::zi},
};

// Restores standard output when the run ends, whatever it throws.
struct CapturedOutput {
  std::ostringstream text;
  // Must stay declared after the text member: members are initialised in declaration order, and
  // this one redirects std::cout into that buffer.
  std::streambuf* old = std::cout.rdbuf(text.rdbuf());
  CapturedOutput() = default;
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;
  ~CapturedOutput() { std::cout.rdbuf(old); }
};

}  // namespace

bool IsReadingOption(const std::string& arg) {
  // Without '=' find gives npos and the whole argument is kept; "--tz=+08:00" is cut to "--tz".
  const std::string_view name = std::string_view(arg).substr(0, arg.find('='));
  if (name == "--lunar" || name == "--leap" || name == "--batch") return true;
  return std::any_of(std::begin(kReadingOptions), std::end(kReadingOptions),
                     [&](const ReadingOption& o) { return o.option == name; });
}

std::vector<std::string> ChartCommandLine(const book::Reading& reading,
                                          const std::vector<std::string>& chart_options) {
  std::vector<std::string> args{"chart"};
  args.insert(args.end(), chart_options.begin(), chart_options.end());
  if (reading.lunar) args.emplace_back("--lunar");
  if (reading.leap) args.emplace_back("--leap");
  for (const ReadingOption& o : kReadingOptions) {
    // The test is for presence, so a stored empty string still yields "--tz=". Joining with '='
    // keeps a value such as "-74" from being taken for an option.
    if (const auto& value = reading.*o.member) args.push_back(std::string(o.option) + "=" + *value);
  }
  args.emplace_back("--");
  args.insert(args.end(), {reading.year, reading.month, reading.day, reading.time});
  // An empty sex is left out, so the chart sees four positionals rather than an empty fifth.
  if (!reading.sex.empty()) args.push_back(reading.sex);
  return args;
}

std::string RunChartCommandLine(const std::vector<std::string>& args) {
  CLI::App app{"chart of a book entry", "yaoyuan-cli"};
  app.require_subcommand(1, 1);
  AddChartCommand(app);
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // The redirection covers the whole process: text that another thread sends to std::cout during
  // the parse would land here too. If parse throws, the destructor still restores the stream.
  CapturedOutput captured;
  app.parse(reversed);
  std::cout.flush();
  return captured.text.str();
}

std::vector<std::string> SharedChartOptions(const SharedOptions& shared) {
  return {"--calendar=" + std::string(CalendarModelName(shared.calendar)),
          "--script=" + std::string(text::ScriptName(shared.script))};
}

void CheckReading(const book::Reading& reading, const SharedOptions& shared) {
  std::vector<std::string> options = SharedChartOptions(shared);
  // The printed JSON is dropped; returning without an exception is the acceptance.
  options.emplace_back("--json");
  RunChartCommandLine(ChartCommandLine(reading, options));
}

}  // namespace yaoyuan::cli
