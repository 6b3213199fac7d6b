// SPDX-License-Identifier: MIT
// The JSON Schemas of the tool's outputs (docs/schema/ in the source), compiled in for the MCP
// server's output schemas.
#pragma once

#include <string_view>

namespace yaoyuan::cli::mcp {

// The text of docs/schema/<file> ("chart.json"), or "" when there is no such schema.
std::string_view DocumentedSchema(std::string_view file);

}  // namespace yaoyuan::cli::mcp
