// SPDX-License-Identifier: MIT
#include "cli/mcp/captured_run.hpp"

#include <iostream>
#include <sstream>

#include "cli/output.hpp"
#include "cli/run.hpp"

namespace yaoyuan::cli::mcp {

namespace {

// Points std::cerr at a string until the scope ends.
class CapturedErrors {
 public:
  CapturedErrors() : previous_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~CapturedErrors() { std::cerr.rdbuf(previous_); }
  CapturedErrors(const CapturedErrors&) = delete;
  CapturedErrors& operator=(const CapturedErrors&) = delete;

  std::string text() const { return text_.str(); }

 private:
  // Declared before previous_, because the initializer of previous_ already hands this stream's
  // buffer to std::cerr.
  std::ostringstream text_;
  std::streambuf* previous_;
};

}  // namespace

CapturedRun RunCaptured(const std::vector<std::string>& args) {
  std::vector<std::string> words;
  words.reserve(args.size() + 1);
  words.emplace_back("yaoyuan-cli");
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of words, so words must not change from here until RunCli
  // returns. The extra slot holds the closing null that main's argv has too, which the count
  // passed to RunCli leaves out.
  argv.reserve(words.size() + 1);
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);

  CapturedRun run;
  CapturedErrors errors;
  {
    const StandardOutput::Capture capture(run.out);
    run.status = RunCli(static_cast<int>(words.size()), argv.data());
  }
  run.errors = errors.text();
  return run;
}

std::string FailureMessage(const CapturedRun& run) {
  std::string message = run.errors;
  // Inner line breaks stay: "a\nb\n\n" becomes "a\nb". Errors made only of newlines end up empty
  // and get the exit status message below.
  while (!message.empty() && message.back() == '\n')
    message.pop_back();
  if (message.empty()) message = "yaoyuan-cli: failed with exit status " + std::to_string(run.status);
  return message;
}

}  // namespace yaoyuan::cli::mcp
