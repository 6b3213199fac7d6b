// Rings and tables shared by the star groups (internal to the chart engine).
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <array>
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

}  // namespace yaoyuan::rings
