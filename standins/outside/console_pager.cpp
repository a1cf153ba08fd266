/*
 * Writes lines to standard output and, when paging is on, waits for a key between full pages. Text
 * cuts a block into lines for Line, which counts those shown since the last pause.
 */
#include "standins/outside/console_pager.h"

#include <string>

#include "machine/machine.h"
#include "machine/regs.h"

namespace txpc::standins {
namespace {

constexpr std::string_view kMorePrompt = "-- More --";

void WaitForKey(machine::Machine& machine) {
  machine::Regs regs;
  regs.ax = 0x0000;  // INT 16h AH=00h: wait for a key and take it
  machine.Int(0x16, regs);
}

}  // namespace

void ConsolePager::Line(std::string_view text) {
  // Checked before a line is written, so output that exactly fills a page ends without a prompt.
  if (paging_ && linesShown_ == kLinesPerPage) {
    (void)dos_.Write(kStdOut, kMorePrompt);
    WaitForKey(dos_.Host());
    (void)dos_.Write(kStdOut, "\r" + std::string(kMorePrompt.size(), ' ') + "\r");
    linesShown_ = 0;
  }
  (void)dos_.Write(kStdOut, std::string(text) + "\r\n");
  ++linesShown_;
}

void ConsolePager::Text(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    Line(line);
    // Steps over the line feed: "a\r\n" gives one line, with no empty one after it.
    start = end + 1;
  }
}

}  // namespace txpc::standins
