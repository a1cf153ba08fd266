#include "host/testing/input_log_program.h"
#include "host/txpc.h"
#include "standins/standins.h"

// txpc with the stand-ins and INPUTLOG installed, for the tests that run the
// real program (the window under Xvfb).
int main(int argc, char** argv) {
  return txpc::host::RunTxpc(argc, argv, [](txpc::machine::ProgramRegistry& registry) {
    txpc::standins::RegisterStandins(registry);
    txpc::host::InstallInputLog(registry);
  });
}
