// SPDX-License-Identifier: MIT
// Fuzzes the command line: the input is split at NUL bytes into the arguments after the
// program name and handed to RunCli in this process. Whatever the arguments, the tool must
// return 0, 1 or 2 without crashing, and a refusal must be exactly one line on stderr with
// nothing on stdout.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/run.hpp"

namespace {

constexpr std::size_t kMaxArguments = 24;

[[noreturn]] void Fail(const char* what, const std::vector<std::string>& args, int status,
                       const std::string& out, const std::string& err) {
  std::fprintf(stderr, "cli_args_fuzz: %s (status %d)\n  arguments:", what, status);
  for (const auto& a : args)
    std::fprintf(stderr, " [%s]", a.c_str());
  std::fprintf(stderr, "\n  stdout: %s\n  stderr: %s\n", out.c_str(), err.c_str());
  std::abort();
}

// Restores the standard streams when the run ends, whatever it throws.
struct CapturedStreams {
  std::ostringstream out, err;
  std::streambuf* old_out = std::cout.rdbuf(out.rdbuf());
  std::streambuf* old_err = std::cerr.rdbuf(err.rdbuf());
  ~CapturedStreams() {
    std::cout.rdbuf(old_out);
    std::cerr.rdbuf(old_err);
    std::cout.clear();
    std::cerr.clear();
  }
};

}  // namespace

// The chart book's default place is under XDG_DATA_HOME: the fuzzer's books stay in its own
// working folder, never in the user's data.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  char folder[4096];
  if (getcwd(folder, sizeof folder) == nullptr) std::abort();
  setenv("XDG_DATA_HOME", folder, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"yaoyuan-cli"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  args.push_back(current);
  if (args.size() > kMaxArguments) return -1;
  // Paths could name any file of the machine (or a device that never ends): the fuzzer works
  // on names inside its own working folder only.
  for (const auto& a : args) {
    if (a.find('/') != std::string::npos) return -1;
  }

  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  int status = 0;
  std::string out, err;
  {
    CapturedStreams streams;
    status = yaoyuan::cli::RunCli(static_cast<int>(args.size()), argv.data());
    out = streams.out.str();
    err = streams.err.str();
  }

  if (status < 0 || status > 2) Fail("exit status outside 0 … 2", args, status, out, err);
  if (!err.empty()) {
    if (err.find('\n') != err.size() - 1) Fail("stderr is not one line", args, status, out, err);
    if (status != 2) Fail("an error line with a status other than 2", args, status, out, err);
    if (!out.empty()) Fail("output on stdout with an error line", args, status, out, err);
  }
  return 0;
}
