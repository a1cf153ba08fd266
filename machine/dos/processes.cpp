/*
 * Runs programs as nested calls on the host's stack, one Process for each. Exec and Run lead to
 * RunInSlot, which builds a child with CreateChild, runs it with RunInstance and repeats both
 * while the child asks to be replaced. A program ends by returning or by throwing ProgramExit or a
 * Replacement, which RunInstance catches; Finish then undoes what the start set up. The members
 * current_ and depth_ follow this nesting, so each start must be matched by one Finish. The last
 * exit status waits in lastExit_ until it is taken.
 */
#include "machine/dos/processes.h"

#include <algorithm>
#include <utility>

#include "machine/dos/dos.h"
#include "machine/dos/memory_arena.h"
#include "machine/dos/program_file.h"
#include "machine/machine.h"

namespace txpc::machine {
namespace {

// Rounds up to whole 16-byte paragraphs: 16 bytes need 1, 17 bytes need 2.
uint16_t ParagraphsFor(size_t bytes) { return static_cast<uint16_t>((bytes + 15) / 16); }

}  // namespace

// Thrown by Replace through the running program up to its slot.
class Processes::Replacement {
 public:
  Image image;
  std::string tail;
};

// How one instance ended. The status counts only when there is no replacement.
struct Processes::Outcome {
  ExitStatus status;
  std::optional<Replacement> replacement;
  std::vector<std::string> environment;  // kept for the replacement
};

Processes::Processes(Machine& machine, MemoryArena& arena, const ProgramRegistry& programs)
    : machine_(machine), arena_(arena), programs_(programs) {
  // The root process is started from no file, so its environment carries no program path.
  const std::vector<uint8_t> environment = EnvironmentBlock({}, std::nullopt);
  // The arena is empty at power-on: these cannot fail.
  const uint16_t environmentSegment =
      arena_.Allocate(ParagraphsFor(environment.size()), MemoryArena::kDosOwner).Value();
  const uint16_t pspSegment = arena_.Allocate(psp::kParagraphs, MemoryArena::kDosOwner).Value();
  // A block's owner is a PSP segment, which is not known until the PSP itself is allocated. Both
  // blocks therefore begin under kDosOwner and are handed over here.
  arena_.SetOwner(environmentSegment, pspSegment);
  arena_.SetOwner(pspSegment, pspSegment);
  for (size_t i = 0; i < environment.size(); ++i) {
    machine_.Memory().Write8(Linear(environmentSegment, static_cast<uint16_t>(i)), environment[i]);
  }
  // The root names itself as its parent in the PSP, while its Process has a null parent.
  WritePsp(machine_.Memory(), pspSegment,
           PspContents{.parentPsp = pspSegment,
                       .endSegment = static_cast<uint16_t>(pspSegment + psp::kParagraphs),
                       .environmentSegment = environmentSegment,
                       .terminateVector = {},
                       .breakVector = {},
                       .criticalVector = {},
                       .tail = {},
                       .fcb1 = BlankFcb(),
                       .fcb2 = BlankFcb()});
  root_ = std::make_unique<Process>();
  root_->pspSegment = pspSegment;
  root_->environmentSegment = environmentSegment;
  root_->dta = FarPtr{pspSegment, psp::kTail};
  current_ = root_.get();
}

Processes::~Processes() = default;

Result<ExitStatus, DosError> Processes::Exec(const ExecRequest& request) {
  auto image = Load(request.path);
  if (!image) return Fail(image.Error());
  // A prefix is present only when Load chose the extractor; it goes before the caller's tail, in a
  // copy of the request.
  if (image->tailPrefix.empty()) return RunInSlot(std::move(*image), request);
  ExecRequest withPath = request;
  withPath.tail = image->tailPrefix + request.tail;
  return RunInSlot(std::move(*image), withPath);
}

// Starts a factory the caller already holds, so no program file is read; the path serves only as
// the program's name.
Result<ExitStatus, DosError> Processes::Run(ProgramFactory factory, const ExecRequest& request) {
  return RunInSlot(Image{std::move(factory), request.path, {}}, request);
}

// Returns only on failure. On success it throws, and the running program is unwound up to
// RunInstance. Loading comes first so that a bad path leaves the caller running.
DosError Processes::Replace(const std::string& path, const std::string& tail) {
  // The root process has no slot to start a program in.
  if (current_ == root_.get()) return DosError::kInvalidFunction;
  auto image = Load(path);
  if (!image) return image.Error();
  std::string fullTail = image->tailPrefix + tail;
  throw Replacement{std::move(*image), std::move(fullTail)};
}

// Reading resets the status, so a second call gets a default ExitStatus.
ExitStatus Processes::TakeExitStatus() { return std::exchange(lastExit_, ExitStatus{}); }

// emplace keeps an existing entry: when a program changes a vector twice, the value from before
// the first change is the one restored.
void Processes::NoteVectorChange(uint8_t number, FarPtr old) { current_->takenVectors.emplace(number, old); }

void Processes::AddObserver(ProcessObserver* observer) { observers_.push_back(observer); }

// Must not be called from an observer's own callback, because the loops that notify observers walk
// this same vector.
void Processes::RemoveObserver(ProcessObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

Result<Processes::Image, DosError> Processes::Load(const std::string& path) const {
  auto file = ReadProgramFile(machine_, path);
  if (!file) return Fail(file.Error());
  // A self-extracting archive is handed, with its tail, to the extractor.
  if (file->bytes.starts_with(kSelfExtractorStub)) {
    const ProgramFactory* extractor = programs_.Find(kSelfExtractorRunner);
    if (extractor == nullptr) return Fail(DosError::kBadFormat);
    // Built before fullPath is moved away below. For a path P and a caller's tail " X" the
    // extractor sees " P X".
    std::string prefix = " " + file->fullPath;
    return Image{*extractor, std::move(file->fullPath), std::move(prefix)};
  }
  if (file->bytes.size() > kMaxProgramFileBytes) return Fail(DosError::kBadFormat);
  const auto name = ParseProgramMarker(file->bytes);
  if (!name) return Fail(DosError::kBadFormat);
  const ProgramFactory* factory = programs_.Find(*name);
  if (factory == nullptr) return Fail(DosError::kBadFormat);
  return Image{*factory, std::move(file->fullPath), {}};
}

// Runs the image as a child of the current process; when the child replaces
// itself, the new program runs in the same slot, until one simply ends.
Result<ExitStatus, DosError> Processes::RunInSlot(Image image, const ExecRequest& request) {
  // Each level also nests on the host's stack, so the depth is limited.
  if (depth_ >= kMaxNesting) return Fail(DosError::kNotEnoughMemory);
  // Stays valid through the loop: Finish makes this process current again after each instance.
  Process& parent = *current_;
  std::string tail = request.tail;
  // Segment 0: a copy of the parent's environment.
  std::vector<std::string> environment =
      EnvironmentOf(request.environmentSegment != 0 ? request.environmentSegment : parent.environmentSegment);
  FcbBytes firstFcb = request.fcb1, secondFcb = request.fcb2;
  while (true) {
    // The previous child's memory has already been freed, so a replacement can reuse it.
    auto child = CreateChild(parent, image.path, tail, environment, firstFcb, secondFcb);
    if (!child) return Fail(child.Error());
    Outcome outcome = RunInstance(image.factory, **child);
    if (!outcome.replacement) {
      // Only the program that finally ends leaves a status; one that replaced itself leaves none.
      lastExit_ = outcome.status;
      return outcome.status;
    }
    image = std::move(outcome.replacement->image);
    tail = std::move(outcome.replacement->tail);
    // The new program inherits the environment as the replaced one left it, not the one from the
    // request.
    environment = std::move(outcome.environment);
    firstFcb = secondFcb = BlankFcb();
  }
}

Processes::Outcome Processes::RunInstance(const ProgramFactory& factory, Process& child) {
  Outcome outcome;
  current_ = &child;
  ++depth_;
  try {
    // Inside the try block, so an exception from an observer also leads to Finish.
    for (ProcessObserver* observer : observers_) observer->OnProcessStart(*child.parent, child);
    // The instance lives only in here: it is gone before its process is cleaned up.
    const std::unique_ptr<Program> program = factory();
    program->Run(machine_);
  } catch (const ProgramExit& exit) {
    outcome.status = ExitStatus{exit.Code(), exit.Kind()};
  } catch (Replacement& replacement) {
    outcome.replacement = std::move(replacement);
    // Must be read before Finish: that frees the environment block, and the next child may be
    // written over it.
    outcome.environment = EnvironmentOf(child.environmentSegment);
  } catch (...) {
    // Any other exception passes through, but each level cleans up first, so the nesting unwinds
    // to a consistent state.
    Finish(child);
    throw;
  }
  Finish(child);
  return outcome;
}

// The order matters. Observers release their resources while the process is still current and its
// memory still allocated; RestoreVectors reads the PSP, so it runs before the blocks are freed.
void Processes::Finish(Process& process) {
  for (ProcessObserver* observer : observers_) observer->OnProcessEnd(process);
  RestoreVectors(process);
  // Covers the PSP, the environment and whatever the program allocated, since all of them carry
  // its PSP segment as owner.
  arena_.FreeOwnedBy(process.pspSegment);
  current_ = process.parent;
  --depth_;
}

// The vectors changed through 25h, then, as DOS does, INT 22h-24h from the
// copies in the PSP, which cover a program that wrote the table directly.
void Processes::RestoreVectors(Process& process) {
  Interrupts& vectors = machine_.Interrupts();
  for (const auto& [number, old] : process.takenVectors) vectors.SetVector(number, old);
  Memory& memory = machine_.Memory();
  const auto fromPsp = [&](uint8_t number, uint16_t offset) {
    const uint32_t at = Linear(process.pspSegment, offset);
    // A far pointer is stored with its offset first and its segment two bytes later.
    vectors.SetVector(number, FarPtr{memory.Read16(at + 2), memory.Read16(at)});
  };
  // These come after the loop, so for the three vectors the PSP copies win over the values in
  // takenVectors.
  fromPsp(0x22, psp::kTerminateVector);
  fromPsp(0x23, psp::kBreakVector);
  fromPsp(0x24, psp::kCriticalVector);
}

Result<std::unique_ptr<Process>, DosError> Processes::CreateChild(Process& parent, const std::string& path,
                                                                  const std::string& tail,
                                                                  const std::vector<std::string>& environment,
                                                                  const FcbBytes& fcb1,
                                                                  const FcbBytes& fcb2) {
  const std::vector<uint8_t> block = EnvironmentBlock(environment, ProgramPathFor(path));
  if (block.size() > kMaxEnvironmentBytes) return Fail(DosError::kBadEnvironment);
  const auto environmentSegment = arena_.Allocate(ParagraphsFor(block.size()), MemoryArena::kDosOwner);
  if (!environmentSegment) return Fail(DosError::kNotEnoughMemory);
  const auto pspSegment = arena_.Allocate(psp::kParagraphs, MemoryArena::kDosOwner);
  // The environment still belongs to kDosOwner here, so no later FreeOwnedBy for a process would
  // release it.
  if (!pspSegment) {
    (void)arena_.Free(*environmentSegment);
    return Fail(DosError::kNotEnoughMemory);
  }
  // From here on a single FreeOwnedBy with the PSP segment releases both blocks.
  arena_.SetOwner(*environmentSegment, *pspSegment);
  arena_.SetOwner(*pspSegment, *pspSegment);
  Memory& memory = machine_.Memory();
  for (size_t i = 0; i < block.size(); ++i) {
    memory.Write8(Linear(*environmentSegment, static_cast<uint16_t>(i)), block[i]);
  }
  const Interrupts& vectors = machine_.Interrupts();
  // The PSP records vectors 22h to 24h as they are before the child runs; RestoreVectors puts
  // these back at its end.
  WritePsp(memory, *pspSegment,
           PspContents{.parentPsp = parent.pspSegment,
                       .endSegment = static_cast<uint16_t>(*pspSegment + psp::kParagraphs),
                       .environmentSegment = *environmentSegment,
                       .terminateVector = vectors.Vector(0x22),
                       .breakVector = vectors.Vector(0x23),
                       .criticalVector = vectors.Vector(0x24),
                       .tail = tail,
                       .fcb1 = fcb1,
                       .fcb2 = fcb2});
  auto child = std::make_unique<Process>();
  child->pspSegment = *pspSegment;
  child->environmentSegment = *environmentSegment;
  child->dta = FarPtr{*pspSegment, psp::kTail};
  // A plain pointer suffices, because the parent's call to RunInSlot outlasts the child.
  child->parent = &parent;
  child->programPath = path;
  return child;
}

std::vector<std::string> Processes::EnvironmentOf(uint16_t segment) {
  return ReadEnvironment(machine_.Memory(), segment, kMaxEnvironmentBytes);
}

// DOS 3 and later put the program's path after the environment; DOS 2 does not.
std::optional<std::string> Processes::ProgramPathFor(const std::string& path) const {
  if (machine_.Config().dosMajor < 3) return std::nullopt;
  return path;
}

}  // namespace txpc::machine
