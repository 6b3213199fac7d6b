// SPDX-License-Identifier: MIT
// Files written whole: the one way the programs put an output file (a picture, an export) on
// disk. The content goes to a new file in the target's folder, which is written, synced and
// closed with every call checked, then renamed over the target, so that the target is the old
// file or the whole new one, never a part, and a failure leaves no temporary file behind.
// POSIX only, no Qt and no part of the core, so that the tool and the window (through the
// renderer's WriteChartFile) share it; the tool also checks the book's path with CheckLinks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace yaoyuan::files {

// Why a file cannot be written.
enum class WriteError {
  kNone,
  // Bad input: no name; a folder, a device, a FIFO, a socket, or a symbolic link to one of
  // those or to nothing; a folder that does not exist.
  kBadPath,
  // A symbolic link in a shared folder (sticky and writable by all, as /tmp) that belongs
  // neither to the user (the effective uid) nor to the folder's owner: another user may have
  // planted it to have the program replace a file of theirs choosing. The rule is the one of
  // Linux's fs.protected_symlinks, which never applies here because the links are followed
  // by the program rather than by the kernel.
  kForeignLink,
  // The system failed: permission denied, a full disk, an I/O error …
  kFailed,
};

struct WriteResult {
  WriteError error = WriteError::kNone;
  std::string message;  // when error is not kNone: the reason, one line ("it is a folder")
  bool ok() const { return error == WriteError::kNone; }
};

// Whether `bytes` could be written to `path` by WriteWhole: the checks of the path alone
// (its links, its kind, its folder), to refuse a path before the content is made.
WriteResult CheckWritable(const std::string& path);

// Writes `bytes` as the whole content of the file at `path`. The file must be a new or an
// existing regular file; a symbolic link to a regular file is written through (its target is
// replaced), except a foreign link in a shared folder (WriteError::kForeignLink). An existing
// target keeps its permissions unless `mode` is given; a new one gets `mode`, or those the
// user's umask gives.
WriteResult WriteWhole(const std::string& path, std::string_view bytes,
                       std::optional<mode_t> mode = std::nullopt);

// The rule of foreign links alone, for a file that another library opens by name (the book's
// SQLite database follows links itself): every link `path` goes through, checked.
WriteResult CheckLinks(const std::string& path);

}  // namespace yaoyuan::files
