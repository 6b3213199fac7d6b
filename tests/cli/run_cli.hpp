// SPDX-License-Identifier: MIT
// Runs yaoyuan-cli as a child process and captures what it writes.
#pragma once

#include <string>
#include <vector>

namespace yaoyuan::testing {

struct CliRun {
  int status = -1;  // exit status, or 128 + signal number when killed by a signal
  std::string out;
  std::string err;
};

// Runs the command-line tool with the arguments (argv[1] …), feeding `input` on stdin.
// `environment` entries ("TZ=UTC") are added to the inherited environment, replacing an
// inherited entry of the same name.
CliRun RunCli(const std::vector<std::string>& args, const std::string& input = "",
              const std::vector<std::string>& environment = {});
// The same with another program (a copy of the tool placed elsewhere).
CliRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::string& input = "", const std::vector<std::string>& environment = {});

// Whether this yaoyuan-cli draws pictures (--png, --svg, --pdf): a build without the chart
// window (YAOYUAN_GUI=OFF) refuses them, and tests of pictures skip there.
bool CliDrawsPictures();

// The lines of a program's output, without their line feeds.
std::vector<std::string> OutputLines(const std::string& text);

// Arguments joined by spaces, to name a command line in a failure message.
std::string JoinArgs(const std::vector<std::string>& args);

}  // namespace yaoyuan::testing
