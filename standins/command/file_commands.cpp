// The interpreter's file commands: DIR, COPY, DEL and ERASE, REN, TYPE.
#include <algorithm>
#include <cstdio>

#include "standins/command/interpreter.h"

namespace txpc::standins {
namespace {

constexpr size_t kCopyChunkBytes = 0x4000;
constexpr int kWideColumns = 5;
constexpr int kPageLines = 23;
constexpr char kCtrlZ = 0x1A;

std::string RightAligned(uint64_t value, int width) {
  std::string text = std::to_string(value);
  return text.size() >= static_cast<size_t>(width) ? text : std::string(width - text.size(), ' ') + text;
}

std::string Padded(std::string_view text, size_t width) {
  std::string out(text);
  out.resize(std::max(width, out.size()), ' ');
  return out;
}

// The directory part of a spec, with its trailing "\" or ":".
std::string DirectoryPart(std::string_view spec) {
  const size_t slash = spec.find_last_of("\\:");
  return slash == std::string_view::npos ? std::string{} : std::string(spec.substr(0, slash + 1));
}

std::string BaseName(std::string_view spec) {
  const size_t slash = spec.find_last_of("\\:");
  return std::string(slash == std::string_view::npos ? spec : spec.substr(slash + 1));
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  if (directory.empty() || directory.back() == '\\' || directory.back() == ':')
    return std::string(directory) + std::string(name);
  return std::string(directory) + "\\" + std::string(name);
}

// "mm-dd-yy  hh:mma" from DOS packed date and time.
std::string StampText(uint16_t date, uint16_t time) {
  const int hour = time >> 11;
  const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d  %2d:%02d%c", (date >> 5) & 0x0F, date & 0x1F,
                (1980 + (date >> 9)) % 100, hour12, (time >> 5) & 0x3F, hour < 12 ? 'a' : 'p');
  return text;
}

// "NAME     EXT" in the columns DIR gives them; "." and ".." have no extension.
std::string ListedName(const FoundFile& file) {
  const size_t dot = file.name.find('.');
  if (dot == std::string::npos || dot == 0) return Padded(file.name, 8) + "    ";
  return Padded(file.name.substr(0, dot), 8) + " " + Padded(file.name.substr(dot + 1), 3);
}

// The arguments of a file command, its switches apart.
std::vector<std::string> Arguments(std::string_view tail, std::string* switches = nullptr) {
  std::vector<std::string> arguments;
  for (std::string& word : SplitWords(tail)) {
    size_t slash = word.find('/');
    if (switches != nullptr && slash != std::string::npos) *switches += UpperCase(word.substr(slash));
    if (slash != 0) arguments.push_back(word.substr(0, slash));
  }
  return arguments;
}

}  // namespace

// A directory (or nothing) stands for all its files.
std::string Interpreter::FilesSpec(std::string_view argument) {
  if (argument.empty()) return "*.*";
  if (argument.back() == '\\' || argument.back() == ':') return std::string(argument) + "*.*";
  if (!HasWildcards(argument)) {
    const auto attributes = dos_.Attributes(argument);
    if (attributes && (*attributes & kDirectory) != 0) return std::string(argument) + "\\*.*";
  }
  return std::string(argument);
}

// DIR NAME lists NAME with any extension.
void Interpreter::Directory(std::string_view tail) {
  std::string switches;
  const std::vector<std::string> arguments = Arguments(tail, &switches);
  std::string spec = FilesSpec(arguments.empty() ? std::string_view{} : std::string_view(arguments.front()));
  if (BaseName(spec).find('.') == std::string::npos) spec += ".*";
  DirectoryListing(spec, switches.find("/W") != std::string::npos, switches.find("/P") != std::string::npos);
}

void Interpreter::DirectoryListing(const std::string& spec, bool wide, bool pause) {
  const std::string directory = DirectoryPart(spec);
  const int drive =
      directory.size() >= 2 && directory[1] == ':' ? std::toupper(directory[0]) - 'A' : dos_.CurrentDrive();
  const auto space = dos_.FreeSpace(drive);
  if (!space) return Line(kInvalidDrive);
  const auto label = dos_.VolumeLabel(drive);
  const std::string letter(1, static_cast<char>('A' + drive));
  std::string shown = Absolute(directory.empty() ? letter + ":" : directory);
  if (shown.size() > 3 && shown.back() == '\\') shown.pop_back();
  Line(label && !label->empty() ? " Volume in drive " + letter + " is " + *label
                                : " Volume in drive " + letter + " has no label");
  Line(" Directory of  " + shown);
  Line("");
  const std::vector<FoundFile> files = dos_.FindAll(spec, kDirectory);
  if (files.empty()) return Line("File not found");
  int lines = 4;
  uint64_t bytes = 0;
  std::string row;
  for (size_t i = 0; i < files.size(); ++i) {
    const FoundFile& file = files[i];
    const bool isDirectory = (file.attributes & kDirectory) != 0;
    if (!isDirectory) bytes += file.sizeBytes;
    if (wide) {
      row += Padded(isDirectory ? "[" + file.name + "]" : file.name, 16);
      if ((i + 1) % kWideColumns != 0 && i + 1 != files.size()) continue;
      Line(row);
      row.clear();
    } else {
      Line(ListedName(file) + (isDirectory ? std::string(" <DIR>    ") : RightAligned(file.sizeBytes, 10)) +
           " " + StampText(file.date, file.time));
    }
    if (pause && ++lines % kPageLines == 0) Pause({});
  }
  Line(RightAligned(files.size(), 9) + " file(s)" + RightAligned(bytes, 11) + " bytes");
  Line(RightAligned(space->freeBytes, 28) + " bytes free");
}

// COPY source [target]: a wildcard source copies every match; several
// sources into one file are joined, as DOS does.
void Interpreter::Copy(std::string_view tail) {
  const std::vector<std::string> arguments = Arguments(tail);
  if (arguments.empty()) return Line("Required parameter missing");
  if (arguments.front().find('+') != std::string::npos || arguments.size() > 2)
    return Line("Invalid parameter");
  const std::string source = FilesSpec(arguments.front());
  const std::string sourceDirectory = DirectoryPart(source);
  const std::vector<FoundFile> files = dos_.FindAll(source, 0);
  if (files.empty()) {
    Line("File not found");
    return Line("        0 file(s) copied");
  }
  const std::string target = arguments.size() > 1 ? arguments[1] : std::string{};
  bool intoDirectory = target.empty() || target.back() == '\\' || target.back() == ':';
  if (!intoDirectory && !HasWildcards(target)) {
    const auto attributes = dos_.Attributes(target);
    intoDirectory = attributes && (*attributes & kDirectory) != 0;
  }
  int copied = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string from = JoinPath(sourceDirectory, files[i].name);
    std::string to = JoinPath(target, files[i].name);
    if (!intoDirectory) {
      to = HasWildcards(target)
               ? JoinPath(DirectoryPart(target), ApplyWildcardName(BaseName(target), files[i].name))
               : target;
    }
    if (UpperCase(Absolute(from)) == UpperCase(Absolute(to))) {
      Line("File cannot be copied onto itself");
      continue;
    }
    if (HasWildcards(arguments.front())) Line(UpperCase(from));
    // Every source after the first into one named file is added to it.
    const bool join = !intoDirectory && !HasWildcards(target) && copied > 0;
    if (CopyOne(from, to, join)) ++copied;
  }
  Line(RightAligned(copied, 9) + " file(s) copied");
}

// Copies one file, its date and time with it, or adds it to the end of the target.
bool Interpreter::CopyOne(const std::string& source, const std::string& name, bool append) {
  const auto in = dos_.Open(source, DosApi::Access::kRead);
  if (!in) {
    Line("File not found - " + UpperCase(source));
    return false;
  }
  auto out = append ? dos_.Open(name, DosApi::Access::kWrite) : dos_.Create(name);
  if (out && append) (void)dos_.Seek(*out, 0, DosApi::Whence::kEnd);
  if (!out) {
    dos_.Close(*in);
    Line("File creation error");
    return false;
  }
  bool ok = true;
  while (true) {
    const auto chunk = dos_.Read(*in, kCopyChunkBytes);
    if (!chunk || chunk->empty()) break;
    const auto written = dos_.Write(*out, *chunk);
    if (!written || *written < chunk->size()) {
      Line("Insufficient disk space");
      ok = false;
      break;
    }
  }
  if (const auto stamp = dos_.FileStamp(*in); stamp && !append)
    (void)dos_.SetFileStamp(*out, stamp->first, stamp->second);
  dos_.Close(*out);
  dos_.Close(*in);
  if (!ok) (void)dos_.Delete(name);
  return ok;
}

bool Interpreter::ConfirmDeleteAll(std::string_view spec) {
  if (BaseName(spec) != "*.*") return true;
  Out("All files in directory will be deleted!\r\nAre you sure (Y/N)?");
  while (true) {
    const char answer = static_cast<char>(std::toupper(dos_.ReadKey()));
    if (answer != 'Y' && answer != 'N') continue;
    Out(std::string{answer, '\r', '\n'});
    return answer == 'Y';
  }
}

void Interpreter::Delete(std::string_view tail) {
  const std::vector<std::string> arguments = Arguments(tail);
  if (arguments.empty()) return Line("Required parameter missing");
  const std::string spec = FilesSpec(arguments.front());
  const std::vector<FoundFile> files = dos_.FindAll(spec, 0);
  if (files.empty()) return Line("File not found");
  if (!ConfirmDeleteAll(spec)) return;
  for (const FoundFile& file : files) {
    if (!dos_.Delete(JoinPath(DirectoryPart(spec), file.name))) Line("Access denied - " + file.name);
  }
}

void Interpreter::Rename(std::string_view tail) {
  const std::vector<std::string> arguments = Arguments(tail);
  if (arguments.size() < 2) return Line("Required parameter missing");
  const std::string& newName = arguments[1];
  if (newName.find_first_of("\\:") != std::string::npos) return Line("Invalid parameter");
  const std::string directory = DirectoryPart(arguments[0]);
  const std::vector<FoundFile> files = dos_.FindAll(arguments[0], 0);
  if (files.empty()) return Line("Duplicate file name or file not found");
  for (const FoundFile& file : files) {
    const std::string to = HasWildcards(newName) ? ApplyWildcardName(newName, file.name) : newName;
    if (!dos_.Rename(JoinPath(directory, file.name), JoinPath(directory, to))) {
      return Line("Duplicate file name or file not found");
    }
  }
}

void Interpreter::Type(std::string_view tail) {
  const std::vector<std::string> arguments = Arguments(tail);
  if (arguments.empty()) return Line("Required parameter missing");
  if (HasWildcards(arguments.front())) return Line("Invalid filename or file not found");
  const auto handle = dos_.Open(arguments.front(), DosApi::Access::kRead);
  if (!handle) return Line("File not found - " + UpperCase(arguments.front()));
  while (true) {
    const auto chunk = dos_.Read(*handle, kCopyChunkBytes);
    if (!chunk || chunk->empty()) break;
    const size_t end = chunk->find(kCtrlZ);
    Out(std::string_view(*chunk).substr(0, end));
    if (end != std::string::npos) break;
  }
  dos_.Close(*handle);
}

}  // namespace txpc::standins
