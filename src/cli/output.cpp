// SPDX-License-Identifier: MIT
#include "cli/output.hpp"

#include "cli/common.hpp"
#include "files/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <streambuf>
#include <string>
#include <system_error>

namespace yaoyuan::cli {

namespace {

// A stream buffer over a file descriptor that remembers the first failed write.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

  int error() const { return error_; }
  // Forgets a failure and what is buffered (a new run of the tool in the same process).
  void Reset() {
    error_ = 0;
    setp(buffer_, buffer_ + sizeof buffer_);
  }

  // Sends the buffer; false once a write has failed (what is left is dropped).
  bool Drain() {
    const bool sent = Send(pbase(), pptr());
    setp(buffer_, buffer_ + sizeof buffer_);
    return sent;
  }

 protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  std::streamsize xsputn(const char* s, std::streamsize n) override {
    // A text at least the buffer's size (a batch's block of lines) is sent as it stands,
    // after what the buffer holds, without a copy.
    if (n >= static_cast<std::streamsize>(sizeof buffer_)) {
      if (!Drain() || !Send(s, s + n)) return 0;
      return n;
    }
    std::streamsize done = 0;
    while (done < n) {
      if (pptr() == epptr() && !Drain()) return done;
      const std::streamsize room = epptr() - pptr();
      const std::streamsize k = std::min(room, n - done);
      traits_type::copy(pptr(), s + done, static_cast<std::size_t>(k));
      pbump(static_cast<int>(k));
      done += k;
    }
    return done;
  }

  int sync() override { return Drain() ? 0 : -1; }

 public:
  // Where the bytes go instead of the descriptor, or nullptr.
  std::string* capture = nullptr;

 private:
  // Writes the bytes from p to end; false once a write has failed.
  bool Send(const char* p, const char* end) {
    if (capture != nullptr) {
      capture->append(p, end);
      return true;
    }
    while (error_ == 0 && p < end) {
      const ssize_t n = ::write(fd_, p, static_cast<std::size_t>(end - p));
      if (n < 0) {
        if (errno == EINTR) continue;
        error_ = errno;
      } else if (n == 0) {
        error_ = EIO;
      } else {
        p += n;
      }
    }
    return error_ == 0;
  }

  int fd_;
  int error_ = 0;
  char buffer_[1 << 16];
};

DescriptorBuffer& Buffer() {
  static DescriptorBuffer buffer(STDOUT_FILENO);
  return buffer;
}

bool standardInputClosed = false;

// Opens /dev/null on a closed descriptor, the other way round from its use.
bool ReopenClosed(int fd, int flags) {
  if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
  // The lowest free descriptor is taken, which is fd when the lower ones are open.
  const int opened = ::open("/dev/null", flags);
  if (opened >= 0 && opened != fd) {
    ::dup2(opened, fd);
    ::close(opened);
  }
  return true;
}

void Throw(int error) {
  throw SystemFailureOf("cannot write standard output", error);
}

}  // namespace

SystemFailure SystemFailureOf(std::string_view what, int error) {
  return SystemFailure(std::string(what) + ": " + std::generic_category().message(error));
}

void ThrowOpenFailure(std::string_view what, int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
    case ENXIO:  // a socket
      throw UsageError(std::string(what) + ": " + std::generic_category().message(error));
    default:
      throw SystemFailureOf(what, error);
  }
}

StandardOutput::Scope::Scope() {
  standardInputClosed = ReopenClosed(STDIN_FILENO, O_WRONLY | O_CLOEXEC) || standardInputClosed;
  ReopenClosed(STDOUT_FILENO, O_RDONLY | O_CLOEXEC);
  ReopenClosed(STDERR_FILENO, O_WRONLY | O_CLOEXEC);
  Buffer().Reset();
  previous_ = std::cout.rdbuf(&Buffer());
}

StandardOutput::Scope::~Scope() {
  Buffer().pubsync();
  std::cout.rdbuf(previous_);
}

StandardOutput::Capture::Capture(std::string& text) : previous_(Buffer().capture) {
  Buffer().pubsync();
  Buffer().capture = &text;
}

StandardOutput::Capture::~Capture() {
  Buffer().pubsync();
  Buffer().capture = previous_;
}

void StandardOutput::Write(std::string_view bytes) {
  DescriptorBuffer& buffer = Buffer();
  if (buffer.error() != 0) Throw(buffer.error());
  buffer.sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (buffer.error() != 0) Throw(buffer.error());
}

void StandardOutput::Flush() {
  DescriptorBuffer& buffer = Buffer();
  buffer.pubsync();
  if (buffer.error() != 0) Throw(buffer.error());
}

bool StandardOutput::Failed() {
  return Buffer().error() != 0;
}

bool StandardInputWasClosed() {
  return standardInputClosed;
}

namespace {

// A failure of files::WriteWhole or its checks as the tool reports it: a bad path is bad input,
// anything else an output or system failure.
[[noreturn]] void ThrowWriteFailure(std::string_view option, const std::string& path,
                                    const files::WriteResult& result) {
  std::string message = "cannot write " + QuoteArg(path) + ": " + result.message;
  if (!option.empty()) message = std::string(option) + ": " + message;
  if (result.error == files::WriteError::kBadPath) throw UsageError(message);
  throw SystemFailure(message);
}

}  // namespace

void CheckRegularFile(std::string_view option, const std::string& path) {
  if (const files::WriteResult checked = files::CheckWritable(path); !checked.ok()) {
    ThrowWriteFailure(option, path, checked);
  }
}

void WriteRegularFile(std::string_view option, const std::string& path, std::string_view bytes,
                      std::optional<mode_t> mode) {
  if (const files::WriteResult written = files::WriteWhole(path, bytes, mode); !written.ok()) {
    ThrowWriteFailure(option, path, written);
  }
}

void CheckLinksOfFile(std::string_view option, const std::string& path) {
  if (const files::WriteResult checked = files::CheckLinks(path); !checked.ok()) {
    ThrowWriteFailure(option, path, checked);
  }
}

}  // namespace yaoyuan::cli
