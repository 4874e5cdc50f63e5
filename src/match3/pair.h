// One swap in progress: the chips move toward each other, exchange cells and are checked
// for a match; without one they move back and are checked once more. The chips read it
// to draw themselves displaced toward their partner.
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
  virtual int update();
  // Exchanges the chips' cells; 0 (and nothing moved) when a cell no longer holds its
  // chip or a chip is being destroyed.
  virtual int Swap();
  virtual int Reverse();
  virtual float GetXVector(const Ref<TChip>& chip);
  virtual float GetYVector(const Ref<TChip>& chip);
  virtual int CountVectors();
  virtual int MatchByPowerUp();
  virtual int CheckMatch();
  virtual int Destroy();
};
