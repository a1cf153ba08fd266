#pragma once
// The record list: its 16 rows (records from the raw bytes, the
// bottom-of-file row, filler rows), the details panel of the highlighted
// record with its sideways-scrolled label, and the six moves of the highlight
// and the page. The callers hide the pointer around these routines.

#include <cstdint>
#include <string>
#include <vector>

#include "phone/phone_state.h"

namespace txpc::phone {

inline constexpr int16_t kListPageSize = 16;
// The label scrolls over its first 60 columns.
inline constexpr int16_t kLastScrollColumn = 60;

// List row 1-16: a record's raw names, the bottom-of-file row or a filler.
void DrawListRow(PhoneContext& ctx, int16_t row, bool highlight);
// Rows 1 to 16, row cursorRow highlighted.
void DrawPage(PhoneContext& ctx);

// The comment cut into lines of at most 30 characters at the last blank of
// each 30, at most four lines.
std::vector<std::string> WrapComment(std::string_view comment);
// The label (name, address lines, city line, country) from scrollColumn on.
void ShowLabelLines(PhoneContext& ctx, int16_t scrollColumn);
// The label, the phones and the comment of the highlighted record; empty
// panels on the bottom-of-file row.
void ShowRecordDetails(PhoneContext& ctx, int16_t scrollColumn);

void ListHome(PhoneContext& ctx, int16_t pageSize);
void ListEnd(PhoneContext& ctx, int16_t pageSize);
void ListPageDown(PhoneContext& ctx, int16_t pageSize);
void ListPageUp(PhoneContext& ctx, int16_t pageSize);
void ListDown(PhoneContext& ctx, int16_t pageSize);
void ListUp(PhoneContext& ctx, int16_t pageSize);

}  // namespace txpc::phone
