#pragma once
// A host program that reads what it asks for from its terminal alone (zip's
// password), started on a pseudo-terminal of its own: the answers reach it
// there, never on a command line or in a file.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "standins/outside/host_process.h"

namespace txpc::standins {

// What to type when the program's output shows the prompt.
struct TerminalAnswer {
  std::string_view prompt;
  std::string text;  // typed as it stands, line end included
};

// Runs argv (searched on the host's PATH) in workDir with the terminal as its
// standard input, output, error and controlling terminal. Each answer is
// typed, in order, once its prompt has appeared and the program has turned
// the terminal's echo off (as one reading a secret does); the output lines
// holding a prompt are left out. A program still running after limitSeconds
// is killed. The answers are wiped before it returns.
HostRun RunHostProgramOnTerminal(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                                 std::vector<TerminalAnswer>& answers, int limitSeconds);

// Overwrites a secret's characters before its memory is let go.
void WipeSecret(std::string& secret);

}  // namespace txpc::standins
