// SPDX-License-Identifier: MIT
// The palace merge and the brightness marks.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <array>
#include <cstddef>

#include "ganzhi/pub.hpp"

namespace yaoyuan {

// The twelve palaces' lists, in field order 亥 子 丑 寅 卯 辰 巳 午 未 申 酉 戌.
struct G12 {
  TextList Hai, Zi, Chou, Yin, Mao, Chen, Si, Wu, Wei, Shen, You, Xu;

  // The list of field i (0 = Hai … 11 = Xu).
  TextList& At(std::size_t i);
  const TextList& At(std::size_t i) const;

  // Appends the brightness marks "(庙)", "(乐)", "(旺)" to the graded stars, in place;
  // returns this same record.
  G12& G12Miao();

  friend bool operator==(const G12&, const G12&) = default;
};

// The brightness G12Miao marks `star` with in the palace of field i (0 = 亥 … 11 = 戌): "庙",
// "乐" or "旺" (the mark without its brackets), or "" for a star that is not graded there.
std::string_view StarBrightness(std::size_t field, std::string_view star);

// The branch of each G12 field, in field order.
inline constexpr std::array<std::string_view, 12> kPalaceBranches = {
    "亥", "子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌"};

// Merges nine branch maps, in the order given, into twelve palace lists. Keys that are not
// a branch character are skipped.
G12 GetG12(const BranchMap& zw, const BranchMap& mg, const BranchMap& tz, const BranchMap& dx,
           const BranchMap& xx, const BranchMap& tk, const BranchMap& txty, const BranchMap& stbz,
           const BranchMap& lcfg);

}  // namespace yaoyuan
