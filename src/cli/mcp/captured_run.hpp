// SPDX-License-Identifier: MIT
// The command-line tool run inside this process with what it prints kept: a tool call of the
// MCP server is a run of the command it stands for, so that its results, its messages and its
// exit status are the command line's own.
#pragma once

#include <string>
#include <vector>

namespace yaoyuan::cli::mcp {

struct CapturedRun {
  int status = 0;      // RunCli's exit status: 0, 1 (output or system failure) or 2 (bad input)
  std::string out;     // what the command wrote to standard output
  std::string errors;  // what it wrote to standard error: its one-line message on a failure
};

// Runs RunCli on `args` (the arguments after the program name). Nothing reaches file
// descriptors 1 and 2; the streams are restored whatever the command throws. Not for two
// threads at once: the tool's standard output is one buffer.
CapturedRun RunCaptured(const std::vector<std::string>& args);

// The message of a failed run: its standard error without the final line break.
std::string FailureMessage(const CapturedRun& run);

}  // namespace yaoyuan::cli::mcp
