// SPDX-License-Identifier: MIT
// Shell completion for yaoyuan-cli, written from the tool's own option tables: every
// subcommand and option the tool has is offered, and nothing it lacks, however the options
// change, down to the subcommands of subcommands (book add …). The value of an option or a
// positional is completed from its type name: "a|b|c" offers a, b and c, "FILE" a file name,
// "SEX" 男 and 女, "ZONE" the zone names of the system's tz database; any other value is left
// to the user.
#pragma once

#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace yaoyuan::cli {

// The completion script for `shell` ("bash" or "zsh") of the tool whose top-level command is
// `app`, or an empty string for another shell.
std::string CompletionScript(const CLI::App& app, std::string_view shell);

// Adds the top-level option `--completion bash|zsh`, which prints the script and ends
// the run by throwing CLI::Success.
void AddCompletionOption(CLI::App& app);

}  // namespace yaoyuan::cli
