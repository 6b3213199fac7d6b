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
#include <cstring>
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

// The text is gathered in the writer and appended to `out` when the outermost object or array
// is closed (or a value is written outside any): a document left unfinished (an exception
// thrown while it is written) may be in `out` in part, or not at all.
class JsonWriter {
 public:
  // Appends to `out`; the caller clears it between documents when it reuses it.
  explicit JsonWriter(std::string& out) : out_(out) {}
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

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

  // For a value laid out by its caller: Value() writes the comma before it, then Text()
  // copies JSON as it stands and Quoted() writes a string. The caller writes one whole value
  // (an object with its braces, say), so that the containers' state stays right.
  JsonWriter& Value() {
    Separate();
    return *this;
  }
  JsonWriter& Text(std::string_view json) {
    Put(json);
    return *this;
  }
  JsonWriter& Quoted(std::string_view text) {
    Escaped(text);
    return *this;
  }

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
  // Room for `size` more bytes in the buffer (at most its size), flushing it first if need be.
  char* Room(std::size_t size) {
    if (used_ + size > buffer_.size()) Flush();
    return buffer_.data() + used_;
  }
  void Put(char c) {
    *Room(1) = c;
    ++used_;
  }
  void Put(std::string_view bytes) {
    if (bytes.size() > buffer_.size()) {
      PutLong(bytes);
      return;
    }
    std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  void PutLong(std::string_view bytes);
  // Appends the buffer to the output.
  void Flush();
  // Flushes once the document is complete.
  void Done();

  // Most of a chart's JSON line.
  static constexpr std::size_t kBufferSize = 4096;

  // Nesting deeper than this is a programming error; the writer stops separating there.
  static constexpr std::size_t kMaxDepth = 32;

  std::string& out_;
  std::array<char, kBufferSize> buffer_;  // the text not yet appended to out_
  std::size_t used_ = 0;
  std::array<bool, kMaxDepth> first_{};  // whether the container at each depth is still empty
  std::size_t depth_ = 0;
  bool afterKey_ = false;
};

}  // namespace yaoyuan::cli
