#include "machine/bios/printer_sinks.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace txpc::machine {
namespace {

std::string ErrnoText(const std::string& what, int error) { return what + ": " + std::strerror(error); }

}  // namespace

FilePrinterSink::~FilePrinterSink() {
  if (fd_ >= 0) close(fd_);
}

Result<Done, std::string> FilePrinterSink::Write(uint8_t byte) {
  if (file_.empty()) return Fail(std::string("no printer file configured"));
  if (fd_ < 0) {
    // Never blocks: a FIFO nobody reads or a device that is not ready fails the
    // byte, and the program sees a printer that timed out.
    fd_ = open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ < 0) return Fail(ErrnoText(file_.string(), errno));
  }
  for (;;) {
    const ssize_t written = write(fd_, &byte, 1);
    if (written == 1) return Done{};
    if (written < 0 && errno == EINTR) continue;
    return Fail(ErrnoText(file_.string(), written < 0 ? errno : EIO));
  }
}

CommandPrinterSink::~CommandPrinterSink() { EndJob(); }

Result<Done, std::string> CommandPrinterSink::StartJob() {
  if (argv_.empty()) return Fail(std::string("no printer command configured"));
  // A socket rather than a pipe: send() with MSG_NOSIGNAL reports a command
  // that went away as an error instead of raising SIGPIPE in the whole process.
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    return Fail(ErrnoText("socketpair", errno));
  }
  shutdown(ends[0], SHUT_WR);
  shutdown(ends[1], SHUT_RD);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& arg : argv_) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[0]);
  if (error != 0) {
    close(ends[1]);
    return Fail(ErrnoText(argv_[0], error));
  }
  fd_ = ends[1];
  child_ = child;
  return Done{};
}

Result<Done, std::string> CommandPrinterSink::Write(uint8_t byte) {
  if (fd_ < 0) {
    if (Result<Done, std::string> started = StartJob(); !started) return started;
  }
  for (;;) {
    const ssize_t sent = send(fd_, &byte, 1, MSG_NOSIGNAL);
    if (sent == 1) return Done{};
    if (sent < 0 && errno == EINTR) continue;
    const int error = sent < 0 ? errno : EIO;
    EndJob();
    return Fail(ErrnoText(argv_[0], error));
  }
}

void CommandPrinterSink::EndJob() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  int status = 0;
  while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
  }
  child_ = -1;
}

}  // namespace txpc::machine
