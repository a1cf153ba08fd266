#pragma once
// The programs the machine can start. Every program is a C++ class registered
// by its DOS name; on a drive its executable is a marker file whose bytes are
// exactly "TXPC-PROGRAM NAME\r\n", so EXEC finds it as DOS finds any file.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace txpc::machine {

class Machine;

class Program {
 public:
  virtual ~Program() = default;
  // Returning ends the program with exit code 0.
  virtual void Run(Machine&) = 0;
};

// Makes a fresh instance for every start, so that two runs never share state.
using ProgramFactory = std::function<std::unique_ptr<Program>()>;

class ProgramRegistry {
 public:
  // A second registration of a name replaces the first.
  void Register(std::string name, ProgramFactory factory);
  const ProgramFactory* Find(std::string_view name) const;

 private:
  std::map<std::string, ProgramFactory, std::less<>> factories_;
};

// The registered name a marker file's bytes give, or nothing for any other file.
std::optional<std::string> ParseProgramMarker(std::string_view bytes);

// A self-extracting archive starts with this stub (an MZ header and a marker)
// followed by the archive; EXEC runs the registered extractor on it.
inline constexpr std::string_view kSelfExtractorStub = "MZTXPC-SELF-EXTRACTOR\r\n";
inline constexpr std::string_view kSelfExtractorRunner = "PKUNZIP";
std::string ProgramMarker(std::string_view name);

}  // namespace txpc::machine
