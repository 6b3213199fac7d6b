// SPDX-License-Identifier: MIT
// Compact JSON written straight into a caller's buffer: no tree, no allocation once the
// buffer has grown to the size of a line. The chart's JSON (chart --json and every line of
// chart --batch) is written through this one writer, so both give the same bytes.
//
// The output is what nlohmann::json's dump() gives for the same object built in the same
// order: no spaces, members in the order written, integers in decimal, strings escaped as
// \" \\ \b \f \n \r \t and \u00XX (lower-case hex) for the other control characters, text
// outside ASCII as UTF-8, and bytes that are not UTF-8 replaced by U+FFFD. EscapeNonAscii
// turns a finished text into pure ASCII (--ascii).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace yaoyuan::cli {

// The schema every JSON document the tool writes follows (docs/schema/ and docs/cli.md in the
// source): the first member of each top-level object, "schema".
inline constexpr std::string_view kJsonSchema = "yaoyuan/1";

// Rewrites the JSON text of `text` from `start` on with every character outside ASCII (and
// DEL) as a \uXXXX escape (lower-case hex, a UTF-16 surrogate pair past U+FFFF): --ascii. Outside
// its strings JSON is ASCII, so the text is escaped as it stands; bytes that are not UTF-8 become
// \ufffd. Text that is ASCII already is left as it is, without a copy.
void EscapeNonAscii(std::string& text, std::size_t start = 0);

class JsonWriter {
 public:
  // Appends to `out`; the caller clears it between documents when it reuses it.
  explicit JsonWriter(std::string& out) : out_(out) {}

  JsonWriter& BeginObject();
  // The top-level object of a document: BeginObject(), then "schema": kJsonSchema.
  JsonWriter& BeginDocument() { return BeginObject().Member("schema", kJsonSchema); }
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // The name of the next member of the object being written.
  JsonWriter& Key(std::string_view name);

  JsonWriter& String(std::string_view text);
  JsonWriter& Int(std::int64_t value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();
  // A value already written as JSON (by nlohmann::json's dump(), say), copied as it stands.
  JsonWriter& Raw(std::string_view json);

  // A member: Key(name) then the value.
  JsonWriter& Member(std::string_view name, std::string_view text) {
    return Key(name).String(text);
  }
  JsonWriter& Member(std::string_view name, const char* text) { return Key(name).String(text); }
  JsonWriter& Member(std::string_view name, const std::string& text) {
    return Key(name).String(text);
  }
  JsonWriter& Member(std::string_view name, int value) { return Key(name).Int(value); }
  JsonWriter& Member(std::string_view name, long value) { return Key(name).Int(value); }
  JsonWriter& Member(std::string_view name, long long value) { return Key(name).Int(value); }
  JsonWriter& Member(std::string_view name, bool value) { return Key(name).Bool(value); }

  // An array of strings.
  template <class Texts>
  JsonWriter& StringArray(const Texts& texts) {
    BeginArray();
    for (const auto& text : texts)
      String(text);
    return EndArray();
  }

 private:
  // Writes the comma before a value or a key when it is not the first of its container.
  void Separate();
  void Escaped(std::string_view text);

  // Nesting deeper than this is a programming error; the writer stops separating there.
  static constexpr std::size_t kMaxDepth = 32;

  std::string& out_;
  std::array<bool, kMaxDepth> first_{};  // whether the container at each depth is still empty
  std::size_t depth_ = 0;
  bool afterKey_ = false;
};

}  // namespace yaoyuan::cli
