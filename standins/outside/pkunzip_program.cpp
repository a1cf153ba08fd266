// PKUNZIP over Info-ZIP unzip. The archive is copied out of the machine,
// unzip extracts into a fresh scratch directory, and only regular files with
// safe names go onto the drive, through DOS, under valid 8.3 names.

#include <fnmatch.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "machine/machine.h"
#include "standins/command/command_line.h"
#include "standins/outside/archive_command.h"
#include "standins/outside/dos_files.h"
#include "standins/outside/host_process.h"
#include "standins/outside/outside_programs.h"

namespace txpc::standins {
namespace {

enum class UnzipMode { kExtract, kTest, kView, kConsole };

// What the command line asks for. After ParseUnzipTail the destination is a full path ending in a
// backslash, so names can be appended to it directly, and an empty specs list stands for all
// members.
struct UnzipRequest {
  UnzipMode mode = UnzipMode::kExtract;
  bool paths = false;
  bool overwrite = false;
  bool newer = false;
  bool freshen = false;
  bool sortByName = false;
  std::string archive;
  std::string destination;
  std::vector<std::string> specs;
};

// Records one switch and returns false for one it does not know. "E" changes nothing, since
// extracting is the default.
bool TakeSwitch(std::string_view text, UnzipRequest& request) {
  const std::string upper = UpperCase(text);
  if (upper == "E") return true;
  if (upper == "D")
    request.paths = true;
  else if (upper == "O")
    request.overwrite = true;
  else if (upper == "N")
    request.newer = true;
  else if (upper == "F")
    request.freshen = true;
  else if (upper == "T")
    request.mode = UnzipMode::kTest;
  else if (upper == "C")
    request.mode = UnzipMode::kConsole;
  else if (upper.starts_with("V") && upper.find_first_not_of("VBDENOPRS", 1) == std::string::npos) {
    // Of the letters after V only N has an effect, so "VN" sorts by name; the others in the set
    // are accepted and leave the listing as it is.
    request.mode = UnzipMode::kView;
    request.sortByName = upper.find('N') != std::string::npos;
  } else {
    return false;
  }
  return true;
}

std::optional<UnzipRequest> ParseUnzipTail(DosApi& dos, std::string_view tail) {
  UnzipRequest request;
  auto read =
      ReadArchiveTail(dos, tail, "Usage: PKUNZIP [options] zipfile [d:\\outdir\\] [@list] [member...]",
                      [&](std::string_view letters) { return TakeSwitch(letters, request); });
  if (!read) return std::nullopt;
  request.archive = std::move(read->archive);
  for (std::string& word : read->words) {
    // Only the ending tells a directory from a member name: "OUT\" is the destination, "OUT" a
    // member. If several are given, the last one counts.
    if (word.back() == '\\' || word.back() == ':')
      request.destination = std::move(word);
    else
      request.specs.push_back(std::move(word));
  }
  // With no destination given, "." stands for the current directory. The dot is taken off again if
  // it is still there, and a missing final backslash is added.
  request.destination = FullDosPath(dos, request.destination.empty() ? "." : request.destination);
  if (request.destination.back() == '.') request.destination.pop_back();
  if (request.destination.back() != '\\') request.destination += '\\';
  return request;
}

std::string Normalised(std::string_view name) {
  std::string out = UpperCase(name);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

// Case does not count, "/" and "\" are one; a list entry of twelve
// characters (a name as a directory list cuts it) matches what starts with it.
bool MemberMatches(const std::vector<std::string>& specs, const std::string& member) {
  // No specs means that every member matches.
  if (specs.empty()) return true;
  const std::string name = Normalised(member);
  const std::string base = name.substr(name.find_last_of('/') + 1);
  for (const std::string& spec : specs) {
    const std::string pattern = Normalised(spec);
    // Without flags, "*" in fnmatch also runs across "/". Trying the base name as well lets
    // "READ*" find "DOCS/README".
    if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0 || fnmatch(pattern.c_str(), base.c_str(), 0) == 0) {
      return true;
    }
    // "README-FIRST" has twelve characters, so it also selects "README-FIRST.DOC".
    if (pattern.size() == 12 && name.starts_with(pattern)) return true;
  }
  return false;
}

// Why a member may not be written, or nothing when it may.
std::optional<std::string> UnsafeReason(const std::string& member) {
  const std::string name = Normalised(member);
  if (name.starts_with("/")) return "absolute path";
  if (name.find(':') != std::string::npos) return "drive letter";
  size_t start = 0;
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string part = name.substr(start, end - start);
    if (part == "..") return "path outside the destination";
    if (IsDeviceName(part)) return "device name";
    start = end + 1;
  }
  return std::nullopt;
}

// A member name as an unzip pattern that matches only itself and can never
// be read as an option.
std::string LiteralPattern(const std::string& member) {
  std::string out;
  for (size_t i = 0; i < member.size(); ++i) {
    const char c = member[i];
    if (std::string_view("*?[]\\").find(c) != std::string_view::npos || (i == 0 && c == '-')) {
      out += std::string("[") + c + "]";
    } else {
      out += c;
    }
  }
  return out;
}

// Drops empty lines, so a listing put together again from the result has none.
std::vector<std::string> SplitOutputLines(const std::string& output) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < output.size()) {
    const size_t end = std::min(output.find('\n', start), output.size());
    if (end > start) lines.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// One entry of the archive as unzip's zipinfo mode lists it.
struct Member {
  std::string name;
  char type = '-';  // the first letter of its permissions: d, l, c, b, p, s or a file
  std::time_t modified = 0;
};

// Must live until the last member is extracted, because the archive is read again from the scratch
// directory for each one and that directory goes away with this object.
struct Workspace {
  HostScratch scratch;
  std::vector<Member> members;
};

// The digits run together, so the field widths do the splitting: "19950314.134530" gives 14 March
// 1995, 13:45:30, read as local time. Text without all six numbers gives 0, which counts as older
// than a DOS file.
std::time_t ParseStamp(const std::string& text) {
  std::tm parts{};
  if (std::sscanf(text.c_str(), "%4d%2d%2d.%2d%2d%2d", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                  &parts.tm_hour, &parts.tm_min, &parts.tm_sec) != 6) {
    return 0;
  }
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  parts.tm_isdst = -1;
  return std::mktime(&parts);
}

// "perms version os size type method yyyymmdd.hhmmss name": the name is
// the rest of the line, blanks and all.
std::optional<Member> ParseMemberLine(const std::string& line) {
  constexpr int kFields = 7;
  std::vector<std::string> fields;
  size_t at = 0;
  while (static_cast<int>(fields.size()) < kFields) {
    const size_t start = line.find_first_not_of(' ', at);
    if (start == std::string::npos) return std::nullopt;
    at = std::min(line.find(' ', start), line.size());
    fields.push_back(line.substr(start, at - start));
  }
  // The stamp's length and the dot in its middle tell a member line from the heading and totals,
  // which are passed over. A line with nothing after the stamp is no member either.
  if (at + 1 >= line.size() || fields[6].size() != 15 || fields[6][8] != '.') return std::nullopt;
  // Exactly one blank is skipped after the stamp, so blanks that belong to the name are kept,
  // leading ones included.
  return Member{line.substr(at + 1), fields[0][0], ParseStamp(fields[6])};
}

// The archive copied out and its members listed; false after a message.
bool OpenArchive(DosApi& dos, const UnzipRequest& request, Workspace& work) {
  const auto bytes = ReadDosFile(dos, request.archive);
  if (!bytes) {
    Print(dos, "PKUNZIP: " + request.archive + " not found\n");
    return false;
  }
  // The copy gets a fixed name in the scratch directory, so the DOS name of the archive never
  // becomes an argument of unzip.
  if (!work.scratch.Ok() || !WriteHostFile(work.scratch.Path() / kScratchArchive, *bytes)) {
    Print(dos, "PKUNZIP: no room for work files\n");
    return false;
  }
  const HostRun run = RunHostProgram({"unzip", "-ZT", std::string(kScratchArchive)}, work.scratch.Path());
  if (!run.started) {
    Print(dos, "PKUNZIP: the unzip program is not installed\n");
    return false;
  }
  if (run.exitCode != 0) {
    Print(dos, ShownOutput(run.output, kScratchArchive, request.archive));
    return false;
  }
  for (const std::string& line : SplitOutputLines(run.output)) {
    if (auto member = ParseMemberLine(line)) work.members.push_back(std::move(*member));
  }
  return true;
}

// unzip's verbose listing, its member lines (between the two rules) sorted
// by name, the last column, when asked for.
std::string ViewListing(const std::string& output, bool sortByName) {
  std::vector<std::string> lines = SplitOutputLines(output);
  std::vector<size_t> rules;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with("--------")) rules.push_back(i);
  }
  // The first rule ends the heading and the second begins the totals; only the lines between them
  // move. With fewer than two rules the order stays as unzip gave it.
  if (sortByName && rules.size() >= 2) {
    const auto name = [](const std::string& line) {
      return UpperCase(line.substr(line.find_last_of(' ') + 1));
    };
    std::stable_sort(lines.begin() + static_cast<std::ptrdiff_t>(rules[0] + 1),
                     lines.begin() + static_cast<std::ptrdiff_t>(rules[1]),
                     [&](const std::string& a, const std::string& b) { return name(a) < name(b); });
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

void RunReport(DosApi& dos, const UnzipRequest& request, const Workspace& work) {
  const std::string option = request.mode == UnzipMode::kTest ? "-t" : "-v";
  const HostRun run = RunHostProgram({"unzip", option, std::string(kScratchArchive)}, work.scratch.Path());
  const std::string shown = ShownOutput(run.output, kScratchArchive, request.archive);
  Print(dos, request.mode == UnzipMode::kView ? ViewListing(shown, request.sortByName) : shown);
}

// The members the request names, less those refused (with a message each).
std::vector<Member> SelectMembers(DosApi& dos, const std::vector<std::string>& specs, const Workspace& work) {
  std::vector<Member> chosen;
  for (const Member& member : work.members) {
    if (member.type == 'd' || member.name.ends_with("/") || !MemberMatches(specs, member.name)) continue;
    std::optional<std::string> reason = UnsafeReason(member.name);
    // Asked only when the name itself was acceptable, so a link with an absolute path is reported
    // for its path.
    if (!reason && std::string_view("lcbps").find(member.type) != std::string_view::npos) {
      reason = member.type == 'l' ? "symbolic link" : "device";
    }
    if (reason) {
      Print(dos, "  Refused: " + member.name + " (" + *reason + ")\n");
      continue;
    }
    chosen.push_back(member);
  }
  return chosen;
}

// The DOS directory for a member with -d, made as needed; nothing when a
// part of it cannot be made.
std::optional<std::string> MemberDirectory(DosApi& dos, const UnzipRequest& request,
                                           const std::string& member) {
  std::string dir = request.destination;
  if (!request.paths) return dir;
  std::string rest = Normalised(member);
  // Takes one directory part at a time and leaves the file name in rest. With "C:\OUT\" and
  // "docs/v1.2/a.txt" it goes through "C:\OUT\DOCS" and "C:\OUT\DOCS\V1.2", making each that is
  // missing.
  for (size_t slash = rest.find('/'); slash != std::string::npos; slash = rest.find('/')) {
    const std::string part = rest.substr(0, slash);
    rest.erase(0, slash + 1);
    if (part.empty() || part == ".") continue;
    dir += ToDosName(part);
    const auto attributes = dos.Attributes(dir);
    if (!attributes && !dos.MakeDirectory(dir)) return std::nullopt;
    // A plain file already has this name, so no directory can be made there.
    if (attributes && (*attributes & kDirectory) == 0) return std::nullopt;
    dir += '\\';
  }
  return dir;
}

// Whether an existing file is to be replaced: -o always, -n and -f when the
// member is newer, else the user is asked.
bool MayReplace(DosApi& dos, const UnzipRequest& request, const std::string& target, std::time_t memberTime) {
  // Looked at before -o, so -o together with -n or -f still replaces only older files. Equal
  // times, or a file whose stamp cannot be read, leave the file alone.
  if (request.newer || request.freshen) {
    const auto modified = DosFileTime(dos, target);
    return modified && memberTime > *modified;
  }
  if (request.overwrite) return true;
  Print(dos, "  " + target + " exists. Overwrite (y/n)? ");
  const char answer = static_cast<char>(dos.ReadKey());
  Print(dos, std::string(1, answer) + "\n");
  return answer == 'y' || answer == 'Y';
}

// One member's bytes, piped out of unzip: unzip itself writes nothing.
std::optional<std::string> MemberBytes(const Workspace& work, const Member& member) {
  // Standard error is left out here, as unzip's messages would otherwise end up inside the
  // member's data. A nonzero exit code discards the bytes already received.
  const HostRun run =
      RunHostProgram({"unzip", "-p", std::string(kScratchArchive), LiteralPattern(member.name)},
                     work.scratch.Path(), {}, false);
  if (!run.started || run.exitCode != 0) return std::nullopt;
  return run.output;
}

void PlaceMember(DosApi& dos, const UnzipRequest& request, const Workspace& work, const Member& member) {
  const auto dir = MemberDirectory(dos, request, member.name);
  if (!dir) {
    Print(dos, "  Cannot make the directory for " + member.name + "\n");
    return;
  }
  const std::string name = Normalised(member.name);
  // Different members can end up with one DOS name: "LONGFILENAME1.TXT" and "LONGFILENAME2.TXT"
  // both become "LONGFILE.TXT". The second then finds the first in place and goes through
  // MayReplace like any existing file.
  const std::string target = *dir + ToDosName(name.substr(name.find_last_of('/') + 1));
  const bool exists = dos.Attributes(target).Ok();
  if (request.freshen && !exists) return;
  // Settled before the bytes are fetched, so a member that is not wanted costs no run of unzip.
  if (exists && !MayReplace(dos, request, target, member.modified)) return;
  const auto bytes = MemberBytes(work, member);
  if (!bytes) {
    Print(dos, "  Cannot extract " + member.name + "\n");
    return;
  }
  if (!WriteDosFileWhole(dos, target, *bytes)) {
    Print(dos, "  Cannot write " + target + "\n");
    return;
  }
  // The stamp comes last because the target has just been written as a new file. If it cannot be
  // opened again, the member still counts as extracted.
  if (auto handle = dos.Open(target, DosApi::Access::kReadWrite)) {
    const auto [time, date] = DosStampOf(member.modified);
    (void)dos.SetFileStamp(*handle, time, date);
    dos.Close(*handle);
  }
  Print(dos, "  Extracting: " + target + "\n");
}

// Expects a path that ends in a backslash.
bool IsDirectory(DosApi& dos, const std::string& path) {
  // A root such as "C:\" has no entry of its own to ask for attributes. It is searched for any
  // file or directory instead, and the NUL device stands in when the root is empty.
  if (path.size() <= 3)
    return dos.FindFirst(path + "*.*", kDirectory).Ok() || dos.Attributes(path + "NUL").Ok();
  const auto attributes = dos.Attributes(path.substr(0, path.size() - 1));
  return attributes && (*attributes & kDirectory) != 0;
}

void RunExtract(DosApi& dos, const UnzipRequest& request, const Workspace& work) {
  // Console output needs no destination, so only real extraction checks for the directory. It has
  // to exist already; MemberDirectory makes just the parts below it.
  if (request.mode == UnzipMode::kExtract && !IsDirectory(dos, request.destination)) {
    Print(dos, "PKUNZIP: directory " + request.destination + " not found\n");
    return;
  }
  const std::vector<Member> chosen = SelectMembers(dos, ExpandLists(dos, request.specs), work);
  if (chosen.empty()) {
    Print(dos, "PKUNZIP: no member to extract\n");
    return;
  }
  for (const Member& member : chosen) {
    if (request.mode == UnzipMode::kConsole) {
      const auto bytes = MemberBytes(work, member);
      // A member that cannot be read is passed over here without a message, and the next one
      // follows.
      if (bytes) Print(dos, *bytes);
    } else {
      PlaceMember(dos, request, work, member);
    }
  }
}

}  // namespace

// Parses the command line, copies and lists the archive, then reports or extracts. The parser and
// OpenArchive print their own messages, so a failure in either simply ends the run. Work stays in
// scope to the end, which keeps the scratch copy there for the later unzip calls.
void UnzipProgram::Run(machine::Machine& machine) {
  DosApi dos(machine);
  const auto request = ParseUnzipTail(dos, WholeCommandLine(dos));
  if (!request) return;
  Workspace work;
  if (!OpenArchive(dos, *request, work)) return;
  if (request->mode == UnzipMode::kTest || request->mode == UnzipMode::kView) {
    RunReport(dos, *request, work);
  } else {
    RunExtract(dos, *request, work);
  }
}

}  // namespace txpc::standins
