// SPDX-License-Identifier: MIT
#include "files/whole_file.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace yaoyuan::files {

namespace {

// The most links a path may go through, as the kernel allows.
constexpr int kMaxLinks = 40;

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

WriteResult Fail(WriteError error, std::string message) {
  return {error, std::move(message)};
}

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a path names once its symbolic links are followed, with its status; `exists`
// false when nothing is there.
struct Target {
  std::string path;
  bool exists = false;
  bool throughLink = false;
  struct stat info {};
};

// A link at `link` (its status `info`) that may not be followed, or "".
std::string ForeignLink(const std::string& link, const struct stat& info) {
  const std::string folder = FolderOf(link);
  struct stat folderInfo {};
  if (::stat(folder.c_str(), &folderInfo) != 0) return "";
  const bool shared = (folderInfo.st_mode & S_ISVTX) != 0 && (folderInfo.st_mode & S_IWOTH) != 0;
  if (!shared || info.st_uid == ::geteuid() || info.st_uid == folderInfo.st_uid) return "";
  return "a symbolic link of another user (uid " + std::to_string(info.st_uid) +
         ") in the shared folder " + Quoted(folder) + " is not followed";
}

// A path that names nothing a file can be made at is bad input; a folder the user may not
// search (EACCES) or an I/O error is a failure to write.
WriteError BadPathOr(int error) {
  return error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG ? WriteError::kBadPath
                                                                     : WriteError::kFailed;
}

WriteResult Resolve(const std::string& path, Target& target) {
  target.path = path;
  for (int hops = 0;; ++hops) {
    if (::lstat(target.path.c_str(), &target.info) != 0) {
      if (errno != ENOENT) return Fail(BadPathOr(errno), ErrorText(errno));
      target.exists = false;
      return {};
    }
    target.exists = true;
    if (!S_ISLNK(target.info.st_mode)) return {};
    if (std::string why = ForeignLink(target.path, target.info); !why.empty()) {
      return Fail(WriteError::kForeignLink, std::move(why));
    }
    if (hops == kMaxLinks) return Fail(WriteError::kBadPath, "too many levels of symbolic links");
    char link[PATH_MAX];
    const ssize_t n = ::readlink(target.path.c_str(), link, sizeof link - 1);
    if (n < 0) return Fail(BadPathOr(errno), ErrorText(errno));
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

// The file `path` resolves to, checked: a regular file or nothing in an existing folder.
WriteResult CheckedTarget(const std::string& path, Target& target) {
  if (path.empty()) return Fail(WriteError::kBadPath, "no file name");
  if (WriteResult resolved = Resolve(path, target); !resolved.ok()) return resolved;
  if (target.exists) {
    const std::string why = NotRegular(target.info);
    if (!why.empty()) {
      return Fail(WriteError::kBadPath,
                  target.throughLink
                      ? "it is a symbolic link to " + Quoted(target.path) + ", and " + why
                      : why);
    }
  } else if (target.throughLink) {
    return Fail(WriteError::kBadPath,
                "it is a symbolic link to " + Quoted(target.path) + ", which does not exist");
  }
  const std::string folder = FolderOf(target.path);
  struct stat folderInfo {};
  if (::stat(folder.c_str(), &folderInfo) != 0 && errno != ENOENT && errno != ENOTDIR) {
    return Fail(BadPathOr(errno), ErrorText(errno));
  }
  if (!S_ISDIR(folderInfo.st_mode)) {
    return Fail(WriteError::kBadPath, "the folder " + Quoted(folder) + " does not exist");
  }
  return {};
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

// The permissions of a new file: those the user's umask gives.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

WriteResult CheckWritable(const std::string& path) {
  Target target;
  return CheckedTarget(path, target);
}

WriteResult CheckLinks(const std::string& path) {
  Target target;
  return Resolve(path, target);
}

WriteResult WriteWhole(const std::string& path, std::string_view bytes,
                       std::optional<mode_t> mode) {
  Target target;
  if (WriteResult checked = CheckedTarget(path, target); !checked.ok()) return checked;
  if (!mode) mode = target.exists ? target.info.st_mode & 07777 : NewFileMode();

  std::string temporary = FolderOf(target.path) + "/.yaoyuan-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  // A folder the user may not write in is a failure to write, as a full disk is.
  if (fd < 0) return Fail(WriteError::kFailed, ErrorText(errno));
  int error = WriteAll(fd, bytes);
  if (error == 0 && ::fchmod(fd, *mode) != 0) error = errno;
  // A full disk may only show when the data reach it; and the rename below is durable only
  // for data already on the disk.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  const auto abandon = [&](WriteResult result) {
    ::unlink(temporary.c_str());
    return result;
  };
  if (error != 0) return abandon(Fail(WriteError::kFailed, ErrorText(error)));
  // What is at the target now must still be a regular file, or nothing (the rename would
  // replace a link itself, not follow it).
  struct stat now {};
  if (::lstat(target.path.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
    return abandon(Fail(WriteError::kBadPath, NotRegular(now)));
  }
  if (::rename(temporary.c_str(), target.path.c_str()) != 0) {
    return abandon(Fail(WriteError::kFailed, ErrorText(errno)));
  }
  return {};
}

}  // namespace yaoyuan::files
