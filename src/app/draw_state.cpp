/*
 * Overwrites the colour, alpha, rotation, scale and blend left by earlier drawing.
 */
#include "app/draw_state.h"

#include "platform/draw.h"

void PlainDrawState(float alpha) {
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(alpha);
  SetDrawRotation(0);
  SetDrawScale(1, 1);
  SetDrawBlend(BLEND_ALPHA);
}
