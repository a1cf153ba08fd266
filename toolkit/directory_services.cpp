#include "toolkit/directory_services.h"

#include <algorithm>
#include <optional>

#include "machine/dos/records.h"
#include "machine/machine.h"
#include "toolkit/dos_call.h"
#include "toolkit/files.h"
#include "toolkit/strings.h"

namespace txpc::toolkit {
namespace {

constexpr uint8_t kMaskPlainDirectories = 16;
constexpr uint8_t kMaskAnyDirectories = 19;  // read-only, hidden, directory
constexpr uint8_t kRenameDirAttribute = 22;  // hidden, system, directory
constexpr size_t kMaxRenameDirRest = 62;

struct FoundEntry {
  std::string name;
  uint8_t attribute = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint32_t sizeBytes = 0;
};

// How a search ended: the code of the request that ended it (0 when the
// visitor stopped it) and whether that was find first.
struct SearchEnd {
  uint16_t code = 0;
  bool atFirst = false;
};

void PokeText(machine::Machine& pc, machine::FarPtr at, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) pc.Poke8(at.seg, static_cast<uint16_t>(at.off + i), text[i]);
}

FoundEntry ReadTransferArea(Toolkit& kit) {
  namespace found = machine::search_record;
  machine::Machine& pc = kit.Machine();
  const machine::FarPtr dta = kit.TransferArea();
  FoundEntry entry;
  entry.attribute = pc.Peek8(dta.seg, dta.off + found::kAttribute);
  entry.time = pc.Peek16(dta.seg, dta.off + found::kTime);
  entry.date = pc.Peek16(dta.seg, dta.off + found::kDate);
  entry.sizeBytes = pc.Peek32(dta.seg, dta.off + found::kSize);
  entry.name = machine::ReadAsciiz(pc.Memory(),
                                   machine::FarPtr{dta.seg, static_cast<uint16_t>(dta.off + found::kName)},
                                   found::kNameBytes - 1)
                   .value_or("");
  return entry;
}

// Searches the spec in dosPathBuffer with the mask, handing each match to
// visit until it answers false or the search ends.
template <class Visit>
SearchEnd ForEachMatch(DosCallFrame& frame, uint8_t mask, Visit&& visit) {
  Toolkit& kit = frame.Kit();
  (void)frame.Call(DosRequestAt(0x1A, 0, kit.TransferArea()));  // INT 21h AH=1Ah: set the transfer area
  DosAnswer answer = frame.Call(WithCx(DosRequestAt(0x4E, 0, kit.PathBuffer()), mask));
  if (!answer) return {answer.Error(), true};
  while (answer) {
    if (!visit(ReadTransferArea(kit))) return {};
    answer = frame.Call(DosRequest(0x4F));  // find next
  }
  return {answer.Error(), false};
}

bool IsNoMatch(uint16_t code) {
  return code == Code(machine::DosError::kFileNotFound) || code == Code(machine::DosError::kNoMoreFiles);
}

bool IsDotName(const FoundEntry& entry) { return !entry.name.empty() && entry.name.front() == '.'; }

std::string PadTo(std::string_view text, size_t width) {
  std::string padded(text.substr(0, width));
  padded.resize(width, ' ');
  return padded;
}

std::string TwoDigits(int n) {
  return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

// Sizes of 100,000,000 bytes and more do not fit eight columns: they show in
// kilobytes, rounded up, with a K.
std::string SizeColumns(uint32_t sizeBytes) {
  constexpr uint32_t kLargestPlain = 99'999'999;
  std::string digits = sizeBytes <= kLargestPlain ? std::to_string(sizeBytes)
                                                  : std::to_string((uint64_t{sizeBytes} + 1023) / 1024) + "K";
  return std::string(8 - std::min<size_t>(8, digits.size()), ' ') + digits;
}

// One simple request on an ASCIIZ path in dosPathBuffer (3Bh, 39h, 3Ah).
std::optional<uint16_t> PathRequest(DosCallFrame& frame, uint8_t function, std::string_view path) {
  if (!frame.PathToAsciiz(path)) return std::nullopt;
  const DosAnswer answer = frame.Call(DosRequestAt(function, 0, frame.Kit().PathBuffer()));
  return answer ? uint16_t{0} : answer.Error();
}

// The drive's current directory from 47h (DL = 1 for A, 0 the default), as
// DOS gives it: without the drive and the leading backslash.
DosAnswer ReadCurDir(DosCallFrame& frame, uint8_t driveNumber) {
  machine::Regs request = DosRequest(0x47);  // INT 21h AH=47h: current directory into DS:SI
  request.SetDl(driveNumber);
  request.ds = frame.Kit().PathBuffer().seg;
  request.si = frame.Kit().PathBuffer().off;
  return frame.Call(request);
}

// ToFcbName: the part before the dot at the start of the 8-character field,
// the part after it at the start of the extension; longer parts are cut.
std::string ToFcbName(std::string_view name) {
  std::string field(11, ' ');
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, std::min<size_t>(dot, 8));
  for (size_t i = 0; i < base.size(); ++i) field[i] = FoldCase(base[i]);
  if (dot != std::string_view::npos) {
    const std::string_view extension = name.substr(dot + 1, 3);
    for (size_t i = 0; i < extension.size(); ++i) field[8 + i] = FoldCase(extension[i]);
  }
  return field;
}

}  // namespace

void ChangeDir(ProgramContext& ctx, std::string_view path) {
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    // INT 21h AH=3Bh: change directory
    if (const auto code = PathRequest(frame, 0x3B, path); code && *code != 0) frame.SetDosError(*code);
  });
}

void MakeDir(ProgramContext& ctx, std::string_view path) {
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    // INT 21h AH=39h: make directory
    const auto code = PathRequest(frame, 0x39, path);
    if (code && *code != 0) frame.SetDosError(frame.RefineCreateDenied(*code, ctx.kit.PathBuffer()));
  });
}

void RemoveDir(ProgramContext& ctx, std::string_view path) {
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    // INT 21h AH=3Ah: remove directory
    if (const auto code = PathRequest(frame, 0x3A, path); code && *code != 0) frame.SetDosError(*code);
  });
}

void RenameFile(ProgramContext& ctx, std::string_view oldName, std::string_view newName) {
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    if (!frame.PathToAsciiz(oldName) || !frame.StrToAsciizAt(ctx.kit.NewNameBuffer(), newName)) return;
    // INT 21h AH=56h: rename DS:DX to ES:DI
    machine::Regs request = DosRequestAt(0x56, 0, ctx.kit.PathBuffer());
    request.es = ctx.kit.NewNameBuffer().seg;
    request.di = ctx.kit.NewNameBuffer().off;
    const DosAnswer answer = frame.Call(request);
    if (!answer) frame.SetDosError(frame.RefineRenameDenied(answer.Error(), ctx.kit.NewNameBuffer()));
  });
}

std::string GetCurDir(ProgramContext& ctx, std::string_view drive) {
  std::string directory;
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    const DosAnswer answer = ReadCurDir(frame, DriveNumber(drive));
    if (!answer) {
      frame.SetDosError(answer.Error());
      return;
    }
    directory =
        "\\" + machine::ReadAsciiz(ctx.machine.Memory(), ctx.kit.PathBuffer(), Toolkit::kPathBufferBytes - 1)
                   .value_or("");
  });
  return directory;
}

int16_t CountSubdirs(ProgramContext& ctx, std::string_view spec) {
  int16_t count = 0;
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    if (!frame.PathToAsciiz(spec)) return;
    // Counted apart and kept only at a clean end: a critical error that ends
    // the search half-way leaves its number and a count of 0.
    int16_t found = 0;
    const SearchEnd end = ForEachMatch(frame, kMaskPlainDirectories, [&](const FoundEntry& entry) {
      if (entry.attribute == machine::attribute::kDirectory && !IsDotName(entry)) ++found;
      return found < kMaxCount;
    });
    if (end.code != 0 && !IsNoMatch(end.code)) {
      frame.SetDosError(end.code);
      return;
    }
    count = found;
  });
  return count;
}

void ListSubdirNames(ProgramContext& ctx, std::span<std::string> elements) {
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    if (elements.empty() || !frame.PathToAsciiz(elements[0])) return;
    size_t written = 0;
    const SearchEnd end = ForEachMatch(frame, kMaskAnyDirectories, [&](const FoundEntry& entry) {
      if ((entry.attribute & machine::attribute::kDirectory) == 0 || IsDotName(entry)) return true;
      const size_t index = written + 1;
      if (index >= elements.size() || elements[index].size() < kSubdirNameBytes) {
        frame.SetDosError(own_code::kTooShort);
        return false;
      }
      elements[index].replace(0, kSubdirNameBytes, PadTo(entry.name, kSubdirNameBytes));
      ++written;
      return true;
    });
    if (end.atFirst) {
      frame.SetDosError(end.code);
    } else if (end.code != 0 && !IsNoMatch(end.code)) {
      frame.SetDosError(end.code);
    } else if (written == 0 && !DosErrorPending(ctx)) {
      frame.SetDosError(Code(machine::DosError::kFileNotFound));
    }
  });
}

void ListSubdirNamesAt(ProgramContext& ctx, std::string_view spec, machine::FarPtr at, int capacity) {
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    if (!frame.PathToAsciiz(spec)) return;
    int written = 0;
    const SearchEnd end = ForEachMatch(frame, kMaskPlainDirectories, [&](const FoundEntry& entry) {
      if (entry.attribute != machine::attribute::kDirectory || IsDotName(entry)) return true;
      if (written >= capacity) {
        frame.SetDosError(own_code::kTooShort);
        return false;
      }
      PokeText(ctx.machine,
               machine::FarPtr{at.seg, static_cast<uint16_t>(at.off + written * kSubdirNameBytes)},
               PadTo(entry.name, kSubdirNameBytes));
      ++written;
      return true;
    });
    if (end.atFirst || (end.code != 0 && !IsNoMatch(end.code))) {
      frame.SetDosError(end.code);
    } else if (written == 0 && !DosErrorPending(ctx)) {
      frame.SetDosError(Code(machine::DosError::kFileNotFound));
    }
  });
}

void ListFiles(ProgramContext& ctx, std::span<std::string> elements) {
  DosCallFrame frame(ctx.kit);
  frame.Run([&] {
    if (elements.empty() || !frame.PathToAsciiz(elements[0])) return;
    size_t index = 1;
    const SearchEnd end = ForEachMatch(frame, kFileSearchMask, [&](const FoundEntry& entry) {
      if (index >= elements.size() || elements[index].size() < kFileLineBytes) {
        frame.SetDosError(own_code::kTooShort);
        return false;
      }
      elements[index].replace(0, kFileLineBytes,
                              FileLine(entry.name, entry.sizeBytes, entry.date, entry.time));
      ++index;
      return true;
    });
    if (end.atFirst || (end.code != 0 && !IsNoMatch(end.code))) frame.SetDosError(end.code);
  });
}

std::string FileLine(std::string_view name, uint32_t sizeBytes, uint16_t dosDate, uint16_t dosTime) {
  const int year = 1980 + (dosDate >> 9);
  const int month = (dosDate >> 5) & 0x0F;
  const int day = dosDate & 0x1F;
  const int hour = dosTime >> 11;
  const int minute = (dosTime >> 5) & 0x3F;
  const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  return PadTo(name, 13) + SizeColumns(sizeBytes) + " " + TwoDigits(month) + "-" + TwoDigits(day) + "-" +
         TwoDigits(year % 100) + " " + TwoDigits(hour12) + ":" + TwoDigits(minute) + (hour < 12 ? "a" : "p");
}

namespace {

// What RenameDir's clean-up needs to know.
struct RenameDirWork {
  std::string held;           // the drive's directory before the call, from its root
  bool changed = false;       // the current directory was changed
  bool failedItself = false;  // a step failed with a DOS answer or an own code
};

void RenameDirSteps(DosCallFrame& frame, std::string_view path, std::string_view newName,
                    RenameDirWork& work) {
  Toolkit& kit = frame.Kit();
  machine::Machine& pc = kit.Machine();
  const auto fail = [&](uint16_t code) {
    frame.SetDosError(code);
    work.failedItself = true;
  };
  frame.InitSearchFcb(kRenameDirAttribute);
  if (path.empty()) return fail(own_code::kBadName);
  machine::Regs request = DosRequest(0x19);  // INT 21h AH=19h: current drive, 0 = A
  pc.Int(0x21, request);
  const auto currentDrive = static_cast<char>('A' + request.Al());
  char drive = currentDrive;
  std::string_view rest = path;
  if (path.size() >= 2 && path[1] == ':') {
    drive = FoldCase(path[0]);
    rest = path.substr(2);
  }
  if (rest.size() > kMaxRenameDirRest) return fail(own_code::kBadName);
  const machine::FarPtr fcb = kit.SearchFcb();
  pc.Poke8(fcb.seg, fcb.off + machine::fcb_record::kExtendedDrive, static_cast<uint8_t>(drive - 'A' + 1));

  const DosAnswer current = ReadCurDir(frame, static_cast<uint8_t>(drive - 'A' + 1));
  if (!current) return fail(current.Error());
  const std::string prefix{drive, ':'};
  // On the current drive the way back names no drive, so that a current
  // directory of 62 or 63 characters still fits the 64 of a path.
  work.held = (drive == currentDrive ? "" : prefix) + "\\" +
              machine::ReadAsciiz(pc.Memory(), kit.PathBuffer(), Toolkit::kPathBufferBytes - 1).value_or("");

  if (const auto code = PathRequest(frame, 0x3B, prefix + std::string(rest)); !code || *code != 0) {
    return fail(code.value_or(own_code::kBadName));
  }
  work.changed = true;
  if (const auto code = PathRequest(frame, 0x3B, prefix + ".."); !code || *code != 0) {
    return fail(Code(machine::DosError::kAccessDenied));
  }
  const size_t slash = rest.rfind('\\');
  const std::string_view oldName = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
  if (newName.empty() || newName.size() > kSubdirNameBytes) return fail(own_code::kBadName);
  PokeText(pc, machine::FarPtr{fcb.seg, static_cast<uint16_t>(fcb.off + machine::fcb_record::kExtendedName)},
           ToFcbName(oldName));
  PokeText(pc,
           machine::FarPtr{fcb.seg, static_cast<uint16_t>(fcb.off + machine::fcb_record::kExtendedNewName)},
           ToFcbName(newName));

  const DosAnswer renamed = frame.Call(DosRequestAt(0x17, 0, fcb));  // INT 21h AH=17h: rename by FCB
  if (renamed && renamed->Al() != machine::fcb_record::kRefused) return;
  if (newName.find_first_of(":\\") != std::string_view::npos) return fail(own_code::kBadName);
  (void)frame.StrToAsciizAt(kit.NewNameBuffer(), newName);
  fail(frame.RefineRenameDenied(Code(machine::DosError::kAccessDenied), kit.NewNameBuffer()));
}

}  // namespace

void RenameDir(ProgramContext& ctx, std::string_view path, std::string_view newName) {
  DosCallFrame frame(ctx.kit);
  RenameDirWork work;
  frame.Run([&] { RenameDirSteps(frame, path, newName, work); });
  if (!work.changed) return;
  work.changed = false;
  // The change back, once; a critical error during it leaves its own number.
  const int16_t earlier = ctx.kit.ErrorNumber();
  ctx.kit.SetErrorNumber(0);
  // A way back too long to name (another drive's directory of 62 or 63
  // characters) is a change back that failed, not a bad name of the caller's.
  const bool named = frame.PathToAsciiz(work.held);
  ctx.kit.SetErrorNumber(0);
  const bool back = named && frame.Call(DosRequestAt(0x3B, 0, ctx.kit.PathBuffer())).Ok();
  if (DosErrorPending(ctx) && !back) return;
  ctx.kit.SetErrorNumber(back || work.failedItself ? earlier : DosErrorTable(own_code::kCannotReturn));
}

}  // namespace txpc::toolkit
