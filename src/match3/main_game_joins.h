// Where the game screen hands work to the screens, panels and effects that land after
// it: the end-of-level screens, the tile ghosts, the tutorial tips, the flights and
// debris, the resource panels and the power-up bar with its armed states. Each join does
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

  // Tile ghosts: a cell flying in at the start, out at the win.
  std::function<void(const Ref<TTile>& cell, int delay)> CreateFantomIn;
  std::function<void(const Ref<TTile>& cell, int delay)> CreateFantomOut;
  std::function<void()> ClearFantoms;
  std::function<void()> UpdateFantoms;
  // True when no ghost is left (none joined: none was made).
  std::function<bool()> FantomsFinished;
  std::function<void()> ClearFlyingChests;
  std::function<void()> ClearLeaves;

  // Tutorial tips.
  std::function<void(TEkran* screen)> UpdateTutorial;
  std::function<void(TEkran* screen)> CheckTutorialTips;
  std::function<void()> HideTutorialTip;
  std::function<void()> ClearTutorialTip;

  // Flights, flyers, debris and fireworks.
  std::function<void()> ClearFlyingChips;
  std::function<void()> UpdateFlyingChips;
  std::function<void()> ClearSimpleFlyers;
  std::function<void()> ClearResourceFlyers;
  std::function<void()> ClearDebris;
  std::function<void()> ClearFireworks;
  std::function<void()> UpdateFireworks;

  // The four resource panels (0 wood, 1 food, 2 gold, 3 rock).
  std::function<void()> SetupResPanels;
  // Shown value and target both at value: the panel shows it without counting.
  std::function<void(int panel, int value)> SetResPanel;
  std::function<void(int panel, int target)> AimResPanel;
  std::function<void(int panel, int delay)> ShowResPanel;
  std::function<void()> UpdateResPanels;

  // The power-up bar, the power-ups and the power-up chips.
  std::function<void()> UpdatePowerUps;
  std::function<int()> isPowerUpActive;
  std::function<void()> DropActPowerUp;
  std::function<int()> isCollectingForPowerUps;
  std::function<void(const Ref<TTile>& cell, const Ref<TChip>& chip)> PowerUpTile;
  std::function<int(int id, const Ref<TTile>& cell)> FirePowerUp;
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
