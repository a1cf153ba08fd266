#include "standins/dos_api.h"

#include <algorithm>

#include "machine/dos/psp.h"
#include "machine/machine.h"

namespace txpc::standins {
namespace {

// The scratch block: two path slots, the transfer area, the EXEC parameter
// block, FCBs, the command tail, the line input buffer, then file data.
constexpr uint16_t kPathSlotBytes = 0x80;
constexpr uint16_t kDtaOffset = 0x100;
constexpr uint16_t kExecBlockOffset = 0x180;
constexpr uint16_t kFcbOffset = 0x190;
constexpr uint16_t kLabelFcbOffset = 0x1A0;
constexpr uint32_t kExtendedFcbBytes = 44;
constexpr uint16_t kTailOffset = 0x200;
constexpr uint16_t kLineOffset = 0x280;
constexpr uint16_t kDataOffset = 0x400;
constexpr uint16_t kDataBytes = 0x4000;
constexpr uint16_t kScratchParagraphs = (kDataOffset + kDataBytes) / 16;
constexpr int kMaxPathChars = kPathSlotBytes - 1;

machine::DosError ErrorOf(const machine::Regs& regs) { return static_cast<machine::DosError>(regs.ax); }

}  // namespace

void DosApi::Call(machine::Regs& regs) { machine_.Int(0x21, regs); }

uint16_t DosApi::Scratch() {
  if (!scratch_) {
    const auto segment = Allocate(kScratchParagraphs);
    if (!segment) {
      // Without its buffers the program can do nothing: it ends, as 4Ch ends it.
      for (const char c : std::string_view("Insufficient memory\r\n")) PutChar(c);
      machine::Regs regs;
      regs.ax = 0x4C08;  // INT 21h AH=4Ch: end with exit code 8
      Call(regs);
    }
    scratch_ = *segment;
  }
  return *scratch_;
}

machine::FarPtr DosApi::PutPath(std::string_view path, uint16_t slot) {
  const machine::FarPtr at{Scratch(), static_cast<uint16_t>(slot * kPathSlotBytes)};
  machine::WriteAsciiz(machine_.Memory(), at, path.substr(0, kMaxPathChars));
  return at;
}

machine::Result<uint16_t, machine::DosError> DosApi::CallForAx(machine::Regs& regs) {
  Call(regs);
  if (regs.Carry()) return Fail(ErrorOf(regs));
  return regs.ax;
}

machine::Regs DosApi::PathRegs(uint16_t ax, std::string_view path) {
  machine::Regs regs;
  regs.ax = ax;
  const machine::FarPtr at = PutPath(path, 0);
  regs.ds = at.seg;
  regs.dx = at.off;
  return regs;
}

machine::Result<machine::Done, machine::DosError> DosApi::PathCall(uint8_t function, std::string_view path) {
  machine::Regs regs = PathRegs(static_cast<uint16_t>(function << 8), path);
  if (auto result = CallForAx(regs); !result) return Fail(result.Error());
  return machine::Done{};
}

machine::Result<uint16_t, machine::DosError> DosApi::Create(std::string_view path) {
  machine::Regs regs = PathRegs(0x3C00, path);  // INT 21h AH=3Ch: create or truncate, attributes in CX
  return CallForAx(regs);
}

machine::Result<uint16_t, machine::DosError> DosApi::CreateNew(std::string_view path) {
  machine::Regs regs = PathRegs(0x5B00, path);  // INT 21h AH=5Bh: create a file that must not exist
  return CallForAx(regs);
}

machine::Result<uint16_t, machine::DosError> DosApi::Open(std::string_view path, Access access) {
  // INT 21h AH=3Dh: open
  machine::Regs regs = PathRegs(static_cast<uint16_t>(0x3D00 | static_cast<uint8_t>(access)), path);
  return CallForAx(regs);
}

void DosApi::Close(uint16_t handle) {
  machine::Regs regs;
  regs.ax = 0x3E00;  // INT 21h AH=3Eh: close
  regs.bx = handle;
  Call(regs);
}

machine::Result<std::string, machine::DosError> DosApi::Read(uint16_t handle, size_t maxBytes) {
  machine::Regs regs;
  regs.ax = 0x3F00;  // INT 21h AH=3Fh: read CX bytes to DS:DX
  regs.bx = handle;
  regs.cx = static_cast<uint16_t>(std::min<size_t>(maxBytes, kDataBytes));
  regs.ds = Scratch();
  regs.dx = kDataOffset;
  const auto count = CallForAx(regs);
  if (!count) return Fail(count.Error());
  std::string bytes(*count, '\0');
  const uint32_t at = machine::Linear(*scratch_, kDataOffset);
  for (uint16_t i = 0; i < *count; ++i) bytes[i] = static_cast<char>(machine_.Memory().Read8(at + i));
  return bytes;
}

machine::Result<size_t, machine::DosError> DosApi::Write(uint16_t handle, std::string_view bytes) {
  size_t written = 0;
  while (true) {
    const size_t chunk = std::min<size_t>(bytes.size() - written, kDataBytes);
    const uint32_t at = machine::Linear(Scratch(), kDataOffset);
    for (size_t i = 0; i < chunk; ++i)
      machine_.Memory().Write8(at + static_cast<uint32_t>(i), bytes[written + i]);
    machine::Regs regs;
    regs.ax = 0x4000;  // INT 21h AH=40h: write CX bytes from DS:DX
    regs.bx = handle;
    regs.cx = static_cast<uint16_t>(chunk);
    regs.ds = *scratch_;
    regs.dx = kDataOffset;
    const auto count = CallForAx(regs);
    if (!count) return Fail(count.Error());
    written += *count;
    // A short write is a full disk; nothing was asked for when chunk is 0.
    if (*count < chunk || written == bytes.size()) return written;
  }
}

machine::Result<uint32_t, machine::DosError> DosApi::Seek(uint16_t handle, uint32_t offset, Whence whence) {
  machine::Regs regs;
  regs.ax = static_cast<uint16_t>(0x4200 | static_cast<uint8_t>(whence));  // INT 21h AH=42h: seek
  regs.bx = handle;
  regs.cx = static_cast<uint16_t>(offset >> 16);
  regs.dx = static_cast<uint16_t>(offset);
  Call(regs);
  if (regs.Carry()) return Fail(ErrorOf(regs));
  return (static_cast<uint32_t>(regs.dx) << 16) | regs.ax;
}

machine::Result<uint16_t, machine::DosError> DosApi::Duplicate(uint16_t handle) {
  machine::Regs regs;
  regs.ax = 0x4500;  // INT 21h AH=45h: duplicate handle
  regs.bx = handle;
  return CallForAx(regs);
}

machine::Result<machine::Done, machine::DosError> DosApi::ForceDuplicate(uint16_t handle, uint16_t target) {
  machine::Regs regs;
  regs.ax = 0x4600;  // INT 21h AH=46h: make handle CX refer to BX's file
  regs.bx = handle;
  regs.cx = target;
  if (auto result = CallForAx(regs); !result) return Fail(result.Error());
  return machine::Done{};
}

bool DosApi::IsDevice(uint16_t handle) {
  machine::Regs regs;
  regs.ax = 0x4400;  // INT 21h AX=4400h: device information in DX
  regs.bx = handle;
  Call(regs);
  return !regs.Carry() && (regs.dx & 0x80) != 0;
}

machine::Result<std::pair<uint16_t, uint16_t>, machine::DosError> DosApi::FileStamp(uint16_t handle) {
  machine::Regs regs;
  regs.ax = 0x5700;  // INT 21h AX=5700h: time in CX, date in DX
  regs.bx = handle;
  Call(regs);
  if (regs.Carry()) return Fail(ErrorOf(regs));
  return std::pair{regs.cx, regs.dx};
}

machine::Result<machine::Done, machine::DosError> DosApi::SetFileStamp(uint16_t handle, uint16_t time,
                                                                       uint16_t date) {
  machine::Regs regs;
  regs.ax = 0x5701;  // INT 21h AX=5701h: set time CX and date DX
  regs.bx = handle;
  regs.cx = time;
  regs.dx = date;
  if (auto result = CallForAx(regs); !result) return Fail(result.Error());
  return machine::Done{};
}

machine::Result<machine::Done, machine::DosError> DosApi::Delete(std::string_view path) {
  return PathCall(0x41, path);
}
machine::Result<machine::Done, machine::DosError> DosApi::MakeDirectory(std::string_view path) {
  return PathCall(0x39, path);
}
machine::Result<machine::Done, machine::DosError> DosApi::RemoveDirectory(std::string_view path) {
  return PathCall(0x3A, path);
}
machine::Result<machine::Done, machine::DosError> DosApi::ChangeDirectory(std::string_view path) {
  return PathCall(0x3B, path);
}

machine::Result<machine::Done, machine::DosError> DosApi::Rename(std::string_view from, std::string_view to) {
  machine::Regs regs;
  regs.ax = 0x5600;  // INT 21h AH=56h: rename DS:DX to ES:DI
  const machine::FarPtr source = PutPath(from, 0);
  const machine::FarPtr target = PutPath(to, 1);
  regs.ds = source.seg;
  regs.dx = source.off;
  regs.es = target.seg;
  regs.di = target.off;
  if (auto result = CallForAx(regs); !result) return Fail(result.Error());
  return machine::Done{};
}

machine::Result<uint8_t, machine::DosError> DosApi::Attributes(std::string_view path) {
  machine::Regs regs = PathRegs(0x4300, path);  // INT 21h AX=4300h: attributes in CX
  Call(regs);
  if (regs.Carry()) return Fail(ErrorOf(regs));
  return static_cast<uint8_t>(regs.cx);
}

machine::Result<machine::Done, machine::DosError> DosApi::SetAttributes(std::string_view path,
                                                                        uint8_t attributes) {
  machine::Regs regs = PathRegs(0x4301, path);  // INT 21h AX=4301h: set the attributes to CX
  regs.cx = attributes;
  if (auto result = CallForAx(regs); !result) return Fail(result.Error());
  return machine::Done{};
}

machine::Result<std::string, machine::DosError> DosApi::CurrentDirectory(int drive) {
  machine::Regs regs;
  regs.ax = 0x4700;  // INT 21h AH=47h: current directory of drive DL (1 A:) to DS:SI
  regs.dx = static_cast<uint16_t>(drive + 1);
  regs.ds = Scratch();
  regs.si = 0;
  Call(regs);
  if (regs.Carry()) return Fail(ErrorOf(regs));
  return ReadAsciiz(machine_.Memory(), machine::FarPtr{*scratch_, 0}, kMaxPathChars).value_or("");
}

int DosApi::CurrentDrive() {
  machine::Regs regs;
  regs.ax = 0x1900;  // INT 21h AH=19h: current drive in AL (0 A:)
  Call(regs);
  return regs.Al();
}

bool DosApi::SelectDrive(int drive) {
  machine::Regs regs;
  regs.ax = 0x0E00;  // INT 21h AH=0Eh: select drive DL
  regs.dx = static_cast<uint16_t>(drive);
  Call(regs);
  return CurrentDrive() == drive;
}

machine::Result<DiskSpace, machine::DosError> DosApi::FreeSpace(int drive) {
  machine::Regs regs;
  regs.ax = 0x3600;  // INT 21h AH=36h: AX sectors a cluster, BX free, CX bytes a sector, DX clusters
  regs.dx = static_cast<uint16_t>(drive + 1);
  Call(regs);
  if (regs.ax == 0xFFFF) return Fail(machine::DosError::kInvalidDrive);
  const uint32_t cluster = static_cast<uint32_t>(regs.ax) * regs.cx;
  return DiskSpace{cluster * regs.bx, cluster * regs.dx};
}

std::optional<std::string> DosApi::VolumeLabel(int drive) {
  machine::Memory& memory = machine_.Memory();
  const uint32_t fcb = machine::Linear(Scratch(), kLabelFcbOffset);
  namespace block = machine::fcb_record;
  // An extended FCB: FFh, five reserved bytes, the attribute, then drive and name.
  for (uint32_t i = 0; i < kExtendedFcbBytes; ++i) memory.Write8(fcb + i, 0);
  memory.Write8(fcb, block::kExtendedFlag);
  memory.Write8(fcb + block::kExtendedAttribute, kVolume);
  memory.Write8(fcb + block::kExtendedDrive, static_cast<uint8_t>(drive + 1));
  for (uint32_t i = 0; i < block::kNameBytes; ++i) memory.Write8(fcb + block::kExtendedName + i, '?');
  machine::Regs dta;
  dta.ax = 0x1A00;  // INT 21h AH=1Ah: transfer area at DS:DX
  dta.ds = *scratch_;
  dta.dx = kDtaOffset;
  Call(dta);
  machine::Regs regs;
  regs.ax = 0x1100;  // INT 21h AH=11h: search first through the FCB at DS:DX
  regs.ds = *scratch_;
  regs.dx = kLabelFcbOffset;
  Call(regs);
  if (regs.Al() != 0) return std::nullopt;
  std::string label;
  const uint32_t found = machine::Linear(*scratch_, kDtaOffset + block::kExtendedName);
  for (uint32_t i = 0; i < block::kNameBytes; ++i)
    label.push_back(static_cast<char>(memory.Read8(found + i)));
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return label;
}

bool DosApi::CreateVolumeLabel(int drive, std::string_view label) {
  machine::Memory& memory = machine_.Memory();
  const uint32_t fcb = machine::Linear(Scratch(), kLabelFcbOffset);
  // An extended FCB of the volume attribute, the label blank padded in its name.
  memory.Write8(fcb, 0xFF);
  for (uint32_t i = 1; i < 6; ++i) memory.Write8(fcb + i, 0);
  memory.Write8(fcb + 6, kVolume);
  memory.Write8(fcb + 7, static_cast<uint8_t>(drive + 1));
  for (uint32_t i = 0; i < 11; ++i) memory.Write8(fcb + 8 + i, i < label.size() ? label[i] : ' ');
  for (uint32_t i = 19; i < 44; ++i) memory.Write8(fcb + i, 0);
  machine::Regs regs;
  regs.ax = 0x1600;  // INT 21h AH=16h: create through the FCB at DS:DX; AL 0 done, FFh refused
  regs.ds = *scratch_;
  regs.dx = kLabelFcbOffset;
  Call(regs);
  if (regs.Al() != 0) return false;
  regs.ax = 0x1000;  // INT 21h AH=10h: close the FCB
  regs.ds = *scratch_;
  regs.dx = kLabelFcbOffset;
  Call(regs);
  return true;
}

machine::Result<std::vector<uint8_t>, machine::DosError> DosApi::BlockIoctl(
    int drive, uint8_t function, const std::vector<uint8_t>& block) {
  machine::Memory& memory = machine_.Memory();
  const uint32_t at = machine::Linear(Scratch(), kDataOffset);
  for (size_t i = 0; i < block.size(); ++i) memory.Write8(at + static_cast<uint32_t>(i), block[i]);
  machine::Regs regs;
  regs.ax = 0x440D;  // INT 21h AX=440Dh: generic IOCTL, BL drive (1 A:), CH category, CL function
  regs.bx = static_cast<uint16_t>(drive + 1);
  regs.cx = static_cast<uint16_t>(0x0800 | function);
  regs.ds = *scratch_;
  regs.dx = kDataOffset;
  if (auto result = CallForAx(regs); !result) return Fail(result.Error());
  std::vector<uint8_t> answer(block.size());
  for (size_t i = 0; i < answer.size(); ++i) answer[i] = memory.Read8(at + static_cast<uint32_t>(i));
  return answer;
}

FoundFile DosApi::FoundInDta() {
  machine::Memory& memory = machine_.Memory();
  const uint32_t dta = machine::Linear(*scratch_, kDtaOffset);
  FoundFile file;
  namespace found = machine::search_record;
  file.attributes = memory.Read8(dta + found::kAttribute);
  file.time = memory.Read16(dta + found::kTime);
  file.date = memory.Read16(dta + found::kDate);
  file.sizeBytes = memory.Read32(dta + found::kSize);
  file.name = ReadAsciiz(memory, machine::FarPtr{*scratch_, static_cast<uint16_t>(kDtaOffset + found::kName)},
                         found::kNameBytes - 1)
                  .value_or("");
  return file;
}

machine::Result<FoundFile, machine::DosError> DosApi::FindFirst(std::string_view spec, uint8_t attributes) {
  machine::Regs dta;
  dta.ax = 0x1A00;  // INT 21h AH=1Ah: transfer area at DS:DX
  dta.ds = Scratch();
  dta.dx = kDtaOffset;
  Call(dta);
  // INT 21h AH=4Eh: find first match of DS:DX with attributes CX
  machine::Regs regs = PathRegs(0x4E00, spec);
  regs.cx = attributes;
  if (auto result = CallForAx(regs); !result) return Fail(result.Error());
  return FoundInDta();
}

machine::Result<FoundFile, machine::DosError> DosApi::FindNext() {
  machine::Regs dta;
  dta.ax = 0x1A00;  // INT 21h AH=1Ah: transfer area at DS:DX
  dta.ds = Scratch();
  dta.dx = kDtaOffset;
  Call(dta);
  machine::Regs regs;
  regs.ax = 0x4F00;  // INT 21h AH=4Fh: find next
  if (auto result = CallForAx(regs); !result) return Fail(result.Error());
  return FoundInDta();
}

std::vector<FoundFile> DosApi::FindAll(std::string_view spec, uint8_t attributes) {
  std::vector<FoundFile> found;
  for (auto file = FindFirst(spec, attributes); file; file = FindNext()) found.push_back(std::move(*file));
  return found;
}

machine::Result<machine::Done, machine::DosError> DosApi::Exec(std::string_view path, std::string_view tail,
                                                               uint16_t environmentSegment) {
  machine::Memory& memory = machine_.Memory();
  const uint16_t segment = Scratch();
  const uint32_t block = machine::Linear(segment, kExecBlockOffset);
  const uint32_t tailAt = machine::Linear(segment, kTailOffset);
  const size_t length = std::min<size_t>(tail.size(), machine::psp::kMaxTailChars);
  memory.Write8(tailAt, static_cast<uint8_t>(length));
  for (size_t i = 0; i < length; ++i) memory.Write8(tailAt + 1 + static_cast<uint32_t>(i), tail[i]);
  memory.Write8(tailAt + 1 + static_cast<uint32_t>(length), '\r');
  const machine::FcbBytes blank = machine::BlankFcb();
  for (size_t i = 0; i < blank.size(); ++i) memory.Write8(machine::Linear(segment, kFcbOffset) + i, blank[i]);
  // Environment, then far pointers to the tail and the two FCBs.
  memory.Write16(block, environmentSegment);
  memory.Write16(block + 2, kTailOffset);
  memory.Write16(block + 4, segment);
  for (uint32_t i = 6; i < 14; i += 4) {
    memory.Write16(block + i, kFcbOffset);
    memory.Write16(block + i + 2, segment);
  }
  // INT 21h AX=4B00h: load and run DS:DX with the block at ES:BX
  machine::Regs regs = PathRegs(0x4B00, path);
  regs.es = segment;
  regs.bx = kExecBlockOffset;
  if (auto result = CallForAx(regs); !result) return Fail(result.Error());
  return machine::Done{};
}

uint16_t DosApi::ExitStatus() {
  machine::Regs regs;
  regs.ax = 0x4D00;  // INT 21h AH=4Dh: exit code of the last child
  Call(regs);
  return regs.ax;
}

uint16_t DosApi::CurrentPsp() {
  machine::Regs regs;
  regs.ax = 0x6200;  // INT 21h AH=62h: the current PSP in BX
  Call(regs);
  return regs.bx;
}

machine::Result<uint16_t, machine::DosError> DosApi::Allocate(uint16_t paragraphs) {
  machine::Regs regs;
  regs.ax = 0x4800;  // INT 21h AH=48h: allocate BX paragraphs
  regs.bx = paragraphs;
  return CallForAx(regs);
}

void DosApi::Free(uint16_t segment) {
  machine::Regs regs;
  regs.ax = 0x4900;  // INT 21h AH=49h: free the block at ES
  regs.es = segment;
  Call(regs);
}

machine::FarPtr DosApi::Vector(uint8_t number) {
  machine::Regs regs;
  regs.SetAh(0x35);  // INT 21h AH=35h: vector AL in ES:BX
  regs.SetAl(number);
  Call(regs);
  return machine::FarPtr{regs.es, regs.bx};
}

void DosApi::SetVector(uint8_t number, machine::FarPtr address) {
  machine::Regs regs;
  regs.SetAh(0x25);  // INT 21h AH=25h: vector AL to DS:DX
  regs.SetAl(number);
  regs.ds = address.seg;
  regs.dx = address.off;
  Call(regs);
}

std::string DosApi::ReadLine(int maxChars) {
  machine::Memory& memory = machine_.Memory();
  const uint32_t buffer = machine::Linear(Scratch(), kLineOffset);
  memory.Write8(buffer, static_cast<uint8_t>(std::clamp(maxChars + 1, 1, 255)));
  machine::Regs regs;
  regs.ax = 0x0A00;  // INT 21h AH=0Ah: buffered input to DS:DX
  regs.ds = *scratch_;
  regs.dx = kLineOffset;
  Call(regs);
  const uint8_t count = memory.Read8(buffer + 1);
  std::string line(count, '\0');
  for (uint8_t i = 0; i < count; ++i) line[i] = static_cast<char>(memory.Read8(buffer + 2 + i));
  return line;
}

uint8_t DosApi::ReadKey() {
  machine::Regs regs;
  regs.ax = 0x0800;  // INT 21h AH=08h: read a character, no echo
  Call(regs);
  return regs.Al();
}

uint8_t DosApi::ReadKeyEcho() {
  machine::Regs regs;
  regs.ax = 0x0100;  // INT 21h AH=01h: read a character with echo
  Call(regs);
  return regs.Al();
}

void DosApi::PutChar(char c) {
  machine::Regs regs;
  regs.ax = 0x0200;  // INT 21h AH=02h: write DL
  regs.SetDl(static_cast<uint8_t>(c));
  Call(regs);
}

bool DosApi::KeyWaiting() {
  machine::Regs regs;
  regs.ax = 0x0B00;  // INT 21h AH=0Bh: AL FFh when a character waits
  Call(regs);
  return regs.Al() == 0xFF;
}

void DosApi::FlushKeys() {
  machine::Regs regs;
  regs.ax = 0x0C00;  // INT 21h AH=0Ch with AL 0: empty the type-ahead only
  Call(regs);
}

std::pair<int, int> DosApi::Version() {
  machine::Regs regs;
  regs.ax = 0x3000;  // INT 21h AH=30h: major in AL, minor in AH
  Call(regs);
  return {regs.Al(), regs.Ah()};
}

std::string DosApi::CommandTail() { return machine::ReadCommandTail(machine_.Memory(), CurrentPsp()); }

std::string DosApi::CommandLine() {
  const std::string wanted = "CMDLINE=";
  std::optional<std::string> cmdline;
  for (const std::string& entry : Environment()) {
    if (entry.compare(0, wanted.size(), wanted) == 0) cmdline = entry.substr(wanted.size());
  }
  return machine::WholeCommandTail(CommandTail(), cmdline);
}

std::vector<std::string> DosApi::Environment() {
  const uint16_t segment = machine_.Peek16(CurrentPsp(), machine::psp::kEnvironment);
  return ReadEnvironment(machine_.Memory(), segment, machine::kMaxEnvironmentBytes);
}

std::string DosApi::ProgramPath() {
  return machine::ReadProgramPath(machine_.Memory(),
                                  machine_.Peek16(CurrentPsp(), machine::psp::kEnvironment));
}

}  // namespace txpc::standins
