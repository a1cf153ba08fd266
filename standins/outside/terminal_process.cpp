#include "standins/outside/terminal_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace txpc::standins {
namespace {

// The terminal's two ends: the master stays here, the slave's name is opened
// by the child, which makes it its controlling terminal.
struct Terminal {
  int master = -1;
  std::string slaveName;
};

bool OpenTerminal(Terminal& terminal) {
  terminal.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal.master < 0) return false;
  char name[128];
  if (grantpt(terminal.master) != 0 || unlockpt(terminal.master) != 0 ||
      ptsname_r(terminal.master, name, sizeof name) != 0) {
    close(terminal.master);
    return false;
  }
  terminal.slaveName = name;
  // The program's line ends as it writes them. Echo stays on: a program
  // reading a secret turns it off itself, which tells when to type.
  const int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) {
    close(terminal.master);
    return false;
  }
  termios modes{};
  if (tcgetattr(slave, &modes) == 0) {
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    (void)tcsetattr(slave, TCSANOW, &modes);
  }
  close(slave);
  return true;
}

// The master shares the terminal's modes with the far end.
bool EchoOff(int master) {
  termios modes{};
  return tcgetattr(master, &modes) == 0 && (modes.c_lflag & ECHO) == 0;
}

pid_t SpawnOnTerminal(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                      const Terminal& terminal) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A session of its own first, so that opening the terminal makes it the
  // controlling one, where zip looks for its password.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, terminal.slaveName.c_str(), O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  pid_t child = 0;
  const int error = posix_spawnp(&child, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return error == 0 ? child : -1;
}

size_t Occurrences(const std::string& text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Whether the next answer's prompt has shown one more time than before it.
bool PromptShown(const std::string& output, const std::vector<TerminalAnswer>& answers, size_t next) {
  size_t shown = 0;
  for (size_t i = 0; i <= next; ++i) shown += answers[i].prompt == answers[next].prompt ? 1 : 0;
  return Occurrences(output, answers[next].prompt) >= shown;
}

// Reads until the terminal's far end is closed or the limit has passed,
// typing each answer once its prompt has shown and the program has turned
// the echo off: it writes the prompt first and then sets the terminal's modes
// discarding what was typed, so an answer typed at once would be lost.
std::string Converse(int master, std::vector<TerminalAnswer>& answers, int limitMs) {
  constexpr int kModeCheckMs = 5;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  std::string output;
  size_t next = 0;
  char buffer[4096];
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    if (left <= 0) break;
    const bool due = next < answers.size() && PromptShown(output, answers, next);
    if (due && EchoOff(master)) {
      const std::string& text = answers[next].text;
      if (write(master, text.data(), text.size()) != static_cast<ssize_t>(text.size())) break;
      ++next;
      continue;
    }
    pollfd fds{master, POLLIN, 0};
    const int ready =
        poll(&fds, 1, due ? std::min<int>(kModeCheckMs, static_cast<int>(left)) : static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if (ready == 0) continue;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;  // EIO: every copy of the far end is closed
    }
    output.append(buffer, static_cast<size_t>(n));
  }
  return output;
}

// The output without the lines that hold a prompt.
std::string WithoutPrompts(const std::string& output, const std::vector<TerminalAnswer>& answers) {
  std::istringstream lines(output);
  std::string shown;
  std::string line;
  while (std::getline(lines, line)) {
    bool prompt = false;
    for (const TerminalAnswer& answer : answers)
      prompt = prompt || line.find(answer.prompt) != std::string::npos;
    if (!prompt) shown += line + "\n";
  }
  return shown;
}

}  // namespace

void WipeSecret(std::string& secret) {
  explicit_bzero(secret.data(), secret.size());
  secret.clear();
}

HostRun RunHostProgramOnTerminal(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                                 std::vector<TerminalAnswer>& answers, int limitSeconds) {
  HostRun run;
  Terminal terminal;
  if (!argv.empty() && HostProgramInstalled(argv[0]) && OpenTerminal(terminal)) {
    const pid_t child = SpawnOnTerminal(argv, workDir, terminal);
    if (child > 0) {
      const std::string output = Converse(terminal.master, answers, limitSeconds * 1000);
      run.output = WithoutPrompts(output, answers);
      kill(child, SIGKILL);  // harmless once it has ended: it is not reaped yet
      int status = 0;
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      run.started = true;
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    close(terminal.master);
  }
  for (TerminalAnswer& answer : answers) WipeSecret(answer.text);
  return run;
}

}  // namespace txpc::standins
