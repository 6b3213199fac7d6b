// SPDX-License-Identifier: MIT
#include "cli/chart_picture.hpp"

#include "cli/common.hpp"
#include "cli/output.hpp"

#ifdef YAOYUAN_PICTURE_MODULE_DIR
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <string_view>
#include <vector>

#include "cli/picture/picture_module.hpp"
#endif

namespace yaoyuan::cli {

#ifdef YAOYUAN_PICTURE_MODULE_DIR

namespace {

// The folder of the running program, from /proc/self/exe.
std::string ProgramFolder() {
  std::array<char, PATH_MAX> path{};
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return {};
  const std::string_view exe(path.data(), static_cast<std::size_t>(n));
  const std::size_t slash = exe.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(exe.substr(0, slash));
}

// The module, looked for beside the program (the build tree) and then where it is installed
// relative to the program; never through the library search path, so that nothing in the
// environment chooses the code that runs.
PictureFunction LoadPictureFunction() {
  const std::string folder = ProgramFolder();
  if (folder.empty()) throw UsageError("cannot find the picture module: no program path");
  const std::vector<std::string> candidates = {
      folder + "/" + kPictureModuleName,
      folder + "/" + YAOYUAN_PICTURE_MODULE_DIR + "/" + kPictureModuleName};
  std::string why;
  for (const std::string& candidate : candidates) {
    if (access(candidate.c_str(), R_OK) != 0) continue;
    // Kept loaded for the rest of the run: Qt does not unload cleanly.
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* error = dlerror();
      why = error != nullptr ? error : "it does not load";
      continue;
    }
    if (void* function = dlsym(module, kPictureFunctionName)) {
      return reinterpret_cast<PictureFunction>(function);
    }
    why = candidate + " has no " + kPictureFunctionName;
  }
  throw UsageError("cannot load the picture module " + QuoteArg(candidates.back()) +
                   (why.empty() ? std::string(": it is not installed") : ": " + why));
}

}  // namespace

bool CanDrawPictures() {
  return true;
}

void WriteChartPictures(const ChartScene& scene, const PictureFiles& files) {
  struct Job {
    const char* option;
    const std::string& path;
    int format;  // as the module numbers them
  };
  const Job jobs[] = {{"--png", files.png, 0}, {"--svg", files.svg, 1}, {"--pdf", files.pdf, 2}};
  PictureFunction write = nullptr;
  for (const Job& job : jobs) {
    if (job.path.empty()) continue;
    // Only a regular file is replaced, whole: the module writes a new file beside the target,
    // which then takes the target's place.
    ReplacementFile file(job.option, job.path);
    if (write == nullptr) write = LoadPictureFunction();
    std::string why;
    if (!write(&scene, job.format, files.scale, file.temporary().c_str(), &why)) {
      throw SystemFailure(std::string(job.option) + ": cannot write " + QuoteArg(job.path) + ": " +
                          why);
    }
    file.Commit();
  }
}

#else

bool CanDrawPictures() {
  return false;
}

void WriteChartPictures(const ChartScene& /*scene*/, const PictureFiles& /*files*/) {
  throw UsageError("this yaoyuan-cli was built without pictures (YAOYUAN_GUI=OFF)");
}

#endif

}  // namespace yaoyuan::cli
