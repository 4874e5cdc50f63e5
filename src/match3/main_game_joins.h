// Where the game screen hands work to the screens and effects that land after it: the
// end-of-level screens, the tutorial tips, the falling leaves, the flights of chips and
// slot flyers, and the power-up bar with its armed states. Each join does
// nothing until the part that owns it sets it; the calls stand where the game makes them.
#pragma once

#include <functional>
#include <string>

#include "platform/object.h"

class TChip;
class TEkran;
class TTile;

struct TMainGameJoins {
  // The level-won screen over the game: "NEXT" or "RESTART".
  std::function<std::string()> levelSummary;
  // The level-lost screen over the game: "MAIN-MENU" or "RESTART".
  std::function<std::string()> loseLevel;


  // Tutorial tips.
  std::function<void(TEkran* screen)> UpdateTutorial;
  std::function<void(TEkran* screen)> CheckTutorialTips;
  std::function<void()> HideTutorialTip;
  std::function<void()> ClearTutorialTip;

  // The falling leaves.
  std::function<void()> ClearLeaves;

  // Flights of chips, the slot flyers and the bombs: a level that is left takes them with it.
  std::function<void()> ClearFlyingChips;
  std::function<void()> UpdateFlyingChips;
  std::function<void()> ClearSimpleFlyers;
  std::function<void()> ClearBombs;
  // Drawn (and advanced) by the game's drawing.
  std::function<void()> DrawFlyingChips;
  std::function<void()> UpdateDrawSimpleFlyers;
  std::function<void()> UpdateDrawBombs;
  std::function<void(TEkran* screen)> DrawTutorial;
  // The worm, drawn over the board by the game's drawing.
  std::function<void()> DrawWorm;


  // The power-up bar, the power-ups and the power-up chips.
  std::function<void()> UpdatePowerUps;
  std::function<int()> isPowerUpActive;
  std::function<void()> DropActPowerUp;
  std::function<int()> isCollectingForPowerUps;
  // The step of an armed or running power-up state (9, 11 to 16, 18, 20).
  std::function<void(int state)> UpdatePowerUpState;
  // The worm's own step while it runs.
  std::function<void()> UpdateWorm;
};

extern TMainGameJoins mainGameJoins;

template <class F, class... Args>
void CallGameJoin(const std::function<F>& join, Args&&... args) {
  if (join) join(std::forward<Args>(args)...);
}
