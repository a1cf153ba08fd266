/*
 * Forwards host input to the emulated device it belongs to: keys to the keyboard, pointer events
 * to the mouse driver, power-off to the machine itself.
 */
#include "host/front_end.h"

#include "machine/bios/keyboard.h"
#include "machine/machine.h"
#include "machine/mouse/mouse.h"

namespace txpc::host {

void MachineInput::KeyDown(const machine::KeyStroke& stroke) { machine_.Keyboard().HostKeyDown(stroke); }

void MachineInput::KeyUp(machine::Key key) { machine_.Keyboard().HostKeyUp(key); }

void MachineInput::PointerMove(int x, int y) {
  // With no mouse driver the pointer is null and the event is dropped.
  if (machine::Mouse* mouse = machine_.MouseDriver()) mouse->HostMove(x, y);
}

void MachineInput::PointerButton(int button, bool down) {
  if (machine::Mouse* mouse = machine_.MouseDriver()) mouse->HostButton(button, down);
}

void MachineInput::PowerOff() { machine_.RequestPowerOff(); }

}  // namespace txpc::host
