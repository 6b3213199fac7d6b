// yaoyuan-cli: the chart engine from the command line.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <string>

#include "cli/common.hpp"
#include "cli/run.hpp"

namespace {

// Exactly one line: control characters (a line feed in an echoed argument) become spaces.
void PrintErrorLine(std::string message) {
  for (char& c : message) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  std::cerr << "yaoyuan-cli: " << message << '\n';
}

}  // namespace

namespace yaoyuan::cli {

int RunCli(int argc, char** argv) {
  CLI::App app{"曜垣 Yaoyuan — Zi Wei Dou Shu charts computed from astronomy", "yaoyuan-cli"};
  app.set_version_flag("--version", std::string("yaoyuan-cli ") + YAOYUAN_VERSION);
  app.require_subcommand(1, 1);
  app.fallthrough(false);

  AddPlaceCommand(app);
  AddTermsCommand(app);
  AddLunarCommands(app);
  AddSolarCommand(app);
  AddPillarsCommand(app);
  AddChartCommand(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    PrintErrorLine(e.what());
    return 2;
  } catch (const UsageError& e) {
    PrintErrorLine(e.what());
    return 2;
  } catch (const ExitStatus& e) {
    std::cout.flush();
    return e.code;
  } catch (const std::exception& e) {
    PrintErrorLine(e.what());
    return 2;
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}

}  // namespace yaoyuan::cli
