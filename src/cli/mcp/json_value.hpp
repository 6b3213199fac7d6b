// SPDX-License-Identifier: MIT
// A JSON value read with nlohmann::json, written again through the tool's own writer (the
// schemas of the tools, the ids the client chose).
#pragma once

#include <nlohmann/json.hpp>

#include "cli/json_writer.hpp"

namespace yaoyuan::cli::mcp {

// Writes `value` as one JSON value (an object's members in their order).
void WriteValue(JsonWriter& json, const nlohmann::ordered_json& value);
void WriteValue(JsonWriter& json, const nlohmann::json& value);

}  // namespace yaoyuan::cli::mcp
