// Tile ghosts: at a level's start every cell flies in from the board's centre, growing
// and turning, while the cell itself stays hidden; at the win every cell flies off across
// the board and fades. Flying chests: a chest picture thrown up and falling off the
// screen (nothing in the game throws one yet).
#pragma once

#include "platform/list.h"
#include "platform/object.h"

class TTile;

// Ghost kinds.
constexpr int FANTOM_IN = 0;
constexpr int FANTOM_OUT = 1;
constexpr int FANTOM_SPIRAL = 2;

class TFantom : public TObject {
 public:
  // Back link: the level owns the cell and the cell its ghost (TTile._fantom).
  WeakRef<TTile> tile;
  int time = 0;  // clock at which the animation starts
  float per = 0;
  float scale = 0, alpha = 0, rotation = 0;
  float x = 0, y = 0;
  float ady = 0;  // extra downward offset when drawn
  int typ = FANTOM_IN;
  float mx = 0, my = 0;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  float ox = 0, oy = 0;      // the spiral's centre
  float oRot = 0, oOdl = 0;  // angle (degrees) and distance from it
  float baseOdl = 0, baseRot = 0;
  float rotSpeed = 0, odlSpeed = 1;

  virtual void drawBorder();
  virtual void draw();
  virtual void _update_STATE_Begin();
  virtual void _update_STATE_Begin2();
  virtual void _update_STATE_END();
  virtual void _update_STATE_END1();
  virtual void update();
  virtual void Destroy();

  // Its place in fantomList, so that removal needs no search.
  WeakRef<TLink<TFantom>> link;

 private:
  void OnPath();
  // The shared drawing state; false when nothing is to be drawn.
  bool SetUpDrawing();
};

class TFlyingChest : public TObject {
 public:
  TFlyingChest();

  float rot = 0;  // degrees
  float x = 0, y = 0;
  float vy = 0, vx = 0;

  virtual void draw();
  virtual void update();
  virtual void destroy();

  WeakRef<TLink<TFlyingChest>> link;
};

extern Ref<TList<TFantom>> fantomList;
extern Ref<TList<TFlyingChest>> flyingChestList;

// Where the ghosts fly from and across: the board's centre.
constexpr float kFantomCentreX = 536;
constexpr float kFantomCentreY = 420;

Ref<TFantom> CreateFantomIn(const Ref<TTile>& cell, int delay);
Ref<TFantom> CreateFantomOut(const Ref<TTile>& cell, int delay);
Ref<TFantom> CreateFantomType2(const Ref<TTile>& cell, int delay);
void UpdateFantoms();
void DrawFantoms();
void DrawFantomBorders();
// 1 when every ghost left has reached the end of its flight (1 for none).
int FantomsFinished();

Ref<TFlyingChest> CreateFlyingChest(int x, int y);
void UpdateDrawFlyingChests();
void ClearFlyingChests();

// Back to the start of the run (for tests).
void ResetFantoms();
