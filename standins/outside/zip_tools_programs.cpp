// ZIP2EXE and PKZIPFIX: a self-extracting copy and a repaired copy of an
// archive, both written in the current directory.

#include <filesystem>

#include "machine/dos/programs.h"
#include "machine/machine.h"
#include "standins/command/command_line.h"
#include "standins/outside/archive_command.h"
#include "standins/outside/dos_files.h"
#include "standins/outside/host_process.h"
#include "standins/outside/outside_programs.h"

namespace txpc::standins {
namespace {

// The name does not depend on the archive's, so repairs made in one directory all write to the
// same file.
constexpr std::string_view kFixedName = "PKFIXED.ZIP";
// zip -FF asks whether the archive is a single-disk one; more questions than
// that are never answered, and the limit ends a repair that keeps asking.
constexpr std::string_view kSingleDiskAnswer = "y\n";
constexpr int kRepairLimitSeconds = 60;

struct NamedArchive {
  std::string path;  // full DOS path
  std::string bytes;
};

// The archive the tail's first word names (".ZIP" added without an extension).
std::optional<NamedArchive> ReadNamedArchive(DosApi& dos, std::string_view program, std::string_view tail) {
  const std::vector<std::string> words = TailWords(tail);
  // Only the first word counts; neither program takes switches, so one in its place brings up the
  // usage line.
  if (words.empty() || IsSwitch(words[0])) {
    Print(dos, "Usage: " + std::string(program) + " zipfile\n");
    return std::nullopt;
  }
  NamedArchive archive{ArchivePath(dos, words[0]), {}};
  auto bytes = ReadDosFile(dos, archive.path);
  if (!bytes) {
    Print(dos, std::string(program) + ": " + archive.path + " not found\n");
    return std::nullopt;
  }
  archive.bytes = std::move(*bytes);
  return archive;
}

// ZIP stores numbers with the low byte first, so the loop starts at the highest: bytes 50 4b 05 06
// give 0x06054b50. The cast keeps a byte above 0x7f from being sign-extended into the others. The
// caller must make sure that four bytes are there.
uint32_t Get32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

uint16_t Get16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

void Put32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// The stub followed by the archive, every offset in its end record and
// central directory moved past the stub; nothing when the archive's
// structure does not hold together.
std::optional<std::string> SelfExtractor(const std::string& zip) {
  constexpr size_t kEndRecord = 22, kHeader = 46;
  const size_t shift = machine::kSelfExtractorStub.size();
  if (zip.size() < kEndRecord) return std::nullopt;
  // Starts one past the last possible place because the loop steps back first: in 100 bytes end is
  // 79 and the first look is at 78, where 22 bytes just fit. Going backwards passes over an
  // archive comment, which follows the record.
  size_t end = zip.size() - kEndRecord + 1;
  do {
    --end;
  } while (end > 0 && Get32(zip, end) != 0x06054b50);
  // The loop also ends at position 0 without a match, so the signature is checked once more.
  if (Get32(zip, end) != 0x06054b50) return std::nullopt;
  std::string out = std::string(machine::kSelfExtractorStub) + zip;
  // Positions are always read from zip, which stays unchanged; the same field in out lies shift
  // bytes further on.
  const uint16_t count = Get16(zip, end + 10);
  size_t header = Get32(zip, end + 16);
  for (uint16_t i = 0; i < count; ++i) {
    // Each entry's fixed part must end before the end record, which also keeps the reads below
    // inside the archive.
    if (header + kHeader > end || Get32(zip, header) != 0x02014b50) return std::nullopt;
    // Field 42 holds where the member's local header starts. With a stub of 512 bytes, say, a
    // member at 0 moves to 512.
    Put32(out, shift + header + 42, Get32(zip, header + 42) + static_cast<uint32_t>(shift));
    // The name, extra field and comment follow the fixed 46 bytes: a name of 8 with neither of the
    // others puts the next entry 54 bytes on.
    header += kHeader + Get16(zip, header + 28) + Get16(zip, header + 30) + Get16(zip, header + 32);
  }
  Put32(out, shift + end + 16, Get32(zip, end + 16) + static_cast<uint32_t>(shift));
  return out;
}

std::string CurrentDirectoryPath(DosApi& dos) {
  // Whether the full path comes back as C:\DIR\. or C:\DIR, the result is C:\DIR\, ready for a
  // file name to be added.
  std::string dir = FullDosPath(dos, ".");
  if (dir.back() == '.') dir.pop_back();
  if (dir.back() != '\\') dir += '\\';
  return dir;
}

}  // namespace

void ZipToExeProgram::Run(machine::Machine& machine) {
  DosApi dos(machine);
  const auto archive = ReadNamedArchive(dos, kZipToExeName, WholeCommandLine(dos));
  if (!archive) return;
  const auto exe = SelfExtractor(archive->bytes);
  if (!exe) {
    Print(dos, "ZIP2EXE: " + archive->path + " is not a ZIP archive that can be converted\n");
    return;
  }
  std::string name = NamePart(archive->path);
  // D:\ZIPS\DATA.ZIP converted from C:\WORK becomes C:\WORK\DATA.EXE.
  name = name.substr(0, name.find('.')) + ".EXE";
  const std::string target = CurrentDirectoryPath(dos) + name;
  if (!WriteDosFileWhole(dos, target, *exe)) {
    Print(dos, "ZIP2EXE: cannot write " + target + "\n");
    return;
  }
  Print(dos, "  " + target + " written\n");
}

void ZipFixProgram::Run(machine::Machine& machine) {
  DosApi dos(machine);
  const auto archive = ReadNamedArchive(dos, kZipFixName, WholeCommandLine(dos));
  if (!archive) return;
  HostScratch scratch;
  if (!scratch.Ok() || !WriteHostFile(scratch.Path() / "ARCHIVE.ZIP", archive->bytes)) {
    Print(dos, "PKZIPFIX: no room for work files\n");
    return;
  }
  HostRun run = RunHostProgramFor({"zip", "-F", "ARCHIVE.ZIP", "--out", "FIXED.ZIP"}, scratch.Path(), {},
                                  kRepairLimitSeconds);
  // The milder -F goes first, and -FF, which rebuilds by searching the whole file for members,
  // only when that fails. If zip did not start, a second try is pointless.
  if (run.started && run.exitCode != 0) {
    std::error_code error;
    // A leftover of the first try must not be taken for the result of the second. The error code
    // keeps a missing file from mattering.
    std::filesystem::remove(scratch.Path() / "FIXED.ZIP", error);
    run = RunHostProgramFor({"zip", "-FF", "ARCHIVE.ZIP", "--out", "FIXED.ZIP"}, scratch.Path(),
                            kSingleDiskAnswer, kRepairLimitSeconds);
  }
  if (!run.started) {
    Print(dos, "PKZIPFIX: the zip program is not installed\n");
    return;
  }
  const auto fixed = ReadHostFile(scratch.Path() / "FIXED.ZIP");
  const std::string target = CurrentDirectoryPath(dos) + std::string(kFixedName);
  if (run.exitCode != 0 || !fixed) {
    Print(dos, "PKZIPFIX: " + archive->path + " cannot be repaired\n");
    return;
  }
  if (!WriteDosFileWhole(dos, target, *fixed)) {
    Print(dos, "PKZIPFIX: cannot write " + target + "\n");
    return;
  }
  Print(dos, "  " + archive->path + " repaired into " + target + "\n");
}

}  // namespace txpc::standins
