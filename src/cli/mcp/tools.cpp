// SPDX-License-Identifier: MIT
#include "cli/mcp/tools.hpp"

#include <CLI/CLI.hpp>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "cli/common.hpp"
#include "cli/json_writer.hpp"
#include "cli/mcp/captured_run.hpp"
#include "cli/mcp/json_value.hpp"
#include "cli/mcp/output_schemas.hpp"

namespace yaoyuan::cli::mcp {

// The tools: which subcommand each runs and how its output becomes the result. Every tool's
// structured content is the command's --json; its text content is the command's listing
// (textFlag) or, without one, its plain output.
struct ToolDefinition {
  std::string_view name{};
  std::string_view title{};
  // Registers the command on a CLI::App; the tool's arguments are read back from what it
  // registers, so a new option of the command reaches the tool by itself. Tools may share one
  // function (lunar_date and new_moons do), and `command` then picks the subcommand.
  void (*add)(CLI::App&) = nullptr;
  std::string_view command{};     // "book"
  std::string_view subcommand{};  // "list"; "" for a command without subcommands
  std::string_view textFlag{};    // "--list", or "" for the plain output
  // The member of the structured content that holds the elements when --json prints an array
  // or one object a line; "" when it prints one object.
  std::string_view wrap{};
  std::string_view schemaFile{};  // its schema in docs/schema/ of the source
  // Given by the tool's argument names, after renaming: "time", not "HOUR". BuildLine refuses a
  // call without them before the command runs.
  std::string_view required{};    // arguments required beyond the command's own, space-separated
  std::string_view borrowed{};    // options of `chart` the command hands on to it
  bool readOnly = false;          // a book command that only reads the book
  bool writes = false;            // a book command that changes the book: offered on request
  bool picture = false;           // takes picture: true
  bool positionalsFirst = false;  // see Line
  std::string_view note{};        // what the tool adds to the command's own description
};

namespace {

// The order here is the order in which the tools are listed. A member left out keeps its default
// from ToolDefinition, so an entry states only where it differs.
const ToolDefinition kTools[] = {
    {.name = "cast_chart",
     .title = "Cast a Zi Wei Dou Shu chart",
     .add = AddChartCommand,
     .command = "chart",
     .textFlag = "--list",
     .schemaFile = "chart.json",
     .required = "year month day time",
     .picture = true,
     .note = "Structured content: `chart --json`; text: the listing (`chart --list`), the "
             "centre text then one line per palace 亥 … 戌; with picture: true also the chart "
             "as a PNG image."},
    {.name = "year_limits",
     .title = "Limits year by year",
     .add = AddLimitsCommand,
     .command = "limits",
     .wrap = "years",
     .schemaFile = "limits.json",
     .note = "Structured content: {\"years\": [one `limits --json` object per year]}."},
    {.name = "lunar_date",
     .title = "Lunar date of a civil date",
     .add = AddLunarCommands,
     .command = "lunar",
     .schemaFile = "lunar.json"},
    {.name = "civil_date",
     .title = "Civil date of a lunar date",
     .add = AddSolarCommand,
     .command = "solar",
     .schemaFile = "solar.json"},
    {.name = "solar_terms",
     .title = "The 24 solar terms of a year",
     .add = AddTermsCommand,
     .command = "terms",
     .wrap = "terms",
     .schemaFile = "terms.json",
     .note = "Structured content: {\"terms\": [the `terms --json` array]}."},
    {.name = "new_moons",
     .title = "The new moons of a year",
     .add = AddLunarCommands,
     .command = "moons",
     .wrap = "moons",
     .schemaFile = "moons.json",
     .note = "Structured content: {\"moons\": [the `moons --json` array]}."},
    {.name = "four_pillars",
     .title = "The four pillars of a birth",
     .add = AddPillarsCommand,
     .command = "pillars",
     .schemaFile = "pillars.json"},
    {.name = "solar_time",
     .title = "Local mean and true solar time",
     .add = AddSolarTimeCommand,
     .command = "solartime",
     .schemaFile = "solartime.json"},
    {.name = "book_search",
     .title = "Search the chart book",
     .add = AddBookCommand,
     .command = "book",
     .subcommand = "list",
     .wrap = "entries",
     .schemaFile = "book_entry.json",
     .readOnly = true,
     .note = "The user's chart book, read only. Structured content: {\"entries\": [one entry "
             "object each]}."},
    {.name = "book_show",
     .title = "Show a chart of the book",
     .add = AddBookCommand,
     .command = "book",
     .subcommand = "show",
     .textFlag = "--list",
     .schemaFile = "chart.json",
     .borrowed = "--year",
     .readOnly = true,
     .picture = true,
     .positionalsFirst = true,
     .note = "The user's chart book, read only. Structured content: `chart --json` of the "
             "entry's reading with the entry as \"entry\"; text: the entry and the chart's "
             "listing."},
    {.name = "book_add",
     .title = "Add a birth to the chart book",
     .add = AddBookCommand,
     .command = "book",
     .subcommand = "add",
     .schemaFile = "book_entry.json",
     .writes = true,
     .note = "Writes to the user's chart book. Structured content: the entry added."},
};

// Options of the commands that tools do not take: the output's form is the tool's, and a
// batch reads files.
constexpr std::string_view kLeftOut[] = {"--help", "--json",  "--list", "--ascii", "--png",
                                         "--svg",  "--pdf",   "--scale", "--batch", "--jobs"};

// Argument names other than the option's own in snake case.
constexpr std::pair<std::string_view, std::string_view> kRenamed[] = {
    {"HOUR", "time"},
    {"ID|NAME", "entry"},
    {"--year", "year_reading"},  // the reading year, beside the birth's YEAR
};

// The languages `lang` names and the script each is written in. A language still to come has
// no script and says why.
struct Language {
  std::string_view tag;     // BCP 47
  std::string_view script;  // the value of --script
  // Set where `script` is empty. The tag is then left out of the schema but still recognised, so
  // that asking for "en" gets this reason and not the message for an unknown tag.
  std::string_view refusal;
};
constexpr Language kLanguages[] = {
    {"zh-Hans", "hans", ""},
    {"zh-Hant", "hant", ""},
    {"en", "", "lang: English is not available yet; choose zh-Hans (简体) or zh-Hant (繁體)"},
};

// The table is looked up first, with the full command-line name. Otherwise leading dashes go, "-"
// and "|" become "_" and capitals become small: "--read-only" gives "read_only", "YEAR" gives
// "year". The name must hold a character other than "-", or substr throws.
std::string SnakeName(std::string_view cliName) {
  for (const auto& [from, to] : kRenamed) {
    if (cliName == from) return std::string(to);
  }
  std::string name;
  for (char c : cliName.substr(cliName.find_first_not_of('-'))) {
    if (c == '-' || c == '|') {
      name += '_';
    } else if (c >= 'A' && c <= 'Z') {
      name += static_cast<char>(c - 'A' + 'a');
    } else {
      name += c;
    }
  }
  return name;
}

// Empty pieces are skipped, so doubled, leading or trailing separators add no words, and an empty
// text gives none.
std::vector<std::string> Words(std::string_view text, char separator) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

}  // namespace

// Works out a tool argument from what CLI11 knows of the option. CLI11 keeps no value type that
// could be asked for, so the kind comes from the option's sizes and from its type name, the
// placeholder shown in the help. Changing a placeholder such as "INT" or "L" in a command
// therefore changes the tool's schema.
Argument ArgumentOf(const CLI::Option& option) {
  Argument a;
  a.cliName = option.get_name();
  a.name = SnakeName(a.cliName);
  a.positional = option.get_positional();
  a.required = option.get_required();
  a.description = option.get_description();
  a.defaultValue = option.get_default_str();
  std::string type = option.get_type_name();
  // A check set is written into the type name after a colon: "TEXT:{north,south}" for
  // IsMember, "TEXT:value in {fast->1,slow->2} OR {1,2}" for a CheckedTransformer (the keys
  // are what the user types).
  std::vector<std::string> set;
  // In "TEXT:{north,south}" the braces are at 5 and 17, and the 11 characters between them give
  // north and south. The search for "}" starts at the first "{", so in the transformer's form only
  // the keys' set is read, and "fast->1" is cut to fast.
  const std::size_t brace = type.find('{');
  const std::size_t close = type.find('}', brace);
  if (brace != std::string::npos && close != std::string::npos) {
    for (const std::string& word : Words(type.substr(brace + 1, close - brace - 1), ','))
      set.push_back(word.substr(0, word.find("->")));
    // Cuts the check off at the colon, or at the brace when no colon comes before it, so that both
    // examples above leave "TEXT" for the comparisons below.
    type.erase(std::min(type.find(':'), brace));
  }
  // A flag takes no value on the command line. Its default text is dropped, since for the tool it
  // is simply given or not.
  const bool flag = option.get_type_size_max() == 0 || option.get_expected_max() == 0;
  if (flag) {
    a.kind = ValueKind::kBoolean;
    a.defaultValue.clear();
  } else if (option.get_expected_max() > 1) {
    a.kind = ValueKind::kStrings;
  } else if (type == "INT" || type == "N" || type == "Y" || type == "Y1" || type == "Y2" ||
             (a.positional && (a.cliName == "YEAR" || a.cliName == "MONTH" || a.cliName == "DAY"))) {
    // The date's positionals are known by name, whatever their type name says; the others by
    // placeholder.
    a.kind = ValueKind::kInteger;
  } else if (type.rfind("HOUR", 0) == 0) {
    a.kind = ValueKind::kIntegerOrString;
  } else if (type == "L") {
    a.kind = ValueKind::kNumberOrString;
  }
  // A checked set wins over the type name. Without one, a type name such as "north|south" is
  // itself the list of choices; a capital letter marks a placeholder, so "ID|NAME" is not split.
  if (!set.empty()) {
    a.choices = set;
  } else if (type == "SEX") {
    a.choices = {"男", "女"};
  } else if (type.find('|') != std::string::npos &&
             std::none_of(type.begin(), type.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
    a.choices = Words(type, '|');
  }
  return a;
}

namespace {

nlohmann::ordered_json SchemaOf(const Argument& a) {
  nlohmann::ordered_json s;
  switch (a.kind) {
    case ValueKind::kString:
      s["type"] = "string";
      break;
    case ValueKind::kInteger:
      s["type"] = "integer";
      break;
    case ValueKind::kIntegerOrString:
      // Two plain strings in braces make a JSON array in nlohmann, here a union of types; the
      // pairs used for "items" below make an object.
      s["type"] = {"integer", "string"};
      break;
    case ValueKind::kNumberOrString:
      s["type"] = {"number", "string"};
      break;
    case ValueKind::kBoolean:
      s["type"] = "boolean";
      break;
    case ValueKind::kStrings:
      s["type"] = "array";
      s["items"] = {{"type", "string"}};
      break;
  }
  if (!a.choices.empty()) s["enum"] = a.choices;
  s["description"] = a.description;
  if (!a.defaultValue.empty()) s["default"] = a.defaultValue;
  return s;
}

// A value of the call as the text of its command-line argument.
std::string ArgumentText(const Argument& a, const nlohmann::json& value, std::string& refusal) {
  // Returns an empty text, which is a valid value too, so callers must look at `refusal` and not
  // at the result.
  const auto refuse = [&](std::string_view expected) {
    refusal = a.name + ": expected " + std::string(expected) + ", got " + value.dump();
    return std::string();
  };
  std::string text;
  if (value.is_string()) {
    // A text is taken whatever the kind, so "1990" does for a year; whether it makes sense is left
    // to the command's own parser.
    text = value.get<std::string>();
  } else if (value.is_number_integer() && a.kind != ValueKind::kString) {
    text = value.dump();
  } else if (value.is_number_float() && a.kind == ValueKind::kNumberOrString) {
    text = value.dump();
  } else {
    switch (a.kind) {
      case ValueKind::kInteger:
        return refuse("an integer");
      case ValueKind::kIntegerOrString:
        return refuse("an hour or \"HH:MM\"");
      case ValueKind::kNumberOrString:
        return refuse("a number or a text");
      default:
        return refuse("a text");
    }
  }
  // No argument of a command line holds a NUL.
  if (text.find('\0') != std::string::npos) refusal = a.name + ": a text with a NUL character";
  return text;
}

// The words of a command line: the command, its options, then "--" and the positionals, so
// that no value (a negative year, a name beginning with "-") is read as an option. `book show`
// hands what follows its ID on to the chart, "--" included, so there the ID comes first.
struct Line {
  std::vector<std::string> command, options, positionals;
  bool positionalsFirst = false;

  // `extra` holds what one run adds to the shared line, such as "--json". With options
  // [--year=2024] and the positional 7, the usual order gives "… --year=2024 --json -- 7", and
  // positionalsFirst gives "… 7 --year=2024 --json", without "--".
  std::vector<std::string> With(std::initializer_list<std::string> extra) const {
    std::vector<std::string> words = command;
    if (positionalsFirst) words.insert(words.end(), positionals.begin(), positionals.end());
    words.insert(words.end(), options.begin(), options.end());
    for (const std::string& word : extra) {
      // Lets Call pass an empty text flag or picture option for "nothing to add"; an empty word
      // would otherwise reach the command as an argument.
      if (!word.empty()) words.push_back(word);
    }
    if (!positionalsFirst) {
      words.emplace_back("--");
      words.insert(words.end(), positionals.begin(), positionals.end());
    }
    return words;
  }
};

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// A file that cannot be opened reads as empty, which Call takes as a failure.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ToolResult Failure(std::string message) {
  ToolResult result;
  result.isError = true;
  result.text = std::move(message);
  return result;
}

// A schema of docs/schema/ as one self-contained schema: its references to the others
// ("$ref": "birth.json", the file beside it) replaced by their text, "$schema" and "$id" dropped, so that a client
// compiles it alone, whatever draft its validator takes. Null when there is no such schema.
nlohmann::ordered_json DocumentedSchemaJson(std::string_view file, int depth = 0) {
  const std::string_view text = DocumentedSchema(file);
  nlohmann::ordered_json schema = nlohmann::ordered_json::parse(text, nullptr, false);
  if (text.empty() || schema.is_discarded() || depth > 4) return nullptr;
  schema.erase("$schema");
  schema.erase("$id");
  // A lambda cannot name itself, so it is handed itself as `self` in order to walk nested objects
  // and arrays.
  const auto resolve = [depth](auto& self, nlohmann::ordered_json& node) -> void {
    if (node.is_object()) {
      const auto ref = node.find("$ref");
      if (ref != node.end() && ref->is_string()) {
        // The target is loaded from a copy of the reference's text before "$ref" is erased, since
        // the erasure ends the life of `ref`. The loaded schema has had its own references
        // replaced in turn.
        nlohmann::ordered_json target = DocumentedSchemaJson(ref->get<std::string>(), depth + 1);
        // A reference that names no documented schema stays as it is.
        if (!target.is_null()) {
          node.erase("$ref");
          // The target's members are merged into the node, so members standing beside "$ref"
          // survive unless the target has one of the same name.
          for (auto& [key, value] : target.items())
            node[key] = value;
        }
      }
    }
    if (node.is_structured()) {
      for (auto& child : node)
        self(self, child);
    }
  };
  resolve(resolve, schema);
  return schema;
}

// The output schema of a tool: its command's schema, the array of the elements under `wrap`
// for a command that prints several.
nlohmann::ordered_json OutputSchema(const ToolDefinition& d) {
  nlohmann::ordered_json documented = DocumentedSchemaJson(d.schemaFile);
  // Without a documented schema the tool still declares an object, which accepts any object as
  // structured content.
  if (documented.is_null()) documented = {{"type", "object"}};
  if (d.wrap.empty()) return documented;
  nlohmann::ordered_json elements = documented;
  // A schema that describes an array already goes under `wrap` as it is; one that describes a
  // single object becomes the "items" of a new array. For limits.json that means {"years":
  // [object, …]}.
  if (elements.value("type", "") != "array") {
    elements = {{"type", "array"}, {"items", documented}};
  }
  nlohmann::ordered_json output = {{"type", "object"}};
  output["description"] = documented.value("description", "");
  // Must stay in step with StructuredContent, which builds the object described here.
  output["required"] = {"schema", d.wrap};
  output["properties"] = {{"schema", {{"const", std::string(kJsonSchema)}}},
                          {std::string(d.wrap), elements}};
  return output;
}

}  // namespace

// A definition joined with what was read from its command. `definition` points into kTools, which
// lives as long as the program. `lang` and `picture` are not among `arguments`: Tools adds them to
// the schema, and BuildLine handles them by themselves.
struct ToolCatalogue::Tool {
  const ToolDefinition* definition;
  std::vector<Argument> arguments;
  bool lang = false;  // takes lang (it has --script)
  std::string description;
  nlohmann::ordered_json inputSchema, outputSchema;
};

ToolCatalogue::ToolCatalogue(ToolSettings settings) : settings_(std::move(settings)) {}

// Built on the first use and kept, so references to the tools and their arguments stay good for
// the catalogue's life. The CLI::App made for each tool is not run here, only asked for its
// options.
const std::vector<ToolCatalogue::Tool>& ToolCatalogue::Tools() const {
  if (built_) return tools_;
  built_ = true;
  for (const ToolDefinition& d : kTools) {
    // Without leave to write, such a tool is not merely hidden from the list: Has denies it too,
    // so it cannot be called.
    if (d.writes && !settings_.allowBookWrites) continue;
    CLI::App app;
    d.add(app);
    CLI::App* command = app.get_subcommand(std::string(d.command));
    if (!d.subcommand.empty()) command = command->get_subcommand(std::string(d.subcommand));
    Tool tool{&d, {}, false, command->get_description(), {}, {}};
    // The command's description is expected to end without a full stop, which is added here.
    if (!d.note.empty()) tool.description += ". " + std::string(d.note);
    // Shared by the command's own options and the borrowed ones, so both pass the same filter and
    // the same renaming.
    const auto take = [&](const CLI::Option* option) {
      Argument a = ArgumentOf(*option);
      if (std::find(std::begin(kLeftOut), std::end(kLeftOut), a.cliName) != std::end(kLeftOut))
        return;
      for (const std::string& name : Words(d.required, ' ')) {
        // `required` puts the argument in the schema's list; `toolRequired` makes BuildLine refuse
        // a call without it. An argument required by the command alone has just the first, and the
        // command reports its absence.
        if (a.name == name) a.required = a.toolRequired = true;
      }
      if (a.name == "script") tool.lang = true;
      tool.arguments.push_back(std::move(a));
    };
    for (const CLI::Option* option : command->get_options())
      take(option);
    if (!d.borrowed.empty()) {
      // A borrowed option is not registered on the command itself, so it is looked up on a `chart`
      // made for the purpose. For book_show this adds "--year" under the name "year_reading".
      CLI::App chart_app;
      AddChartCommand(chart_app);
      for (const std::string& name : Words(d.borrowed, ' '))
        take(chart_app.get_subcommand("chart")->get_option(name));
    }
    // Positionals first, in their order on the command line, as a reader thinks of them.
    std::stable_partition(tool.arguments.begin(), tool.arguments.end(),
                          [](const Argument& a) { return a.positional; });

    nlohmann::ordered_json properties = nlohmann::ordered_json::object();
    nlohmann::ordered_json required = nlohmann::ordered_json::array();
    for (const Argument& a : tool.arguments) {
      // One property would silently replace the other. kRenamed is where such a clash is solved:
      // without it "YEAR" and "--year" would both be "year".
      if (properties.contains(a.name)) {
        throw std::logic_error("tool " + std::string(d.name) + ": two arguments named " + a.name);
      }
      properties[a.name] = SchemaOf(a);
      if (a.required) required.push_back(a.name);
    }
    if (tool.lang) {
      nlohmann::ordered_json tags = nlohmann::ordered_json::array();
      for (const Language& l : kLanguages) {
        // Offers zh-Hans and zh-Hant; a language without a script is not in the schema.
        if (!l.script.empty()) tags.push_back(l.tag);
      }
      properties["lang"] = {{"type", "string"},
                            {"enum", tags},
                            {"description",
                             "The language of the texts written, in place of script: zh-Hans "
                             "(简体, the default) or zh-Hant (繁體)"}};
    }
    if (d.picture) {
      properties["picture"] = {
          {"type", "boolean"},
          {"description", "Also return the chart's picture as a PNG image, as --png draws it"}};
    }
    tool.inputSchema = {{"type", "object"}, {"properties", properties}};
    if (!required.empty()) tool.inputSchema["required"] = required;
    // Tells the client in advance what BuildLine enforces, which refuses unknown names.
    tool.inputSchema["additionalProperties"] = false;

    tool.outputSchema = OutputSchema(d);
    tools_.push_back(std::move(tool));
  }
  return tools_;
}

ToolCatalogue::~ToolCatalogue() {
  if (!pictureFolder_.empty()) {
    // The overload with an error code reports a failed removal instead of throwing, and an
    // exception leaving a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(pictureFolder_, ignored);
  }
}

// `structured` is the session's: clients of revisions before 2025-06-18 get neither titles nor
// output schemas.
void ToolCatalogue::WriteList(JsonWriter& json, bool structured) const {
  json.BeginArray();
  for (const Tool& tool : Tools()) {
    const ToolDefinition& d = *tool.definition;
    json.BeginObject().Member("name", d.name);
    if (structured) json.Member("title", d.title);
    json.Member("description", tool.description);
    json.Key("inputSchema");
    WriteValue(json, tool.inputSchema);
    if (structured) {
      json.Key("outputSchema");
      WriteValue(json, tool.outputSchema);
    }
    json.Key("annotations").BeginObject();
    // The hints follow `writes`. Adding an entry is neither read-only nor idempotent, since a
    // second call adds again, but it destroys nothing.
    json.Member("readOnlyHint", !d.writes);
    json.Member("destructiveHint", false);
    json.Member("idempotentHint", !d.writes);
    json.Member("openWorldHint", false);
    json.EndObject();
    json.EndObject();
  }
  json.EndArray();
}

bool ToolCatalogue::Has(std::string_view name) const {
  const std::vector<Tool>& tools = Tools();
  return std::any_of(tools.begin(), tools.end(),
                     [name](const Tool& t) { return t.definition->name == name; });
}

// Callers check with Has first; an unknown name here is an error of the program and throws.
const ToolCatalogue::Tool& ToolCatalogue::Find(std::string_view name) const {
  for (const Tool& tool : Tools()) {
    if (tool.definition->name == name) return tool;
  }
  throw std::logic_error("no tool " + std::string(name));
}

const std::vector<Argument>& ToolCatalogue::ArgumentsOf(std::string_view name) const {
  return Find(name).arguments;
}

namespace {

// Turns a call into the words of a command line. It stops at the first thing wrong and says so in
// `refusal`; the line returned is then incomplete and must not be run. `refusal` has to be empty
// on entry, because it is also how a failure inside ArgumentText is noticed.
Line BuildLine(const ToolSettings& settings, const ToolDefinition& d,
               const std::vector<Argument>& arguments, bool lang,
               const nlohmann::json& values, std::string& refusal) {
  Line line;
  line.command.emplace_back(d.command);
  if (!d.subcommand.empty()) {
    // "--read-only" and "--book" belong to `book` itself and so stand before its subcommand. The
    // "=" keeps a path that begins with "-" part of its option.
    if (d.readOnly) line.command.emplace_back("--read-only");
    if (!settings.book.empty()) line.command.push_back("--book=" + settings.book);
    line.command.emplace_back(d.subcommand);
  }
  line.positionalsFirst = d.positionalsFirst;
  if (!values.is_null() && !values.is_object()) {
    refusal = "arguments: expected an object, got " + values.dump();
    return line;
  }
  // Null has no items, so a call without arguments passes straight through.
  for (const auto& [key, value] : values.items()) {
    const bool known =
        std::any_of(arguments.begin(), arguments.end(),
                    [&key = key](const Argument& a) { return a.name == key; }) ||
        (lang && key == "lang") || (d.picture && key == "picture");
    if (!known) {
      // The message lists what the tool takes, so that a misspelt name can be put right on the
      // next call instead of being ignored.
      refusal = "unknown argument \"" + key + "\"; " + std::string(d.name) + " takes";
      for (const Argument& a : arguments)
        refusal += " " + a.name;
      if (lang) refusal += " lang";
      if (d.picture) refusal += " picture";
      return line;
    }
  }
  // An explicit null counts as left out, as some clients send null for arguments they do not fill.
  const auto given = [&](const std::string& name) -> const nlohmann::json* {
    if (!values.is_object()) return nullptr;
    const auto found = values.find(name);
    return found == values.end() || found->is_null() ? nullptr : &*found;
  };
  // Positionals are told apart by their place alone. With month left out and day 17 given, 17
  // would be read as the month, so a gap followed by a value is refused: "day: give month with
  // it". This relies on the arguments being in command-line order.
  std::string missing;  // the first positional left out
  for (const Argument& a : arguments) {
    const nlohmann::json* value = given(a.name);
    if (value == nullptr) {
      // What the command requires it says itself.
      if (a.toolRequired) {
        refusal = a.name + " is required";
        return line;
      }
      if (a.positional && missing.empty()) missing = a.name;
      continue;
    }
    if (a.positional && !missing.empty()) {
      refusal = a.name + ": give " + missing + " with it";
      return line;
    }
    if (a.kind == ValueKind::kBoolean) {
      if (!value->is_boolean()) {
        refusal = a.name + ": expected true or false, got " + value->dump();
        return line;
      }
      // False adds nothing: a flag is off when it is absent.
      if (value->get<bool>()) line.options.push_back(a.cliName);
      continue;
    }
    if (a.kind == ValueKind::kStrings) {
      // A single value is taken as a list of one. The option is repeated for each element, so
      // ["a", "b"] gives two words and an empty list gives none.
      const nlohmann::json list = value->is_array() ? *value : nlohmann::json::array({*value});
      for (const nlohmann::json& element : list) {
        const std::string text = ArgumentText(a, element, refusal);
        if (!refusal.empty()) return line;
        line.options.push_back(a.cliName + "=" + text);
      }
      continue;
    }
    const std::string text = ArgumentText(a, *value, refusal);
    if (!refusal.empty()) return line;
    if (a.positional) {
      // With the positionals first there is no "--" before them, so such a text would be read as
      // an option.
      if (line.positionalsFirst && text.starts_with("-")) {
        refusal = a.name + ": " + QuoteArg(text) + " begins with \"-\"; give the entry's ID";
        return line;
      }
      line.positionals.push_back(text);
    } else {
      // Joined with "=" into one word, so that a value with a minus sign, as in "--year=-5", is
      // not taken for an option of its own.
      line.options.push_back(a.cliName + "=" + text);
    }
  }
  if (const nlohmann::json* tag = lang ? given("lang") : nullptr) {
    const Language* language = nullptr;
    for (const Language& l : kLanguages) {
      if (tag->is_string() && tag->get<std::string>() == l.tag) language = &l;
    }
    if (language == nullptr) {
      refusal = "lang: expected zh-Hans or zh-Hant, got " + tag->dump();
      return line;
    }
    if (language->script.empty()) {
      refusal = language->refusal;
      return line;
    }
    const nlohmann::json* script = given("script");
    // Both arguments end in "--script", so a contradiction such as zh-Hant with "hans" is refused
    // rather than settled in favour of one.
    if (script != nullptr && *script != language->script) {
      refusal = "lang: " + std::string(language->tag) + " is script " +
                std::string(language->script) + ", not " + script->dump();
      return line;
    }
    line.options.push_back("--script=" + std::string(language->script));
  }
  for (const auto& [name, word] : settings.defaults) {
    const bool takes = std::any_of(arguments.begin(), arguments.end(),
                                   [&name = name](const Argument& a) { return a.name == name; });
    // The server's defaults yield to the call. `lang` counts as a choice of script, since its
    // "--script" has been added above and a default would contradict it.
    const bool chosen = given(name) != nullptr || (name == "script" && lang && given("lang"));
    if (takes && !chosen) line.options.push_back(word);
  }
  // Only the type is checked here; Call acts on the value, because the picture needs a file of its
  // own.
  if (const nlohmann::json* picture = d.picture ? given("picture") : nullptr) {
    if (!picture->is_boolean()) refusal = "picture: expected true or false, got " + picture->dump();
  }
  return line;
}

// The structured content of a tool from its command's --json.
std::string StructuredContent(const ToolDefinition& d, const std::string& out) {
  // A command prints one of three shapes: one object, passed on as it is; an array, put under
  // `wrap`; or one object a line, gathered into an array. Two lines {…} and {…} become [{…},{…}],
  // and no output becomes an empty array. The last shape needs each object to be free of line
  // breaks.
  const std::string text = Trimmed(out);
  if (d.wrap.empty()) return text;
  std::string structured;
  JsonWriter json(structured);
  json.BeginDocument().Key(d.wrap);
  if (!text.empty() && text.front() == '[') {
    json.Raw(text);
  } else {
    json.BeginArray();
    for (const std::string& line : Words(text, '\n'))
      json.Raw(line);
    json.EndArray();
  }
  json.EndObject();
  return structured;
}

}  // namespace

std::vector<std::string> ToolCatalogue::CommandLine(std::string_view name,
                                                    const nlohmann::json& arguments,
                                                    std::string& refusal) const {
  const Tool& tool = Find(name);
  refusal.clear();
  return BuildLine(settings_, *tool.definition, tool.arguments, tool.lang, arguments, refusal)
      .With({});
}

// Runs the command once with "--json" for the structured content, then again for the text and, if
// asked for, the picture. A failure in either run discards what was gathered and returns the
// command's own message with isError set.
ToolResult ToolCatalogue::Call(std::string_view name, const nlohmann::json& arguments) {
  const Tool& tool = Find(name);
  const ToolDefinition& d = *tool.definition;
  std::string refusal;
  const Line line = BuildLine(settings_, d, tool.arguments, tool.lang, arguments, refusal);
  if (!refusal.empty()) return Failure("yaoyuan-cli: " + refusal);
  const CapturedRun json = RunCaptured(line.With({"--json"}));
  if (json.status != 0) return Failure(FailureMessage(json));
  ToolResult result;
  result.structured = StructuredContent(d, json.out);
  // Returns before the second run, which would add the entry again.
  if (d.writes) {
    // A change is made once: its text is the entry's JSON.
    result.text = Trimmed(json.out);
    return result;
  }
  // The test for an object is needed because value() throws on null, which stands for a call
  // without arguments. A null picture differs from true and draws nothing.
  const bool picture = d.picture && arguments.is_object() &&
                       arguments.value("picture", nlohmann::json(false)) == true;
  const std::string png = picture ? PictureFolder() + "/chart.png" : std::string();
  const CapturedRun text =
      RunCaptured(line.With({std::string(d.textFlag), picture ? "--png=" + png : ""}));
  if (text.status != 0) return Failure(FailureMessage(text));
  result.text = text.out;
  if (picture) {
    // The file name is the same for every call, so the picture is removed once read; otherwise a
    // later call could return an earlier chart.
    result.png = ReadFile(png);
    std::remove(png.c_str());
    if (result.png.empty()) return Failure("yaoyuan-cli: --png: the picture could not be read back");
  }
  return result;
}

// Made when the first picture is asked for and then reused, so a session without pictures leaves
// nothing on the disk. An unset or empty TMPDIR means /tmp.
std::string ToolCatalogue::PictureFolder() {
  if (pictureFolder_.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                          "/yaoyuan-mcp-XXXXXX";
    // mkdtemp replaces the six X in place and creates a folder that did not exist. The name is
    // stored only once that has succeeded, because the destructor removes whatever pictureFolder_
    // names.
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a folder for pictures in " + pattern);
    }
    pictureFolder_ = pattern;
  }
  return pictureFolder_;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // The exact final length, padding included: 5 bytes give (5 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap round for an input of one byte or none.
  for (; i + 2 < bytes.size(); i += 3) {
    // Three bytes make 24 bits, cut into four digits of six: "Man" is 0x4D616E, digits 19, 22, 5
    // and 46, hence "TWFu". The casts keep a byte of 0x80 or more from being extended as a
    // negative number over the higher bits.
    const unsigned n = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[n >> 18 & 63];
    out += kDigits[n >> 12 & 63];
    out += kDigits[n >> 6 & 63];
    out += kDigits[n & 63];
  }
  // One or two bytes are left over, with zeros in the missing places: "M" gives "TQ==" and "Ma"
  // gives "TWE=", so the length stays a multiple of four.
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const unsigned n = static_cast<unsigned char>(bytes[i]) << 16 |
                       (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0u);
    out += kDigits[n >> 18 & 63];
    out += kDigits[n >> 12 & 63];
    out += two ? kDigits[n >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace yaoyuan::cli::mcp
