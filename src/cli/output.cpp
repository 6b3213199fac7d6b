// SPDX-License-Identifier: MIT
#include "cli/output.hpp"

#include "cli/common.hpp"

#include <fcntl.h>
#include <limits.h>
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

// The folder part of a path ("." for a bare name) and the name part.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a path names once its symbolic links are followed (at most 40 of them, as the
// kernel allows), with its status; `exists` false when nothing is there.
struct Target {
  std::string path;
  bool exists = false;
  bool throughLink = false;
  struct stat info {};
};

Target Resolve(std::string_view option, const std::string& path) {
  Target target;
  target.path = path;
  for (int hops = 0;; ++hops) {
    if (::lstat(target.path.c_str(), &target.info) != 0) {
      if (errno != ENOENT) {
        throw UsageError(std::string(option) + ": cannot write " + QuoteArg(path) + ": " +
                         std::generic_category().message(errno));
      }
      target.exists = false;
      return target;
    }
    target.exists = true;
    if (!S_ISLNK(target.info.st_mode)) return target;
    if (hops == 40) {
      throw UsageError(std::string(option) + ": cannot write " + QuoteArg(path) +
                       ": too many levels of symbolic links");
    }
    char link[PATH_MAX];
    const ssize_t n = ::readlink(target.path.c_str(), link, sizeof link - 1);
    if (n < 0) {
      throw UsageError(std::string(option) + ": cannot write " + QuoteArg(path) + ": " +
                       std::generic_category().message(errno));
    }
    const std::string next(link, static_cast<std::size_t>(n));
    target.path = next.starts_with('/') ? next : FolderOf(target.path) + "/" + next;
    target.throughLink = true;
  }
}

// Why a file that is there cannot be replaced by a regular file, or "".
std::string NotRegular(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return "";
  if (S_ISDIR(info.st_mode)) return "it is a folder";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device, not a regular file";
  if (S_ISFIFO(info.st_mode)) return "it is a FIFO, not a regular file";
  if (S_ISSOCK(info.st_mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

// Writes all of `bytes` to fd; the errno of the failure, or 0.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace

namespace {

// The file `path` resolves to, checked: a regular file or nothing in an existing folder.
Target CheckedTarget(std::string_view option, const std::string& path) {
  const auto refuse = [&](const std::string& why) {
    return UsageError(std::string(option) + ": cannot write " + QuoteArg(path) + ": " + why);
  };
  if (path.empty()) throw refuse("no file name");
  Target target = Resolve(option, path);
  if (target.exists) {
    const std::string why = NotRegular(target.info);
    if (!why.empty()) {
      throw refuse(target.throughLink
                       ? "it is a symbolic link to " + QuoteArg(target.path) + ", and " + why
                       : why);
    }
  } else if (target.throughLink) {
    throw refuse("it is a symbolic link to " + QuoteArg(target.path) + ", which does not exist");
  }
  const std::string folder = FolderOf(target.path);
  struct stat folderInfo {};
  if (::stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode)) {
    throw refuse("the folder " + QuoteArg(folder) + " does not exist");
  }
  return target;
}

}  // namespace

void CheckRegularFile(std::string_view option, const std::string& path) {
  CheckedTarget(option, path);
}

void WriteRegularFile(std::string_view option, const std::string& path, std::string_view bytes) {
  const auto refuse = [&](const std::string& why) {
    return UsageError(std::string(option) + ": cannot write " + QuoteArg(path) + ": " + why);
  };
  const Target target = CheckedTarget(option, path);
  const std::string folder = FolderOf(target.path);
  struct stat folderInfo {};
  if (::stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode)) {
    throw refuse("the folder " + QuoteArg(folder) + " does not exist");
  }

  std::string temporary = folder + "/.yaoyuan-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  // A folder the file cannot be made in is a bad path, like a missing folder; a write that
  // fails once the file is made is an output failure.
  if (fd < 0) throw refuse(std::generic_category().message(errno));
  const auto fail = [&](int error) {
    ::unlink(temporary.c_str());
    return SystemFailureOf(std::string(option) + ": cannot write " + QuoteArg(path), error);
  };
  // A new file gets the permissions the user's umask gives; a replaced one keeps its own.
  mode_t mode = 0;
  if (target.exists) {
    mode = target.info.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  int error = WriteAll(fd, bytes);
  if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
  // A full disk may only show when the data reach it.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) throw fail(error);
  // What is at the target now must still be a regular file, or nothing.
  struct stat now {};
  if (::lstat(target.path.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
    ::unlink(temporary.c_str());
    throw refuse(NotRegular(now));
  }
  if (::rename(temporary.c_str(), target.path.c_str()) != 0) throw fail(errno);
}

namespace {

// The permissions a file written at the target gets: the target's own, or those the user's
// umask gives a new file.
mode_t ModeFor(const Target& target) {
  if (target.exists) return target.info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

ReplacementFile::ReplacementFile(std::string_view option, const std::string& path)
    : option_(option), path_(path) {
  const Target target = CheckedTarget(option, path);
  target_ = target.path;
  mode_ = ModeFor(target);
  temporary_ = FolderOf(target_) + "/.yaoyuan-XXXXXX";
  const int fd = ::mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    temporary_.clear();
    throw UsageError(option_ + ": cannot write " + QuoteArg(path_) + ": " +
                     std::generic_category().message(error));
  }
  ::close(fd);
}

ReplacementFile::~ReplacementFile() {
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void ReplacementFile::Commit() {
  const auto fail = [&](int error) {
    return SystemFailureOf(option_ + ": cannot write " + QuoteArg(path_), error);
  };
  if (::chmod(temporary_.c_str(), mode_) != 0) throw fail(errno);
  struct stat now {};
  if (::lstat(target_.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
    throw UsageError(option_ + ": cannot write " + QuoteArg(path_) + ": " + NotRegular(now));
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) throw fail(errno);
  committed_ = true;
}

}  // namespace yaoyuan::cli
