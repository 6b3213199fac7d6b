// SPDX-License-Identifier: MIT
#include "cli/json_writer.hpp"

#include <array>
#include <charconv>
#include <cstring>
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

namespace {

// The ASCII bytes that a JSON string holds as they are.
constexpr std::array<bool, 0x80> kPlain = [] {
  std::array<bool, 0x80> plain{};
  for (std::size_t c = 0x20; c < plain.size(); ++c)
    plain[c] = c != '"' && c != '\\';
  return plain;
}();

// Writes `text` as a JSON string (quotes included) at `to`, which has room for
// EscapedRoom(text.size()) bytes; returns the number of bytes written. Bytes that need no
// escape (well-formed UTF-8 included) are copied as they are.
std::size_t EscapeInto(char* to, std::string_view text) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  char* const begin = to;
  const auto put = [&](std::string_view bytes) {
    std::memcpy(to, bytes.data(), bytes.size());
    to += bytes.size();
  };
  *to++ = '"';
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = byte(i);
    if (c < 0x80) {
      ++i;
      if (kPlain[c]) {
        *to++ = static_cast<char>(c);
        continue;
      }
      switch (c) {
        case '"':
          put("\\\"");
          break;
        case '\\':
          put("\\\\");
          break;
        case '\b':
          put("\\b");
          break;
        case '\f':
          put("\\f");
          break;
        case '\n':
          put("\\n");
          break;
        case '\r':
          put("\\r");
          break;
        case '\t':
          put("\\t");
          break;
        default: {
          const char escape[6] = {'\\', 'u', '0', '0', kHex[(c >> 4) & 0xF], kHex[c & 0xF]};
          put(std::string_view(escape, sizeof escape));
          break;
        }
      }
      continue;
    }
    // Three-byte sequences whose second byte may be any continuation byte (U+1000 … U+CFFF
    // and U+E000 … U+FFFF, the Chinese text among them) are checked here; the others by
    // Utf8SequenceLength.
    if (c >= 0xE1 && c <= 0xEF && c != 0xED && i + 2 < text.size() &&
        (byte(i + 1) & 0xC0) == 0x80 && (byte(i + 2) & 0xC0) == 0x80) {
      to[0] = text[i];
      to[1] = text[i + 1];
      to[2] = text[i + 2];
      to += 3;
      i += 3;
      continue;
    }
    const std::size_t n = yaoyuan::text::Utf8SequenceLength(text, i);
    if (n == 0) {
      put("\xEF\xBF\xBD");  // U+FFFD for the ill-formed part
      i += IllFormedLength(text, i);
      continue;
    }
    put(text.substr(i, n));
    i += n;
  }
  *to++ = '"';
  return static_cast<std::size_t>(to - begin);
}

// The most bytes EscapeInto writes for a text of `size` bytes: a control character becomes a
// six-byte escape, and the quotes.
constexpr std::size_t EscapedRoom(std::size_t size) {
  return 6 * size + 2;
}

}  // namespace

void JsonWriter::Flush() {
  out_.append(buffer_.data(), used_);
  used_ = 0;
}

void JsonWriter::PutLong(std::string_view bytes) {
  Flush();
  out_.append(bytes);
}

void JsonWriter::Done() {
  if (depth_ == 0) Flush();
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
    Put(',');
  }
}

JsonWriter& JsonWriter::BeginObject() {
  Separate();
  Put('{');
  if (depth_ < kMaxDepth) first_[depth_] = true;
  ++depth_;
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  Put('}');
  if (depth_ > 0) --depth_;
  Done();
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  Separate();
  Put('[');
  if (depth_ < kMaxDepth) first_[depth_] = true;
  ++depth_;
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  Put(']');
  if (depth_ > 0) --depth_;
  Done();
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
  Separate();
  Escaped(name);
  Put(':');
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  Separate();
  Escaped(text);
  Done();
  return *this;
}

JsonWriter& JsonWriter::Int(std::int64_t value) {
  Separate();
  constexpr std::size_t kDigits = 24;
  char* to = Room(kDigits);
  used_ += static_cast<std::size_t>(std::to_chars(to, to + kDigits, value).ptr - to);
  Done();
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  Separate();
  Put(value ? std::string_view("true") : std::string_view("false"));
  Done();
  return *this;
}

JsonWriter& JsonWriter::Raw(std::string_view json) {
  Separate();
  Put(json);
  Done();
  return *this;
}

JsonWriter& JsonWriter::Null() {
  Separate();
  Put("null");
  Done();
  return *this;
}

void JsonWriter::Escaped(std::string_view text) {
  const std::size_t room = EscapedRoom(text.size());
  if (room <= buffer_.size()) {
    used_ += EscapeInto(Room(room), text);
    return;
  }
  // A long text is escaped straight into the output.
  Flush();
  const std::size_t start = out_.size();
  out_.resize(start + room);
  out_.resize(start + EscapeInto(out_.data() + start, text));
}

}  // namespace yaoyuan::cli
