// SPDX-License-Identifier: MIT
// The interface between yaoyuan-cli and its time-zone module (a shared object that links
// date/tz): one function, looked up by name after the module is loaded, that gives the tz
// database (birth/tz_database.hpp).
#pragma once

#include "birth/tz_database.hpp"

namespace yaoyuan::cli {

inline constexpr const char* kZonesModuleName = "yaoyuan-cli-zones.so";
inline constexpr const char* kZonesFunctionName = "YaoyuanTzDatabase";
using ZonesFunction = const tz::Database* (*)();

}  // namespace yaoyuan::cli
