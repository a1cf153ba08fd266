#pragma once
// The phone book's own forms of the toolkit's glyph button, icon button and
// help viewer: four more button pictures for its navigation bar, an icon
// button mode that says nothing of a missing icon, the missing-icon message
// in the system font, and the help viewer fixed to TX_PHON.HLP.

#include <cstdint>
#include <string_view>

#include "phone/phone_state.h"
#include "toolkit/icon_button.h"
#include "toolkit/panels.h"

namespace txpc::phone {

// Glyphs 11-14, beside the toolkit's 0-10.
enum PhoneGlyph : int16_t {
  kGlyphVBar = 11,
  kGlyphEquals = 12,
  kGlyphBarsUp = 13,    // page up
  kGlyphDownBars = 14,  // page down
};

// Mode 3 beside the toolkit's 0-2: the panel and the icon, and nothing more
// when the icon file is missing.
inline constexpr int16_t kIconQuiet = 3;

inline constexpr std::string_view kPhoneHelpFile = "TX_PHON.HLP";

// The toolkit's glyph button with glyphs 0-14; 15 and up leave it blank.
void DrawPhoneGlyphButton(PhoneContext& ctx, int16_t x, int16_t y, int16_t hi, int16_t lo, int16_t face,
                          int16_t glyphColour, int16_t shadow, int16_t glyph);
// Modes 0-3. Mode 0 shows a missing icon's "Can't Find: " and the first 12
// characters of its bare name in the system font for 50 ticks.
void DrawPhoneIconButton(PhoneContext& ctx, std::string_view iconFile, int16_t x, int16_t y, int16_t mode);
// The help viewer on TX_PHON.HLP of the current directory; colour is the
// desktop's background colour.
void ShowPhoneHelp(PhoneContext& ctx, int16_t colour);

}  // namespace txpc::phone
