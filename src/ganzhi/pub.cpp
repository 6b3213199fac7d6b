// SPDX-License-Identifier: MIT
// Stems, branches and ring order, and the mark-one-name helper of the brightness marks.
#include "ganzhi/pub.hpp"

#include <algorithm>
#include <cstddef>

namespace yaoyuan {

namespace {

constexpr char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first entry of table (in table order) that occurs anywhere in text, or "".
template <std::size_t N>
std::string FirstOccurring(const std::array<std::string_view, N>& table, std::string_view text) {
  for (std::string_view entry : table) {
    if (text.find(entry) != std::string_view::npos) return std::string(entry);
  }
  return {};
}

template <std::size_t N>
int IndexIn(const std::array<std::string_view, N>& table, std::string_view text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (table[i] == text) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

const std::array<std::string_view, 11> numberedGan = {"err", "甲", "乙", "丙", "丁", "戊",
                                                      "己",  "庚", "辛", "壬", "癸"};
const std::array<std::string_view, 13> numberedZhi = {"err", "子", "丑", "寅", "卯", "辰", "巳",
                                                      "午",  "未", "申", "酉", "戌", "亥"};

bool EqualFold(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldAscii(x) == FoldAscii(y);
         });
}

std::string GetGanS(std::string_view text) {
  return FirstOccurring(kStems, text);
}

std::string GetZhiS(std::string_view text) {
  return FirstOccurring(kBranches, text);
}

bool IsPillar(std::string_view text) {
  // A stem and a branch of the same parity: 甲子 (1, 1), 乙丑 (2, 2) … the sixty of the cycle.
  constexpr std::size_t kCharBytes = 3;
  if (text.size() != 2 * kCharBytes) return false;
  const int stem = IndexIn(kStems, text.substr(0, kCharBytes));
  const int branch = IndexIn(kBranches, text.substr(kCharBytes));
  return stem >= 0 && branch >= 0 && stem % 2 == branch % 2;
}

TextList SortArr(std::string_view item, const TextList& list) {
  const auto match = std::find_if(list.begin(), list.end(),
                                  [&](const std::string& entry) { return EqualFold(entry, item); });
  if (match == list.end()) return list;
  TextList rotated;
  rotated.reserve(list.size());
  rotated.insert(rotated.end(), match, list.end());
  rotated.insert(rotated.end(), list.begin(), match);
  return rotated;
}

TextList ReSortArr(std::string_view item, const TextList& list) {
  TextList r = SortArr(item, list);
  // r[0] stays first; the rest are read backward. An empty list has no first entry and
  // stays empty.
  if (r.size() > 1) std::reverse(r.begin() + 1, r.end());
  return r;
}

TextList& ReName(TextList& list, std::string_view name, std::string_view suffix) {
  std::string search(name);
  for (std::string& entry : list) {
    if (EqualFold(entry, search)) {
      search += suffix;
      entry = search;
    }
  }
  return list;
}

TextList arrX(const TextList& branches, const TextList& head, const TextList& tail) {
  TextList run;
  run.reserve(2 * (head.size() + tail.size()));
  for (int copy = 0; copy < 2; ++copy) {
    run.insert(run.end(), head.begin(), head.end());
    run.insert(run.end(), tail.begin(), tail.end());
  }
  const std::size_t n = std::min(run.size(), branches.size());
  TextList pillars;
  pillars.reserve(n);
  for (std::size_t k = 0; k < n; ++k)
    pillars.push_back(run[k] + branches[k]);
  return pillars;
}

}  // namespace yaoyuan
