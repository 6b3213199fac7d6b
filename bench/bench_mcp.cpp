// SPDX-License-Identifier: MIT
// The MCP server through its pipes, as an assistant drives it: a cast_chart call from the
// request written to the whole answer read (the server already started and initialized), and
// the start of `yaoyuan-cli mcp` to its answer to initialize (spawn to the answer's line
// break; the exit afterwards is not timed).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

extern char** environ;

namespace {

constexpr std::string_view kInitialize =
    R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25",)"
    R"("capabilities":{},"clientInfo":{"name":"bench","version":"1"}}})"
    "\n";

// A server with its standard input and output on pipes.
class Server {
 public:
  Server() {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(YAOYUAN_CLI), const_cast<char*>("mcp"), nullptr};
    if (posix_spawn(&pid_, YAOYUAN_CLI, &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~Server() {
    close(to_);
    close(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Writes one request and reads its answer, one line; false when the pipe failed.
  bool Ask(std::string_view request) {
    while (!request.empty()) {
      const ssize_t n = write(to_, request.data(), request.size());
      if (n <= 0) return false;
      request.remove_prefix(static_cast<std::size_t>(n));
    }
    for (;;) {
      const std::size_t newline = pending_.find('\n');
      if (newline != std::string::npos) {
        pending_.erase(0, newline + 1);
        return true;
      }
      char buffer[1 << 16];
      const ssize_t n = read(from_, buffer, sizeof buffer);
      if (n <= 0) return false;
      pending_.append(buffer, static_cast<std::size_t>(n));
    }
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string pending_;
};

void BM_McpCastChartRoundTrip(benchmark::State& state) {
  signal(SIGPIPE, SIG_IGN);
  Server server;
  if (!server.Ask(kInitialize)) {
    state.SkipWithError("the server did not answer initialize");
    return;
  }
  const std::string request =
      R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"cast_chart",)"
      R"("arguments":{"year":1990,"month":5,"day":17,"time":"14:30","sex":"男",)"
      R"("tz":"Asia/Shanghai","longitude":121.47}}})"
      "\n";
  for (auto _ : state) {
    if (!server.Ask(request)) {
      state.SkipWithError("the server stopped answering");
      break;
    }
  }
}
BENCHMARK(BM_McpCastChartRoundTrip)->Iterations(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_McpStartToInitialize(benchmark::State& state) {
  signal(SIGPIPE, SIG_IGN);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Server server;
    if (!server.Ask(kInitialize)) {
      state.SkipWithError("the server did not answer initialize");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_McpStartToInitialize)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
