// SPDX-License-Identifier: MIT
#include "cli/chart_picture.hpp"

#include "cli/common.hpp"
#include "cli/output.hpp"

#ifdef YAOYUAN_PICTURE_MODULE
#include "cli/modules/program_module.hpp"
#include "cli/picture/picture_module.hpp"
#endif

namespace yaoyuan::cli {

#ifdef YAOYUAN_PICTURE_MODULE

namespace {

// Draws a chart scene into the PNG, SVG and PDF files asked for, using a function looked up in a
// module at run time; a build without the module throws UsageError instead.
PictureFunction LoadPictureFunction() {
  const ModuleFunction found = FindModuleFunction(kPictureModuleName, kPictureFunctionName);
  if (found.address == nullptr) throw UsageError(ModuleFailure("picture", found));
  // The compiler cannot check this cast: the module's function must have exactly the
  // PictureFunction signature.
  return reinterpret_cast<PictureFunction>(found.address);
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
  // Every path is checked before anything is drawn or written.
  for (const Job& job : jobs) {
    if (!job.path.empty()) CheckRegularFile(job.option, job.path);
  }
  PictureFunction draw = nullptr;
  for (const Job& job : jobs) {
    if (job.path.empty()) continue;
    // Looked up at the first path asked for and reused for the rest, so a failed lookup throws
    // before any file is written.
    if (draw == nullptr) draw = LoadPictureFunction();
    std::string bytes, why;
    if (!draw(&scene, job.format, files.scale, &bytes, &why)) {
      throw SystemFailure(std::string(job.option) + ": cannot write " + QuoteArg(job.path) + ": " +
                          why);
    }
    // Reached only once drawing succeeded; a later format's failure leaves this file in place.
    WriteRegularFile(job.option, job.path, bytes);
  }
}

#else

bool CanDrawPictures() {
  return false;
}

// Throws even when every path is empty, where the other build does nothing.
void WriteChartPictures(const ChartScene& /*scene*/, const PictureFiles& /*files*/) {
  throw UsageError("this yaoyuan-cli was built without pictures (YAOYUAN_GUI=OFF)");
}

#endif

}  // namespace yaoyuan::cli
