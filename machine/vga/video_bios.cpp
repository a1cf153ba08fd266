#include "machine/vga/video_bios.h"

#include "machine/machine.h"
#include "machine/vga/bios_video_data.h"
#include "machine/vga/rom_fonts.h"
#include "machine/vga/vga.h"

namespace txpc::machine {
namespace {

namespace bda = bios_video;

constexpr uint16_t kCursorUnderline = 0x0607;
constexpr uint16_t kCrtcColourBase = 0x3D4;
// An empty alternate (9-dot) glyph list: a zero byte outside the tables.
constexpr FarPtr kNoAlternateGlyphs{0xC000, 0x4000};

struct ModeLayout {
  uint8_t mode;
  uint16_t pageSizeBytes;
  uint8_t rowsMinusOne;
  FarPtr font;
};

constexpr std::array<ModeLayout, 2> kModes{{
    {0x03, 0x1000, 24, kRomFont8x8At},
    {0x12, 0xA000, 29, kRomFont8x16At},
}};

}  // namespace

const std::array<VideoBios::Handler, 0x1B> VideoBios::kHandlers = [] {
  std::array<Handler, 0x1B> table{};
  table[0x00] = &VideoBios::SetMode;
  table[0x01] = &VideoBios::SetCursorShape;
  table[0x02] = &VideoBios::SetCursorPosition;
  table[0x03] = &VideoBios::GetCursor;
  table[0x05] = &VideoBios::SelectPage;
  table[0x06] = &VideoBios::ScrollUp;
  table[0x07] = &VideoBios::ScrollDown;
  table[0x08] = &VideoBios::ReadCharacter;
  table[0x09] = &VideoBios::WriteCharacterAndAttribute;
  table[0x0A] = &VideoBios::WriteCharacter;
  table[0x0E] = &VideoBios::Teletype;
  table[0x0F] = &VideoBios::GetMode;
  table[0x11] = &VideoBios::CharacterGenerator;
  table[0x12] = &VideoBios::AlternateSelect;
  table[0x1A] = &VideoBios::DisplayCombination;
  return table;
}();

VideoBios::VideoBios(Machine& machine) : machine_(machine), memory_(machine.Memory()) {
  LoadRomFonts(memory_);
  Interrupts& vectors = machine_.Interrupts();
  vectors.SetVector(bda::kUpperFontVector, kRomFont8x8UpperAt);
  service_ = vectors.Install([this](Regs& regs) { Dispatch(regs); });
  vectors.SetVector(0x10, service_.Address());
  memory_.Write8(bda::kVideoControl, 0x60);
  memory_.Write8(bda::kVideoSwitches, 0x09);
  memory_.Write8(bda::kVideoFlags, 0x11);  // VGA active, 400-line text
  Regs regs;
  regs.ax = 0x0003;
  SetMode(regs);
}

void VideoBios::Dispatch(Regs& regs) {
  const uint8_t function = regs.Ah();
  if (function < kHandlers.size() && kHandlers[function] != nullptr) (this->*kHandlers[function])(regs);
}

// INT 10h AH=00h: set video mode AL; bit 7 keeps video memory as it is.
// Modes other than 03h and 12h are not offered and change nothing.
void VideoBios::SetMode(Regs& regs) {
  const uint8_t mode = regs.Al() & 0x7F;
  const bool keepMemory = (regs.Al() & 0x80) != 0;
  const ModeLayout* layout = nullptr;
  for (const ModeLayout& candidate : kModes) {
    if (candidate.mode == mode) layout = &candidate;
  }
  if (layout == nullptr) return;
  const bool graphics = mode == static_cast<uint8_t>(VideoMode::kGraphics640x480);
  Vga& vga = machine_.Vga();
  vga.ProgramMode(static_cast<VideoMode>(mode));
  // Bit 3 of the video flags turns off the palette load of a mode set.
  if ((memory_.Read8(bda::kVideoFlags) & 0x08) == 0) vga.ColourDac().LoadDefaults();
  if (!keepMemory) {
    if (graphics) {
      vga.DisplayPlanes().Fill(0);
    } else {
      std::span<uint8_t> text = memory_.Plain(bda::kTextMemory, bda::kTextMemoryBytes);
      for (size_t i = 0; i < text.size(); i += 2) {
        text[i] = ' ';
        text[i + 1] = 0x07;
      }
    }
  }
  memory_.Write8(bda::kMode, mode);
  memory_.Write16(bda::kColumns, 80);
  memory_.Write16(bda::kPageSize, layout->pageSizeBytes);
  memory_.Write16(bda::kPageOffset, 0);
  for (int page = 0; page < bda::kPages; ++page) memory_.Write16(bda::kCursorPositions + 2 * page, 0);
  memory_.Write16(bda::kCursorEnd, kCursorUnderline);
  memory_.Write8(bda::kActivePage, 0);
  memory_.Write16(bda::kCrtcBase, kCrtcColourBase);
  memory_.Write8(bda::kRowsMinusOne, layout->rowsMinusOne);
  memory_.Write16(bda::kCharacterHeight, 16);
  const uint8_t control = memory_.Read8(bda::kVideoControl);
  memory_.Write8(bda::kVideoControl, static_cast<uint8_t>(keepMemory ? control | 0x80 : control & 0x7F));
  machine_.Interrupts().SetVector(bda::kFontVector, layout->font);
}

// INT 10h AH=01h: cursor shape, CH first scan line (bit 5 hides it), CL last.
void VideoBios::SetCursorShape(Regs& regs) { memory_.Write16(bda::kCursorEnd, regs.cx); }

// INT 10h AH=02h: cursor of page BH to row DH, column DL.
void VideoBios::SetCursorPosition(Regs& regs) {
  if (regs.Bh() < bda::kPages) memory_.Write16(bda::kCursorPositions + 2 * regs.Bh(), regs.dx);
}

// INT 10h AH=03h: cursor of page BH: DH row, DL column, CX shape.
void VideoBios::GetCursor(Regs& regs) {
  regs.dx = CursorOf(regs.Bh());
  regs.cx = memory_.Read16(bda::kCursorEnd);
}

// INT 10h AH=05h: show page AL (eight text pages; one graphics page).
void VideoBios::SelectPage(Regs& regs) {
  const uint8_t page = regs.Al();
  if (page >= (Graphics() ? 1 : bda::kPages)) return;
  memory_.Write8(bda::kActivePage, page);
  memory_.Write16(bda::kPageOffset, static_cast<uint16_t>(page * memory_.Read16(bda::kPageSize)));
}

// INT 10h AH=0Fh: AL mode (bit 7: memory kept at the last mode set), AH columns, BH page.
void VideoBios::GetMode(Regs& regs) {
  regs.SetAl(static_cast<uint8_t>(memory_.Read8(bda::kMode) | (memory_.Read8(bda::kVideoControl) & 0x80)));
  regs.SetAh(static_cast<uint8_t>(Columns()));
  regs.SetBh(ActivePage());
}

// INT 10h AH=11h: of the character generator services, AL=30h: font information.
// BH selects the table; answers ES:BP, CX the current character height and DL rows-1.
void VideoBios::CharacterGenerator(Regs& regs) {
  if (regs.Al() != 0x30) return;
  FarPtr font{};
  switch (regs.Bh()) {
    case 0:
      font = machine_.Interrupts().Vector(bda::kUpperFontVector);
      break;
    case 1:
      font = machine_.Interrupts().Vector(bda::kFontVector);
      break;
    case 2:
      font = kRomFont8x14At;
      break;
    case 3:
      font = kRomFont8x8At;
      break;
    case 4:
      font = kRomFont8x8UpperAt;
      break;
    case 6:
      font = kRomFont8x16At;
      break;
    case 5:
    case 7:
      font = kNoAlternateGlyphs;
      break;
    default:
      return;
  }
  regs.es = font.seg;
  regs.bp = font.off;
  regs.cx = static_cast<uint16_t>(CharacterHeight());
  regs.SetDl(memory_.Read8(bda::kRowsMinusOne));
}

// INT 10h AH=12h BL=10h: EGA information: colour, 256 KiB, feature bits and switches.
void VideoBios::AlternateSelect(Regs& regs) {
  if (regs.Bl() != 0x10) return;
  regs.bx = 0x0003;
  regs.cx = memory_.Read8(bda::kVideoSwitches);
}

// INT 10h AX=1A00h: display combination: a VGA with a colour display.
void VideoBios::DisplayCombination(Regs& regs) {
  if (regs.Al() != 0x00) return;
  regs.SetAl(0x1A);
  regs.bx = 0x0008;
}

bool VideoBios::Graphics() const {
  return memory_.Read8(bda::kMode) == static_cast<uint8_t>(VideoMode::kGraphics640x480);
}
int VideoBios::Columns() const { return memory_.Read16(bda::kColumns); }
int VideoBios::Rows() const { return memory_.Read8(bda::kRowsMinusOne) + 1; }
int VideoBios::CharacterHeight() const { return memory_.Read16(bda::kCharacterHeight); }
uint8_t VideoBios::ActivePage() const { return memory_.Read8(bda::kActivePage); }

uint16_t VideoBios::CursorOf(uint8_t page) const {
  return page < bda::kPages ? memory_.Read16(bda::kCursorPositions + 2 * page) : 0;
}

void VideoBios::SetCursorOf(uint8_t page, int col, int row) {
  if (page < bda::kPages) {
    memory_.Write16(bda::kCursorPositions + 2 * page, static_cast<uint16_t>((row << 8) | col));
  }
}

uint32_t VideoBios::TextCellAddress(uint8_t page, int col, int row) const {
  const uint32_t offset = page * memory_.Read16(bda::kPageSize) + (row * Columns() + col) * 2;
  return bda::kTextMemory + offset % bda::kTextMemoryBytes;
}

}  // namespace txpc::machine
