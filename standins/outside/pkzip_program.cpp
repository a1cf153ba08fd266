// PKZIP over Info-ZIP zip: the named files are copied out of the machine
// under their DOS names, zip works in a scratch directory, and the archive
// goes back onto its drive whole.

#include <algorithm>
#include <filesystem>
#include <set>

#include "machine/machine.h"
#include "standins/command/command_line.h"
#include "standins/outside/archive_command.h"
#include "standins/outside/dos_files.h"
#include "standins/outside/host_process.h"
#include "standins/outside/outside_programs.h"
#include "standins/outside/terminal_process.h"
#include "standins/outside/zip_password.h"

namespace txpc::standins {
namespace {

constexpr size_t kMaxCommentChars = 60;
// zip works in FILES, beside the scratch archive.
constexpr std::string_view kArchiveFromFiles = "../ARCHIVE.ZIP";

enum class ZipMode { kAdd, kUpdate, kFreshen, kDelete };

struct ZipRequest {
  ZipMode mode = ZipMode::kAdd;
  bool move = false;
  bool comment = false;
  bool password = false;  // asked on the keyboard, handed to zip on its terminal
  std::string level;      // "" default, "-0" store, "-9" maximum
  std::string archive;
  std::vector<std::string> specs;
};

// One switch's letters (after "-" or "/"); false for a switch not known.
bool TakeSwitch(std::string_view text, ZipRequest& request) {
  const std::string upper = UpperCase(text);
  if (upper == "A")
    request.mode = ZipMode::kAdd;
  else if (upper == "U")
    request.mode = ZipMode::kUpdate;
  else if (upper == "F")
    request.mode = ZipMode::kFreshen;
  else if (upper == "D")
    request.mode = ZipMode::kDelete;
  else if (upper == "M")
    request.move = true;
  else if (upper == "Z")
    request.comment = true;
  else if (upper == "S")
    request.password = true;
  else if (upper == "EX")
    request.level = "-9";
  else if (upper == "E0")
    request.level = "-0";
  // Members never carry paths and no subdirectory is searched: these are
  // accepted so that existing command lines keep working.
  else if (upper == "R" || upper == "P")
    return true;
  else
    return false;
  return true;
}

std::optional<ZipRequest> ParseZipTail(DosApi& dos, std::string_view tail) {
  ZipRequest request;
  auto read = ReadArchiveTail(dos, tail, "Usage: PKZIP [options] zipfile [@list] [file...]",
                              [&](std::string_view letters) { return TakeSwitch(letters, request); });
  if (!read) return std::nullopt;
  request.archive = std::move(read->archive);
  request.specs = std::move(read->words);
  return request;
}

bool CopyOut(DosApi& dos, const std::string& dosPath, const std::filesystem::path& hostPath) {
  const auto bytes = ReadDosFile(dos, dosPath);
  if (!bytes || !WriteHostFile(hostPath, *bytes)) return false;
  if (const auto modified = DosFileTime(dos, dosPath)) SetHostTime(hostPath, *modified);
  return true;
}

// The files to add, copied into dir under their DOS names; a name met a
// second time and the archive itself are left out.
std::vector<std::string> GatherFiles(DosApi& dos, const ZipRequest& request, const std::filesystem::path& dir,
                                     std::vector<std::string>& added) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const std::string& spec : ExpandLists(dos, request.specs)) {
    const auto paths = ExpandDosSpec(dos, spec);
    if (paths.empty()) Print(dos, "  No file matches " + spec + "\n");
    for (const std::string& path : paths) {
      const std::string name = NamePart(path);
      if (UpperCase(path) == UpperCase(request.archive) || !seen.insert(name).second) continue;
      if (!CopyOut(dos, path, dir / name)) {
        Print(dos, "  Cannot read " + path + "\n");
        continue;
      }
      names.push_back(name);
      added.push_back(path);
    }
  }
  return names;
}

std::vector<std::string> ZipArguments(const ZipRequest& request, const std::vector<std::string>& names) {
  std::vector<std::string> argv = {"zip", "-X", "-fz-"};
  if (request.mode == ZipMode::kDelete) argv.push_back("-d");
  if (request.mode == ZipMode::kUpdate) argv.push_back("-u");
  if (request.mode == ZipMode::kFreshen) argv.push_back("-f");
  if (!request.level.empty()) argv.push_back(request.level);
  if (request.password) argv.push_back("-e");
  // zip removes the copies it took, which tells the files to remove.
  if (request.move) argv.push_back("-m");
  if (request.comment) argv.push_back("-z");
  argv.emplace_back(kArchiveFromFiles);
  argv.push_back("--");
  argv.insert(argv.end(), names.begin(), names.end());
  return argv;
}

std::string AskComment(DosApi& dos) {
  Print(dos, "Enter a comment for the archive: ");
  std::string comment = dos.ReadLine(kMaxCommentChars);
  Print(dos, "\n");
  return comment + "\n";
}

// zip on a terminal is killed when it has not ended by then (it might ask again).
constexpr int kZipLimitSeconds = 600;

// zip with the comment and, for -s, the password it asks for on its terminal;
// nothing when no password was given.
std::optional<HostRun> RunZipTool(DosApi& dos, const ZipRequest& request,
                                  const std::vector<std::string>& names, const std::filesystem::path& files) {
  if (!request.password)
    return RunHostProgram(ZipArguments(request, names), files,
                          request.comment ? AskComment(dos) : std::string());
  std::optional<std::string> password = AskPassword(dos);
  if (!password) return std::nullopt;
  std::vector<TerminalAnswer> answers = {{"Enter password:", *password + "\n"},
                                         {"Verify password:", *password + "\n"}};
  WipeSecret(*password);
  if (request.comment) answers.push_back({"(end with .):", AskComment(dos) + ".\n"});
  return RunHostProgramOnTerminal(ZipArguments(request, names), files, answers, kZipLimitSeconds);
}

void RunZip(DosApi& dos, const ZipRequest& request) {
  HostScratch scratch;
  const std::filesystem::path files = scratch.Path() / "FILES";
  std::error_code error;
  if (!scratch.Ok() || !std::filesystem::create_directory(files, error)) {
    Print(dos, "PKZIP: no room for work files\n");
    return;
  }
  const auto old = ReadDosFile(dos, request.archive);
  if (old) WriteHostFile(scratch.Path() / kScratchArchive, *old);
  if (!old && request.mode != ZipMode::kAdd) {
    Print(dos, "PKZIP: " + request.archive + " not found\n");
    return;
  }
  std::vector<std::string> added;
  std::vector<std::string> names;
  if (request.mode == ZipMode::kDelete) {
    for (const std::string& spec : ExpandLists(dos, request.specs)) names.push_back(UpperCase(spec));
  } else {
    names = GatherFiles(dos, request, files, added);
  }
  // -z on an archive alone gives it a new comment.
  if (names.empty() && !(request.comment && old)) {
    Print(dos, "PKZIP: nothing to do\n");
    return;
  }
  const std::optional<HostRun> tool = RunZipTool(dos, request, names, files);
  if (!tool) return;
  const HostRun& run = *tool;
  if (!run.started) {
    Print(dos, "PKZIP: the zip program is not installed\n");
    return;
  }
  Print(dos, ShownOutput(run.output, kArchiveFromFiles, request.archive));
  const auto made = ReadHostFile(scratch.Path() / kScratchArchive);
  if (run.exitCode != 0 || !made) return;
  if (!WriteDosFileWhole(dos, request.archive, *made)) {
    Print(dos, "PKZIP: cannot write " + request.archive + "\n");
    return;
  }
  if (!request.move) return;
  // -u and -f leave out files, which stay where they are.
  for (size_t i = 0; i < added.size(); ++i) {
    if (!std::filesystem::exists(files / names[i])) (void)dos.Delete(added[i]);
  }
}

}  // namespace

void ZipProgram::Run(machine::Machine& machine) {
  DosApi dos(machine);
  const auto request = ParseZipTail(dos, WholeCommandLine(dos));
  if (request) RunZip(dos, *request);
}

}  // namespace txpc::standins
