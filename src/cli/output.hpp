// SPDX-License-Identifier: MIT
// Standard output with every write checked. The tool writes its results through one buffer
// over file descriptor 1 (std::cout is pointed at it while the tool runs), so that a failed
// write is seen at once and reported with its cause.
#pragma once

#include <sys/types.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace yaoyuan::cli {

// An output or system failure (a failed write, a failed read of a batch, a file that could
// not be replaced): main prints "yaoyuan-cli: <message>" as one line on stderr and exits with
// 1. The message names the cause, e.g. "cannot write standard output: No space left on
// device".
struct SystemFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "<what>: <the text of errno value `error`>".
SystemFailure SystemFailureOf(std::string_view what, int error);

// Throws "<what>: <the text of errno value `error`>" for a file that could not be opened to
// be read (a batch, an import): as bad input (UsageError) when the path names nothing or
// nothing that reads as a file (ENOENT, ENOTDIR, ELOOP, ENAMETOOLONG, ENXIO), else as a file
// that could not be read (SystemFailure: permission denied, an I/O error, too many open
// files …).
[[noreturn]] void ThrowOpenFailure(std::string_view what, int error);

// Standard output while the tool runs. Writes are buffered and sent with write(2); the first
// failed write is remembered and every later Write or Flush throws SystemFailure for it.
// Only the thread that runs the command writes to it.
class StandardOutput {
 public:
  // Points std::cout at this buffer until the scope ends (RunCli holds one), and makes sure
  // that file descriptors 0, 1 and 2 are open, so that no file the tool opens takes their
  // place: a closed one is replaced by /dev/null opened the other way round, which gives
  // "Bad file descriptor" on use as a closed descriptor would.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::streambuf* previous_;
  };

  // Sends what the tool writes to standard output into `text` instead of file descriptor 1
  // until the scope ends: a run of the tool inside another program (the MCP server runs each
  // tool call so). Only the thread that runs the command holds one.
  class Capture {
   public:
    explicit Capture(std::string& text);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

   private:
    std::string* previous_;
  };

  static void Write(std::string_view bytes);
  // Sends what is buffered; throws SystemFailure when a write failed, now or before.
  static void Flush();
  // Whether a write has failed.
  static bool Failed();
};

// Whether standard input was closed when the tool started.
bool StandardInputWasClosed();

}  // namespace yaoyuan::cli

namespace yaoyuan::cli {

// Writes `bytes` as the whole content of the file at `path`, for the option `option` that
// named it (--png …; "" for an argument) through files::WriteWhole: the target is the old
// file or the whole new one, never a part. A path that is not a new or a regular file (a
// folder, a device such as /dev/null, a FIFO, a socket, a link to one of those or to nothing,
// a missing folder) is refused as a UsageError and left untouched; a foreign link in a shared
// folder, or a failed write (a folder the user may not write in, a full disk …), is a
// SystemFailure naming the cause. `mode` as for files::WriteWhole.
void WriteRegularFile(std::string_view option, const std::string& path, std::string_view bytes,
                      std::optional<mode_t> mode = std::nullopt);

// The checks of WriteRegularFile alone, to refuse a path before the content is made.
void CheckRegularFile(std::string_view option, const std::string& path);

// The rule of foreign links in shared folders alone (files::CheckLinks), for a file that
// another library opens by name: a SystemFailure when `path` goes through such a link.
void CheckLinksOfFile(std::string_view option, const std::string& path);

}  // namespace yaoyuan::cli
