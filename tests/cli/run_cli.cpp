// SPDX-License-Identifier: MIT
#include "cli/run_cli.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string_view>

// Starts a program with posix_spawn, joined to the test by three pipes, and collects its output
// and exit status. RunCli passes the tool's path to RunProgram, which builds the argument and
// environment arrays, spawns the child, then feeds stdin and drains stdout and stderr in one poll
// loop before reaping it. The remaining helpers work on the captured text or on the arguments.
extern char** environ;

namespace yaoyuan::testing {

CliRun RunCli(const std::vector<std::string>& args, const std::string& input,
              const std::vector<std::string>& environment) {
  return RunProgram(YAOYUAN_CLI, args, input, environment);
}

CliRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::string& input, const std::vector<std::string>& environment) {
  // A program that exits before it has read all of its input (one that refuses its arguments
  // at once) closes the pipe: the write then fails with EPIPE, handled below, instead of
  // killing the test with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> argv_storage{program};
  argv_storage.insert(argv_storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // Pointers are taken only once argv_storage is complete, because growing the vector would move
  // the strings and leave them dangling. env_storage below follows the same order.
  for (auto& a : argv_storage)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  // A given entry replaces an inherited one of the same name (getenv reads the first match,
  // so appending alone would leave the inherited value in force).
  const auto overridden = [&](std::string_view entry) {
    const std::string_view name = entry.substr(0, entry.find('='));
    for (const auto& given : environment) {
      if (std::string_view(given).substr(0, given.find('=')) == name) return true;
    }
    return false;
  };
  std::vector<std::string> env_storage;
  for (char** e = environ; *e != nullptr; ++e) {
    if (!overridden(*e)) env_storage.emplace_back(*e);
  }
  env_storage.insert(env_storage.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  for (auto& e : env_storage)
    envp.push_back(e.data());
  envp.push_back(nullptr);

  int in[2], out[2], err[2];
  // Close-on-exec keeps the child from inheriting the pipe ends themselves; only the copies made
  // by dup2 survive. Otherwise the child would hold the write end of its own stdin and never see
  // its end.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its copies of the child's ends, or reading out and err would never reach
  // end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (rc != 0) throw std::runtime_error(std::string("spawn failed: ") + std::strerror(rc));

  CliRun run;
  std::size_t written = 0;
  int in_fd = in[1];
  if (input.empty()) {
    close(in_fd);
    in_fd = -1;
  } else {
    // A blocking write of a large input could stall on a full pipe while the child stalls on its
    // own unread output.
    fcntl(in_fd, F_SETFL, O_NONBLOCK);
  }
  bool out_open = true, err_open = true;
  while (out_open || err_open || in_fd >= 0) {
    std::array<pollfd, 3> fds{};
    nfds_t n = 0;
    if (out_open) fds[n++] = {out[0], POLLIN, 0};
    if (err_open) fds[n++] = {err[0], POLLIN, 0};
    if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
    if (poll(fds.data(), n, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (nfds_t i = 0; i < n; ++i) {
      // Any event counts, not just POLLIN: a closed pipe may report only POLLHUP, and the read
      // below then returns 0 and ends that stream.
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == in_fd) {
        const ssize_t k = write(in_fd, input.data() + written, input.size() - written);
        if (k > 0) written += static_cast<std::size_t>(k);
        // A failed write ends the feeding but not the loop, so the output of a child that stopped
        // reading is still collected.
        if (k < 0 || written == input.size()) {
          close(in_fd);
          in_fd = -1;
        }
        continue;
      }
      char buffer[65536];
      const ssize_t k = read(fds[i].fd, buffer, sizeof buffer);
      if (k <= 0) {
        if (fds[i].fd == out[0])
          out_open = false;
        else
          err_open = false;
        continue;
      }
      (fds[i].fd == out[0] ? run.out : run.err).append(buffer, static_cast<std::size_t>(k));
    }
  }
  close(out[0]);
  close(err[0]);
  int status = 0;
  // Reaping comes after both streams have ended, since a child blocked on a full pipe would never
  // exit.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by SIGKILL, signal 9, gives 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

std::vector<std::string> OutputLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

std::string JoinArgs(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& a : args)
    text += (text.empty() ? "" : " ") + a;
  return text;
}

bool CliDrawsPictures() {
  // The static result means the probe runs once per test process.
  static const bool draws = [] {
    const CliRun run = RunCli({"chart", "2020", "5", "23", "13", "--png", ""});
    return run.err.find("built without pictures") == std::string::npos;
  }();
  return draws;
}

}  // namespace yaoyuan::testing
