#pragma once
// The toolkit's state for one running program: its error number, the DOS call
// frame's state, the mouse layer's presence flag and the work areas that DOS and
// the mouse driver read and write in machine memory (path buffer, disk transfer
// area, extended FCB, pointer masks, system font buffer). A program owns one
// Toolkit; a program started twice, or nested in itself, has two.

#include <cstdint>
#include <memory>

#include "machine/address.h"
#include "machine/dos/dos_error.h"
#include "machine/interrupts.h"
#include "machine/result.h"
#include "toolkit/held_repeat.h"

namespace txpc::machine {
class Machine;
}  // namespace txpc::machine

namespace txpc::toolkit {

// A block of machine memory that DOS reads or writes (a copy buffer).
struct MachineBuffer {
  machine::FarPtr at{};
  uint16_t sizeBytes = 0;
};

// What the DOS call frame keeps between BeginDosCall and EndDosCall. The frame
// is not re-entrant: one routine runs in it at a time.
struct DosCallState {
  bool active = false;
  bool resumePointRecorded = false;  // inside the routine's main work
  machine::FarPtr savedCriticalVector{};
  bool criticalFlag = false;
  uint8_t dosMajorVersion = 0;
  machine::ServiceHandle criticalHandler;  // installed only while a routine runs
};

// Where a work area starts: on the paragraph after the one before it.
constexpr uint16_t WorkAreaAfter(uint16_t offset, uint16_t sizeBytes) {
  return static_cast<uint16_t>((offset + sizeBytes + 15) & ~15);
}

class Toolkit {
 public:
  static constexpr uint16_t kPathBufferBytes = 65;
  static constexpr uint16_t kTransferAreaBytes = 43;
  static constexpr uint16_t kSearchFcbBytes = 44;
  static constexpr uint16_t kPointerMaskBytes = 64;
  static constexpr uint16_t kFontBufferBytes = 2 * 2049;
  static constexpr uint16_t kNewNameBufferBytes = 65;

  // Takes the work areas from DOS (INT 21h 48h) for the running program; they
  // go back to DOS when the program ends, as a program's data does.
  static machine::Result<std::unique_ptr<Toolkit>, machine::DosError> Create(machine::Machine& machine);

  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  machine::Machine& Machine() { return machine_; }

  int16_t ErrorNumber() const { return dosErrorNumber_; }
  void SetErrorNumber(int16_t number) { dosErrorNumber_ = number; }
  DosCallState& CallState() { return callState_; }

  uint8_t MousePresent() const { return mousePresent_; }
  void SetMousePresent(uint8_t present) { mousePresent_ = present; }

  // The ROM fonts the video BIOS named to GetFontPointers: its 8x14 font and the
  // INT 43h graphics font. Null until GetFontPointers has run.
  struct RomFontPointers {
    machine::FarPtr font8x14{};
    machine::FarPtr graphicsFont{};
  };
  // The list menu's held button, kept from one menu to the next.
  HeldButtonRepeat& ListMenuRepeat() { return listMenuRepeat_; }

  const RomFontPointers& RomFonts() const { return romFonts_; }
  void SetRomFonts(const RomFontPointers& fonts) { romFonts_ = fonts; }

  machine::FarPtr PathBuffer() const { return At(kPathBufferOffset); }
  machine::FarPtr TransferArea() const { return At(kTransferAreaOffset); }
  machine::FarPtr SearchFcb() const { return At(kSearchFcbOffset); }
  machine::FarPtr PointerMasks() const { return At(kPointerMaskOffset); }
  machine::FarPtr FontBuffer() const { return At(kFontBufferOffset); }
  // The second ASCIIZ name of a rename (56h takes both at once).
  machine::FarPtr NewNameBuffer() const { return At(kNewNameBufferOffset); }

 private:
  static constexpr uint16_t kPathBufferOffset = 0x0000;
  static constexpr uint16_t kTransferAreaOffset = WorkAreaAfter(kPathBufferOffset, kPathBufferBytes);
  static constexpr uint16_t kSearchFcbOffset = WorkAreaAfter(kTransferAreaOffset, kTransferAreaBytes);
  static constexpr uint16_t kPointerMaskOffset = WorkAreaAfter(kSearchFcbOffset, kSearchFcbBytes);
  static constexpr uint16_t kFontBufferOffset = WorkAreaAfter(kPointerMaskOffset, kPointerMaskBytes);
  static constexpr uint16_t kNewNameBufferOffset = WorkAreaAfter(kFontBufferOffset, kFontBufferBytes);
  static constexpr uint16_t kWorkAreaBytes = kNewNameBufferOffset + kNewNameBufferBytes;

  Toolkit(machine::Machine& machine, uint16_t segment) : machine_(machine), segment_(segment) {}
  machine::FarPtr At(uint16_t offset) const { return machine::FarPtr{segment_, offset}; }

  machine::Machine& machine_;
  uint16_t segment_ = 0;
  int16_t dosErrorNumber_ = 0;
  DosCallState callState_;
  uint8_t mousePresent_ = 0;
  RomFontPointers romFonts_;
  // 5 ticks before each of the first two steps, then a step at every poll.
  HeldButtonRepeat listMenuRepeat_{RepeatTiming{5, 2, 0}};
};

}  // namespace txpc::toolkit
