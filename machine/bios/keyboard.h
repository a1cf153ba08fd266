#pragma once
// The keyboard and its BIOS (INT 16h). Host key events wait in a locked queue
// and enter the BIOS data area only at the machine's interrupt delivery points,
// as the keyboard interrupt would: a program that rewrites the ring pointers
// with interrupts off is never torn. Keystrokes become words in the ring at
// 0040:001E (scan code high, character low); Shift, Ctrl, Alt and the locks
// live in the shift flags at 0040:0017, which programs may read and change.

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "machine/bios/keys.h"
#include "machine/interrupts.h"
#include "machine/machine.h"

namespace txpc::machine {

class Keyboard : public IrqSource {
 public:
  explicit Keyboard(Machine& machine);
  ~Keyboard() override;
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // Any thread. A key goes down with the modifiers the host reports for it;
  // held modifier keys (Shift, Ctrl, Alt down without an up yet) add theirs.
  // A modifier or lock key changes the shift flags; a lock key toggles its
  // lock at every down, so a window sends no auto-repeat for lock keys. Any
  // other key puts its keystroke in the ring; a full ring drops it and beeps.
  void HostKeyDown(const KeyStroke& stroke);
  void HostKeyUp(Key key);

  void Deliver(Machine& machine) override;

  // Machine thread: how many INT 16h polls and reads found the ring empty, so
  // a script can tell a program that waits for keys from one that is busy.
  uint64_t EmptyRingPolls() const { return emptyRingPolls_; }

 private:
  struct HostEvent {
    KeyStroke stroke;
    bool down = true;
  };
  using Handler = void (Keyboard::*)(Regs&);

  void Apply(const HostEvent& event);
  void ModifierKey(Key key, bool down);
  void TypeKey(const KeyStroke& stroke);
  void UpdateEitherKeyFlags();

  uint16_t RingNext(uint16_t offset);
  bool PushKey(uint16_t code);
  std::optional<uint16_t> PeekKey(bool extended);
  void PopKey();

  void Dispatch(Regs& regs);
  void ReadKey(Regs& regs);
  void KeyStatus(Regs& regs);
  void ShiftStatus(Regs& regs);
  void ReadExtendedKey(Regs& regs);
  void ExtendedKeyStatus(Regs& regs);
  void ExtendedShiftStatus(Regs& regs);
  void WaitAndRead(Regs& regs, bool extended);
  void Status(Regs& regs, bool extended);

  Machine& machine_;
  ServiceHandle int16_;
  uint64_t emptyRingPolls_ = 0;

  std::mutex queueMutex_;
  std::vector<HostEvent> queue_;  // guarded by queueMutex_
};

}  // namespace txpc::machine
