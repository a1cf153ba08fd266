/*
 * Lets the user retype the mask of the listing's spec while the directory part stays fixed. The
 * spec is split at its last backslash, only the mask goes into the field, and Enter joins the two
 * again and raises the flags that make the next list pass read the directory. Esc leaves the state
 * untouched.
 */
#include <string>

#include "runtime/runtime.h"
#include "toolkit/bios_text.h"
#include "toolkit/edit_field.h"
#include "toolkit/gprint.h"
#include "toolkit/mouse.h"
#include "toolkit/panels.h"
#include "toolkit/strings.h"
#include "util/dialog_clicks.h"
#include "util/main_loop.h"

namespace txpc::util {
namespace {

constexpr int16_t kMaskLength = 20;

void DrawFileSpecDialog(UtilContext& ctx) {
  toolkit::DrawBox3D(ctx, 70, 215, 390, 285, 15, 8, 7, 0, 0);
  toolkit::GPrint(ctx, ctx.settings.systemFontPointer, "Type in a new file spec.", 115, 230,
                  toolkit::kStyleShadowedTall, 15, 9, 0, 0);
  toolkit::DrawGlyphButton(ctx, 359, 220, 10, 8, 2, 10, -1, toolkit::kGlyphEnter);
  toolkit::PrintGraphText(ctx, "File Spec.:", 88, 256, 0, 7);
  toolkit::DrawSunkenBox(ctx, 181, 254, 354, 274);
  toolkit::PrintGraphText(ctx, "\\", 184, 256, 0, 7);
}

}  // namespace

void EditFileSpec(UtilContext& ctx, FileUtilityState& state) {
  const size_t slash = state.listSpec.rfind('\\');
  // "C:\DOS\*.*" has its last backslash at index 6, so the directory is "C:\DOS\" and the mask
  // "*.*"; without a backslash the whole spec is the mask.
  const size_t maskStart = slash == std::string::npos ? 0 : slash + 1;
  const std::string directory = state.listSpec.substr(0, maskStart);
  std::string mask = state.listSpec.substr(maskStart);

  toolkit::MouseHide(ctx);
  DrawFileSpecDialog(ctx);
  int16_t key = toolkit::kKeyNone;
  while (key != toolkit::kKeyEsc && key != toolkit::kKeyEnter) {
    toolkit::EditField(ctx, mask, 1, kMaskLength, kMaskLength, toolkit::kFilterAny, key, 17, 25, 1, 7, 0, 7);
    // A click counts as the key its place stands for; if that is neither Enter nor Esc, editing
    // goes on with the text typed so far.
    if (key == toolkit::kKeyClickOutside) key = ClickAsKey(toolkit::MouseGetState(ctx), kFieldDialog);
  }
  if (key == toolkit::kKeyEnter) {
    toolkit::DrawGlyphButton(ctx, 359, 220, 8, 10, 2, 8, -1, toolkit::kGlyphEnter);
    toolkit::UpperCaseInPlace(mask);
    // The mask's trailing blanks go when the list is read.
    state.listSpec = directory + mask;
    state.taggedSize = 0;
    state.rereadFlag = -1;
    state.refreshFreeSpace = -1;
  }
  // The field leaves the pointer hidden.
  toolkit::MouseShow(ctx);
}

}  // namespace txpc::util
