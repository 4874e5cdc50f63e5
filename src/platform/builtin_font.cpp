// The built-in font's file, taken into the program by the assembler at build time.
//
// The font is DejaVu Sans from Debian's fonts-dejavu-core: the Bitstream Vera licence,
// with the DejaVu changes in the public domain. It may be embedded and redistributed as
// long as its licence travels with it; the licence file is shipped beside the content.
#include "platform/builtin_font.h"

#ifndef QV_BUILTIN_FONT_FILE
#error "QV_BUILTIN_FONT_FILE must name the built-in font's file"
#endif

asm(".section .rodata\n"
    ".balign 16\n"
    ".global qv_builtin_font_begin\n"
    "qv_builtin_font_begin:\n"
    ".incbin \"" QV_BUILTIN_FONT_FILE "\"\n"
    ".global qv_builtin_font_end\n"
    "qv_builtin_font_end:\n"
    ".previous\n");

extern "C" const unsigned char qv_builtin_font_begin[];
extern "C" const unsigned char qv_builtin_font_end[];

namespace platform_internal {

const unsigned char* BuiltinFontData() { return qv_builtin_font_begin; }
std::size_t BuiltinFontSize() {
  return static_cast<std::size_t>(qv_builtin_font_end - qv_builtin_font_begin);
}

}  // namespace platform_internal
