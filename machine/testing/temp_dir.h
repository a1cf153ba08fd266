#pragma once
// A temporary host directory for one test, removed with everything in it when
// the test ends: the home of a test's drives, printer files and pictures.

#include <filesystem>
#include <string>
#include <string_view>

namespace txpc::machine::testing {

class TempDir {
 public:
  // Throws std::runtime_error when the host gives no directory.
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // A file below the directory with its directories ('/' separates them).
  void Write(const std::string& relative, std::string_view bytes) const;
  // Its bytes, or "" when there is none.
  std::string Read(const std::string& relative) const;

 private:
  std::filesystem::path path_;
};

}  // namespace txpc::machine::testing
