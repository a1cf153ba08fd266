#pragma once
// INT 21h character functions 01h-0Ch: keyboard input from the BIOS ring
// (INT 16h) or, when the program's standard input is redirected, from handle
// 0; screen output through the BIOS teletype (INT 10h 0Eh) or, when
// the program's standard output is redirected, through handle 1, the
// auxiliary port (INT 14h) and the printer (INT 17h). Ctrl-C met by an input
// or status function calls INT 23h.

#include <cstdint>
#include <optional>
#include <string>

#include "machine/dos/kernel_only.h"
#include "machine/regs.h"

namespace txpc::machine {

class Dos;
class Machine;

class ConsoleServices {
 public:
  explicit ConsoleServices(Dos& dos);

 private:
  void ReadEcho(Regs& regs);
  void Write(Regs& regs);
  void AuxRead(Regs& regs);
  void AuxWrite(Regs& regs);
  void PrinterWrite(Regs& regs);
  void DirectIo(Regs& regs);
  void ReadRaw(Regs& regs);
  void ReadNoEcho(Regs& regs);
  void WriteString(Regs& regs);
  void ReadLine(Regs& regs);
  void InputStatus(Regs& regs);
  void FlushThen(Regs& regs);

  std::string EditedLine(int room);
  std::string RedirectedLine(int room);
  uint8_t ReadCheckingBreak();
  uint8_t NextByte();
  bool KeyWaiting();
  void OnCtrlC();
  void Output(uint8_t c);
  void Teletype(uint8_t c);
  void EraseBack(int columns);

  Dos& dos_;
  Machine& machine_;
  // The scan code of an extended key, given on the read after its 00h.
  std::optional<uint8_t> pendingScan_;
  // Where DOS thinks the cursor is on its line, for tabs and line editing.
  int column_ = 0;
};

}  // namespace txpc::machine
