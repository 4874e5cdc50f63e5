// Debris: chips knocked off the board, jumping up, drifting sideways and falling off the
// bottom of the screen with a growing shadow. Fireworks: coloured sparks bursting from a
// point, falling under gravity and fading (built, though nothing in the game sets one
// off yet).
#pragma once

#include <array>

#include "platform/list.h"
#include "platform/object.h"

class TChip;
class TImage;
class TRGB;

class TOdpadek : public TObject {
 public:
  Ref<TChip> chip;  // its picture is what falls
  float x = 0, y = 0;
  float vectorX = 0, vectorY = 0;  // points per frame at 60 frames a second
  float scale = 1;
  float shadow = 0;  // offset of the shadow, 0 to 3
  int time = 0;      // clock from which it moves and shows

  virtual void draw();
  virtual void update();
  virtual void destroy();

  // Its place in debrisList, so that removal needs no search.
  WeakRef<TLink<TOdpadek>> link;
};

class TFireWork : public TObject {
 public:
  int time = 0;  // clock after which it fades
  float x = 0, y = 0;
  float ax = 0, ay = 0;    // velocity per frame
  float ady = 0, adx = 0;  // its change per frame: gravity, sideways pull
  float dcAx = 0;
  Ref<TRGB> rgb;
  float a = 1;
  int n = 0;  // index into fireworkImages
  float rot = 0;
  int partTime = 0;
  float lastX = 0, lastY = 0;  // a trail point every 50 ms; nothing draws it

  virtual void draw();
  virtual void update();
  virtual void destroy();

  // Called on the type: every spark of fireworkList in order.
  static void updateAll();
  static void drawAll();

  WeakRef<TLink<TFireWork>> link;
};

extern Ref<TList<TOdpadek>> debrisList;
extern Ref<TList<TFireWork>> fireworkList;
extern std::array<Ref<TImage>, 4> fireworkImages;

// A piece at (x, y) that starts to move and show delay ms from now.
Ref<TOdpadek> CreateDebris(const Ref<TChip>& chip, int x, int y, int delay);
// Update then draw every piece; called from the game screen's drawing.
int UpdateDrawDebris();
int ClearDebris();

Ref<TFireWork> AddFireworkSpark(float x, float y, float vx, float vy, const Ref<TRGB>& colour);
// 36 sparks of red, yellow, green or blue.
int FireworkBlast(float x, float y);
// 36 white sparks, faster.
int FireworkBlast2(float x, float y);
int UpdateFireworks();
int DrawFireworks();
int ClearFireworks();
int LoadFireworkImages();

// Back to the start of the run (for tests).
void ResetDebris();
