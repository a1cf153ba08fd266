#pragma once
// QEdit: TX_WORD's editing core. It owns the editor window of the screen: the
// cursor, the keys and the mouse on the text, the frame with its ruler, scroll
// bars and numbers, word wrap and the block clipboard. The main program calls
// it again and again, each call one step chosen by the action code; what the
// core must remember between calls lives in this object (one per running
// editor), what the caller sees and sets lies in the EditState.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/clipboard.h"
#include "editor/edit_state.h"
#include "editor/editor_context.h"

namespace txpc::editor {

// The blanks to put behind text when more text is joined to it: 2 after ".",
// "!" or "?", 0 after a blank or for an empty text, else 1.
int16_t JoinSpaceCount(std::string_view text);

class QEdit {
 public:
  explicit QEdit(EditorContext& ctx);

  // One call of the core with the action in action (see EditAction).
  void Call(TextLines& textLines, std::string& pendingKey, int16_t& action, EditState& ed);

  // The routines word wrap and blocks build on; valid during a call.
  void MakeCursorVisible();
  void ScrollUpToCursor();
  void ScrollDownToCursor();
  void ScrollLeftToCursor();
  void ScrollRightToCursor();
  // Makes text line n, moving lines n to lastLine down; false (and nothing
  // changes) while the text already ends at the array's last line.
  bool InsertTextLine(int n, std::string text);
  void DeleteTextLine(int n);
  void DrawEditWindow();

 private:
  enum class Leave { kNo, kNow };
  // Below this much free string space a key beeps and sets errorCode 1, and
  // a paste stops.
  static constexpr uint32_t kStringSpaceReserveBytes = 1280;
  enum class Mouse { kGoOn, kTopBarButton };

  // Steps of a call (qedit.cpp).
  void KeepSettingsInRange();
  void Initialise();
  void Redraw(int16_t action);
  Leave RunEvents(int16_t& action);
  Leave ProcessKey(int16_t action);
  void Upkeep();
  void ShutDown();
  void CheckStringSpace();
  size_t HeldStringBytes() const;
  uint32_t FreeStringBytes() const;

  // The one-character keys (qedit_keys.cpp).
  Leave OneCharacterKey(int16_t code, int16_t action);
  void Type(char key);
  void Backspace();
  void JoinWithLineAbove();
  void Enter();
  void Tab();
  void DeleteLine();
  void NewLine();

  // The extended keys (qedit_extended_keys.cpp).
  void ProcessExtendedKey(int16_t code);
  void Up();
  void Down();
  void Left();
  void Right();
  void Home();
  void End();
  void TopOfWindow();
  void BottomOfWindow();
  void PageUp();
  void PageDown();
  void TextStart();
  void TextEnd();
  void ToggleInsert();
  void Delete();
  void ShiftTab();
  int16_t ArrowSteps(int16_t keyCode);

  // Word moves (qedit_words.cpp).
  void WordLeft();
  void WordRight();
  bool IsDelimiterAt(int line, int column);

  // Drawing (qedit_display.cpp).
  int ScreenRow() const;
  bool CursorInWindow() const;
  int ScreenColumn() const;
  void DrawCursor();
  void EraseCursor();
  void DrawTextRows();
  void DrawTextRow(int i);
  void RedrawCursorLine();
  void DrawRestOfLine();
  void ShowLineNumber();
  void ShowColumnNumber();
  void ShowRuler(int16_t fg, int16_t bg);
  void BuildRuler();
  void MarkRuler();
  void DrawFrame();
  void DrawBottomFrameRow();
  void FlashCursorRow(int16_t bg);
  void Cell(std::string_view text, int row, int column, int16_t fg, int16_t bg);

  // The mouse (qedit_mouse.cpp).
  Mouse PollMouse();
  Mouse ClassifyPress(int16_t x, int16_t y);
  void ClickInText();
  void HeldButton();
  void DragText();
  void ScrollAtWindowEdge();
  void DragVerticalThumb();
  void DragHorizontalThumb();
  void DragMarginMarker();
  void RepeatOnScrollBars();
  bool ActOnVerticalBar();
  bool ActOnHorizontalBar();
  bool ClockPassed(double since, double delay) const;
  int16_t ThumbWidth() const;

  // Word wrap (qedit_wrap.cpp).
  void ReflowAll(int start);
  int ReflowParagraph(int start);
  bool CarryOverflow(int line, int breakAt);
  void PullUpParagraph(int start);

  // Blocks: the marking and its box, copy and cut (qedit_blocks.cpp); paste
  // and the printing of the clipboard (qedit_paste.cpp).
  void BlockStep();
  bool MarkingActive() const { return markingActive_; }
  void SetMarkingAnchor(int line, int column);
  void StartMarkingByDrag();
  void InvalidateMarkingRectangle();
  void ShowMarking();
  bool StartShiftMarking();
  void EndMarking();
  bool CopyMarkedBlock();
  void CutBlock();
  void DrawMarkingBox(const std::array<int, 4>& box, int16_t colour);
  void PrintClipboard();
  void ShowPrinterMessage(std::string_view text, int16_t x);
  void Paste();
  void PasteRows();
  void PasteOneRow();
  void FindLastLine();

  // Access during a call.
  EditState& Ed() { return *ed_; }
  std::string& Line(int n) { return (*lines_)[static_cast<size_t>(n)]; }
  std::string& CursorLine() { return Line(Ed().cursorLine); }
  void MarkEdited();
  void SetCursorLine(int n);
  void SetCursorColumn(int n);

  EditorContext& ctx_;
  TextLines* lines_ = nullptr;
  std::string* pendingKey_ = nullptr;
  EditState* ed_ = nullptr;
  int maxLines_ = kLastTextLine;

  int16_t insertMode_ = -1;
  int typeThreshold_ = 32;
  std::array<std::string, 2> ruler_;
  std::string paragraphMark_;
  int16_t oldMargin_ = 0;
  bool redrawPending_ = false;
  bool lineEdited_ = false;
  int editedLine_ = 0;
  std::string lineBuffer_;
  std::string lineField_;
  std::string columnField_;
  int shownLine_ = 0;
  int shownColumn_ = 0;
  int shownFirstColumn_ = 0;
  int vThumb_ = 0;
  int hThumb_ = 0;
  // Where the cursor line is drawn, in text cells; row 0 when it is not.
  int cursorRow_ = 0;
  int cursorCol_ = 0;

  int dragMode_ = 0;
  int lastMouseRow_ = 0;
  int lastMouseColumn_ = 0;
  bool buttonWasDown_ = false;
  double repeatTime_ = 0;
  double repeatDelay_ = 0;
  double edgeScrollTime_ = 0;

  bool markingActive_ = false;
  BlockMarking marking_;
  Clipboard clipboard_;
};

}  // namespace txpc::editor
