#include "standins/outside/archive_command.h"

#include "standins/outside/dos_files.h"

namespace txpc::standins {

bool IsSwitch(std::string_view word) { return !word.empty() && (word.front() == '-' || word.front() == '/'); }

std::string ArchivePath(DosApi& dos, std::string_view word) {
  std::string path = FullDosPath(dos, word);
  if (NamePart(path).find('.') == std::string::npos) path += ".ZIP";
  return path;
}

std::vector<std::string> ExpandLists(DosApi& dos, const std::vector<std::string>& specs) {
  std::vector<std::string> out;
  for (const std::string& spec : specs) {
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
