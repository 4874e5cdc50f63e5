// Where the board hands work to the effects that land after it: the flights of chips,
// the resource flyers, the debris and the fireworks. Each join does nothing until the
// part that owns it sets it; the calls stand where the board makes them, with the same
// arguments.
#pragma once

#include <functional>

#include "platform/object.h"

class TChip;
class TRGB;

struct TBoardJoins {
  // Flights: a chip off the board, a chip into a power-up slot.
  std::function<void(const Ref<TChip>& chip)> FlyChipOut;
  std::function<void(int slot, const Ref<TChip>& chip, int x1, int y1, int x2, int y2, int mx,
                     int my, int delay)>
      SendChipToPowerUp;
  // A collected chip's resource flying to its panel.
  std::function<void(const Ref<TChip>& chip, int x, int y)> CreateResourceFlyer;
  std::function<void(const Ref<TChip>& chip, int x, int y, int delay)> CreateDebris;
  std::function<void(float x, float y)> FireworkBlast;
};

extern TBoardJoins boardJoins;

template <class F, class... Args>
void CallJoin(const std::function<F>& join, Args&&... args) {
  if (join) join(std::forward<Args>(args)...);
}

// Back to the start: no game screen, no joins, no prototypes, no cell pictures.
void ResetBoardGlobals();
