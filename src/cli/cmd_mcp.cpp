// SPDX-License-Identifier: MIT
// yaoyuan-cli mcp [--allow-book-writes] [--book FILE]: the program as a Model Context Protocol
// server on standard input and output, for an AI assistant that starts it (docs/mcp.md).
#include <CLI/CLI.hpp>
#include <signal.h>
#include <unistd.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "cli/common.hpp"
#include "cli/json_writer.hpp"
#include "cli/mcp/session.hpp"
#include "cli/mcp/tools.hpp"
#include "cli/output.hpp"
#include "cli/shared_options.hpp"

namespace yaoyuan::cli {

namespace {

struct McpArgs {
  bool allowBookWrites = false;
  std::string book;
  // --calendar and --script: the defaults of the tools; --ascii: every message in ASCII.
  SharedOptions shared;
  CLI::App* cmd = nullptr;
};

// A line for standard error, which carries the server's log; written whole with one write(2).
void Log(std::string line) {
  line = "yaoyuan-cli mcp: " + line + "\n";
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
}

// One thread reads and answers, in the order the messages came. A second thread to read would
// see a cancellation sooner, but handing each message over costs two context switches, which
// on a busy machine is most of a round trip; the lines already read are looked through for
// cancellations before each answer instead.
void Serve(const McpArgs& args) {
  // A client that has gone away is a failed write (reported, exit status 1), not a signal.
  ::signal(SIGPIPE, SIG_IGN);
  mcp::ToolSettings settings{args.allowBookWrites, args.book, {}};
  if (args.cmd->get_option("--calendar")->count() > 0) {
    settings.defaults.emplace_back("calendar", "--calendar=" + std::string(CalendarModelName(
                                                                 args.shared.calendar)));
  }
  if (args.cmd->get_option("--script")->count() > 0) {
    settings.defaults.emplace_back(
        "script", "--script=" + std::string(text::ScriptName(args.shared.script)));
  }
  mcp::ToolCatalogue tools(std::move(settings));
  mcp::Cancellations cancellations;
  mcp::Session session(tools, cancellations);
  mcp::LineReader reader(
      [](char* buffer, std::size_t size) {
        return static_cast<long>(::read(STDIN_FILENO, buffer, size));
      },
      mcp::kMaxMessage);
  struct Message {
    mcp::LineKind kind;
    std::string text;
  };
  std::deque<Message> pending;
  const auto take = [&] {
    Message message;
    message.kind = reader.Next(message.text);
    if (message.kind == mcp::LineKind::kTooLong) Log("a message longer than 1 MiB was dropped");
    if (message.kind == mcp::LineKind::kLine) cancellations.Note(message.text);
    pending.push_back(std::move(message));
  };
  for (;;) {
    if (pending.empty()) take();
    // The lines of the chunk read so far, without waiting for more (at most a chunk's worth).
    while (reader.HasLine())
      take();
    const Message message = std::move(pending.front());
    pending.pop_front();
    if (message.kind == mcp::LineKind::kEnd) break;
    std::string answer = message.kind == mcp::LineKind::kTooLong ? mcp::Session::TooLong()
                                                                 : session.Answer(message.text);
    if (!answer.empty()) {
      if (args.shared.ascii) EscapeNonAscii(answer);
      answer += '\n';
      StandardOutput::Write(answer);
    }
    if (pending.empty()) StandardOutput::Flush();
  }
  StandardOutput::Flush();
}

}  // namespace

void AddMcpCommand(CLI::App& app) {
  auto args = std::make_shared<McpArgs>();
  CLI::App* cmd = app.add_subcommand(
      "mcp",
      "Serve the charts to an AI assistant: a Model Context Protocol server on standard input "
      "and output (JSON-RPC, one message a line) whose tools run the other commands "
      "(cast_chart, four_pillars, lunar_date …); its log on standard error");
  cmd->add_flag("--allow-book-writes", args->allowBookWrites,
                "Also offer book_add, which adds entries to the chart book");
  cmd->add_option("--book", args->book,
                  "The chart book the book tools read (default "
                  "$XDG_DATA_HOME/yaoyuan/charts.sqlite)")
      ->type_name("FILE");
  AddSharedOptions(*cmd, args->shared);
  args->cmd = cmd;
  cmd->callback([args]() { Serve(*args); });
}

}  // namespace yaoyuan::cli
