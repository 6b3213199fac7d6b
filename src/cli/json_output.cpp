// SPDX-License-Identifier: MIT
#include "cli/json_output.hpp"

#include <cstdint>

#include <fmt/format.h>

namespace yaoyuan::cli {

// Prepares JSON for printing, by tagging values with the schema name and by escaping finished text
// to ASCII. WithSchema recurses through arrays but leaves objects nested in an object untagged;
// scalars and objects that already have the key come back unchanged. EscapeNonAscii works on
// dumped text.
nlohmann::ordered_json WithSchema(const nlohmann::ordered_json& value) {
  if (value.is_array()) {
    nlohmann::ordered_json tagged = nlohmann::ordered_json::array();
    for (const auto& element : value)
      tagged.push_back(WithSchema(element));
    return tagged;
  }
  if (!value.is_object() || value.contains("schema")) return value;
  nlohmann::ordered_json tagged = nlohmann::ordered_json::object();
  tagged["schema"] = kJsonSchema;
  for (const auto& [key, member] : value.items())
    tagged[key] = member;
  return tagged;
}

std::string EscapeNonAscii(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  for (std::size_t i = 0; i < json.size();) {
    const auto c = static_cast<unsigned char>(json[i]);
    if (c < 0x80) {
      out += json[i++];
      continue;
    }
    // The tool writes well-formed UTF-8 (nlohmann's dump checks it); a byte that starts no
    // sequence is passed through as U+FFFD.
    std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    std::uint32_t code = n == 4 ? c & 0x07u : n == 3 ? c & 0x0Fu : n == 2 ? c & 0x1Fu : 0xFFFDu;
    // Checked before the loop reads ahead: a sequence cut off by the end becomes U+FFFD and just
    // its lead byte is consumed.
    if (i + n > json.size()) n = 1, code = 0xFFFD;
    for (std::size_t k = 1; k < n; ++k)
      code = (code << 6) | (static_cast<unsigned char>(json[i + k]) & 0x3Fu);
    i += n;
    if (code > 0xFFFF) {
      code -= 0x10000;
      out += fmt::format("\\u{:04x}\\u{:04x}", 0xD800 + (code >> 10), 0xDC00 + (code & 0x3FF));
    } else {
      out += fmt::format("\\u{:04x}", code);
    }
  }
  return out;
}

}  // namespace yaoyuan::cli
