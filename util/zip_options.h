#pragma once
// The ZIP menu's dialogs: the archive's name, the archiver's switches for one
// command, and the default switches kept in the four .OPT files of the home
// directory (one line, the text as the field gives it back, blank padded).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "util/utility_state.h"

namespace txpc::util {

// A command's options file, its built-in switches and the label its
// defaults dialog shows.
struct ZipOptionsFile {
  std::string_view file;
  std::string_view defaults;
  std::string_view label;
};

inline constexpr ZipOptionsFile kZipUpOptions{"ZIPUP.OPT", "-a", "PKZIP"};
inline constexpr ZipOptionsFile kUnzipOptions{"UNZIP.OPT", "-e -o -d", "PKUNZIP"};
inline constexpr ZipOptionsFile kViewOptions{"VIEW.OPT", "-vn", "PKZIP VIEW"};
inline constexpr ZipOptionsFile kTestOptions{"TEST.OPT", "-t", "PKZIP TEST"};
inline constexpr std::array<ZipOptionsFile, 4> kZipOptionsFiles{kZipUpOptions, kUnzipOptions, kViewOptions,
                                                                kTestOptions};

// The archive's name, upper-cased and without blanks around it; nothing when
// the dialog is left or the name is no valid path (after its message).
std::optional<std::string> AskZipFileName(UtilContext& ctx);

// The switches for one run: the defaults, or the first item of the options
// file in homePath when it exists, edited; without blanks around them.
// Nothing on Esc. The file is not written.
std::optional<std::string> EnterZipOptions(UtilContext& ctx, std::string_view homePath,
                                           const ZipOptionsFile& options);

// A menu of the four files, then the chosen one's defaults edited and, on
// Enter, written anew.
void EditZipDefaultOptions(UtilContext& ctx, std::string_view homePath);

}  // namespace txpc::util
