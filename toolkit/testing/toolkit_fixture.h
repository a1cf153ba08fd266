#pragma once
// A machine with a few drives over temporary host directories and a toolkit
// for the test's program, plus spies on the interrupt services a test watches.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/testing/temp_dir.h"
#include "runtime/runtime.h"
#include "toolkit/program.h"
#include "toolkit/toolkit.h"

namespace txpc::toolkit::testing {

using machine::testing::TempDir;

inline void WriteHostFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// C: fixed, A: removable without a disk, B: removable and write-protected.
inline std::vector<machine::DriveConfig> StandardDrives() {
  machine::DriveConfig c;
  c.letter = 'C';
  machine::DriveConfig a;
  a.letter = 'A';
  a.removable = true;
  a.mediaPresent = false;
  machine::DriveConfig b;
  b.letter = 'B';
  b.removable = true;
  b.writeProtected = true;
  return {a, b, c};
}

class ToolkitPc {
 public:
  explicit ToolkitPc(std::vector<machine::DriveConfig> drives = StandardDrives(), uint8_t dosMajor = 5,
                     bool mouse = true) {
    machine::MachineConfig config;
    config.clockStartLocalUs = int64_t{1'000'000} * 86'400 * 9000;  // 1994-08-23, local
    config.dosMajor = dosMajor;
    config.mousePresent = mouse;
    for (machine::DriveConfig& drive : drives) {
      drive.hostRoot = dir_.Path() / std::string(1, drive.letter);
      std::filesystem::create_directories(drive.hostRoot);
    }
    config.drives = std::move(drives);
    machine_ = std::make_unique<machine::Machine>(std::move(config));
    auto kit = Toolkit::Create(*machine_);
    if (!kit) throw std::runtime_error("no memory for the toolkit");
    kit_ = std::move(*kit);
    StartRuntime();
    SelectDrive('C');
  }

  machine::Machine& Machine() { return *machine_; }
  Toolkit& Kit() { return *kit_; }
  runtime::Runtime& Rt() { return *runtime_; }
  // The toolkit, the runtime and the machine as the routines take them.
  ProgramContext& Ctx() { return *ctx_; }
  std::filesystem::path Host(char drive, const std::string& name = "") const {
    return dir_.Path() / std::string(1, drive) / name;
  }

  machine::Regs Dos(machine::Regs regs) {
    machine_->Int(0x21, regs);
    return regs;
  }
  void SelectDrive(char letter) {
    machine::Regs regs;
    regs.SetAh(0x0E);
    regs.SetDl(static_cast<uint8_t>(letter - 'A'));
    Dos(regs);
  }
  // The 80x25 text screen's characters, to show that nothing was printed.
  std::string TextScreen() {
    std::string text;
    for (uint16_t off = 0; off < 80 * 25 * 2; off += 2)
      text.push_back(static_cast<char>(machine_->Peek8(0xB800, off)));
    return text;
  }

 protected:
  // A runtime reads the video mode when it starts: a fixture that changes the
  // mode starts a fresh one afterwards.
  void StartRuntime() {
    runtime_ = std::make_unique<runtime::Runtime>(*machine_);
    ctx_ = std::make_unique<ProgramContext>(ProgramContext{*machine_, *kit_, *runtime_});
  }

 private:
  TempDir dir_;
  std::unique_ptr<machine::Machine> machine_;
  std::unique_ptr<Toolkit> kit_;
  std::unique_ptr<runtime::Runtime> runtime_;
  std::unique_ptr<ProgramContext> ctx_;
};

// Records every request of one interrupt and passes it on to the service that
// was there before.
class InterruptSpy {
 public:
  struct Request {
    machine::Regs in;
    machine::Regs out;
  };

  InterruptSpy(machine::Machine& pc, uint8_t number)
      : pc_(pc), number_(number), previous_(pc.Interrupts().Vector(number)) {
    handle_ = pc.Interrupts().Install([this](machine::Regs& regs) {
      const machine::Regs in = regs;
      pc_.Interrupts().CallAt(previous_, regs);
      requests_.push_back({in, regs});
    });
    pc.Interrupts().SetVector(number, handle_.Address());
  }
  ~InterruptSpy() { pc_.Interrupts().SetVector(number_, previous_); }

  const std::vector<Request>& Requests() const { return requests_; }
  int Count(uint8_t ah) const {
    int count = 0;
    for (const Request& r : requests_) count += r.in.Ah() == ah;
    return count;
  }
  void Clear() { requests_.clear(); }

 private:
  machine::Machine& pc_;
  uint8_t number_;
  machine::FarPtr previous_;
  machine::ServiceHandle handle_;
  std::vector<Request> requests_;
};

}  // namespace txpc::toolkit::testing
