/*
 * Hands the command line to RunTxpc together with a callback that fills the program registry, and
 * returns its result as the process's exit code.
 */
#include "dialler/dialler.h"
#include "editor/word_processor.h"
#include "host/txpc.h"
#include "iconutil/icon_utility.h"
#include "phone/phone_book.h"
#include "standins/standins.h"
#include "util/file_utility.h"
#include "viewer/text_viewer.h"

// The programs txpc installs; each program folder adds its registration here
// as it lands.
int main(int argc, char** argv) {
  // The list of programs stays here, so RunTxpc needs no knowledge of the program folders.
  return txpc::host::RunTxpc(argc, argv, [](txpc::machine::ProgramRegistry& registry) {
    txpc::standins::RegisterStandins(registry);
    txpc::util::RegisterFileUtility(registry);
    txpc::viewer::RegisterTextViewer(registry);
    txpc::phone::RegisterPhoneBook(registry);
    txpc::iconutil::RegisterIconUtility(registry);
    txpc::dialler::RegisterDialler(registry);
    txpc::editor::RegisterWordProcessor(registry);
  });
}
