#pragma once
// TX_UTIL's drawing routines on a headless machine whose C: is laid out as a
// fresh installation (icons and fonts in C:\TALVEX), with a context whose
// settings the test chooses and the system font loaded; and the checks of text
// drawn in that font.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "shellkit/drive_layout.h"
#include "toolkit/file_forms.h"
#include "toolkit/settings.h"
#include "toolkit/testing/modal_fixture.h"
#include "toolkit/testing/toolkit_fixture.h"
#include "util/tests/system_text.h"
#include "util/utility_state.h"

namespace txpc::util::testing {

inline constexpr std::string_view kHomePath = "C:\\TALVEX\\";

class UtilScreen {
 public:
  UtilScreen() {
    const auto laidOut = shellkit::InitDrive(pc_.Host());
    if (!laidOut) throw std::runtime_error("no drive laid out: " + laidOut.Error());
  }

  toolkit::testing::ModalPc& Modal() { return pc_; }
  machine::HeadlessMachine& Hm() { return pc_.Hm(); }

  // Runs body as a program in the graphics mode with the given settings (the
  // system font loaded from C:\TALVEX).
  void Run(const toolkit::UtilShellSettings& chosen, const std::function<void(UtilContext&)>& body) {
    pc_.Run([&](toolkit::ProgramContext& program) {
      toolkit::UtilShellSettings settings = chosen;
      toolkit::LoadSystemFont(program, kHomePath, settings.fontNumber, settings.systemFontPointer);
      UtilContext ctx{program, settings, {}, {}};
      body(ctx);
    });
  }
  void Run(const std::function<void(UtilContext&)>& body) { Run(toolkit::UtilDefaults(), body); }

  // The 32x32 picture of an icon file of the drive, by its DOS path under C:\.
  toolkit::IconPixels Icon(std::string_view nameInShellDirectory) const {
    const std::string bytes =
        toolkit::testing::ReadHostFile(pc_.Host("TALVEX/" + std::string(nameInShellDirectory)));
    if (bytes.size() < toolkit::kIconFileBytes) throw std::runtime_error("no icon file");
    std::array<uint8_t, toolkit::kIconImageBytes> image{};
    std::copy_n(bytes.begin() + toolkit::kMemoryImageHeaderBytes, image.size(), image.begin());
    return toolkit::DecodeIconImage(image);
  }

  // The icon's picture stands with its top-left pixel at (x - 1, y - 1).
  ::testing::AssertionResult IconAt(std::string_view name, int x, int y) {
    const toolkit::IconPixels picture = Icon(name);
    for (int row = 0; row < toolkit::kIconSide; ++row) {
      for (int column = 0; column < toolkit::kIconSide; ++column) {
        const uint8_t want = picture[static_cast<std::size_t>(row * toolkit::kIconSide + column)];
        const uint8_t got = Hm().PixelIndex(x - 1 + column, y - 1 + row);
        if (got != want) {
          return ::testing::AssertionFailure()
                 << name << " pixel (" << column << "," << row << ") is " << int{got} << " not " << int{want};
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Text drawn in system font number fontNumber with its first cell's top
  // left at (x, y), cells pitch apart, double height when tall: every set bit
  // of a glyph in ink and, unless the text stands on something of its own
  // colour, no clear bit in ink.
  ::testing::AssertionResult SystemTextAt(std::string_view text, int x, int y, int pitch, bool tall, int ink,
                                          bool clearBitsOtherInk = true, int fontNumber = 2) {
    const std::string font =
        ReadHostFileOrThrow("TALVEX/" + toolkit::SystemFontFileName(static_cast<int16_t>(fontNumber)));
    return ::txpc::util::testing::SystemTextAt(Hm(), font, text, x, y, pitch, tall, ink, clearBitsOtherInk);
  }

 private:
  std::string ReadHostFileOrThrow(const std::string& name) const {
    std::string bytes = toolkit::testing::ReadHostFile(pc_.Host(name));
    if (bytes.empty()) throw std::runtime_error("no file " + name);
    return bytes;
  }

  toolkit::testing::ModalPc pc_;
};

}  // namespace txpc::util::testing
