#pragma once
// TX_WORD's own window routines: the wait for the mouse buttons that hands
// back where the pointer was, the loading of the system font from the program
// directory, the bevelled box with its inner frame and drop shadow, and the
// flat bar of the top bar and the command menu. None of the drawing routines
// hides the mouse pointer; callers do.

#include <cstdint>
#include <string_view>

#include "editor/editor_context.h"

namespace txpc::editor {

inline constexpr int16_t kNoShadow = -1;

// Returns once no mouse button is down; x and y get the pointer's place at
// the last poll.
void WaitMouseReleaseAt(EditorContext& ctx, int16_t& x, int16_t& y);

// Loads dir + TALVEXn.FNT as the font of the graphics text. Without the file
// the program ends on the text screen with its abort lines, unless a font is
// loaded already: then that one stays (the font number never changes in a run).
void LoadEditorFont(EditorContext& ctx, int16_t fontNumber, std::string_view dir);

// A box with a black outline, a 2-pixel light and 3-pixel dark bevel, a face,
// an inner frame 6 and 7 pixels inside in inner, and unless shadow is -1 a
// drop shadow 6 pixels wide right of and below it.
void DrawShadowBox3D(EditorContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t light,
                     int16_t dark, int16_t face, int16_t inner, int16_t shadow);

// A bar with a 1-pixel light edge on top and left and a 2-pixel dark one on
// the right and bottom; row y2 is not drawn. flat is not read (always 0).
void DrawBar(EditorContext& ctx, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t flat, int16_t light,
             int16_t dark, int16_t face);

}  // namespace txpc::editor
