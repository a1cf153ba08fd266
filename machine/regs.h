/*
 * Carries the 16-bit registers and flags between a caller and an interrupt service, which reads
 * its arguments here and writes its answers back. The byte accessors work on halves of the same
 * words, so no separate copy can disagree.
 */
#pragma once
// The register file a program hands to an interrupt service, as the 8086 has it.

#include <cstdint>

namespace txpc::machine {

struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  uint16_t si = 0, di = 0, bp = 0;
  uint16_t ds = 0, es = 0;
  // Bit 9 is IF, so setting carry on this default gives 0203h.
  uint16_t flags = 0x0202;  // IF set, reserved bit 1 set

  static constexpr uint16_t kCarry = 0x0001;
  static constexpr uint16_t kZero = 0x0040;

  uint8_t Al() const { return static_cast<uint8_t>(ax); }
  uint8_t Ah() const { return static_cast<uint8_t>(ax >> 8); }
  uint8_t Bl() const { return static_cast<uint8_t>(bx); }
  uint8_t Bh() const { return static_cast<uint8_t>(bx >> 8); }
  uint8_t Cl() const { return static_cast<uint8_t>(cx); }
  uint8_t Ch() const { return static_cast<uint8_t>(cx >> 8); }
  uint8_t Dl() const { return static_cast<uint8_t>(dx); }
  uint8_t Dh() const { return static_cast<uint8_t>(dx >> 8); }

  // A byte setter keeps the other half: with AX 1234h, SetAl(FFh) gives 12FFh and SetAh(FFh) gives
  // FF34h.
  void SetAl(uint8_t v) { ax = static_cast<uint16_t>((ax & 0xFF00) | v); }
  void SetAh(uint8_t v) { ax = static_cast<uint16_t>((ax & 0x00FF) | (v << 8)); }
  void SetBl(uint8_t v) { bx = static_cast<uint16_t>((bx & 0xFF00) | v); }
  void SetBh(uint8_t v) { bx = static_cast<uint16_t>((bx & 0x00FF) | (v << 8)); }
  void SetCl(uint8_t v) { cx = static_cast<uint16_t>((cx & 0xFF00) | v); }
  void SetCh(uint8_t v) { cx = static_cast<uint16_t>((cx & 0x00FF) | (v << 8)); }
  void SetDl(uint8_t v) { dx = static_cast<uint16_t>((dx & 0xFF00) | v); }
  void SetDh(uint8_t v) { dx = static_cast<uint16_t>((dx & 0x00FF) | (v << 8)); }

  bool Carry() const { return (flags & kCarry) != 0; }
  // Only the carry bit changes, so a service can report its outcome without disturbing IF or zero.
  void SetCarry(bool on) { flags = static_cast<uint16_t>(on ? (flags | kCarry) : (flags & ~kCarry)); }
  bool Zero() const { return (flags & kZero) != 0; }
  void SetZero(bool on) { flags = static_cast<uint16_t>(on ? (flags | kZero) : (flags & ~kZero)); }
};

}  // namespace txpc::machine
