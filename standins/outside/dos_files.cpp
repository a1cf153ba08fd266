/*
 * Moves whole files between the DOS drives and strings, and converts names, command tails and time
 * stamps between DOS and host forms. All drive access goes through the DosApi passed in, and
 * nothing is remembered between calls. ExpandDosSpec builds on FullDosPath and DirectoryPart to
 * give full paths, ReadListFile splits what ReadDosFile returns, and DosFileTime opens a file only
 * to decode its stamp with HostTimeOf. A failed read or write comes back as an empty optional or
 * false, with the handle already closed.
 */
#include "standins/outside/dos_files.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "machine/dos/records.h"
#include "standins/command/command_line.h"

namespace txpc::standins {
namespace {

constexpr size_t kReadChunk = 32768;
constexpr std::string_view kDosForbidden = "\"*+,/:;<=>?[\\]| ";
constexpr std::array<std::string_view, 5> kDevices = {"CON", "PRN", "NUL", "AUX", "CLOCK$"};

std::string Trimmed(std::string_view text) { return std::string(TrimBlanks(text)); }

char DosCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u < 0x20 || kDosForbidden.find(c) != std::string_view::npos) return '_';
  return static_cast<char>(std::toupper(u));
}

std::string DosPart(std::string_view part, size_t limit) {
  std::string out;
  for (char c : part.substr(0, limit)) out += DosCharacter(c);
  return out;
}

}  // namespace

std::string FullDosPath(DosApi& dos, std::string_view path) {
  const char drive = static_cast<char>('A' + dos.CurrentDrive());
  // The lambda is asked for the current directory of a drive by letter; one that cannot be read
  // counts as the empty string.
  return AbsolutePath(path, drive, [&dos](char letter) {
    const auto dir = dos.CurrentDirectory(letter - 'A');
    return dir ? *dir : std::string();
  });
}

std::string DirectoryPart(std::string_view path) {
  // The colon counts as a cut too: "C:NAME" gives "C:", "C:\DIR\NAME" gives "C:\DIR\", and a bare
  // "NAME" gives an empty string.
  const size_t cut = path.find_last_of("\\:");
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string NamePart(std::string_view path) { return std::string(path.substr(DirectoryPart(path).size())); }

std::vector<std::string> ExpandDosSpec(DosApi& dos, std::string_view spec) {
  std::string pattern(spec);
  if (pattern.empty()) return {};
  if (pattern.back() == '\\' || pattern.back() == ':') {
    pattern += "*.*";
  } else if (!HasWildcards(pattern)) {
    const auto attributes = dos.Attributes(pattern);
    // A directory named without its final backslash becomes a search inside it: "C:\DIR" turns
    // into "C:\DIR\*.*".
    if (attributes && (*attributes & kDirectory) != 0) pattern += "\\*.*";
  }
  const std::string full = FullDosPath(dos, pattern);
  // The search yields bare names, so the directory is put back in front of each one.
  const std::string dir = DirectoryPart(full);
  std::vector<std::string> paths;
  for (const FoundFile& file : dos.FindAll(full, 0)) paths.push_back(dir + file.name);
  return paths;
}

std::optional<std::string> ReadDosFile(DosApi& dos, std::string_view path) {
  auto handle = dos.Open(path, DosApi::Access::kRead);
  if (!handle) return std::nullopt;
  std::string bytes;
  while (true) {
    auto chunk = dos.Read(*handle, kReadChunk);
    if (!chunk) {
      dos.Close(*handle);
      return std::nullopt;
    }
    // An empty chunk is the end of the file, while a failed read drops what was gathered so far,
    // so a caller never gets part of a file as if it were whole.
    if (chunk->empty()) break;
    bytes += *chunk;
  }
  dos.Close(*handle);
  return bytes;
}

// Writes to a temporary file in the target's own directory, so the final rename stays on one
// drive. The old file is left alone until all bytes are written and the handle is closed.
bool WriteDosFileWhole(DosApi& dos, std::string_view path, std::string_view bytes) {
  const std::string dir = DirectoryPart(path);
  std::string temporary;
  std::optional<uint16_t> handle;
  // Tries TXPC$0.TMP to TXPC$99.TMP. Only a name already taken moves on to the next number;
  // another error ends the attempt at once.
  for (int n = 0; n < 100 && !handle; ++n) {
    temporary = dir + "TXPC$" + std::to_string(n) + ".TMP";
    auto created = dos.CreateNew(temporary);
    if (created)
      handle = *created;
    else if (created.Error() != machine::DosError::kFileExists)
      return false;
  }
  if (!handle) return false;
  auto written = dos.Write(*handle, bytes);
  dos.Close(*handle);
  // DOS reports a full disk as a short count rather than an error, so the count is compared as
  // well.
  if (!written || *written != bytes.size()) {
    (void)dos.Delete(temporary);
    return false;
  }
  const auto old = dos.Attributes(path);
  // DOS does not rename onto an existing name, so the old file has to go first.
  if (old && !dos.Delete(path)) {
    (void)dos.Delete(temporary);
    return false;
  }
  return dos.Rename(temporary, path).Ok();
}

std::optional<std::vector<std::string>> ReadListFile(DosApi& dos, std::string_view path) {
  const auto bytes = ReadDosFile(dos, path);
  if (!bytes) return std::nullopt;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes->size()) {
    // CR and LF each end a line. The empty line this makes between the two of a CR LF pair is
    // dropped below, as is a lone end-of-file character.
    size_t end = bytes->find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes->size();
    std::string line = Trimmed(std::string_view(*bytes).substr(start, end - start));
    if (!line.empty() && line != "\x1a") lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

void Print(DosApi& dos, std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR is added only where none stands before the LF, so text that already has CR LF is not
    // doubled.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  (void)dos.Write(kStdOut, out);
}

// Splits at the last dot, so "a.b.c" becomes "A_B.C". An empty base becomes "_", which makes
// ".profile" into "_.PRO".
std::string ToDosName(std::string_view name) {
  const size_t dot = name.find_last_of('.');
  std::string_view base = dot == std::string_view::npos ? name : name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  std::string result = DosPart(base, 8);
  std::replace(result.begin(), result.end(), '.', '_');
  if (result.empty()) result = "_";
  if (!extension.empty()) result += "." + DosPart(extension, 3);
  return result;
}

bool IsDeviceName(std::string_view name) {
  // Only what stands before the first dot counts, since DOS takes "CON.TXT" for the device as
  // well.
  std::string base = UpperCase(name.substr(0, name.find('.')));
  if (std::find(kDevices.begin(), kDevices.end(), base) != kDevices.end()) return true;
  return base.size() == 4 && (base.starts_with("LPT") || base.starts_with("COM")) &&
         std::isdigit(static_cast<unsigned char>(base[3])) != 0;
}

std::string WholeCommandLine(DosApi& dos) {
  std::string line = dos.CommandLine();
  // A line this long that equals the raw tail had no longer form to replace it, so it is taken as
  // cut.
  if (line.size() >= static_cast<size_t>(machine::psp::kMaxTailChars) && line == dos.CommandTail()) {
    Print(dos, "Warning: the command line was cut to " + std::to_string(line.size()) + " characters\n");
  }
  return line;
}

std::vector<std::string> TailWords(std::string_view tail) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
    const size_t start = i;
    while (i < tail.size() && tail[i] != ' ' && tail[i] != '\t') ++i;
    if (i > start) words.emplace_back(tail.substr(start, i - start));
  }
  return words;
}

}  // namespace txpc::standins

namespace txpc::standins {

// Years count from 1980 and seconds in steps of two. Date 7790 is 15, 3, 14, or 14 March 1995;
// time 28079 is 13, 45, 15, or 13:45:30.
std::time_t HostTimeOf(uint16_t time, uint16_t date) {
  std::tm parts{};
  parts.tm_year = 80 + (date >> 9);
  parts.tm_mon = ((date >> 5) & 15) - 1;
  parts.tm_mday = date & 31;
  parts.tm_hour = time >> 11;
  parts.tm_min = (time >> 5) & 63;
  parts.tm_sec = (time & 31) * 2;
  parts.tm_isdst = -1;
  return std::mktime(&parts);
}

std::pair<uint16_t, uint16_t> DosStampOf(std::time_t when) {
  std::tm parts{};
  localtime_r(&when, &parts);
  // Seven bits hold the years 1980 to 2107. A year outside them is moved to the nearer end, with
  // month and day kept.
  const int year = std::clamp(parts.tm_year - 80, 0, 127);
  const auto time = static_cast<uint16_t>((parts.tm_hour << 11) | (parts.tm_min << 5) | (parts.tm_sec / 2));
  const auto date = static_cast<uint16_t>((year << 9) | ((parts.tm_mon + 1) << 5) | parts.tm_mday);
  return {time, date};
}

std::optional<std::time_t> DosFileTime(DosApi& dos, std::string_view path) {
  auto handle = dos.Open(path, DosApi::Access::kRead);
  if (!handle) return std::nullopt;
  const auto stamp = dos.FileStamp(*handle);
  dos.Close(*handle);
  if (!stamp) return std::nullopt;
  return HostTimeOf(stamp->first, stamp->second);
}

}  // namespace txpc::standins
