// SPDX-License-Identifier: MIT
// The tool under failing output and hostile batch input: every failed write named, exit 1
// outranking bad lines, a batch that stops at the first failed write, bounded memory on any
// input, and batches on several threads giving the same lines as on one.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/json_writer.hpp"
#include "cli/run_cli.hpp"

extern char** environ;

namespace {

using yaoyuan::testing::JoinArgs;
using yaoyuan::testing::OutputLines;
using yaoyuan::testing::RunCli;

// How the child's standard output is set up.
enum class Stdout { DevFull, Closed, DevNull };

struct ChildRun {
  int status = -1;
  std::string err;
  long peakKiB = 0;           // the child's peak resident memory
  bool inputAllTaken = true;  // whether the child read all the input fed to it
};

// Runs the tool with standard output on /dev/full, closed or on /dev/null, feeding `input`
// (written `repeat` times) on standard input.
ChildRun RunWithStdout(const std::vector<std::string>& args, Stdout out,
                       const std::string& input = "", long repeat = 1) {
  std::vector<std::string> storage{YAOYUAN_CLI};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : storage)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  int in[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  if (out == Stdout::Closed) {
    posix_spawn_file_actions_addclose(&actions, 1);
  } else {
    posix_spawn_file_actions_addopen(
        &actions, 1, out == Stdout::DevFull ? "/dev/full" : "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(err[1]);
  if (rc != 0) throw std::runtime_error(std::strerror(rc));

  ChildRun run;
  // The child's stderr is small; it is read after the input is written, the pipe holds it.
  signal(SIGPIPE, SIG_IGN);
  for (long r = 0; r < repeat && run.inputAllTaken; ++r) {
    std::size_t written = 0;
    while (written < input.size()) {
      const ssize_t k = write(in[1], input.data() + written, input.size() - written);
      if (k < 0) {
        if (errno == EINTR) continue;
        run.inputAllTaken = false;  // EPIPE: the child closed its input
        break;
      }
      written += static_cast<std::size_t>(k);
    }
  }
  close(in[1]);
  char buffer[4096];
  for (ssize_t k; (k = read(err[0], buffer, sizeof buffer)) != 0;) {
    if (k < 0) {
      if (errno == EINTR) continue;
      break;
    }
    run.err.append(buffer, static_cast<std::size_t>(k));
  }
  close(err[0]);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.peakKiB = usage.ru_maxrss;
  return run;
}

bool IsOneLine(const std::string& text) {
  return !text.empty() && text.find('\n') == text.size() - 1;
}

std::filesystem::path TempFile(const std::string& name, const std::string& content) {
  const auto path =
      std::filesystem::temp_directory_path() / ("yaoyuan_" + std::to_string(getpid()) + "_" + name);
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

TEST(CliOutputFaults, EveryFailedWriteIsOneLineNamingTheCauseAndExitOne) {
  const auto batch = TempFile("faults_batch.txt", "2020 5 23 13 女\n2020 13 1 1\n");
  const std::vector<std::vector<std::string>> commands = {
      {"--help"},
      {"--version"},
      {"chart", "--help"},
      {"chart", "2020", "5", "23", "13", "女"},
      {"chart", "2020", "5", "23", "13", "女", "--json"},
      {"chart", "2020", "5", "23", "13", "--list"},
      {"terms", "2020"},
      {"moons", "2020"},
      {"lunar", "2020", "5", "23"},
      {"pillars", "2020", "5", "23", "13", "--json"},
      // A batch with a bad line: the failed write outranks it.
      {"chart", "--batch", batch.string()},
      {"chart", "--batch", batch.string(), "--jobs", "3"},
  };
  const struct {
    Stdout out;
    const char* cause;
  } outputs[] = {{Stdout::DevFull, "No space left on device"},
                 {Stdout::Closed, "Bad file descriptor"}};
  for (const auto& args : commands) {
    for (const auto& output : outputs) {
      const ChildRun run = RunWithStdout(args, output.out);
      EXPECT_EQ(run.status, 1) << JoinArgs(args) << " → " << output.cause << ": " << run.err;
      EXPECT_TRUE(IsOneLine(run.err)) << JoinArgs(args) << ": " << run.err;
      EXPECT_NE(run.err.find(output.cause), std::string::npos) << JoinArgs(args) << ": " << run.err;
    }
  }
  std::filesystem::remove(batch);
}

TEST(CliOutputFaults, ABatchStopsAtTheFirstFailedWrite) {
  // Far more input than a pipe holds: a batch that went on charting would take it all.
  for (const char* jobs : {"1", "4"}) {
    const ChildRun run = RunWithStdout({"chart", "--batch", "-", "--jobs", jobs}, Stdout::DevFull,
                                       "2021 6 15 13 男\n", 200000);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(IsOneLine(run.err)) << run.err;
    EXPECT_FALSE(run.inputAllTaken) << "--jobs " << jobs;
  }
}

TEST(CliOutputFaults, AClosedStandardInputIsAnError) {
  std::vector<std::string> argv_storage{YAOYUAN_CLI, "chart", "--batch", "-"};
  std::vector<char*> argv;
  for (auto& a : argv_storage)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  int err[2];
  ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(err[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t k; (k = read(err[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(k));
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2) << text;
  EXPECT_TRUE(IsOneLine(text)) << text;
  EXPECT_NE(text.find("standard input"), std::string::npos) << text;
}

TEST(CliOutputFaults, HelpDocumentsTheExitStatuses) {
  const auto help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* text : {"Exit status", "0 success", "1 output or system failure", "2 bad input"})
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
}

TEST(CliBatchInput, ALineLongerThan4KiBIsAnErrorOfItsOwnAndTheBatchGoesOn) {
  const std::string good = "2021 6 15 13 男";
  // 4096 bytes is the longest line read; a CR before the LF is not part of the line.
  const std::string at4096 = good + std::string(4096 - good.size(), ' ');
  const std::string input = good + "\n" + std::string(10000, '7') + "\n" + at4096 + "\n" + at4096 +
                            "\r\n" + at4096 + "x\n" + std::string(100000, ' ') + "\n" +
                            good;  // the last line without a line end
  const auto run = RunCli({"chart", "--batch", "-"}, input);
  EXPECT_EQ(run.status, 2) << run.err;
  const auto lines = OutputLines(run.out);
  ASSERT_EQ(lines.size(), 7u) << run.out.substr(0, 500);
  const auto single = RunCli({"chart", "2021", "6", "15", "13", "男", "--json"});
  for (const std::size_t i : {0u, 2u, 3u, 6u})
    EXPECT_EQ(lines[i] + "\n", single.out) << "line " << i + 1;
  for (const std::size_t i : {1u, 4u, 5u}) {
    const auto object = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(object.at("line"), i + 1) << lines[i];
    EXPECT_NE(object.at("error").get<std::string>().find("4096"), std::string::npos) << lines[i];
  }
}

// An input that never ends its line (a device such as /dev/zero, a pipe of one endless line):
// the batch writes the lines before it and stops with one line and exit 2 once the line has
// gone on 1 MiB past the limit, instead of reading for ever. A line that ends within that is
// an error line of its own, and the batch goes on.
TEST(CliBatchInput, ALineThatNeverEndsStopsTheBatchAfterTheLinesBeforeIt) {
  const std::string good = "2021 6 15 13 男";
  const auto single = RunCli({"chart", "2021", "6", "15", "13", "男", "--json"});
  const std::string cli = YAOYUAN_CLI;
  // A tool that read for ever is stopped after two minutes (status 124).
  const auto bounded = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"120", cli});
    return args;
  };
  struct Case {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    std::string input;
    std::size_t charts;     // JSON lines of good moments
    long errors;            // error lines
    const char* stoppedAt;  // "line N" in the message, or nullptr when the batch goes on
  };
  const std::string endless = good + "\n" + std::string(3 << 20, 'x') + "\n" + good + "\n";
  const std::string justEnds =
      good + "\n" + std::string((1 << 20) + 4096, 'x') + "\n" + good + "\n";
  const Case cases[] = {
      {"/dev/zero named", "/usr/bin/timeout", bounded({"chart", "--batch", "/dev/zero"}), "", 0, 0,
       "line 1"},
      {"/dev/zero as standard input",
       "/usr/bin/timeout",
       {"120", "/bin/sh", "-c", "exec \"$0\" chart --batch - --jobs 4 </dev/zero", cli},
       "",
       0,
       0,
       "line 1"},
      {"3 MiB without a line end, one thread",
       cli,
       {"chart", "--batch", "-", "--jobs", "1"},
       endless,
       1,
       0,
       "line 2"},
      {"3 MiB without a line end, four threads",
       cli,
       {"chart", "--batch", "-", "--jobs", "4"},
       endless,
       1,
       0,
       "line 2"},
      {"1 MiB past the limit, then a line end",
       cli,
       {"chart", "--batch", "-"},
       justEnds,
       2,
       1,
       nullptr},
  };
  for (const Case& c : cases) {
    const auto run = yaoyuan::testing::RunProgram(c.program, c.args, c.input);
    EXPECT_EQ(run.status, 2) << c.name << ": " << run.err;
    std::size_t charts = 0;
    long errors = 0;
    for (const std::string& line : OutputLines(run.out)) {
      if (line + "\n" == single.out) {
        ++charts;
      } else {
        ++errors;
        EXPECT_EQ(nlohmann::json::parse(line).at("line"), 2) << c.name << ": " << line;
      }
    }
    EXPECT_EQ(charts, c.charts) << c.name;
    EXPECT_EQ(errors, c.errors) << c.name;
    if (c.stoppedAt != nullptr) {
      EXPECT_TRUE(IsOneLine(run.err)) << c.name << ": " << run.err;
      EXPECT_NE(run.err.find(c.stoppedAt), std::string::npos) << c.name << ": " << run.err;
      EXPECT_NE(run.err.find("no line end"), std::string::npos) << c.name << ": " << run.err;
    } else {
      EXPECT_EQ(run.err, "") << c.name;
    }
  }
}

// Peak memory of the tool on hostile input, against a baseline run of one line: the
// sanitizers' shadow memory makes absolute figures meaningless there.
class CliBatchMemory : public ::testing::Test {
 protected:
  static long Baseline() {
    static const long peak =
        RunWithStdout({"chart", "--batch", "-"}, Stdout::DevNull, "2021 6 15 13 男\n").peakKiB;
    return peak;
  }
  static void ExpectBounded(const ChildRun& run, const std::string& what) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Each thread keeps its own allocator caches and quarantine there.
    EXPECT_LT(run.peakKiB - Baseline(), 32 * 1024) << what << ": peak " << run.peakKiB << " KiB";
#else
    EXPECT_LT(run.peakKiB, 25 * 1024) << what << ": peak " << run.peakKiB << " KiB";
    EXPECT_LT(run.peakKiB - Baseline(), 16 * 1024) << what << ": peak " << run.peakKiB << " KiB";
#endif
  }
};

TEST_F(CliBatchMemory, StaysBoundedOnZerosRandomBytesAHugeLineAndManyLines) {
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer keeps freed blocks in a quarantine of 256 MiB: a small one keeps the
  // figures about the program.
  const char* given = std::getenv("ASAN_OPTIONS");
  const std::string options = std::string(given ? given : "") + ":quarantine_size_mb=4";
  setenv("ASAN_OPTIONS", options.c_str(), 1);
#endif
  std::string zeros(1 << 20, '\0');
  std::string random(1 << 20, '\0');
  std::mt19937 generator(18);
  for (char& c : random)
    c = static_cast<char>(generator());
  const std::string spaces(1 << 20, ' ');
  // Mostly bad lines, which cost little to answer, and a chart now and then.
  std::string lines;
  while (lines.size() < (1 << 20)) {
    lines += "2021 6 15 13 男\n";
    for (int i = 0; i < 99; ++i)
      lines += i % 2 ? "\n" : "1 2\n";
  }
  const struct {
    const char* name;
    const std::string& chunk;
    long repeat;
    int status;
  } cases[] = {
      {"64 MiB of zero bytes", zeros, 64, 2},
      {"32 MiB of random bytes", random, 32, 2},
      {"one line of 64 MiB", spaces, 64, 2},
      {"a million lines", lines, 4, 2},
  };
  for (const auto& c : cases) {
    for (const char* jobs : {"1", "8"}) {
      const ChildRun run = RunWithStdout({"chart", "--batch", "-", "--jobs", jobs}, Stdout::DevNull,
                                         c.chunk, c.repeat);
      EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
      ExpectBounded(run, std::string(c.name) + ", --jobs " + jobs);
    }
  }
}

TEST(CliBatchJobs, AnyNumberOfThreadsGivesTheLinesOfOneThreadInOrder) {
  std::mt19937 generator(7);
  std::uniform_int_distribution<int> years(-999, 9999), months(1, 13), days(1, 31), hours(0, 25);
  std::string input;
  for (int i = 0; i < 1500; ++i) {
    input += std::to_string(years(generator)) + " " + std::to_string(months(generator)) + " " +
             std::to_string(days(generator)) + " " + std::to_string(hours(generator)) +
             (i % 3 == 0   ? " 男"
              : i % 3 == 1 ? " 女"
                           : "") +
             "\n";
    if (i % 200 == 0) input += std::string(5000, 'x') + "\n";
  }
  const auto one = RunCli({"chart", "--batch", "-", "--jobs", "1"}, input);
  ASSERT_EQ(one.status, 2) << one.err;  // months 13 and hours 25 are bad lines
  ASSERT_EQ(OutputLines(one.out).size(), 1508u);
  for (const char* jobs : {"2", "3", "8", "16"}) {
    const auto many = RunCli({"chart", "--batch", "-", "--jobs", jobs}, input);
    EXPECT_EQ(many.status, one.status) << "--jobs " << jobs;
    EXPECT_TRUE(many.out == one.out) << "--jobs " << jobs;
  }
  const auto byDefault = RunCli({"chart", "--batch", "-"}, input);
  EXPECT_TRUE(byDefault.out == one.out);
}

TEST(CliBatchJobs, JobsIsAPositiveCountAndOnlyForABatch) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"chart", "--batch", "-", "--jobs", "0"},
           {"chart", "--batch", "-", "--jobs", "-1"},
           {"chart", "--batch", "-", "--jobs", "x"},
           {"chart", "2021", "6", "15", "13", "--jobs", "2"},
       }) {
    const auto run = RunCli(args, "2021 6 15 13\n");
    EXPECT_EQ(run.status, 2) << JoinArgs(args);
    EXPECT_TRUE(run.out.empty()) << JoinArgs(args);
    EXPECT_TRUE(IsOneLine(run.err)) << JoinArgs(args) << ": " << run.err;
  }
}

// The writer against nlohmann::json's dump() of the same object, the bytes the chart's JSON
// had before it was written directly.
TEST(JsonWriter, WritesTheBytesOfNlohmannDump) {
  std::vector<std::string> texts = {
      "",
      "plain",
      "quote \" backslash \\ slash /",
      "controls \b\f\n\r\t \x01\x1f\x7f",
      std::string("nul \0 inside", 12),
      "命宫:巳 身宫:酉\n闰四月初一",
      "\xF0\x9F\x98\x80 four bytes",
      "bad \xFF byte",
      "cut \xE5\x91",
  };
  // Texts longer than the writer gathers at once, and documents longer than that.
  std::string mixed;
  for (int i = 0; i < 150; ++i)
    mixed += "命宫 \"\\\n\x01\xFF";
  const std::string longer[] = {std::string(5000, 'x'), mixed, std::string(1000, '\n')};
  texts.insert(texts.end(), std::begin(longer), std::end(longer));
  for (const auto& text : texts) {
    nlohmann::ordered_json tree;
    tree["text"] = text;
    tree["list"] = {text, "b"};
    tree["n"] = -123456789012LL;
    tree["yes"] = true;
    tree["no"] = false;
    tree["empty"] = nlohmann::ordered_json::object();
    tree["none"] = nlohmann::ordered_json::array();
    std::string out;
    yaoyuan::cli::JsonWriter json(out);
    json.BeginObject()
        .Member("text", text)
        .Key("list")
        .StringArray(std::vector<std::string>{text, "b"})
        .Member("n", -123456789012LL)
        .Member("yes", true)
        .Member("no", false)
        .Key("empty")
        .BeginObject()
        .EndObject()
        .Key("none")
        .BeginArray()
        .EndArray()
        .EndObject();
    EXPECT_EQ(out, tree.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) << text;
    // --ascii: the same text escaped gives dump()'s ensure_ascii bytes.
    yaoyuan::cli::EscapeNonAscii(out);
    EXPECT_EQ(out, tree.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace)) << text;
  }
  // Only the part from `start` on is escaped: the lines a batch has written before stay.
  std::string lines = "{\"a\":\"命\"}\n{\"b\":\"宫\xF0\x9F\x98\x80\"}\n";
  const std::size_t second = lines.find('\n') + 1;
  yaoyuan::cli::EscapeNonAscii(lines, second);
  EXPECT_EQ(lines, "{\"a\":\"命\"}\n{\"b\":\"\\u5bab\\ud83d\\ude00\"}\n");
}

}  // namespace
