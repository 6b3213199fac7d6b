// SPDX-License-Identifier: MIT
// The palace merge and the brightness marks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "chart/branch_math.hpp"
#include "chart/g12.hpp"

namespace {

using namespace yaoyuan::testing;
using ::testing::ElementsAre;
using yaoyuan::BranchMap;
using yaoyuan::G12;
using yaoyuan::GetG12;
using yaoyuan::TextList;

// Palace field order, 亥 first.
const std::array<std::string, 12> kFieldBranches = {"亥", "子", "丑", "寅", "卯", "辰",
                                                    "巳", "午", "未", "申", "酉", "戌"};

// The result refers into g, so g must outlive it. A branch outside the twelve throws, so a
// mistyped name fails the test instead of reading some other palace.
const TextList& Palace(const G12& g, const std::string& branch) {
  for (std::size_t i = 0; i < 12; ++i) {
    if (kFieldBranches[i] == branch) return g.At(i);
  }
  throw std::invalid_argument(branch);
}

// The array index is the argument position, which lets a test speak of map j and permute maps
// without spelling out nine arguments.
G12 MergeNine(const std::array<BranchMap, 9>& m) {
  return GetG12(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
}

// Addresses are compared, not contents: At must hand out the field itself, because other tests
// fill palaces by assigning through it. Index 0 is Hai and index 11 is Xu.
TEST(G12, FieldsStartAtHai) {
  G12 g;
  const std::array<TextList*, 12> fields = {&g.Hai, &g.Zi, &g.Chou, &g.Yin,  &g.Mao, &g.Chen,
                                            &g.Si,  &g.Wu, &g.Wei,  &g.Shen, &g.You, &g.Xu};
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(&g.At(i), fields[i]) << i;
    EXPECT_EQ(yaoyuan::kPalaceBranches[i], kFieldBranches[i]) << i;
  }
}

TEST(GetG12, AllEmptyMapsGiveEmptyLists) {
  const G12 g = MergeNine({});
  for (std::size_t i = 0; i < 12; ++i)
    EXPECT_TRUE(g.At(i).empty()) << kFieldBranches[i];
}

// The 子 palace, for example, must read 0子, 1子 and so on up to 8子.
TEST(GetG12, EntriesStandInMapOrder) {
  // Map j places "j<branch>" in every branch: every palace lists the nine maps in order.
  std::array<BranchMap, 9> maps;
  for (std::size_t j = 0; j < 9; ++j) {
    for (const std::string& b : kFieldBranches)
      maps[j][b] = std::to_string(j) + b;
  }
  const G12 g = MergeNine(maps);
  for (const std::string& b : kFieldBranches) {
    TextList want;
    for (std::size_t j = 0; j < 9; ++j)
      want.push_back(std::to_string(j) + b);
    EXPECT_EQ(Palace(g, b), want) << b;
  }
}

// Each of the two branches is a key in a single map, so its list has exactly one entry. The eight
// maps that lack the branch must not leave a blank in its place.
TEST(GetG12, OnlyThePalaceNameMapFillsABranch) {
  std::array<BranchMap, 9> maps;
  maps[1]["辰"] = "相貌";
  maps[0]["子"] = "天库";
  const G12 g = MergeNine(maps);
  EXPECT_THAT(g.Chen, ElementsAre("相貌"));
  EXPECT_THAT(g.Zi, ElementsAre("天库"));
  for (const std::string& b : kFieldBranches) {
    if (b != "辰" && b != "子") {
      EXPECT_TRUE(Palace(g, b).empty()) << b;
    }
  }
}

// Maps 2, 4 and 7 fill 午, in that order. The list is neither sorted nor freed of duplicates, and
// the order of the assignments here does not matter.
TEST(GetG12, ANamePlacedTwiceStandsTwice) {
  std::array<BranchMap, 9> maps;
  maps[2]["午"] = "天杖";
  maps[7]["午"] = "天杖";
  maps[4]["午"] = "x";
  EXPECT_THAT(MergeNine(maps).Wu, ElementsAre("天杖", "x", "天杖"));
}

TEST(GetG12, SwappingTwoMapsSwapsOnlyTheirEntries) {
  // Maps 2 and 6 fill the same branches (either both or neither in a palace); the others
  // fill various branches.
  std::array<BranchMap, 9> maps;
  for (std::size_t j = 0; j < 9; ++j) {
    for (std::size_t i = 0; i < 12; ++i) {
      // For 亥 (i = 0) maps 0 and 3 stay out, so the list is m1 m2 m4 m5 m6 m7 m8. After the swap
      // it must be m1 m6 m4 m5 m2 m7 m8.
      const bool fill = (j == 2 || j == 6) ? i % 2 == 0 : (i + j) % 3 != 0;
      // Appended, not joined to a literal: g++ 12 at -O3 reports a false -Wrestrict for
      // `"m" + std::string` (GCC bug 105651).
      if (fill) (maps[j][kFieldBranches[i]] = 'm') += std::to_string(j);
    }
  }
  const G12 before = MergeNine(maps);
  // The values travel with their maps, so "m6" now arrives in argument position 2 and "m2" in
  // position 6.
  std::swap(maps[2], maps[6]);
  const G12 after = MergeNine(maps);
  for (std::size_t i = 0; i < 12; ++i) {
    TextList want = before.At(i);
    const auto a = std::find(want.begin(), want.end(), "m2");
    const auto b = std::find(want.begin(), want.end(), "m6");
    // Both names are present or both are missing, so the check on a alone is enough to keep
    // iter_swap from dereferencing an end iterator.
    ASSERT_EQ(a == want.end(), b == want.end());
    if (a != want.end()) std::iter_swap(a, b);
    EXPECT_EQ(after.At(i), want) << kFieldBranches[i];
    // Even palaces hold both names, so their lists must really have changed; without this check a
    // merge that ignored argument order could go unnoticed.
    if (i % 2 == 0) {
      EXPECT_NE(after.At(i), before.At(i)) << kFieldBranches[i];
    }
  }
}

// A key counts only as a whole: padding around 子, or a longer key that contains it, does not place
// anything in the 子 palace. All nine maps carry these keys, so the rule is checked for every
// argument position.
TEST(GetG12, KeysThatAreNoBranchAddNothing) {
  std::array<BranchMap, 9> maps;
  for (auto& m : maps) {
    for (const char* key : {"", "甲", "子丑", "子 ", " 子", "zi", "\xE5\xAD", "丙子"})
      m[key] = 'x';  // not "x": g++ 12 at -O3 reports a false -Wrestrict (GCC bug 105329)
  }
  maps[3]["寅"] = "";  // an empty value is appended as it is
  const G12 g = MergeNine(maps);
  for (const std::string& b : kFieldBranches) {
    if (b == "寅") {
      EXPECT_THAT(Palace(g, b), ElementsAre("")) << b;
    } else {
      EXPECT_TRUE(Palace(g, b).empty()) << b;
    }
  }
}

// The brightness table row by row: branch, grade, stars.
struct GradeRow {
  const char* branch;
  // Kept with its brackets, exactly as it is appended to an entry.
  const char* mark;
  std::vector<std::string> stars;
};
// A star stands in at most one row of a branch; keep it so, because ExpectedMark stops at the
// first match. A pair of branch and star without a row means no mark, and some branches, such as
// 子, have no (乐) row at all.
const std::vector<GradeRow> kTable = {
    {"亥", "(庙)", {"天寿", "红鸾"}},
    {"亥", "(乐)", {"天印", "天姚", "紫微"}},
    {"亥", "(旺)", {"天杖", "天贵", "天库", "天贯"}},
    {"子", "(庙)", {"天杖", "天印"}},
    {"子", "(旺)", {"毛头", "紫微"}},
    {"丑", "(庙)", {"天哭", "天异", "红鸾"}},
    {"丑", "(旺)", {"天空", "天刃"}},
    {"寅", "(庙)", {"毛头", "文昌", "天刑"}},
    {"寅", "(乐)", {"天寿", "天福", "天刃"}},
    {"寅", "(旺)", {"天贵", "天异", "天禄", "红鸾"}},
    {"卯", "(庙)", {"毛头", "天福", "天姚"}},
    {"卯", "(乐)", {"天库"}},
    {"卯", "(旺)", {"天印", "天哭"}},
    {"辰", "(庙)", {"天贵", "天异"}},
    {"辰", "(乐)", {"天哭", "天贯"}},
    {"辰", "(旺)", {"天印", "天姚", "红鸾"}},
    {"巳", "(庙)", {"紫微", "天库", "天刃"}},
    {"巳", "(乐)", {"天福", "天禄"}},
    {"巳", "(旺)", {"天贯"}},
    {"午", "(庙)", {"天哭", "天库", "天虚"}},
    {"午", "(乐)", {"天刑", "天贯"}},
    {"午", "(旺)", {"文昌", "天刃"}},
    {"未", "(庙)", {"天异", "天贯"}},
    {"未", "(乐)", {"天库"}},
    {"未", "(旺)", {"天杖", "毛头"}},
    {"申", "(庙)", {"天杖", "天哭", "天禄"}},
    {"申", "(乐)", {"天福", "紫微"}},
    {"申", "(旺)", {"天贵", "天刃"}},
    {"酉", "(庙)", {"紫微"}},
    {"酉", "(乐)", {"天刑"}},
    {"酉", "(旺)", {"天寿"}},
    {"戌", "(庙)", {"文昌", "天刑", "天姚"}},
    {"戌", "(旺)", {"毛头", "天福"}},
};

// Every name that ever stands in a palace list.
const std::vector<std::string> kAllNames = {"紫微", "天虚",
                                            "天贵", "天印",
                                            "天寿", "天空",
                                            "红鸾", "天库",
                                            "天贯", "文昌",
                                            "天福", "天禄",
                                            "天杖", "天异",
                                            "毛头", "天刃",
                                            "天哭", "天刑",
                                            "天姚", "三台",
                                            "八座", "龙池",
                                            "鳳阁", "命宫",
                                            "财帛", "兄弟",
                                            "田宅", "男女",
                                            "奴仆", "妻妾",
                                            "疾厄", "迁移",
                                            "官禄", "福德",
                                            "相貌", "身宫",
                                            "1-10", "2,14,26,38,50,62,74,86"};

// Names without a grade give an empty string, so callers can append the result unconditionally: 紫微
// in 亥 gives "(乐)", 命宫 gives nothing.
std::string ExpectedMark(const std::string& branch, const std::string& name) {
  for (const auto& row : kTable) {
    if (row.branch == branch &&
        std::find(row.stars.begin(), row.stars.end(), name) != row.stars.end()) {
      return row.mark;
    }
  }
  return "";
}

TEST(G12Miao, EveryNameInEveryPalaceGetsTheTablesMark) {
  for (const std::string& name : kAllNames) {
    // A fresh record for each name keeps marks from piling up. The neighbours 前 and 后 show that
    // the name is found away from the front of the list and that other entries stay untouched.
    G12 g;
    for (std::size_t i = 0; i < 12; ++i)
      g.At(i) = {"前", name, "后"};
    g.G12Miao();
    for (std::size_t i = 0; i < 12; ++i) {
      EXPECT_THAT(g.At(i), ElementsAre("前", name + ExpectedMark(kFieldBranches[i], name), "后"))
          << name << " in " << kFieldBranches[i];
    }
  }
}

// The grade alone, as the chart's JSON types it: the table's mark without its brackets.
TEST(StarBrightness, IsTheTablesGradeOfEveryNameInEveryPalace) {
  for (const std::string& name : kAllNames) {
    for (std::size_t i = 0; i < 12; ++i) {
      const std::string mark = ExpectedMark(kFieldBranches[i], name);
      // The brackets take one byte each, so "(庙)" has five bytes and substr(1, 3) leaves the
      // character. An empty mark must be handled apart, since substr(1) on an empty string throws.
      EXPECT_EQ(yaoyuan::StarBrightness(i, name),
                mark.empty() ? "" : mark.substr(1, mark.size() - 2))
          << name << " in " << kFieldBranches[i];
    }
  }
  // 紫微 has a grade in several palaces, so the empty result here is due to the index.
  EXPECT_EQ(yaoyuan::StarBrightness(12, "紫微"), "");  // no such field
}

// Also covers names that have no row for their palace, such as 天寿 in 子, and a palace that stays
// empty.
TEST(G12Miao, MarksInPlaceAndReturnsTheSameRecord) {
  G12 g;
  g.Hai = {"紫微", "命宫", "天杖"};
  g.Zi = {"天寿"};
  g.Chou = {"天空", "天空"};
  g.Yin = {"命宫", "1-10", "三台"};
  G12& result = g.G12Miao();
  EXPECT_EQ(&result, &g);
  EXPECT_THAT(g.Hai, ElementsAre("紫微(乐)", "命宫", "天杖(旺)"));
  EXPECT_THAT(g.Zi, ElementsAre("天寿"));
  EXPECT_THAT(g.Chou, ElementsAre("天空(旺)", "天空"));  // only the first of two
  EXPECT_THAT(g.Yin, ElementsAre("命宫", "1-10", "三台"));
  EXPECT_TRUE(g.Mao.empty());
}

// An entry that already carries a mark is the search text once its name has been marked
// before it, and an empty entry is no name.
TEST(G12Miao, AMarkedNameFollowingItsNameIsMarkedAgain) {
  G12 g;
  g.Hai = {"紫微", "紫微(乐)"};
  g.Zi = {"紫微(旺)", "紫微"};
  g.Chou = {"", "红鸾"};
  g.G12Miao();
  // The order of the entries decides. Here the plain name comes first and is marked, after which
  // the second entry equals the marked text and gets another mark. In 子 the already marked entry
  // stands ahead of the plain name and keeps its single mark.
  EXPECT_THAT(g.Hai, ElementsAre("紫微(乐)", "紫微(乐)(乐)"));
  EXPECT_THAT(g.Zi, ElementsAre("紫微(旺)", "紫微(旺)"));
  EXPECT_THAT(g.Chou, ElementsAre("", "红鸾(庙)"));
}

// 天空 has a single row in kTable, (旺) under 丑, so in the other eleven palaces it must stay as it
// was.
TEST(G12Miao, TianKongIsMarkedOnlyInChou) {
  G12 g;
  for (std::size_t i = 0; i < 12; ++i)
    g.At(i) = {"天空"};
  g.G12Miao();
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_THAT(g.At(i), ElementsAre(kFieldBranches[i] == "丑" ? "天空(旺)" : "天空"))
        << kFieldBranches[i];
  }
}

}  // namespace
