#include "host/front_end.h"

#include "machine/bios/keyboard.h"
#include "machine/machine.h"
#include "machine/mouse/mouse.h"

namespace txpc {

void MachineInput::KeyDown(const KeyStroke& stroke) { machine_.KeyBoard().HostKeyDown(stroke); }

void MachineInput::KeyUp(Key key) { machine_.KeyBoard().HostKeyUp(key); }

void MachineInput::PointerMove(int x, int y) {
  if (Mouse* mouse = machine_.MouseDriver()) mouse->HostMove(x, y);
}

void MachineInput::PointerButton(int button, bool down) {
  if (Mouse* mouse = machine_.MouseDriver()) mouse->HostButton(button, down);
}

void MachineInput::PowerOff() { machine_.RequestPowerOff(); }

}  // namespace txpc
