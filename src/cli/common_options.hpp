// SPDX-License-Identifier: MIT
// The options that every subcommand takes, registered in one place: RunCli adds them to each
// subcommand (and to the subcommands of those) after all of them are declared, so a new
// subcommand has them without a line of its own.
#pragma once

#include <string>
#include <string_view>

#include "text/script.hpp"

namespace CLI {
class App;
}

namespace yaoyuan::cli {

struct CommonOptions {
  // --script hans|hant: the script of every Chinese text written (default hans).
  text::Script script = text::Script::kHans;
};

// Adds the common options to cmd and to every subcommand below it, storing into `options`.
void AddCommonOptions(CLI::App& cmd, CommonOptions& options);

// The options of the run in progress (defaults outside a run). RunCli sets them; commands read
// them in their callbacks.
const CommonOptions& Options();

// Scope of one run's options: RunCli holds one while it parses and runs.
class OptionsScope {
 public:
  explicit OptionsScope(CommonOptions& options);
  ~OptionsScope();
  OptionsScope(const OptionsScope&) = delete;
  OptionsScope& operator=(const OptionsScope&) = delete;

 private:
  const CommonOptions* previous_;
};

// A Simplified text in the run's script: every Chinese text a command writes (whole JSON
// dumps included, whose keys are ASCII or branch characters, alike in both scripts) goes
// through this. User data (names of stored charts, file paths) does not.
std::string Localize(std::string_view simplified);

// Typed Chinese input (a sex, a pillar) in either script, read back into Simplified.
std::string FromEitherScript(std::string_view text);

}  // namespace yaoyuan::cli
