// SPDX-License-Identifier: MIT
// The palace merge and the brightness marks.
#include "chart/g12.hpp"
#include "text/names.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace yaoyuan {

namespace {

// One grade's list in one branch: up to four star names, unused slots empty.
using Grade = std::array<std::string_view, 4>;

// One branch's row of the brightness table: the stars that are 庙, 乐 and 旺 there.
struct BrightnessRow {
  Grade miao, le, wang;
};

void Mark(TextList& palace, const Grade& names, std::string_view suffix) {
  for (std::string_view name : names) {
    if (!name.empty()) ReName(palace, name, suffix);
  }
}

// In G12 field order 亥 子 丑 … 戌.
constexpr std::array<BrightnessRow, 12> kBrightness = {{
    /* 亥 */ {{"天寿", "红鸾"}, {"天印", "天姚", "紫微"}, {"天杖", "天贵", "天库", "天贯"}},
    /* 子 */ {{"天杖", "天印"}, {}, {"毛头", "紫微"}},
    /* 丑 */ {{"天哭", "天异", "红鸾"}, {}, {"天空", "天刃"}},
    /* 寅 */ {{"毛头", "文昌", "天刑"}, {"天寿", "天福", "天刃"}, {"天贵", "天异", "天禄", "红鸾"}},
    /* 卯 */ {{"毛头", "天福", "天姚"}, {"天库"}, {"天印", "天哭"}},
    /* 辰 */ {{"天贵", "天异"}, {"天哭", "天贯"}, {"天印", "天姚", "红鸾"}},
    /* 巳 */ {{"紫微", "天库", "天刃"}, {"天福", "天禄"}, {"天贯"}},
    /* 午 */ {{"天哭", "天库", "天虚"}, {"天刑", "天贯"}, {"文昌", "天刃"}},
    /* 未 */ {{"天异", "天贯"}, {"天库"}, {"天杖", "毛头"}},
    /* 申 */ {{"天杖", "天哭", "天禄"}, {"天福", "紫微"}, {"天贵", "天刃"}},
    /* 酉 */ {{"紫微"}, {"天刑"}, {"天寿"}},
    /* 戌 */ {{"文昌", "天刑", "天姚"}, {}, {"毛头", "天福"}},
}};

// A text of up to eight bytes as one number, to compare short names without a byte loop.
constexpr std::uint64_t Packed(std::string_view text) {
  std::uint64_t value = 0;
  for (const char c : text)
    value = value << 8 | static_cast<unsigned char>(c);
  return value;
}

// A grade's names packed; each name of the table is two characters (six bytes).
constexpr std::size_t kNameBytes = 6;
using PackedGrade = std::array<std::uint64_t, 4>;
struct PackedRow {
  PackedGrade miao, le, wang;
};
constexpr std::array<PackedRow, 12> kPackedBrightness = [] {
  std::array<PackedRow, 12> rows{};
  const auto pack = [](const Grade& names, PackedGrade& packed) {
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (names[k].empty()) continue;
      if (names[k].size() != kNameBytes) throw "a graded name is not six bytes";
      packed[k] = Packed(names[k]);
    }
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    pack(kBrightness[i].miao, rows[i].miao);
    pack(kBrightness[i].le, rows[i].le);
    pack(kBrightness[i].wang, rows[i].wang);
  }
  return rows;
}();

bool Holds(const PackedGrade& grade, std::uint64_t name) {
  return std::find(grade.begin(), grade.end(), name) != grade.end();
}

// The marks of a palace whose entries are all different and none holds a bracket, as the
// charts' lists are: then each entry graded in the row takes the mark of the first grade that
// names it, and nothing else changes (no entry equals a marked name, none is found twice; the
// grades name stars without ASCII letters, so EqualFold is plain equality). Else false.
bool MarkDistinct(TextList& palace, const PackedRow& row) {
  for (std::size_t a = 0; a < palace.size(); ++a) {
    if (palace[a].find('(') != std::string::npos) return false;
    for (std::size_t b = a + 1; b < palace.size(); ++b) {
      if (EqualFold(palace[a], palace[b])) return false;
    }
  }
  for (std::string& entry : palace) {
    if (entry.size() != kNameBytes) continue;  // no graded name (nor an empty slot)
    const std::uint64_t name = Packed(entry);
    if (Holds(row.miao, name)) {
      entry += text::kMiao;
    } else if (Holds(row.le, name)) {
      entry += text::kLe;
    } else if (Holds(row.wang, name)) {
      entry += text::kWang;
    }
  }
  return true;
}

// The G12 field of a branch map's key, or -1 for a key that is no branch.
int FieldOf(std::string_view key) {
  constexpr std::size_t kBranchBytes = 3;
  static constexpr std::array<std::uint64_t, 12> kPackedBranches = [] {
    std::array<std::uint64_t, 12> packed{};
    for (std::size_t i = 0; i < packed.size(); ++i)
      packed[i] = Packed(kPalaceBranches[i]);
    return packed;
  }();
  if (key.size() != kBranchBytes) return -1;
  const std::uint64_t packed = Packed(key);
  for (std::size_t i = 0; i < kPackedBranches.size(); ++i) {
    if (kPackedBranches[i] == packed) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

TextList& G12::At(std::size_t i) {
  std::array<TextList*, 12> fields = {&Hai, &Zi, &Chou, &Yin,  &Mao, &Chen,
                                      &Si,  &Wu, &Wei,  &Shen, &You, &Xu};
  return *fields.at(i);
}

const TextList& G12::At(std::size_t i) const {
  return const_cast<G12&>(*this).At(i);
}

G12& G12::G12Miao() {
  for (std::size_t i = 0; i < kBrightness.size(); ++i) {
    TextList& palace = At(i);
    if (MarkDistinct(palace, kPackedBrightness[i])) continue;
    Mark(palace, kBrightness[i].miao, text::kMiao);
    Mark(palace, kBrightness[i].le, text::kLe);
    Mark(palace, kBrightness[i].wang, text::kWang);
  }
  return *this;
}

std::string_view StarBrightness(std::size_t field, std::string_view star) {
  if (field >= kBrightness.size()) return {};
  const BrightnessRow& row = kBrightness[field];
  // In the order G12Miao marks them: a star takes the first grade that names it.
  for (const auto& [names, mark] :
       {std::pair{&row.miao, text::kMiao}, std::pair{&row.le, text::kLe},
        std::pair{&row.wang, text::kWang}}) {
    for (std::string_view name : *names) {
      if (!name.empty() && EqualFold(name, star)) return mark.substr(1, mark.size() - 2);
    }
  }
  return {};
}

G12 GetG12(const BranchMap& zw, const BranchMap& mg, const BranchMap& tz, const BranchMap& dx,
           const BranchMap& xx, const BranchMap& tk, const BranchMap& txty, const BranchMap& stbz,
           const BranchMap& lcfg) {
  G12 merged;
  // A chart's palace holds at most a dozen entries, most fewer than eight.
  for (std::size_t i = 0; i < kPalaceBranches.size(); ++i)
    merged.At(i).reserve(8);
  for (const BranchMap* map : {&zw, &mg, &tz, &dx, &xx, &tk, &txty, &stbz, &lcfg}) {
    for (const auto& [key, value] : *map) {
      if (const int field = FieldOf(key); field >= 0) {
        merged.At(static_cast<std::size_t>(field)).push_back(value);
      }
    }
  }
  return merged;
}

}  // namespace yaoyuan
