/*
 * Asks for one thing at a time in a small window: the save question takes Enter or Esc, the others
 * a line of text. A text prompt is drawn, edited until Enter, then shown with its button pressed,
 * and a PromptForm supplies the caption and layout. Prompt runs these three steps; the file spec
 * and margin prompts call them directly because they have work to do in between. The caller's
 * string is both the starting text and the result.
 */
#include "editor/prompts.h"

#include <string_view>

#include "editor/editor_field.h"
#include "editor/windows.h"
#include "runtime/keyboard.h"
#include "toolkit/bios_text.h"
#include "toolkit/edit_field.h"
#include "toolkit/gprint.h"
#include "toolkit/mouse.h"
#include "toolkit/screen_area.h"
#include "toolkit/strings.h"

namespace txpc::editor {
namespace {

constexpr int16_t kFieldRow = 13;
// The question's click zones; Esc's reaches 10 pixels above its button.
constexpr toolkit::ScreenArea kQuestionEnter{316, 120, 371, 150};
// The zones meet at x = 371, which belongs to neither because bounds are excluded.
constexpr toolkit::ScreenArea kQuestionEsc{371, 110, 411, 150};
constexpr char kEnterChar = '\r';
constexpr char kEscChar = '\x1B';

void Print(EditorContext& ctx, std::string_view text, int16_t x, int16_t y, int16_t style, int16_t colour,
           int16_t step, int16_t emboss = 0) {
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, text, x, y, style, colour, step, 0, emboss);
}

void DrawQuestion(EditorContext& ctx) {
  toolkit::MouseHide(ctx);
  DrawShadowBox3D(ctx, 140, 114, 418, 157, 15, 8, 7, 0, kNoShadow);
  Print(ctx, "Save Changes ?", 165, 131, toolkit::kStyleShadowed, 15, 10);
  DrawShadowBox3D(ctx, 316, 120, 371, 150, 11, 8, 3, 3, kNoShadow);
  Print(ctx, "Enter", 324, 131, toolkit::kStyleShadowed, 11, 8);
  DrawShadowBox3D(ctx, 371, 120, 411, 150, 12, 8, 4, 4, kNoShadow);
  Print(ctx, "Esc", 379, 131, toolkit::kStyleShadowed, 12, 8);
  toolkit::MouseShow(ctx);
}

// Enter or Esc, by key or by a click with the left button alone.
char WaitAnswer(EditorContext& ctx) {
  for (;;) {
    std::string key = runtime::InKey(ctx.machine);
    toolkit::UpperCaseInPlace(key);
    // The size test comes first, so key[0] is read just for a single character and an extended key
    // is not mistaken for an answer.
    if (key.size() == 1 && (key[0] == kEnterChar || key[0] == kEscChar)) return key[0];
    const toolkit::MouseState mouse = toolkit::MouseGetState(ctx);
    if (mouse.buttons != 1) continue;
    if (kQuestionEnter.HoldsStrictly(mouse.x, mouse.y)) return kEnterChar;
    if (kQuestionEsc.HoldsStrictly(mouse.x, mouse.y)) return kEscChar;
  }
}

struct PromptForm {
  std::string_view caption;
  int16_t captionX;
  int16_t captionStep;
  int16_t column;
  int16_t length;  // the field's width and its longest text
  int16_t filter;
  int16_t panelTop;
  int16_t pressedInner;
};

constexpr PromptForm kSaveAs{"Save As:", 160, 9, 30, 12, toolkit::kFilterAny, 179, 3};
constexpr PromptForm kFilename{"Filename:", 160, 8, 30, 12, toolkit::kFilterAny, 179, 3};
// The field starts one column further right than the other name fields, because column 30 holds
// the fixed backslash.
constexpr PromptForm kFileSpec{"FileSpec:", 158, 8, 31, 12, toolkit::kFilterAny, 179, 11};
constexpr PromptForm kTab{"Enter New Tab:", 182, 8, 38, 2, toolkit::kFilterInteger, 179, 3};
// The higher panel top leaves room for the note that DrawMarginNote prints above the field.
constexpr PromptForm kMargin{"Enter New Margin:", 165, 8, 39, 3, toolkit::kFilterInteger, 75, 3};

void DrawPrompt(EditorContext& ctx, const PromptForm& form) {
  // The pointer is not shown again here; PressEnter does that at the end of the prompt.
  toolkit::MouseHide(ctx);
  DrawShadowBox3D(ctx, 140, form.panelTop, 418, 222, 15, 8, 7, 0, kNoShadow);
  DrawShadowBox3D(ctx, 353, 185, 411, 215, 11, 8, 3, 3, kNoShadow);
  Print(ctx, "Enter", 362, 196, toolkit::kStyleShadowed, 11, 8);
  Print(ctx, form.caption, form.captionX, 196, toolkit::kStyleShadowed, 15, form.captionStep);
}

void DrawMarginNote(EditorContext& ctx) {
  ctx.rt.Graphics().Line(147, 185, 410, 185, 0);
  Print(ctx, "NOTE!", 155, 95, toolkit::kStyleShadowedTall, 15, 10);
  Print(ctx, "When working with batch  (.BAT)", 155, 123, toolkit::kStyleShadowed, 15, 8);
  Print(ctx, "or system (.SYS) files,  margin", 155, 140, toolkit::kStyleShadowed, 15, 8);
  Print(ctx, "must be set at 0 or 255.", 155, 157, toolkit::kStyleShadowed, 15, 8);
}

// Edits until Enter, or a click outside the field that lands on the Enter button.
void EditUntilEnter(EditorContext& ctx, const PromptForm& form, std::string& text) {
  // There is no cancel: Tab, the arrows and Esc just start the edit again. Esc gives back the text
  // of the current round, so after typing AB, Tab, C and Esc the field holds AB again.
  for (;;) {
    int16_t key = 0;
    EditorEditField(ctx, text, 1, form.length, form.length, form.filter, key, kFieldRow, form.column, 12, 0,
                    7, 0);
    // The field pads its text to the full length. Stripping before the tests gives the caller, and
    // the next round, the bare text.
    text = toolkit::StripBlanks(text);
    if (key == toolkit::kKeyEnter) return;
    if (key != toolkit::kKeyClickOutside) continue;
    // The field reports just that the click was outside, so the position is read from the mouse
    // here.
    const toolkit::MouseState mouse = toolkit::MouseGetState(ctx);
    // For whole numbers this is strictly inside the button's box, 353 to 411 by 185 to 215.
    if (353 < mouse.x && mouse.x <= 410 && 185 < mouse.y && mouse.y < 215) return;
  }
}

void PressEnter(EditorContext& ctx, const PromptForm& form) {
  toolkit::MouseHide(ctx);
  DrawShadowBox3D(ctx, 353, 185, 411, 215, 8, 11, 3, form.pressedInner, kNoShadow);
  Print(ctx, "Enter", 362, 196, toolkit::kStyleShadowed, 11, 8, 1);
  toolkit::MouseShow(ctx);
}

void Prompt(EditorContext& ctx, const PromptForm& form, std::string& text) {
  DrawPrompt(ctx, form);
  EditUntilEnter(ctx, form, text);
  PressEnter(ctx, form);
}

// "NAME." is "NAME"; a name without a dot stays as typed.
void DropClosingDot(std::string& fileName) {
  // The search for a dot also protects back(), which must not be called on an empty string. One
  // dot goes at most: "A.." becomes "A.".
  if (fileName.find('.') != std::string::npos && fileName.back() == '.') fileName.pop_back();
}

}  // namespace

// The answer is 'Y' for Enter and the Esc character for Esc; there is no 'N'.
void AskSaveChanges(EditorContext& ctx, std::string& answer) {
  DrawQuestion(ctx);
  const char key = WaitAnswer(ctx);
  toolkit::MouseHide(ctx);
  if (key == kEnterChar) {
    DrawShadowBox3D(ctx, 316, 120, 371, 150, 8, 11, 3, 3, kNoShadow);
    Print(ctx, "Enter", 324, 131, toolkit::kStyleShadowed, 11, 8, 1);
    answer.assign(1, 'Y');
  } else {
    DrawShadowBox3D(ctx, 371, 120, 411, 150, 8, 12, 4, 4, kNoShadow);
    Print(ctx, "Esc", 379, 131, toolkit::kStyleShadowed, 12, 8, 1);
    answer.assign(1, kEscChar);
  }
  toolkit::MouseShow(ctx);
}

void PromptSaveAs(EditorContext& ctx, std::string& fileName) {
  Prompt(ctx, kSaveAs, fileName);
  DropClosingDot(fileName);
}

void PromptFilename(EditorContext& ctx, std::string& fileName) {
  Prompt(ctx, kFilename, fileName);
  DropClosingDot(fileName);
}

void PromptFileSpec(EditorContext& ctx, std::string& spec) {
  // The backslash stands fixed on the screen, so it is taken off for the edit and put back
  // afterwards: \*.* is edited as *.*, and typing *.TXT returns \*.TXT. A spec that came without
  // one is returned without one.
  const bool fromRoot = !spec.empty() && spec[0] == '\\';
  if (fromRoot) spec.erase(0, 1);
  DrawPrompt(ctx, kFileSpec);
  toolkit::PrintGraphTextAt(ctx, "\\", kFieldRow, 30, 14, 0);
  EditUntilEnter(ctx, kFileSpec, spec);
  if (fromRoot) spec = std::string("\\") + spec;
  PressEnter(ctx, kFileSpec);
}

void PromptTab(EditorContext& ctx, std::string& text) { Prompt(ctx, kTab, text); }

void PromptMargin(EditorContext& ctx, std::string& text) {
  DrawPrompt(ctx, kMargin);
  // Must follow DrawPrompt, whose panel would otherwise cover the note; this is why the margin
  // does not go through Prompt.
  DrawMarginNote(ctx);
  EditUntilEnter(ctx, kMargin, text);
  PressEnter(ctx, kMargin);
}

}  // namespace txpc::editor
