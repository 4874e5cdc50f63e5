// What the board's pieces read from the game screen and hand back to it. The game screen
// implements this and sets mainGameLink to itself when it is made; without it (before it
// lands, and in tests that leave it unset) the board plays on its own: no match is
// found, no cell is picked, no swap runs and no power-up slot takes a chip.
#pragma once

#include "platform/list.h"
#include "platform/object.h"

class TChip;
class TDim;
class TLevel;
class TM3Pair;
class TResPanel;
class TTile;

class TMainGameLink {
 public:
  virtual ~TMainGameLink() = default;

  // `picked` and its pulse `pickPer`: the picked chip is drawn with a pulsing light.
  virtual Ref<TTile> GetPicked() { return nullptr; }
  virtual float GetPickPer() { return 0; }
  // `pairsList`: the swaps in progress.
  virtual Ref<TList<TM3Pair>> GetPairsList() { return nullptr; }

  // The chips that match with the chip of the cell (empty or Null when none). Must
  // answer no match for a cell without a chip.
  virtual Ref<TList<TChip>> CheckMatch(const Ref<TTile>& /*cell*/, int /*debug*/) { return nullptr; }
  virtual int MatchChips(const Ref<TList<TChip>>& /*chips*/) { return 0; }
  virtual int CheckMatchWithDestroy(const Ref<TTile>& /*cell*/) { return 0; }
  // A destroyed power-up chip fires instead of being destroyed.
  virtual int FirePowerUp(int /*id*/, const Ref<TTile>& /*cell*/) { return 0; }
  // The first unlocked power-up slot that is not full, or -1.
  virtual int isCollectingForPowerUps() { return -1; }
  // The centre of power-up slot i.
  virtual Ref<TDim> GetPowerUpDim(int /*slot*/) { return nullptr; }

  // `level`: the level being played (Null between levels).
  virtual Ref<TLevel> GetLevel() { return nullptr; }
  // `res`[n]: the screen's resource panel of resource n (0..3), Null for any other n.
  virtual Ref<TResPanel> GetRes(int /*n*/) { return nullptr; }
};

// The game screen as the board sees it; Null while there is none.
extern Ref<TMainGameLink> mainGameLink;
