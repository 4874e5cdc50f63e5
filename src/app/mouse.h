// The mouse sampled once a frame in logical canvas points, and the game's own cursor.
#pragma once

#include "gui/records.h"
#include "platform/object.h"

class TImage;

class TMouse : public TObject {
 public:
  Ref<TImage> cur;  // the game's own cursor picture
  int leftPressed = 0, rightPressed = 0, midPressed = 0;  // presses since the last frame
  int leftHolded = 0, rightHolded = 0, midHolded = 0;     // 1 while held
  int leftTime = 0;
  int byloLeft = 0;
  int isCustom = 0;  // 1 when the game draws its own cursor
  float x = 0, y = 0;    // canvas points
  float vx = 0, vy = 0;  // change since the previous frame
  float z = 0, vz = 0;   // wheel position and its change
  int handedOnLeft = 0;  // left presses handed on to the next update

  // Nothing is hovered or clicked until the next update.
  virtual void clear();
  // Left presses this frame's screen leaves to the next frame's (added to its leftPressed).
  virtual void HandOnLeftPresses();
  virtual void Custom();
  virtual void Normal();
  virtual void update();
  virtual void draw();
  virtual int GetX();
  virtual int GetY();
  virtual int inDim(const Ref<TDim>& d);
  // All four edges count as inside.
  virtual int inRect(float rx, float ry, float rw, float rh);
};

// The game's one mouse (made by the start-up).
extern Ref<TMouse> mouse;
