// SPDX-License-Identifier: MIT
#include "cli/mcp/json_value.hpp"

namespace yaoyuan::cli::mcp {

namespace {

// One body serves both overloads: nlohmann::json and ordered_json share the value_t enumeration,
// so the same cases fit either. Objects and arrays recurse, and members come out in the order the
// container keeps them: sorted by key for json, as inserted for ordered_json.
template <class Json>
void Write(JsonWriter& json, const Json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::object:
      json.BeginObject();
      for (const auto& [key, member] : value.items()) {
        json.Key(key);
        Write(json, member);
      }
      json.EndObject();
      break;
    case nlohmann::json::value_t::array:
      json.BeginArray();
      for (const auto& element : value)
        Write(json, element);
      json.EndArray();
      break;
    case nlohmann::json::value_t::string:
      json.String(value.template get_ref<const std::string&>());
      break;
    case nlohmann::json::value_t::boolean:
      json.Bool(value.template get<bool>());
      break;
    case nlohmann::json::value_t::number_integer:
      json.Int(value.template get<std::int64_t>());
      break;
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
      json.Null();
      break;
    // nlohmann parses a non-negative integer as number_unsigned, so a client's id 5 arrives here
    // and is copied as the text 5, while -5 is a number_integer and goes through Int.
    default:
      // Unsigned integers past the writer's range and numbers with a fraction, as they were read.
      json.Raw(value.dump());
      break;
  }
}

}  // namespace

void WriteValue(JsonWriter& json, const nlohmann::ordered_json& value) {
  Write(json, value);
}

void WriteValue(JsonWriter& json, const nlohmann::json& value) {
  Write(json, value);
}

}  // namespace yaoyuan::cli::mcp
