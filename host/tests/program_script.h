#pragma once
// A program of the test's own driven by a script through the headless front
// end: C: is a host directory with the program's marker in its root, the
// clock starts at 0 and the stand-ins are registered beside the program.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/headless.h"
#include "host/session.h"
#include "machine/dos/programs.h"
#include "machine/machine.h"
#include "machine/testing/dos_test_support.h"
#include "standins/standins.h"

namespace txpc::host {

struct ScriptOutcome {
  int exitCode = -1;
  std::string error;
};

inline ScriptOutcome RunProgramScript(const std::filesystem::path& c, const std::string& name,
                                      const machine::ProgramFactory& factory, const std::string& scriptText) {
  std::ofstream(c / (name + ".EXE"), std::ios::binary) << machine::ProgramMarker(name);
  const machine::MachineConfig config = machine::testing::ConfigWithDriveC(c);
  RunPlan plan;
  plan.command = name;
  plan.script = *ParseScript(scriptText, "test");
  plan.maxTimeUs = 30'000'000;
  HeadlessFrontEnd frontEnd;
  Session session(config, plan, frontEnd, [&](machine::ProgramRegistry& registry) {
    standins::RegisterStandins(registry);
    registry.Register(name, factory);
  });
  const int exitCode = session.Run();
  return {exitCode, session.ErrorText()};
}

}  // namespace txpc::host
