// SPDX-License-Identifier: MIT
#include "chart/chart_square.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "chart/g12.hpp"

namespace yaoyuan {

namespace {

struct CodePointRange {
  char32_t first;
  char32_t last;
};

// East Asian Wide (W) and Fullwidth (F) blocks of Unicode's EastAsianWidth.txt, merged into
// whole blocks; the few narrow code points inside them are not used by any chart.
constexpr std::array<CodePointRange, 14> kWideRanges = {{
    {0x1100, 0x115F},    // Hangul Jamo initials
    {0x2E80, 0x303E},    // CJK radicals, Kangxi radicals, CJK symbols and punctuation
    {0x3041, 0x33FF},    // kana, bopomofo, Hangul compatibility jamo, CJK compatibility
    {0x3400, 0x4DBF},    // CJK unified ideographs extension A
    {0x4E00, 0x9FFF},    // CJK unified ideographs
    {0xA000, 0xA4CF},    // Yi
    {0xAC00, 0xD7A3},    // Hangul syllables
    {0xF900, 0xFAFF},    // CJK compatibility ideographs
    {0xFE10, 0xFE19},    // vertical forms
    {0xFE30, 0xFE6F},    // CJK compatibility forms, small form variants
    {0xFF00, 0xFF60},    // fullwidth ASCII forms
    {0xFFE0, 0xFFE6},    // fullwidth signs
    {0x1F300, 0x1F64F},  // pictographs and emoticons
    {0x20000, 0x3FFFD},  // CJK unified ideographs extensions B … H, planes 2 and 3
}};

// Code points that take no column of their own.
constexpr std::array<CodePointRange, 6> kZeroWidthRanges = {{
    {0x0300, 0x036F},  // combining diacritical marks
    {0x200B, 0x200F},  // zero-width space, joiners, direction marks
    {0x20D0, 0x20FF},  // combining marks for symbols
    {0xFE00, 0xFE0F},  // variation selectors
    {0xFE20, 0xFE2F},  // combining half marks
    {0xE0100, 0xE01EF},
}};

template <std::size_t N>
bool InRanges(char32_t c, const std::array<CodePointRange, N>& ranges) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [c](const CodePointRange& r) { return r.first <= c && c <= r.last; });
}

// Decodes the UTF-8 sequence at text[at]; returns its length in bytes, or 0 when the bytes
// there are not a valid, shortest-form sequence of a scalar value.
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& out) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t value = 0;
  unsigned char low = 0x80;  // bounds of the second byte, narrowed against overlong forms
  unsigned char high = 0xBF;
  if (lead < 0x80) {
    out = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char b = byte(i);
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return 0;
    value = (value << 6) | (b & 0x3F);
  }
  out = value;
  return length;
}

int CodePointWidth(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return 0;
  if (InRanges(c, kZeroWidthRanges)) return 0;
  return InRanges(c, kWideRanges) ? 2 : 1;
}

// The text's lines, split at line feeds; the empty text has none.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// text followed by spaces up to width columns.
std::string PadTo(std::string_view text, int width) {
  std::string out(text);
  out.append(static_cast<std::size_t>(std::max(0, width - DisplayWidth(text))), ' ');
  return out;
}

// Indices into ChartView::texts (亥 = 0 … 戌 = 11) of the boxes round the square.
constexpr std::array<int, 4> kTopRow = {6, 7, 8, 9};     // 巳 午 未 申
constexpr std::array<int, 4> kBottomRow = {3, 2, 1, 0};  // 寅 丑 子 亥
constexpr int kUpperLeft = 5;                            // 辰
constexpr int kLowerLeft = 4;                            // 卯
constexpr int kUpperRight = 10;                          // 酉
constexpr int kLowerRight = 11;                          // 戌

// One space of margin on each side of a box's text.
constexpr int kMargin = 1;

class SquareBuilder {
 public:
  explicit SquareBuilder(const ChartView& view) {
    int textWidth = 2;  // a branch character
    std::size_t entryRows = 0;
    for (std::size_t i = 0; i < 12; ++i) {
      entries_[i] = SplitLines(view.texts[i]);
      entryRows = std::max(entryRows, entries_[i].size());
      for (const std::string& entry : entries_[i]) {
        textWidth = std::max(textWidth, DisplayWidth(entry));
      }
    }
    centre_ = SplitLines(view.centre);
    for (const std::string& line : centre_) {
      centreWidth_ = std::max(centreWidth_, DisplayWidth(line));
    }
    // The centre's inside is two boxes and the rule between them, 2 * box + 1 columns, which
    // must hold its widest line and the margins: box ≥ ⌈(needed − 1) / 2⌉ = ⌊needed / 2⌋.
    const int centreNeeds = centreWidth_ + 2 * kMargin;
    box_ = std::max(textWidth + 2 * kMargin, centreNeeds / 2);
    // The entries, then a line for the branch. The centre has 2 * rows + 1 lines, so
    // rows ≥ ⌊lines / 2⌋.
    rows_ = std::max(static_cast<int>(entryRows) + 1, static_cast<int>(centre_.size()) / 2);
  }

// g++ 12 at -O3 reports a false -Wrestrict inside std::string's operator+ when a literal is
// the left operand (GCC bug 105651): the pieces joined below never overlap.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
  std::string Build() const {
    std::string out;
    const std::string rule = Rule();
    out += rule;
    for (int r = 0; r < rows_; ++r) {
      std::string line = "|";
      for (int palace : kTopRow)
        line += BoxLine(palace, r) + "|";
      out += line + "\n";
    }
    out += rule;
    for (int r = 0; r < 2 * rows_ + 1; ++r) {
      std::string line;
      if (r == rows_) {
        line = "+" + Dashes() + "+" + CentreLine(r) + "+" + Dashes() + "+";
      } else {
        const int left = r < rows_ ? kUpperLeft : kLowerLeft;
        const int right = r < rows_ ? kUpperRight : kLowerRight;
        const int boxRow = r < rows_ ? r : r - rows_ - 1;
        line =
            "|" + BoxLine(left, boxRow) + "|" + CentreLine(r) + "|" + BoxLine(right, boxRow) + "|";
      }
      out += line + "\n";
    }
    out += rule;
    for (int r = 0; r < rows_; ++r) {
      std::string line = "|";
      for (int palace : kBottomRow)
        line += BoxLine(palace, r) + "|";
      out += line + "\n";
    }
    out += rule;
    return out;
  }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

 private:
  std::string Dashes() const {
    return std::string(static_cast<std::size_t>(box_), '-');
  }

  std::string Rule() const {
    std::string rule = "+";
    for (int i = 0; i < 4; ++i)
      rule += Dashes() + "+";
    return rule + "\n";
  }

  // Line r of a palace's box: its entries from the top, its branch at the lower right.
  std::string BoxLine(int palace, int r) const {
    const std::string margin(kMargin, ' ');
    const auto& entries = entries_[static_cast<std::size_t>(palace)];
    if (r == rows_ - 1) {
      const std::string_view branch = kPalaceBranches[static_cast<std::size_t>(palace)];
      return std::string(static_cast<std::size_t>(box_ - kMargin - DisplayWidth(branch)), ' ') +
             std::string(branch) + margin;
    }
    std::string_view text;
    if (static_cast<std::size_t>(r) < entries.size()) text = entries[static_cast<std::size_t>(r)];
    return margin + PadTo(text, box_ - kMargin);
  }

  // Line r of the centre: its text as one block, centred both ways.
  std::string CentreLine(int r) const {
    const int width = 2 * box_ + 1;
    const int height = 2 * rows_ + 1;
    const int top = (height - static_cast<int>(centre_.size())) / 2;
    const int left = (width - centreWidth_) / 2;
    const int index = r - top;
    std::string_view text;
    if (index >= 0 && index < static_cast<int>(centre_.size())) {
      text = centre_[static_cast<std::size_t>(index)];
    }
    return std::string(static_cast<std::size_t>(left), ' ') + PadTo(text, width - left);
  }

  std::array<std::vector<std::string>, 12> entries_;
  std::vector<std::string> centre_;
  int centreWidth_ = 0;
  int box_ = 0;   // columns inside a box, margins included
  int rows_ = 0;  // lines inside a box
};

}  // namespace

int DisplayWidth(std::string_view text) {
  int width = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(text, at, c);
    if (length == 0) {
      width += 1;
      at += 1;
    } else {
      width += CodePointWidth(c);
      at += length;
    }
  }
  return width;
}

std::string ChartSquare(const ChartView& view) {
  return SquareBuilder(view).Build();
}

}  // namespace yaoyuan
