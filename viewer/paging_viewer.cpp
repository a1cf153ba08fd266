/*
 * Shows a text file page by page while building an index of line starts, so that a move to an
 * indexed line is one seek. ViewTextFile allocates the read buffer and runs the viewer: the first
 * page is read, then a loop extends the index by one line per pass, polls keyboard and mouse, acts
 * and redraws. The page rows, the index and the DOS file position are shared by the movement
 * methods, so the position must be set before each read. Lack of text storage is thrown as
 * TextStorageShort and ends the view.
 */
#include "viewer/paging_viewer.h"

#include <array>
#include <span>
#include <vector>

#include "editor/shared/string_arrays.h"
#include "machine/machine.h"
#include "toolkit/dos_block.h"
#include "toolkit/dos_call.h"
#include "toolkit/key_codes.h"
#include "toolkit/keyboard_timer.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/strings.h"
#include "viewer/handle_io.h"
#include "viewer/text_screen.h"

namespace txpc::viewer {
namespace {

using editor::LenOf;
using editor::MaxInt;

constexpr int16_t kTabWidth = 8;
constexpr int16_t kLineContinues = 83;
constexpr int16_t kKeyLineRow = 25;

// The key line's words as the columns a left click on row 25 turns into keys.
struct KeyLineSpot {
  int16_t firstColumn;
  int16_t lastColumn;
  int16_t key;
  bool print;
};
// The column ranges do not overlap, so a click matches one spot at most; columns 60 to 71 belong
// to none.
constexpr std::array<KeyLineSpot, 11> kKeyLineSpots{{
    {1, 4, toolkit::kKeyEsc, false},
    {5, 15, toolkit::kKeyCtrlLeft, false},
    {16, 21, toolkit::kKeyLeft, false},
    {22, 28, toolkit::kKeyRight, false},
    {29, 32, toolkit::kKeyUp, false},
    {33, 36, toolkit::kKeyDown, false},
    {37, 42, toolkit::kKeyPgUp, false},
    {43, 48, toolkit::kKeyPgDn, false},
    {49, 54, toolkit::kKeyHome, false},
    {55, 59, toolkit::kKeyEnd, false},
    {72, 80, toolkit::kKeyEsc, true},
}};

// Leaves ViewTextFile at once when a line does not fit into the text storage
// or into a 16-bit length.
struct TextStorageShort {};

class PagingViewer {
 public:
  PagingViewer(ViewerContext& ctx, toolkit::MachineBuffer buffer, int16_t width, int16_t rows, int16_t filter,
               bool mouse)
      : ctx_(ctx),
        buffer_(buffer),
        width_(width),
        rows_(rows),
        filter_(filter),
        mouse_(mouse),
        page_(static_cast<size_t>(rows) + 1),
        index_(static_cast<size_t>(kIndexEntries) + 1) {}

  // Opens the file and fills the first page; false when the file cannot be opened.
  bool Start(std::string_view name);
  // The key loop, until Esc.
  void Run(int16_t& printRequest);
  void Leave();

 private:
  int16_t NextKey(int16_t& printRequest);
  void Display();
  void Act(int16_t key);
  void ReadAhead();
  void Down();
  void Up();
  void PageDown();
  void PageUp();
  void Home();
  void End();
  void ReadRowsInTurn();

  // Reads the line at the file position into row; the read's error number.
  int16_t ReadRow(std::string& row);
  // Index entry n + 1 := 1 plus the position of the next line; then the row is prepared.
  void Index(int16_t n, std::string& row);
  void Prepare(std::string& row);
  void SeekLine(int16_t n);
  bool TextAt(int16_t n);
  size_t PageBytes() const;

  ViewerContext& ctx_;
  toolkit::MachineBuffer buffer_;
  int16_t width_;
  int16_t rows_;
  int16_t filter_;
  bool mouse_;
  int16_t handle_ = kNoHandle;
  std::vector<std::string> page_;  // rows 1 to rows_
  // An entry holds the line's file position plus 1, so 0 marks one not yet written.
  std::vector<int32_t> index_;     // entries 1 to kIndexEntries
  // Number of the line below the bottom row; a full page shows lines lineAfterPage_ - rows_ to
  // lineAfterPage_ - 1.
  int16_t lineAfterPage_ = 0;
  // The line ReadAhead reads next; its start is already in the index.
  int16_t lastRead_ = 0;
  bool indexComplete_ = false;
  int16_t firstShownColumn_ = 1;
  // Longest prepared line so far, including lines only read ahead; it limits scrolling to the
  // right.
  int16_t longest_ = 0;
  int16_t pageAttribute_ = MakeAttr(0, 3);
  int top_ = 1;
  int left_ = 1;
};

bool PagingViewer::Start(std::string_view name) {
  runtime::Screen& text = ctx_.rt.Screen();
  // The caller's cursor place is saved first, because Display prints each page from the row below
  // it.
  top_ = text.CsrLin();
  left_ = text.Pos();
  text.Locate({}, {}, false);
  std::string fileName = toolkit::StripBlanks(name);
  toolkit::UpperCaseInPlace(fileName);
  OpenFile(ctx_, fileName, handle_);
  if (toolkit::DosErrorPending(ctx_)) return false;
  index_[1] = 1;
  int16_t n = 1;
  for (int16_t error = 0; n <= rows_ && error == 0; ++n) {
    // The error must be taken before Index runs, since HandlePosition clears dosErrorNumber.
    error = ReadRow(page_[static_cast<size_t>(n)]);
    Index(n, page_[static_cast<size_t>(n)]);
  }
  lineAfterPage_ = lastRead_ = n;
  return true;
}

void PagingViewer::Run(int16_t& printRequest) {
  Display();
  for (;;) {
    // One line per pass keeps the keys answered while a long file is still being indexed.
    if (!indexComplete_) ReadAhead();
    const int16_t key = NextKey(printRequest);
    // Only Esc and the negative key codes get past this test; plain characters and an idle poll go
    // round again.
    if (key >= 0 && key != toolkit::kKeyEsc) continue;
    toolkit::WaitMouseRelease(ctx_);
    if (key == toolkit::kKeyEsc) return;
    Act(key);
    Display();
  }
}

int16_t PagingViewer::NextKey(int16_t& printRequest) {
  int16_t key = toolkit::PollKeyCode(ctx_);
  if (mouse_) {
    int16_t column = 0, row = 0, buttons = 0;
    MouseGetTextPos(ctx_, ctx_.video, column, row, buttons);
    // Only the left button alone counts, and a hit replaces the key polled above.
    if (buttons == 1 && row == kKeyLineRow) {
      for (const KeyLineSpot& spot : kKeyLineSpots) {
        if (column < spot.firstColumn || column > spot.lastColumn) continue;
        key = spot.key;
        if (spot.print) printRequest = 1;
      }
    }
  }
  if (key == 'P' || key == 'p') {
    key = toolkit::kKeyEsc;
    // Printing is asked for by leaving the viewer with the request set. It is not reset here, so
    // the caller must clear it beforehand.
    printRequest = 1;
  }
  return key;
}

void PagingViewer::Display() {
  ctx_.rt.Screen().Locate(top_ + 1, left_);
  FastPrintLines(ctx_, ctx_.video, std::span(page_).subspan(1), rows_, firstShownColumn_, width_,
                 pageAttribute_);
  toolkit::MouseShow(ctx_);
  toolkit::WaitMouseRelease(ctx_);
}

void PagingViewer::Act(int16_t key) {
  switch (key) {
    case toolkit::kKeyDown:
      return Down();
    case toolkit::kKeyUp:
      return Up();
    case toolkit::kKeyPgDn:
      return PageDown();
    case toolkit::kKeyPgUp:
      return PageUp();
    case toolkit::kKeyHome:
      return Home();
    case toolkit::kKeyEnd:
      return End();
    case toolkit::kKeyLeft:
      if (firstShownColumn_ > 1) --firstShownColumn_;
      return;
    case toolkit::kKeyRight:
      // With a longest line of 10, the first column can reach 11, where the page is blank.
      if (firstShownColumn_ <= longest_) ++firstShownColumn_;
      return;
    case toolkit::kKeyCtrlLeft:
      firstShownColumn_ = 1;
      return;
    default:
      return;  // any other extended key only redraws
  }
}

void PagingViewer::ReadAhead() {
  // TextAt leaves the file position at the start of the line, so ReadRow needs no seek of its own.
  if (lastRead_ < kIndexEntries && TextAt(lastRead_)) {
    std::string scratch;
    ReadRow(scratch);
    Index(lastRead_, scratch);
    ++lastRead_;
  } else {
    indexComplete_ = true;
  }
}

void PagingViewer::Down() {
  if (lineAfterPage_ >= kIndexEntries || !TextAt(lineAfterPage_)) return;
  editor::DeleteArrayItem(std::span(page_).subspan(1), static_cast<int16_t>(rows_ - 1));
  // Raised only to the line about to be read, although Index also stores the start of the one
  // after it; ReadAhead may therefore read this line once more.
  lastRead_ = MaxInt(lastRead_, lineAfterPage_);
  std::string& bottom = page_[static_cast<size_t>(rows_)];
  ReadRow(bottom);
  Index(lineAfterPage_, bottom);
  ++lineAfterPage_;
}

void PagingViewer::Up() {
  if (lineAfterPage_ - rows_ <= 1) return;
  --lineAfterPage_;
  SeekLine(static_cast<int16_t>(lineAfterPage_ - rows_));
  std::string scratch;
  ReadRow(scratch);
  Prepare(scratch);
  editor::InsertArrayItem(std::span(page_).subspan(1), scratch, static_cast<int16_t>(rows_ - 1));
}

void PagingViewer::PageDown() {
  if (!TextAt(lineAfterPage_)) return;
  for (int16_t row = 1; row <= rows_; ++row) {
    // Rows past the end keep their old text for the moment; the reload below then replaces the
    // whole page.
    if (lineAfterPage_ >= kIndexEntries || !TextAt(lineAfterPage_)) continue;
    ReadRow(page_[static_cast<size_t>(row)]);
    Index(lineAfterPage_, page_[static_cast<size_t>(row)]);
    ++lineAfterPage_;
  }
  if (lineAfterPage_ < kIndexEntries && TextAt(lineAfterPage_)) return;
  // The end came within this page: the last page is shown full, ending with the file's last line.
  lineAfterPage_ = static_cast<int16_t>(lineAfterPage_ - rows_);
  for (int16_t row = 1; row <= rows_; ++row) {
    SeekLine(lineAfterPage_);
    ReadRow(page_[static_cast<size_t>(row)]);
    Index(lineAfterPage_, page_[static_cast<size_t>(row)]);
    ++lineAfterPage_;
  }
}

void PagingViewer::PageUp() {
  lineAfterPage_ = static_cast<int16_t>(lineAfterPage_ - rows_);
  if (lineAfterPage_ - rows_ < 1) lineAfterPage_ = static_cast<int16_t>(rows_ + 1);
  SeekLine(static_cast<int16_t>(lineAfterPage_ - rows_));
  ReadRowsInTurn();
}

void PagingViewer::Home() {
  lineAfterPage_ = static_cast<int16_t>(rows_ + 1);
  SeekLine(1);
  ReadRowsInTurn();
  firstShownColumn_ = 1;
}

void PagingViewer::End() {
  // With no text below the page, the end is already on screen. Otherwise the rest of the index is
  // built first, without polling keys.
  if (!TextAt(lineAfterPage_)) return;
  while (!indexComplete_) ReadAhead();
  lineAfterPage_ = static_cast<int16_t>(lastRead_ - rows_);
  for (int16_t row = 1; row <= rows_; ++row) {
    SeekLine(lineAfterPage_);
    ReadRow(page_[static_cast<size_t>(row)]);
    Prepare(page_[static_cast<size_t>(row)]);
    ++lineAfterPage_;
  }
}

// Rows 1 to rows_ from the file position on, stopping at the end of the file.
void PagingViewer::ReadRowsInTurn() {
  for (int16_t row = 1; row <= rows_; ++row) {
    std::string& text = page_[static_cast<size_t>(row)];
    const int16_t error = ReadRow(text);
    Prepare(text);
    if (error != 0) return;
  }
}

int16_t PagingViewer::ReadRow(std::string& row) {
  // Cleared before PageBytes is counted, since the row is often part of the page and its old text
  // must not count as held.
  row.clear();
  if (!ReadJoinedLine(ctx_, handle_, buffer_, PageBytes(), row)) throw TextStorageShort{};
  return toolkit::DosErrorNumber(ctx_);
}

void PagingViewer::Index(int16_t n, std::string& row) {
  if (n < kIndexEntries) {
    // Must follow the read directly, while the position is still the start of line n + 1. A failed
    // HandlePosition gives -1 and so stores 0, the mark of an unwritten entry.
    index_[static_cast<size_t>(n) + 1] = HandlePosition(ctx_, handle_) + 1;
  }
  Prepare(row);
}

void PagingViewer::Prepare(std::string& row) {
  PrepareViewLine(row, filter_);
  // Checked after the tabs are expanded, because that can make a line up to eight times longer.
  // The limit has to hold before the length is taken as a 16-bit value.
  if (row.size() > kLongestLineChars) {
    toolkit::SetDosErrorNumber(ctx_, kTextStorageShort);
    throw TextStorageShort{};
  }
  longest_ = MaxInt(longest_, LenOf(row));
}

// Unsigned, as DOS takes it: an entry not yet written seeks far past the end and reads nothing.
void PagingViewer::SeekLine(int16_t n) {
  SeekHandle(ctx_, handle_, static_cast<uint32_t>(index_[static_cast<size_t>(n)] - 1));
}

bool PagingViewer::TextAt(int16_t n) {
  // The range check keeps SeekLine inside the index. As a side effect, the file position moves to
  // line n, even when the answer is false.
  if (n < 1 || n > kIndexEntries) return false;
  SeekLine(n);
  return AtEof(ctx_, handle_, buffer_) == 0;
}

size_t PagingViewer::PageBytes() const {
  size_t bytes = 0;
  for (const std::string& row : page_) bytes += row.size();
  return bytes;
}

void PagingViewer::Leave() {
  CloseHandle(ctx_, handle_);
  toolkit::MouseHide(ctx_);
}

}  // namespace

bool ReadJoinedLine(ViewerContext& ctx, int16_t handle, toolkit::MachineBuffer buffer, size_t heldBytes,
                    std::string& line) {
  do {
    // Checked before each piece, counting the page and the part already joined, so a very long
    // line stops with an error instead of running out of space midway.
    if (ctx.rt.FreeStringSpace() < heldBytes + line.size() + kTextStorageReserveBytes) {
      toolkit::SetDosErrorNumber(ctx, kTextStorageShort);
      return false;
    }
    // Pieces are joined while ReadLine reports a continued line. Another error also ends the loop
    // and returns true, so the caller must look at dosErrorNumber.
    line += ReadLine(ctx, handle, buffer);
  } while (toolkit::DosErrorNumber(ctx) == kLineContinues);
  return true;
}

std::string ExpandTabs(std::string_view line, int16_t tabWidth) {
  const int16_t tabs = CountMatches(line, "\t");
  if (tabs == 0) return std::string(line);
  std::string expanded;
  expanded.reserve(static_cast<size_t>((tabWidth - 1) * tabs) + line.size() + 1);
  for (const char ch : line) {
    if (ch != '\t') {
      expanded.push_back(ch);
      continue;
    }
    // Fills up to the next tab stop: after "ab" at width 8 a tab gives 6 blanks, and after 8
    // characters it gives 8, so a tab adds at least one.
    const size_t blanks = static_cast<size_t>(tabWidth - static_cast<int16_t>(expanded.size() % tabWidth));
    expanded.append(blanks, ' ');
  }
  return expanded;
}

void PrepareViewLine(std::string& line, int16_t filter) {
  if (line.empty()) return;
  // Tabs are expanded before the filter, which removes control characters and would otherwise take
  // them out without leaving blanks.
  line = ExpandTabs(line, kTabWidth);
  if (filter == 0) return;
  StripHighBits(line);
  ReplaceControlChars(line, "");
}

void ViewTextFile(ViewerContext& ctx, std::string_view viewFileName, int16_t width, int16_t rows,
                  int16_t /*colour*/, int16_t filter, int16_t /*mode*/, int16_t mousePresent,
                  int16_t& printRequest) {
  // Declared before the viewer, which keeps the block's address and reads through it until it is
  // gone.
  const toolkit::DosBlock readBuffer(ctx.machine, kReadBufferBytes);
  if (!readBuffer.At()) return toolkit::SetDosErrorNumber(ctx, kTextStorageShort);
  PagingViewer viewer(ctx, toolkit::MachineBuffer{*readBuffer.At(), kReadBufferBytes}, width, rows, filter,
                      mousePresent != 0);
  try {
    // When the file cannot be opened, Leave is not called: CloseHandle would clear the error
    // number the caller is to see.
    if (!viewer.Start(viewFileName)) return;
    viewer.Run(printRequest);
  } catch (const TextStorageShort&) {
    return;  // 14 stands; TX_VIEW ends
  }
  viewer.Leave();
}

}  // namespace txpc::viewer
