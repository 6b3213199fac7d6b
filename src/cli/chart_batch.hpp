// SPDX-License-Identifier: MIT
// Charts in bulk: one moment per line.
#pragma once

#include <string>
#include <string_view>

#include "astro/almanac.hpp"
#include "astro/calendar_model.hpp"
#include "cli/birth_options.hpp"
#include "cli/chart_output.hpp"
#include "text/script.hpp"

namespace yaoyuan::cli {

// How a batch runs: the options of chart --batch that apply to every line.
struct BatchOptions {
  // Threads that cast the charts: 0 for one per core the tool may run on, 1 for the calling
  // thread alone. Output lines keep the input's order whatever the number.
  int jobs = 1;
  // The calendar every line is charted in.
  CalendarModel calendar = kDefaultCalendar;
  // The script of every line's Chinese text.
  text::Script script = text::Script::kHans;
  // --ascii: every character outside ASCII as a \u escape.
  bool ascii = false;
  // --tz, --longitude, --solar-time, --zi …: every line is read under them (the zone looked
  // up once).
  BirthOptions birth;
};

// The longest line a batch reads, in bytes without its line end; a longer one gets an error
// object and is skipped without being held.
inline constexpr std::size_t kMaxBatchLine = 4096;

// A line that goes on this many bytes past kMaxBatchLine without a line end ends the batch (an
// input that never ends a line, such as /dev/zero, would otherwise be read for ever without a
// word of output).
inline constexpr std::size_t kMaxBatchSkip = std::size_t{1} << 20;

// One batch line (no line end; a CR before it already removed): YEAR MONTH DAY HOUR[:MIN] [SEX]
// separated by spaces or tabs. Throws UsageError naming the problem.
BirthInput ParseBatchLine(std::string_view line, const BatchOptions& options);

// The lines of a batch as one thread writes them: the almanac its charts are cast on and the
// JSON writer's cache are kept from line to line. One thread at a time.
class BatchLines {
 public:
  BatchLines(const BatchOptions& options, const BirthSetting& setting);
  // Appends to `out` the JSON line (line end included) of the input line `text`, line `number`
  // of the batch: the chart --json object of its moment, or the error object of a bad line
  // (false). `tooLong`: the line was longer than kMaxBatchLine and `text` is empty. Throws
  // what the setting throws for a reading it cannot resolve other than UsageError.
  bool Write(std::string_view text, bool tooLong, long number, std::string& out);

 private:
  const BatchOptions& options_;
  const BirthSetting& setting_;
  Almanac almanac_;
  ChartJsonCache json_;
};

// Reads `path` ("-" for standard input) in chunks, one moment a line, and prints for each line
// the chart --json object on one line, or {"schema":…,"error":"…","line":N} for a bad line; the
// batch goes on past bad lines and ends with ExitStatus{2} if there was one. It stops at the first
// failed write (SystemFailure, exit status 1, which outranks bad lines). A file that cannot be
// opened, or a standard input that is closed, is a UsageError before anything is printed; a
// failed read later is a SystemFailure. A line with no line end within kMaxBatchSkip bytes past
// the limit stops the batch after the lines before it are written: a UsageError naming it.
void RunChartBatch(const std::string& path, const BatchOptions& options);

// The number of cores this process may run on (at least 1).
int AvailableCores();

}  // namespace yaoyuan::cli
