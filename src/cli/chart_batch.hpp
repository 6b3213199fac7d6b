// Charts in bulk: one moment per line.
#pragma once

#include <string>

#include "astro/calendar_model.hpp"
#include "text/script.hpp"

namespace yaoyuan::cli {

struct BirthOptions;

// Reads `path` ("-" for standard input), one moment a line as YEAR MONTH DAY HOUR[:MIN] [SEX],
// and prints for each line the chart --json object on one line, or {"error":"…","line":N} for
// a bad line, in the given calendar and script, every line read under the same birth options
// (its zone looked up once); the batch goes on past bad lines and ends with ExitStatus{2} if
// there was one. Bad options and an unreadable file are a UsageError before anything is
// printed. With `ascii` every character past ASCII is a \\u escape.
void RunChartBatch(const std::string& path, CalendarModel model, text::Script script,
                   const BirthOptions& birth, bool ascii = false);

}  // namespace yaoyuan::cli
