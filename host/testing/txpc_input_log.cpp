#include "host/testing/input_log_program.h"
#include "host/txpc.h"

// txpc with INPUTLOG installed, for the tests that run the real program
// (the window under Xvfb).
int main(int argc, char** argv) {
  return txpc::RunTxpc(argc, argv, [](txpc::ProgramRegistry& registry) { txpc::InstallInputLog(registry); });
}
