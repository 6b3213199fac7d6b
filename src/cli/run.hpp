// SPDX-License-Identifier: MIT
// The command-line tool as a function, so that it can run inside another program.
#pragma once

namespace yaoyuan::cli {

// Parses the argument vector (argv[0] is the program name), runs the subcommand and returns
// the exit status: 0 on success, 2 for bad input (one line on stderr, nothing on stdout),
// 1 for an output or system failure (one line on stderr naming the cause). Writes through
// std::cout and std::cerr; standard output goes through StandardOutput (cli/output.hpp).
int RunCli(int argc, char** argv);

}  // namespace yaoyuan::cli
