/*
 * Runs host programs with their input and output on pipes, and handles the scratch directories and
 * files they work on. Both run functions go through Spawn, which starts the child, lets Exchange
 * move the bytes until the output ends or time runs out, then reaps the child and fills in a
 * HostRun. A run that could not start is returned with started still false. HostScratch owns its
 * directory, so its files must be used while the object lives.
 */
#include "standins/outside/host_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

extern char** environ;

namespace txpc::standins {
namespace {

// Feeds input and drains the output until the child closes its end or the
// limit (milliseconds, -1 none) has passed.
std::string Exchange(int toChild, int fromChild, std::string_view input, int limitMs) {
  // With a limit of -1 this deadline is never looked at, and poll waits without end.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  std::string output;
  size_t sent = 0;
  // Closing the pipe at once lets a child that reads its input see the end of it instead of
  // waiting.
  if (input.empty()) {
    close(toChild);
    toChild = -1;
  }
  char buffer[4096];
  while (true) {
    pollfd fds[2] = {{fromChild, POLLIN, 0}, {toChild, POLLOUT, 0}};
    const int count = toChild >= 0 ? 2 : 1;
    int wait = -1;
    if (limitMs >= 0) {
      // The time left is worked out anew on each round, so neither a steady trickle of output nor
      // an interrupted poll stretches the limit.
      wait = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
              .count());
      if (wait <= 0) break;
    }
    if (poll(fds, count, wait) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (count == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const ssize_t n = write(toChild, input.data() + sent, input.size() - sent);
      if (n > 0) sent += static_cast<size_t>(n);
      if (n < 0 || sent == input.size()) {
        close(toChild);
        toChild = -1;
      }
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      const ssize_t n = read(fromChild, buffer, sizeof buffer);
      // A read of zero bytes means that no process holds the write end any more, which is the
      // normal way out of the loop.
      if (n > 0) {
        output.append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        break;
      }
    }
  }
  if (toChild >= 0) close(toChild);
  return output;
}

HostRun Spawn(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
              std::string_view input, bool withErrors, int limitMs) {
  HostRun run;
  if (argv.empty() || !HostProgramInstalled(argv[0])) return run;
  int in[2], out[2];
  // Close-on-exec keeps the child from inheriting the parent's pipe ends. If it held the write end
  // of its own input, it would never see that input end.
  if (pipe2(in, O_CLOEXEC) != 0) return run;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return run;
  }
  std::vector<char*> args;
  // The pointers lead into the strings of argv, which must stay unchanged until the spawn is done.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  if (withErrors)
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  pid_t child = 0;
  const int error = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent gives up the child's ends here. With out[1] still open in this process, reading the
  // output would never reach its end.
  close(in[0]);
  close(out[1]);
  if (error != 0) {
    close(in[1]);
    close(out[0]);
    return run;
  }
  // A child that stops reading must not kill this process with SIGPIPE.
  struct sigaction ignore {
  }, previous{};
  // Set after the spawn, because an ignored signal stays ignored across exec and the child would
  // inherit it.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  run.output = Exchange(in[1], out[0], input, limitMs);
  kill(child, SIGKILL);  // harmless once it has ended: it is not reaped yet
  sigaction(SIGPIPE, &previous, nullptr);
  close(out[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  run.started = true;
  // A child ended by a signal gives 128 plus its number, as shells do: SIGKILL, number 9, gives
  // 137.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace

HostRun RunHostProgram(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                       std::string_view input, bool withErrors) {
  return Spawn(argv, workDir, input, withErrors, -1);
}

HostRun RunHostProgramFor(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                          std::string_view input, int limitSeconds) {
  return Spawn(argv, workDir, input, true, limitSeconds * 1000);
}

bool HostProgramInstalled(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty entry in PATH means the current directory to a shell; here it is passed over.
    if (dir.empty()) continue;
    const std::string candidate = dir + "/" + std::string(name);
    if (access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

HostScratch::HostScratch() {
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "txpc-standin-XXXXXX").string();
  if (error) pattern = "/tmp/txpc-standin-XXXXXX";
  // mkdtemp writes the chosen name over the X's in place. The path is kept only on success, so
  // Ok() tells whether there is a directory and the destructor has something to remove.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

HostScratch::~HostScratch() {
  std::error_code error;
  if (!path_.empty()) std::filesystem::remove_all(path_, error);
}

std::optional<std::string> ReadHostFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream bytes;
  // An empty file puts the failure flag on the string stream, not on the result, so it still gives
  // an empty string rather than nothing.
  bytes << file.rdbuf();
  return bytes.str();
}

bool WriteHostFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

void SetHostTime(const std::filesystem::path& path, std::time_t when) {
  // Sets access and modification time alike; a symbolic link is stamped itself, not what it points
  // to.
  const timespec times[2] = {{when, 0}, {when, 0}};
  (void)utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

std::time_t HostTimeOfFile(const std::filesystem::path& path) {
  struct stat info {};
  // lstat looks at a link itself, and a file that cannot be looked at gives 0.
  return lstat(path.c_str(), &info) == 0 ? info.st_mtime : 0;
}

}  // namespace txpc::standins
