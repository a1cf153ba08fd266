#pragma once
// The video BIOS: INT 10h for the two modes the machine offers (03h, 80x25
// colour text, and 12h, 640x480 in 16 colours), the ROM fonts and the video
// fields of the BIOS data area. Installed at power-on, which leaves the machine
// in mode 03h as a BIOS does.

#include <array>
#include <cstdint>
#include <optional>

#include "machine/interrupts.h"
#include "machine/regs.h"

namespace txpc::machine {

class Machine;
class Memory;

class VideoBios {
 public:
  explicit VideoBios(Machine& machine);
  VideoBios(const VideoBios&) = delete;
  VideoBios& operator=(const VideoBios&) = delete;

 private:
  using Handler = void (VideoBios::*)(Regs&);
  static const std::array<Handler, 0x1B> kHandlers;

  void Dispatch(Regs& regs);
  void SetMode(Regs& regs);
  void SetCursorShape(Regs& regs);
  void SetCursorPosition(Regs& regs);
  void GetCursor(Regs& regs);
  void SelectPage(Regs& regs);
  void ScrollUp(Regs& regs);
  void ScrollDown(Regs& regs);
  void ReadCharacter(Regs& regs);
  void WriteCharacterAndAttribute(Regs& regs);
  void WriteCharacter(Regs& regs);
  void Teletype(Regs& regs);
  void GetMode(Regs& regs);
  void CharacterGenerator(Regs& regs);
  void AlternateSelect(Regs& regs);
  void DisplayCombination(Regs& regs);

  // Screen geometry and cursor, from the BIOS data area.
  bool Graphics() const;
  int Columns() const;
  int Rows() const;
  int CharacterHeight() const;
  uint8_t ActivePage() const;
  uint16_t CursorOf(uint8_t page) const;
  void SetCursorOf(uint8_t page, int col, int row);
  uint32_t TextCellAddress(uint8_t page, int col, int row) const;

  struct Window {
    int top = 0, left = 0, bottom = 0, right = 0;
  };
  Window ClampedWindow(const Regs& regs) const;
  // Moves the window's contents up (lines > 0) or down (lines < 0); lines 0
  // or more than the window's height clears it. Fill: attribute or colour.
  void Scroll(uint8_t page, Window window, int lines, uint8_t fill);
  void ScrollText(uint8_t page, Window window, int lines, uint8_t attribute);
  void ScrollGraphics(Window window, int lines, uint8_t colour);
  void PutCharacters(uint8_t page, uint8_t code, std::optional<uint8_t> attribute, int count, uint8_t colour);
  void DrawGlyph(int col, int row, uint8_t code, uint8_t colour);
  uint8_t MatchGlyph(int col, int row) const;

  Machine& machine_;
  Memory& memory_;
  ServiceHandle service_;
};

}  // namespace txpc::machine
