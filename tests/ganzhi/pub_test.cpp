// SPDX-License-Identifier: MIT
// Stems, branches, ring re-orderings, the mark-one-name helper and the stem-branch pairing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ganzhi/pub.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using yaoyuan::TextList;

// The branches 子 … 亥, built here rather than taken from the unit under test.
const TextList kZiFirst = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
// The same ring begun one place earlier, so 亥 is item 0 and 子 item 1. It shows that a re-ordering
// follows the list it is handed and not a built-in branch order.
const TextList kHaiFirst = {"亥", "子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌"};
const TextList kStemList = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};

TEST(EqualFold, FoldsAsciiOnly) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // Letters of the two cases differ by 0x20, and so do the pairs @/` and [/{, which lie just
  // outside A–Z. Folding by that bit alone, without a range check, would wrongly make them equal.
  const Case cases[] = {
      {"", "", true},
      {"ABC", "abc", true},
      {"aBc", "AbC", true},
      {"abc", "abd", false},
      {"abc", "ab", false},
      {"子", "子", true},
      {"子", "丑", false},
      {"天杖", "天杖", true},
      {"@", "`", false},  // 0x40 / 0x60
      {"[", "{", false},
      {"Z", "z", true},
      {"紫微A", "紫微a", true},
      {"\xC3\x84", "\xC3\xA4", false},  // Ä / ä: beyond ASCII nothing is folded
  };
  for (const auto& c : cases) {
    EXPECT_EQ(yaoyuan::EqualFold(c.a, c.b), c.equal) << '"' << c.a << "\" vs \"" << c.b << '"';
  }
}

// The search goes through the table, not the text: the earliest table entry found anywhere in the
// text wins. So "午子" gives 子, which precedes 午 in the table, and "癸甲" gives 甲.
TEST(GetGanSGetZhiS, TableOrderDecidesAndAbsenceGivesEmpty) {
  struct Case {
    const char* text;
    const char* stem;
    const char* branch;
  };
  const Case cases[] = {
      {"甲子", "甲", "子"}, {"癸亥", "癸", "亥"}, {"", "", ""},         {"子丑", "", "子"},
      {"午子", "", "子"},   {"癸甲", "甲", ""},   {"丙寅", "丙", "寅"}, {"x庚y申z", "庚", "申"},
      {"甲", "甲", ""},     {"hello", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(yaoyuan::GetGanS(c.text), c.stem) << "GetGanS of \"" << c.text << '"';
    EXPECT_EQ(yaoyuan::GetZhiS(c.text), c.branch) << "GetZhiS of \"" << c.text << '"';
  }
}

TEST(IsPillar, AcceptsExactlyTheSixtyOfTheCycle) {
  // The cycle built by stepping stem and branch together.
  std::set<std::string> cycle;
  // Both indices advance by one and wrap separately: k = 10 gives 甲 (10 % 10 = 0) with 戌 (10 % 12
  // = 10). The pair first repeats after 60 steps, the least common multiple of 10 and 12.
  for (int k = 0; k < 60; ++k)
    cycle.insert(kStemList[k % 10] + kZiFirst[k % 12]);
  ASSERT_EQ(cycle.size(), 60u);
  int accepted = 0;
  // All 120 combinations are tried; the 60 whose stem and branch indices differ in parity, such as
  // 甲丑, must be refused.
  for (const auto& stem : kStemList) {
    for (const auto& branch : kZiFirst) {
      const std::string text = stem + branch;
      EXPECT_EQ(yaoyuan::IsPillar(text), cycle.count(text) == 1) << text;
      accepted += yaoyuan::IsPillar(text);
    }
  }
  EXPECT_EQ(accepted, 60);
  // Spaces, reversed order, a lone half and extra characters are refused. "甲\xE5\xAD" ends in the
  // first two of the three UTF-8 bytes of 子, so a cut character must not pass either.
  for (const char* text :
       {"", "甲", "子", "甲子 ", " 甲子", "子甲", "甲子甲", "甲甲", "子子", "甲\xE5\xAD", "甲Z"}) {
    EXPECT_FALSE(yaoyuan::IsPillar(text)) << '"' << text << '"';
  }
  // The explicit length 7 keeps the NUL after the six bytes of 甲子. Passed as a plain C string, the
  // text would end at the NUL and be a valid pillar.
  EXPECT_FALSE(yaoyuan::IsPillar(std::string("甲子\0", 7)));
}

TEST(SortArr, RotatesToTheFirstMatch) {
  using yaoyuan::SortArr;
  EXPECT_THAT(SortArr("寅", kZiFirst),
              ElementsAre("寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥", "子", "丑"));
  EXPECT_EQ(SortArr("子", kZiFirst), kZiFirst);
  // An item that is not in the ring, here a stem, leaves the order as it was.
  EXPECT_EQ(SortArr("甲", kZiFirst), kZiFirst);
  EXPECT_EQ(SortArr("", kZiFirst), kZiFirst);
  EXPECT_TRUE(SortArr("子", {}).empty());
  EXPECT_THAT(SortArr("亥", kZiFirst),
              ElementsAre("亥", "子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌"));
  // The first of two occurrences is rotated to the front.
  EXPECT_THAT(SortArr("b", {"a", "b", "c", "b", "d"}), ElementsAre("b", "c", "b", "d", "a"));
  // Comparison ignores ASCII case.
  EXPECT_THAT(SortArr("C", {"a", "b", "c"}), ElementsAre("c", "a", "b"));
}

TEST(SortArr, EveryItemOfARingGivesTheSameCycle) {
  for (std::size_t i = 0; i < kZiFirst.size(); ++i) {
    const TextList r = yaoyuan::SortArr(kZiFirst[i], kZiFirst);
    // A wrong size must end the test here, since the loop below indexes twelve entries.
    ASSERT_EQ(r.size(), 12u) << kZiFirst[i];
    for (std::size_t k = 0; k < 12; ++k) {
      EXPECT_EQ(r[k], kZiFirst[(i + k) % 12]) << "item " << kZiFirst[i] << " position " << k;
    }
  }
}

TEST(ReSortArr, ReadsTheRingBackward) {
  using yaoyuan::ReSortArr;
  EXPECT_THAT(ReSortArr("寅", kZiFirst),
              ElementsAre("寅", "丑", "子", "亥", "戌", "酉", "申", "未", "午", "巳", "辰", "卯"));
  const TextList backwardFromZi = {"子", "亥", "戌", "酉", "申", "未",
                                   "午", "巳", "辰", "卯", "寅", "丑"};
  EXPECT_EQ(ReSortArr("子", kZiFirst), backwardFromZi);
  // An absent item keeps the first entry first and reverses the rest.
  EXPECT_EQ(ReSortArr("甲", kZiFirst), backwardFromZi);
  EXPECT_EQ(ReSortArr("", kZiFirst), backwardFromZi);
  // 卯 is item 4 here: the walk goes down to 亥 at item 0, then wraps to 戌 at item 11. For an item
  // that is found, where the list begins makes no difference to the cycle.
  EXPECT_THAT(ReSortArr("卯", kHaiFirst),
              ElementsAre("卯", "寅", "丑", "子", "亥", "戌", "酉", "申", "未", "午", "巳", "辰"));
  EXPECT_THAT(ReSortArr("x", {"x"}), ElementsAre("x"));
  EXPECT_THAT(ReSortArr("y", {"x"}), ElementsAre("x"));
  EXPECT_THAT(ReSortArr("b", {"a", "b", "c", "b"}), ElementsAre("b", "a", "b", "c"));
  // No first entry to keep: the empty list stays empty rather than reading past its end.
  EXPECT_TRUE(ReSortArr("子", {}).empty());
}

TEST(ReSortArr, EveryItemOfARingWalksBackward) {
  for (std::size_t i = 0; i < kZiFirst.size(); ++i) {
    const TextList r = yaoyuan::ReSortArr(kZiFirst[i], kZiFirst);
    ASSERT_EQ(r.size(), 12u) << kZiFirst[i];
    for (std::size_t k = 0; k < 12; ++k) {
      // Adding 12 before subtracting keeps the unsigned index from wrapping below zero. For i = 0,
      // k = 1 it gives 11, which is 亥.
      EXPECT_EQ(r[k], kZiFirst[(i + 12 - k) % 12]) << "item " << kZiFirst[i] << " position " << k;
    }
  }
}

TEST(ReName, MarksTheFirstMatchOnly) {
  using yaoyuan::ReName;
  struct Case {
    TextList list;
    const char* name;
    TextList want;
  };
  // On a match the entry becomes the name as passed plus the suffix, so "ABC" searched as "abc"
  // turns into "abc(乐)". The search text grows with it, which is why a second plain 天杖 stays
  // unmarked.
  const Case cases[] = {
      {{"紫微", "命宫", "天杖"}, "紫微", {"紫微(乐)", "命宫", "天杖"}},
      {{"紫微", "命宫", "天杖"}, "天杖", {"紫微", "命宫", "天杖(乐)"}},
      {{"天杖", "命宫", "天杖"}, "天杖", {"天杖(乐)", "命宫", "天杖"}},
      // A later entry equal to the lengthened search text gets the suffix once more.
      {{"天杖", "天杖(乐)"}, "天杖", {"天杖(乐)", "天杖(乐)(乐)"}},
      {{"命宫", "财帛"}, "天杖", {"命宫", "财帛"}},
      {{}, "天杖", {}},
      {{"ABC", "x"}, "abc", {"abc(乐)", "x"}},
      // An empty name matches an empty entry, as any text equal to it would.
      {{"a", ""}, "", {"a", "(乐)"}},
  };
  // Each case is copied because ReName changes the list in place.
  for (auto c : cases) {
    const TextList& result = ReName(c.list, c.name, "(乐)");
    EXPECT_EQ(&result, &c.list) << c.name << ": the list itself is returned";
    EXPECT_EQ(c.list, c.want) << "name " << c.name;
  }
}

TEST(ReName, AMarkedEntryIsNotMarkedAgainForAnotherGrade) {
  TextList list = {"天杖", "命宫"};
  yaoyuan::ReName(list, "天杖", "(庙)");
  // The entry now reads 天杖(庙), so the search for 天杖 finds nothing: the first mark stays.
  yaoyuan::ReName(list, "天杖", "(旺)");
  EXPECT_THAT(list, ElementsAre("天杖(庙)", "命宫"));
}

TEST(NumberedLists, IndexIsTheNumber) {
  // Slot 0 holds a filler, so that a number counted from 1 indexes the table directly.
  EXPECT_EQ(yaoyuan::numberedGan[0], "err");
  EXPECT_EQ(yaoyuan::numberedZhi[0], "err");
  for (std::size_t i = 1; i <= 10; ++i)
    EXPECT_EQ(yaoyuan::numberedGan[i], kStemList[i - 1]) << i;
  for (std::size_t i = 1; i <= 12; ++i)
    EXPECT_EQ(yaoyuan::numberedZhi[i], kZiFirst[i - 1]) << i;
}

// Head and tail are joined and the run is repeated once, then paired with the branches by
// position. Here 8 + 2 stems give 20, enough for twelve branches; 丙戌 takes its stem from the
// second pass.
TEST(ArrX, PairsTheDoubledStemRunWithTheBranches) {
  const TextList head = {"丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
  const TextList tail = {"甲", "乙"};
  EXPECT_THAT(yaoyuan::arrX(kZiFirst, head, tail),
              ElementsAre("丙子", "丁丑", "戊寅", "己卯", "庚辰", "辛巳", "壬午", "癸未", "甲申",
                          "乙酉", "丙戌", "丁亥"));
  // Starting at 甲 the callers pass the full ten twice.
  const TextList fromJia = yaoyuan::arrX(kZiFirst, kStemList, kStemList);
  ASSERT_EQ(fromJia.size(), 12u);
  EXPECT_EQ(fromJia.front(), "甲子");
  EXPECT_EQ(fromJia[10], "甲戌");
  EXPECT_EQ(fromJia.back(), "乙亥");
  // As many as the shorter of the two.
  EXPECT_THAT(yaoyuan::arrX({"子", "丑", "寅"}, {"甲"}, {}), ElementsAre("甲子", "甲丑"));
  EXPECT_TRUE(yaoyuan::arrX(kZiFirst, {}, {}).empty());
  EXPECT_TRUE(yaoyuan::arrX({}, head, tail).empty());
}

TEST(ArrX, EveryStartingStemFollowsTheCycle) {
  for (std::size_t s = 0; s < 10; ++s) {
    const TextList head(kStemList.begin() + static_cast<long>(s), kStemList.end());
    // For s = 0 the stems before the start would be an empty list, so the full ten are passed as
    // in the test above.
    const TextList tail =
        s == 0 ? kStemList : TextList(kStemList.begin(), kStemList.begin() + static_cast<long>(s));
    const TextList pillars = yaoyuan::arrX(kZiFirst, head, tail);
    ASSERT_EQ(pillars.size(), 12u) << kStemList[s];
    for (std::size_t k = 0; k < 12; ++k) {
      // Starting at 壬 (s = 8), entry 3 has stem (8 + 3) % 10 = 1 and branch 3: 乙卯.
      EXPECT_EQ(pillars[k], kStemList[(s + k) % 10] + kZiFirst[k])
          << "start " << kStemList[s] << " entry " << k;
    }
  }
}

// The branch map against std::map, the container whose meaning it keeps: random writes,
// first-come insertions and clears over the branches, the empty key and a text that is no
// branch, in every order; after each step both hold the same entries in the same order.
TEST(BranchMap, BehavesAsAnOrderedMapOfTexts) {
  std::vector<std::string> keys(kZiFirst.begin(), kZiFirst.end());
  // Order is by bytes, not by the ring: 丑 sorts before 子 in UTF-8. The empty key comes before all
  // others, and 子丑 after its own prefix 子.
  keys.insert(keys.end(), {"", "子丑", "a"});
  const std::vector<std::string> values = {"紫微", "", "1,13,25,37,49,61,73,85", "天杖"};
  // The fixed seed makes a failing step repeatable with the same standard library.
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pickKey(0, keys.size() - 1);
  std::uniform_int_distribution<std::size_t> pickValue(0, values.size() - 1);
  // Of twenty values, 0 clears, 1–7 write, 8–13 emplace, 14–16 emplace with a hint and 17–19 look
  // up. Clears are rare enough for the map to fill up in between.
  std::uniform_int_distribution<int> pickStep(0, 19);
  yaoyuan::BranchMap map;
  std::map<std::string, std::string> oracle;
  for (int step = 0; step < 4000; ++step) {
    const std::string& key = keys[pickKey(random)];
    const std::string& value = values[pickValue(random)];
    const int kind = pickStep(random);
    if (kind == 0) {
      map.clear();
      oracle.clear();
    } else if (kind < 8) {
      map[key] = value;
      oracle[key] = value;
    } else if (kind < 14) {
      const auto [it, inserted] = map.emplace(key, value);
      const auto [want, wantInserted] = oracle.emplace(key, value);
      EXPECT_EQ(inserted, wantInserted);
      EXPECT_EQ(it->second, want->second);
    } else if (kind < 17) {
      // The end is often the wrong place for the key. The hint must not disturb the order, nor
      // replace the value of a key already there.
      map.emplace_hint(map.end(), key, value);
      oracle.emplace_hint(oracle.end(), key, value);
    } else {
      // These lookups must precede the indexing below, which inserts an empty text for an absent
      // key.
      EXPECT_EQ(map.count(key), oracle.count(key));
      EXPECT_EQ(map.find(key) == map.end(), oracle.find(key) == oracle.end());
      if (oracle.count(key) != 0) {
        EXPECT_EQ(map.at(key), oracle.at(key));
      }
      std::string viaIndex = map[key];
      EXPECT_EQ(viaIndex, oracle[key]);
    }
    // The four-iterator form also fails when the lengths differ, and the assertion stops at the
    // first step where the two part.
    ASSERT_TRUE(std::equal(
        map.begin(), map.end(), oracle.begin(), oracle.end(),
        [](const auto& a, const auto& b) { return a.first == b.first && a.second == b.second; }))
        << "step " << step;
    ASSERT_EQ(map.size(), oracle.size());
    ASSERT_EQ(map.empty(), oracle.empty());
  }
}

TEST(BranchMap, ListKeepsTheFirstEntryOfAKeyAndEqualityIgnoresOrderOfWriting) {
  const yaoyuan::BranchMap listed{{"午", "龙池"}, {"子", "天哭"}, {"午", "鳳阁"}};
  EXPECT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed.at("午"), "龙池");
  EXPECT_EQ(listed.at("子"), "天哭");
  yaoyuan::BranchMap written;
  written["子"] = "天哭";
  written["午"] = "鳳阁";
  // Indexing overwrites, so the last write counts, while in the list above the first entry for 午
  // does.
  written["午"] = "龙池";
  EXPECT_EQ(listed, written);
  written["午"] = "鳳阁";
  EXPECT_NE(listed, written);
  // Reading with at() throws for an absent key and inserts nothing, so it also works on a const
  // map.
  EXPECT_THROW((void)listed.at("丑"), std::out_of_range);
  EXPECT_THROW((void)listed.at(""), std::out_of_range);
}

}  // namespace
