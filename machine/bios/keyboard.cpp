#include "machine/bios/keyboard.h"

#include <array>

#include "machine/bios/bios_data.h"
#include "machine/bios/keystroke_table.h"

namespace txpc::machine {
namespace {

namespace bda = bios_data;
using keystrokes::KeyGroup;

constexpr uint8_t kKeyboardVector = 0x16;

// Where each modifier or lock key keeps its "held" bit, and the lock it toggles.
struct ModifierBits {
  Key key;
  uint32_t heldAt;
  uint8_t heldBit;
  uint8_t lockBit;
};

constexpr std::array<ModifierBits, 9> kModifiers = {{
    {Key::kLeftShift, bda::kShiftFlags, bda::kLeftShift, 0},
    {Key::kRightShift, bda::kShiftFlags, bda::kRightShift, 0},
    {Key::kLeftCtrl, bda::kShiftKeysDown, bda::kLeftCtrlDown, 0},
    {Key::kRightCtrl, bda::kKeyboardStatus, bda::kRightCtrlDown, 0},
    {Key::kLeftAlt, bda::kShiftKeysDown, bda::kLeftAltDown, 0},
    {Key::kRightAlt, bda::kKeyboardStatus, bda::kRightAltDown, 0},
    // 0040:0018 names the held lock keys with the bits of their locks.
    {Key::kCapsLock, bda::kShiftKeysDown, bda::kCapsLock, bda::kCapsLock},
    {Key::kNumLock, bda::kShiftKeysDown, bda::kNumLock, bda::kNumLock},
    {Key::kScrollLock, bda::kShiftKeysDown, bda::kScrollLock, bda::kScrollLock},
}};

constexpr uint16_t Scan(uint16_t code) { return code >> 8; }
constexpr uint8_t Character(uint16_t code) { return static_cast<uint8_t>(code); }

// What the standard functions (00h, 01h) make of a ring word: the keypad's
// Enter and slash become the main keys, the grey keys lose their E0h, and the
// keys the old keyboard lacked are not there at all.
std::optional<uint16_t> StandardCode(uint16_t code) {
  if (Scan(code) == 0xE0) {
    return static_cast<uint16_t>((Character(code) == '/' ? 0x3500 : 0x1C00) | Character(code));
  }
  if (Scan(code) > 0x84) return std::nullopt;
  if (Scan(code) != 0 && Character(code) == 0xF0) return std::nullopt;
  if (Scan(code) != 0 && Character(code) == 0xE0) return static_cast<uint16_t>(code & 0xFF00);
  return code;
}

// The extended functions (10h, 11h) give every key; F0h marks none of them.
uint16_t ExtendedCode(uint16_t code) {
  if (Scan(code) != 0 && Character(code) == 0xF0) return static_cast<uint16_t>(code & 0xFF00);
  return code;
}

uint32_t InBiosData(uint16_t offset) { return Linear(bda::kSegment, offset); }

// A BIOS keyboard call runs with interrupts on (its STI), whatever the caller had.
class InterruptsOnForCall {
 public:
  explicit InterruptsOnForCall(Machine& machine)
      : machine_(machine), wasEnabled_(machine.InterruptsEnabled()) {
    machine_.Sti();
  }
  ~InterruptsOnForCall() {
    if (!wasEnabled_) machine_.Cli();
  }
  InterruptsOnForCall(const InterruptsOnForCall&) = delete;
  InterruptsOnForCall& operator=(const InterruptsOnForCall&) = delete;

 private:
  Machine& machine_;
  bool wasEnabled_;
};

}  // namespace

Keyboard::Keyboard(Machine& machine) : machine_(machine) {
  Memory& memory = machine_.Memory();
  memory.Write16(bda::kKeyboardStart, bda::kRingFirstOffset);
  memory.Write16(bda::kKeyboardEnd, bda::kRingEndOffset);
  memory.Write16(bda::kKeyboardHead, bda::kRingFirstOffset);
  memory.Write16(bda::kKeyboardTail, bda::kRingFirstOffset);
  // The start-up BIOS turns Num Lock on, as most do.
  memory.Write8(bda::kShiftFlags, bda::kNumLock);
  memory.Write8(bda::kShiftKeysDown, 0);
  memory.Write8(bda::kKeyboardStatus, bda::kEnhancedKeyboard);
  int16_ = machine_.Interrupts().Install([this](Regs& regs) { Dispatch(regs); });
  machine_.Interrupts().SetVector(kKeyboardVector, int16_.Address());
  machine_.AddIrqSource(this);
}

Keyboard::~Keyboard() { machine_.RemoveIrqSource(this); }

void Keyboard::HostKeyDown(const KeyStroke& stroke) {
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(HostEvent{stroke, true});
  }
  machine_.NotifyPending();
}

void Keyboard::HostKeyUp(Key key) {
  if (!IsModifierKey(key)) return;
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(HostEvent{KeyStroke{key}, false});
  }
  machine_.NotifyPending();
}

void Keyboard::Deliver(Machine&) {
  std::vector<HostEvent> events;
  {
    std::lock_guard lock(queueMutex_);
    events.swap(queue_);
  }
  for (const HostEvent& event : events) Apply(event);
}

void Keyboard::Apply(const HostEvent& event) {
  if (IsModifierKey(event.stroke.key)) {
    ModifierKey(event.stroke.key, event.down);
  } else if (event.down) {
    TypeKey(event.stroke);
  }
}

void Keyboard::ModifierKey(Key key, bool down) {
  Memory& memory = machine_.Memory();
  for (const ModifierBits& bits : kModifiers) {
    if (bits.key != key) continue;
    const uint8_t held = memory.Read8(bits.heldAt);
    memory.Write8(bits.heldAt, static_cast<uint8_t>(down ? held | bits.heldBit : held & ~bits.heldBit));
    if (down && bits.lockBit != 0) {
      memory.Write8(bda::kShiftFlags, memory.Read8(bda::kShiftFlags) ^ bits.lockBit);
    }
  }
  UpdateEitherKeyFlags();
}

// Bits 2 and 3 of 0040:0017 say "either Ctrl" and "either Alt".
void Keyboard::UpdateEitherKeyFlags() {
  Memory& memory = machine_.Memory();
  const uint8_t left = memory.Read8(bda::kShiftKeysDown);
  const uint8_t right = memory.Read8(bda::kKeyboardStatus);
  uint8_t flags = memory.Read8(bda::kShiftFlags) & ~(bda::kCtrl | bda::kAlt);
  if ((left & bda::kLeftCtrlDown) || (right & bda::kRightCtrlDown)) flags |= bda::kCtrl;
  if ((left & bda::kLeftAltDown) || (right & bda::kRightAltDown)) flags |= bda::kAlt;
  memory.Write8(bda::kShiftFlags, flags);
}

void Keyboard::TypeKey(const KeyStroke& stroke) {
  const keystrokes::KeyCodes& codes = keystrokes::CodesOf(stroke.key);
  Memory& memory = machine_.Memory();
  const uint8_t flags = memory.Read8(bda::kShiftFlags);
  bool shift = stroke.shift || (flags & (bda::kLeftShift | bda::kRightShift)) != 0;
  uint16_t code = 0;
  if (stroke.alt || (flags & bda::kAlt) != 0) {
    code = codes.alt;
  } else if (stroke.ctrl || (flags & bda::kCtrl) != 0) {
    code = codes.ctrl;
  } else {
    if (codes.group == KeyGroup::kLetter && (flags & bda::kCapsLock) != 0) shift = !shift;
    if (codes.group == KeyGroup::kKeypad && (flags & bda::kNumLock) != 0) shift = !shift;
    code = shift ? codes.shift : codes.normal;
  }
  if (code == 0) return;
  // Ins (grey or keypad) toggles the insert state as it is typed.
  if (Scan(code) == 0x52 && Character(code) != '0') {
    memory.Write8(bda::kShiftFlags, memory.Read8(bda::kShiftFlags) ^ bda::kInsert);
  }
  if (!PushKey(code) && machine_.Host() != nullptr) machine_.Host()->OnBeep(machine_);
}

uint16_t Keyboard::RingNext(uint16_t offset) {
  const auto next = static_cast<uint16_t>(offset + 2);
  return next >= machine_.Memory().Read16(bda::kKeyboardEnd) ? machine_.Memory().Read16(bda::kKeyboardStart)
                                                             : next;
}

bool Keyboard::PushKey(uint16_t code) {
  Memory& memory = machine_.Memory();
  const uint16_t tail = memory.Read16(bda::kKeyboardTail);
  const uint16_t next = RingNext(tail);
  if (next == memory.Read16(bda::kKeyboardHead)) return false;  // full: head == tail would read as empty
  memory.Write16(InBiosData(tail), code);
  memory.Write16(bda::kKeyboardTail, next);
  return true;
}

std::optional<uint16_t> Keyboard::PeekKey(bool extended) {
  Memory& memory = machine_.Memory();
  // Bounded: pointers a program has scrambled must not hang the call.
  for (int slot = 0; slot < 16; ++slot) {
    const uint16_t head = memory.Read16(bda::kKeyboardHead);
    if (head == memory.Read16(bda::kKeyboardTail)) return std::nullopt;
    const uint16_t code = memory.Read16(InBiosData(head));
    if (extended) return ExtendedCode(code);
    if (const std::optional<uint16_t> standard = StandardCode(code)) return standard;
    PopKey();
  }
  return std::nullopt;
}

void Keyboard::PopKey() {
  Memory& memory = machine_.Memory();
  memory.Write16(bda::kKeyboardHead, RingNext(memory.Read16(bda::kKeyboardHead)));
}

void Keyboard::Dispatch(Regs& regs) {
  struct Function {
    uint8_t number;
    Handler handler;
  };
  static constexpr std::array<Function, 6> kFunctions = {{
      {0x00, &Keyboard::ReadKey},
      {0x01, &Keyboard::KeyStatus},
      {0x02, &Keyboard::ShiftStatus},
      {0x10, &Keyboard::ReadExtendedKey},
      {0x11, &Keyboard::ExtendedKeyStatus},
      {0x12, &Keyboard::ExtendedShiftStatus},
  }};
  for (const Function& function : kFunctions) {
    if (function.number == regs.Ah()) return (this->*function.handler)(regs);
  }
}

// INT 16h AH=00h: wait for a key and take it (standard keys).
void Keyboard::ReadKey(Regs& regs) { WaitAndRead(regs, false); }

// INT 16h AH=01h: is a key there? ZF clear and AX the key, which stays.
void Keyboard::KeyStatus(Regs& regs) { Status(regs, false); }

// INT 16h AH=02h: the shift flags in AL.
void Keyboard::ShiftStatus(Regs& regs) { regs.SetAl(machine_.Memory().Read8(bda::kShiftFlags)); }

// INT 16h AH=10h: wait for a key and take it (every key of the enhanced keyboard).
void Keyboard::ReadExtendedKey(Regs& regs) { WaitAndRead(regs, true); }

// INT 16h AH=11h: is a key there (enhanced)?
void Keyboard::ExtendedKeyStatus(Regs& regs) { Status(regs, true); }

// INT 16h AH=12h: the shift flags in AL, the keys held in AH.
void Keyboard::ExtendedShiftStatus(Regs& regs) {
  Memory& memory = machine_.Memory();
  const uint8_t left = memory.Read8(bda::kShiftKeysDown);
  const uint8_t right = memory.Read8(bda::kKeyboardStatus);
  // AH: bits 0-1 left Ctrl/Alt, 2-3 right Ctrl/Alt, 4-6 lock keys held, 7 SysRq held.
  regs.SetAh(static_cast<uint8_t>((left & 0x73) | (right & 0x0C) | ((left & 0x04) << 5)));
  ShiftStatus(regs);
}

// Every call polls once; a waiting read polls until a key comes, so an idle
// program lets the window sleep at each poll.
void Keyboard::WaitAndRead(Regs& regs, bool extended) {
  InterruptsOnForCall interrupts(machine_);
  for (;;) {
    machine_.ChargePoll();
    if (const std::optional<uint16_t> code = PeekKey(extended)) {
      PopKey();
      regs.ax = *code;
      return;
    }
    ++emptyRingPolls_;
  }
}

void Keyboard::Status(Regs& regs, bool extended) {
  InterruptsOnForCall interrupts(machine_);
  machine_.ChargePoll();
  const std::optional<uint16_t> code = PeekKey(extended);
  if (!code) ++emptyRingPolls_;
  regs.SetZero(!code.has_value());
  if (code) regs.ax = *code;
}

}  // namespace txpc::machine
