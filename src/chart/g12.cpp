// The palace merge and the brightness marks.
#include "chart/g12.hpp"
#include "text/names.hpp"

#include <array>
#include <cstddef>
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
  for (const BranchMap* map : {&zw, &mg, &tz, &dx, &xx, &tk, &txty, &stbz, &lcfg}) {
    for (const auto& [key, value] : *map) {
      for (std::size_t i = 0; i < kPalaceBranches.size(); ++i) {
        if (key == kPalaceBranches[i]) {
          merged.At(i).push_back(value);
          break;
        }
      }
    }
  }
  return merged;
}

}  // namespace yaoyuan
