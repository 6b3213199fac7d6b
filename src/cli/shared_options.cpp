// SPDX-License-Identifier: MIT
#include "cli/shared_options.hpp"

#include <CLI/CLI.hpp>
#include <string>

#include "cli/common.hpp"

namespace yaoyuan::cli {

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
          "lunar days before 1929 reckoned in Beijing local mean time (UT+7:45:40), as the "
          "almanacs printed them; classic: the first design's ΔT table and UT+8 throughout")
      ->type_name("classic|published")
      ->check(calendarName);
}

}  // namespace yaoyuan::cli
