// The worm: it leaves power-up slot 1 and eats its way over a route of cells, one leg of
// ten frames to each, destroying whatever chip it finds there. It is seen only through its
// trail. The running one is mainGame->worm, advanced by the game screen's update.
#pragma once

#include <functional>

#include "platform/list.h"
#include "platform/object.h"

class TChip;
class TRGB;
class TTile;

class TRoutePart : public TObject {
 public:
  Ref<TTile> tile;
  float x = 0, y = 0;
};

class TWorm : public TObject {
 public:
  Ref<TList<TRoutePart>> track = NewList<TRoutePart>();
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  float mx = 0, my = 0;
  float x = 0, y = 0;
  float per = 0;
  Ref<TTile> tile;
  int partTime = 0;
  float xx = 0, yy = 0, dx = 0, dy = 0, pmx = 0, pmy = 0;
  Ref<TRGB> rgb;
  float lastX = 0, lastY = 0;
  int bylo = 0;

  // The next stop becomes the present leg: 1, or 0 when no stop is left.
  virtual int GetNextPart();
  // The route: a random tenth of the chips on cells without chest or chain. 0 when
  // there are too few of them for a route.
  virtual int InitRoute();
  virtual int draw();
  virtual int Generate();
  virtual int update();
  // Arrival at a stop: its chip (whichever is there now) is eaten; then the next leg, or
  // the worm's end.
  virtual int Destroy();
};

// What the worm needs of the power-ups, filled by their own join: a random share of the
// chips on cells without chest or chain, in the order picked (Null when none).
struct TWormJoins {
  std::function<Ref<TList<TChip>>(float fraction)> GetRandomChipsList2;
};
extern TWormJoins wormJoins;

// A worm on its route from slot 1, or Null when no route can be made.
Ref<TWorm> CreateWorm();

void ResetWorm();
