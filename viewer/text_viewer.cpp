/*
 * Runs the viewer as a loop around ViewTextFile, which tells through printRequest whether it came
 * back to print or to end. To print, a box is drawn over the page, the file is opened anew and
 * sent to LPT1 line by line, and the next round redraws the frame and starts the paging viewer
 * again. One ViewerContext serves the whole run, carrying the detected video state and the DOS
 * error number from step to step.
 */
#include "viewer/text_viewer.h"

#include <memory>
#include <string>
#include <string_view>

#include "editor/shared/printer.h"
#include "machine/machine.h"
#include "runtime/keyboard.h"
#include "toolkit/dos_block.h"
#include "toolkit/dos_call.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/strings.h"
#include "viewer/handle_io.h"
#include "viewer/paging_viewer.h"
#include "viewer/text_screen.h"

namespace txpc::viewer {
namespace {

constexpr int16_t kPrinterPort = 1;  // LPT1
constexpr int16_t kPageWidth = 80;
constexpr int16_t kPageRows = 23;
constexpr int16_t kPageColour = 3;
constexpr int16_t kBoxAttribute = 3;
constexpr int16_t kMessageAttribute = 7;
constexpr int16_t kNothingRead = 62;

constexpr std::string_view kKeyLine =
    "ESC  Ctrl-Left  Left  Right  Up  Dn  PgUp  PgDn  Home  End              (P)rint ";

struct PrintMessage {
  std::string_view first;
  std::string_view second;
};
// The texts are padded with blanks to fit the box's 30 inner columns, so the not-ready message
// covers the printing message completely.
constexpr PrintMessage kPrinting{"  Printing.   Please Wait !!  ", "     Press (Esc) to Stop.    "};
constexpr PrintMessage kNotReady{"    Printer is not ready.    ", "  Press <ANY-KEY> to Return. "};

void PrintAt(ViewerContext& ctx, int row, int column, std::string_view text, int16_t attribute) {
  // PrintAtCursor starts at the cursor and leaves it there, so each piece of text needs its own
  // Locate first.
  ctx.rt.Screen().Locate(row, column);
  PrintAtCursor(ctx, ctx.video, text, attribute);
}

// Row 1: the file's name, then the title over it from column 55; row 25: the keys.
void DrawTitleAndKeys(ViewerContext& ctx, std::string_view viewFileName) {
  PrintAt(ctx, 1, 1, std::string(80, ' '), MakeAttr(7, 1));
  PrintAt(ctx, 1, 2, "Viewing: ", MakeAttr(4, 1));
  // The name has columns 11 to 54, 44 characters, to itself. The title has to be written after it
  // to stay readable over a longer name.
  PrintAt(ctx, 1, 11, viewFileName, MakeAttr(12, 1));
  PrintAt(ctx, 1, 55, "Talvex", MakeAttr(11, 1));
  PrintAt(ctx, 1, 61, " SHELL", MakeAttr(15, 1));
  PrintAt(ctx, 1, 67, " (tm) ", MakeAttr(7, 1));
  PrintAt(ctx, 25, 1, kKeyLine, MakeAttr(12, 1));
  ctx.rt.Screen().Locate(1, 1);
}

void ShowPrintMessage(ViewerContext& ctx, const PrintMessage& message) {
  PrintAt(ctx, 18, 26, message.first, kMessageAttribute);
  PrintAt(ctx, 19, 26, message.second, kMessageAttribute);
}

enum class PrintEnd { kDone, kPrinterStopped };

// Every line of the file with CR LF to the printer, until the end, Esc, or a
// printer that stops taking characters.
PrintEnd PrintFile(ViewerContext& ctx, std::string_view viewFileName) {
  machine::Machine& pc = ctx.machine;
  const toolkit::DosBlock block(pc, kReadBufferBytes);
  // No memory block and a file that fails to open both give kDone, so PrintRequested returns to
  // the viewer without a message.
  if (!block.At()) return PrintEnd::kDone;
  const toolkit::MachineBuffer buffer{*block.At(), kReadBufferBytes};
  int16_t handle = kNoHandle;
  OpenFile(ctx, toolkit::StripBlanks(viewFileName), handle);
  if (toolkit::DosErrorPending(ctx)) return PrintEnd::kDone;
  PrintEnd end = PrintEnd::kDone;
  for (;;) {
    std::string line;
    if (!ReadJoinedLine(ctx, handle, buffer, 0, line)) break;
    const int16_t error = toolkit::DosErrorNumber(ctx);
    // Ends the loop only when the read brought no text. A last line that arrives together with an
    // error is still printed, and the error test at the bottom then ends the loop.
    if (error == kNothingRead && line.empty()) break;
    int16_t result = 0;
    editor::PrintString(ctx, kPrinterPort, line + "\r\n", result);
    // Only -1 counts as success; any other result ends the printing and leads to the not-ready
    // message.
    if (result != -1) {
      end = PrintEnd::kPrinterStopped;
      break;
    }
    // Esc is looked for once a line, so the line in hand is sent whole before printing stops.
    if (toolkit::PollKeyCode(ctx) == toolkit::kKeyEsc || error != 0) break;
  }
  CloseHandle(ctx, handle);
  return end;
}

// The print request: the box, then printing or the not-ready message and a key.
void PrintRequested(ViewerContext& ctx, std::string_view viewFileName) {
  DrawPrintBox(ctx, kBoxAttribute);
  if (editor::PrinterReady(ctx, kPrinterPort) != 0) {
    ShowPrintMessage(ctx, kPrinting);
    if (PrintFile(ctx, viewFileName) == PrintEnd::kDone) return;
  }
  // Reached both by a printer that was not ready at the start and by one that stopped midway.
  ShowPrintMessage(ctx, kNotReady);
  runtime::WaitKey(ctx.machine);
}

// The text cursor's shape as the viewer found it, put back on every way out
// (the viewer hides the cursor while it pages), so the prompt after it has one.
class KeptCursorShape {
 public:
  explicit KeptCursorShape(machine::Machine& pc) : pc_(pc) {
    machine::Regs regs;
    regs.ax = 0x0300;  // INT 10h AH=03h: cursor of page 0, CX its shape
    pc_.Int(0x10, regs);
    shape_ = regs.cx;
  }
  ~KeptCursorShape() {
    machine::Regs regs;
    regs.ax = 0x0100;  // INT 10h AH=01h: cursor shape
    regs.cx = shape_;
    pc_.Int(0x10, regs);
  }
  KeptCursorShape(const KeptCursorShape&) = delete;
  KeptCursorShape& operator=(const KeptCursorShape&) = delete;

 private:
  machine::Machine& pc_;
  uint16_t shape_ = 0;
};

}  // namespace

void DrawPrintBox(ViewerContext& ctx, int16_t attribute) {
  // With a side piece at each end a row is 32 cells wide, columns 25 to 56.
  const std::string across(30, '\xCD');
  const std::string blanks(30, ' ');
  PrintAt(ctx, 17, 25, "\xC9" + across + "\xBB", attribute);
  PrintAt(ctx, 18, 25, "\xBA" + blanks + "\xBA", attribute);
  PrintAt(ctx, 19, 25, "\xBA" + blanks + "\xBA", attribute);
  PrintAt(ctx, 20, 25, "\xC8" + across + "\xBC", attribute);
}

void TextViewerMain(ViewerContext& ctx) {
  const std::string viewFileName = ctx.rt.CommandTail();
  runtime::Screen& text = ctx.rt.Screen();
  text.SetMode(machine::VideoMode::kText80x25);
  // Has to follow SetMode, because setting a mode resets the cursor shape. As a local it restores
  // the shape when the function returns, after the final Cls.
  const KeptCursorShape cursor(ctx.machine);
  const int16_t mousePresent = toolkit::MouseReset(ctx) ? -1 : 0;
  if (mousePresent != 0) {
    toolkit::MouseSetTextCursor(ctx, -2, -2);
    MouseTextWindow(ctx, ctx.video, 1, 1, 25, 80);
  }
  text.Cls();
  for (;;) {
    // Set back each round, so that a request already served cannot start another print.
    int16_t printRequest = 0;
    DrawTitleAndKeys(ctx, viewFileName);
    ViewTextFile(ctx, viewFileName, kPageWidth, kPageRows, kPageColour, 0, 0, mousePresent, printRequest);
    if (printRequest == 0) break;
    PrintRequested(ctx, viewFileName);
  }
  // The colour is set before Cls so that the screen is cleared to grey on black for the prompt.
  text.Color(7, 0);
  text.Cls();
}

void RegisterTextViewer(machine::ProgramRegistry& registry) {
  toolkit::RegisterProgram(registry, kTextViewerName, [](toolkit::ProgramContext& program) {
    // A new context for each start means adapterType begins at 0 and the adapter is detected
    // afresh.
    ViewerContext ctx{program};
    TextViewerMain(ctx);
  });
}

}  // namespace txpc::viewer
