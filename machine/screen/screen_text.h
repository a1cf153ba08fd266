#pragma once
// The screen read back as a user reads it: the text screen's rows, the
// graphics screen's colour indices, and text found on either. Pixel reads come
// from video memory: the mouse pointer (an overlay) is never part of them.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/screen/glyph_finder.h"

namespace txpc::machine {

class Machine;

// A row (0-24) of the 80x25 text screen (B800h, the active page), CP437 bytes.
std::string TextRow(Machine& machine, int row);
// The 640x480 graphics screen as colour indices, decoded from the planes.
IndexImage GraphicsScreen(Machine& machine);
// Graphics mode: the 30 rows of the 8x16 text grid as the finder reads them,
// 80 CP437 bytes each: a cell shows the character of the ROM's 8x16 font whose
// set pixels are exactly the pixels of one colour in it (what PRINT and the
// BIOS font wrote), and a blank where no colour draws a glyph.
std::vector<std::string> GraphicsTextGrid(Machine& machine);

// A font text is looked for in besides the ROM's: a system font a program loaded.
struct NamedFont {
  std::string name;
  std::span<const uint8_t> glyphs;  // 256 glyphs of glyphHeight rows
  int glyphHeight = 16;
};

// The layouts the programs draw glyphs in: 8, 9, 10 and 16 (a title) pixels apart, in
// single and double height.
std::span<const GlyphLayout> DrawnGlyphLayouts();

// Text mode: the text on one row of the text screen. Graphics mode: the text
// drawn in the ROM's 8x8, 8x14 or 8x16 font or one of `fonts`, in one of the
// drawn layouts (the rule of glyph_finder.h).
bool ScreenHasText(Machine& machine, std::string_view text, std::span<const NamedFont> fonts = {});
// Where ScreenHasText looks now, for a message: "the text screen's rows", or
// the fonts, pitches and heights.
std::string TextSearchPlaces(Machine& machine, std::span<const NamedFont> fonts = {});
// Graphics mode: where text is drawn in this font (256 glyphs of glyphHeight
// rows), by the rule of glyph_finder.h; nothing in text mode.
std::optional<TextMatch> FindText(Machine& machine, std::string_view text, std::span<const uint8_t> font,
                                  int glyphHeight, GlyphLayout layout = {});

// What a text search reads: the mode, the text page shown, and how often the
// planes and text memory were written. Equal versions, equal answers.
struct ScreenVersion {
  bool graphics = false;
  uint16_t pageOffset = 0;
  uint64_t planeChanges = 0;
  uint64_t textChanges = 0;

  friend bool operator==(const ScreenVersion&, const ScreenVersion&) = default;
};
ScreenVersion CurrentScreenVersion(Machine& machine);

// ScreenHasText and FindText for one who asks again and again (a script's
// until-text, a test's wait): while the screen's version stays, the answers
// come from the last search; the graphics screen is indexed once a version.
// A font is known by where its glyphs lie: its bytes must not change there.
class ScreenTextWatch {
 public:
  bool HasText(Machine& machine, std::string_view text, std::span<const NamedFont> fonts = {});
  std::optional<TextMatch> Find(Machine& machine, std::string_view text, std::span<const uint8_t> font,
                                int glyphHeight, GlyphLayout layout = {});
  // Searches made on the screen itself, answers from memory not counted.
  int Searches() const { return searches_; }

 private:
  void Follow(Machine& machine);
  const GlyphSearch& Prepared(Machine& machine);

  std::optional<ScreenVersion> version_;
  std::optional<GlyphSearch> prepared_;
  std::map<std::string, bool> hasText_;
  std::map<std::string, std::optional<TextMatch>> found_;
  int searches_ = 0;
};

}  // namespace txpc::machine
