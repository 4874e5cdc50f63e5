// A hint: the two cells of a swap that would make a match. It draws no picture; the
// player sees its two chips shake until it fades out.
#pragma once

#include "platform/object.h"

class TTile;

class THint : public TObject {
 public:
  // tile1 is the cell the search stood on, tile2 its neighbour.
  Ref<TTile> tile1;
  Ref<TTile> tile2;
  // Arrow angles, offsets and positions: worked out, never drawn.
  int rot1 = 0, rot2 = 0;
  int vx1 = 0, vx2 = 0, vy1 = 0, vy2 = 0;
  int posX1 = 0, posY1 = 0, posX2 = 0, posY2 = 0;
  // Opacity and its target: a new hint fades in, a press fades it out.
  float a = 0, da = 1;
  float p = 0, dp = 0;

  virtual ~THint() = default;
  // Advances the hint (its chips shake); the board's drawing calls it every frame.
  virtual int draw();
  virtual int update();
  virtual int HideMyShakes();
  virtual int CountPositions();
  // Where tile2 lies from tile1: 0 left, 1 above, 2 right, 3 below.
  virtual int CountDir();
};
