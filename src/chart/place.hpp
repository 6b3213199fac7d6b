// SPDX-License-Identifier: MIT
// Every star group of one chart, placed from the pillars, the lunar day and the sex: the
// composition the chart request and `yaoyuan-cli place` share.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <string>
#include <string_view>

#include "chart/yaoyuan.hpp"

namespace yaoyuan {

// The star part of a chart record: the life and body palaces (Mg, Sg) and the ten branch maps
// of a Yaoyuan, which PlaceStars fills, leaving the pillars and the lunar date empty.
using StarMaps = Yaoyuan;

// Places every star group: the twelve-star ring, 天哭 and 龙池/鳳阁 by the year pillar; the
// 天杖 group, 天刑/天姚 and 三台/八座 by the month pillar (三台/八座 with the lunar day); the
// life palace from the 天杖 branch and the hour pillar, the body palace from the 天杖 branch
// and the lunar day (1 … 30); the decades and minor limits from the year pillar, the two
// palaces and the sex ("男", "女" or "" for none, which leaves both limit maps empty).
StarMaps PlaceStars(std::string_view yearPillar, std::string_view monthPillar,
                    std::string_view hourPillar, int lunarDay, std::string_view sex);

}  // namespace yaoyuan
