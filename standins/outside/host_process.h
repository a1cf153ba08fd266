#pragma once
// Host programs the archiver and scanner stand-ins stand on (Info-ZIP, ClamAV):
// started with an argument vector, never through a shell, in a scratch
// directory of their own, with their output captured.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace txpc::standins {

struct HostRun {
  bool started = false;  // false: the program is not installed
  int exitCode = -1;
  std::string output;  // standard output and standard error, in order
};

// Runs argv[0] (searched on the host's PATH) in workDir; input goes to its
// standard input, which is otherwise empty. Without withErrors the standard
// error goes nowhere, so the output is the program's data alone.
HostRun RunHostProgram(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                       std::string_view input = {}, bool withErrors = true);

// As above, but a program still running after limitSeconds is killed (a
// tool that asks again and again on an empty input would never end).
HostRun RunHostProgramFor(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                          std::string_view input, int limitSeconds);

// Whether a program of that name is on the host's PATH.
bool HostProgramInstalled(std::string_view name);

// A fresh, private host directory, removed with everything in it.
class HostScratch {
 public:
  HostScratch();
  ~HostScratch();
  HostScratch(const HostScratch&) = delete;
  HostScratch& operator=(const HostScratch&) = delete;

  bool Ok() const { return !path_.empty(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::optional<std::string> ReadHostFile(const std::filesystem::path& path);
bool WriteHostFile(const std::filesystem::path& path, std::string_view bytes);
void SetHostTime(const std::filesystem::path& path, std::time_t when);
std::time_t HostTimeOfFile(const std::filesystem::path& path);

}  // namespace txpc::standins
