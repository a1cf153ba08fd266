/*
 * Writes characters and attributes straight into text video memory and turns mouse units into text
 * cells. Both block and single-text output take their start from the BIOS cursor, so a caller must
 * place that first; only the CellWriter's own offset moves afterwards. DetectVideo runs ahead of
 * these writes and probes the adapter only while adapterType is 0. The segment and status port it
 * leaves in VideoState then decide where PokeChar and PokeCharAttr store and whether they wait for
 * retrace. The string routines work on their arguments alone.
 */
#include "viewer/text_screen.h"

#include <algorithm>
#include <optional>

#include "machine/machine.h"
#include "toolkit/mouse.h"

namespace txpc::viewer {
namespace {

constexpr uint16_t kBiosData = 0x0040;
constexpr uint16_t kColumnsWord = 0x004A;
constexpr uint16_t kPageSizeWord = 0x004C;
constexpr uint16_t kCrtcPortWord = 0x0063;
constexpr uint16_t kRowsMinusOneByte = 0x0084;
constexpr uint16_t kMonochromeCrtc = 0x3B4;
constexpr uint16_t kMonochromeStatus = 0x3BA;
constexpr uint16_t kCgaStatus = 0x3DA;
constexpr uint16_t kMonochromeSegment = 0xB000;
constexpr uint16_t kColourSegment = 0xB800;
constexpr int kHerculesProbeReads = 32768;
constexpr uint8_t kHerculesRetraceBit = 0x80;
constexpr uint8_t kHorizontalRetraceBit = 0x01;

// The order of the numbers counts: CellMetrics compares with >= kTypeEgaMono to find screens that
// may have seven-unit rows.
constexpr int16_t kTypeMda = 1;
constexpr int16_t kTypeHercules = 2;
constexpr int16_t kTypeCga = 3;
constexpr int16_t kTypeEgaMono = 4;
constexpr int16_t kTypePga = 5;
constexpr int16_t kTypeVgaMono = 6;
constexpr int16_t kTypeMcgaColour = 10;
constexpr int16_t kTypeMcgaMono = 11;

machine::Regs VideoCall(machine::Machine& pc, uint16_t ax, uint16_t bx = 0) {
  machine::Regs regs;
  regs.ax = ax;
  regs.bx = bx;
  pc.Int(0x10, regs);
  return regs;
}

bool MonochromePort(machine::Machine& pc) { return pc.Peek16(kBiosData, kCrtcPortWord) == kMonochromeCrtc; }

// The Hercules card toggles bit 7 of its status port with the vertical retrace; an MDA never does.
bool HerculesRetraceSeen(machine::Machine& pc) {
  const uint8_t first = pc.In8(kMonochromeStatus) & kHerculesRetraceBit;
  // Any change from the first reading ends the probe, whichever level the bit had then. A bit that
  // stays put costs all 32768 reads before the answer is false.
  for (int i = 0; i < kHerculesProbeReads; ++i) {
    if ((pc.In8(kMonochromeStatus) & kHerculesRetraceBit) != first) return true;
  }
  return false;
}

// INT 10h AH=12h BL=10h: EGA information; unanswered when BL comes back 10h.
std::optional<machine::Regs> EgaInformation(machine::Machine& pc) {
  const machine::Regs regs = VideoCall(pc, 0x1200, 0x0010);
  if (regs.Bl() == 0x10) return std::nullopt;
  return regs;
}

// INT 10h AX=1A00h: the display combination code of the active display, when answered.
std::optional<int16_t> DisplayCombinationType(machine::Machine& pc, bool monochrome) {
  const machine::Regs regs = VideoCall(pc, 0x1A00);
  if (regs.Al() != 0x1A) return std::nullopt;
  const uint8_t code = regs.Bl();
  if (code == 7 && !monochrome) return kTypeMcgaMono;
  if (code == 8 && monochrome) return kTypeVgaMono;
  // On a monochrome port code 7 becomes 6, kTypeVgaMono, just as code 8 does above. On a colour
  // port code 8 becomes 7, which CellMetrics counts as EGA class.
  return static_cast<int16_t>(code - 1);
}

// Goes from the most specific test to the least: the port probe, then the two BIOS calls. A BIOS
// that answers neither leaves only the port address to choose between MDA and CGA.
int16_t DetectType(machine::Machine& pc, bool monochrome) {
  if (monochrome && HerculesRetraceSeen(pc)) return kTypeHercules;
  if (const std::optional<int16_t> type = DisplayCombinationType(pc, monochrome)) return *type;
  if (const std::optional<machine::Regs> ega = EgaInformation(pc)) {
    if ((ega->Cl() & 6) != 6) return monochrome ? kTypeEgaMono : kTypePga;
    // A monochrome screen with both of these bits set matches neither line and ends as kTypeMda
    // below.
    if (!monochrome) return kTypeMcgaColour;
  }
  return monochrome ? kTypeMda : kTypeCga;
}

// Rows of 8 mouse units, or of 7 where a many-row EGA-class screen and DOS 10 or later come together.
bool SevenUnitRows(machine::Machine& pc) {
  // The byte holds rows minus one, so a 43-row screen (42) still has 8-unit rows and a 50-row
  // screen (49) goes on to the version test.
  if (pc.Peek8(kBiosData, kRowsMinusOneByte) <= 42) return false;
  machine::Regs version;
  version.ax = 0x3000;  // INT 21h AH=30h: DOS version, major in AL
  pc.Int(0x21, version);
  return version.Al() >= 10;
}

int16_t CellWidthOf(machine::Machine& pc) { return pc.Peek16(kBiosData, kColumnsWord) == 80 ? 8 : 16; }

// The retrace wait of a plain CGA: after a running retrace ends, wait for the next to start.
void WaitForRetrace(machine::Machine& pc, uint16_t port) {
  // A retrace already running may end before the write, so it is let pass. Interrupts go off
  // before the wait for the next one, so that no handler uses up the short gap. The function
  // returns with them still off, and the caller must call Sti after its write.
  while ((pc.In8(port) & kHorizontalRetraceBit) != 0) {
  }
  pc.Cli();
  while ((pc.In8(port) & kHorizontalRetraceBit) == 0) {
  }
}

// Because 0xFF is the keep marker, the attribute FFh itself cannot be written through here.
void WriteCell(CellWriter& at, uint8_t character, int16_t attribute) {
  if (attribute == kKeepAttributes) {
    PokeChar(at, character);
  } else {
    PokeCharAttr(at, character, static_cast<uint8_t>(attribute));
  }
}

}  // namespace

void PokeChar(CellWriter& at, uint8_t character) {
  const uint16_t port = at.video.cgaStatusPort;
  if (port != 0) WaitForRetrace(at.pc, port);
  at.pc.Poke8(at.video.segment, at.offset, character);
  if (port != 0) at.pc.Sti();
  at.offset = static_cast<uint16_t>(at.offset + 2);
}

void PokeCharAttr(CellWriter& at, uint8_t character, uint8_t attribute) {
  const uint16_t port = at.video.cgaStatusPort;
  if (port != 0) WaitForRetrace(at.pc, port);
  // The low byte lands at the even offset and the high byte after it: 'A' (41h) in attribute 07h
  // is stored as 0741h, and one wait covers both bytes.
  at.pc.Poke16(at.video.segment, at.offset, static_cast<uint16_t>(character | (attribute << 8)));
  if (port != 0) at.pc.Sti();
  at.offset = static_cast<uint16_t>(at.offset + 2);
}

void DetectVideo(machine::Machine& pc, VideoState& video) {
  // The adapter is kept once found, so a later mode change is not noticed here.
  if (video.adapterType != 0) return;
  const bool monochrome = MonochromePort(pc);
  video.segment = monochrome ? kMonochromeSegment : kColourSegment;
  video.adapterType = DetectType(pc, monochrome);
  video.cgaStatusPort = video.adapterType == kTypeCga ? kCgaStatus : 0;
}

// The cell size depends on the current mode, so it is worked out anew at each call, unlike the
// adapter.
void CellMetrics(machine::Machine& pc, VideoState& video) {
  DetectVideo(pc, video);
  video.cellWidth = CellWidthOf(pc);
  const bool sevenRows =
      video.segment != kMonochromeSegment && video.adapterType >= kTypeEgaMono && SevenUnitRows(pc);
  video.cellHeight = sevenRows ? 7 : 8;
}

void FastPrintLines(toolkit::ProgramContext& ctx, VideoState& video, std::span<const std::string> lines,
                    int16_t n, int16_t startPosition, int16_t width, int16_t attribute) {
  machine::Machine& pc = ctx.machine;
  DetectVideo(pc, video);
  const int columns = VideoCall(pc, 0x0F00).Ah();              // INT 10h AH=0Fh: columns in AH
  const machine::Regs cursor = VideoCall(pc, 0x0300, 0x0000);  // INT 10h AH=03h: cursor of page 0
  // Cursor row and column count from 0 and a cell takes two bytes: row 1, column 0 on 80 columns
  // gives offset 160.
  const int first = (cursor.Dh() * columns + cursor.Dl()) * 2;
  const size_t from = static_cast<size_t>(std::max<int16_t>(startPosition, 1) - 1);
  // When n exceeds the lines given, the rows beyond them stay untouched on screen.
  const int count = std::min<int>(n, static_cast<int>(lines.size()));
  for (int row = 0; row < count; ++row) {
    CellWriter at{pc, video, static_cast<uint16_t>(first + row * columns * 2)};
    const std::string& text = lines[static_cast<size_t>(row)];
    for (int16_t i = 0; i < width; ++i) {
      const size_t position = from + static_cast<size_t>(i);
      // Positions past the text's end become blanks, which wipes what the cell held before. A
      // startPosition beyond the whole text therefore clears the row across width.
      WriteCell(at, position < text.size() ? static_cast<uint8_t>(text[position]) : ' ', attribute);
    }
  }
}

void PrintAtCursor(toolkit::ProgramContext& ctx, VideoState& video, std::string_view text,
                   int16_t attribute) {
  machine::Machine& pc = ctx.machine;
  DetectVideo(pc, video);
  // A software pointer puts back the cell it saved when it moves, which would undo a character
  // written beneath it.
  toolkit::MouseHide(ctx);
  const machine::Regs mode = VideoCall(pc, 0x0F00);  // INT 10h AH=0Fh: columns in AH, active page in BH
  const machine::Regs cursor = VideoCall(pc, 0x0300, static_cast<uint16_t>(mode.Bh() << 8));
  // Offsets count from the start of video memory, so an active page other than 0 needs its page
  // size added: page 1 with 4096-byte pages starts at 1000h.
  const uint16_t pageStart = static_cast<uint16_t>(mode.Bh() * pc.Peek16(kBiosData, kPageSizeWord));
  CellWriter at{pc, video, static_cast<uint16_t>(pageStart + (cursor.Dh() * mode.Ah() + cursor.Dl()) * 2)};
  for (const char ch : text) WriteCell(at, static_cast<uint8_t>(ch), attribute);
  toolkit::MouseShow(ctx);
}

// Foreground bit 16 moves up to the blink bit 128: foreground 20 on background 1 gives 128 + 4 +
// 16 = 148, and SplitAttr turns 148 back into 20 and 1.
int16_t MakeAttr(int16_t foreground, int16_t background) {
  return static_cast<int16_t>((foreground & 16) * 8 + (foreground & 15) + (background & 7) * 16);
}

void SplitAttr(int16_t attribute, int16_t& foreground, int16_t& background) {
  foreground = static_cast<int16_t>((attribute & 15) + (attribute & 128) / 8);
  background = static_cast<int16_t>((attribute & 112) / 16);
}

void MouseTextWindow(toolkit::ProgramContext& ctx, VideoState& video, int16_t top, int16_t left,
                     int16_t bottom, int16_t right) {
  if (ctx.kit.MousePresent() == 0) return;
  machine::Machine& pc = ctx.machine;
  DetectVideo(pc, video);
  const int16_t width = CellWidthOf(pc);
  const bool egaClass = !MonochromePort(pc) && EgaInformation(pc).has_value();
  const int16_t height = egaClass && SevenUnitRows(pc) ? 7 : 8;
  machine::Regs horizontal;
  horizontal.ax = 0x0007;  // INT 33h AX=7: horizontal limits CX to DX
  horizontal.cx = static_cast<uint16_t>((left - 1) * width);
  // The limit is the left edge of the last cell: column 80 at 8 units gives 632, which still
  // divides back to column 80.
  horizontal.dx = static_cast<uint16_t>((right - 1) * width);
  pc.Int(0x33, horizontal);
  machine::Regs vertical;
  vertical.ax = 0x0008;  // INT 33h AX=8: vertical limits CX to DX
  vertical.cx = static_cast<uint16_t>((top - 1) * height);
  vertical.dx = static_cast<uint16_t>((bottom - 1) * height);
  pc.Int(0x33, vertical);
}

void MouseGetTextPos(toolkit::ProgramContext& ctx, VideoState& video, int16_t& column, int16_t& row,
                     int16_t& buttons) {
  column = row = buttons = 0;
  if (ctx.kit.MousePresent() == 0) return;
  // Must come before the divisions below, since both cell sizes are 0 until it has run.
  CellMetrics(ctx.machine, video);
  const toolkit::MouseState state = toolkit::MouseGetState(ctx);
  buttons = state.buttons;
  row = static_cast<int16_t>(state.y / video.cellHeight + 1);
  // Division drops the part inside the cell: x = 100 at 8 units gives 12, so column 13.
  column = static_cast<int16_t>(state.x / video.cellWidth + 1);
}

int16_t CountMatches(std::string_view text, std::string_view pattern) {
  if (text.empty() || pattern.empty()) return 0;
  int16_t count = 0;
  size_t start = 0;
  while (start + pattern.size() <= text.size()) {
    bool match = true;
    for (size_t i = 0; i < pattern.size() && match; ++i) {
      match = pattern[i] == '?' || pattern[i] == text[start + i];
    }
    if (match) {
      ++count;
      // Going on behind the match keeps matches apart: "aa" is found twice in "aaaa", not three
      // times.
      start += pattern.size();
    } else {
      ++start;
    }
  }
  return count;
}

void StripHighBits(std::string& text) {
  // This can create control characters, as 8Dh becomes 0Dh, so ReplaceControlChars has to run
  // second where both are wanted.
  for (char& ch : text) ch = static_cast<char>(static_cast<uint8_t>(ch) & 0x7F);
}

void ReplaceControlChars(std::string& text, std::string_view replacement) {
  const char with = replacement.empty() ? ' ' : replacement.front();
  for (char& ch : text) {
    // Without the cast a signed char of 80h or more would be negative and count as a control
    // character.
    if (static_cast<uint8_t>(ch) < 32) ch = with;
  }
}

}  // namespace txpc::viewer
