// SPDX-License-Identifier: MIT
// The tools the MCP server offers: each is a subcommand of the command line, its input schema
// read from that subcommand's own option definitions (CLI11), its calls run as that command
// inside this process. An option added to a subcommand so appears in its tool by itself.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/json_writer.hpp"

namespace CLI {
class Option;
}

namespace yaoyuan::cli::mcp {

// What the server was started with.
struct ToolSettings {
  bool allowBookWrites = false;  // offer book_add
  std::string book;              // the book's file; "" for the user's own
  // Options for every call that does not give the argument itself (the server's --calendar
  // and --script): the argument's name and the option's word, {"calendar", "--calendar=…"}.
  std::vector<std::pair<std::string, std::string>> defaults;
};

// The result of one tool call, as tools/call returns it.
struct ToolResult {
  bool isError = false;
  std::string text;        // the text content: the command's listing, or its one-line message
  std::string structured;  // the structured content as JSON text; "" when there is none
  std::string png;         // a picture's bytes; "" when none was asked for
};

// How an argument's value is written in JSON.
enum class ValueKind {
  kString,
  kInteger,
  kIntegerOrString,  // a time: 13 or "13:05"
  kNumberOrString,   // a longitude: 121.47 or "121°28'E"
  kBoolean,          // a flag
  kStrings,          // an option that may be given again
};

// One argument of a tool: a CLI option or positional under its snake_case name.
struct Argument {
  std::string name;     // "solar_time"
  std::string cliName;  // "--solar-time", or "YEAR" for a positional
  bool positional = false;
  bool required = false;
  bool toolRequired = false;  // required by the tool although the command could do without
  ValueKind kind = ValueKind::kString;
  std::string description;
  std::string defaultValue;          // "" when the option has none
  std::vector<std::string> choices;  // the only values it takes; empty for any
};

// An option of a command as a tool's argument: its name, kind, description, default and
// choices (a type name "a|b", or a check set such as CLI::IsMember).
Argument ArgumentOf(const CLI::Option& option);

class ToolCatalogue {
 public:
  explicit ToolCatalogue(ToolSettings settings);
  ~ToolCatalogue();
  ToolCatalogue(const ToolCatalogue&) = delete;
  ToolCatalogue& operator=(const ToolCatalogue&) = delete;

  // The "tools" array of tools/list; `structured`: with the output schemas and titles (protocol
  // revisions from 2025-06-18 on).
  void WriteList(JsonWriter& json, bool structured) const;

  bool Has(std::string_view name) const;

  // The arguments of a tool, in the order its schema lists them (for the tests and the docs).
  const std::vector<Argument>& ArgumentsOf(std::string_view name) const;

  // Calls a tool that Has(name); `arguments` is the call's "arguments" (an object, or null
  // when there are none). A bad argument or a refusal of the command is a result with isError.
  ToolResult Call(std::string_view name, const nlohmann::json& arguments);

  // The command line a call runs (after the program name), or the message of a bad argument
  // in `refusal`; the JSON and listing flags are not in it.
  std::vector<std::string> CommandLine(std::string_view name, const nlohmann::json& arguments,
                                       std::string& refusal) const;

 private:
  struct Tool;
  const Tool& Find(std::string_view name) const;
  std::string PictureFolder();

  // The tools, read from the commands' options at the first need: the server answers
  // initialize before it has built any command line.
  const std::vector<Tool>& Tools() const;

  ToolSettings settings_;
  mutable std::vector<Tool> tools_;
  mutable bool built_ = false;
  std::string pictureFolder_;  // made for the first picture, removed with the catalogue
};

// Standard base64 (RFC 4648, with padding), for image content.
std::string Base64(std::string_view bytes);

}  // namespace yaoyuan::cli::mcp
