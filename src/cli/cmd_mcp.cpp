// SPDX-License-Identifier: MIT
// yaoyuan-cli mcp [--allow-book-writes] [--book FILE]: the program as a Model Context Protocol
// server on standard input and output, for an AI assistant that starts it (docs/mcp.md).
#include <CLI/CLI.hpp>
#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "cli/common.hpp"
#include "cli/mcp/session.hpp"
#include "cli/mcp/tools.hpp"
#include "cli/output.hpp"

namespace yaoyuan::cli {

namespace {

struct McpArgs {
  bool allowBookWrites = false;
  std::string book;
};

// A line for standard error, which carries the server's log; written whole with one write(2)
// so that it can come from either thread.
void Log(std::string line) {
  line = "yaoyuan-cli mcp: " + line + "\n";
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
}

// The lines read and not yet answered. The reader waits while they hold more than kMaxQueued
// bytes, so that memory stays bounded however fast the client sends.
class Inbox {
 public:
  struct Message {
    mcp::LineKind kind;
    std::string text;
  };

  void Push(Message message) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return bytes_ < kMaxQueued || closed_; });
    if (closed_) return;
    bytes_ += message.text.size();
    messages_.push_back(std::move(message));
    ready_.notify_one();
  }

  // The next message, and whether none is left behind it (the answers are then sent).
  Message Pop(bool& drained) {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return !messages_.empty(); });
    Message message = std::move(messages_.front());
    messages_.pop_front();
    bytes_ -= message.text.size();
    drained = messages_.empty();
    room_.notify_one();
    return message;
  }

  // The answering side has stopped: the reader stops waiting for room.
  void Close() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    room_.notify_all();
  }

 private:
  static constexpr std::size_t kMaxQueued = std::size_t{4} << 20;
  std::mutex mutex_;
  std::condition_variable ready_, room_;
  std::deque<Message> messages_;
  std::size_t bytes_ = 0;
  bool closed_ = false;
};

void Serve(const McpArgs& args) {
  // A client that has gone away is a failed write (reported, exit status 1), not a signal.
  ::signal(SIGPIPE, SIG_IGN);
  mcp::ToolCatalogue tools({args.allowBookWrites, args.book});
  auto cancellations = std::make_shared<mcp::Cancellations>();
  auto inbox = std::make_shared<Inbox>();
  // The reader owns its share of what it touches: when a failed write ends the server while
  // the reader still waits for input, it is left to the end of the process.
  std::thread reader([cancellations, inbox] {
    mcp::LineReader lines(
        [](char* buffer, std::size_t size) {
          return static_cast<long>(::read(STDIN_FILENO, buffer, size));
        },
        mcp::kMaxMessage);
    std::string line;
    for (;;) {
      const mcp::LineKind kind = lines.Next(line);
      if (kind == mcp::LineKind::kTooLong) Log("a message longer than 1 MiB was dropped");
      if (kind == mcp::LineKind::kLine) cancellations->Note(line);
      inbox->Push({kind, kind == mcp::LineKind::kLine ? line : std::string()});
      if (kind == mcp::LineKind::kEnd) return;
    }
  });
  mcp::Session session(tools, *cancellations);
  try {
    for (;;) {
      bool drained = false;
      const Inbox::Message message = inbox->Pop(drained);
      if (message.kind == mcp::LineKind::kEnd) break;
      std::string answer = message.kind == mcp::LineKind::kTooLong ? mcp::Session::TooLong()
                                                                   : session.Answer(message.text);
      if (!answer.empty()) {
        answer += '\n';
        StandardOutput::Write(answer);
      }
      if (drained) StandardOutput::Flush();
    }
    StandardOutput::Flush();
  } catch (...) {
    inbox->Close();
    reader.detach();
    throw;
  }
  reader.join();
}

}  // namespace

void AddMcpCommand(CLI::App& app) {
  auto args = std::make_shared<McpArgs>();
  CLI::App* cmd = app.add_subcommand(
      "mcp",
      "Serve the charts to an AI assistant: a Model Context Protocol server on standard input "
      "and output (JSON-RPC, one message a line), its tools the commands cast_chart, "
      "year_limits, lunar_date, civil_date, solar_terms, new_moons, four_pillars, solar_time, "
      "book_search and book_show; its log on standard error");
  cmd->add_flag("--allow-book-writes", args->allowBookWrites,
                "Also offer book_add, which adds entries to the chart book");
  cmd->add_option("--book", args->book,
                  "The chart book the book tools read (default "
                  "$XDG_DATA_HOME/yaoyuan/charts.sqlite)")
      ->type_name("FILE");
  cmd->callback([args]() { Serve(*args); });
}

}  // namespace yaoyuan::cli
