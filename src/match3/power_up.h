// A power-up slot: what the profile keeps of it (its index, whether it is owned and
// unlocked, the chips collected) and the values its animations run on. The bar of the
// game screen draws and plays the slots; the profile creates, saves and reads them.
#pragma once

#include <array>
#include <string>

#include "platform/object.h"

class TDim;
class TImage;

inline constexpr int kPowerUpEntries = 14;  // what the profile keeps
inline constexpr int kPowerUpBarSlots = 10; // what the bar shows
inline constexpr int kPlanksPerSlot = 3;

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

  // Adds k collected chips, up to the fill count; the slot that becomes full sparkles
  // and plays "loaded". A full slot is left alone.
  virtual int add(int k);
  // Unlocks the slot and starts its unlock animation.
  virtual int UnlockMe();
  virtual int isFull();
  // Full at once, without a sound (the developer key).
  virtual int FullMe();
  virtual int ShowUp();
  // Empties the slot: its power-up has taken effect.
  virtual int Use();
  virtual int _drawLocked(int x, int y);
  virtual int _drawUnlocking(int x, int y);
  virtual int draw(int x, int y);
  // The filled share, 0 to 1; 0 for a slot without a fill count.
  virtual float CountPer();
  virtual int _updateShowing(int x, int y);
  virtual int _updateUnlocking();
  // 1 when the mouse is over the slot's 80 x 80 box at (x, y).
  virtual int update(int x, int y);
  // Starts the shake of the planks.
  virtual int Zatrzas();
  virtual int _updateZatrzas();
  virtual float getShakeRot();

  // The fill count of this slot (0 where the table has none).
  int Needed() const;
  // The shake of the planks has run its two swings.
  bool ShakeDone() const;
};

// A new slot with index n, every other value at its start.
Ref<TPowerUp> CreatePowerUp(int n);

// Shared by every slot: the fill counts from the power-up table, the bar's pictures and
// the planks over locked slots (Null where a plank has no picture).
extern std::array<int, kPowerUpEntries> powerUpNeeded;
extern std::array<Ref<TImage>, kPowerUpBarSlots> powerUpImages, powerUpNormalImages, powerUpOverImages;
extern Ref<TImage> powerUpFrameImage;
extern std::array<std::array<Ref<TImage>, kPlanksPerSlot>, kPowerUpBarSlots> plankImages;
extern std::array<std::array<Ref<TDim>, kPlanksPerSlot>, kPowerUpBarSlots> plankDims;

// Reads the fill counts from "data/powerups.txt" (or the given file): a missing entry is 0.
void LoadPowerUpConfig();
void LoadPowerUpConfigFrom(const std::string& path);
// The bar's pictures and the planks' points (the game screen's set-up).
void LoadPowerUpImages();
void ResetPowerUpGlobals();

// Entry n of the current profile's slots; Null without a profile, for an entry never
// made, or outside the profile's entries.
Ref<TPowerUp> CurrentPowerUp(int n);
// A chip bound for slot n has arrived there: adds k to it (nothing when there is no such slot).
int AddToPowerUpSlot(int n, int k);
