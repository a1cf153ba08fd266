#pragma once
// TX_ICON from the shell's menu with an icon directory of the test's making,
// mostly on a second drive D:: icons with pictures that tell them apart,
// EDITPATH.IFO naming the directory, and the clicks on the Options menu's
// pick lists (text rows of 16 pixels).

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "iconutil/tests/icon_scenario.h"
#include "toolkit/file_forms.h"
#include "toolkit/testing/screen_cells.h"

namespace txpc::iconutil::testing {

class IconFilesScenario : public IconScenario {
 protected:
  // A picture of one colour with the number's bits along its first row.
  static toolkit::IconPixels Numbered(int number) {
    toolkit::IconPixels picture{};
    picture.fill(static_cast<uint8_t>(1 + number % 14));
    for (int bit = 0; bit < 10; ++bit) picture[static_cast<size_t>(bit)] = (number >> bit) & 1 ? 15 : 0;
    return picture;
  }
  static std::string IconBytes(const toolkit::IconPixels& picture) {
    const std::vector<uint8_t> bytes =
        toolkit::MemoryImageFileBytes(0x1000, 0, toolkit::EncodeIconImage(picture));
    return std::string(bytes.begin(), bytes.end());
  }
  void PutIconOnD(const std::string& relative, int number) {
    d_->Write(relative, IconBytes(Numbered(number)));
  }
  std::string ReadOnD(const std::string& relative) const { return d_->Read(relative); }
  bool ExistsOnD(const std::string& relative) const { return std::filesystem::exists(OnD(relative)); }
  void SetEditPath(const std::string& drive, const std::string& directory) {
    PutShellFile("EDITPATH.IFO", drive + "\r\n" + directory + "\r\n");
  }
  static void MakeReadOnly(const std::filesystem::path& file) { ::chmod(file.c_str(), 0444); }

  // The shell's icon file on an icon button's place (x, y).
  ::testing::AssertionResult IconAt(const std::string& name, int x, int y) {
    return PictureAt(Hm(), IconPicture(ShellFile(name)), x - 1, y - 1, name);
  }
  // Line i of a list menu whose first line is at text row row, right of column col.
  void ClickLine(int row, int col, int i, uint64_t thenUs = 800 * kMs) {
    Click(8 * col + 20, 16 * (row + i - 2) + 8, 0, thenUs);
  }
  // The Options menu's item i (1 Open ... 6 New Path), by a click on its button and its line.
  void OptionsItem(int i) {
    Click(75, 45, 0, 1'000 * kMs);
    ClickLine(7, 12, i);
  }
  // count cells of the text row at column col, in fg on bg.
  std::string Cells(int row, int col, int count, int fg = 7, int bg = 8) {
    return toolkit::testing::CellsAt(Hm(), row, col, count, fg, bg);
  }
  // Text in the system font's style 1, drawn at (x, y): its cells start 4 rows higher.
  ::testing::AssertionResult PathBarShows(std::string_view text) { return TextAt(text, 60, 84 - 4, 8, 15); }
  // A red box's message drawn at (x, y) in yellow.
  ::testing::AssertionResult RedBoxSays(std::string_view text, int x = 90, int y = 131) {
    return TextAt(text, x, y - 4, 8, 14);
  }
};

}  // namespace txpc::iconutil::testing
