#pragma once
// TX_UTIL's fixed screen: the window with its striped title bar, the exit and
// help icons, the tool panel with its fifteen buttons and the tools-page
// toggle, the spec banner above the list, the information panel and the list
// area's pattern, and the red box that refuses a tag command when nothing is
// tagged. Only the spec banner hides and shows the pointer itself; around the
// others the caller does.

#include <cstdint>
#include <string_view>

#include "util/utility_state.h"

namespace txpc::util {

// The whole window but the tool buttons, the spec banner and the information
// panel. homePath ends in a backslash; the exit and help icons come from it.
void DrawMainWindow(UtilContext& ctx, std::string_view homePath, std::string_view title,
                    int16_t backgroundColour, int16_t toolsPage);
// The fifteen tool buttons, row by row from the top left: on page 0 the
// built-in icons from homePath, on page 1 toolIcon(1..15) as they are (an
// empty entry gives an empty panel).
void DrawToolIcons(UtilContext& ctx, std::string_view homePath, int16_t toolsPage, const ToolTexts& toolIcon);
// The raised toggle with its arrow: red for the user page, light cyan for the
// built-in one.
void ShowToolsToggle(UtilContext& ctx, int16_t toolsPage);
// The banner above the list: label in the system font, then the first 57
// characters of spec on a black field.
void DrawSpecBanner(UtilContext& ctx, std::string_view label, std::string_view spec);
// A message in the red box over the list for 40 ticks; the next list pass
// paints over it.
void ShowListMessage(UtilContext& ctx, std::string_view text);
// "Too many files: showing the first N" in a wider red box, for 40 ticks.
void ShowTooManyFiles(UtilContext& ctx, int16_t shown);
// "No Files Have Been Tagged !!" in that box.
void ShowNoFilesTagged(UtilContext& ctx);
// The list area's background pattern, in the settings' background colour.
void ClearListArea(UtilContext& ctx);

// The information panel's box and its line above the tag totals.
void DrawInfoPanelFrame(UtilContext& ctx);

enum class InfoLine { kDirectories, kTotalFiles, kTotalSize, kFree, kTagged, kTaggedSize };
// One number line of the panel: its caption, then the value as STR$ gives it
// right-aligned in the line's field (4 or 12 characters). A value wider than
// its field drops its leading blank first and then runs on to the right, where
// every write clears the cells a wide value may have left.
void ShowInfoNumber(UtilContext& ctx, InfoLine line, int32_t value);
// " Disk Label: " and the label (at most 11 characters) over a cleared area.
void ShowDiskLabel(UtilContext& ctx, std::string_view label);
// "       Sort: " and the mode's name; a mode outside 0-4 shows as not sorted.
void ShowSortMode(UtilContext& ctx, int16_t sortMode);

}  // namespace txpc::util
