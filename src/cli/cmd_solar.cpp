// Placeholder: this subcommand is not registered yet.
#include "cli/common.hpp"

namespace yaoyuan::cli {

void AddSolarCommand(CLI::App& /*app*/) {}

}  // namespace yaoyuan::cli
