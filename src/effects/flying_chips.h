// Chips in the air: a collected chip flying into its power-up slot, a chip flying off the
// board, two chips trading cells by flight; and an armed power-up's icon flying back to its
// slot. Flights of chips move with the game screen's update, slot flyers with its drawing.
#pragma once

#include <functional>

#include "platform/list.h"
#include "platform/object.h"

class TChip;
class TImage;
class TTile;

class TFlyingChip : public TObject {
 public:
  Ref<TChip> chip;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  float mx = 0, my = 0;
  float x = 0, y = 0;
  int pwrUp = 0;
  float p = 0;
  float pSpeed = 0;
  int time = 0;
  int endMe = 0;
  float scale = 1, alpha = 1;
  Ref<TTile> dTile;
  int replacing = 0;
  int partTime = 0;
  int flyingOut = 0;
  int bylSound = 0;

  virtual int draw();
  virtual int update();
  // The arrival: an exchanged chip takes its new cell, a collected one fills its slot.
  virtual int destroy();

  WeakRef<TLink<TFlyingChip>> link;
};

class TSimpleFlyingObject : public TObject {
 public:
  Ref<TImage> img;
  float x = 0, y = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  float mx = 0, my = 0;
  float per = 0;
  int bylo = 0;
  float p = 0;
  int isGoingToPowerUp = -1;
  int bylSOund = 0;

  virtual int draw();
  virtual int update();
  virtual int Destroy();
  // The icon is back: the game screen's wait for it ends.
  virtual int DestroyAsPowerUp();

  WeakRef<TLink<TSimpleFlyingObject>> link;
};

extern Ref<TList<TFlyingChip>> flyingChipList;
extern Ref<TList<TSimpleFlyingObject>> simpleFlyerList;

// What the flights need of the power-up slots, filled by the slots' own join: a chip
// arriving adds k to slot `slot` of the current profile (TPowerUp.add, which refuses a
// full slot). Without it an arrival fills nothing.
struct TFlightJoins {
  std::function<int(int slot, int k)> AddToPowerUp;
};
extern TFlightJoins flightJoins;

// A collected chip from (x1, y1) to slot `slot`'s centre (x2, y2) over control (mx, my),
// starting `delay` ms from now.
Ref<TFlyingChip> SendChipToPowerUp(int slot, const Ref<TChip>& chip, int x1, int y1, int x2, int y2, int mx,
                                   int my, int delay);
// A chip that has left the board, falling below the canvas.
Ref<TFlyingChip> FlyChipOut(const Ref<TChip>& chip);
// The chips of cells a and b fly to each other's cell. Both stay in their cells until they
// land, and while they fly neither can be matched, fall or be removed. Gives 1 when the two
// flights started; 0 (and nothing flies) when a cell has no chip that is free to move.
int SwapChipsByFlight(const Ref<TTile>& a, const Ref<TTile>& b, int delay);
// 1 while an exchange flight runs.
int IsSwapFlightRunning();
int UpdateFlyingChips();
int DrawFlyingChips();
int ClearFlyingChips();

// An icon from (x1, y1) back to (x2, y2), the centre of slot `slot` (-1: no slot).
Ref<TSimpleFlyingObject> CreateSimpleFlyer(const Ref<TImage>& image, int x1, int y1, int x2, int y2, int slot);
// 1 while an icon flies back to slot `slot`.
int IsFlyingToPowerUp(int slot);
int UpdateDrawSimpleFlyers();
int ClearSimpleFlyers();

// Both lists new and empty, the joins unset.
void ResetFlyingChips();
