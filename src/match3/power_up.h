// A power-up slot: what the profile keeps of it (its index, whether it is owned and
// unlocked, the chips collected) and the values its animations run on. The bar of the
// game screen draws and plays the slots; the profile creates, saves and reads them.
#pragma once

#include "platform/object.h"

class TPowerUp : public TObject {
 public:
  int n = 0;
  int unlocked = 0;
  int researched = 0;
  int researchable = 0;
  float per = 0;
  int collected = 0;
  int isShowing = 0;
  float justUnlocked = 0;
  float showPer = 0;
  float dShowPer = 0;
  int partTime = 0;
  float trzas = 0;
  float smT = 0;
  float dTrzas = 0;
  float posA = 0;
  float dPosA = 0;
  int eCount = 0;
  float adx = 0;

  // Unlocks the slot and starts its unlock animation.
  virtual int UnlockMe();
  // Starts the shake of the planks.
  virtual int Zatrzas();
};

// A new slot with index n, every other value at its start.
Ref<TPowerUp> CreatePowerUp(int n);
