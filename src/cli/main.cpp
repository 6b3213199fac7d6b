// SPDX-License-Identifier: MIT
// yaoyuan-cli: the chart engine from the command line.
#include "cli/run.hpp"

int main(int argc, char** argv) {
  return yaoyuan::cli::RunCli(argc, argv);
}
