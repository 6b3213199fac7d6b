// SPDX-License-Identifier: MIT
#include "cli/modules/program_module.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <string_view>

#include "cli/common.hpp"

namespace yaoyuan::cli {

// Takes the folder of the running executable, tries to load a shared object from there and then
// from the module folder below it, and looks up one function in it. Failures are not thrown but
// kept in the returned ModuleFunction, from which ModuleFailure builds the message.
std::string ProgramFolder() {
  std::array<char, PATH_MAX> path{};
  // readlink adds no terminating zero, so n alone bounds the view below.
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return {};
  const std::string_view exe(path.data(), static_cast<std::size_t>(n));
  const std::size_t slash = exe.rfind('/');
  // "/usr/bin/tool" has its last slash at 8 and gives "/usr/bin", so callers add the "/"
  // themselves.
  return slash == std::string_view::npos ? std::string() : std::string(exe.substr(0, slash));
}

ModuleFunction FindModuleFunction(const char* file, const char* function) {
  ModuleFunction found;
  const std::string folder = ProgramFolder();
  if (folder.empty()) return found;
  const std::array<std::string, 2> candidates = {folder + "/" + file,
                                                 folder + "/" + YAOYUAN_MODULE_DIR + "/" + file};
  found.installedPath = candidates.back();
  for (const std::string& candidate : candidates) {
    // An absent candidate leaves `why` as it was, so an earlier candidate's load error survives.
    if (access(candidate.c_str(), R_OK) != 0) continue;
    // Kept loaded: Qt does not unload cleanly, and the tz database lives for the whole run.
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* error = dlerror();
      found.why = error != nullptr ? error : "it does not load";
      continue;
    }
    if (void* address = dlsym(module, function)) {
      found.address = address;
      // Drops the reason left by a first candidate that failed before this one succeeded.
      found.why.clear();
      return found;
    }
    found.why = candidate + " has no " + function;
  }
  return found;
}

std::string ModuleFailure(std::string_view what, const ModuleFunction& found) {
  const std::string module = std::string(what) + " module";
  if (found.installedPath.empty()) return "cannot find the " + module + ": no program path";
  return "cannot load the " + module + " " +
         QuoteArg(found.installedPath, found.installedPath.size()) +
         (found.why.empty() ? std::string(": it is not installed") : ": " + found.why);
}

}  // namespace yaoyuan::cli
