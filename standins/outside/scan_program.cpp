// SCAN over ClamAV's clamscan. The files are copied out of the machine under
// numbered names, scanned with our own signatures (and the system's database
// when one is installed), and reported by their DOS paths. SCAN never moves,
// copies back or removes a file.

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>

#include "machine/machine.h"
#include "standins/command/command_line.h"
#include "standins/outside/console_pager.h"
#include "standins/outside/dos_files.h"
#include "standins/outside/host_process.h"
#include "standins/outside/outside_programs.h"

namespace txpc::standins {
namespace {

// The signatures shipped with the system: the standard anti-virus test file.
constexpr std::string_view kSignatures =
    "Txpc.Test.EICAR:0:0:58354f2150254041505b345c505a58353428505e2937434329377d2445494341522d5354414e44"
    "4152442d414e544956495255532d544553542d46494c452124482b482a\n";
constexpr std::string_view kSystemDatabase = "/var/lib/clamav";
// Without /A only program files are scanned.
constexpr std::array<std::string_view, 8> kProgramExtensions = {"COM", "EXE", "SYS", "OVL",
                                                                "OVR", "BIN", "DRV", "DLL"};

// The switches hold for the whole run, not for the spec they were written after: parsing ends
// before any file is looked for. The memory switch leads only to a message line, and pause is
// handed to the pager as it stands.
struct ScanRequest {
  bool bell = false;
  bool subdirectories = false;
  bool allFiles = false;
  bool memory = false;
  bool pause = true;
  std::vector<std::string> specs;
};

// The name comes without its slash and in either case. An unknown name leaves the request
// unchanged, and the message about it is left to TakeWords.
bool TakeSwitch(const std::string& name, ScanRequest& request) {
  const std::string upper = UpperCase(name);
  if (upper == "BELL")
    request.bell = true;
  else if (upper == "SUB")
    request.subdirectories = true;
  else if (upper == "A")
    request.allFiles = true;
  else if (upper == "M")
    request.memory = true;
  else if (upper == "NOPAUSE")
    request.pause = false;
  else
    return false;
  return true;
}

// Words such as "C:\DIR\*.*/A/BELL": the spec before the first "/", the
// switches after it. False after a message for a switch not known.
bool TakeWords(DosApi& dos, const std::vector<std::string>& words, bool specsToo, ScanRequest& request) {
  for (const std::string& word : words) {
    size_t slash = word.find('/');
    // A word with no slash gives npos, so the whole word is the spec. A slash at 0 means switches
    // alone and adds no spec. With specsToo false, any text before the first slash is passed over.
    if (slash != 0 && specsToo) request.specs.push_back(word.substr(0, slash));
    while (slash != std::string::npos) {
      const size_t next = word.find('/', slash + 1);
      const std::string name = word.substr(slash + 1, next == std::string::npos ? next : next - slash - 1);
      if (!name.empty() && !TakeSwitch(name, request)) {
        Print(dos, "Invalid switch: /" + name + "\n");
        return false;
      }
      slash = next;
    }
  }
  return true;
}

// Plain words and list files may be mixed on one command line, and all of them add to the same
// request. Nothing is returned once a message has been printed, so the caller just stops.
std::optional<ScanRequest> ParseScanTail(DosApi& dos, std::string_view tail) {
  ScanRequest request;
  const std::vector<std::string> words = TailWords(tail);
  for (const std::string& word : words) {
    if (word.front() != '@') {
      if (!TakeWords(dos, {word}, true, request)) return std::nullopt;
      continue;
    }
    const auto lines = ReadListFile(dos, word.substr(1));
    if (!lines) {
      Print(dos, "SCAN: cannot read list file " + word.substr(1) + "\n");
      return std::nullopt;
    }
    // Line 1 of a list file holds the switches, the others one path each.
    if (!lines->empty() && !TakeWords(dos, TailWords((*lines)[0]), false, request)) return std::nullopt;
    for (size_t i = 1; i < lines->size(); ++i) request.specs.push_back((*lines)[i]);
  }
  // Reached too when only switches were given or a list file held no paths.
  if (request.specs.empty()) {
    Print(dos, "Usage: SCAN d:\\path\\spec[/switches] or SCAN @listfile\n");
    return std::nullopt;
  }
  return request;
}

// Tells by the extension alone, without looking at the contents. The comparison is with capital
// letters, and a name without a dot gives an empty extension, which matches none in the table.
bool IsProgramFile(const std::string& path) {
  const std::string name = NamePart(path);
  const size_t dot = name.find('.');
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  return std::find(kProgramExtensions.begin(), kProgramExtensions.end(), extension) !=
         kProgramExtensions.end();
}

// A spec's files, and with /SUB those of every directory below its own.
void CollectFiles(DosApi& dos, const std::string& spec, const ScanRequest& request,
                  std::vector<std::string>& files) {
  for (const std::string& path : ExpandDosSpec(dos, spec)) {
    if (request.allFiles || IsProgramFile(path)) files.push_back(path);
  }
  // The spec's own files are already in the list here; what follows only looks for directories to
  // descend into.
  if (!request.subdirectories) return;
  std::string full = FullDosPath(dos, spec);
  const auto attributes = dos.Attributes(full);
  // A spec naming a directory gets a mask, so that the directory itself is searched for
  // subdirectories and not its parent: C:\DIR becomes C:\DIR\*.*. A path already ending in a
  // backslash needs only the default mask below.
  if (attributes && (*attributes & kDirectory) != 0 && full.back() != '\\') full += "\\*.*";
  const std::string dir = DirectoryPart(full);
  const std::string mask = NamePart(full).empty() ? "*.*" : NamePart(full);
  // Directories are looked for with *.* whatever the spec's mask is, since C:\DIR\*.COM must also
  // reach a directory named SUB. The mask goes down with the call, here as C:\DIR\SUB\*.COM.
  for (const FoundFile& found : dos.FindAll(dir + "*.*", kDirectory)) {
    // A DOS search with the directory attribute returns ordinary files as well, so these are
    // dropped. Following "." or ".." would make the recursion go round without end.
    if ((found.attributes & kDirectory) == 0 || found.name == "." || found.name == "..") continue;
    CollectFiles(dos, dir + found.name + "\\" + mask, request, files);
  }
}

bool SystemDatabaseInstalled() {
  std::error_code error;
  // With the error code given, a directory that is missing or cannot be opened yields an empty
  // range instead of an exception, and the answer is then false.
  for (const auto& entry : std::filesystem::directory_iterator(kSystemDatabase, error)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".cvd" || extension == ".cld") return true;
  }
  return false;
}

// The files' copies scanned; the DOS path and signature of each finding.
std::vector<std::pair<std::string, std::string>> ScanCopies(DosApi& dos,
                                                            const std::vector<std::string>& files,
                                                            const HostScratch& scratch, size_t& scanned) {
  // TXPC.NDB is named relative to the scratch directory where clamscan runs, so RunScan has to
  // write it there before this call.
  std::vector<std::string> argv = {"clamscan", "--no-summary", "--stdout", "-d", "TXPC.NDB"};
  if (SystemDatabaseInstalled()) argv.insert(argv.end(), {"-d", std::string(kSystemDatabase)});
  argv.push_back("--");
  std::map<std::string, std::string> byCopy;
  for (const std::string& path : files) {
    const auto bytes = ReadDosFile(dos, path);
    if (!bytes) {
      Print(dos, "  Cannot read " + path + "\n");
      continue;
    }
    // The number comes from the copies made so far, so a file that could not be read or written
    // uses none up: after F1 and a failed file the next copy is F2.
    const std::string copy = "F" + std::to_string(byCopy.size() + 1);
    if (!WriteHostFile(scratch.Path() / copy, *bytes)) continue;
    byCopy[copy] = path;
    argv.push_back(copy);
  }
  // Set before the early return, so the caller's count is right even with no copies. It counts the
  // copies handed to clamscan, not the files listed.
  scanned = byCopy.size();
  std::vector<std::pair<std::string, std::string>> found;
  // Without a file argument clamscan would scan its working directory, which here is the scratch
  // directory.
  if (byCopy.empty()) return found;
  const HostRun run = RunHostProgram(argv, scratch.Path());
  size_t start = 0;
  while (start < run.output.size()) {
    // A last line without a line end gives npos, which the minimum turns into the output's size;
    // start then passes the end and the loop stops.
    const size_t end = std::min(run.output.find('\n', start), run.output.size());
    const std::string line = run.output.substr(start, end - start);
    start = end + 1;
    const size_t colon = line.find(": ");
    if (colon == std::string::npos || !line.ends_with(" FOUND")) continue;
    // Only names given to clamscan are accepted, which also turns the copy's name back into the
    // DOS path to report.
    const auto it = byCopy.find(line.substr(0, colon));
    if (it == byCopy.end()) continue;
    // The 2 is the length of ": " and the 6 that of " FOUND". "F1: Txpc.Test.EICAR.UNOFFICIAL
    // FOUND" has 36 characters and its colon at 2, so 36 - 2 - 2 - 6 = 26 are taken from position
    // 4. Cutting the 11 of ".UNOFFICIAL", which clamscan adds to signatures from outside its
    // official database, leaves the 15 of "Txpc.Test.EICAR".
    std::string signature = line.substr(colon + 2, line.size() - colon - 2 - 6);
    if (signature.ends_with(".UNOFFICIAL")) signature.resize(signature.size() - 11);
    found.emplace_back(it->second, signature);
  }
  return found;
}

// All specs are expanded before the scratch directory is made, so clamscan runs once over all the
// copies and not once for each spec.
void RunScan(DosApi& dos, const ScanRequest& request) {
  ConsolePager pager(dos, request.pause);
  if (request.memory) pager.Line("  Memory scan not applicable.");
  std::vector<std::string> files;
  for (const std::string& spec : request.specs) {
    pager.Line("  Scanning " + FullDosPath(dos, spec));
    CollectFiles(dos, spec, request, files);
  }
  HostScratch scratch;
  if (!scratch.Ok() || !WriteHostFile(scratch.Path() / "TXPC.NDB", kSignatures)) {
    pager.Line("SCAN: no room for work files");
    return;
  }
  size_t scanned = 0;
  const auto found = ScanCopies(dos, files, scratch, scanned);
  for (const auto& [path, signature] : found) {
    pager.Line("  " + path + "  Found: " + signature);
    if (request.bell) dos.PutChar('\a');
  }
  pager.Line("");
  pager.Line("  " + std::to_string(scanned) + " file(s) scanned.");
  if (found.empty()) {
    pager.Line("  No viruses found.");
    return;
  }
  pager.Line("  " + std::to_string(found.size()) + " infected file(s):");
  for (const auto& finding : found) pager.Line("    " + finding.first);
}

}  // namespace

// The scanner is looked for before the command line is read, so without it even a wrong switch
// gets the message that nothing was scanned.
void ScanProgram::Run(machine::Machine& machine) {
  DosApi dos(machine);
  if (!HostProgramInstalled("clamscan")) {
    Print(dos, "SCAN: the virus scanner clamscan is not installed; nothing was scanned.\n");
    return;
  }
  const auto request = ParseScanTail(dos, WholeCommandLine(dos));
  if (request) RunScan(dos, *request);
}

}  // namespace txpc::standins
