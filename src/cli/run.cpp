// SPDX-License-Identifier: MIT
// yaoyuan-cli: the chart engine from the command line.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

#include "birth/tz_database.hpp"
#include "cli/common.hpp"
#include "cli/completion.hpp"
#include "cli/output.hpp"
#include "cli/run.hpp"
#include "cli/shared_options.hpp"
#include "text/utf8.hpp"

namespace {

// Exactly one short line of UTF-8, whatever the message echoes (CLI11 quotes unexpected
// arguments whole): control characters become spaces, bytes of no character become \xNN,
// and the text is cut after kMaxShown characters.
void PrintErrorLine(std::string_view message) {
  constexpr std::size_t kMaxShown = 300;
  std::string line = "yaoyuan-cli: ";
  std::size_t shown = 0;
  std::size_t i = 0;
  for (; i < message.size() && shown < kMaxShown; ++shown) {
    const auto c = static_cast<unsigned char>(message[i]);
    const std::size_t n = yaoyuan::text::Utf8SequenceLength(message, i);
    if (n == 0) {
      line += fmt::format("\\x{:02X}", c);
      i += 1;
    } else if (n == 1 && (c < 0x20 || c == 0x7F)) {
      line += ' ';
      i += 1;
    } else {
      line.append(message.substr(i, n));
      i += n;
    }
  }
  if (i < message.size()) line += "…";
  std::cerr << line << '\n';
}

}  // namespace

namespace yaoyuan::cli {

namespace {

// The subcommands and the function that registers each (in the order --help lists them).
struct Subcommands {
  std::string_view name, other;  // other: a second subcommand of the same function, or ""
  void (*add)(CLI::App&);
};
constexpr Subcommands kSubcommands[] = {
    {"place", "", AddPlaceCommand},         {"terms", "", AddTermsCommand},
    {"lunar", "moons", AddLunarCommands},   {"solar", "", AddSolarCommand},
    {"solartime", "", AddSolarTimeCommand}, {"pillars", "", AddPillarsCommand},
    {"chart", "", AddChartCommand},         {"book", "", AddBookCommand},
    {"limits", "", AddLimitsCommand},       {"places", "", AddPlacesCommand},
    {"mcp", "", AddMcpCommand},
};

// Registers the subcommands. A run that names one first needs only that one, and building
// the others' options is much of a short run's start; anything else (no argument, --help,
// --completion, a name misspelled) gets them all, for the help, the completion scripts and
// the error message.
void AddSubcommands(CLI::App& app, std::string_view first) {
  for (const Subcommands& s : kSubcommands) {
    if (!first.empty() && (first == s.name || first == s.other)) {
      s.add(app);
      const auto named = [first](CLI::App* sub) { return sub->get_name() == first; };
      if (!app.get_subcommands(named).empty()) return;
      for (CLI::App* added : app.get_subcommands([](CLI::App*) { return true; }))
        app.remove_subcommand(added);
      break;
    }
  }
  for (const Subcommands& s : kSubcommands)
    s.add(app);
}

// Sends what standard output still buffers: `status` when that works, 1 with the cause on
// stderr when it does not (a failed write outranks a bad input line).
int Finish(int status) {
  try {
    StandardOutput::Flush();
  } catch (const SystemFailure& e) {
    PrintErrorLine(e.what());
    return 1;
  }
  return status;
}

}  // namespace

int RunCli(int argc, char** argv) {
  const StandardOutput::Scope output;
  CLI::App app{"曜垣 Yaoyuan — Zi Wei Dou Shu charts computed from astronomy", "yaoyuan-cli"};
  app.set_version_flag("--version", std::string("yaoyuan-cli ") + YAOYUAN_VERSION);
  app.footer(
      "Exit status: 0 success; 1 output or system failure (standard output or a file could "
      "not be written, a batch could not be read); 2 bad input (bad arguments, or a batch with "
      "a bad line).");
  app.require_subcommand(1, 1);
  app.fallthrough(false);

  AddSubcommands(app, argc > 1 ? std::string_view(argv[1]) : std::string_view());
  AddCompletionOption(app);
  // Messages in the script asked for, whether or not the parse got as far as --script.
  const text::Script script = ScriptOfArguments(argc, argv);
  const auto Localize = [script](std::string_view message) {
    return text::ToScript(message, script);
  };

  // Help in the script asked for too: its Chinese words (简体, 闰, 虚岁 …) follow --script.
  const auto Help = [&](const CLI::Error& e) {
    std::ostringstream out, err;
    const int status = app.exit(e, out, err);
    std::cout << Localize(out.str());
    std::cerr << Localize(err.str());
    return Finish(status);
  };

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return Help(e);
  } catch (const CLI::CallForAllHelp& e) {
    return Help(e);
  } catch (const CLI::CallForVersion& e) {
    return Finish(app.exit(e));
  } catch (const CLI::Success&) {
    // --completion has written its script.
    return Finish(0);
  } catch (const CLI::ParseError& e) {
    PrintErrorLine(Localize(e.what()));
    return 2;
  } catch (const UsageError& e) {
    PrintErrorLine(Localize(e.what()));
    return 2;
  } catch (const SystemFailure& e) {
    PrintErrorLine(Localize(e.what()));
    return 1;
  } catch (const tz::Unavailable& e) {
    PrintErrorLine(Localize(e.what()));
    return 1;
  } catch (const ExitStatus& e) {
    return Finish(e.code);
  } catch (const std::bad_alloc&) {
    // No input is too large to be refused before this (a batch line, an import file are
    // bounded): the machine ran out.
    PrintErrorLine("out of memory");
    return 1;
  } catch (const std::system_error& e) {
    // A thread, a lock or a file the system would not give.
    PrintErrorLine(Localize(e.what()));
    return 1;
  } catch (const std::exception& e) {
    PrintErrorLine(Localize(e.what()));
    return 2;
  }
  return Finish(0);
}

}  // namespace yaoyuan::cli
