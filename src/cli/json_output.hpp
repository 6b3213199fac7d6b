// SPDX-License-Identifier: MIT
// What every JSON output of the tool shares: the name of the schema it follows
// (docs/schema/ in the source, docs/cli.md), and UTF-8 or, with --ascii, \u escapes.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace yaoyuan::cli {

// The value of the "schema" key that every JSON object the tool prints carries first.
inline constexpr std::string_view kJsonSchema = "yaoyuan/1";

// `value` with "schema" as its first key; each element of an array is tagged so (a JSON
// array's consumers read its objects, which keep today's keys and order).
nlohmann::ordered_json WithSchema(const nlohmann::ordered_json& value);

// Compact JSON text with every character past ASCII written as \uXXXX (a UTF-16 surrogate
// pair past U+FFFF). Outside strings JSON is ASCII, so the text is escaped as it stands.
std::string EscapeNonAscii(std::string_view json);

}  // namespace yaoyuan::cli
