/*
 * Sets up everything a test needs to run toolkit code and look at the results from the host side.
 * The constructor builds the machine from its configuration first, then the toolkit and the
 * runtime on top of it, and last the context that ties the three together. A test passes Ctx() to
 * the routine it checks, and prepares or inspects files through Host and Printed.
 */
#pragma once
// A machine for the lending library's tests: drive C: over a temporary host
// directory, LPT1 printing into a host file, a fixed clock, and a toolkit for
// the test's program.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "machine/machine.h"
#include "runtime/runtime.h"
#include "toolkit/program.h"
#include "toolkit/testing/toolkit_fixture.h"
#include "toolkit/toolkit.h"

namespace txpc::editor::testing {

using toolkit::testing::ReadHostFile;
using toolkit::testing::TempDir;
using toolkit::testing::WriteHostFile;

class EditorPc {
 public:
  explicit EditorPc(uint8_t dosMajor = 5, bool mouse = true) {
    machine::MachineConfig config;
    // 9000 whole days in microseconds, a fixed start so that times do not depend on the host; the
    // product needs 64 bits.
    config.clockStartLocalUs = int64_t{1'000'000} * 86'400 * 9000;
    config.dosMajor = dosMajor;
    config.mousePresent = mouse;
    machine::DriveConfig c;
    c.letter = 'C';
    c.hostRoot = dir_.Path() / "C";
    // The host directory has to exist before the machine is given it as a drive.
    std::filesystem::create_directories(c.hostRoot);
    config.drives = {c};
    machine::PrinterConfig lpt1;
    lpt1.file = PrinterFile();
    config.printers[0] = lpt1;
    machine_ = std::make_unique<machine::Machine>(std::move(config));
    auto kit = toolkit::Toolkit::Create(*machine_);
    if (!kit) throw std::runtime_error("no memory for the toolkit");
    kit_ = std::move(*kit);
    runtime_ = std::make_unique<runtime::Runtime>(*machine_);
    ctx_ = std::make_unique<toolkit::ProgramContext>(toolkit::ProgramContext{*machine_, *kit_, *runtime_});
    machine::Regs select;
    select.SetAh(0x0E);  // C: the current drive
    // DOS counts drives from 0 for A:, so 2 is C:.
    select.SetDl(2);
    machine_->Int(0x21, select);
  }

  machine::Machine& Machine() { return *machine_; }
  toolkit::Toolkit& Kit() { return *kit_; }
  toolkit::ProgramContext& Ctx() { return *ctx_; }
  std::filesystem::path Host(const std::string& name = "") const { return dir_.Path() / "C" / name; }
  std::filesystem::path PrinterFile() const { return dir_.Path() / "lpt1.prn"; }
  std::string Printed() const { return ReadHostFile(PrinterFile()); }

 private:
  // Members are destroyed in reverse order: the context, runtime and toolkit go before the machine
  // they were built on, and the directory goes last.
  TempDir dir_;
  std::unique_ptr<machine::Machine> machine_;
  std::unique_ptr<toolkit::Toolkit> kit_;
  std::unique_ptr<runtime::Runtime> runtime_;
  std::unique_ptr<toolkit::ProgramContext> ctx_;
};

}  // namespace txpc::editor::testing
