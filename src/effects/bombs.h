// The purple potion's bombs: each flies from the potion's slot to one chip and bursts
// around the cell that chip stands in when it arrives. They move with the game screen's
// drawing, so they fly on behind the pause panel and the end screens.
#pragma once

#include "platform/list.h"
#include "platform/object.h"

class TChip;
class TImage;
class TTile;

class TBomb : public TObject {
 public:
  int time = 0;
  float x = 0, y = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  float mx = 0, my = 0;
  float per = 0;
  float alpha = 0, rot = 0, scale = 0;
  Ref<TChip> dChip;
  Ref<TTile> tile;
  float ga = 0, dga = 0;
  int partTIme = 0;
  float lastX = 0, lastY = 0;

  virtual int draw();
  virtual int _updateChipBomb();
  virtual int _updateTileBomb();
  virtual int update();
  virtual int generateSpecParticles();
  // The burst: the 3x3 cells around the target chip's present cell, nothing collected.
  virtual int Destroy();
  // A chip of the board no bomb aims at yet becomes this bomb's target.
  virtual int GetRandomChip();
  // 1 when a bomb of bombList aims at the chip.
  static int isChipAtBomb(const Ref<TChip>& chip);

  WeakRef<TLink<TBomb>> link;

 private:
  // The last cell its chip was seen in: a chip destroyed on the way leaves its cell.
  Ref<TTile> lastCell_;
};

extern Ref<TList<TBomb>> bombList;
extern Ref<TImage> bombImage;
extern Ref<TImage> bombGlowImage;

// A bomb from (x, y) to the chip's cell, starting `delay` ms from now.
Ref<TBomb> CreateBomb(int x, int y, const Ref<TChip>& chip, int delay);
int UpdateDrawBombs();
// Every bomb gone: a level that is left takes its bombs with it.
int ClearBombs();
int LoadBombImages();

// The list new and empty, the pictures dropped.
void ResetBombs();
