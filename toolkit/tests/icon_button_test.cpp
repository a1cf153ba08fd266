#include "toolkit/icon_button.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "machine/screen/glyph_finder.h"
#include "machine/vga/rom_fonts.h"
#include "runtime/runtime.h"
#include "toolkit/file_forms.h"
#include "toolkit/panels.h"
#include "toolkit/settings.h"
#include "toolkit/tests/screen_fixture.h"

namespace txpc::toolkit {
namespace {

using testing::ScreenModel;
using testing::ScreenPc;

constexpr int16_t kX = 400;
constexpr int16_t kY = 300;

class IconScreen : public ScreenPc {
 public:
  // A 32x32 picture: colour 9 down the left column, a pattern elsewhere.
  static IconPixels Picture() {
    IconPixels pixels{};
    for (int y = 0; y < kIconSide; ++y) {
      for (int x = 0; x < kIconSide; ++x)
        pixels[y * kIconSide + x] = static_cast<uint8_t>(x == 0 ? 9 : (x + 2 * y) % 16);
    }
    return pixels;
  }

  // An icon file as TX_ICON saves it, with room for changes to its bytes.
  void WriteIcon(const std::string& name, const std::function<void(std::vector<uint8_t>&)>& change = {}) {
    const IconImage image = EncodeIconImage(Picture());
    std::vector<uint8_t> bytes = MemoryImageFileBytes(0x5000, 0, image);
    if (change) change(bytes);
    testing::WriteHostFile(Host('C', name), std::string(bytes.begin(), bytes.end()));
  }

  std::vector<uint32_t> PlaneWords() {
    std::vector<uint32_t> words;
    for (uint32_t offset = 0; offset < machine::Planes::kPlaneBytes; ++offset)
      words.push_back(Card().DisplayPlanes().Word(offset));
    return words;
  }
};

ScreenModel ModelIconButton() {
  ScreenModel m;
  m.FillRect(kX - 6, kY - 6, kX + 35, kY + 35, 0);
  m.Bevel(kX - 6, kY - 6, kX + 35, kY + 35, 15, 8);
  m.FillRect(kX - 3, kY - 3, kX + 32, kY + 32, 7);
  const IconPixels picture = IconScreen::Picture();
  for (int y = 0; y < kIconSide; ++y) {
    for (int x = 0; x < kIconSide; ++x) m.Set(kX - 1 + x, kY - 1 + y, picture[y * kIconSide + x]);
  }
  return m;
}

TEST(DrawIconButton, DrawsThePanelAndTheIconThenPressedAndReleasedBevels) {
  IconScreen pc;
  pc.WriteIcon("TALVEX07.ICN");
  ASSERT_EQ(testing::ReadHostFile(pc.Host('C', "TALVEX07.ICN")).size(), 525u);
  DrawIconButton(pc.Ctx(), "C:\\TALVEX07.ICN", kX, kY, kIconDraw);
  ScreenModel raised = ModelIconButton();
  EXPECT_TRUE(pc.Matches(raised));
  for (int y = kY - 1; y < kY + 31; ++y) EXPECT_EQ(pc.Card().PixelIndex(kX - 1, y), 9) << "row " << y;

  ScreenModel pressed = raised;
  pressed.Bevel(kX - 6, kY - 6, kX + 35, kY + 35, 8, 15);
  DrawIconButton(pc.Ctx(), "C:\\TALVEX07.ICN", kX, kY, kIconPressed);
  EXPECT_TRUE(pc.Matches(pressed));
  DrawIconButton(pc.Ctx(), "", kX, kY, kIconReleased);
  EXPECT_TRUE(pc.Matches(raised));
  DrawIconButton(pc.Ctx(), "C:\\TALVEX07.ICN", kX, kY, 3);
  DrawIconButton(pc.Ctx(), "C:\\TALVEX07.ICN", kX, kY, -1);
  EXPECT_TRUE(pc.Matches(raised));
  EXPECT_TRUE(pc.RegistersDefault());
}

// Watches the screen at every poll while the message box is up.
class MessageWatch : public machine::MachineHost {
 public:
  explicit MessageWatch(std::string text, std::span<const uint8_t> font = machine::RomFont8x16())
      : text_(std::move(text)), font_(font) {}
  void OnPoll(machine::Machine& pc) override {
    // A pixel of the red box's face, outside its text.
    if (pc.Vga().PixelIndex(84, 121) != 4) return;
    const uint32_t tick = pc.Memory().Read32(0x46C);
    if (!firstTick_) {
      firstTick_ = tick;
      machine::IndexImage image{testing::kWidth, testing::kHeight, {}};
      for (int y = 0; y < testing::kHeight; ++y) {
        for (int x = 0; x < testing::kWidth; ++x) image.pixels.push_back(pc.Vga().PixelIndex(x, y));
      }
      found_ = machine::GlyphSearch(image).Find(text_, font_, 16);
      shown_ = std::move(image);
    }
    lastTick_ = tick;
  }
  std::optional<uint32_t> FirstTick() const { return firstTick_; }
  uint32_t ShownTicks() const { return lastTick_ - firstTick_.value_or(lastTick_); }
  std::optional<machine::TextMatch> Found() const { return found_; }
  // The screen as the box first stood on it.
  const machine::IndexImage& Shown() const { return shown_; }

 private:
  std::string text_;
  std::span<const uint8_t> font_;
  std::optional<uint32_t> firstTick_;
  uint32_t lastTick_ = 0;
  std::optional<machine::TextMatch> found_;
  machine::IndexImage shown_;
};

// Pixels outside the saved rectangle that differ between the screen with the
// box on it and the reference screen.
int ChangedOutsideSavedRectangle(const machine::IndexImage& shown, ScreenPc& reference) {
  int changed = 0;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const bool inside = x >= 70 && x <= 306 && y >= 116 && y <= 161;
      if (!inside && shown.At(x, y) != reference.Card().PixelIndex(x, y)) ++changed;
    }
  }
  return changed;
}

// Missing files and files that hold no 32x32 icon: the empty panel stays, the
// red box shows the bare name for 50 ticks, and every byte of the planes is
// then as an empty-named button leaves them.
TEST(DrawIconButton, MissingOrBadIconShowsTheBoxAndPutsTheScreenBack) {
  struct Case {
    std::string iconFile;
    std::string shown;
  };
  const Case cases[] = {
      {"C:\\ICONS\\NOPE.ICN", "Can't Find: NOPE.ICN"},
      {"NOPE.ICN", "Can't Find: NOPE.ICN"},
      {"WIDE.ICN", "Can't Find: WIDE.ICN"},
      {"SHORT.ICN", "Can't Find: SHORT.ICN"},
      {"LONG.ICN", "Can't Find: LONG.ICN"},
      {"*.ICN", "Can't Find: *.ICN"},
      {"C:\\TALVEX.ICN\\ABCDEFGHIJKLMNOPQRST", "Can't Find: ABCDEFGHIJKLMN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iconFile);
    IconScreen pc;
    pc.WriteIcon("GOOD.ICN");
    pc.WriteIcon("WIDE.ICN", [](std::vector<uint8_t>& bytes) { bytes[7] = 31; });
    pc.WriteIcon("SHORT.ICN", [](std::vector<uint8_t>& bytes) { bytes.resize(400); });
    pc.WriteIcon("LONG.ICN", [](std::vector<uint8_t>& bytes) {
      bytes[5] = 0x58;  // length 600
      bytes[6] = 0x02;
      bytes.resize(607, 0);
    });
    IconScreen reference;
    DrawIconButton(reference.Ctx(), "", kX, kY, kIconDraw);

    MessageWatch watch(c.shown);
    pc.Machine().SetHost(&watch);
    DrawIconButton(pc.Ctx(), c.iconFile, kX, kY, kIconDraw);
    pc.Machine().SetHost(nullptr);

    ASSERT_TRUE(watch.FirstTick().has_value());
    EXPECT_GE(watch.ShownTicks(), 49u);
    EXPECT_LE(watch.ShownTicks(), 50u);
    ASSERT_TRUE(watch.Found().has_value());
    EXPECT_EQ(watch.Found()->x, 92);
    EXPECT_EQ(watch.Found()->y, 128);
    EXPECT_EQ(ChangedOutsideSavedRectangle(watch.Shown(), reference), 0);
    EXPECT_TRUE(pc.PlaneWords() == reference.PlaneWords());
    EXPECT_TRUE(pc.RegistersDefault());
  }
}

TEST(DrawIconButton, EmptyNameOrBevelModesShowNoMessage) {
  for (const int16_t mode : {kIconDraw, kIconPressed, kIconReleased}) {
    SCOPED_TRACE(mode);
    IconScreen pc;
    MessageWatch watch("Can't Find: ");
    pc.Machine().SetHost(&watch);
    const uint64_t start = pc.Machine().Clock().NowUs();
    DrawIconButton(pc.Ctx(), mode == kIconDraw ? "" : "NOPE.ICN", kX, kY, mode);
    pc.Machine().SetHost(nullptr);
    EXPECT_FALSE(watch.FirstTick().has_value());
    EXPECT_LT(pc.Machine().Clock().NowUs() - start, 1'000'000u);
  }
}

// TX_ICON's form loads the system font first and writes at most 12 letters of
// the name in it, shadowed, at (90, 131); the screen comes back as well.
TEST(DrawIconButtonInSystemFont, LoadsTheFontAndWritesTheNameInIt) {
  IconScreen pc;
  // The system font file holds the ROM's 8x16 glyphs, so the text can be found.
  const std::vector<uint8_t> font = MemoryImageFileBytes(0x5000, 0, machine::RomFont8x16());
  testing::WriteHostFile(pc.Host('C', "TALVEX3.FNT"), std::string(font.begin(), font.end()));
  ShellSettings settings = IconDefaults();
  settings.fontNumber = 3;
  IconScreen reference;
  DrawIconButton(reference.Ctx(), "", kX, kY, kIconDraw);

  MessageWatch watch("Can't Find: ABCDEFGHIJKL", machine::RomFont8x16());
  pc.Machine().SetHost(&watch);
  DrawIconButtonInSystemFont(pc.Ctx(), settings, "C:\\ICONS\\ABCDEFGHIJKLMNOP", kX, kY, kIconDraw);
  pc.Machine().SetHost(nullptr);

  EXPECT_EQ(settings.systemFontPointer, pc.Kit().FontBuffer());
  ASSERT_TRUE(watch.Found().has_value());
  EXPECT_EQ(watch.Found()->x, 90);
  EXPECT_EQ(watch.Found()->y, 127);
  EXPECT_EQ(ChangedOutsideSavedRectangle(watch.Shown(), reference), 0);
  EXPECT_GE(watch.ShownTicks(), 49u);
  EXPECT_TRUE(pc.PlaneWords() == reference.PlaneWords());
  EXPECT_TRUE(pc.RegistersDefault());
}

}  // namespace
}  // namespace txpc::toolkit
