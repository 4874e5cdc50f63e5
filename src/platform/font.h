// TrueType fonts rendered at a pixel size with anti-aliased glyphs.
#pragma once

#include <string>

#include "platform/object.h"

constexpr int FONT_SMOOTH = 4;

class TImageFont;

// Null, with a line on standard output, when the file is missing or unreadable.
Ref<TImageFont> LoadTrueTypeFont(const std::string& path, int size, int style = FONT_SMOOTH);
std::string GetFontPath(const Ref<TImageFont>& font);
int GetFontSize(const Ref<TImageFont>& font);

// In the current font (SetDrawFont; the built-in font when none is set), whatever the
// drawing scale: the width is the sum of the glyph advances, each truncated to whole
// points; the height is the font's fixed line height, whatever the text.
int MeasureTextWidth(const std::string& text);
int MeasureTextHeight(const std::string& text);
