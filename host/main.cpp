#include "host/txpc.h"

// The programs txpc installs; each program folder adds its registration here
// as it lands.
int main(int argc, char** argv) {
  return txpc::RunTxpc(argc, argv, [](txpc::ProgramRegistry&) {});
}
