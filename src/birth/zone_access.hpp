// SPDX-License-Identifier: MIT
// The inside of a BirthZone, for the library's own sources.
#pragma once

#include "birth/birth.hpp"

namespace yaoyuan {

struct ZoneAccess {
  static const tz::Zone* Zone(const BirthZone& z) { return z.zone_; }
  static int FixedOffset(const BirthZone& z) { return z.fixedOffset_; }
};

}  // namespace yaoyuan
