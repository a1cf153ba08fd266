#include "host/txpc.h"
#include "standins/standins.h"
#include "util/file_utility.h"
#include "viewer/text_viewer.h"

// The programs txpc installs; each program folder adds its registration here
// as it lands.
int main(int argc, char** argv) {
  return txpc::RunTxpc(argc, argv, [](txpc::ProgramRegistry& registry) {
    txpc::standins::RegisterStandins(registry);
    txpc::util::RegisterFileUtility(registry);
    txpc::viewer::RegisterTextViewer(registry);
  });
}
