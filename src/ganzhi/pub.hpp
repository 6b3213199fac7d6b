// SPDX-License-Identifier: MIT
// Stems, branches and ring order: the vocabulary every star group and pillar uses.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "text/names.hpp"

namespace yaoyuan {

// A list of UTF-8 texts (a ring of branches, a palace's entries).
using TextList = std::vector<std::string>;

// Branch map: key one branch character, value the name placed in that branch's palace.
// One entry per key; a later write replaces an earlier one; iteration order means nothing.
// A key that is not a branch (the empty text of a failed look-up) is allowed and ignored
// by the palace merge.
using BranchMap = std::map<std::string, std::string>;

// The ten heavenly stems 甲 … 癸 and the twelve earthly branches 子 … 亥, in their orders.
using text::kBranches;
using text::kStems;

// Text equality ignoring letter case: exact for ASCII, other characters compared as they are.
bool EqualFold(std::string_view a, std::string_view b);

// The first stem (in stem order) that occurs anywhere in text, or "".
std::string GetGanS(std::string_view text);
// The first branch (in branch order) that occurs anywhere in text, or "".
std::string GetZhiS(std::string_view text);

// Whether text is exactly one of the sixty pillars of the cycle (甲子, 乙丑 … 癸亥).
bool IsPillar(std::string_view text);

// list rotated to begin at the first entry equal to item; unchanged when item is absent.
TextList SortArr(std::string_view item, const TextList& list);
// SortArr, then read backward from its first entry: r[0], r[n-1], …, r[1].
TextList ReSortArr(std::string_view item, const TextList& list);

// Marks name in list: walks the list once; each entry equal to the search text (at first
// name) becomes search text + suffix, which becomes the new search text. Returns the list.
TextList& ReName(TextList& list, std::string_view name, std::string_view suffix);

// Stem and branch by number: index 0 holds "err", 1 … 10 the stems, 1 … 12 the branches.
extern const std::array<std::string_view, 11> numberedGan;
extern const std::array<std::string_view, 13> numberedZhi;

// Pairs stems with branches: the stem run head + tail, doubled, zipped with branches
// (as many pillars as the shorter of the two).
TextList arrX(const TextList& branches, const TextList& head, const TextList& tail);

}  // namespace yaoyuan
