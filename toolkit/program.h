#pragma once
// One running program of the suite and the one way to start it. Every program
// is a main routine over a ProgramContext: the machine it runs on, its
// toolkit and its runtime, made fresh for each start and given to every
// toolkit routine as its first argument. A program's own context derives from
// it and adds the program's state. RegisterProgram enters the routine under
// its DOS name; each start builds the runtime, then the toolkit inside it, and
// runs the routine there, so that a toolkit without memory ends the program
// with the runtime's "Out of memory" and the end routines run on every way out.

#include <functional>
#include <string_view>

namespace txpc::machine {
class Machine;
class ProgramRegistry;
}  // namespace txpc::machine

namespace txpc::runtime {
class Runtime;
}  // namespace txpc::runtime

namespace txpc::toolkit {

class Toolkit;

struct ProgramContext {
  machine::Machine& machine;
  Toolkit& kit;
  runtime::Runtime& rt;
};

using ProgramMain = std::function<void(ProgramContext&)>;

// A second registration of a name replaces the first.
void RegisterProgram(machine::ProgramRegistry& registry, std::string_view name, ProgramMain main);

}  // namespace txpc::toolkit
