// SPDX-License-Identifier: MIT
#include "cli/shared_options.hpp"

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "cli/common.hpp"
#include "cli/json_writer.hpp"

namespace yaoyuan::cli {

// Registers the options common to the subcommands and applies the chosen script and escaping to
// what they print. Each value passes its validator, where an empty string means accepted, before
// the option's callback stores it; the callbacks dereference the parsed optional without a test
// and rely on that order. ScriptOfArguments reads the raw arguments on its own, so it works
// without a finished parse.
void AddSharedOptions(CLI::App& command, SharedOptions& options) {
  const CLI::Validator calendarName(
      [](std::string& name) {
        return CalendarModelNamed(name) ? std::string()
                                        : "expected classic or published, got " + QuoteArg(name);
      },
      "");
  command
      .add_option_function<std::string>(
          "--calendar",
          [&options](const std::string& name) { options.calendar = *CalendarModelNamed(name); },
          "published (the default): ΔT from the Earth's observed rotation and its forecast, "
          "lunar days before 1929 (but 1900-1911) reckoned in Beijing local mean time (UT+7:45:40), as the "
          "almanacs printed them; classic: the first design's ΔT table and UT+8 throughout")
      ->type_name("classic|published")
      ->check(calendarName);
  const CLI::Validator scriptName(
      [](std::string& name) {
        return text::ParseScript(name) ? std::string()
                                       : "expected hans or hant, got " + QuoteArg(name);
      },
      "");
  command
      .add_option_function<std::string>(
          "--script",
          [&options](const std::string& name) { options.script = *text::ParseScript(name); },
          "hans (简体, the default) or hant (繁體): the script of every Chinese text written")
      ->type_name("hans|hant")
      ->check(scriptName);
  command.add_flag("--ascii", options.ascii,
                   "JSON with every character past ASCII as a \\u escape instead of UTF-8");
}

std::string SharedOptions::Localize(std::string_view simplified) const {
  return text::ToScript(simplified, script);
}

std::string SharedOptions::Json(std::string_view simplifiedJson) const {
  std::string text = Localize(simplifiedJson);
  if (ascii) EscapeNonAscii(text);
  return text;
}

text::Script ScriptOfArguments(int argc, const char* const* argv) {
  text::Script script = text::Script::kHans;
  constexpr std::string_view kOption = "--script";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::optional<text::Script> named;
    // A trailing --script has no value to read and is passed over, which keeps the index below
    // argc.
    if (arg == kOption && i + 1 < argc) {
      named = text::ParseScript(argv[i + 1]);
    } else if (arg.substr(0, kOption.size() + 1) == "--script=") {
      // The prefix is nine characters with its equals sign, so "--script=hant" leaves "hant".
      named = text::ParseScript(arg.substr(kOption.size() + 1));
    }
    // An unknown name leaves the earlier choice in place: "--script hant --script=xx" still gives
    // hant.
    if (named) script = *named;
  }
  return script;
}

std::string FromEitherScript(std::string_view text) {
  return text::ToHans(text);
}

}  // namespace yaoyuan::cli
