// SPDX-License-Identifier: MIT
// Options that every subcommand takes, registered in one place so that each subcommand (and
// every new one) offers them alike.
#pragma once

#include <string>
#include <string_view>

#include "astro/calendar_model.hpp"
#include "text/script.hpp"

namespace CLI {
class App;
}

namespace yaoyuan::cli {

struct SharedOptions {
  // --calendar classic|published: which calendar the astronomy reproduces.
  CalendarModel calendar = kDefaultCalendar;
  // --script hans|hant: the script of every Chinese text the subcommand writes.
  text::Script script = text::Script::kHans;

  // A Simplified text in the chosen script: every Chinese text a subcommand writes goes
  // through this (whole JSON dumps included: their keys are ASCII or branch characters,
  // alike in both scripts). User data (names of stored charts, file paths) does not.
  std::string Localize(std::string_view simplified) const;

  // --ascii: JSON with \u escapes instead of UTF-8.
  bool ascii = false;

  // A JSON text as the subcommand prints it: localized, then escaped with --ascii.
  std::string Json(std::string_view simplifiedJson) const;
};

// Adds the shared options to a subcommand; `options` must outlive the parse (keep it beside
// the subcommand's own options, e.g. in the shared_ptr its callback holds).
void AddSharedOptions(CLI::App& command, SharedOptions& options);

// The script an argument vector asks for with its last valid --script (hans without one), for
// the messages RunCli writes whatever stage the parse failed at.
text::Script ScriptOfArguments(int argc, const char* const* argv);

// Typed Chinese input (a sex, a pillar) in either script, read back into Simplified.
std::string FromEitherScript(std::string_view text);

}  // namespace yaoyuan::cli
