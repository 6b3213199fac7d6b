// SPDX-License-Identifier: MIT
// Files the tool writes (pictures, the book's export, the book itself) under faults: a write
// that fails part-way (a file-size limit, a full disk) leaves the old file and no temporary
// one; a symbolic link planted by another user in a shared folder is never followed; and
// every failure exits as --help says, 2 for a bad path, 1 for a file that cannot be written,
// with one line on stderr.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.hpp"

namespace {

namespace fs = std::filesystem;
using yaoyuan::testing::CliDrawsPictures;
using yaoyuan::testing::JoinArgs;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool IsOneLine(const std::string& text) {
  return !text.empty() && text.find('\n') == text.size() - 1;
}

bool IsRoot() {
  return geteuid() == 0;
}

uid_t NobodyUid() {
  const passwd* nobody = getpwnam("nobody");
  return nobody != nullptr ? nobody->pw_uid : 65534;
}

// How a run of the tool is set up.
struct RunSetup {
  bool asNobody = false;                 // as root: drop to the user nobody first
  rlim_t fileSizeLimit = RLIM_INFINITY;  // RLIMIT_FSIZE, with SIGXFSZ ignored
  std::string stdoutPath;                // standard output on this file (default: captured)
};

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs yaoyuan-cli with the arguments as the setup says, standard input on /dev/null.
Outcome RunTool(const std::vector<std::string>& args, const RunSetup& setup,
                const fs::path& scratch) {
  std::vector<std::string> storage{YAOYUAN_CLI};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : storage)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  const fs::path outPath = scratch / "stdout.txt", errPath = scratch / "stderr.txt";
  const int out = open(setup.stdoutPath.empty() ? outPath.c_str() : setup.stdoutPath.c_str(),
                       O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (out < 0 || err < 0 || in < 0) throw std::runtime_error("cannot open the outputs");
  const uid_t nobody = NobodyUid();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (setup.fileSizeLimit != RLIM_INFINITY) {
      const rlimit limit{setup.fileSizeLimit, setup.fileSizeLimit};
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(120);
    }
    if (setup.asNobody &&
        (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) {
      _exit(121);
    }
    execv(argv[0], argv.data());
    _exit(122);
  }
  close(in);
  close(out);
  close(err);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  Outcome outcome;
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (setup.stdoutPath.empty()) outcome.out = Read(outPath);
  outcome.err = Read(errPath);
  fs::remove(outPath);
  fs::remove(errPath);
  return outcome;
}

// The files left in a folder by a failed write: a temporary file the tool made there.
std::vector<std::string> Temporaries(const fs::path& folder) {
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".yaoyuan-")) left.push_back(entry.path());
  }
  return left;
}

// The writers of the tool: each writes one file at `path`.
struct Writer {
  const char* name;
  bool picture;  // needs the picture module
  std::vector<std::string> (*args)(const std::string& book, const std::string& path);
};
const Writer kWriters[] = {
    {"--png", true,
     [](const std::string&, const std::string& path) {
       return std::vector<std::string>{"chart", "2020", "5", "23", "13", "女", "--png", path};
     }},
    {"--svg", true,
     [](const std::string&, const std::string& path) {
       return std::vector<std::string>{"chart", "2020", "5", "23", "13", "女", "--svg", path};
     }},
    {"--pdf", true,
     [](const std::string&, const std::string& path) {
       return std::vector<std::string>{"chart", "2020", "5", "23", "13", "女", "--pdf", path};
     }},
    {"book export", false,
     [](const std::string& book, const std::string& path) {
       return std::vector<std::string>{"book", "--book", book, "--read-only", "export", path};
     }},
};

// A private folder (traversable by nobody) holding a book of one entry whose export is far
// larger than 4 KiB.
class FileFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("yaoyuan_file_faults_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    book_ = (folder_ / "book.sqlite").string();
    const Outcome added = RunTool({"book", "--book", book_, "add", "甲", "1990", "1", "1", "1",
                                   "--note", std::string(20000, 'n')},
                                  {}, folder_);
    ASSERT_EQ(added.status, 0) << added.err;
    fs::permissions(book_, fs::perms::others_read, fs::perm_options::add);
  }
  void TearDown() override {
    if (!mounted_.empty()) umount2(mounted_.c_str(), MNT_DETACH);
    fs::remove_all(folder_);
  }

  // Whether a writer can run in this build.
  static bool Runs(const Writer& writer) { return !writer.picture || CliDrawsPictures(); }

  fs::path folder_;
  std::string book_;
  std::string mounted_;
};

// A write that fails part-way, as a file-size limit makes it fail for any user: the old file
// is kept whole and the temporary one removed.
TEST_F(FileFaults, AWriteThatFailsPartWayKeepsTheOldFileAndLeavesNoTemporary) {
  const fs::path out = folder_ / "out";
  fs::create_directory(out);
  for (const Writer& writer : kWriters) {
    if (!Runs(writer)) continue;
    const fs::path target = out / "old.file";
    Write(target, "the old file");
    RunSetup setup;
    setup.fileSizeLimit = 4096;
    const auto args = writer.args(book_, target.string());
    const Outcome run = RunTool(args, setup, folder_);
    EXPECT_EQ(run.status, 1) << writer.name << ": " << run.err;
    EXPECT_TRUE(IsOneLine(run.err)) << writer.name << ": " << run.err;
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << writer.name << ": " << run.err;
    EXPECT_EQ(run.err.find("libpng"), std::string::npos) << writer.name << ": " << run.err;
    EXPECT_TRUE(Read(target) == "the old file")
        << writer.name << ": " << fs::file_size(target) << " bytes there";
    EXPECT_EQ(Temporaries(out), std::vector<std::string>{}) << writer.name;
    // Without the limit the same command replaces the file.
    const Outcome free = RunTool(args, {}, folder_);
    EXPECT_EQ(free.status, 0) << writer.name << ": " << free.err;
    EXPECT_GT(fs::file_size(target), 4096u) << writer.name;
  }
}

// A disk that is really full (a small tmpfs, which only root may mount): the same.
TEST_F(FileFaults, AFullDiskKeepsTheOldFileAndLeavesNoTemporary) {
  const fs::path small = folder_ / "small";
  fs::create_directory(small);
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << ")";
  }
  mounted_ = small.string();
  const fs::path target = small / "old.file";
  const fs::path filler = small / "filler";
  for (const Writer& writer : kWriters) {
    if (!Runs(writer)) continue;
    Write(target, "the old file");
    // Fill the disk, then give back 8 KiB: room for a part of the file, not for all of it.
    {
      const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      ASSERT_GE(fd, 0);
      const std::string block(4096, 'f');
      off_t size = 0;
      while (write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size()))
        size += static_cast<off_t>(block.size());
      ASSERT_EQ(ftruncate(fd, size > 8192 ? size - 8192 : 0), 0);
      close(fd);
    }
    const Outcome run = RunTool(writer.args(book_, target.string()), {}, folder_);
    EXPECT_EQ(run.status, 1) << writer.name << ": " << run.err;
    EXPECT_TRUE(IsOneLine(run.err)) << writer.name << ": " << run.err;
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos)
        << writer.name << ": " << run.err;
    EXPECT_EQ(run.err.find("libpng"), std::string::npos) << writer.name << ": " << run.err;
    EXPECT_TRUE(Read(target) == "the old file")
        << writer.name << ": " << fs::file_size(target) << " bytes there";
    EXPECT_EQ(Temporaries(small), std::vector<std::string>{}) << writer.name;
    fs::remove(filler);
  }
}

// The rule of fs.protected_symlinks for the links the tool follows itself: in a sticky folder
// writable by all, a link is followed only when it belongs to the user or to the folder's
// owner. Elsewhere a link to a regular file is written through.
TEST_F(FileFaults, LinksInSharedFoldersAreFollowedOnlyWhenTrusted) {
  const uid_t nobody = NobodyUid();
  const fs::path victims = folder_ / "victims";
  fs::create_directory(victims);
  struct Case {
    const char* name;
    bool sharedFolder;  // sticky and writable by all (else 0755)
    bool folderOfNobody;
    bool linkOfNobody;
    bool plainFile;  // a regular file rather than a link
    bool followed;
    bool needsRoot;  // to give a file to another user
  };
  const Case cases[] = {
      {"shared folder, link of another user", true, false, true, false, false, true},
      {"shared folder, link of the user", true, false, false, false, true, false},
      {"shared folder, link of the folder's owner", true, true, true, false, true, true},
      {"normal folder, link of another user", false, false, true, false, true, true},
      {"normal folder, link of the user", false, false, false, false, true, false},
      {"shared folder, plain file", true, false, false, true, true, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    if (c.needsRoot && !IsRoot()) continue;
    for (const Writer& writer : kWriters) {
      if (!Runs(writer)) continue;
      const std::string where = std::string(c.name) + ", " + writer.name;
      const fs::path shared = folder_ / ("folder" + std::to_string(++n));
      fs::create_directory(shared);
      fs::permissions(shared, c.sharedFolder ? fs::perms::all | fs::perms::sticky_bit
                                             : fs::perms::owner_all | fs::perms::group_read |
                                                   fs::perms::group_exec | fs::perms::others_read |
                                                   fs::perms::others_exec);
      if (c.folderOfNobody) {
        ASSERT_EQ(chown(shared.c_str(), nobody, static_cast<gid_t>(-1)), 0);
      }
      const fs::path victim = victims / ("victim" + std::to_string(n));
      Write(victim, "the victim");
      const fs::path path = shared / "out.file";
      if (c.plainFile) {
        Write(path, "the old file");
      } else {
        fs::create_symlink(victim, path);
        if (c.linkOfNobody) {
          ASSERT_EQ(lchown(path.c_str(), nobody, static_cast<gid_t>(-1)), 0) << where;
        }
      }
      const Outcome run = RunTool(writer.args(book_, path.string()), {}, folder_);
      const fs::path written = c.plainFile ? path : victim;
      if (c.followed) {
        EXPECT_EQ(run.status, 0) << where << ": " << run.err;
        EXPECT_GT(fs::file_size(written), 4096u) << where;
        if (!c.plainFile) {
          EXPECT_TRUE(fs::is_symlink(path)) << where;
        }
      } else {
        EXPECT_EQ(run.status, 1) << where << ": " << run.err;
        EXPECT_TRUE(IsOneLine(run.err)) << where << ": " << run.err;
        EXPECT_NE(run.err.find("shared folder"), std::string::npos) << where << ": " << run.err;
        EXPECT_TRUE(Read(victim) == "the victim")
            << where << ": " << fs::file_size(victim) << " bytes there";
        EXPECT_TRUE(fs::is_symlink(path)) << where;
      }
      EXPECT_EQ(Temporaries(shared), std::vector<std::string>{}) << where;
    }
    // The book itself, which SQLite opens through its links.
    if (!c.plainFile) {
      const fs::path shared = folder_ / ("book" + std::to_string(++n));
      fs::create_directory(shared);
      fs::permissions(
          shared, c.sharedFolder ? fs::perms::all | fs::perms::sticky_bit : fs::perms::owner_all);
      if (c.folderOfNobody) {
        ASSERT_EQ(chown(shared.c_str(), nobody, static_cast<gid_t>(-1)), 0);
      }
      const fs::path victim = victims / ("book" + std::to_string(n));
      Write(victim, "");  // an empty file is a new book
      const fs::path path = shared / "charts.sqlite";
      fs::create_symlink(victim, path);
      if (c.linkOfNobody) {
        ASSERT_EQ(lchown(path.c_str(), nobody, static_cast<gid_t>(-1)), 0);
      }
      const Outcome run = RunTool(
          {"book", "--book", path.string(), "add", "乙", "2000", "1", "1", "1"}, {}, folder_);
      if (c.followed) {
        EXPECT_EQ(run.status, 0) << c.name << ", the book: " << run.err;
        EXPECT_GT(fs::file_size(victim), 0u) << c.name << ", the book";
      } else {
        EXPECT_EQ(run.status, 1) << c.name << ", the book: " << run.err;
        EXPECT_TRUE(IsOneLine(run.err)) << c.name << ", the book: " << run.err;
        EXPECT_EQ(fs::file_size(victim), 0u) << c.name << ", the book";
      }
    }
  }
}

// Every command that takes a file, under every kind of bad path and failed write: the exit
// status --help gives (2 bad input, 1 a file that could not be written) and one line.
TEST_F(FileFaults, ExitStatusesFollowTheHelp) {
  const fs::path fifo = folder_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  // A folder the user may not write in: as root, one that nobody may not write in.
  const fs::path readOnly = folder_ / "read-only";
  fs::create_directory(readOnly);
  if (!IsRoot()) fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
  const bool asNobody = IsRoot();
  // A file the user may not read: as root, one that nobody may not read.
  const fs::path unreadable = folder_ / "unreadable.txt";
  Write(unreadable, "2020 5 23 13\n");
  fs::permissions(unreadable,
                  IsRoot() ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::none);
  const std::string missing = (folder_ / "missing.txt").string();
  const std::string folder = folder_.string();
  const std::string moment[] = {"chart", "2020", "5", "23", "13"};
  const auto chart = [&](const char* option, const std::string& path) {
    std::vector<std::string> args(std::begin(moment), std::end(moment));
    args.push_back(option);
    args.push_back(path);
    return args;
  };
  const auto book = [&](std::vector<std::string> rest) {
    std::vector<std::string> args{"book", "--book", book_, "--read-only"};
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
  };
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool picture;
    RunSetup setup;
    int status;
    const char* inMessage;
  };
  const RunSetup plain;
  RunSetup nobody;
  nobody.asNobody = asNobody;
  RunSetup full;
  full.stdoutPath = "/dev/full";
  const Case cases[] = {
      // Bad paths: bad input.
      {"--png onto a folder", chart("--png", folder), true, plain, 2, "folder"},
      {"--svg onto a folder", chart("--svg", folder), true, plain, 2, "folder"},
      {"--pdf onto a folder", chart("--pdf", folder), true, plain, 2, "folder"},
      {"--svg onto a FIFO", chart("--svg", fifo.string()), true, plain, 2, "FIFO"},
      {"--pdf onto /dev/full", chart("--pdf", "/dev/full"), true, plain, 2, "device"},
      {"export onto a folder", book({"export", folder}), false, plain, 2, "folder"},
      {"export onto a FIFO", book({"export", fifo.string()}), false, plain, 2, "FIFO"},
      {"export onto /dev/full", book({"export", "/dev/full"}), false, plain, 2, "device"},
      {"import of a folder",
       {"book", "--book", book_, "import", folder},
       false,
       plain,
       2,
       "folder"},
      {"--book of a folder", {"book", "--book", folder, "list"}, false, plain, 2, "folder"},
      {"--book of a FIFO",
       {"book", "--book", fifo.string(), "list"},
       false,
       plain,
       2,
       "regular file"},
      {"--book of /dev/full",
       {"book", "--book", "/dev/full", "list"},
       false,
       plain,
       2,
       "regular file"},
      {"--batch of a folder", {"chart", "--batch", folder}, false, plain, 2, "folder"},
      {"--batch of a missing file", {"chart", "--batch", missing}, false, plain, 2, "No such file"},
      {"import of a missing file",
       {"book", "--book", book_, "import", missing},
       false,
       plain,
       2,
       "No such file"},
      // Files that cannot be written: failures.
      {"--png into a read-only folder", chart("--png", (readOnly / "c.png").string()), true, nobody,
       1, "Permission denied"},
      {"--svg into a read-only folder", chart("--svg", (readOnly / "c.svg").string()), true, nobody,
       1, "Permission denied"},
      {"--pdf into a read-only folder", chart("--pdf", (readOnly / "c.pdf").string()), true, nobody,
       1, "Permission denied"},
      {"export into a read-only folder", book({"export", (readOnly / "e.json").string()}), false,
       nobody, 1, "Permission denied"},
      {"--batch of an unreadable file",
       {"chart", "--batch", unreadable.string()},
       false,
       nobody,
       1,
       "Permission denied"},
      {"import of an unreadable file",
       {"book", "--book", book_, "import", unreadable.string()},
       false,
       nobody,
       1,
       "Permission denied"},
      {"export to a full standard output", book({"export"}), false, full, 1,
       "No space left on device"},
      {"export to a full standard output, CSV", book({"export", "--format", "csv", "-"}), false,
       full, 1, "No space left on device"},
  };
  for (const Case& c : cases) {
    if (c.picture && !CliDrawsPictures()) continue;
    const Outcome run = RunTool(c.args, c.setup, folder_);
    EXPECT_EQ(run.status, c.status) << c.name << ": " << JoinArgs(c.args) << "\n" << run.err;
    EXPECT_TRUE(IsOneLine(run.err)) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.inMessage), std::string::npos) << c.name << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.name;
  }
  EXPECT_TRUE(fs::is_empty(readOnly));
  EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
