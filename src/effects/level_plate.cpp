#include "effects/level_plate.h"

#include "app/draw_state.h"
#include "platform/draw.h"
#include "platform/font.h"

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
  const float x = static_cast<float>(824 - MeasureTextWidth(caption) / 2);
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(alpha * 0.5f);
  DrawTextAt(caption, x + 2, 32);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(alpha);
  DrawTextAt(caption, x, 30);
  SetDrawAlpha(1);
}
