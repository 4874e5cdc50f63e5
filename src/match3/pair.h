// One swap in progress. The chips read it to draw themselves displaced toward their
// partner; the swap's own steps (its update, the exchange of cells, the reverse and the
// match checks) come with the game screen.
#pragma once

#include "platform/object.h"

class TChip;

class TM3Pair : public TObject {
 public:
  Ref<TChip> chip1;
  Ref<TChip> chip2;
  int vx1 = 0, vy1 = 0;
  int vx2 = 0, vy2 = 0;
  float p = 0;
  int byloCheck = 0;

  virtual ~TM3Pair() = default;
  virtual float GetXVector(const Ref<TChip>& chip);
  virtual float GetYVector(const Ref<TChip>& chip);
};
