// SPDX-License-Identifier: MIT
#include "text/script.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "text/hant_table.hpp"

namespace yaoyuan::text {

namespace {

// Length of the UTF-8 sequence that starts with byte c; 1 for a byte that starts none, so
// malformed text passes through byte by byte.
std::size_t SequenceLength(unsigned char c) {
  if (c >= 0xF0 && c <= 0xF4) return 4;
  if (c >= 0xE0) return c <= 0xEF ? 3 : 1;
  if (c >= 0xC2) return 2;
  return 1;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i += SequenceLength(static_cast<unsigned char>(text[i])))
    ++n;
  return n;
}

// The longest word of the table, in characters, that a replacement looks for.
constexpr std::size_t kMaxKey = 8;

// One direction of the table: each key's replacement, and the longest key in characters.
struct Replacements {
  std::unordered_map<std::string_view, std::string_view> map;
  std::size_t longest = 1;

  explicit Replacements(bool toHant) {
    for (const ScriptPair& pair : kHantPairs) {
      const std::string_view from = toHant ? pair.hans : pair.hant;
      const std::string_view to = toHant ? pair.hant : pair.hans;
      map.emplace(from, to);
      longest = std::max(longest, CharacterCount(from));
    }
    // Only to Traditional: input is read back through the reviewed vocabulary alone.
    if (toHant) {
      for (const CharacterPair& pair : kHantFallback)
        map.emplace(std::string_view(pair.hans), std::string_view(pair.hant));
    }
  }

  // The text with, at each place, the longest key that starts there replaced.
  std::string Apply(std::string_view text) const {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    std::size_t i = 0;
    while (i < text.size()) {
      // The ends of the next `longest` characters (at most kMaxKey), shortest first.
      std::size_t ends[kMaxKey];
      std::size_t count = 0;
      for (std::size_t j = i; j < text.size() && count < longest && count < kMaxKey;) {
        j += SequenceLength(static_cast<unsigned char>(text[j]));
        ends[count++] = std::min(j, text.size());
      }
      bool replaced = false;
      for (std::size_t k = count; k-- > 0;) {
        const auto it = map.find(text.substr(i, ends[k] - i));
        if (it != map.end()) {
          out += it->second;
          i = ends[k];
          replaced = true;
          break;
        }
      }
      if (!replaced) {
        out.append(text.substr(i, ends[0] - i));
        i = ends[0];
      }
    }
    return out;
  }
};

const Replacements& ToHant() {
  static const Replacements replacements(true);
  return replacements;
}

const Replacements& FromHant() {
  static const Replacements replacements(false);
  return replacements;
}

bool EqualsAsciiFolded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

std::optional<Script> ParseScript(std::string_view name) {
  if (EqualsAsciiFolded(name, "hans")) return Script::kHans;
  if (EqualsAsciiFolded(name, "hant")) return Script::kHant;
  return std::nullopt;
}

std::string_view ScriptName(Script script) {
  return script == Script::kHant ? "hant" : "hans";
}

std::string ToScript(std::string_view simplified, Script script) {
  if (script == Script::kHans) return std::string(simplified);
  return ToHant().Apply(simplified);
}

std::string ToHans(std::string_view text) {
  return FromHant().Apply(text);
}

}  // namespace yaoyuan::text
