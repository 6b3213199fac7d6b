// SPDX-License-Identifier: MIT
// The text square: its frame lines up, and every text stands in the box it belongs to.
#include "chart/chart_square.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace yaoyuan {
namespace {

// ---------------------------------------------------------------------------------------------
// An independent reading of the square: each line cut into terminal cells. The texts used
// here hold only ASCII and three-byte CJK characters, so a character is wide exactly when it is
// not ASCII; anything else fails the test.

struct Cell {
  std::string text;  // the character starting in this cell; empty for the right half of a wide one
};

using CellLine = std::vector<Cell>;

CellLine ToCells(std::string_view line) {
  CellLine cells;
  for (std::size_t i = 0; i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    if (lead < 0x80) {
      cells.push_back({std::string(1, line[i])});
      i += 1;
    } else {
      EXPECT_EQ(lead & 0xF0, 0xE0) << "not a three-byte character in: " << line;
      cells.push_back({std::string(line.substr(i, 3))});
      cells.push_back({""});
      i += 3;
    }
  }
  return cells;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The text of cells [from, to) of a line, trailing and leading spaces removed.
std::string Trimmed(const CellLine& line, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t c = from; c < to && c < line.size(); ++c)
    text += line[c].text;
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A region of the square: the lines and columns strictly inside its frame.
struct Region {
  std::size_t top, bottom;  // line indices of the frame rules above and below
  std::size_t left, right;  // column indices of the frame's left and right edges
};

struct ParsedSquare {
  std::vector<CellLine> lines;
  std::vector<std::size_t> rules;    // lines whose first cell is "+": 5 of them
  std::vector<std::size_t> columns;  // columns of "+" in the first rule: 5 of them

  Region Box(std::size_t row, std::size_t column) const {
    return {rules[row], rules[row + 1], columns[column], columns[column + 1]};
  }
  Region Centre() const { return {rules[1], rules[3], columns[1], columns[3]}; }

  // The trimmed text of each line inside the region.
  std::vector<std::string> Texts(const Region& r) const {
    std::vector<std::string> texts;
    for (std::size_t l = r.top + 1; l < r.bottom; ++l) {
      texts.push_back(Trimmed(lines[l], r.left + 1, r.right));
    }
    return texts;
  }
};

ParsedSquare Parse(const std::string& square) {
  ParsedSquare parsed;
  for (const std::string& line : Lines(square))
    parsed.lines.push_back(ToCells(line));
  for (std::size_t l = 0; l < parsed.lines.size(); ++l) {
    if (!parsed.lines[l].empty() && parsed.lines[l][0].text == "+") parsed.rules.push_back(l);
  }
  if (!parsed.lines.empty()) {
    for (std::size_t c = 0; c < parsed.lines[0].size(); ++c) {
      if (parsed.lines[0][c].text == "+") parsed.columns.push_back(c);
    }
  }
  return parsed;
}

// Where each palace (亥 = 0 … 戌 = 11) stands: row and column of the 4 × 4 grid.
struct Place {
  std::size_t row, column;
};
constexpr std::array<Place, 12> kPlaces = {{
    {3, 3},
    {3, 2},
    {3, 1},
    {3, 0},  // 亥 子 丑 寅
    {2, 0},
    {1, 0},  // 卯 辰
    {0, 0},
    {0, 1},
    {0, 2},
    {0, 3},  // 巳 午 未 申
    {1, 3},
    {2, 3},  // 酉 戌
}};
constexpr std::array<std::string_view, 12> kBranchNames = {"亥", "子", "丑", "寅", "卯", "辰",
                                                           "巳", "午", "未", "申", "酉", "戌"};

// Checks everything a reader of the square relies on; `what` names the case.
void ExpectSquareShows(const ChartView& view, const std::string& what) {
  SCOPED_TRACE(what);
  const std::string square = ChartSquare(view);
  ASSERT_FALSE(square.empty());
  EXPECT_EQ(square.back(), '\n');
  const ParsedSquare parsed = Parse(square);
  ASSERT_EQ(parsed.rules.size(), 5u) << square;
  ASSERT_EQ(parsed.columns.size(), 5u) << square;
  EXPECT_EQ(parsed.rules.front(), 0u);
  EXPECT_EQ(parsed.rules.back(), parsed.lines.size() - 1);

  // Every line as wide as the first, with the frame's outer edges at its ends.
  const std::size_t width = parsed.lines[0].size();
  for (std::size_t l = 0; l < parsed.lines.size(); ++l) {
    const CellLine& line = parsed.lines[l];
    ASSERT_EQ(line.size(), width) << "line " << l << " of\n" << square;
    EXPECT_TRUE(line.front().text == "|" || line.front().text == "+") << "line " << l;
    EXPECT_TRUE(line.back().text == "|" || line.back().text == "+") << "line " << l;
  }

  // Each palace: its entries from the top of its own box, one per line, its branch alone on
  // the box's last line, at the right.
  for (std::size_t p = 0; p < 12; ++p) {
    SCOPED_TRACE(std::string("palace ") + std::string(kBranchNames[p]));
    const Region box = parsed.Box(kPlaces[p].row, kPlaces[p].column);
    const std::vector<std::string> texts = parsed.Texts(box);
    const std::vector<std::string> entries = Lines(view.texts[p]);
    ASSERT_GT(texts.size(), entries.size());
    for (std::size_t e = 0; e < entries.size(); ++e)
      EXPECT_EQ(texts[e], entries[e]);
    for (std::size_t e = entries.size(); e + 1 < texts.size(); ++e)
      EXPECT_EQ(texts[e], "");
    EXPECT_EQ(texts.back(), kBranchNames[p]);
    const CellLine& last = parsed.lines[box.bottom - 1];
    EXPECT_EQ(last[box.right - 3].text, kBranchNames[p]) << "the branch ends one space short";
    // Entries start one space in from the left edge.
    for (std::size_t e = 0; e < entries.size(); ++e) {
      const CellLine& line = parsed.lines[box.top + 1 + e];
      EXPECT_EQ(line[box.left + 1].text, " ");
      EXPECT_NE(line[box.left + 2].text, " ");
    }
  }

  // The centre: its lines in order as one block, nothing else inside, the inner rules cut.
  const Region centre = parsed.Centre();
  std::vector<std::string> inside = parsed.Texts(centre);
  const std::vector<std::string> centreLines = Lines(view.centre);
  while (!inside.empty() && inside.front().empty())
    inside.erase(inside.begin());
  while (!inside.empty() && inside.back().empty())
    inside.pop_back();
  std::vector<std::string> expected = centreLines;
  while (!expected.empty() && expected.back().empty())
    expected.pop_back();
  EXPECT_EQ(inside, expected) << square;
  for (std::size_t l = centre.top + 1; l < centre.bottom; ++l) {
    for (std::size_t c = centre.left + 1; c < centre.right; ++c) {
      const std::string& t = parsed.lines[l][c].text;
      EXPECT_TRUE((t != "+" && t != "|" && t != "-") || view.centre.find(t) != std::string::npos)
          << "frame inside the centre at line " << l << ", column " << c;
    }
  }
}

// A view with a distinct, recognisable list in every palace: the palace's index in each entry,
// lists of different lengths (one of them empty), Chinese and ASCII mixed.
ChartView SampleView() {
  ChartView view;
  const std::array<std::string, 12> texts = {
      "天哭\n命宫\n紫微(庙)",
      "天虚\n财帛",
      "",
      "天贵",
      "天印\n兄弟\n2-11\n天杖",
      "天寿\n田宅\n龙池\n八座\n三台\n鳳阁",
      "天空\n男女",
      "红鸾(旺)\n奴仆",
      "天库\n妻妾\n天刑",
      "天贯\n疾厄\n天姚",
      "文昌(乐)\n迁移",
      "天福\n官禄\n102-111",
  };
  for (std::size_t i = 0; i < 12; ++i)
    view.texts[i] = texts[i];
  view.centre = "2021年1月1日0点 男\n庚子年戊子月乙卯日丙子时\n冬月十八\n\n命宫:亥 身宫:卯";
  return view;
}

TEST(ChartSquareTest, SampleChartLinesUpAndPlacesEveryText) {
  ExpectSquareShows(SampleView(), "sample chart");
}

TEST(ChartSquareTest, BoxesAndCentreGrowWithTheirTexts) {
  struct Case {
    std::string what;
    std::array<std::string, 12> texts;
    std::string centre;
  };
  const std::array<std::string, 12> none{};
  std::array<std::string, 12> tall{};
  tall[0] = "一\n二\n三\n四\n五\n六\n七\n八\n九\n十";
  std::array<std::string, 12> wide{};
  wide[7] = "a-very-long-ascii-entry-of-forty-columns";
  wide[3] = "天天天天天天天天天天天天天天天";
  std::array<std::string, 12> oddWidths{};
  for (std::size_t i = 0; i < 12; ++i)
    oddWidths[i] = std::string(i + 1, 'x') + "\n天";
  const Case cases[] = {
      {"every palace empty, no centre", none, ""},
      {"every palace empty, a centre wider than four empty boxes", none,
       "庚子年戊子月乙卯日丙子时庚子年戊子月乙卯日丙子时"},
      {"a centre with more lines than the boxes", none, "1\n2\n3\n4\n5\n6\n7\n8\n9"},
      {"a centre ending in a line feed", none, "甲\n乙\n"},
      {"one tall palace", tall, "中"},
      {"wide entries in two palaces", wide, "中"},
      {"odd and even widths", oddWidths, "x"},
  };
  for (const Case& c : cases) {
    ChartView view;
    view.texts = c.texts;
    view.centre = c.centre;
    ExpectSquareShows(view, c.what);
  }
}

TEST(ChartSquareTest, SampleSquareAsAReaderSeesIt) {
  // The frame's shape, checked on the sample as a whole: rules of "-" between "+" corners,
  // the centre's two inner rules cut away, four boxes per row, and a centre line between
  // the ±-joined side boxes.
  const ParsedSquare parsed = Parse(ChartSquare(SampleView()));
  ASSERT_EQ(parsed.rules.size(), 5u);
  const CellLine& middle = parsed.lines[parsed.rules[2]];
  for (std::size_t c = 0; c < middle.size(); ++c) {
    const bool edge = c == parsed.columns[0] || c == parsed.columns[1] || c == parsed.columns[3] ||
                      c == parsed.columns[4];
    const bool sideRule = c < parsed.columns[1] || c > parsed.columns[3];
    if (edge) {
      EXPECT_EQ(middle[c].text, "+") << "column " << c;
    } else if (sideRule) {
      EXPECT_EQ(middle[c].text, "-") << "column " << c;
    } else {
      EXPECT_NE(middle[c].text, "-") << "column " << c;
    }
  }
  for (std::size_t r : {parsed.rules[0], parsed.rules[1], parsed.rules[3], parsed.rules[4]}) {
    for (std::size_t c = 0; c < parsed.lines[r].size(); ++c) {
      const bool corner = c == parsed.columns[0] || c == parsed.columns[1] ||
                          c == parsed.columns[2] || c == parsed.columns[3] ||
                          c == parsed.columns[4];
      EXPECT_EQ(parsed.lines[r][c].text, corner ? "+" : "-") << "line " << r << " column " << c;
    }
  }
}

TEST(DisplayWidthTest, CountsWideCharactersTwice) {
  struct Case {
    std::string_view text;
    int width;
  };
  const Case cases[] = {
      {"", 0},
      {"abc 12", 6},
      {"紫微", 4},
      {"(庙)", 4},
      {"命宫:亥 身宫:卯", 15},
      {"鳳阁", 4},
      {"\u3000", 2},         // ideographic space
      {"\uFF21", 2},         // fullwidth A
      {"\uFF71", 1},         // halfwidth katakana
      {"\u00E9", 1},         // é, one code point
      {"e\u0301", 1},        // e and a combining acute accent
      {"\U00020000", 2},     // an ideograph of plane 2
      {"\u2500\u2502", 2},   // box drawing: ambiguous, narrow outside East Asian contexts
      {"\t\n", 0},           // control characters
      {"\xff", 1},           // not UTF-8
      {"\xe4\xb8", 2},       // a cut three-byte character: two stray bytes
      {"\xc0\xaf", 2},       // an overlong form
      {"\xed\xa0\x80", 3},   // a surrogate
      {"a\xe4\xb8\xad", 3},  // a, 中
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayWidth(c.text), c.width) << "text \"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace yaoyuan
