// SPDX-License-Identifier: MIT
#include "cli/common_options.hpp"

#include <CLI/CLI.hpp>
#include <string>

#include "cli/common.hpp"

namespace yaoyuan::cli {

namespace {

// Registers --script throughout the command tree and keeps one global pointer to the options in
// force, which Localize reads at each call. OptionsScope redirects that pointer and its destructor
// restores the previous one, so nested scopes must end in reverse order and the options must
// outlive their scope.
const CommonOptions kDefaults;
const CommonOptions* current = &kDefaults;

void AddTo(CLI::App& cmd, CommonOptions& options) {
  // CLI11 throws when an option name is added twice, so a command that has it is skipped.
  if (cmd.get_option_no_throw("--script") == nullptr) {
    cmd.add_option_function<std::string>(
           "--script",
           [&options](const std::string& name) {
             const std::optional<text::Script> script = text::ParseScript(name);
             if (!script) {
               throw UsageError("--script: expected hans (简体, the default) or hant (繁體), got " +
                                QuoteArg(name));
             }
             options.script = *script;
           },
           "Script of the Chinese texts: hans (简体, default) or hant (繁體)")
        ->type_name("hans|hant");
  }
  // The accept-all filter matters: without a filter CLI11 returns just the subcommands already
  // parsed.
  for (CLI::App* sub : cmd.get_subcommands([](CLI::App*) { return true; })) {
    AddTo(*sub, options);
  }
}

}  // namespace

void AddCommonOptions(CLI::App& cmd, CommonOptions& options) {
  AddTo(cmd, options);
}

const CommonOptions& Options() {
  return *current;
}

OptionsScope::OptionsScope(CommonOptions& options) : previous_(current) {
  current = &options;
}

OptionsScope::~OptionsScope() {
  current = previous_;
}

std::string Localize(std::string_view simplified) {
  return text::ToScript(simplified, current->script);
}

std::string FromEitherScript(std::string_view text) {
  return text::ToHans(text);
}

}  // namespace yaoyuan::cli
