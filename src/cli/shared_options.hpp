// SPDX-License-Identifier: MIT
// Options that every subcommand takes, registered in one place so that each subcommand (and
// every new one) offers them alike.
#pragma once

#include "astro/calendar_model.hpp"

namespace CLI {
class App;
}

namespace yaoyuan::cli {

struct SharedOptions {
  // --calendar classic|published: which calendar the astronomy reproduces.
  CalendarModel calendar = kDefaultCalendar;
};

// Adds the shared options to a subcommand; `options` must outlive the parse (keep it beside
// the subcommand's own options, e.g. in the shared_ptr its callback holds).
void AddSharedOptions(CLI::App& command, SharedOptions& options);

}  // namespace yaoyuan::cli
