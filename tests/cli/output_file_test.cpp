// SPDX-License-Identifier: MIT
// Files the tool writes (--png): only regular files, written through links to regular files,
// and every other kind of file refused and left as it was — as root and as a plain user.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.hpp"

namespace {

namespace fs = std::filesystem;
using yaoyuan::testing::CliDrawsPictures;
using yaoyuan::testing::RunCli;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsPng(const std::string& bytes) {
  return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

// A folder of every kind of file the tool may be pointed at, removed at the end.
class OutputFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CliDrawsPictures()) GTEST_SKIP() << "built without the chart window";
    folder = fs::temp_directory_path() / ("yaoyuan_files_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::all);  // a plain user writes here too
    std::ofstream(folder / "old.png") << "old";
    fs::create_symlink("old.png", folder / "link.png");
    fs::create_symlink("/dev/null", folder / "null-link");
    fs::create_symlink("missing.png", folder / "dangling");
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0666), 0);
    socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (folder / "socket").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  void TearDown() override {
    if (socketFd >= 0) close(socketFd);
    if (!folder.empty()) fs::remove_all(folder);
  }

  // Runs chart --png PATH, as root or (when `plainUser` and this runs as root) as nobody;
  // the exit status and standard error.
  struct Result {
    int status;
    std::string err;
  };
  Result Png(const fs::path& path, bool plainUser) const {
    if (!plainUser) {
      const auto run = RunCli({"chart", "2020", "5", "23", "13", "女", "--png", path.string()});
      return {run.status, run.err};
    }
    const fs::path err = folder / "stderr.txt";
    const std::string command = "setpriv --reuid=nobody --regid=nogroup --clear-groups -- '" +
                                std::string(YAOYUAN_CLI) + "' chart 2020 5 23 13 女 --png '" +
                                path.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    const std::string text = Read(err);
    fs::remove(err);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
  }

  std::vector<bool> Users() const {
    // As root the test runs both ways; as a plain user it is that user.
    if (geteuid() == 0 && std::system("setpriv --version >/dev/null 2>&1") == 0) {
      return {false, true};
    }
    return {false};
  }

  fs::path folder;
  int socketFd = -1;
};

TEST_F(OutputFiles, DevicesFifosSocketsAndLinksToThemAreRefusedAndLeftAsTheyWere) {
  struct Case {
    const char* name;
    fs::path path;
    fs::file_type type;  // what is there before and after
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"/dev/null", "/dev/null", fs::file_type::character, "device"},
      {"/dev/full", "/dev/full", fs::file_type::character, "device"},
      {"a FIFO", folder / "fifo", fs::file_type::fifo, "FIFO"},
      {"a socket", folder / "socket", fs::file_type::socket, "socket"},
      {"a link to /dev/null", folder / "null-link", fs::file_type::symlink, "device"},
      {"a link to nothing", folder / "dangling", fs::file_type::symlink, "does not exist"},
      {"a folder", folder, fs::file_type::directory, "folder"},
  };
  for (const bool plainUser : Users()) {
    for (const Case& c : cases) {
      const Result result = Png(c.path, plainUser);
      const std::string who = plainUser ? " (as nobody)" : " (as this user)";
      EXPECT_EQ(result.status, 2) << c.name << who << ": " << result.err;
      EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << c.name << who << result.err;
      EXPECT_NE(result.err.find(c.reason), std::string::npos) << c.name << who << result.err;
      EXPECT_EQ(fs::symlink_status(c.path).type(), c.type) << c.name << who;
    }
    EXPECT_EQ(fs::read_symlink(folder / "null-link"), "/dev/null");
    EXPECT_FALSE(fs::exists(folder / "missing.png"));
  }
  // /dev/null still works as /dev/null.
  std::ofstream("/dev/null") << "nothing";
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(Read("/dev/null"), "");
}

TEST_F(OutputFiles, NewFilesAndLinksToRegularFilesAreWrittenWhole) {
  for (const bool plainUser : Users()) {
    const fs::path fresh = folder / (plainUser ? "fresh-nobody.png" : "fresh.png");
    Result result = Png(fresh, plainUser);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(IsPng(Read(fresh)));

    // Through the link: the target is replaced, the link stays a link to it.
    std::ofstream(folder / "old.png") << "old";
    fs::permissions(folder / "old.png", fs::perms::owner_read | fs::perms::owner_write |
                                            fs::perms::group_read | fs::perms::others_read |
                                            fs::perms::others_write);
    result = Png(folder / "link.png", plainUser);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(fs::is_symlink(folder / "link.png"));
    EXPECT_EQ(fs::read_symlink(folder / "link.png"), "old.png");
    EXPECT_TRUE(IsPng(Read(folder / "old.png")));
    // The replaced file keeps its permissions; no temporary file is left behind.
    EXPECT_EQ(fs::status(folder / "old.png").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read | fs::perms::others_write);
    for (const auto& entry : fs::directory_iterator(folder)) {
      EXPECT_EQ(entry.path().filename().string().find(".yaoyuan-"), std::string::npos)
          << entry.path();
    }
  }
}

}  // namespace
