// SPDX-License-Identifier: MIT
// The star groups: each places its names into a new branch map.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "ganzhi/pub.hpp"

namespace yaoyuan {

// Twelve-star ring, by the year pillar's branch.
TextList sortZW(std::string_view yearPillar);
BranchMap GetZiWeiMap(std::string_view yearPillar);

// 天杖 group by the month pillar; returns the map and the branch of 天杖.
TextList sortTianZhang(std::string_view monthPillar);
std::pair<BranchMap, std::string> GetTianZhangMap(std::string_view monthPillar);

// Life palace from the 天杖 branch and the hour pillar; palace names from the life palace.
std::string GetMingGongS(std::string_view tianZhang, std::string_view hourPillar);
BranchMap GetMingGongMap(std::string_view mingGong);
// Body palace from the 天杖 branch and the lunar day (1 … 30): its branch and its map.
// Two branches backward per five days; day 30 comes a full turn back to the 天杖 branch.
// Days outside 1 … 30 are taken round the ring the same way (never out of range).
std::pair<std::string, BranchMap> GetShenGongMap(std::string_view tianZhang, int lunarDay);

// Decades and minor limits; an empty map without a stem or with a sex other than 男/女.
BranchMap GetDaXianMap(std::string_view yearPillar, std::string_view mingGong,
                       std::string_view shenGong, std::string_view sex);
BranchMap GetXiaoXianMap(std::string_view yearPillar, std::string_view mingGong,
                         std::string_view shenGong, std::string_view sex);

// Minor stars.
BranchMap GetTianKuMap(std::string_view yearPillar);
std::string GetTianXingS(std::string_view monthPillar);
std::string GetTianYaoS(std::string_view monthPillar);
// 三台 d − 1 branches forward of its start, 八座 d − 1 backward (any d, round the ring).
BranchMap GetSanTaiBaZuoMap(std::string_view monthPillar, int lunarDay);
BranchMap GetLongFengMap(std::string_view yearPillar);

}  // namespace yaoyuan
