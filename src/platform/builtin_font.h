// The font the game draws with when no font is set, built into the program.
#pragma once

#include <cstddef>

namespace platform_internal {

// The TrueType file's bytes.
const unsigned char* BuiltinFontData();
std::size_t BuiltinFontSize();
constexpr int kBuiltinFontSize = 16;

}  // namespace platform_internal
