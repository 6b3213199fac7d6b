// SPDX-License-Identifier: MIT
// Branch numbers for checking placements by arithmetic, independently of the ring
// re-orderings the star groups use: 子 = 0, 丑 = 1 … 亥 = 11, taken modulo 12.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ganzhi/pub.hpp"

namespace yaoyuan::testing {

inline constexpr std::array<std::string_view, 12> kZhi = {"子", "丑", "寅", "卯", "辰", "巳",
                                                          "午", "未", "申", "酉", "戌", "亥"};
inline constexpr std::array<std::string_view, 10> kGan = {"甲", "乙", "丙", "丁", "戊",
                                                          "己", "庚", "辛", "壬", "癸"};

// The branch numbered n modulo 12.
inline std::string Zhi(int n) {
  return std::string(kZhi[static_cast<std::size_t>(((n % 12) + 12) % 12)]);
}

// The number of a branch character, or -1.
inline int ZhiNumber(std::string_view branch) {
  for (int i = 0; i < 12; ++i) {
    if (kZhi[static_cast<std::size_t>(i)] == branch) return i;
  }
  return -1;
}

// The sixty pillars of the cycle in order, 甲子 first.
inline std::vector<std::string> AllPillars() {
  std::vector<std::string> pillars;
  for (std::size_t k = 0; k < 60; ++k)
    pillars.push_back(std::string(kGan[k % 10]) + std::string(kZhi[k % 12]));
  return pillars;
}

// Month index 0 … 11 of a month branch number (寅 month = 0 … 丑 month = 11).
inline int MonthIndex(int branchNumber) {
  return ((branchNumber - 2) % 12 + 12) % 12;
}

// Whether every one of the twelve branches is a key and there is no other key.
inline bool HasEveryBranchOnce(const BranchMap& map) {
  if (map.size() != 12) return false;
  for (std::string_view b : kZhi) {
    if (map.count(std::string(b)) != 1) return false;
  }
  return true;
}

}  // namespace yaoyuan::testing
