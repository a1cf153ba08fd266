#include "runtime/dos_calls.h"

#include <exception>

#include "machine/dos/records.h"
#include "machine/machine.h"
#include "runtime/runtime_error.h"

namespace txpc::runtime {
namespace {

constexpr uint16_t kScratchParagraphs = 0x200;  // 8 KiB
constexpr uint16_t kDtaOffset = 2 * DosCalls::kPathBytes;
constexpr uint8_t kCriticalVector = 0x24;
constexpr uint16_t kReadAx = 0x3F00;   // INT 21h AH=3Fh: read, CX bytes to DS:DX
constexpr uint16_t kWriteAx = 0x4000;  // INT 21h AH=40h: write, CX bytes from DS:DX

struct Mapping {
  uint16_t dos;
  ErrorNumber error;
};

constexpr Mapping kDosErrors[] = {
    {1, ErrorNumber::kIllegalFunctionCall}, {2, ErrorNumber::kFileNotFound},
    {3, ErrorNumber::kPathNotFound},        {4, ErrorNumber::kTooManyFiles},
    {5, ErrorNumber::kPathFileAccessError}, {6, ErrorNumber::kBadFileNameOrNumber},
    {8, ErrorNumber::kOutOfMemory},         {12, ErrorNumber::kPathFileAccessError},
    {15, ErrorNumber::kDeviceUnavailable},  {16, ErrorNumber::kPathFileAccessError},
    {17, ErrorNumber::kRenameAcrossDisks},  {18, ErrorNumber::kFileNotFound},
    {32, ErrorNumber::kPermissionDenied},   {33, ErrorNumber::kPermissionDenied},
    {80, ErrorNumber::kFileAlreadyExists},
};

// Indexed by the critical-error code 0-12: on a disk, on a character device.
constexpr ErrorNumber kCriticalErrors[13][2] = {
    {ErrorNumber::kPermissionDenied, ErrorNumber::kPermissionDenied},    // write protect
    {ErrorNumber::kDeviceUnavailable, ErrorNumber::kDeviceUnavailable},  // unknown unit
    {ErrorNumber::kDiskNotReady, ErrorNumber::kDeviceFault},             // not ready
    {ErrorNumber::kDeviceIoError, ErrorNumber::kDeviceIoError},          // unknown command
    {ErrorNumber::kDiskMediaError, ErrorNumber::kDeviceIoError},         // data (CRC) error
    {ErrorNumber::kDeviceIoError, ErrorNumber::kDeviceIoError},          // bad request length
    {ErrorNumber::kDiskMediaError, ErrorNumber::kDeviceIoError},         // seek error
    {ErrorNumber::kDiskMediaError, ErrorNumber::kDeviceIoError},         // unknown media
    {ErrorNumber::kDiskMediaError, ErrorNumber::kDeviceIoError},         // sector not found
    {ErrorNumber::kOutOfPaper, ErrorNumber::kOutOfPaper},                // out of paper
    {ErrorNumber::kDeviceIoError, ErrorNumber::kDeviceFault},            // write fault
    {ErrorNumber::kDeviceIoError, ErrorNumber::kDeviceFault},            // read fault
    {ErrorNumber::kDeviceIoError, ErrorNumber::kDeviceFault},            // general failure
};

[[noreturn]] void Raise(int number) { throw RuntimeError(number); }

}  // namespace

int RuntimeErrorOfDos(uint16_t dosError) {
  if (dosError >= 19 && dosError <= 31)
    return RuntimeErrorOfCritical(static_cast<uint8_t>(dosError - 19), false);
  for (const Mapping& m : kDosErrors) {
    if (m.dos == dosError) return static_cast<int>(m.error);
  }
  return static_cast<int>(ErrorNumber::kDeviceIoError);
}

int RuntimeErrorOfCritical(uint8_t code, bool device) {
  if (code > 12) code = 12;
  return static_cast<int>(kCriticalErrors[code][device ? 1 : 0]);
}

DosCalls::DosCalls(machine::Machine& machine)
    : machine_(machine), uncaughtAtStart_(std::uncaught_exceptions()) {}

DosCalls::~DosCalls() {
  // While a program end unwinds, DOS frees the program's memory and vectors itself.
  if (std::uncaught_exceptions() != uncaughtAtStart_) return;
  if (criticalHandler_.Installed() &&
      machine_.Interrupts().Vector(kCriticalVector) == criticalHandler_.Address()) {
    SetCriticalVector(previousCriticalVector_);
  }
  if (scratchSegment_) {
    machine::Regs regs;
    regs.ax = 0x4900;  // INT 21h AH=49h: free memory block
    regs.es = *scratchSegment_;
    machine_.Int(0x21, regs);
  }
}

void DosCalls::InstallCriticalHandler() {
  if (criticalHandler_.Installed()) return;
  criticalHandler_ = machine_.Interrupts().Install([this](machine::Regs& regs) { OnCriticalError(regs); });
  machine::Regs regs;
  regs.ax = 0x3500 | kCriticalVector;  // INT 21h AH=35h: get vector, ES:BX
  machine_.Int(0x21, regs);
  previousCriticalVector_ = machine::FarPtr{regs.es, regs.bx};
  SetCriticalVector(criticalHandler_.Address());
}

// Through DOS, so that DOS puts the old handler back when the program ends.
void DosCalls::SetCriticalVector(machine::FarPtr handler) {
  machine::Regs regs;
  regs.ax = 0x2500 | kCriticalVector;  // INT 21h AH=25h: set vector to DS:DX
  regs.ds = handler.seg;
  regs.dx = handler.off;
  machine_.Int(0x21, regs);
}

// INT 24h: AH bit 7 set for a character device, DI the error code; the answer
// in AL is "fail" so that the call returns and its statement raises the error.
void DosCalls::OnCriticalError(machine::Regs& regs) {
  criticalError_ = RuntimeErrorOfCritical(static_cast<uint8_t>(regs.di), (regs.Ah() & 0x80) != 0);
  regs.SetAl(3);
}

std::optional<int> DosCalls::Call(machine::Regs& regs) {
  criticalError_.reset();
  machine_.Int(0x21, regs);
  const std::optional<int> critical = criticalError_;
  criticalError_.reset();
  if (!regs.Carry()) return std::nullopt;
  if (critical) return critical;
  return RuntimeErrorOfDos(regs.ax);
}

void DosCalls::CallOrThrow(machine::Regs& regs) {
  if (const auto error = Call(regs)) Raise(*error);
}

void DosCalls::EnsureScratch() {
  if (scratchSegment_) return;
  machine::Regs regs;
  regs.ax = 0x4800;  // INT 21h AH=48h: allocate memory, BX paragraphs
  regs.bx = kScratchParagraphs;
  machine_.Int(0x21, regs);
  if (regs.Carry()) Raise(static_cast<int>(ErrorNumber::kOutOfMemory));
  scratchSegment_ = regs.ax;
}

machine::FarPtr DosCalls::Scratch(uint16_t offset) {
  EnsureScratch();
  return machine::FarPtr{*scratchSegment_, offset};
}

machine::FarPtr DosCalls::PutPath(std::string_view path, uint16_t slot) {
  if (path.empty() || path.size() >= kPathBytes || path.find('\0') != std::string_view::npos) {
    Raise(static_cast<int>(ErrorNumber::kBadFileName));
  }
  const machine::FarPtr at = Scratch(static_cast<uint16_t>(slot * kPathBytes));
  machine::WriteAsciiz(machine_.Memory(), at, path);
  return at;
}

// The path in the first scratch slot at DS:DX.
machine::Regs& DosCalls::WithPath(machine::Regs& regs, std::string_view path) {
  const machine::FarPtr name = PutPath(path, 0);
  regs.ds = name.seg;
  regs.dx = name.off;
  return regs;
}

uint16_t DosCalls::Open(std::string_view path, Access access) {
  const auto handle = OpenIfExists(path, access);
  if (!handle) Raise(static_cast<int>(ErrorNumber::kFileNotFound));
  return *handle;
}

std::optional<uint16_t> DosCalls::OpenIfExists(std::string_view path, Access access) {
  machine::Regs regs;
  regs.ax = static_cast<uint16_t>(0x3D00 | static_cast<uint8_t>(access));  // INT 21h AH=3Dh: open
  const auto error = Call(WithPath(regs, path));
  if (!error) return regs.ax;
  if (*error == static_cast<int>(ErrorNumber::kFileNotFound)) return std::nullopt;
  Raise(*error);
}

uint16_t DosCalls::Create(std::string_view path) {
  machine::Regs regs;
  regs.ax = 0x3C00;  // INT 21h AH=3Ch: create or truncate, CX attributes
  regs.cx = 0;
  CallOrThrow(WithPath(regs, path));
  return regs.ax;
}

void DosCalls::Close(uint16_t handle) {
  machine::Regs regs;
  regs.ax = 0x3E00;  // INT 21h AH=3Eh: close handle
  regs.bx = handle;
  CallOrThrow(regs);
}

size_t DosCalls::Read(uint16_t handle, std::span<uint8_t> bytes) {
  const machine::FarPtr data = Scratch(kDataOffset);
  size_t done = 0;
  while (done < bytes.size()) {
    const auto chunk = static_cast<uint16_t>(std::min<size_t>(bytes.size() - done, kDataBytes));
    const uint16_t read = Transfer(kReadAx, handle, data, chunk);
    for (uint16_t i = 0; i < read; ++i) bytes[done + i] = machine_.Memory().Read8(data.LinearAddress() + i);
    done += read;
    if (read < chunk) break;
  }
  return done;
}

size_t DosCalls::Write(uint16_t handle, std::span<const uint8_t> bytes) {
  const machine::FarPtr data = Scratch(kDataOffset);
  size_t done = 0;
  while (done < bytes.size()) {
    const auto chunk = static_cast<uint16_t>(std::min<size_t>(bytes.size() - done, kDataBytes));
    for (uint16_t i = 0; i < chunk; ++i) machine_.Memory().Write8(data.LinearAddress() + i, bytes[done + i]);
    const uint16_t written = Transfer(kWriteAx, handle, data, chunk);
    done += written;
    if (written < chunk) break;
  }
  return done;
}

namespace {

// The same byte with the smallest offset, so that count bytes never wrap it.
machine::FarPtr Normalised(machine::FarPtr at) {
  const uint32_t linear = at.LinearAddress();
  return machine::FarPtr{static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 0x0F)};
}

}  // namespace

// AX the bytes moved.
uint16_t DosCalls::Transfer(uint16_t ax, uint16_t handle, machine::FarPtr buffer, uint16_t count) {
  machine::Regs regs;
  regs.ax = ax;
  regs.bx = handle;
  regs.cx = count;
  regs.ds = buffer.seg;
  regs.dx = buffer.off;
  CallOrThrow(regs);
  return regs.ax;
}

uint16_t DosCalls::ReadTo(uint16_t handle, machine::FarPtr buffer, uint16_t count) {
  return Transfer(kReadAx, handle, Normalised(buffer), count);
}

uint16_t DosCalls::WriteFrom(uint16_t handle, machine::FarPtr buffer, uint16_t count) {
  return Transfer(kWriteAx, handle, Normalised(buffer), count);
}

uint32_t DosCalls::Seek(uint16_t handle, int64_t offset, Whence whence) {
  const auto value = static_cast<uint32_t>(offset);
  machine::Regs regs;
  regs.ax = static_cast<uint16_t>(0x4200 | static_cast<uint8_t>(whence));  // INT 21h AH=42h: move pointer
  regs.bx = handle;
  regs.cx = static_cast<uint16_t>(value >> 16);
  regs.dx = static_cast<uint16_t>(value);
  CallOrThrow(regs);
  return (static_cast<uint32_t>(regs.dx) << 16) | regs.ax;
}

bool DosCalls::IsDevice(uint16_t handle) {
  machine::Regs regs;
  regs.ax = 0x4400;  // INT 21h AX=4400h: device information, DX bit 7 set for a device
  regs.bx = handle;
  CallOrThrow(regs);
  return (regs.dx & 0x80) != 0;
}

void DosCalls::Delete(std::string_view path) {
  machine::Regs regs;
  regs.ax = 0x4100;  // INT 21h AH=41h: delete file
  CallOrThrow(WithPath(regs, path));
}

void DosCalls::Rename(std::string_view from, std::string_view to) {
  const machine::FarPtr oldName = PutPath(from, 0);
  const machine::FarPtr newName = PutPath(to, 1);
  machine::Regs regs;
  regs.ax = 0x5600;  // INT 21h AH=56h: rename DS:DX to ES:DI
  regs.ds = oldName.seg;
  regs.dx = oldName.off;
  regs.es = newName.seg;
  regs.di = newName.off;
  CallOrThrow(regs);
}

void DosCalls::MakeDirectory(std::string_view path) {
  machine::Regs regs;
  regs.ax = 0x3900;  // INT 21h AH=39h: make directory
  CallOrThrow(WithPath(regs, path));
}

void DosCalls::RemoveDirectory(std::string_view path) {
  machine::Regs regs;
  regs.ax = 0x3A00;  // INT 21h AH=3Ah: remove directory
  CallOrThrow(WithPath(regs, path));
}

void DosCalls::ChangeDirectory(std::string_view path) {
  machine::Regs regs;
  regs.ax = 0x3B00;  // INT 21h AH=3Bh: change directory
  CallOrThrow(WithPath(regs, path));
}

bool DosCalls::Exists(std::string_view path) {
  machine::Regs regs;
  regs.ax = 0x4300;  // INT 21h AX=4300h: get attributes
  const auto error = Call(WithPath(regs, path));
  if (!error) return true;
  if (*error == static_cast<int>(ErrorNumber::kFileNotFound) ||
      *error == static_cast<int>(ErrorNumber::kPathNotFound)) {
    return false;
  }
  Raise(*error);
}

std::vector<std::string> DosCalls::FindFiles(std::string_view pattern) {
  const machine::FarPtr name = PutPath(pattern, 0);
  const machine::FarPtr dta = Scratch(kDtaOffset);
  machine::Regs get;
  get.ax = 0x2F00;  // INT 21h AH=2Fh: get the DTA, kept to be put back
  machine_.Int(0x21, get);
  machine::Regs set;
  set.ax = 0x1A00;  // INT 21h AH=1Ah: set the DTA
  set.ds = dta.seg;
  set.dx = dta.off;
  machine_.Int(0x21, set);
  std::vector<std::string> names;
  machine::Regs regs;
  regs.ax = 0x4E00;  // INT 21h AH=4Eh: find first, CX attributes (0: plain files)
  regs.cx = 0;
  regs.ds = name.seg;
  regs.dx = name.off;
  std::optional<int> error = Call(regs);
  while (!error) {
    std::string found;
    for (uint32_t i = 0; i < 13; ++i) {
      const uint8_t ch = machine_.Memory().Read8(dta.LinearAddress() + 0x1E + i);  // ASCIZ name at DTA+1Eh
      if (ch == 0) break;
      found += static_cast<char>(ch);
    }
    names.push_back(found);
    machine::Regs next;
    next.ax = 0x4F00;  // INT 21h AH=4Fh: find next
    error = Call(next);
  }
  set.ax = 0x1A00;
  set.ds = get.es;
  set.dx = get.bx;
  machine_.Int(0x21, set);
  if (*error != static_cast<int>(ErrorNumber::kFileNotFound)) Raise(*error);
  return names;
}

}  // namespace txpc::runtime
