#pragma once
// A headless machine on a freshly laid-out C: drive (and an empty D:), with
// the stand-ins registered and test programs in the places of the system's.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "machine/bios/keys.h"
#include "machine/dos/dos.h"
#include "machine/dos/processes.h"
#include "machine/dos/programs.h"
#include "machine/machine.h"
#include "machine/testing/dos_test_support.h"
#include "machine/testing/headless_machine.h"
#include "machine/testing/lambda_program.h"
#include "shellkit/drive_layout.h"
#include "standins/standins.h"

namespace txpc::standins {

using machine::testing::LambdaProgram;

class StandinsTest : public ::testing::Test {
 protected:
  StandinsTest() {
    EXPECT_TRUE(shellkit::InitDrive(c_.Path()).Ok());
    machine::MachineConfig config = machine::testing::ConfigWithDriveC(c_.Path());
    machine::DriveConfig d;
    d.letter = 'D';
    d.hostRoot = d_.Path();
    config.drives.push_back(d);
    machine::DriveConfig a;
    a.letter = 'A';
    a.hostRoot = a_.Path();
    a.removable = true;
    a.mediaPresent = false;
    config.drives.push_back(a);
    pc_ = std::make_unique<machine::HeadlessMachine>(config);
    standins::RegisterStandins(pc_->Machine().Dos().Programs());
  }

  // A test program under a registered name; its marker must be on a drive.
  void Install(const std::string& name, std::function<void(machine::Machine&)> body) {
    pc_->Machine().Dos().Programs().Register(name, [body] { return std::make_unique<LambdaProgram>(body); });
  }

  // The machine's first program: C:\COMMAND.COM /P, until the power goes off.
  void Boot(uint64_t powerOffUs) {
    pc_->PowerOffAt(powerOffUs);
    pc_->Run([](machine::Machine& machine) {
      (void)machine.Dos().ProcessTable().Exec(
          machine::ExecRequest{.path = "C:\\COMMAND.COM", .tail = std::string(standins::kPermanentTail)});
    });
  }

  // One command line through COMMAND.COM /C.
  void RunCommand(const std::string& line) {
    pc_->Run([&](machine::Machine& machine) {
      const auto status = machine.Dos().ProcessTable().Exec(
          machine::ExecRequest{.path = "C:\\COMMAND.COM", .tail = " /C " + line});
      EXPECT_TRUE(status.Ok()) << line;
    });
  }

  // Keys typed one after another, 20 ms apart, from a machine time on.
  void TypeSlowly(uint64_t fromUs, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) pc_->TypeAt(fromUs + i * 20'000, std::string(1, text[i]));
  }

  std::string Screen() {
    std::string text;
    for (int row = 0; row < 25; ++row) {
      std::string line = pc_->TextRow(row);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      text += line + "\n";
    }
    return text;
  }

  static std::string HostFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }

  machine::testing::TempDir c_, d_, a_;
  std::unique_ptr<machine::HeadlessMachine> pc_;
};

}  // namespace txpc::standins
