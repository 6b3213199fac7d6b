// SPDX-License-Identifier: MIT
#include "cli/completion.hpp"

#include "cli/common.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace yaoyuan::cli {

namespace {

// What follows an option on the command line.
enum class ValueKind {
  kNone,   // a flag
  kFree,   // a value the user types
  kFile,   // a file name
  kZone,   // a zone name of the system's tz database
  kWords,  // one of `words`
};

struct OptionEntry {
  std::vector<std::string> names;  // "-h", "--help"; the name of a positional
  std::string description;
  ValueKind value = ValueKind::kNone;
  std::string typeName;
  std::vector<std::string> words;
  int valueCount = 0;  // the words that follow the option (--date YEAR MONTH DAY: 3)
};

struct CommandEntry {
  std::string name;  // empty for the top-level command
  std::string description;
  std::vector<OptionEntry> options;
  std::string path;                      // "book add"; empty for the top-level command
  std::vector<OptionEntry> positionals;  // in their order on the command line
  std::vector<std::string> subcommands;
};

// Empty parts are dropped, so "a||b" gives a and b. The loop runs one step past the last character
// to flush the final part.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      if (i > start) parts.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// The first clause of a help text, for the one-line descriptions zsh shows.
std::string ShortDescription(std::string_view text) {
  // The cuts apply in turn, the second to what the first left: "Script of the Chinese texts: hans
  // (简体, default) or …" ends before the colon.
  for (std::string_view cut : {": ", "; "}) {
    const std::size_t at = text.find(cut);
    if (at != std::string_view::npos) text = text.substr(0, at);
  }
  return std::string(text);
}

OptionEntry EntryOf(const CLI::Option& option) {
  OptionEntry entry;
  for (const std::string& s : option.get_snames())
    entry.names.push_back("-" + s);
  for (const std::string& l : option.get_lnames())
    entry.names.push_back("--" + l);
  entry.description = ShortDescription(option.get_description());
  if (option.get_type_size_max() == 0 || option.get_expected_max() == 0) return entry;
  // A repeatable option (--tag TAG ...) is given one value at a time.
  const int expected =
      option.get_expected_max() <= 16 ? option.get_expected_max() : option.get_expected_min();
  entry.valueCount = std::max(1, option.get_type_size_max() * std::max(1, expected));
  entry.typeName = option.get_type_name();
  if (entry.typeName == "FILE") {
    entry.value = ValueKind::kFile;
  } else if (entry.typeName == "ZONE") {
    entry.value = ValueKind::kZone;
  } else if (entry.typeName == "SEX") {
    entry.value = ValueKind::kWords;
    entry.words = {"男", "女"};
  } else if (entry.typeName.find('|') != std::string::npos) {
    entry.value = ValueKind::kWords;
    entry.words = Split(entry.typeName, '|');
  } else {
    entry.value = ValueKind::kFree;
  }
  return entry;
}

// Subcommands in a group named "" are hidden from the help, and so from completion.
std::vector<const CLI::App*> VisibleSubcommands(const CLI::App& app) {
  return app.get_subcommands([](const CLI::App* s) { return !s->get_group().empty(); });
}

CommandEntry EntryOf(const CLI::App& command) {
  CommandEntry entry{command.get_name(), ShortDescription(command.get_description()), {}, {},
                     {}, {}};
  // Options in a group named "" are hidden from the help, and so from completion.
  for (const CLI::Option* option : command.get_options()) {
    if (option->get_group().empty()) continue;
    if (option->nonpositional()) {
      entry.options.push_back(EntryOf(*option));
    } else {
      OptionEntry positional = EntryOf(*option);
      positional.names = {option->get_name()};
      entry.positionals.push_back(std::move(positional));
    }
  }
  for (const CLI::App* sub : VisibleSubcommands(command))
    entry.subcommands.push_back(sub->get_name());
  return entry;
}

// `command` and every subcommand below it, parents first. A subcommand that lets unknown
// options fall through to its parent takes the parent's options too (book add --book FILE),
// except the top level's, which end the run and only come first.
void CollectCommands(const CLI::App& command, const CommandEntry* parent,
                     std::vector<CommandEntry>& out) {
  CommandEntry entry = EntryOf(command);
  if (parent != nullptr) {
    entry.path = parent->path.empty() ? entry.name : parent->path + " " + entry.name;
    if (command.get_fallthrough() && !parent->path.empty()) {
      for (const OptionEntry& inherited : parent->options) {
        const bool known = std::any_of(entry.options.begin(), entry.options.end(),
                                       [&](const OptionEntry& own) {
                                         return own.names == inherited.names;
                                       });
        if (!known) entry.options.push_back(inherited);
      }
    }
  }
  out.push_back(std::move(entry));
  const CommandEntry here = out.back();
  for (const CLI::App* sub : VisibleSubcommands(command))
    CollectCommands(*sub, &here, out);
}

std::string Join(const std::vector<std::string>& words, std::string_view separator) {
  std::string joined;
  for (const std::string& w : words) {
    if (!joined.empty()) joined += separator;
    joined += w;
  }
  return joined;
}

// Inside a single-quoted shell word.
std::string SingleQuoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // A single-quoted word cannot contain its own quote, so the word is closed, an escaped quote
      // added and the word reopened: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

// The bash commands that offer the values `entry` takes for the word being typed ($cur).
std::string BashOffer(const OptionEntry& entry) {
  switch (entry.value) {
    case ValueKind::kFile:
      return "compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\"))";
    case ValueKind::kZone:
      return "_yaoyuan_cli_zones";
    case ValueKind::kWords:
      return "COMPREPLY=($(compgen -W " + SingleQuoted(Join(entry.words, " ")) +
             " -- \"$cur\"))";
    default:
      return "COMPREPLY=()";
  }
}

std::vector<std::string> OptionNames(const CommandEntry& command) {
  std::vector<std::string> names;
  for (const OptionEntry& o : command.options)
    names.insert(names.end(), o.names.begin(), o.names.end());
  return names;
}

// A `case $word in` arm for each option of `command` that takes values: `body(option)`.
template <typename Body>
std::string BashOptionArms(const CommandEntry& command, std::string_view indent, Body body) {
  std::string arms;
  for (const OptionEntry& option : command.options) {
    if (option.value == ValueKind::kNone) continue;
    arms += std::string(indent) + Join(option.names, " | ") + ") " + body(option) + " ;;\n";
  }
  return arms;
}

std::string BashScript(const CLI::App& app) {
  const std::string program = app.get_name();
  std::vector<CommandEntry> commands;
  CollectCommands(app, nullptr, commands);

  std::string out = "# bash completion for " + program + "\n# Written by `" + program +
                    " --completion bash` from the tool's own options.\n\n";
  // What each command takes; a command is named by its words from the top ("book add").
  out +=
      "# The subcommands and options of command $1.\n"
      "_yaoyuan_cli_command() {\n"
      "  case $1 in\n";
  for (const CommandEntry& c : commands) {
    out += "    " + SingleQuoted(c.path) + ")\n      subcommands=" +
           SingleQuoted(Join(c.subcommands, " ")) +
           "\n      options=" + SingleQuoted(Join(OptionNames(c), " ")) + " ;;\n";
  }
  out +=
      "  esac\n"
      "}\n\n"
      "# How many words follow option $2 of command $1, in REPLY.\n"
      "_yaoyuan_cli_arity() {\n"
      "  REPLY=0\n"
      "  case $1 in\n";
  for (const CommandEntry& c : commands) {
    const std::string arms = BashOptionArms(c, "        ", [](const OptionEntry& o) {
      return "REPLY=" + std::to_string(o.valueCount);
    });
    if (arms.empty()) continue;
    out += "    " + SingleQuoted(c.path) + ")\n      case $2 in\n" + arms + "      esac ;;\n";
  }
  out +=
      "  esac\n"
      "}\n\n"
      "# Offers the values of option $2 of command $1.\n"
      "_yaoyuan_cli_value() {\n"
      "  case $1 in\n";
  for (const CommandEntry& c : commands) {
    const std::string arms = BashOptionArms(c, "        ", BashOffer);
    if (arms.empty()) continue;
    out += "    " + SingleQuoted(c.path) + ")\n      case $2 in\n" + arms + "      esac ;;\n";
  }
  out +=
      "  esac\n"
      "}\n\n"
      "# Offers the values of positional $2 (from 0) of command $1.\n"
      "_yaoyuan_cli_positional() {\n"
      "  COMPREPLY=()\n"
      "  case $1 in\n";
  for (const CommandEntry& c : commands) {
    std::string arms;
    for (std::size_t i = 0; i < c.positionals.size(); ++i) {
      if (c.positionals[i].value == ValueKind::kNone || c.positionals[i].value == ValueKind::kFree)
        continue;
      arms += "        " + std::to_string(i) + ") " + BashOffer(c.positionals[i]) + " ;;\n";
    }
    if (arms.empty()) continue;
    out += "    " + SingleQuoted(c.path) + ")\n      case $2 in\n" + arms + "      esac ;;\n";
  }
  // Zone names are the files of the tz database's folder, as the tool reads it; the folders
  // posix/ and right/ and the files beside the zones (zone.tab, tzdata.zi, posixrules …)
  // begin in lower case, and Factory and localtime stand for no zone.
  out +=
      "  esac\n"
      "}\n\n"
      "# Offers the zone names of the system's tz database.\n"
      "_yaoyuan_cli_zones() {\n"
      "  local zones\n"
      "  zones=$(cd \"${TZDIR:-/usr/share/zoneinfo}\" 2>/dev/null &&\n"
      "    find -L . -mindepth 1 -name '[!A-Z]*' -prune -o -type f ! -name Factory -print |\n"
      "    sed 's|^\\./||')\n"
      "  COMPREPLY=($(compgen -W \"$zones\" -- \"$cur\"))\n"
      "}\n\n"
      "_yaoyuan_cli() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]}\n"
      "  local command= word i positional=0 subcommands options REPLY\n"
      "  # The words before the cursor: subcommands, options with their values, positionals.\n"
      "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      "    word=${COMP_WORDS[i]}\n"
      "    case $word in\n"
      "      --*=*) ;;\n"
      "      -*)\n"
      "        _yaoyuan_cli_arity \"$command\" \"$word\"\n"
      "        if ((i + REPLY >= COMP_CWORD)); then\n"
      "          _yaoyuan_cli_value \"$command\" \"$word\"\n"
      "          return\n"
      "        fi\n"
      "        ((i += REPLY)) ;;\n"
      "      *)\n"
      "        _yaoyuan_cli_command \"$command\"\n"
      "        # A command with subcommands has no positionals: any other word is the value\n"
      "        # of an option it passes on (--script hant chart).\n"
      "        if [[ \" $subcommands \" == *\" $word \"* ]]; then\n"
      "          command=${command:+$command }$word\n"
      "        elif [[ -z $subcommands ]]; then\n"
      "          ((positional++))\n"
      "        fi ;;\n"
      "    esac\n"
      "  done\n"
      "  _yaoyuan_cli_command \"$command\"\n"
      "  if [[ $cur == -* ]]; then\n"
      "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
      "  elif [[ -n $subcommands ]]; then\n"
      "    COMPREPLY=($(compgen -W \"$subcommands\" -- \"$cur\"))\n"
      "  else\n"
      "    _yaoyuan_cli_positional \"$command\" \"$positional\"\n"
      "  fi\n"
      "}\n"
      "complete -F _yaoyuan_cli " +
      program + "\n";
  return out;
}

// A description inside the brackets of a zsh _arguments entry.
std::string ZshBracketed(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    // In an _arguments entry a closing bracket ends the description and a colon separates fields,
    // so both must be escaped, as must the backslash that does the escaping.
    if (c == '[' || c == ']' || c == ':' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// The _arguments action that completes a value of `entry`.
std::string ZshAction(const OptionEntry& entry) {
  switch (entry.value) {
    case ValueKind::kFile:
      return "_files";
    case ValueKind::kZone:
      return "_time_zone";
    case ValueKind::kWords:
      return "(" + Join(entry.words, " ") + ")";
    default:
      return " ";
  }
}

std::string ZshOptionSpecs(const CommandEntry& command, std::string_view indent) {
  std::string out;
  for (const OptionEntry& option : command.options) {
    std::string entry = "[" + ZshBracketed(option.description) + "]";
    if (option.valueCount > 1) {
      // Several words (--date YEAR MONTH DAY), each named by its part of the type name.
      std::vector<std::string> labels = Split(option.typeName, ' ');
      labels.resize(static_cast<std::size_t>(option.valueCount), option.typeName);
      for (const std::string& label : labels)
        entry += ":" + ZshBracketed(label) + ":" + ZshAction(option);
    } else if (option.value != ValueKind::kNone) {
      entry += ":" + ZshBracketed(option.typeName) + ":" + ZshAction(option);
    }
    if (option.names.size() == 1) {
      // A long option's single value may follow as "--name VALUE" or as "--name=VALUE".
      const bool longValue = option.valueCount == 1 && option.names[0].rfind("--", 0) == 0;
      out += std::string(indent) + SingleQuoted(option.names[0] + (longValue ? "=" : "") + entry);
    } else {
      // Either spelling, once: '(-h --help)'{-h,--help}'[…]'
      out += std::string(indent) + SingleQuoted("(" + Join(option.names, " ") + ")") + "{" +
             Join(option.names, ",") + "}" + SingleQuoted(entry);
    }
    out += " \\\n";
  }
  return out;
}

// The name of the zsh function that completes the command `path` ("book add").
std::string ZshFunction(std::string_view path) {
  std::string name = path.empty() ? "_yaoyuan_cli" : "_yaoyuan_cli_";
  for (char c : path)
    name += c == ' ' || c == '-' ? '_' : c;
  return name;
}

// One function for each command: one with subcommands offers them and hands the rest of the
// line to the chosen one's function.
std::string ZshFunctionOf(const CommandEntry& command, const std::vector<CommandEntry>& all,
                          const std::string& program) {
  std::string out = ZshFunction(command.path) + "() {\n";
  if (command.subcommands.empty()) {
    out += "  _arguments \\\n" + ZshOptionSpecs(command, "    ");
    for (std::size_t i = 0; i < command.positionals.size(); ++i) {
      const OptionEntry& p = command.positionals[i];
      out += "    " +
             SingleQuoted(std::to_string(i + 1) + ":" + ZshBracketed(p.names[0]) + ":" +
                          ZshAction(p)) +
             " \\\n";
    }
    return out + "    '*: :'\n}\n\n";
  }
  const std::string words = command.path.empty() ? program : program + " " + command.path;
  std::string context = words;  // zsh's name of the command: yaoyuan-cli-book
  std::replace(context.begin(), context.end(), ' ', '-');
  out +=
      "  local curcontext=$curcontext state line\n"
      "  typeset -A opt_args\n"
      "  _arguments -C \\\n" +
      ZshOptionSpecs(command, "    ") +
      "    '1: :->command' \\\n"
      "    '*:: :->argument'\n"
      "  case $state in\n"
      "    command)\n"
      "      local -a commands=(\n";
  for (const CommandEntry& c : all) {
    if (c.path == (command.path.empty() ? c.name : command.path + " " + c.name))
      out += "        " + SingleQuoted(c.name + ":" + c.description) + "\n";
  }
  out += "      )\n      _describe -t commands " + SingleQuoted(words + " command") +
         " commands ;;\n"
         "    argument)\n"
         "      curcontext=${curcontext%:*:*}:" +
         context +
         "-$line[1]:\n"
         "      case $line[1] in\n";
  for (const std::string& sub : command.subcommands) {
    out += "        " + sub + ") " +
           ZshFunction(command.path.empty() ? sub : command.path + " " + sub) + " ;;\n";
  }
  return out + "      esac ;;\n  esac\n}\n\n";
}

std::string ZshScript(const CLI::App& app) {
  const std::string program = app.get_name();
  std::vector<CommandEntry> commands;
  CollectCommands(app, nullptr, commands);

  std::string out = "#compdef " + program + "\n# zsh completion for " + program +
                    "\n# Written by `" + program +
                    " --completion zsh` from the tool's own options.\n\n";
  for (auto c = commands.rbegin(); c != commands.rend(); ++c)
    out += ZshFunctionOf(*c, commands, program);
  return out + "_yaoyuan_cli \"$@\"\n";
}

}  // namespace

std::string CompletionScript(const CLI::App& app, std::string_view shell) {
  if (shell == "bash") return BashScript(app);
  if (shell == "zsh") return ZshScript(app);
  return {};
}

// The callback holds a reference to app, which must therefore still exist when the command line is
// parsed.
void AddCompletionOption(CLI::App& app) {
  // The option reads the whole tree when it is parsed, which is after every subcommand has
  // been added.
  app.add_option_function<std::string>(
         "--completion",
         [&app](const std::string& shell) {
           std::cout << CompletionScript(app, shell);
           // Leaves parsing at once, so no subcommand callback runs after the script is printed.
           throw CLI::Success();
         },
         "Print the completion script of yaoyuan-cli for bash or zsh")
      ->type_name("bash|zsh")
      ->check(CLI::Validator(
          [](std::string& shell) {
            // A CLI11 validator reports success with an empty string; other text is the error
            // message. It runs before the callback, so CompletionScript gets a known shell name
            // here.
            return shell == "bash" || shell == "zsh"
                       ? std::string()
                       : "expected bash or zsh, got " + QuoteArg(shell);
          },
          ""));
}

}  // namespace yaoyuan::cli
