#pragma once
// The characters of code page 437 as Unicode, so that a console font with a
// Unicode table can be put into the order the programs' texts are written in.

#include <cstdint>
#include <span>

namespace txpc::shellkit {

// Code points a font may give code c under: the usual one first, then the ones
// some fonts use instead (sharp s for beta, micro for mu, ...). Code 0 has none.
std::span<const char32_t> Cp437CodePoints(int code);

}  // namespace txpc::shellkit
