#pragma once
// A C: drive as a fresh install lays it out (txpc --init-drive): the command
// interpreter and AUTOEXEC.BAT in the root, the shell, its data and the
// suite's programs in \TALVEX, the outside programs in \DOS, in a temporary
// host directory of the test's own.

#include <filesystem>
#include <string>
#include <string_view>

#include "machine/config.h"
#include "machine/testing/temp_dir.h"

namespace txpc::toolkit::testing {

class LaidOutDrive {
 public:
  // Throws std::runtime_error when the layout fails.
  LaidOutDrive();

  // A host path below the drive's root ('/' separates directories).
  std::filesystem::path Host(const std::string& relative = "") const { return dir_.Path() / relative; }
  void Write(const std::string& relative, std::string_view bytes) const { dir_.Write(relative, bytes); }
  std::string Read(const std::string& relative) const { return dir_.Read(relative); }
  // The drive for a machine's configuration: fixed, media present.
  machine::DriveConfig Config(char letter = 'C') const;

 private:
  machine::testing::TempDir dir_;
};

}  // namespace txpc::toolkit::testing
