// SPDX-License-Identifier: MIT
#include "cli/completion.hpp"

#include "cli/common.hpp"

#include <CLI/CLI.hpp>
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
  kWords,  // one of `words`
};

// One option copied out of CLI11, so that the bash and zsh writers work from the same data.
struct OptionEntry {
  std::vector<std::string> names;  // "-h", "--help"
  std::string description;
  // Stays kNone until EntryOf finds that the option takes a value.
  ValueKind value = ValueKind::kNone;
  // Empty for a flag; otherwise zsh shows it as the label of the value.
  std::string typeName;
  // Filled for kWords alone.
  std::vector<std::string> words;
};

struct CommandEntry {
  std::string name;  // empty for the top-level command
  std::string description;
  std::vector<OptionEntry> options;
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

// Short names go in before long ones, which fixes the order in which both scripts list them.
OptionEntry EntryOf(const CLI::Option& option) {
  OptionEntry entry;
  for (const std::string& s : option.get_snames())
    entry.names.push_back("-" + s);
  for (const std::string& l : option.get_lnames())
    entry.names.push_back("--" + l);
  entry.description = ShortDescription(option.get_description());
  // A flag takes no value; returning here leaves it as kNone with no type name.
  if (option.get_type_size_max() == 0 || option.get_expected_max() == 0) return entry;
  // The type name alone decides how the value is completed. "hans|hant" matches neither fixed
  // name, contains a bar, and so is split into the words hans and hant.
  entry.typeName = option.get_type_name();
  if (entry.typeName == "FILE") {
    entry.value = ValueKind::kFile;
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

CommandEntry EntryOf(const CLI::App& command) {
  CommandEntry entry{command.get_name(), ShortDescription(command.get_description()), {}};
  // Options in a group named "" are hidden from the help, and so from completion.
  for (const CLI::Option* option : command.get_options()) {
    if (option->nonpositional() && !option->get_group().empty())
      entry.options.push_back(EntryOf(*option));
  }
  return entry;
}

// Goes one level down: subcommands of a subcommand are not listed. Those in a group named "" are
// left out, as hidden options are.
std::vector<CommandEntry> SubcommandsOf(const CLI::App& app) {
  std::vector<CommandEntry> commands;
  for (const CLI::App* sub :
       app.get_subcommands([](const CLI::App* s) { return !s->get_group().empty(); }))
    commands.push_back(EntryOf(*sub));
  return commands;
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

// The bash `case` arms that complete the value after an option of `command`.
void AppendBashValues(std::string& out, const CommandEntry& command) {
  std::string arms;
  for (const OptionEntry& option : command.options) {
    // A flag gets no arm, so the word after it is completed as if the flag were not there.
    if (option.value == ValueKind::kNone) continue;
    arms += "        " + Join(option.names, " | ") + ")\n";
    switch (option.value) {
      case ValueKind::kFile:
        // compopt makes bash treat the matches as file names, adding a slash to directories. Where
        // it is unavailable the error is discarded and the names are still offered.
        arms +=
            "          compopt -o filenames 2>/dev/null\n"
            "          COMPREPLY=($(compgen -f -- \"$cur\"))\n";
        break;
      case ValueKind::kWords:
        arms += "          COMPREPLY=($(compgen -W " + SingleQuoted(Join(option.words, " ")) +
                " -- \"$cur\"))\n";
        break;
      default:
        // The empty reply offers nothing for a free value.
        arms += "          COMPREPLY=()\n";
        break;
    }
    // Returning keeps the later part of the function from overwriting COMPREPLY with options or
    // command names.
    arms += "          return ;;\n";
  }
  if (arms.empty()) return;
  out += "      case $prev in\n" + arms + "      esac\n";
}

// Writes one shell function. It finds the subcommand before the cursor, selects that command's
// option list, completes a value if the previous word asks for one, and otherwise offers options
// or command names.
std::string BashScript(const CLI::App& app) {
  const std::string program = app.get_name();
  const CommandEntry top = EntryOf(app);
  const std::vector<CommandEntry> commands = SubcommandsOf(app);
  std::vector<std::string> names;
  for (const CommandEntry& c : commands)
    names.push_back(c.name);

  std::string out = "# bash completion for " + program + "\n# Written by `" + program +
                    " --completion bash` from the tool's own options.\n\n";
  // The scan stops before the word being typed, so a half-written or just-completed command name
  // is still completed as a name. The first word equal to a subcommand name wins.
  out +=
      "_yaoyuan_cli() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=\n"
      "  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
      "  local command= options= i\n"
      "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      "    case ${COMP_WORDS[i]} in\n"
      "      " +
      Join(names, " | ") +
      ")\n"
      "        command=${COMP_WORDS[i]}\n"
      "        break ;;\n"
      "    esac\n"
      "  done\n"
      "  case $command in\n";
  for (const CommandEntry& c : commands) {
    std::vector<std::string> optionNames;
    for (const OptionEntry& o : c.options)
      optionNames.insert(optionNames.end(), o.names.begin(), o.names.end());
    out += "    " + c.name + ")\n      options=" + SingleQuoted(Join(optionNames, " ")) + "\n";
    AppendBashValues(out, c);
    out += "      ;;\n";
  }
  std::vector<std::string> topNames;
  for (const OptionEntry& o : top.options)
    topNames.insert(topNames.end(), o.names.begin(), o.names.end());
  // This arm serves the line with no subcommand yet. It matches everything, so it has to follow
  // the named arms.
  out += "    *)\n      options=" + SingleQuoted(Join(topNames, " ")) + "\n";
  AppendBashValues(out, top);
  out += "      ;;\n  esac\n";
  // Command names are offered until a subcommand is found; after that, a word without a leading
  // dash gets no suggestions.
  out +=
      "  if [[ -z $command && $cur != -* ]]; then\n"
      "    COMPREPLY=($(compgen -W " +
      SingleQuoted(Join(names, " ")) +
      " -- \"$cur\"))\n"
      "  elif [[ $cur == -* ]]; then\n"
      "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
      "  else\n"
      "    COMPREPLY=()\n"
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

// Builds one quoted entry per option. For --script this gives '--script=[Script of the Chinese
// texts]:hans|hant:(hans hant)': name, description, value label, then the words to offer.
std::string ZshOptionSpecs(const CommandEntry& command, std::string_view indent) {
  std::string out;
  for (const OptionEntry& option : command.options) {
    std::string entry = "[" + ZshBracketed(option.description) + "]";
    if (option.value != ValueKind::kNone) {
      const std::string label = ZshBracketed(option.typeName);
      switch (option.value) {
        case ValueKind::kFile:
          entry += ":" + label + ":_files";
          break;
        case ValueKind::kWords:
          entry += ":" + label + ":(" + Join(option.words, " ") + ")";
          break;
        default:
          // A single space as the action makes zsh show the label without offering matches.
          entry += ":" + label + ": ";
          break;
      }
    }
    if (option.names.size() == 1) {
      // A long option's value may follow as "--name VALUE" or as "--name=VALUE".
      const bool longValue =
          option.value != ValueKind::kNone && option.names[0].rfind("--", 0) == 0;
      out += std::string(indent) + SingleQuoted(option.names[0] + (longValue ? "=" : "") + entry);
    } else {
      // Either spelling, once: '(-h --help)'{-h,--help}'[…]'
      out += std::string(indent) + SingleQuoted("(" + Join(option.names, " ") + ")") + "{" +
             Join(option.names, ",") + "}" + SingleQuoted(entry);
    }
    // Each entry ends in a line continuation, so the caller must write a further argument after
    // the last one.
    out += " \\\n";
  }
  return out;
}

std::string ZshScript(const CLI::App& app) {
  const std::string program = app.get_name();
  const CommandEntry top = EntryOf(app);
  const std::vector<CommandEntry> commands = SubcommandsOf(app);

  std::string out = "#compdef " + program + "\n# zsh completion for " + program +
                    "\n# Written by `" + program +
                    " --completion zsh` from the tool's own options.\n\n";
  out +=
      "_yaoyuan_cli() {\n"
      "  local curcontext=$curcontext state line\n"
      "  typeset -A opt_args\n"
      "  _arguments -C \\\n";
  out += ZshOptionSpecs(top, "    ");
  // The first positional word selects the command state and the rest the argument state. The
  // double colon after the star narrows the words zsh sees to those remaining, so the inner
  // _arguments call parses the subcommand's own line.
  out +=
      "    '1: :->command' \\\n"
      "    '*:: :->argument'\n"
      "  case $state in\n"
      "    command)\n"
      "      local -a commands=(\n";
  // _describe splits each entry at the first unescaped colon, so later colons in the description
  // do no harm.
  for (const CommandEntry& c : commands)
    out += "        " + SingleQuoted(c.name + ":" + c.description) + "\n";
  out +=
      "      )\n"
      "      _describe -t commands 'yaoyuan-cli command' commands ;;\n"
      "    argument)\n"
      "      curcontext=${curcontext%:*:*}:" +
      program +
      "-$line[1]:\n"
      "      case $line[1] in\n";
  for (const CommandEntry& c : commands) {
    out += "        " + c.name + ")\n          _arguments \\\n";
    out += ZshOptionSpecs(c, "            ");
    // Accepts further positional words without suggestions, and ends the continued _arguments
    // command.
    out += "            '*: :' ;;\n";
  }
  out +=
      "      esac ;;\n"
      "  esac\n"
      "}\n\n"
      "_yaoyuan_cli \"$@\"\n";
  return out;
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
