// SPDX-License-Identifier: MIT
// Stems, branches and ring order: the vocabulary every star group and pillar uses.
// Threads: every function declared here may be called from several threads at once; none
// keeps state between calls. An object (a record, an Almanac passed in) is changed by one
// thread at a time.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/names.hpp"

namespace yaoyuan {

// A list of UTF-8 texts (a ring of branches, a palace's entries).
using TextList = std::vector<std::string>;

// Branch map: key one branch character, value the name placed in that branch's palace.
// One entry per key; a later write replaces an earlier one; iteration order means nothing
// (entries come in their keys' byte order, as a std::map gives them). A key that is not a
// branch (the empty text of a failed look-up) is allowed and ignored by the palace merge.
//
// The entries lie in one array sorted by key: a chart's maps hold at most a dozen entries,
// so a map costs one allocation instead of one per name. Its interface is that part of
// std::map<std::string, std::string> the chart uses, with the same meaning (emplace and the
// initialiser list keep the first entry of a key, operator[] adds an empty value).
class BranchMap {
 public:
  using key_type = std::string;
  using mapped_type = std::string;
  using value_type = std::pair<std::string, std::string>;
  using size_type = std::size_t;
  using iterator = std::vector<value_type>::iterator;
  using const_iterator = std::vector<value_type>::const_iterator;

  BranchMap() = default;
  BranchMap(std::initializer_list<value_type> entries) {
    entries_.reserve(entries.size());
    for (const value_type& entry : entries)
      emplace(entry.first, entry.second);
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  size_type size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  // Room for n entries without another allocation.
  void reserve(size_type n) { entries_.reserve(n); }

  iterator find(std::string_view key) {
    const iterator it = LowerBound(key);
    return it != end() && it->first == key ? it : end();
  }
  const_iterator find(std::string_view key) const {
    const const_iterator it = LowerBound(key);
    return it != end() && it->first == key ? it : end();
  }
  size_type count(std::string_view key) const { return find(key) == end() ? 0 : 1; }

  // The value of key; throws std::out_of_range when there is none.
  std::string& at(std::string_view key) {
    const iterator it = find(key);
    if (it == end()) ThrowNoEntry();
    return it->second;
  }
  const std::string& at(std::string_view key) const {
    const const_iterator it = find(key);
    if (it == end()) ThrowNoEntry();
    return it->second;
  }
  // The value of key, added empty when there is none.
  std::string& operator[](std::string_view key) {
    iterator it = LowerBound(key);
    if (it == end() || it->first != key) it = entries_.emplace(it, key, std::string());
    return it->second;
  }

  // Adds (key, value) unless key has an entry; the entry of key, and whether it is new.
  std::pair<iterator, bool> emplace(std::string_view key, std::string_view value) {
    const iterator it = LowerBound(key);
    if (it != end() && it->first == key) return {it, false};
    return {entries_.emplace(it, key, value), true};
  }
  // emplace, without a search when the hint is end() and key follows every key held (a map
  // built in key order).
  iterator emplace_hint(const_iterator hint, std::string_view key, std::string_view value) {
    if (hint == end() && (empty() || std::string_view(entries_.back().first) < key)) {
      entries_.emplace_back(key, value);
      return end() - 1;
    }
    return emplace(key, value).first;
  }

  // Appends (key, value) without a search; key must follow every key held (a map built in
  // its keys' order).
  void AppendInKeyOrder(std::string_view key, std::string_view value) {
    assert(empty() || std::string_view(entries_.back().first) < key);
    entries_.emplace_back(key, value);
  }

  friend bool operator==(const BranchMap&, const BranchMap&) = default;

 private:
  iterator LowerBound(std::string_view key) {
    return std::lower_bound(entries_.begin(), entries_.end(), key, KeyLess);
  }
  const_iterator LowerBound(std::string_view key) const {
    return std::lower_bound(entries_.begin(), entries_.end(), key, KeyLess);
  }
  static bool KeyLess(const value_type& entry, std::string_view key) {
    return std::string_view(entry.first) < key;
  }
  [[noreturn]] static void ThrowNoEntry() { throw std::out_of_range("BranchMap::at: no such key"); }

  std::vector<value_type> entries_;
};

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
