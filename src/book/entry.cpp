// SPDX-License-Identifier: MIT
#include "book/entry.hpp"

#include <algorithm>
#include <string>

#include "text/utf8.hpp"

namespace yaoyuan::book {

namespace {

// Bytes below 0x20 and DEL (0x7F) count as control characters; allow_line_breaks exempts only LF,
// CR and tab.
bool HasControl(std::string_view text, bool allow_line_breaks) {
  return std::any_of(text.begin(), text.end(), [&](char ch) {
    // Plain char may be signed, and UTF-8 bytes from 0x80 up would then be negative and pass the
    // test for c < 0x20.
    const auto c = static_cast<unsigned char>(ch);
    if (allow_line_breaks && (c == '\n' || c == '\r' || c == '\t')) return false;
    return c < 0x20 || c == 0x7F;
  });
}

}  // namespace

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = yaoyuan::text::Utf8SequenceLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// A byte that starts no well-formed sequence counts as one character and moves the scan on by one,
// so the loop ends on malformed text too: "a" followed by 0xFF gives 2.
std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const std::size_t n = yaoyuan::text::Utf8SequenceLength(text, i);
    i += n == 0 ? 1 : n;
  }
  return count;
}

std::string CheckName(std::string_view name) {
  // Comes before the length check, so that the count below is of whole characters.
  if (!IsUtf8(name)) return "NAME: not UTF-8 text";
  if (name.find_first_not_of(" \t\r\n") == std::string_view::npos) return "NAME: empty";
  if (HasControl(name, false)) return "NAME: holds a control character";
  const std::size_t length = Utf8Length(name);
  if (length > kMaxNameCharacters) {
    return "NAME: " + std::to_string(length) + " characters, more than the " +
           std::to_string(kMaxNameCharacters) + " a name may have";
  }
  return "";
}

std::string CheckNotes(std::string_view notes) {
  if (!IsUtf8(notes)) return "--note: not UTF-8 text";
  // The limit is in bytes, not characters: 40,000 characters of three bytes each make 120,000
  // bytes and are refused.
  if (notes.size() > kMaxNotesBytes) {
    return "--note: " + std::to_string(notes.size()) + " bytes, more than the 100 kB (" +
           std::to_string(kMaxNotesBytes) + " bytes) notes may have";
  }
  if (HasControl(notes, true)) return "--note: holds a control character";
  return "";
}

std::string CheckTag(std::string_view tag) {
  if (!IsUtf8(tag)) return "--tag: not UTF-8 text";
  if (tag.empty()) return "--tag: empty";
  if (tag.front() == ' ' || tag.back() == ' ') return "--tag: begins or ends with a space";
  if (HasControl(tag, false)) return "--tag: holds a control character";
  if (tag.find(';') != std::string_view::npos) {
    return "--tag: holds \";\", which separates tags in the CSV form";
  }
  if (Utf8Length(tag) > kMaxTagCharacters) {
    return "--tag: more than the " + std::to_string(kMaxTagCharacters) +
           " characters a tag may have";
  }
  return "";
}

std::vector<std::string> NormalTags(std::vector<std::string> tags) {
  // std::unique drops only neighbouring repeats, so the sort must come first: {"b", "a", "b"}
  // becomes {"a", "b", "b"} and then {"a", "b"}.
  std::sort(tags.begin(), tags.end());
  tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
  return tags;
}

}  // namespace yaoyuan::book
