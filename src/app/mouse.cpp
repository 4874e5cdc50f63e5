// The mouse sampled once a frame, in canvas points, and the game's own cursor.
#include "app/mouse.h"

#include "app/virtual_canvas.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/strings.h"

Ref<TMouse> mouse;

void TMouse::clear() {
  leftPressed = rightPressed = midPressed = 0;
  handedOnLeft = 0;
  leftHolded = rightHolded = midHolded = 0;
  // This point lies far outside the canvas, so inRect finds no hit for rectangles on the canvas.
  x = -1000;
  y = -1000;
}

void TMouse::HandOnLeftPresses() {
  // Adding rather than assigning keeps presses already handed on if this is called twice before
  // the next update.
  handedOnLeft += leftPressed;
  leftPressed = 0;
}

void TMouse::Custom() {
  isCustom = 1;
  HideSystemPointer();
}

void TMouse::Normal() {
  isCustom = 0;
  ShowSystemPointer();
}

void TMouse::update() {
  const float oldX = x, oldY = y, oldZ = z;
  // On the wide screen the canvas starts 171 points in, so a fitted x of 171 becomes canvas x 0.
  x = FitMouseX() - canvasOffsetX;
  y = FitMouseY();
  // One press handed on and one new hit give 2. The store is then emptied so a press is delivered
  // once.
  leftPressed = TakeMouseHits(1) + handedOnLeft;
  handedOnLeft = 0;
  rightPressed = TakeMouseHits(2);
  midPressed = TakeMouseHits(3);
  leftHolded = IsMouseButtonHeld(1);
  rightHolded = IsMouseButtonHeld(2);
  midHolded = IsMouseButtonHeld(3);
  z = static_cast<float>(GetMouseWheel());
  vx = x - oldX;
  vy = y - oldY;
  vz = z - oldZ;
}

void TMouse::draw() {
  // The cursor is drawn at full size, unrotated and opaque, whatever draw state the screen left
  // behind.
  SetDrawScale(1, 1);
  SetDrawRotation(0);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawAlpha(1);
  if (isCustom == 1 && cur) DrawImageAt(cur, x, y);
}

int TMouse::GetX() { return TruncateToInt(x); }
int TMouse::GetY() { return TruncateToInt(y); }

int TMouse::inDim(const Ref<TDim>& d) {
  if (!d) return 0;
  return inRect(d->x, d->y, d->w, d->h);
}

int TMouse::inRect(float rx, float ry, float rw, float rh) {
  return (rx <= x && x <= rx + rw && ry <= y && y <= ry + rh) ? 1 : 0;
}
