// SPDX-License-Identifier: MIT
// Shared pieces of the command-line tool: argument checks and error reporting.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace yaoyuan {
struct CivilFields;
}

namespace yaoyuan::cli {

// Bad input: main prints "yaoyuan-cli: <message>" as one line on stderr and exits with 2.
// Commands throw it before writing anything to stdout.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A command that has written its output and wants a non-zero exit status (a batch with bad
// lines).
struct ExitStatus {
  int code;
};

// A decimal integer in [min, max]: an optional "-" then digits (no "+", no "-0", nothing
// else). Throws UsageError naming the argument.
int ParseInt(std::string_view name, std::string_view text, int min, int max);

// The range min … max as every message writes it: "−999 … 9999" (U+2212 MINUS SIGN, U+2026
// HORIZONTAL ELLIPSIS between spaces).
std::string RangeText(int min, int max);

// Year −999 … 9999, month 1 … 12 and a day that exists in the calendar in force (Julian
// before 1582-10-15, Gregorian from then on). Throws UsageError naming the problem.
void CheckCivilDate(int year, int month, int day);

// Sex argument: "男", "女" or "" (omitted). Throws UsageError otherwise.
std::string ParseSex(std::string_view text);

// "YYYY-MM-DD HH:MM:SS" of a civil reading, the seconds cut (not rounded). Years before 1
// are astronomical, printed with a sign and four digits (-0099-12-22 is a date of 100 BC).
std::string FormatReading(const CivilFields& fields);

// Quotes an argument for an error message, escaping bytes that are not printable UTF-8 and
// cutting texts longer than `maxShown` characters.
std::string QuoteArg(std::string_view text, std::size_t maxShown = 40);

// The subcommands.
void AddPlaceCommand(CLI::App& app);
void AddTermsCommand(CLI::App& app);
void AddLunarCommands(CLI::App& app);  // lunar, moons
void AddPillarsCommand(CLI::App& app);
void AddChartCommand(CLI::App& app);
void AddSolarCommand(CLI::App& app);
void AddBookCommand(CLI::App& app);
void AddSolarTimeCommand(CLI::App& app);
void AddLimitsCommand(CLI::App& app);
void AddMcpCommand(CLI::App& app);
void AddPlacesCommand(CLI::App& app);

}  // namespace yaoyuan::cli
