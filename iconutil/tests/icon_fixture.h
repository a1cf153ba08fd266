#pragma once
// TX_ICON's routines on a headless machine whose C: is laid out as a fresh
// installation, run from the shell directory C:\TALVEX with TX_ICON's default
// settings and the system font loaded; and the checks of icons and of text
// drawn in a system font by their pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "iconutil/icon_state.h"
#include "shellkit/drive_layout.h"
#include "toolkit/file_forms.h"
#include "toolkit/settings.h"
#include "toolkit/testing/modal_fixture.h"
#include "toolkit/testing/toolkit_fixture.h"

namespace txpc::iconutil::testing {

using toolkit::testing::kMs;

// The 32x32 picture of an icon file's bytes.
inline toolkit::IconPixels IconPicture(const std::string& bytes) {
  if (bytes.size() < toolkit::kIconFileBytes) throw std::runtime_error("no icon file");
  std::array<uint8_t, toolkit::kIconImageBytes> image{};
  std::copy_n(bytes.begin() + toolkit::kMemoryImageHeaderBytes, image.size(), image.begin());
  return toolkit::DecodeIconImage(image);
}

// Every pixel of the screen rectangle of picture's size at (x, y) as picture has it.
template <typename Screen>
::testing::AssertionResult PictureAt(Screen& screen, const toolkit::IconPixels& picture, int x, int y,
                                     std::string_view what) {
  for (int row = 0; row < toolkit::kIconSide; ++row) {
    for (int column = 0; column < toolkit::kIconSide; ++column) {
      const uint8_t want = picture[static_cast<size_t>(row * toolkit::kIconSide + column)];
      const uint8_t got = screen.PixelIndex(x + column, y + row);
      if (got != want) {
        return ::testing::AssertionFailure()
               << what << " pixel (" << column << "," << row << ") is " << int{got} << " not " << int{want};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Text drawn in a system font file's glyphs with its first cell's top left at
// (x, y), cells pitch apart: every set bit in ink and, unless the text
// stands on lines of its own colour, no clear bit in ink.
template <typename Screen>
::testing::AssertionResult SystemTextAt(Screen& screen, const std::string& fontFile, std::string_view text,
                                        int x, int y, int pitch, int ink, int scale = 1,
                                        bool clearBitsOtherInk = true) {
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t glyph = toolkit::kMemoryImageHeaderBytes + static_cast<uint8_t>(text[i]) * 16u;
    for (int row = 0; row < 16 * scale; ++row) {
      const auto bits = static_cast<uint8_t>(fontFile.at(glyph + static_cast<size_t>(row / scale)));
      for (int bit = 0; bit < 8; ++bit) {
        const int px = x + pitch * static_cast<int>(i) + bit;
        const int py = y + row;
        const bool set = (bits >> (7 - bit)) & 1;
        const bool inked = screen.PixelIndex(px, py) == ink;
        if (set ? !inked : inked && clearBitsOtherInk) {
          return ::testing::AssertionFailure()
                 << "character " << i << " of \"" << text << "\" at (" << px << "," << py
                 << "): " << (set ? "not in ink" : "ink where the glyph is clear");
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class IconPc {
 public:
  IconPc() {
    const auto laidOut = shellkit::InitDrive(pc_.Host());
    if (!laidOut) throw std::runtime_error("no drive laid out: " + laidOut.Error());
  }

  toolkit::testing::ModalPc& Pc() { return pc_; }
  machine::HeadlessMachine& Hm() { return pc_.Hm(); }
  std::filesystem::path Shell(const std::string& name) const { return pc_.Host("TALVEX/" + name); }
  std::string ShellFile(const std::string& name) const { return toolkit::testing::ReadHostFile(Shell(name)); }

  // body runs as a program in the graphics mode from C:\TALVEX with the
  // given settings and their system font loaded.
  void Run(const toolkit::ShellSettings& chosen, const std::function<void(IconContext&)>& body) {
    pc_.Run([&](toolkit::ProgramContext& program) {
      program.rt.Files().ChDir("\\TALVEX");
      toolkit::ShellSettings settings = chosen;
      toolkit::LoadFontChecked(program, settings.fontNumber, settings.systemFontPointer);
      IconContext ctx{program, settings};
      body(ctx);
    });
  }
  void Run(const std::function<void(IconContext&)>& body) { Run(toolkit::IconDefaults(), body); }

  ::testing::AssertionResult IconAt(const std::string& name, int x, int y) {
    return PictureAt(Hm(), IconPicture(ShellFile(name)), x - 1, y - 1, name);
  }
  ::testing::AssertionResult TextAt(std::string_view text, int x, int y, int pitch, int ink,
                                    int fontNumber = 2, int scale = 1, bool clearBitsOtherInk = true) {
    return SystemTextAt(Hm(), ShellFile(toolkit::SystemFontFileName(static_cast<int16_t>(fontNumber))), text,
                        x, y, pitch, ink, scale, clearBitsOtherInk);
  }

 private:
  toolkit::testing::ModalPc pc_;
};

}  // namespace txpc::iconutil::testing
