// SPDX-License-Identifier: MIT
// The program's modules: shared objects installed with yaoyuan-cli and loaded only by the
// commands that need them (pictures: Qt; named time zones: date/tz), so that the other
// commands start without those libraries.
//
// Threads: FindModuleFunction may be called from several threads at once.
#pragma once

#include <string>
#include <string_view>

namespace yaoyuan::cli {

// The folder of the running program (from /proc/self/exe), "" when it is unknown: where the
// build tree keeps the modules and data files, and where the installed ones are found from.
std::string ProgramFolder();

// A function of a module, or why there is none.
struct ModuleFunction {
  void* address = nullptr;
  std::string installedPath;  // where the installed module is looked for; "" when the
                              // program's own path is unknown
  std::string why;            // why no candidate gave the function; "" when none exists
};

// The function `function` of the module file `file`, looked for beside the program (the build
// tree) and then in the module folder where it is installed relative to the program; never
// through the library search path, so that nothing in the environment chooses the code that
// runs. A module that loads stays loaded for the rest of the run.
ModuleFunction FindModuleFunction(const char* file, const char* function);

// "cannot load the <what> module "<path>": <why>" (or why it could not be looked for), for a
// function not found.
std::string ModuleFailure(std::string_view what, const ModuleFunction& found);

}  // namespace yaoyuan::cli
