#pragma once
// TX_WORD's one-line input field: EditField with the twelve same arguments,
// where Esc gives back the text it was given, F1 and F2 do not end the edit,
// and the thin cursor does not pace the field.

#include <cstdint>
#include <string>

#include "editor/editor_context.h"

namespace txpc::editor {

// Ends on Enter, Tab, Up, Down, PgUp, PgDn, Esc or a click outside (1000).
// text comes back padded to maxLen, or unchanged after Esc.
void EditorEditField(EditorContext& ctx, std::string& text, int16_t scroll, int16_t width, int16_t maxLen,
                     int16_t filter, int16_t& key, int16_t row, int16_t col, int16_t fg, int16_t bg,
                     int16_t exitFg, int16_t exitBg);

}  // namespace txpc::editor
