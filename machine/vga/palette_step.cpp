#include "machine/vga/palette_step.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TXPC_BYTE_SHUFFLE 1
#endif

namespace txpc::machine {
namespace {

// Byte i of entry b is bit 7-i of b: one plane byte spread to eight pixels, so
// that four table look-ups give the colour indices of eight pixels at once.
constexpr std::array<uint64_t, 256> kPixelSpread = [] {
  std::array<uint64_t, 256> table{};
  for (int value = 0; value < 256; ++value) {
    for (int pixel = 0; pixel < 8; ++pixel) {
      table[value] |= static_cast<uint64_t>((value >> (7 - pixel)) & 1) << (8 * pixel);
    }
  }
  return table;
}();

// The colour indices of a word's eight pixels, byte k the k-th pixel from the left.
inline uint64_t PixelIndices(uint32_t word) {
  return kPixelSpread[word & 0xFF] | kPixelSpread[(word >> 8) & 0xFF] << 1 |
         kPixelSpread[(word >> 16) & 0xFF] << 2 | kPixelSpread[word >> 24] << 3;
}

void ExpandPortable(std::span<const uint32_t> words, const std::array<uint32_t, 16>& palette, uint32_t* out) {
  for (const uint32_t word : words) {
    const uint64_t indices = PixelIndices(word);
    for (int pixel = 0; pixel < 8; ++pixel) out[pixel] = palette[(indices >> (8 * pixel)) & 0x0F];
    out += 8;
  }
}

#ifdef TXPC_BYTE_SHUFFLE
// The palette split into four tables of one colour byte each: a byte shuffle
// looks up that byte for sixteen indices, and interleaving the four results
// gives sixteen pixels.
__attribute__((target("ssse3"))) void ExpandByteShuffle(std::span<const uint32_t> words,
                                                        const std::array<uint32_t, 16>& palette,
                                                        uint32_t* out) {
  alignas(16) std::array<std::array<uint8_t, 16>, 4> bytes{};
  for (int index = 0; index < 16; ++index) {
    for (int component = 0; component < 4; ++component) {
      bytes[component][index] = static_cast<uint8_t>(palette[index] >> (8 * component));
    }
  }
  const __m128i red = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes[0].data()));
  const __m128i green = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes[1].data()));
  const __m128i blue = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes[2].data()));
  const __m128i alpha = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes[3].data()));
  size_t at = 0;
  for (; at + 2 <= words.size(); at += 2, out += 16) {
    const __m128i indices = _mm_set_epi64x(static_cast<long long>(PixelIndices(words[at + 1])),
                                           static_cast<long long>(PixelIndices(words[at])));
    const __m128i r = _mm_shuffle_epi8(red, indices);
    const __m128i g = _mm_shuffle_epi8(green, indices);
    const __m128i b = _mm_shuffle_epi8(blue, indices);
    const __m128i a = _mm_shuffle_epi8(alpha, indices);
    const __m128i redGreenLow = _mm_unpacklo_epi8(r, g);
    const __m128i redGreenHigh = _mm_unpackhi_epi8(r, g);
    const __m128i blueAlphaLow = _mm_unpacklo_epi8(b, a);
    const __m128i blueAlphaHigh = _mm_unpackhi_epi8(b, a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(redGreenLow, blueAlphaLow));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(redGreenLow, blueAlphaLow));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpacklo_epi16(redGreenHigh, blueAlphaHigh));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm_unpackhi_epi16(redGreenHigh, blueAlphaHigh));
  }
  ExpandPortable(words.subspan(at), palette, out);
}
#endif

}  // namespace

bool PaletteStepRuns(PaletteStep step) {
  if (step == PaletteStep::kPortable) return true;
#ifdef TXPC_BYTE_SHUFFLE
  return __builtin_cpu_supports("ssse3");
#else
  return false;
#endif
}

PaletteStep FastestPaletteStep() {
  static const PaletteStep fastest =
      PaletteStepRuns(PaletteStep::kByteShuffle) ? PaletteStep::kByteShuffle : PaletteStep::kPortable;
  return fastest;
}

void ExpandPlaneWords(std::span<const uint32_t> words, const std::array<uint32_t, 16>& palette, uint32_t* out,
                      PaletteStep step) {
#ifdef TXPC_BYTE_SHUFFLE
  if (step == PaletteStep::kByteShuffle) {
    ExpandByteShuffle(words, palette, out);
    return;
  }
#endif
  ExpandPortable(words, palette, out);
}

}  // namespace txpc::machine
