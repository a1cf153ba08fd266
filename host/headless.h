#pragma once
// The headless front end: machine time is virtual and never waits, nothing is
// shown; input comes from a script, pictures from its shots and --screenshot.

#include "host/front_end.h"

namespace txpc::host {

class HeadlessFrontEnd : public FrontEnd {
 public:
  void Pace(machine::Machine&) override {}
  bool FrameDue() override { return false; }
  void Present(const machine::Frame&, std::span<const machine::FrameArea>) override {}
  void WarpPointer(int, int) override {}
  void ShowProgramName(const std::string&) override {}
  void Beep() override { ++beeps_; }

  int Beeps() const { return beeps_; }

 private:
  int beeps_ = 0;
};

}  // namespace txpc::host
