#pragma once
// The editing core on a headless machine: a line array, an EditState laid out
// as TX_WORD's main program lays it out, and a loop that calls the core as the
// main program does (action 1, then 3; F1 and F2 come back and are passed in
// again with action 2) until Esc comes back. Keys and mouse events are given
// at machine times; the screen is read back cell by cell as glyphs of the
// 8x16 ROM font, and moments of the run can be kept while it goes.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/edit_state.h"
#include "editor/editor_context.h"
#include "editor/qedit.h"
#include "machine/vga/rom_fonts.h"
#include "toolkit/bios_text.h"
#include "toolkit/testing/modal_fixture.h"

namespace txpc::editor::testing {

using toolkit::testing::kMs;

// The code whose glyph the 8x16 cell at text row and column (1-based) shows
// in fg on bg, -1 when none does. A blank cell reads as 32. The cell's last
// pixel row, where the editor draws its cursor line, is not compared.
inline int CodeAt(machine::HeadlessMachine& hm, int row, int col, int fg, int bg) {
  const int x0 = 8 * (col - 1);
  const int y0 = 16 * (row - 1);
  const auto font = machine::RomFont8x16();
  for (int code : {32, -1}) {
    for (int c = code < 0 ? 0 : code; c < (code < 0 ? 256 : code + 1); ++c) {
      bool same = true;
      for (int y = 0; y < 15 && same; ++y) {
        const uint8_t bits = font[static_cast<size_t>(c * 16 + y)];
        for (int x = 0; x < 8 && same; ++x) {
          same = hm.PixelIndex(x0 + x, y0 + y) == (((bits >> (7 - x)) & 1) ? fg : bg);
        }
      }
      if (same) return c;
    }
  }
  return -1;
}

// The codes of count cells from (row, col) in fg on bg; '?' where none fits.
inline std::string CodesAt(machine::HeadlessMachine& hm, int row, int col, int count, int fg = 7,
                           int bg = 0) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const int code = CodeAt(hm, row, col + i, fg, bg);
    text.push_back(code < 0 ? '?' : static_cast<char>(code));
  }
  return text;
}

// A window row's text with trailing blanks cut.
inline std::string RowText(machine::HeadlessMachine& hm, int row, int col = 2, int count = 78) {
  std::string text = CodesAt(hm, row, col, count);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The colour of the cursor line under a cell (its bottom pixel row), sampled
// at its left and right pixel: -1 when they differ.
inline int CursorColourAt(machine::HeadlessMachine& hm, int row, int col) {
  const int y = 16 * row - 1;
  const int left = hm.PixelIndex(8 * col - 8, y);
  return left == hm.PixelIndex(8 * col - 1, y) ? left : -1;
}

class QEditTest : public ::testing::Test {
 protected:
  // configure: the machine's further devices (a printer).
  explicit QEditTest(const toolkit::testing::ModalPc::Configure& configure = {})
      : pc_(toolkit::testing::ModalPc::kMonday7March1994, configure) {
    ed_.rows = 25;
    ed_.columns = 78;
    ed_.tabWidth = 4;
    ed_.colour = 7;
    ed_.frameOn = 1;
  }

  machine::HeadlessMachine& Hm() { return pc_.Hm(); }
  toolkit::testing::ModalPc& Pc() { return pc_; }

  // Lines 1 on.
  void SetText(const std::vector<std::string>& text) {
    for (size_t i = 0; i < text.size(); ++i) lines_[i + 1] = text[i];
  }
  // "line 1" to "line n".
  void SetNumberedLines(int n) {
    for (int k = 1; k <= n; ++k) lines_[static_cast<size_t>(k)] = "line " + std::to_string(k);
  }

  uint64_t Key(uint64_t atUs, std::string_view name) {
    pc_.Key(atUs, name);
    return atUs + 100 * kMs;
  }
  uint64_t Keys(uint64_t atUs, const std::vector<std::string_view>& names) {
    return pc_.Keys(atUs, names, 100 * kMs);
  }
  // Every character's key, 100 ms apart.
  uint64_t Type(uint64_t atUs, std::string_view text) {
    for (const char c : text) {
      const std::string one(1, c);
      pc_.Key(atUs, one == " " ? "Space" : one);
      atUs += 100 * kMs;
    }
    return atUs;
  }
  // Keeps the action's moment of the run: it runs at the first poll then.
  void At(uint64_t atUs, std::function<void()> look) {
    Hm().At(atUs, [look = std::move(look)](machine::Machine&) { look(); });
  }

  // Calls the core as the main program does until Esc comes back, then
  // shuts it down; Esc is given at escUs.
  void Edit(uint64_t escUs) {
    Key(escUs, "Escape");
    pc_.Run([&](toolkit::ProgramContext& program) {
      EditorContext ctx{program, {}, ""};
      ctx.settings.textColour = textColour_;
      ctx.settings.backgroundColour = backgroundColour_;
      if (stringSpaceBytes_ != 0) program.rt.SetStringSpaceBudget(stringSpaceBytes_);
      if (farMemoryBytes_) program.rt.SetFarMemoryBudget(farMemoryBytes_);
      QEdit core(ctx);
      int16_t action = kActionStart;
      for (;;) {
        core.Call(lines_, pendingKey_, action, ed_);
        if (pendingKey_ == kEscKey) break;
        if (pendingKey_ == kF1Key || pendingKey_ == kF2Key) {
          returnedKeys_.push_back(pendingKey_);
          action = kActionRedraw;
          if (pendingKey_ == kF1Key && menu_) action = menu_();
        }
      }
      action = kActionShutDown;
      core.Call(lines_, pendingKey_, action, ed_);
    });
  }

  // Screen row of a line and column of a text column with the window at its place.
  int RowOf(int line) const { return ed_.windowTop - ed_.firstLine + line; }
  int ColumnOf(int column) const { return ed_.windowLeft - ed_.firstColumn + column; }

  toolkit::testing::ModalPc pc_;
  TextLines lines_ = TextLines(kLastTextLine + 1);
  EditState ed_;
  std::string pendingKey_;
  std::vector<std::string> returnedKeys_;
  int16_t textColour_ = 3;
  int16_t backgroundColour_ = 8;
  uint32_t stringSpaceBytes_ = 0;
  std::optional<uint32_t> farMemoryBytes_;
  // Stands for the command menu when F1 comes back: may change the state and
  // gives the action of the next call.
  std::function<int16_t()> menu_;
};

}  // namespace txpc::editor::testing
