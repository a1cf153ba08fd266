// MORE: standard input paged to the screen.

#include "machine/machine.h"
#include "standins/dos_api.h"
#include "standins/outside/console_pager.h"
#include "standins/outside/outside_programs.h"

namespace txpc::standins {
namespace {

constexpr size_t kReadChunk = 4096;
constexpr char kEndOfFile = '\x1a';

}  // namespace

// Hands the pager whole lines only and keeps an unfinished one for the next chunk: after "ab\ncd",
// "ab" is shown and "cd" waits. Input ends at the first end-of-file character or when a read fails
// or brings nothing; a last line without a line end is still shown.
void MoreProgram::Run(machine::Machine& machine) {
  DosApi dos(machine);
  ConsolePager pager(dos, true);
  std::string pending;
  while (true) {
    const auto chunk = dos.Read(kStdIn, kReadChunk);
    if (!chunk || chunk->empty()) break;
    pending += *chunk;
    const size_t cut = pending.find(kEndOfFile);
    const bool ended = cut != std::string::npos;
    if (ended) pending.erase(cut);
    const size_t last = pending.rfind('\n');
    if (last != std::string::npos) {
      pager.Text(std::string_view(pending).substr(0, last + 1));
      pending.erase(0, last + 1);
    }
    if (ended) break;
  }
  if (!pending.empty()) pager.Text(pending);
}

}  // namespace txpc::standins
