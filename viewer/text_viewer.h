#pragma once
// TX_VIEW, the text viewer TX_UTIL's hand-off starts with a file name on its
// command line: the title row and the key line on the 80 by 25 text screen,
// the paging viewer between them, printing to the first parallel printer on
// request, and the end with the screen cleared.

#include <cstdint>
#include <string_view>

#include "viewer/viewer_context.h"

namespace txpc::machine {
class ProgramRegistry;
}  // namespace txpc::machine

namespace txpc::viewer {

inline constexpr std::string_view kTextViewerName = "TX_VIEW";

// The program's start: views the file named on the command line until Esc.
void TextViewerMain(ViewerContext& ctx);
// The double-line box on rows 17 to 20 from column 25 that the print
// messages stand in, drawn in attribute.
void DrawPrintBox(ViewerContext& ctx, int16_t attribute);

// Registers TX_VIEW under its DOS name.
void RegisterTextViewer(machine::ProgramRegistry& registry);

}  // namespace txpc::viewer
