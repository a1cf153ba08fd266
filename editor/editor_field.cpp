/*
 * Passes every argument straight through to the shared toolkit field, adding one fixed set of
 * options.
 */
#include "editor/editor_field.h"

#include "toolkit/edit_field.h"

namespace txpc::editor {

void EditorEditField(EditorContext& ctx, std::string& text, int16_t scroll, int16_t width, int16_t maxLen,
                     int16_t filter, int16_t& key, int16_t row, int16_t col, int16_t fg, int16_t bg,
                     int16_t exitFg, int16_t exitBg) {
  // Designated initialisers must follow the order in which EditFieldVariant declares its members.
  const toolkit::EditFieldVariant variant{
      .escRestores = true, .functionKeysEnd = false, .unpacedCursor = true};
  toolkit::EditFieldAs(variant, ctx, text, scroll, width, maxLen, filter, key, row, col, fg, bg, exitFg,
                       exitBg);
}

}  // namespace txpc::editor
