// SPDX-License-Identifier: MIT
#include "cli/json_writer.hpp"

#include <charconv>
#include <utility>

#include "text/utf8.hpp"

namespace yaoyuan::cli {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// The length of the ill-formed part at s[i] that one U+FFFD replaces: a lead byte with the
// continuation bytes that still fit it (the maximal subpart), or one byte.
std::size_t IllFormedLength(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 1;
  }
  std::size_t k = 1;
  for (; k < n && i + k < s.size(); ++k) {
    const unsigned char b = byte(i + k);
    if (k == 1 ? (b < lo || b > hi) : (b & 0xC0) != 0x80) break;
  }
  return k;
}

void AppendU16(std::string& out, unsigned unit) {
  const char escape[6] = {'\\',
                          'u',
                          kHex[(unit >> 12) & 0xF],
                          kHex[(unit >> 8) & 0xF],
                          kHex[(unit >> 4) & 0xF],
                          kHex[unit & 0xF]};
  out.append(escape, sizeof escape);
}

// The code point of a well-formed sequence of n bytes.
unsigned CodePoint(std::string_view s, std::size_t i, std::size_t n) {
  const auto byte = [&](std::size_t k) {
    return static_cast<unsigned>(static_cast<unsigned char>(s[k]));
  };
  unsigned cp = byte(i) & (0x7Fu >> n);
  for (std::size_t k = 1; k < n; ++k)
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  return cp;
}

}  // namespace

void EscapeNonAscii(std::string& text, std::size_t start) {
  std::size_t i = start;
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x7F)
    ++i;
  if (i == text.size()) return;
  const std::string_view in(text);
  std::string out;
  out.reserve(in.size() + (in.size() - i));  // three UTF-8 bytes become six escape bytes
  out.append(in.substr(0, i));
  while (i < in.size()) {
    const auto c = static_cast<unsigned char>(in[i]);
    if (c < 0x7F) {
      out += in[i++];
      continue;
    }
    if (c == 0x7F) {  // DEL, escaped as nlohmann::json's ensure_ascii does
      AppendU16(out, c);
      ++i;
      continue;
    }
    const std::size_t n = yaoyuan::text::Utf8SequenceLength(in, i);
    if (n == 0) {
      AppendU16(out, 0xFFFD);
      i += IllFormedLength(in, i);
      continue;
    }
    const unsigned cp = CodePoint(in, i, n);
    if (cp < 0x10000) {
      AppendU16(out, cp);
    } else {
      AppendU16(out, 0xD800 + ((cp - 0x10000) >> 10));
      AppendU16(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
    i += n;
  }
  text = std::move(out);
}

void JsonWriter::Separate() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ == 0 || depth_ > kMaxDepth) return;
  if (first_[depth_ - 1]) {
    first_[depth_ - 1] = false;
  } else {
    out_ += ',';
  }
}

JsonWriter& JsonWriter::BeginObject() {
  Separate();
  out_ += '{';
  if (depth_ < kMaxDepth) first_[depth_] = true;
  ++depth_;
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  out_ += '}';
  if (depth_ > 0) --depth_;
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  Separate();
  out_ += '[';
  if (depth_ < kMaxDepth) first_[depth_] = true;
  ++depth_;
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  out_ += ']';
  if (depth_ > 0) --depth_;
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
  Separate();
  Escaped(name);
  out_ += ':';
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  Separate();
  Escaped(text);
  return *this;
}

JsonWriter& JsonWriter::Int(std::int64_t value) {
  Separate();
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out_.append(digits, result.ptr);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  Separate();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Raw(std::string_view json) {
  Separate();
  out_.append(json);
  return *this;
}

JsonWriter& JsonWriter::Null() {
  Separate();
  out_ += "null";
  return *this;
}

void JsonWriter::Escaped(std::string_view text) {
  out_ += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    // The run of bytes that need no escape (well-formed UTF-8 included) is copied whole.
    std::size_t run = i;
    while (run < text.size()) {
      const auto c = static_cast<unsigned char>(text[run]);
      if (c >= 0x80) {
        const std::size_t n = yaoyuan::text::Utf8SequenceLength(text, run);
        if (n == 0) break;
        run += n;
        continue;
      }
      if (c < 0x20 || c == '"' || c == '\\') break;
      ++run;
    }
    out_.append(text.data() + i, run - i);
    i = run;
    if (i == text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out_ += "\\\"";
          break;
        case '\\':
          out_ += "\\\\";
          break;
        case '\b':
          out_ += "\\b";
          break;
        case '\f':
          out_ += "\\f";
          break;
        case '\n':
          out_ += "\\n";
          break;
        case '\r':
          out_ += "\\r";
          break;
        case '\t':
          out_ += "\\t";
          break;
        default:
          AppendU16(out_, c);
          break;
      }
      ++i;
      continue;
    }
    const std::size_t n = yaoyuan::text::Utf8SequenceLength(text, i);
    if (n == 0) {
      out_ += "\xEF\xBF\xBD";  // U+FFFD
      i += IllFormedLength(text, i);
      continue;
    }
    out_.append(text.data() + i, n);
    i += n;
  }
  out_ += '"';
}

}  // namespace yaoyuan::cli
