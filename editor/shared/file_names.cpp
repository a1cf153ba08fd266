/*
 * Counts the lines of a text file, lists the names a file spec matches and finds the running
 * program's path, through DOS calls on the context's machine. CountFileLines and ListFileNames do
 * their work inside a DosCallFrame's Run, where a failing step records its error and returns at
 * once. For the count, CountBlocks feeds each byte read to a LineCount, and the file is closed
 * after Run. The listing must set the transfer area before it searches, because FoundName reads
 * each match from there. ProgramPath needs no frame and calls INT 21h directly.
 */
#include "editor/shared/file_names.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "machine/dos/dos_error.h"
#include "machine/dos/psp.h"
#include "machine/dos/records.h"
#include "machine/machine.h"
#include "toolkit/dos_block.h"
#include "toolkit/dos_call.h"
#include "toolkit/dos_errors.h"
#include "toolkit/toolkit.h"

namespace txpc::editor {
namespace {

using toolkit::DosAnswer;
using toolkit::DosCallFrame;
using toolkit::DosRequest;
using toolkit::DosRequestAt;
using toolkit::WithBx;
using toolkit::WithCx;

constexpr size_t kMinCountBufferBytes = 256;
constexpr size_t kMaxReadBytes = 0xFFFF;  // one DOS read moves at most CX bytes
constexpr uint8_t kListedFiles = 0x27;    // read-only, hidden, system, archive
// Room for an 8.3 name: eight characters, the dot and three more.
constexpr size_t kListedNameChars = 12;

// The running count of CountFileLines: the lines ended, and whether text
// stands after the last end.
struct LineCount {
  // Remembers a CR from one block to the next, so a CR LF split between two reads still ends one
  // line.
  LineEnds ends;
  int32_t ended = 0;
  bool open = false;

  // For "a", CR, LF, "b" the CR makes ended 1, the LF changes nothing and "b" sets open, so Lines
  // gives 2.
  void Add(uint8_t byte) {
    switch (ends.Next(byte)) {
      case LineEnds::Byte::kLineEnd:
        if (ended < std::numeric_limits<int32_t>::max()) ++ended;
        open = false;
        break;
      case LineEnds::Byte::kText:
        open = true;
        break;
      case LineEnds::Byte::kSkipped:
        break;
    }
  }
  int32_t Lines() const { return open && ended < std::numeric_limits<int32_t>::max() ? ended + 1 : ended; }
};

// Reads the open file through block into buf, counting as it goes; false when a
// read failed (the frame holds the error).
bool CountBlocks(DosCallFrame& frame, uint16_t handle, machine::FarPtr block, std::string& buf,
                 LineCount& count) {
  machine::Machine& pc = frame.Kit().Machine();
  // The cap must come before the cast: 65536 cut to 16 bits would ask for 0 bytes, and the first
  // read would look like the end of the file.
  const auto blockBytes = static_cast<uint16_t>(std::min(buf.size(), kMaxReadBytes));
  while (true) {
    const DosAnswer got = frame.Call(WithCx(WithBx(DosRequestAt(0x3F, 0, block), handle), blockBytes));
    if (!got) {
      frame.SetDosError(got.Error());
      return false;
    }
    // A read that succeeds with 0 bytes is the end of the file.
    if (got->ax == 0) return true;
    for (uint16_t i = 0; i < got->ax; ++i) {
      const uint8_t byte = pc.Peek8(block.seg, static_cast<uint16_t>(block.off + i));
      // Each block overwrites buf from its start, so a short last block leaves bytes of the one
      // before it behind it.
      buf[i] = static_cast<char>(byte);
      count.Add(byte);
    }
  }
}

}  // namespace

int32_t CountFileLines(toolkit::ProgramContext& ctx, std::string_view name, std::string& buf) {
  toolkit::Toolkit& toolkit = ctx.kit;
  int32_t lines = -1;
  // Declared outside the lambda because the file is closed after Run has ended, also when a read
  // failed.
  std::optional<uint16_t> handle;
  DosCallFrame frame(toolkit);
  frame.Run([&] {
    if (buf.size() < kMinCountBufferBytes) return frame.SetDosError(toolkit::own_code::kTooShort);
    if (!frame.PathToAsciiz(name)) return;
    // The same size as blockBytes in CountBlocks; a smaller block would let the reads run past its
    // end.
    const toolkit::DosBlock block(toolkit.Machine(),
                                  static_cast<uint32_t>(std::min(buf.size(), kMaxReadBytes)));
    if (!block.At()) return frame.SetDosError(Code(machine::DosError::kNotEnoughMemory));
    const DosAnswer opened = frame.Call(DosRequestAt(0x3D, 0x00, toolkit.PathBuffer()));
    if (!opened) return frame.SetDosError(opened.Error());
    handle = opened->ax;
    LineCount count;
    if (CountBlocks(frame, *handle, *block.At(), buf, count)) lines = count.Lines();
  });
  if (handle) (void)frame.Call(WithBx(DosRequest(0x3E), *handle));
  // A finished count is given up too when the toolkit's error number is not 0 by now.
  if (toolkit.ErrorNumber() != 0) lines = -1;
  return lines;
}

namespace {

// The name of the match standing in the transfer area, padded to 12 characters.
std::string FoundName(toolkit::Toolkit& toolkit) {
  const machine::FarPtr dta = toolkit.TransferArea();
  const machine::FarPtr at{dta.seg, static_cast<uint16_t>(dta.off + machine::search_record::kName)};
  std::string name =
      machine::ReadAsciiz(toolkit.Machine().Memory(), at, machine::search_record::kNameBytes - 1)
          .value_or("");
  name.resize(kListedNameChars, ' ');
  return name;
}

}  // namespace

void ListFileNames(toolkit::ProgramContext& ctx, std::span<std::string> fromElement0) {
  toolkit::Toolkit& toolkit = ctx.kit;
  // Only a view of element 0; the matches go to element 1 and up, so the spec is not overwritten.
  const std::string_view spec = fromElement0.empty() ? std::string_view() : fromElement0[0];
  DosCallFrame frame(toolkit);
  frame.Run([&] {
    if (!frame.PathToAsciiz(spec)) return;
    (void)frame.Call(DosRequestAt(0x1A, 0, toolkit.TransferArea()));  // the DTA is ours for the search
    DosAnswer found = frame.Call(WithCx(DosRequestAt(0x4E, 0, toolkit.PathBuffer()), kListedFiles));
    // Here even "no more files" is reported, as the first search found nothing; after at least one
    // match the same code is the normal end.
    if (!found) return frame.SetDosError(found.Error());
    for (size_t k = 1; found; ++k) {
      // Tested only once a match is in hand: a span of 3 elements takes 2 matches without error,
      // and a third one fails with k = 3.
      if (k >= fromElement0.size() || fromElement0[k].size() < kListedNameChars) {
        return frame.SetDosError(toolkit::own_code::kTooShort);
      }
      const std::string name = FoundName(toolkit);
      // Replaces 12 characters in place; the rest of a longer element stays as it was.
      std::copy(name.begin(), name.end(), fromElement0[k].begin());
      found = frame.Call(DosRequest(0x4F));  // find next
    }
    const uint16_t code = found.Error();
    if (code != Code(machine::DosError::kNoMoreFiles) && code != Code(machine::DosError::kFileNotFound))
      frame.SetDosError(code);
  });
}

std::string ProgramPath(toolkit::ProgramContext& ctx) {
  machine::Machine& pc = ctx.machine;
  machine::Regs version = DosRequest(0x30);  // INT 21h AH=30h: major version in AL
  pc.Int(0x21, version);
  if (version.Al() < 3) return {};
  machine::Regs psp = DosRequest(0x62);  // INT 21h AH=62h: the running program's PSP in BX
  pc.Int(0x21, psp);
  // The PSP holds the segment of the environment, and the path is read from that segment.
  return machine::ReadProgramPath(pc.Memory(), pc.Peek16(psp.bx, machine::psp::kEnvironment));
}

}  // namespace txpc::editor
