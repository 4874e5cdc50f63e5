#include "effects/level_plate.h"

#include "app/draw_state.h"
#include "gui/font_cache.h"
#include "platform/draw.h"
#include "platform/font.h"

namespace {

// The caption's room on the plate: its face inside the rim and the studs at its ends.
constexpr int kCaptionRoom = 150;

// The font the caption fits its room in: `font`, or for a long caption ("Level 105") a
// smaller size of it. The font cache owns the fonts; the last pick is remembered (weakly)
// so that a caption standing for many frames does not look its font up in every one.
Ref<TImageFont> FittingFont(const Ref<TImageFont>& font, int width) {
  if (width <= kCaptionRoom) return font;
  static WeakRef<TImageFont> lastFont, lastFitted;
  static int lastWidth = 0;
  if (Ref<TImageFont> fitted = lastFitted.lock(); fitted && lastFont.lock() == font && lastWidth == width) return fitted;
  Ref<TImageFont> fitted = GetFont(GetFontPath(font), GetFontSize(font) * kCaptionRoom / width);
  if (!fitted) return font;
  lastFont = font;
  lastFitted = fitted;
  lastWidth = width;
  return fitted;
}

}  // namespace

void DrawLevelPlate(const Ref<TImage>& plate, const Ref<TImageFont>& font, const std::string& caption,
                    float alpha) {
  PlainDrawState(alpha);
  DrawImageAt(plate, 730, 13);
  if (!font) return;
  SetDrawFont(font);
  // Headless, the caption is not measured: only the state it leaves is set.
  if (!DrawingTakesEffect()) {
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(1);
    return;
  }
  const int fullHeight = MeasureTextHeight(caption);
  if (Ref<TImageFont> fitted = FittingFont(font, MeasureTextWidth(caption)); fitted != font) SetDrawFont(fitted);
  const float x = static_cast<float>(824 - MeasureTextWidth(caption) / 2);
  // A smaller font keeps the caption's middle where the full size has it.
  const float y = static_cast<float>(30 + (fullHeight - MeasureTextHeight(caption)) / 2);
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(alpha * 0.5f);
  DrawTextAt(caption, x + 2, y + 2);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(alpha);
  DrawTextAt(caption, x, y);
  SetDrawAlpha(1);
}
