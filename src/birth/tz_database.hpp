// SPDX-License-Identifier: MIT
// The tz database behind BirthZone: the three questions the birth readings ask of it (is there
// a zone of this name; which offsets does a reading of its clocks fall under; which names are
// there), behind one small interface, so that a program can load the database's library
// (date/tz) only when a reading names a zone.
//
// A program links one definition of TzDatabase(), which the birth library chooses for it:
// tz_linked.cpp (date/tz linked in: the window, the tests, the benchmarks) or, for a program
// whose target sets YAOYUAN_TZ_MODULE, tz_loaded.cpp (the tz module, loaded on first use:
// yaoyuan-cli, whose short commands then start without date/tz).
//
// The interface crosses into a separately linked module: its functions throw nothing and
// exchange only the types below.
//
// Threads: every function declared here may be called from several threads at once.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace yaoyuan::tz {

// A zone of the database; only the database knows what it is.
class Zone;

// A stretch of time during which a zone keeps one offset from UTC.
struct Period {
  std::int64_t begin = 0;  // seconds from 1970-01-01 00:00 UTC, the first second of it
  std::int64_t end = 0;    // the first second after it
  int offset = 0;          // seconds east of UTC, daylight saving included
  bool daylightSaving = false;
  // Seconds of `offset` that are daylight saving, 0 … offset − the zone's standard offset:
  // the offset less the nearest period the database keeps as standard time. 0 where the
  // database flags a period lower than its standard time as saving (Ireland's winter GMT, under
  // its summer's "standard" IST): only a clock set ahead of standard time is taken off.
  int save = 0;
  std::string abbreviation;  // "CST", "CDT"
};

// The periods a reading of a zone's clocks falls under.
struct LocalPeriods {
  enum class Kind {
    kUnique,       // one instant: `first`
    kNonexistent,  // skipped by a clock set forward: `first` before the gap, `second` after
    kAmbiguous,    // repeated by a clock set back: `first` the earlier, `second` the later
  };
  Kind kind = Kind::kUnique;
  Period first, second;
};

// Every name the database answers to, or why it could not be read.
struct NameList {
  std::vector<std::string> names;
  std::string error;  // empty when the database was read
};

class Database {
 public:
  // The zone of that name; null when the database has none (or cannot be read).
  virtual const Zone* Find(std::string_view name) const noexcept = 0;
  // A reading of the zone's clocks, seconds from 1970-01-01 00:00 of the same clocks.
  virtual LocalPeriods At(const Zone& zone, std::int64_t localSeconds) const noexcept = 0;
  virtual NameList Names() const noexcept = 0;

 protected:
  ~Database() = default;
};

// The database cannot be reached (its module does not load): a system failure, not a bad
// reading.
struct Unavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The program's database (see above). Throws Unavailable.
const Database& TzDatabase();

// The database of date/tz over the system's zoneinfo (tz_date.cpp).
const Database& DateTzDatabase();

}  // namespace yaoyuan::tz
