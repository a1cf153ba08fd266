/*
 * Keeps the table of startable programs and converts between a program's name and the bytes of its
 * marker file. ParseProgramMarker undoes ProgramMarker for names made of printable, non-blank
 * ASCII characters.
 */
#include "machine/dos/programs.h"

#include <algorithm>

namespace txpc::machine {
namespace {

constexpr std::string_view kMarkerPrefix = "TXPC-PROGRAM ";
constexpr std::string_view kMarkerEnd = "\r\n";

bool IsNameCharacter(char c) { return c > ' ' && c < 0x7F; }

}  // namespace

void ProgramRegistry::Register(std::string name, ProgramFactory factory) {
  factories_[std::move(name)] = std::move(factory);
}

const ProgramFactory* ProgramRegistry::Find(std::string_view name) const {
  const auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : &it->second;
}

std::optional<std::string> ParseProgramMarker(std::string_view bytes) {
  // Prefix and line end cannot overlap, so at least 15 bytes are present and the length below
  // cannot wrap: 19 bytes leave a name of 19 - 13 - 2 = 4.
  if (!bytes.starts_with(kMarkerPrefix) || !bytes.ends_with(kMarkerEnd)) return std::nullopt;
  const std::string_view name =
      bytes.substr(kMarkerPrefix.size(), bytes.size() - kMarkerPrefix.size() - kMarkerEnd.size());
  if (name.empty() || !std::all_of(name.begin(), name.end(), IsNameCharacter)) return std::nullopt;
  return std::string(name);
}

std::string ProgramMarker(std::string_view name) {
  return std::string(kMarkerPrefix) + std::string(name) + std::string(kMarkerEnd);
}

}  // namespace txpc::machine
