// SPDX-License-Identifier: MIT
// The program's tz database: date/tz, linked in.
#include "birth/tz_database.hpp"

namespace yaoyuan::tz {

const Database& TzDatabase() {
  return DateTzDatabase();
}

}  // namespace yaoyuan::tz
