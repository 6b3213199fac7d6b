// SPDX-License-Identifier: MIT
// Rings and tables shared by the star groups (internal to the chart engine).
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "chart/g12.hpp"
#include "ganzhi/pub.hpp"

namespace yaoyuan::rings {

// The twelve month branches in month order: month 1 is 寅 … month 12 is 丑.
inline constexpr std::array<std::string_view, 12> monthBranches = {
    "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥", "子", "丑"};

// The palace ring, forward from 亥 (the ring of the life palace, the palace names, the body
// palace and the limits), is kPalaceBranches (chart/g12.hpp), the order of the palaces.

// A fresh list of a constant ring, for SortArr and ReSortArr.
template <std::size_t N>
TextList List(const std::array<std::string_view, N>& ring) {
  return TextList(ring.begin(), ring.end());
}

// Position of the first entry equal to text (ASCII case ignored), or -1.
template <std::size_t N>
int Find(const std::array<std::string_view, N>& ring, std::string_view text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (EqualFold(ring[i], text)) return static_cast<int>(i);
  }
  return -1;
}

// Branch numbers: 子 = 0, 丑 = 1 … 亥 = 11, taken modulo 12. The star groups place by
// arithmetic on them, which gives the same maps as the ring re-orderings above.
constexpr int Mod12(int n) {
  return ((n % 12) + 12) % 12;
}

// Every branch is one three-byte character; its bytes packed into one number, the first byte
// highest, so that a branch is found by comparing numbers.
constexpr std::uint32_t PackedCharacter(std::string_view text, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(text[at])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[at + 2]));
}
static_assert(std::all_of(kBranches.begin(), kBranches.end(),
                          [](std::string_view branch) { return branch.size() == 3; }));
inline constexpr std::array<std::uint32_t, 12> kPackedBranches = [] {
  std::array<std::uint32_t, 12> packed{};
  for (std::size_t i = 0; i < packed.size(); ++i)
    packed[i] = PackedCharacter(kBranches[i], 0);
  return packed;
}();

// The number of the first branch (in branch order) that occurs anywhere in text, or -1: the
// branch GetZhiS finds. Every position of the text is tried, as a search of the text for each
// branch would.
inline int BranchIn(std::string_view text) {
  unsigned found = 0;  // bit i: branch i occurs
  for (std::size_t at = 0; at + 3 <= text.size(); ++at) {
    const std::uint32_t c = PackedCharacter(text, at);
    for (std::size_t i = 0; i < kPackedBranches.size(); ++i)
      found |= (c == kPackedBranches[i] ? 1u : 0u) << i;
  }
  return found == 0 ? -1 : std::countr_zero(found);
}

// The number of a text that is one branch, or -1. (A branch holds no ASCII letter, so this
// is also the Find of the rings, which ignores ASCII case.)
inline int BranchNumber(std::string_view text) {
  if (text.size() != 3) return -1;
  const std::uint32_t c = PackedCharacter(text, 0);
  for (std::size_t i = 0; i < kPackedBranches.size(); ++i) {
    if (kPackedBranches[i] == c) return static_cast<int>(i);
  }
  return -1;
}

// The branch numbers in the order of their texts' bytes, the order of a branch map's keys.
inline constexpr std::array<int, 12> kBranchesInKeyOrder = [] {
  std::array<int, 12> order{};
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = static_cast<int>(i);
  std::sort(order.begin(), order.end(), [](int a, int b) {
    return kBranches[static_cast<std::size_t>(a)] < kBranches[static_cast<std::size_t>(b)];
  });
  return order;
}();

// The map that puts names[k] on branch first + k·step (step 1 forward, -1 backward), each
// name on its own branch. Built in key order, so without a search per name.
template <std::size_t N>
BranchMap Around(int first, int step, const std::array<std::string_view, N>& names) {
  static_assert(N <= 12);
  std::array<std::string_view, 12> byBranch{};
  for (std::size_t k = 0; k < N; ++k)
    byBranch[static_cast<std::size_t>(Mod12(first + step * static_cast<int>(k)))] = names[k];
  BranchMap map;
  map.reserve(N);
  for (const int b : kBranchesInKeyOrder) {
    const std::string_view name = byBranch[static_cast<std::size_t>(b)];
    if (!name.empty()) map.AppendInKeyOrder(kBranches[static_cast<std::size_t>(b)], name);
  }
  return map;
}

}  // namespace yaoyuan::rings
