// SPDX-License-Identifier: MIT
// yaoyuan-cli's tz database: the time-zone module, loaded when a command first names a zone,
// so that every other command starts without date/tz.
#include "birth/tz_database.hpp"
#include "cli/modules/program_module.hpp"
#include "cli/zones/zones_module.hpp"

namespace yaoyuan::tz {

namespace {

const Database* Load() {
  const cli::ModuleFunction found =
      cli::FindModuleFunction(cli::kZonesModuleName, cli::kZonesFunctionName);
  if (found.address == nullptr) throw Unavailable(cli::ModuleFailure("time-zone", found));
  return reinterpret_cast<cli::ZonesFunction>(found.address)();
}

}  // namespace

const Database& TzDatabase() {
  // Loaded once, by whichever thread asks first; a failed load is tried again on the next call.
  static const Database* const database = Load();
  return *database;
}

}  // namespace yaoyuan::tz
