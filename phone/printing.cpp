/*
 * Prints the current list file to a printer port, either as a paged list or as labels.
 * PrintDatabase reads the settings, waits for the printer, opens the printer and the list file,
 * and hands both to PrintList or PrintLabels in a PrintJob. These build their text with the print
 * layout functions and send it through PrintPiece, which deals with a printer that stops and with
 * Esc. False from PrintPiece means that the user gave up, and the callers then return at once so
 * that PrintDatabase can close both files.
 */
#include "phone/printing.h"

#include <cstdint>
#include <optional>
#include <string>

#include "editor/shared/printer.h"
#include "phone/print_layout.h"
#include "phone/record_files.h"
#include "phone/shared/telros_config.h"
#include "runtime/date_time.h"
#include "runtime/files.h"
#include "runtime/runtime.h"
#include "runtime/runtime_error.h"
#include "toolkit/colours.h"
#include "toolkit/edit_field.h"
#include "toolkit/gprint.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/screen_area.h"

namespace txpc::phone {
namespace {

constexpr int16_t kTestLabels = 2;

// One printing: the settings it uses and its two open files.
struct PrintJob {
  PhoneContext& ctx;
  int16_t port = 0;  // 1-4; 0 for a value that names no printer port
  // 0 means paper without pages: PrintList then makes no page breaks and puts one footer at the
  // very end.
  int16_t paperLength = 0;
  int16_t labelHeight = 0;
  int printer = 0;
  int list = 0;
};

void Print(PhoneContext& ctx, std::string_view text, int16_t x, int16_t y, int16_t style, int16_t colour,
           int16_t pitch, int16_t emboss = 0) {
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, x, y, style, colour, pitch, 0, emboss);
}

void DrawRedPanel(PhoneContext& ctx) {
  toolkit::DrawBox3D(ctx, 130, 140, 480, 195, 12, toolkit::kDarkGrey, 4, toolkit::kBlack, -1);
}

void DrawWaitPanel(PhoneContext& ctx) {
  DrawRedPanel(ctx);
  Print(ctx, "Printer is not ready !!", 180, 155, toolkit::kStyleShadowed, toolkit::kYellow, 11);
  Print(ctx, "Correct problem or press (ESC) to abort.", 146, 175, toolkit::kStyleShadowed, toolkit::kYellow,
        8);
}

void DrawPrintingPanel(PhoneContext& ctx) {
  DrawRedPanel(ctx);
  Print(ctx, "Printing.  Please Wait !!", 170, 155, toolkit::kStyleShadowed, toolkit::kYellow, 11);
  Print(ctx, "Press (ESC) to abort.", 210, 175, toolkit::kStyleShadowed, toolkit::kYellow, 9);
}

// Port 0 counts as not ready and is never passed to the printer test. A setting that names no port
// thus keeps the wait panel up until Esc.
bool Ready(PrintJob& job) { return job.port != 0 && editor::PrinterReady(job.ctx, job.port) != 0; }

bool EscWaiting(PhoneContext& ctx) { return toolkit::PollKeyCode(ctx) == toolkit::kKeyEsc; }

// The wait panel until the printer is ready (true) or Esc is pressed.
bool WaitForPrinter(PrintJob& job) {
  DrawWaitPanel(job.ctx);
  for (;;) {
    // Esc is looked at before the printer, so a waiting Esc ends the job even when the printer has
    // just become ready.
    if (EscWaiting(job.ctx)) return false;
    if (Ready(job)) return true;
  }
}

// The errors that the user can cure at the printer and that lead to another try. Any other error
// is passed on by the callers.
bool PrinterFault(const runtime::RuntimeError& error) {
  return error == runtime::ErrorNumber::kDeviceTimeout || error == runtime::ErrorNumber::kDeviceFault ||
         error == runtime::ErrorNumber::kOutOfPaper || error == runtime::ErrorNumber::kDeviceIoError;
}

void SendLines(PrintJob& job, const PrintLines& lines) {
  for (const std::string& line : lines) job.ctx.rt.Files().PrintLine(job.printer, line);
}

// Prints the lines, after a test of the printer when testFirst; a printer
// that is not ready or fails on the way brings the wait panel, and the lines
// are printed again whole once it is ready. False when Esc ends the printing.
bool PrintPiece(PrintJob& job, const PrintLines& lines, bool testFirst = true) {
  // The wait's own test stands for the next one.
  bool ready = !testFirst || Ready(job);
  // Each round either sends the whole piece or falls through to the wait panel. The loop ends by
  // success, by Esc, or by an error that is not a printer fault.
  for (;;) {
    if (ready) {
      // Pieces sent with testFirst false skip this look at the keyboard. Once they fail, Esc still
      // works through the wait panel.
      if (testFirst && EscWaiting(job.ctx)) return false;
      try {
        SendLines(job, lines);
        return true;
      } catch (const runtime::RuntimeError& error) {
        if (!PrinterFault(error)) throw;
      }
    }
    if (!WaitForPrinter(job)) return false;
    // The wait panel covers the same area, so the printing panel has to be drawn again before the
    // next try.
    DrawPrintingPanel(job.ctx);
    ready = true;
  }
}

// The list's header names the list the printed one came from: the queried
// database for the query result, the clipboard's source for the clipboard.
std::string SourceName(const ListState& list) {
  return list.listMode == kQueryList ? list.querySourceName : list.clipboardSourceName;
}

// Counts the lines on the current page as it goes, starting with the header's 4 and adding 7 for
// each record. Esc leaves without a last footer.
void PrintList(PrintJob& job) {
  PhoneContext& ctx = job.ctx;
  DrawPrintingPanel(ctx);
  const PrintLines header = ListHeader(SourceName(ctx.list), runtime::Date(ctx.machine));
  int16_t printedLines = kHeaderLines;
  int16_t pageNumber = 1;
  // No test is needed here, as PrintDatabase has just waited for the printer.
  if (!PrintPiece(job, header, false)) return;
  const int16_t total = RecordsIn(ctx.rt, job.list);
  for (int16_t i = 1; i <= total; ++i) {
    if (EscWaiting(ctx)) return;
    const PhoneRecord record = ReadRecord(ctx.rt, job.list, i);
    // A record needs 7 lines and the footer at least 3, hence the 10. With 66 lines a record may
    // start while the count is at most 56: after seven records it is 53 and the eighth still fits,
    // after eight it is 60 and the page ends.
    if (job.paperLength != 0 && printedLines > job.paperLength - 10) {
      PrintLines pageBreak = PageFooter(printedLines, job.paperLength, pageNumber);
      // The footer and the next page's header go out as one piece, so a second try repeats them
      // together. The page number and line count change only once both are printed.
      pageBreak.insert(pageBreak.end(), header.begin(), header.end());
      if (!PrintPiece(job, pageBreak, false)) return;
      ++pageNumber;
      printedLines = kHeaderLines;
    }
    if (!PrintPiece(job, RecordPrintLines(record))) return;
    printedLines = static_cast<int16_t>(printedLines + kRecordLines);
  }
  // Closes the last page. A list without records still gets its header and this footer.
  PrintPiece(job, PageFooter(printedLines, job.paperLength, pageNumber), false);
}

// One button of the question panels: where it is, how it looks and which key gives the same
// answer. The address of the table entry serves as the answer, so the entries must outlive the
// question.
struct AnswerButton {
  toolkit::ScreenArea area;
  std::string_view text;
  int16_t textX = 0;
  int16_t light = 0;
  int16_t face = 0;
  int16_t key = 0;  // the upper-case letter or Esc
};
constexpr AnswerButton kYesButton{{355, 145, 395, 190}, "Yes", 362, 10, 2, 'Y'};
constexpr AnswerButton kNoButton{{395, 145, 435, 190}, "No", 407, 13, 5, 'N'};
constexpr AnswerButton kEscButton{{435, 145, 475, 190}, "Esc", 442, 12, 4, toolkit::kKeyEsc};
constexpr const AnswerButton* kAnswerButtons[] = {&kYesButton, &kNoButton, &kEscButton};

void DrawAnswerButton(PhoneContext& ctx, const AnswerButton& b, bool pressed) {
  const toolkit::ScreenArea& a = b.area;
  // The pressed look swaps the light and dark edges and redraws the bevel only, so the text drawn
  // earlier is left alone.
  if (pressed) {
    toolkit::DrawBox3D(ctx, a.x1, a.y1, a.x2, a.y2, toolkit::kDarkGrey, b.light, b.face, b.face,
                       toolkit::kBevelOnly);
    return;
  }
  toolkit::DrawBox3D(ctx, a.x1, a.y1, a.x2, a.y2, b.light, toolkit::kDarkGrey, b.face, b.face, -1);
  Print(ctx, b.text, b.textX, 159, toolkit::kStyleShadowedTall, b.light, 9, 1);
}

void DrawQuestionPanel(PhoneContext& ctx) {
  toolkit::DrawBox3D(ctx, 130, 140, 480, 195, toolkit::kWhite, toolkit::kDarkGrey, toolkit::kLightGrey,
                     toolkit::kBlack, -1);
}

// Y, N or Esc by key or by a click on its button.
const AnswerButton& WaitAnswer(PhoneContext& ctx) {
  for (;;) {
    const int16_t key = toolkit::PollKeyCode(ctx);
    for (const AnswerButton* b : kAnswerButtons) {
      // A lower-case letter lies 32 above its capital, so y answers like Y. Esc is left out of
      // this because its code plus 32 would belong to some other key.
      if (key == b->key || (b->key != toolkit::kKeyEsc && key == b->key + ('a' - 'A'))) return *b;
    }
    const toolkit::MouseState mouse = toolkit::MouseGetState(ctx);
    if (mouse.buttons != 1) continue;
    for (const AnswerButton* b : kAnswerButtons) {
      if (b->area.HoldsStrictly(mouse.x, mouse.y)) return *b;
    }
  }
}

// "Print Test Labels ?" until No (true) or Esc (false); Yes prints two test
// labels when the printer is ready.
bool AskTestLabels(PrintJob& job) {
  PhoneContext& ctx = job.ctx;
  // Each Yes comes back to the question, so test labels can be repeated until they sit right on
  // the paper.
  for (;;) {
    DrawQuestionPanel(ctx);
    Print(ctx, "Print Test Labels ?", 150, 159, toolkit::kStyleShadowedTall, toolkit::kWhite, 10);
    for (const AnswerButton* b : kAnswerButtons) DrawAnswerButton(ctx, *b, false);
    toolkit::MouseShow(ctx);
    const AnswerButton& answer = WaitAnswer(ctx);
    toolkit::MouseHide(ctx);
    DrawAnswerButton(ctx, answer, true);
    // Without this wait a button still held down would be taken as the answer to the next question
    // as well.
    toolkit::WaitMouseRelease(ctx);
    if (answer.key == 'N') return true;
    if (answer.key == toolkit::kKeyEsc) return false;
    // There is no wait panel here: with a printer that is not ready the question simply appears
    // again, and Esc or No remain open.
    if (!Ready(job)) continue;
    try {
      for (int i = 0; i < kTestLabels; ++i) SendLines(job, TestLabelLines(job.labelHeight));
    } catch (const runtime::RuntimeError& error) {
      // A printer fault during the test labels also leads back to the question, without printing
      // the rest.
      if (!PrinterFault(error)) throw;
    }
  }
}

// The labels a record gets, or nothing when the count is left by Esc or with
// the pointer on the Esc button.
std::optional<int16_t> AskLabelCount(PhoneContext& ctx) {
  DrawQuestionPanel(ctx);
  DrawAnswerButton(ctx, kEscButton, false);
  Print(ctx, "Number of Labels Per Record:", 139, 163, toolkit::kStyleShadowed, toolkit::kWhite, 9);
  toolkit::DrawSunkenBox(ctx, 390, 158, 426, 178);
  // One label per record is offered and can be accepted as it stands.
  std::string text = "1";
  int16_t key = 0;
  toolkit::EditField(ctx, text, 1, 4, 4, toolkit::kFilterInteger, key, 11, 50, toolkit::kBlue,
                     toolkit::kLightGrey, toolkit::kBlack, toolkit::kLightGrey);
  const toolkit::MouseState mouse = toolkit::MouseGetState(ctx);
  if (key == toolkit::kKeyEsc || kEscButton.area.HoldsStrictly(mouse.x, mouse.y)) return std::nullopt;
  return LeadingInteger(text);
}

// Lets the user line up the labels first, then asks for the count, then prints. Esc at either
// question ends the job before any record is read.
void PrintLabels(PrintJob& job) {
  PhoneContext& ctx = job.ctx;
  if (!AskTestLabels(job)) return;
  const std::optional<int16_t> perRecord = AskLabelCount(ctx);
  if (!perRecord) return;
  DrawPrintingPanel(ctx);
  const int16_t total = RecordsIn(ctx.rt, job.list);
  for (int16_t i = 1; i <= total; ++i) {
    const PhoneRecord record = ReadRecord(ctx.rt, job.list, i);
    // All labels of a record follow one another before the next record is read. A count of 0 or
    // less prints nothing.
    for (int16_t n = 1; n <= *perRecord; ++n) {
      if (EscWaiting(ctx)) return;
      if (!PrintPiece(job, LabelPrintLines(record, job.labelHeight))) return;
    }
  }
}

}  // namespace

void PrintDatabase(PhoneContext& ctx, std::string_view mode) {
  const TelrosConfig config = ReadTelrosConfig(ctx);
  const int16_t port = LeadingInteger(config[kPrinterPort]);
  // Anything outside 1 to 4 becomes 0, the value that Ready refuses.
  PrintJob job{ctx, static_cast<int16_t>(port >= 1 && port <= 4 ? port : 0),
               LeadingInteger(config[kPaperLength]), LeadingInteger(config[kLabelHeight])};
  // The port is opened only after this wait, so giving up here leaves no file to close.
  const bool ready = WaitForPrinter(job);
  // Drops keys typed during the wait, so that they neither stop the printing nor answer its first
  // question.
  toolkit::ClearKeyBuffer(ctx);
  if (!ready) return;
  runtime::Files& files = ctx.rt.Files();
  job.printer = files.FreeFile();
  // The printer is opened before OpenRecordFile asks for a free number, because a number counts as
  // taken only once its file is open.
  files.Open("LPT" + std::to_string(job.port), runtime::FileMode::kOutput, job.printer);
  job.list = OpenRecordFile(ctx.rt, ctx.list.listFileName);
  if (mode == "P") PrintList(job);
  if (mode == "L") PrintLabels(job);
  // Keys pressed while printing must not act on the list afterwards.
  toolkit::ClearKeyBuffer(ctx);
  files.Close(job.list);
  files.Close(job.printer);
}

}  // namespace txpc::phone
