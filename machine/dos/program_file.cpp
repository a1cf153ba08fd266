#include "machine/dos/program_file.h"

#include <cctype>
#include <fstream>
#include <system_error>
#include <vector>

#include "machine/machine.h"

namespace txpc {
namespace {

namespace fs = std::filesystem;

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// The entry of `directory` with this name, symbolic links not followed.
std::optional<fs::directory_entry> Entry(const fs::path& directory, std::string_view name) {
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    if (SameNameIgnoringCase(it->path().filename().string(), name)) return *it;
  }
  return std::nullopt;
}

const DriveConfig* DriveOf(const MachineConfig& config, std::string_view& path) {
  char letter = config.drives.empty() ? 'C' : config.drives.front().letter;
  if (path.size() >= 2 && path[1] == ':') {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    path.remove_prefix(2);
  }
  for (const DriveConfig& drive : config.drives) {
    if (std::toupper(static_cast<unsigned char>(drive.letter)) == letter) return &drive;
  }
  return nullptr;
}

}  // namespace

// Resolves the path from the drive's root one component at a time, without
// following links and without "." or "..", so nothing outside the root is reached.
Result<std::string, DosError> ReadProgramFile(Machine& machine, std::string_view path) {
  const DriveConfig* drive = DriveOf(machine.Config(), path);
  if (drive == nullptr) return Fail(DosError::kPathNotFound);
  const std::vector<std::string> parts = Components(path);
  if (parts.empty()) return Fail(DosError::kFileNotFound);
  fs::path at = drive->hostRoot;
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    const DosError missing = last ? DosError::kFileNotFound : DosError::kPathNotFound;
    if (parts[i] == "." || parts[i] == "..") return Fail(DosError::kPathNotFound);
    const auto entry = Entry(at, parts[i]);
    if (!entry || entry->is_symlink()) return Fail(missing);
    if (!last && !entry->is_directory()) return Fail(DosError::kPathNotFound);
    if (last && !entry->is_regular_file()) return Fail(DosError::kAccessDenied);
    at = entry->path();
  }
  std::ifstream file(at, std::ios::binary);
  if (!file) return Fail(DosError::kAccessDenied);
  std::string bytes(kMaxProgramFileBytes + 1, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(file.gcount()));
  return bytes;
}

}  // namespace txpc
