/*
 * Sorts an archive command's tail into switches, archive and other words, opens @ lists, and puts
 * the user's archive name into tool reports. Switches reach the caller's function as they are met,
 * so some may have been taken before the tail is refused. An empty result means the message has
 * already been printed.
 */
#include "standins/outside/archive_command.h"

#include "standins/outside/dos_files.h"

namespace txpc::standins {

bool IsSwitch(std::string_view word) { return !word.empty() && (word.front() == '-' || word.front() == '/'); }

std::string ArchivePath(DosApi& dos, std::string_view word) {
  std::string path = FullDosPath(dos, word);
  if (NamePart(path).find('.') == std::string::npos) path += ".ZIP";
  return path;
}

std::optional<ArchiveTail> ReadArchiveTail(DosApi& dos, std::string_view tail, std::string_view usage,
                                           const std::function<bool(std::string_view)>& takeSwitch) {
  ArchiveTail read;
  for (const std::string& word : TailWords(tail)) {
    if (IsSwitch(word)) {
      // The function gets the word without its first character: "-" alone arrives as empty text.
      if (!takeSwitch(std::string_view(word).substr(1))) {
        Print(dos, "Invalid switch: " + word + "\n");
        return std::nullopt;
      }
    } else if (read.archive.empty()) {
      read.archive = word;
    } else {
      read.words.push_back(word);
    }
  }
  if (read.archive.empty()) {
    Print(dos, std::string(usage) + "\n");
    return std::nullopt;
  }
  read.archive = ArchivePath(dos, read.archive);
  return read;
}

std::vector<std::string> ExpandLists(DosApi& dos, const std::vector<std::string>& specs) {
  std::vector<std::string> out;
  for (const std::string& spec : specs) {
    // Each spec needs at least one character. Lines from a list are not expanded again, even if
    // they begin with "@".
    if (spec.front() != '@') {
      out.push_back(spec);
      continue;
    }
    const auto lines = ReadListFile(dos, spec.substr(1));
    if (!lines)
      Print(dos, "Cannot read list file " + spec.substr(1) + "\n");
    else
      out.insert(out.end(), lines->begin(), lines->end());
  }
  return out;
}

std::string ShownOutput(std::string output, std::string_view scratchName, std::string_view archive) {
  for (size_t at = output.find(scratchName); at != std::string::npos;
       at = output.find(scratchName, at + archive.size())) {
    output.replace(at, scratchName.size(), archive);
  }
  return output;
}

}  // namespace txpc::standins
