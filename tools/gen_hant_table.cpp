// SPDX-License-Identifier: MIT
// Generates the Traditional-script table of the text layer, src/text/hant_table.cpp, from
// OpenCC's dictionaries in data/opencc/ and the program's vocabulary (text/names.cpp).
//
// Usage: gen_hant_table [DATA_DIR OUT_FILE]   (defaults: the source tree's data/opencc/ and
// src/text/hant_table.cpp). Exits 1 with a message when the data or a review is missing.
//
// Each word of the vocabulary is converted as OpenCC's standard conversion `s2t` does it:
// longest match at each place over STPhrases.txt and STCharacters.txt, the first (customary)
// candidate of each. The table then holds
//  - every character of the vocabulary that changes, with its character-by-character form;
//  - every word whose form is not the one its characters give alone (the phrase decides);
//  - the reviewed choices below, where a chart's customary Traditional form is not the
//    dictionary's first candidate.
// A character with more than one Traditional candidate must be named in kReviewed, so that
// nobody's new word takes a one-to-many character on trust.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "text/names.hpp"

// g++ 12 at -O3 reports a false -Wrestrict inside std::string concatenation of a literal
// and a string (GCC bug 105651); the strings joined in this file never overlap.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "gen_hant_table: %s\n", message.c_str());
  std::exit(1);
}

// A word whose Traditional form is chosen by review rather than taken from s2t.
struct Choice {
  std::string_view hans, hant, why;
};

constexpr Choice kChoices[] = {
    {"丑", "丑",
     "the branch 丑 is the same character in both scripts: s2t writes 醜 (ugly) for the "
     "character alone"},
    {"改历", "改曆",
     "the calendar reform of 1582 (改历时, in the window's messages): the calendar's 曆; s2t "
     "writes 改歷"},
    {"为", "為",
     "為 (in 须为, must be) as Traditional texts in Taiwan and Hong Kong write it, and "
     "OpenCC's s2tw and s2hk give it; s2t writes the older variant 爲"},
    {"三台", "三台",
     "the star 三台 (Three Terraces): s2t writes 三臺, but charts in Traditional script keep "
     "the star's name 三台, as OpenCC's Hong Kong conversion s2hk does"},
};

// The one-to-many characters of the vocabulary, each with the reason its form is right in
// every word that holds it.
struct Review {
  std::string_view character, why;
};

constexpr Review kReviewed[] = {
    {"丑", "the branch, in every pillar and palace: kept (see the choices)"},
    {"仆", "only in 奴仆 (the servants' palace), which STPhrases gives as 奴僕"},
    {"冬", "冬 (winter) in 冬至 and 冬月; 鼕 is a drum's sound"},
    {"别", "in 性别 (sex), which STPhrases gives as 性別, and 别的 (other): 別"},
    {"历",
     "calendars only: 阳历 农历 公历 儒略历 格里历 历法 (STPhrases: 曆) and 改历, 改历时 "
     "(chosen)"},
    {"个", "the measure word, in 这个 (this) and 四个 (four, of characters): 個"},
    {"出", "in 算不出, 超出, 出生, 出错 and 出现: 出; 齣 is an act of a play"},
    {"制", "in 复制 (copy), which STPhrases gives as 複製"},
    {"只", "only: in 只有 (STPhrases keeps 只有), 只读 and 只能读: 只; 隻 is a measure word"},
    {"复",
     "in 复制 (copy) and 重复 (repeated), which STPhrases gives as 複製 and 重複, and "
     "恢复 (restore): 恢復"},
    {"里",
     "in 格里历 (Gregorian calendar), a transliteration: STPhrases keeps 里; elsewhere in "
     "(里选整点, 命盘册里): 裏"},
    {"台", "only in the star 三台, kept as written (see the choices)"},
    {"种", "only in the term 芒种, which STPhrases gives as 芒種"},
    {"秋", "秋 (autumn) in 立秋 and 秋分; 鞦 belongs to the swing 鞦韆"},
    {"腊", "only in 腊月 (the twelfth month): 臘, as s2t gives it"},
    {"谷", "only in the term 谷雨, which STPhrases gives as 穀雨 (grain rain)"},
    {"须", "in 须为 and 时须为 (must be): 須; 鬚 is a beard"},
    {"于", "only in 关于 (about, the About box), which STPhrases gives as 關於"},
    {"了", "the particle 了 in 出现了 and 跳过了; 瞭 is to understand"},
    {"后", "after, in 取后一次, 或后一次, 后是 and 删除后: 後; 后 is an empress"},
    {"回", "in 拨回 (set back, of clocks): 回; 迴 is to wind round"},
    {"它", "it, of a file, in 没有改动它: 它; 牠 is said of animals"},
    {"家", "in 家人 (family): 家; 傢 belongs to 傢具"},
    {"当", "in 当日 (that day): 當; 噹 is a sound"},
    {"搜", "in 搜索 (search): 搜; 蒐 is to collect"},
    {"注", "in 备注 (notes), which STPhrases gives as 備註"},
    {"签", "in 标签 (tag, label), which STPhrases gives as 標籤"},
    {"准", "only in 标准时间 (standard time): 準 (accurate, a standard); 准 is to permit"},
    {"钟",
     "only in 分钟 (minutes), which STPhrases gives as 分鐘; the character alone would be "
     "the surname 鍾"},
};

// The longest word, in characters, the conversion of text/script.cpp looks for.
constexpr std::size_t kLongestWord = 8;

using Dictionary = std::map<std::string, std::vector<std::string>>;

Dictionary ReadDictionary(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  Dictionary dictionary;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) {
      Fail(path + ":" + std::to_string(number) + ": expected KEY<tab>CANDIDATES");
    }
    std::vector<std::string> candidates;
    std::istringstream values(line.substr(tab + 1));
    for (std::string value; values >> value;)
      candidates.push_back(value);
    if (candidates.empty()) Fail(path + ":" + std::to_string(number) + ": no candidate");
    dictionary[line.substr(0, tab)] = std::move(candidates);
  }
  return dictionary;
}

// Length of the UTF-8 sequence that starts with byte c (1 for a stray byte).
std::size_t SequenceLength(unsigned char c) {
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

std::vector<std::string> Characters(std::string_view text) {
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n =
        std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    characters.emplace_back(text.substr(i, n));
    i += n;
  }
  return characters;
}

// OpenCC's s2t on one text, the reviewed choices first: at each place the longest key of the
// choices, the phrases or the characters, its first candidate; a character of no key stays.
std::string ConvertS2T(std::string_view text, const std::map<std::string, std::string>& chosen,
                       const Dictionary& phrases, const Dictionary& characters) {
  const std::vector<std::string> chars = Characters(text);
  std::string out;
  for (std::size_t i = 0; i < chars.size();) {
    std::size_t taken = 0;
    for (std::size_t n = chars.size() - i; n >= 1 && taken == 0; --n) {
      std::string key;
      for (std::size_t k = 0; k < n; ++k)
        key += chars[i + k];
      if (auto it = chosen.find(key); it != chosen.end()) {
        out += it->second;
        taken = n;
      } else if (auto p = phrases.find(key); n >= 2 && p != phrases.end()) {
        out += p->second.front();
        taken = n;
      } else if (auto c = characters.find(key); n == 1 && c != characters.end()) {
        out += c->second.front();
        taken = n;
      }
    }
    if (taken == 0) {
      out += chars[i];
      taken = 1;
    }
    i += taken;
  }
  return out;
}

// A comment of lines under 100 columns (a Chinese character counts two), continued with an
// indent.
std::string CommentLines(const std::string& text) {
  std::string out, line = "//  ";
  int width = 4;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    int w = 0;
    for (std::size_t i = 0; i < word.size();
         i += SequenceLength(static_cast<unsigned char>(word[i])))
      w += static_cast<unsigned char>(word[i]) >= 0xE0 ? 2 : 1;
    if (width + 1 + w > 96 && width > 8) {
      out += line + "\n";
      line = "//     ";
      width = 7;
    }
    line += " " + word;
    width += 1 + w;
  }
  return out + line + "\n";
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 1 && argc != 3) Fail("usage: gen_hant_table [DATA_DIR OUT_FILE]");
  const std::string source = YAOYUAN_SOURCE_DIR;
  const std::string dataDir = argc == 3 ? argv[1] : source + "/data/opencc";
  const std::string outFile = argc == 3 ? argv[2] : source + "/src/text/hant_table.cpp";

  const Dictionary characters = ReadDictionary(dataDir + "/STCharacters.txt");
  const Dictionary phrases = ReadDictionary(dataDir + "/STPhrases.txt");

  std::map<std::string, std::string> chosen;
  for (const Choice& c : kChoices)
    chosen[std::string(c.hans)] = c.hant;
  std::set<std::string> reviewed;
  for (const Review& r : kReviewed)
    reviewed.insert(std::string(r.character));

  // Character-by-character forms of every character of the vocabulary.
  std::map<std::string, std::string> charForms;
  std::set<std::string> used;
  std::string unreviewed;
  for (std::string_view word : yaoyuan::text::Vocabulary()) {
    for (const std::string& c : Characters(word)) {
      used.insert(c);
      auto it = characters.find(c);
      if (it == characters.end()) continue;
      if (it->second.size() > 1 && !reviewed.count(c) &&
          unreviewed.find(" " + c + " ") == std::string::npos) {
        unreviewed += " " + c + " (in " + std::string(word) + ")";
      }
      if (it->second.front() != c) charForms[c] = it->second.front();
    }
  }
  for (const Choice& c : kChoices) {
    if (Characters(c.hans).size() != 1) continue;
    if (c.hant == c.hans) {
      charForms.erase(std::string(c.hans));
    } else {
      charForms[std::string(c.hans)] = c.hant;
    }
  }
  if (!unreviewed.empty()) {
    Fail("characters with more than one Traditional form, to review in kReviewed:" + unreviewed);
  }
  for (const std::string& c : reviewed) {
    if (!used.count(c)) Fail("the reviewed character " + c + " is in no word of the vocabulary");
  }
  const auto byCharacters = [&](std::string_view word) {
    std::string out;
    for (const std::string& c : Characters(word)) {
      auto it = charForms.find(c);
      out += it != charForms.end() ? it->second : c;
    }
    return out;
  };

  // Words whose form the characters alone do not give.
  std::map<std::string, std::string> wordForms;
  for (std::string_view word : yaoyuan::text::Vocabulary()) {
    const std::string key(word);
    const std::string form = ConvertS2T(word, chosen, phrases, characters);
    if (form != byCharacters(word) && Characters(word).size() > 1) {
      if (Characters(word).size() > kLongestWord) {
        Fail("the word " + key + " needs its own form but is longer than " +
             std::to_string(kLongestWord) + " characters: split it");
      }
      wordForms[key] = form;
    }
  }
  for (const auto& [hans, hant] : chosen) {
    const auto words = yaoyuan::text::Vocabulary();
    const bool character = Characters(hans).size() == 1 && used.count(hans);
    if (!character && std::find(words.begin(), words.end(), hans) == words.end()) {
      Fail("the choice for " + hans + " is neither a word nor a character of the vocabulary");
    }
  }

  // The inverse must be a function, for input typed in Traditional.
  std::map<std::string, std::string> inverse;
  for (const auto& forms : {charForms, wordForms}) {
    for (const auto& [hans, hant] : forms) {
      auto [it, fresh] = inverse.emplace(hant, hans);
      if (!fresh && it->second != hans) {
        Fail(hant + " is the Traditional form of both " + it->second + " and " + hans);
      }
    }
  }

  std::ostringstream out;
  out << "// SPDX-License-Identifier: MIT\n"
         "// Generated by tools/gen_hant_table from data/opencc/STCharacters.txt and\n"
         "// STPhrases.txt (OpenCC 1.1.6, Apache-2.0) and the vocabulary of src/text/names.cpp.\n"
         "// Do not edit: add words to the vocabulary or choices to the generator, and re-run it.\n"
         "#include \"text/hant_table.hpp\"\n"
         "\n"
         "namespace yaoyuan::text {\n"
         "\n"
         "// Simplified → Traditional, characters and then words, each group in byte order.\n"
         "// Reviewed choices (where the chart's customary form is not s2t's):\n";
  for (const Choice& c : kChoices) {
    out << CommentLines(std::string(c.hans) + " → " + std::string(c.hant) + ": " +
                        std::string(c.why));
  }
  out << "// Reviewed one-to-many characters:\n";
  for (const Review& r : kReviewed) {
    auto it = characters.find(std::string(r.character));
    std::string candidates;
    if (it != characters.end()) {
      for (const std::string& c : it->second)
        candidates += (candidates.empty() ? "" : " ") + c;
    }
    out << CommentLines(std::string(r.character) + " (" + candidates + "): " + std::string(r.why));
  }
  out << "\n"
         "namespace {\n"
         "\n"
         "constexpr ScriptPair kPairs[] = {\n";
  int row = 0;
  const auto emit = [&](const std::map<std::string, std::string>& forms) {
    for (const auto& [hans, hant] : forms) {
      if (row > 0 && row % 10 == 0) out << "    // " << row << "\n";
      out << "    {" << Quoted(hans) << ", " << Quoted(hant) << "},\n";
      ++row;
    }
  };
  emit(charForms);
  emit(wordForms);
  // Every other character s2t changes, with its customary form: texts outside the vocabulary
  // (the window's dialogs and messages) still come out with no Simplified-only character.
  std::map<std::string, std::string> fallback;
  for (const auto& [hans, candidates] : characters) {
    if (Characters(hans).size() != 1 || charForms.count(hans) || chosen.count(hans)) continue;
    if (candidates.front() == hans) continue;
    // One character for one (a CharacterPair holds no more).
    if (Characters(candidates.front()).size() != 1) {
      Fail("the Traditional form " + candidates.front() + " of " + hans + " is not one character");
    }
    fallback[hans] = candidates.front();
  }
  out << "};\n"
         "\n"
         "// Characters outside the vocabulary: STCharacters.txt's first candidate, unreviewed.\n"
         "constexpr CharacterPair kFallback[] = {\n";
  row = 0;
  emit(fallback);
  out << "};\n"
         "\n"
         "}  // namespace\n"
         "\n"
         "const std::span<const ScriptPair> kHantPairs = kPairs;\n"
         "const std::span<const CharacterPair> kHantFallback = kFallback;\n"
         "\n"
         "}  // namespace yaoyuan::text\n";

  std::ofstream file(outFile, std::ios::binary);
  file << out.str();
  if (!file.flush()) Fail("cannot write " + outFile);
  return 0;
}
