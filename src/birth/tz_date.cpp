// SPDX-License-Identifier: MIT
// The tz database through date/tz (Howard Hinnant's library over /usr/share/zoneinfo): the only
// source that includes it.
#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include <date/tz.h>

#include "birth/tz_database.hpp"

namespace yaoyuan::tz {

namespace {

// Answers zone lookups, clock readings and name lists from date/tz, turning its results into the
// plain types of the interface. Find hands out the library's own time_zone pointer under the type
// Zone, and At casts it back, so a Zone given to At must have come from Find. Find and Names catch
// the library's exceptions and report them as null or as an error text.
const date::time_zone& Of(const Zone& zone) {
  return *reinterpret_cast<const date::time_zone*>(&zone);
}

// The most periods walked from a period of daylight saving to one of standard time: war-time
// double summer time (Britain's 1941-1945) lies a handful of periods from standard time.
constexpr int kMostPeriodsToStandard = 16;

// The offset of the standard time nearest a period of daylight saving, before it or else after
// it; the period's own offset when none is found near. The system's zoneinfo (date/tz's
// USE_OS_TZDB) keeps only a flag in `save` (one minute), not the saving itself.
std::chrono::seconds StandardOffset(const date::time_zone& zone, const date::sys_info& info) {
  using std::chrono::seconds;
  date::sys_info before = info;
  for (int i = 0; i < kMostPeriodsToStandard && before.begin > date::sys_seconds::min(); ++i) {
    before = zone.get_info(before.begin - seconds{1});
    if (before.save == std::chrono::minutes{0}) return before.offset;
  }
  date::sys_info after = info;
  for (int i = 0; i < kMostPeriodsToStandard && after.end < date::sys_seconds::max(); ++i) {
    after = zone.get_info(after.end);
    if (after.save == std::chrono::minutes{0}) return after.offset;
  }
  return info.offset;
}

Period PeriodOf(const date::time_zone& zone, const date::sys_info& info) {
  const bool saving = info.save != std::chrono::minutes{0};
  const auto save = saving ? std::max(std::chrono::seconds{0},
                                      info.offset - StandardOffset(zone, info))
                           : std::chrono::seconds{0};
  return {info.begin.time_since_epoch().count(), info.end.time_since_epoch().count(),
          static_cast<int>(info.offset.count()), saving, static_cast<int>(save.count()),
          info.abbrev};
}

class DateTz final : public Database {
 public:
  const Zone* Find(std::string_view name) const noexcept override {
    try {
      return reinterpret_cast<const Zone*>(date::locate_zone(name));
    } catch (const std::exception&) {
      return nullptr;  // not in the database, or no database at all
    }
  }

  LocalPeriods At(const Zone& zone, std::int64_t localSeconds) const noexcept override {
    date::local_info info =
        Of(zone).get_info(date::local_seconds{std::chrono::seconds{localSeconds}});
    LocalPeriods periods;
    periods.kind = info.result == date::local_info::nonexistent ? LocalPeriods::Kind::kNonexistent
                   : info.result == date::local_info::ambiguous ? LocalPeriods::Kind::kAmbiguous
                                                                : LocalPeriods::Kind::kUnique;
    periods.first = PeriodOf(Of(zone), info.first);
    if (periods.kind != LocalPeriods::Kind::kUnique) periods.second = PeriodOf(Of(zone), info.second);
    return periods;
  }

  NameList Names() const noexcept override {
    NameList list;
    try {
      const date::tzdb& db = date::get_tzdb();
      list.names.reserve(db.zones.size());
      for (const date::time_zone& zone : db.zones)
        list.names.emplace_back(zone.name());
    } catch (const std::exception& e) {
      // Names gathered before the failure are dropped, so a list with an error is never a partial
      // one.
      list.names.clear();
      list.error = e.what();
    }
    return list;
  }
};

}  // namespace

const Database& DateTzDatabase() {
  // Built once, even when several threads make the first call together.
  static const DateTz database{};
  return database;
}

}  // namespace yaoyuan::tz
