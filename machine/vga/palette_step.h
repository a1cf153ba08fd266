#pragma once
// The last step of rendering the graphics screen: each plane word (one byte
// of each plane, eight pixels) becomes eight RGBA pixels through the 16-colour
// palette. The byte-shuffle form (SSSE3) makes the colour indices of sixteen
// pixels and looks them up in one step, the wide form (AVX2) thirty-two; the
// portable form serves every other CPU; all three give the same pixels.

#include <array>
#include <cstdint>
#include <span>

namespace txpc::machine {

enum class PaletteStep { kPortable, kByteShuffle, kWideByteShuffle };

// Whether this CPU runs the form.
bool PaletteStepRuns(PaletteStep step);
// The fastest form this CPU runs.
PaletteStep FastestPaletteStep();

// Writes 8 * words.size() pixels to out, bit 7 of each plane byte the leftmost;
// a pixel is R | G << 8 | B << 16 | A << 24 as the palette holds them.
void ExpandPlaneWords(std::span<const uint32_t> words, const std::array<uint32_t, 16>& palette, uint32_t* out,
                      PaletteStep step);

}  // namespace txpc::machine
