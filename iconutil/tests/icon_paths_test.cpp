// LASTPATH.DAT's rule for a directory chosen from the tree, by a table.

#include "iconutil/icon_paths.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace txpc::iconutil {
namespace {

using Lines = std::optional<std::vector<std::string>>;

// Each row gives LastPathsAfter the old lines and a chosen directory and compares the lines it
// returns. The icon check is passed in as a function, so the test needs no drive or icon files.
TEST(LastPaths, ANewDirectoryGoesFirstAndOnlyThoseOfTheFirstThreeOldLinesWithIconsStay) {
  // A and EMPTY are left out on purpose. D and E do hold icons, so their loss in the five-line
  // case shows that the cut to three lines comes before the icon check; the other order would give
  // NEW, B, C, D.
  const std::set<std::string> withIcons = {"C:\\NEW\\", "C:\\B\\", "C:\\C\\", "C:\\D\\", "C:\\E\\"};
  struct Case {
    const char* what;
    Lines before;
    std::string chosen;
    Lines after;  // nothing: the file stays as it is
  };
  const std::vector<Case> cases = {
      {"no file: the chosen directory alone, icons or not", std::nullopt, "C:\\EMPTY\\",
       std::vector<std::string>{"C:\\EMPTY\\"}},
      {"already listed, in either case", std::vector<std::string>{"C:\\A\\", "c:\\new\\"}, "C:\\NEW\\",
       std::nullopt},
      {"five lines: the new one, then of lines 1-3 those with icons",
       std::vector<std::string>{"C:\\A\\", "C:\\B\\", "C:\\C\\", "C:\\D\\", "C:\\E\\"}, "C:\\NEW\\",
       std::vector<std::string>{"C:\\NEW\\", "C:\\B\\", "C:\\C\\"}},
      {"a directory without icons is not added", std::vector<std::string>{"C:\\B\\", "C:\\A\\"},
       "C:\\EMPTY\\", std::vector<std::string>{"C:\\B\\"}},
      {"nothing left holds icons", std::vector<std::string>{"C:\\A\\"}, "C:\\EMPTY\\",
       std::vector<std::string>{}},
  };
  for (const Case& c : cases) {
    const Lines after = LastPathsAfter(c.before, c.chosen,
                                       [&](const std::string& path) { return withIcons.count(path) > 0; });
    // An empty optional differs from an empty list, so the last case fails if "unchanged" comes
    // back instead of no lines.
    EXPECT_EQ(after, c.after) << c.what;
  }
}

}  // namespace
}  // namespace txpc::iconutil
