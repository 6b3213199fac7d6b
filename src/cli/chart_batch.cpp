// SPDX-License-Identifier: MIT
// yaoyuan-cli chart --batch FILE: one chart per line, as JSON, each thread with its own
// almanac. The input is read in chunks and the output written as it is made, so that memory
// stays bounded whatever the input.
#include "cli/chart_batch.hpp"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "astro/almanac.hpp"
#include "chart/chart_text.hpp"
#include "chart/yaoyuan.hpp"
#include "cli/common.hpp"
#include "cli/output.hpp"
#include "ganzhi/birth_moment.hpp"

namespace yaoyuan::cli {

namespace {

// Past this many instants an almanac starts afresh, so that a long batch over many years
// stays small; results do not depend on it.
constexpr std::size_t kAlmanacLimit = 20000;

// The input is read this many bytes at a time.
constexpr std::size_t kReadChunk = 1 << 16;

// The lines of a file descriptor, read in chunks; a line longer than kMaxBatchLine is
// reported as such and skipped without being held, and one that goes on for kMaxBatchSkip
// more bytes ends the input (endless()).
class LineReader {
 public:
  LineReader(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
    buffer_.resize(kReadChunk + kMaxBatchLine + 1);
  }

  struct Line {
    std::string_view text;  // without its line end (LF, or CR LF)
    bool tooLong = false;
  };

  // Whether the input ended in a line with no line end within kMaxBatchSkip bytes past the
  // limit, and that line's number.
  bool endless() const { return endless_; }
  long endlessLine() const { return lines_ + 1; }

  // The next line, or false at the end of the input or of an endless line. The text stays
  // valid until the next call. Throws SystemFailure when a read fails.
  bool Next(Line& line) {
    if (endless_) return false;
    bool skipping = false;    // inside a line that is too long
    std::size_t skipped = 0;  // bytes of it dropped
    for (;;) {
      const char* start = buffer_.data() + begin_;
      const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
      if (newline != nullptr) {
        const std::size_t length = static_cast<std::size_t>(newline - start);
        begin_ += length + 1;
        ++lines_;
        line.tooLong = skipping || length > kMaxBatchLine + 1 ||
                       (length == kMaxBatchLine + 1 && start[length - 1] != '\r');
        line.text = line.tooLong ? std::string_view() : Trimmed(start, length);
        return true;
      }
      if (end_ - begin_ > kMaxBatchLine + 1) {
        // No line end within the limit (CR LF counted as a line end): drop what is held.
        skipping = true;
        skipped += end_ - begin_;
        begin_ = end_ = 0;
        if (skipped > kMaxBatchLine + kMaxBatchSkip) {
          endless_ = true;
          return false;
        }
      }
      if (eof_) {
        if (begin_ == end_ && !skipping) return false;
        ++lines_;
        const std::size_t length = end_ - begin_;
        line.tooLong = skipping || length > kMaxBatchLine;
        line.text = line.tooLong ? std::string_view() : Trimmed(start, length);
        begin_ = end_ = 0;
        return true;
      }
      Fill();
    }
  }

 private:
  static std::string_view Trimmed(const char* start, std::size_t length) {
    if (length > 0 && start[length - 1] == '\r') --length;
    return {start, length};
  }

  // Moves what is left to the front and reads one chunk after it.
  void Fill() {
    if (begin_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    for (;;) {
      const ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
      if (n > 0) {
        end_ += static_cast<std::size_t>(n);
        return;
      }
      if (n == 0) {
        eof_ = true;
        return;
      }
      if (errno != EINTR) throw SystemFailureOf("--batch: cannot read " + name_, errno);
    }
  }

  int fd_;
  std::string name_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;  // the unread bytes
  bool eof_ = false;
  bool endless_ = false;
  long lines_ = 0;  // lines returned
};

// The input's file descriptor, closed at the end unless it is standard input.
class Input {
 public:
  explicit Input(const std::string& path) {
    if (path == "-") {
      if (StandardInputWasClosed()) {
        throw UsageError("--batch: cannot read standard input: it is closed");
      }
      fd_ = STDIN_FILENO;
      name_ = "standard input";
      return;
    }
    name_ = QuoteArg(path);
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) ThrowOpenFailure("--batch: cannot read " + name_, errno);
    own_ = true;
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
      ::close(fd_);
      own_ = false;
      throw UsageError("--batch: cannot read " + name_ + ": it is a folder");
    }
  }
  ~Input() {
    if (own_) ::close(fd_);
  }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  int fd() const { return fd_; }
  const std::string& name() const { return name_; }

 private:
  int fd_ = -1;
  bool own_ = false;
  std::string name_;
};

// The JSON text of `out` from `start` on as the options ask: in their script (Simplified as
// written), then with --ascii escaped.
void AsAsked(std::string& out, std::size_t start, const BatchOptions& options) {
  if (options.script != text::Script::kHans) {
    const std::string converted =
        text::ToScript(std::string_view(out).substr(start), options.script);
    out.replace(start, std::string::npos, converted);
  }
  if (options.ascii) EscapeNonAscii(out, start);
}

}  // namespace

BatchLines::BatchLines(const BatchOptions& options, const BirthSetting& setting)
    : options_(options), setting_(setting), almanac_(options.calendar) {}

// The chart is written straight from its record: what BuildChartView would make of it,
// without the view.
bool BatchLines::Write(std::string_view text, bool tooLong, long number, std::string& out) {
  const BatchOptions& options = options_;
  JsonWriter json(out);
  const std::size_t start = out.size();
  try {
    if (tooLong) {
      throw UsageError("the line is longer than " + std::to_string(kMaxBatchLine) + " bytes");
    }
    const BirthInput input = ParseBatchLine(text, options);
    Almanac& almanac = almanac_;
    if (almanac.size() > kAlmanacLimit) almanac.clear();
    if (!setting_.plain() || input.minute >= 0) {
      const ResolvedBirth birth =
          setting_.Resolve(input.year, input.month, input.day, input.hourText);
      const auto [chart, lunar] = NewYaoyuanAndLunar(almanac, birth.moment, input.sex);
      ChartJsonExtras extras;
      extras.birth = &birth;
      extras.place = &setting_.place();
      WriteChartJson(json, input, chart, lunar, CentreText(birth.caption, input.sex, chart), json_,
                     extras);
    } else {
      const auto [chart, lunar] =
          NewYaoyuanAndLunar(almanac, input.year, input.month, input.day, input.hour, input.sex);
      WriteChartJson(json, input, chart, lunar,
                     CentreText(input.year, input.month, input.day, input.hour, input.sex, chart),
                     json_);
    }
    out += '\n';
    AsAsked(out, start, options);
    return true;
  } catch (const UsageError& e) {
    out.resize(start);
    JsonWriter error(out);
    error.BeginDocument().Member("error", e.what()).Member("line", number).EndObject();
    out += '\n';
    AsAsked(out, start, options);
    return false;
  }
}

namespace {

// Lines are handed to the threads in blocks of this many lines (or fewer, see kBlockBytes).
constexpr std::size_t kBlockLines = 256;
// A block holds at most about this many bytes of input.
constexpr std::size_t kBlockBytes = 1 << 17;

// Each block on cache lines of its own: a worker appending to its block's output never
// touches the line of a block another thread is using.
struct alignas(64) Block {
  long firstLine = 0;
  std::string text;               // the lines' texts, one after the other
  std::vector<std::size_t> ends;  // end of each line's text in `text`
  std::vector<bool> tooLong;      // whether each line was too long
  std::string out;                // the JSON lines
  bool anyBad = false;
  std::exception_ptr failure;  // what stopped the block, if anything did
  bool done = false;

  void Reset(long first) {
    firstLine = first;
    text.clear();
    ends.clear();
    tooLong.clear();
    out.clear();
    anyBad = false;
    failure = nullptr;
    done = false;
  }
  bool Full() const { return ends.size() >= kBlockLines || text.size() >= kBlockBytes; }
};

// The batch on the calling thread alone, one reused output buffer.
bool RunOnOneThread(LineReader& reader, const BatchOptions& options, const BirthSetting& setting) {
  BatchLines lines(options, setting);
  bool anyBad = false;
  std::string out;
  LineReader::Line line;
  for (long number = 1; reader.Next(line); ++number) {
    out.clear();
    anyBad |= !lines.Write(line.text, line.tooLong, number, out);
    StandardOutput::Write(out);
  }
  return anyBad;
}

// The batch on `jobs` threads: the calling thread reads blocks of lines and writes the
// finished blocks in input order while the workers chart them. At most 2·jobs blocks are in
// flight, so memory stays bounded.
bool RunOnThreads(LineReader& reader, const BatchOptions& options, const BirthSetting& setting,
                  int jobs) {
  const std::size_t slots = 2 * static_cast<std::size_t>(jobs);
  std::vector<Block> blocks(slots);
  std::mutex mutex;
  std::condition_variable workReady, blockDone;
  std::deque<Block*> queue;
  bool stopping = false;

  const auto work = [&]() {
    BatchLines lines(options, setting);
    for (;;) {
      Block* block = nullptr;
      {
        std::unique_lock lock(mutex);
        workReady.wait(lock, [&] { return stopping || !queue.empty(); });
        if (queue.empty()) return;
        block = queue.front();
        queue.pop_front();
      }
      try {
        std::size_t start = 0;
        for (std::size_t i = 0; i < block->ends.size(); ++i) {
          const std::string_view text(block->text.data() + start, block->ends[i] - start);
          start = block->ends[i];
          block->anyBad |= !lines.Write(text, block->tooLong[i],
                                        block->firstLine + static_cast<long>(i), block->out);
        }
      } catch (...) {
        block->failure = std::current_exception();
      }
      {
        std::lock_guard lock(mutex);
        block->done = true;
      }
      blockDone.notify_all();
    }
  };
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(jobs));
  const auto stop = [&]() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
      queue.clear();
    }
    workReady.notify_all();
    for (std::thread& t : workers)
      t.join();
  };
  for (int i = 0; i < jobs; ++i)
    workers.emplace_back(work);

  bool anyBad = false;
  std::size_t submitted = 0, written = 0;  // blocks
  // Writes the oldest block once it is done.
  const auto writeOldest = [&]() {
    Block& block = blocks[written % slots];
    {
      std::unique_lock lock(mutex);
      blockDone.wait(lock, [&] { return block.done; });
    }
    if (block.failure) std::rethrow_exception(block.failure);
    anyBad |= block.anyBad;
    StandardOutput::Write(block.out);
    ++written;
  };
  try {
    LineReader::Line line;
    long number = 1;
    bool more = true;
    while (more) {
      if (submitted - written == slots) writeOldest();
      Block& block = blocks[submitted % slots];
      block.Reset(number);
      while (!block.Full() && (more = reader.Next(line))) {
        block.text.append(line.text);
        block.ends.push_back(block.text.size());
        block.tooLong.push_back(line.tooLong);
        ++number;
      }
      if (block.ends.empty()) break;
      {
        std::lock_guard lock(mutex);
        queue.push_back(&block);
      }
      workReady.notify_one();
      ++submitted;
      // Whatever is finished goes out at once.
      while (written < submitted) {
        {
          std::lock_guard lock(mutex);
          if (!blocks[written % slots].done) break;
        }
        writeOldest();
      }
    }
    while (written < submitted)
      writeOldest();
  } catch (...) {
    stop();
    throw;
  }
  stop();
  return anyBad;
}

}  // namespace

BirthInput ParseBatchLine(std::string_view line, const BatchOptions& /*options*/) {
  constexpr std::size_t kMaxFields = 5;
  std::array<std::string_view, kMaxFields> f;
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
      ++i;
    if (i == line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t')
      ++i;
    if (count < kMaxFields) f[count] = line.substr(start, i - start);
    ++count;
  }
  if (count < 4 || count > kMaxFields) {
    throw UsageError("expected YEAR MONTH DAY HOUR [SEX], got " + std::to_string(count) +
                     (count == 1 ? " field" : " fields"));
  }
  return ParseBirthInput(f[0], f[1], f[2], f[3], count == 5 ? f[4] : "");
}

int AvailableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void RunChartBatch(const std::string& path, const BatchOptions& options) {
  // Bad birth options are refused before the input is opened.
  const BirthSetting setting(options.birth, options.calendar, options.script);
  const Input input(path);
  LineReader reader(input.fd(), input.name());
  const int jobs = options.jobs > 0 ? options.jobs : AvailableCores();
  const bool anyBad = jobs == 1 ? RunOnOneThread(reader, options, setting)
                                : RunOnThreads(reader, options, setting, jobs);
  StandardOutput::Flush();
  if (reader.endless()) {
    throw UsageError("--batch: line " + std::to_string(reader.endlessLine()) + " of " +
                     input.name() + " has no line end within " +
                     std::to_string(kMaxBatchSkip >> 20) + " MiB; the batch stops there");
  }
  if (anyBad) throw ExitStatus{2};
}

}  // namespace yaoyuan::cli
