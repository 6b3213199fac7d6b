// SPDX-License-Identifier: MIT
// A whole short run of the command-line tool, from the start of the process to its exit:
// `yaoyuan-cli terms 2020` (the loader, the libraries' start, the command line, 24 solar terms
// and their output), beside /bin/true, the least any program costs on the machine. Real time
// is spawn to reaped exit; the counter cpu_ms is the process's own CPU time (user and system,
// its loading by the kernel included), per run.
//
// The program is run from a copy in a private folder, as an installed program is: a file the
// linker has just written sits in the page cache in smaller pieces, and starts measurably
// slower.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A copy of yaoyuan-cli, made once for the whole run and removed at its end.
const std::string& InstalledCli() {
  static const std::string path = [] {
    std::string folder = (std::filesystem::temp_directory_path() / "yaoyuan-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    const std::string file = folder + "/yaoyuan-cli";
    std::filesystem::copy_file(YAOYUAN_CLI, file);
    std::atexit(
        [] { std::filesystem::remove_all(std::filesystem::path(InstalledCli()).parent_path()); });
    return file;
  }();
  return path;
}

// Runs the program to its end with standard output to /dev/null; returns its CPU time in
// seconds, or a negative number when it could not be run or failed.
double RunOnce(std::vector<std::string> args, const posix_spawn_file_actions_t& actions) {
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void Spawn(benchmark::State& state, const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  double cpu = 0;
  for (auto _ : state) {
    const double run = RunOnce(args, actions);
    if (run < 0) {
      state.SkipWithError("the program could not be run, or failed");
      break;
    }
    cpu += run;
  }
  posix_spawn_file_actions_destroy(&actions);
  state.counters["cpu_ms"] =
      benchmark::Counter(cpu * 1e3 / double(state.iterations() > 0 ? state.iterations() : 1));
}

void BM_StartTrue(benchmark::State& state) {
  Spawn(state, {"/bin/true"});
}
BENCHMARK(BM_StartTrue)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_StartCliTerms(benchmark::State& state) {
  Spawn(state, {InstalledCli(), "terms", "2020"});
}
BENCHMARK(BM_StartCliTerms)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
