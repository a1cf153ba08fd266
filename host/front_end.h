#pragma once
// The one seam between a running machine and what the user has in front of
// them: a frame to show, input events in, a clock. Two front ends implement it,
// the SDL window and the headless runner; nothing below host/ knows which runs.

#include <span>
#include <string>

#include "machine/bios/keys.h"
#include "machine/frame.h"

namespace txpc::machine {
class Machine;
}  // namespace txpc::machine

namespace txpc::host {

// Input events in. Any thread may send them; each goes into the locked queue
// of its device and reaches the program at the machine's next delivery point.
class MachineInput {
 public:
  explicit MachineInput(machine::Machine& machine) : machine_(machine) {}

  void KeyDown(const machine::KeyStroke& stroke);
  void KeyUp(machine::Key key);
  // x, y: pixels of the rendered screen.
  void PointerMove(int x, int y);
  void PointerButton(int button, bool down);
  void PowerOff();

 private:
  machine::Machine& machine_;
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // The clock. Machine thread, at every poll: a window waits here while machine
  // time runs ahead of wall time; the headless runner never waits.
  virtual void Pace(machine::Machine& machine) = 0;

  // A frame to show. Machine thread: whether the front end wants a new picture
  // now, and the picture with the areas that changed since the last one
  // (none: the same picture). The front end copies the areas it needs; the
  // caller keeps its frame.
  virtual bool FrameDue() = 0;
  virtual void Present(const machine::Frame& frame, std::span<const machine::FrameArea> changed) = 0;

  // A program put the pointer at (x, y), pixels of the rendered screen: the
  // window moves the host pointer there, so a click lands where it is drawn.
  virtual void WarpPointer(int x, int y) = 0;

  // The running program's name, for the window's title.
  virtual void ShowProgramName(const std::string& name) = 0;
  virtual void Beep() = 0;
};

}  // namespace txpc::host
