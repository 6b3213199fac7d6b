// SPDX-License-Identifier: MIT
// The branch look-ups the star groups place by: against the texts' own search (GetZhiS) and
// the branch list, over texts cut from branches, stems and ASCII at any byte.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "chart/branch_math.hpp"
#include "chart/rings.hpp"

namespace {

using namespace yaoyuan::testing;

TEST(RingsBranchLookUp, FindsWhatTheTextSearchFindsInAnyText) {
  // Pieces: whole branches and stems, their single bytes (so that a branch may appear across
  // two pieces or not at all), ASCII.
  std::vector<std::string> pieces;
  for (std::string_view b : kZhi) {
    pieces.emplace_back(b);
    for (char c : b)
      pieces.emplace_back(1, c);
  }
  for (std::string_view g : kGan)
    pieces.emplace_back(g);
  pieces.insert(pieces.end(), {"a", "Z", " ", "亥子"});
  std::mt19937 random(5);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 6);
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    for (int k = length(random); k > 0; --k)
      text += pieces[pick(random)];
    const std::string first = yaoyuan::GetZhiS(text);
    EXPECT_EQ(yaoyuan::rings::BranchIn(text), first.empty() ? -1 : ZhiNumber(first)) << text;
    EXPECT_EQ(yaoyuan::rings::BranchNumber(text), ZhiNumber(text)) << text;
  }
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(yaoyuan::rings::BranchNumber(Zhi(i)), i);
    EXPECT_EQ(yaoyuan::rings::BranchIn("甲" + Zhi(i)), i);
    EXPECT_EQ(yaoyuan::rings::BranchIn(Zhi(i) + "子"), 0);  // branch order decides, not place
  }
  EXPECT_EQ(yaoyuan::rings::BranchIn(""), -1);
  EXPECT_EQ(yaoyuan::rings::BranchNumber(""), -1);
  EXPECT_EQ(yaoyuan::rings::BranchNumber("子 "), -1);
}

}  // namespace
