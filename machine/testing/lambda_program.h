#pragma once
// A program whose body is the test's, and a run of one as a child of whatever
// runs now, so that its end (4Ch) has a boundary to unwind to.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "machine/dos/dos.h"
#include "machine/dos/processes.h"
#include "machine/dos/programs.h"
#include "machine/machine.h"

namespace txpc::machine::testing {

class LambdaProgram : public Program {
 public:
  explicit LambdaProgram(std::function<void(Machine&)> body) : body_(std::move(body)) {}
  void Run(Machine& machine) override { body_(machine); }

 private:
  std::function<void(Machine&)> body_;
};

// The status the body ended with.
inline ExitStatus RunAsProgram(Machine& machine, std::function<void(Machine&)> body) {
  auto status = machine.Dos().ProcessTable().Run([body] { return std::make_unique<LambdaProgram>(body); },
                                                 ExecRequest{.path = "C:\\TEST.EXE", .tail = ""});
  EXPECT_TRUE(status.Ok());
  return status.Ok() ? *status : ExitStatus{};
}

}  // namespace txpc::machine::testing
