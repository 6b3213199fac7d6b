// SPDX-License-Identifier: MIT
// 起大小限: the decades (大限) and minor limits (小限) round the twelve palaces.
#include <array>
#include <cstddef>
#include <string_view>

#include "chart/rings.hpp"
#include "chart/stars.hpp"

namespace yaoyuan {

namespace {

constexpr std::array<std::string_view, 12> decadeLabels = {"1-10",  "11-20",  "21-30",   "31-40",
                                                           "41-50", "51-60",  "61-70",   "71-80",
                                                           "81-90", "91-100", "101-110", "111-120"};

// Label n lists the ages n, n + 12, …, n + 84.
constexpr std::array<std::string_view, 12> minorLimitLabels = {
    "1,13,25,37,49,61,73,85",  "2,14,26,38,50,62,74,86",  "3,15,27,39,51,63,75,87",
    "4,16,28,40,52,64,76,88",  "5,17,29,41,53,65,77,89",  "6,18,30,42,54,66,78,90",
    "7,19,31,43,55,67,79,91",  "8,20,32,44,56,68,80,92",  "9,21,33,45,57,69,81,93",
    "10,22,34,46,58,70,82,94", "11,23,35,47,59,71,83,95", "12,24,36,48,60,72,84,96"};

constexpr std::array<std::string_view, 5> yangStems = {"甲", "丙", "戊", "庚", "壬"};

constexpr std::size_t kCharBytes = 3;  // one Chinese character in UTF-8

// Which way a limit sequence runs: forward from the life palace or backward from the body
// palace (none without a stem or a sex). The minor limits always take the decades' opposite.
enum class Way { kNone, kForwardFromLife, kBackwardFromBody };

Way DecadeWay(std::string_view yearPillar, std::string_view sex) {
  const std::string stem = GetGanS(yearPillar);
  if (stem.size() != kCharBytes || sex.size() != kCharBytes) return Way::kNone;
  const bool male = EqualFold(sex, "男");
  if (!male && !EqualFold(sex, "女")) return Way::kNone;
  const bool yang = rings::Find(yangStems, stem) >= 0;
  return yang == male ? Way::kForwardFromLife : Way::kBackwardFromBody;
}

BranchMap PlaceLimits(Way way, std::string_view mingGong, std::string_view shenGong,
                      const std::array<std::string_view, 12>& labels) {
  if (way == Way::kNone) return {};
  // Forward from the life palace or backward from the body palace round the palace ring,
  // which is left as it is (from 亥) when the start is no branch.
  const auto start = [](std::string_view branch) {
    const int b = rings::BranchNumber(branch);
    return b < 0 ? 11 : b;
  };
  return way == Way::kForwardFromLife ? rings::Around(start(mingGong), 1, labels)
                                      : rings::Around(start(shenGong), -1, labels);
}

}  // namespace

BranchMap GetDaXianMap(std::string_view yearPillar, std::string_view mingGong,
                       std::string_view shenGong, std::string_view sex) {
  return PlaceLimits(DecadeWay(yearPillar, sex), mingGong, shenGong, decadeLabels);
}

BranchMap GetXiaoXianMap(std::string_view yearPillar, std::string_view mingGong,
                         std::string_view shenGong, std::string_view sex) {
  Way way = DecadeWay(yearPillar, sex);
  if (way == Way::kForwardFromLife) {
    way = Way::kBackwardFromBody;
  } else if (way == Way::kBackwardFromBody) {
    way = Way::kForwardFromLife;
  }
  return PlaceLimits(way, mingGong, shenGong, minorLimitLabels);
}

}  // namespace yaoyuan
