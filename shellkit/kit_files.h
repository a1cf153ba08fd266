#pragma once
// The files of the shell kit that are built from the sources in this folder:
// system fonts, icons and help files, embedded into the library at build time.

#include <cstdint>
#include <span>
#include <string_view>

namespace txpc::shellkit {

struct KitFile {
  std::string_view name;  // the DOS file name, e.g. "TALVEX1.FNT"
  std::span<const uint8_t> bytes;
};

// Fonts, then icons, then help files, each in number or name order.
std::span<const KitFile> KitFiles();

}  // namespace txpc::shellkit
