/*
 * Answers questions about files and disks, and changes or deletes files, through DOS requests made
 * inside a DosCallFrame. The file routines first put the name into the toolkit's path buffer, then
 * send a request that points at it. Results are set to their failure value before the frame runs,
 * so leaving the lambda early returns that value. Refusals are recorded in the frame as the DOS
 * error number, apart from those that simply mean no match.
 */
#include "toolkit/files.h"

#include <optional>

#include "machine/dos/records.h"
#include "machine/machine.h"
#include "toolkit/dos_call.h"
#include "toolkit/strings.h"

namespace txpc::toolkit {
namespace {

// Points DOS's transfer area at the toolkit's (1Ah) and finds the first match.
DosAnswer FindFirst(DosCallFrame& frame, uint8_t mask) {
  // The caller must have filled the path buffer already. The transfer area has to be set before
  // the search, because DOS writes the found record there; FileSize reads it back, and find next
  // continues from it.
  Toolkit& kit = frame.Kit();
  (void)frame.Call(DosRequestAt(0x1A, 0, kit.TransferArea()));
  return frame.Call(WithCx(DosRequestAt(0x4E, 0, kit.PathBuffer()), mask));
}

}  // namespace

bool FileExists(ProgramContext& ctx, std::string_view spec) {
  bool found = false;
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    if (!frame.PathToAsciiz(spec)) return;
    const DosAnswer first = FindFirst(frame, kFileSearchMask);
    // File not found is a plain no and leaves no error; other refusals are recorded.
    if (!first && first.Error() != Code(machine::DosError::kFileNotFound)) frame.SetDosError(first.Error());
    found = first.Ok();
  });
  return found;
}

int16_t CountFiles(ProgramContext& ctx, std::string_view spec) {
  int16_t count = 0;
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    if (!frame.PathToAsciiz(spec)) return;
    // Counted apart and kept only at a clean end: a critical error that ends
    // the search half-way leaves its number and a count of 0.
    int16_t found = 0;
    DosAnswer next = FindFirst(frame, kFileSearchMask);
    while (next) {
      // Stops before the 16-bit count could wrap. next is still good at this point, so the code
      // below becomes 0 and the count of 32767 is kept.
      if (++found == kMaxCount) break;
      next = frame.Call(DosRequest(0x4F));  // find next
    }
    // A search normally ends with a refusal, so no match at all and no further match both count as
    // a clean end.
    const uint16_t code = next ? 0 : next.Error();
    if (code != 0 && code != Code(machine::DosError::kFileNotFound) &&
        code != Code(machine::DosError::kNoMoreFiles)) {
      frame.SetDosError(code);
      return;
    }
    count = found;
  });
  return count;
}

int32_t FileSize(ProgramContext& ctx, std::string_view name) {
  // -1 rather than 0, so that a failure differs from an empty file.
  int32_t size = -1;
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    if (!frame.PathToAsciiz(name)) return;
    const DosAnswer first = FindFirst(frame, kFileSearchMask);
    if (!first) {
      frame.SetDosError(first.Error());
      return;
    }
    const machine::FarPtr dta = ctx.kit.TransferArea();
    size = static_cast<int32_t>(ctx.machine.Peek32(dta.seg, dta.off + machine::search_record::kSize));
  });
  return size;
}

int16_t GetFileAttr(ProgramContext& ctx, std::string_view name) {
  int16_t attribute = -1;
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    if (!frame.PathToAsciiz(name)) return;
    const DosAnswer answer = frame.Call(DosRequestAt(0x43, 0x00, ctx.kit.PathBuffer()));
    if (!answer) {
      frame.SetDosError(answer.Error());
      return;
    }
    // DOS returns the attributes in CX; masking to the low byte keeps a good answer within 0 to
    // 255, apart from the -1 of a failure.
    attribute = static_cast<int16_t>(answer->cx & 0xFF);
  });
  return attribute;
}

// Returns nothing, so a refusal shows only in the DOS error number.
void SetFileAttr(ProgramContext& ctx, std::string_view name, int16_t attribute) {
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    if (!frame.PathToAsciiz(name)) return;
    const machine::Regs request =
        WithCx(DosRequestAt(0x43, 0x01, ctx.kit.PathBuffer()), static_cast<uint16_t>(attribute));
    if (const DosAnswer answer = frame.Call(request); !answer) frame.SetDosError(answer.Error());
  });
}

void DeleteFile(ProgramContext& ctx, std::string_view name) {
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    if (!frame.PathToAsciiz(name)) return;
    if (const DosAnswer answer = frame.Call(DosRequestAt(0x41, 0, ctx.kit.PathBuffer())); !answer) {
      frame.SetDosError(answer.Error());
    }
  });
}

DiskInfo GetDiskInfo(ProgramContext& ctx, std::string_view drive) {
  DiskInfo info;
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    machine::Regs request = DosRequest(0x36);  // INT 21h AH=36h: free space
    request.SetDl(DriveNumber(drive));
    const DosAnswer answer = frame.Call(request);
    // This request reports a bad drive by FFFFh in AX, so testing the answer alone would miss it.
    // info then keeps its zeros.
    if (!answer || answer->ax == 0xFFFF) {
      frame.SetDosError(Code(machine::DosError::kInvalidDrive));
      return;
    }
    info = DiskInfo{static_cast<int16_t>(answer->cx), static_cast<int16_t>(answer->ax),
                    static_cast<int16_t>(answer->bx), static_cast<int16_t>(answer->dx)};
  });
  return info;
}

namespace {

// Bytes a cluster as the 16-bit product, times a cluster count, unsigned 32-bit.
int32_t DiskBytes(ProgramContext& ctx, std::string_view drive, bool total) {
  const DiskInfo info = GetDiskInfo(ctx, drive);
  if (DosErrorPending(ctx)) return 0;
  const auto clusterBytes = static_cast<uint16_t>(info.sectorsPerCluster * info.bytesPerSector);
  // The counts are stored signed, and this cast recovers the upper half of the range: 40000
  // clusters are held as -25536 and become 40000 again. At 4 sectors of 512 bytes that gives 2048
  // * 40000 = 81920000.
  const auto clusters = static_cast<uint16_t>(total ? info.totalClusters : info.freeClusters);
  return static_cast<int32_t>(static_cast<uint32_t>(clusterBytes) * clusters);
}

}  // namespace

int32_t DiskTotalBytes(ProgramContext& ctx, std::string_view drive) { return DiskBytes(ctx, drive, true); }
int32_t DiskFreeBytes(ProgramContext& ctx, std::string_view drive) { return DiskBytes(ctx, drive, false); }

int LastNonEmpty(std::span<const std::string> elements) {
  // Counts down from the size and looks at i - 1, so the unsigned index never passes below 0 and i
  // is already the 1-based answer: "a", "", "c", "" gives 3.
  for (size_t i = elements.size(); i > 0; --i) {
    if (!elements[i - 1].empty()) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace txpc::toolkit
