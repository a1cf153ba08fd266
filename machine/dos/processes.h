#pragma once
// Starting and ending programs. EXEC runs the child on the caller's thread,
// nested, and returns when it ends; an end unwinds the child's C++ stack to the
// EXEC boundary, which then closes its handles, puts back the vectors it took,
// frees its memory and makes its parent current again. A root process exists
// from power-on, so INT 21h works before any program runs.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/dos/dos_error.h"
#include "machine/dos/process.h"
#include "machine/dos/program_exit.h"
#include "machine/dos/programs.h"
#include "machine/dos/psp.h"
#include "machine/result.h"

namespace txpc::machine {

class MemoryArena;

class Machine;

// How a program ended, as 4Dh reports it: AH the kind, AL the code.
struct ExitStatus {
  uint8_t code = 0;
  ExitKind kind = ExitKind::kNormal;

  uint16_t Word() const { return static_cast<uint16_t>((static_cast<uint16_t>(kind) << 8) | code); }
  friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};

struct ExecRequest {
  std::string path;
  std::string tail;  // as it goes to PSP:81h, usually with a leading blank
  // 0: a copy of the parent's environment.
  uint16_t environmentSegment = 0;
  FcbBytes fcb1 = BlankFcb();
  FcbBytes fcb2 = BlankFcb();
};

class Processes {
 public:
  // Programs nested deeper than this are refused for lack of memory, long
  // before the host's stack would be at risk.
  static constexpr int kMaxNesting = 32;

  Processes(Machine& machine, MemoryArena& arena, const ProgramRegistry& programs);
  ~Processes();
  Processes(const Processes&) = delete;
  Processes& operator=(const Processes&) = delete;

  Process& Current() { return *current_; }
  Process& Root() { return *root_; }

  // 4Bh 00h: loads the marker file at the path and runs its program as a child
  // of the current process; returns when the child (or what replaced it) ends.
  Result<ExitStatus, DosError> Exec(const ExecRequest& request);
  // Runs a program that has no file as a child of the current process (the
  // test harness's function, the machine's first program).
  Result<ExitStatus, DosError> Run(ProgramFactory factory, const ExecRequest& request);
  // Ends the running program and starts the one at the path in its slot, with
  // the same parent and environment. Returns only when it cannot do that.
  DosError Replace(const std::string& path, const std::string& tail);

  // The status of the last child that ended; reading it clears it, as on DOS.
  ExitStatus TakeExitStatus();

  // 25h: the current process is changing a vector that now holds `old`.
  void NoteVectorChange(uint8_t number, FarPtr old);

  void AddObserver(ProcessObserver* observer);
  void RemoveObserver(ProcessObserver* observer);

 private:
  struct Image {
    ProgramFactory factory;
    std::string path;
    std::string tailPrefix;  // a self-extractor's own path, in front of its tail
  };
  class Replacement;
  struct Outcome;

  Result<Image, DosError> Load(const std::string& path) const;
  Result<ExitStatus, DosError> RunInSlot(Image image, const ExecRequest& request);
  Result<std::unique_ptr<Process>, DosError> CreateChild(Process& parent, const std::string& path,
                                                         const std::string& tail,
                                                         const std::vector<std::string>& environment,
                                                         const FcbBytes& fcb1, const FcbBytes& fcb2);
  Outcome RunInstance(const ProgramFactory& factory, Process& child);
  void Finish(Process& process);
  void RestoreVectors(Process& process);
  std::vector<std::string> EnvironmentOf(uint16_t segment);
  std::optional<std::string> ProgramPathFor(const std::string& path) const;

  Machine& machine_;
  MemoryArena& arena_;
  const ProgramRegistry& programs_;
  std::unique_ptr<Process> root_;
  Process* current_ = nullptr;
  int depth_ = 0;
  ExitStatus lastExit_{};
  std::vector<ProcessObserver*> observers_;
};

}  // namespace txpc::machine
