#pragma once
// PickDestinationDirectory: where a file command puts its files. A menu of
// the drives, then a menu of the chosen drive's directory tree, sorted. The
// copy tool and the ZIP menu ask with it; they differ only in the menu's
// title and place, the colour of the wait text, and what a drive that is not
// ready does to them (they are told, and act on it themselves).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/utility_state.h"

namespace txpc::util {

struct DestinationAsker {
  std::string_view driveMenuTitle;
  int16_t driveMenuRow = 0;
  int16_t driveMenuCol = 0;
  int16_t waitTextColour = 0;
};

inline constexpr DestinationAsker kCopyDestination{" Copy To: ", 13, 40, 14};
inline constexpr DestinationAsker kZipDestination{"  ZIP To: ", 15, 36, 12};
inline constexpr DestinationAsker kUnzipDestination{"Un-ZIP To:", 15, 36, 12};

struct Destination {
  enum class Outcome { kChosen, kCancelled, kDriveNotReady };
  Outcome outcome = Outcome::kCancelled;
  // kChosen: drive letter, colon, the directory's full path, a backslash at
  // the end (also when the menu showed the line cut).
  std::string path;
};

// The directory menu's lines for the sorted tree (entries 1 on): each cut to
// 56 characters, and the menu's width, at least 23. The chosen line's index
// names the whole path in the tree.
struct TreeMenuLines {
  std::vector<std::string> shown;  // element 0 unused
  int16_t width = 0;
};
TreeMenuLines CutTreeLines(const std::vector<std::string>& tree);

// The drive menu, the wait box "Reading Directory Tree.  Please Wait !!",
// and the directory menu. A drive that fails CheckDrive gives kDriveNotReady
// after CheckDrive's own message; Esc, or a drive that cannot be read,
// kCancelled. homePath: where the system font is loaded again after a menu.
Destination PickDestinationDirectory(UtilContext& ctx, const DestinationAsker& asker,
                                     std::string_view homePath);

}  // namespace txpc::util
