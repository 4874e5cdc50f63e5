// Where the power-ups hand work to the effects that fly for them (the icon flying back
// to its slot, the worm, the chips trading places, the purple potion's bombs). Each join does nothing until the part that owns it sets it; the
// calls stand where the power-ups make them, with the same arguments.
#pragma once

#include <functional>

#include "platform/object.h"

class TChip;
class TImage;
class TTile;

struct TPowerUpJoins {
  // An armed power-up's icon flying from (x1, y1) back to slot `slot` at (x2, y2); its
  // arrival ends the wait of state 9.
  std::function<void(const Ref<TImage>& img, int x1, int y1, int x2, int y2, int slot)> CreateSimpleFlyer;
  // 1 while an icon flies back to that slot.
  std::function<int(int slot)> IsFlyingToPowerUp;
  // Sets a worm off from slot 1: 1 when one was made, 0 when the board has too few chips.
  std::function<int()> CreateWorm;
  // The chips of two cells fly to each other's cell.
  std::function<void(const Ref<TTile>& a, const Ref<TTile>& b, int delay)> SwapChipsByFlight;
  // 1 while any such exchange is in the air.
  std::function<int()> IsSwapFlightRunning;
  // A bomb from (x, y) to the chip, starting after `delay` ms.
  std::function<void(int x, int y, const Ref<TChip>& chip, int delay)> CreateBomb;
};

extern TPowerUpJoins powerUpJoins;
