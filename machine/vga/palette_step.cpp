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
// The colour indices of two words' sixteen pixels, byte k the k-th pixel from
// the left: each plane's byte spread over its word's eight lanes, each lane
// keeping its own bit, that bit weighted by the plane.
__attribute__((target("ssse3"))) inline __m128i PixelIndices16(const uint32_t* twoWords) {
  const __m128i words = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(twoWords));
  const __m128i bits = _mm_set_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  const __m128i zero = _mm_setzero_si128();
  __m128i indices = zero;
  for (int plane = 0; plane < 4; ++plane) {
    const char low = static_cast<char>(plane);
    const char high = static_cast<char>(plane + 4);
    const __m128i spread = _mm_shuffle_epi8(
        words,
        _mm_set_epi8(high, high, high, high, high, high, high, high, low, low, low, low, low, low, low, low));
    const __m128i clear = _mm_cmpeq_epi8(_mm_and_si128(spread, bits), zero);
    indices = _mm_or_si128(indices, _mm_andnot_si128(clear, _mm_set1_epi8(static_cast<char>(1 << plane))));
  }
  return indices;
}

// The palette's sixteen colours as four tables, one of each colour byte.
using PaletteBytes = std::array<std::array<uint8_t, 16>, 4>;

PaletteBytes SplitPalette(const std::array<uint32_t, 16>& palette) {
  PaletteBytes bytes{};
  for (int index = 0; index < 16; ++index) {
    for (int component = 0; component < 4; ++component) {
      bytes[component][index] = static_cast<uint8_t>(palette[index] >> (8 * component));
    }
  }
  return bytes;
}

// Sixteen pixels a step: a byte shuffle looks up one colour byte for sixteen
// indices in its table, and interleaving the four results gives the pixels.
__attribute__((target("ssse3"))) void ExpandByteShuffle(std::span<const uint32_t> words,
                                                        const std::array<uint32_t, 16>& palette,
                                                        uint32_t* out) {
  const PaletteBytes bytes = SplitPalette(palette);
  const __m128i red = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes[0].data()));
  const __m128i green = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes[1].data()));
  const __m128i blue = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes[2].data()));
  const __m128i alpha = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes[3].data()));
  size_t at = 0;
  for (; at + 2 <= words.size(); at += 2, out += 16) {
    const __m128i indices = PixelIndices16(words.data() + at);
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

__attribute__((target("avx2"))) inline __m256i BothHalves(const std::array<uint8_t, 16>& table) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data())));
}

// The same thirty-two pixels a step (AVX2): each 128-bit half looks up the
// pixels of two words, and the halves' pixels are put back in order on the way out.
__attribute__((target("avx2"))) void ExpandWideByteShuffle(std::span<const uint32_t> words,
                                                           const std::array<uint32_t, 16>& palette,
                                                           uint32_t* out) {
  const PaletteBytes bytes = SplitPalette(palette);
  const __m256i red = BothHalves(bytes[0]);
  const __m256i green = BothHalves(bytes[1]);
  const __m256i blue = BothHalves(bytes[2]);
  const __m256i alpha = BothHalves(bytes[3]);
  const __m256i bits = _mm256_set1_epi64x(0x0102040810204080LL);
  const __m256i zero = _mm256_setzero_si256();
  size_t at = 0;
  for (; at + 4 <= words.size(); at += 4, out += 32) {
    const __m256i four =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&words[at])));
    __m256i indices = zero;
    for (int plane = 0; plane < 4; ++plane) {
      // Byte plane of word k, k = 0 to 3, to the k-th eight lanes.
      const __m256i spread = _mm256_shuffle_epi8(
          four, _mm256_set_epi64x(0x0101010101010101LL * (plane + 12), 0x0101010101010101LL * (plane + 8),
                                  0x0101010101010101LL * (plane + 4), 0x0101010101010101LL * plane));
      const __m256i clear = _mm256_cmpeq_epi8(_mm256_and_si256(spread, bits), zero);
      indices = _mm256_or_si256(indices,
                                _mm256_andnot_si256(clear, _mm256_set1_epi8(static_cast<char>(1 << plane))));
    }
    const __m256i r = _mm256_shuffle_epi8(red, indices);
    const __m256i g = _mm256_shuffle_epi8(green, indices);
    const __m256i b = _mm256_shuffle_epi8(blue, indices);
    const __m256i a = _mm256_shuffle_epi8(alpha, indices);
    const __m256i redGreenLow = _mm256_unpacklo_epi8(r, g);
    const __m256i redGreenHigh = _mm256_unpackhi_epi8(r, g);
    const __m256i blueAlphaLow = _mm256_unpacklo_epi8(b, a);
    const __m256i blueAlphaHigh = _mm256_unpackhi_epi8(b, a);
    // Pixels 0-3 and 16-19, 4-7 and 20-23, 8-11 and 24-27, 12-15 and 28-31.
    const __m256i first = _mm256_unpacklo_epi16(redGreenLow, blueAlphaLow);
    const __m256i second = _mm256_unpackhi_epi16(redGreenLow, blueAlphaLow);
    const __m256i third = _mm256_unpacklo_epi16(redGreenHigh, blueAlphaHigh);
    const __m256i fourth = _mm256_unpackhi_epi16(redGreenHigh, blueAlphaHigh);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(first, second, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8), _mm256_permute2x128_si256(third, fourth, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16), _mm256_permute2x128_si256(first, second, 0x31));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 24), _mm256_permute2x128_si256(third, fourth, 0x31));
  }
  ExpandByteShuffle(words.subspan(at), palette, out);
}
#endif

}  // namespace

bool PaletteStepRuns(PaletteStep step) {
  if (step == PaletteStep::kPortable) return true;
#ifdef TXPC_BYTE_SHUFFLE
  if (step == PaletteStep::kWideByteShuffle) return __builtin_cpu_supports("avx2");
  return __builtin_cpu_supports("ssse3");
#else
  return false;
#endif
}

PaletteStep FastestPaletteStep() {
  static const PaletteStep fastest = [] {
    for (const PaletteStep step : {PaletteStep::kWideByteShuffle, PaletteStep::kByteShuffle}) {
      if (PaletteStepRuns(step)) return step;
    }
    return PaletteStep::kPortable;
  }();
  return fastest;
}

void ExpandPlaneWords(std::span<const uint32_t> words, const std::array<uint32_t, 16>& palette, uint32_t* out,
                      PaletteStep step) {
#ifdef TXPC_BYTE_SHUFFLE
  if (step == PaletteStep::kWideByteShuffle) {
    ExpandWideByteShuffle(words, palette, out);
    return;
  }
  if (step == PaletteStep::kByteShuffle) {
    ExpandByteShuffle(words, palette, out);
    return;
  }
#endif
  ExpandPortable(words, palette, out);
}

}  // namespace txpc::machine
