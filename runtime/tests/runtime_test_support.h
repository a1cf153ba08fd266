#pragma once
// A headless machine with a fixed clock for the runtime's tests, and the
// checks most of them share.

#include <gtest/gtest.h>

#include <functional>

#include "machine/dos/dos.h"
#include "machine/dos/processes.h"
#include "machine/dos/programs.h"
#include "machine/machine.h"
#include "machine/testing/headless_machine.h"
#include "machine/testing/lambda_program.h"
#include "runtime/runtime.h"

namespace txpc::runtime::testing {

inline machine::MachineConfig FixedClockConfig() {
  machine::MachineConfig config;
  config.clockStartLocalUs = int64_t{1'700'000'000} * 1'000'000;  // 2023-11-14 22:13:20
  return config;
}

// Reads a register through its index and data ports, as a program would.
inline uint8_t ReadIndexed(machine::Machine& machine, uint16_t indexPort, uint8_t index) {
  machine.Out8(indexPort, index);
  return machine.In8(static_cast<uint16_t>(indexPort + 1));
}

// The state every runtime statement leaves behind for the toolkit.
inline void ExpectDefaultVgaRegisters(machine::Machine& machine) {
  EXPECT_EQ(ReadIndexed(machine, 0x3C4, 2), 0x0F) << "map mask";
  EXPECT_EQ(ReadIndexed(machine, 0x3CE, 1), 0x00) << "enable set/reset";
  EXPECT_EQ(ReadIndexed(machine, 0x3CE, 3), 0x00) << "function";
  EXPECT_EQ(ReadIndexed(machine, 0x3CE, 5) & 0x0B, 0x00) << "write and read mode";
  EXPECT_EQ(ReadIndexed(machine, 0x3CE, 7), 0x0F) << "colour don't care";
  EXPECT_EQ(ReadIndexed(machine, 0x3CE, 8), 0xFF) << "bit mask";
}

using machine::testing::LambdaProgram;
using machine::testing::RunAsProgram;

class RuntimeTest : public ::testing::Test {
 protected:
  // Runs body as the machine's program with a fresh runtime.
  void RunProgram(const std::function<void(Runtime&)>& body) {
    pc_.Run([&](machine::Machine& machine) {
      Runtime runtime(machine);
      body(runtime);
    });
  }
  void RunGraphics(const std::function<void(Runtime&)>& body) {
    RunProgram([&](Runtime& runtime) {
      runtime.Screen().SetMode(machine::VideoMode::kGraphics640x480);
      body(runtime);
    });
  }

  machine::HeadlessMachine pc_{FixedClockConfig()};
};

}  // namespace txpc::runtime::testing
