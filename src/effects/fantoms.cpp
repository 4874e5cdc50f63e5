// Tile ghosts and flying chests.
#include "effects/fantoms.h"

#include <algorithm>

#include "effects/easing.h"
#include "match3/chip.h"
#include "match3/tile.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/random.h"

// Animates whole cells flying in or out of the board, and chests thrown off it. A creator works
// out the path once, from the cell's place at that moment, and update then picks the motion by typ
// and steps per from 0 to 1. A ghost copies no pictures: it draws whatever its cell holds at the
// time, so the cell must keep its contents during the flight. At per 1 the ghost leaves
// fantomList, and a fly-in also lets go of its cell.
Ref<TList<TFantom>> fantomList = NewList<TFantom>();
Ref<TList<TFlyingChest>> flyingChestList = NewList<TFlyingChest>();

namespace {

// The direction from one point to another in degrees; 0 when they coincide.
double Direction(double dy, double dx) { return dx == 0 && dy == 0 ? 0 : ArcTan2Degrees(dy, dx); }

// Ghost and cell point at each other. A second ghost for the same cell takes over _fantom while
// the first stays in the list, which is why Destroy compares before clearing.
Ref<TFantom> NewFantom(const Ref<TTile>& cell, int delay, int typ) {
  Ref<TFantom> f = NewInstance<TFantom>();
  f->typ = typ;
  f->tile = cell;
  f->time = GetMillisecondClock() + delay;
  if (cell) cell->_fantom = f;
  f->link = fantomList->AddLast(f);
  return f;
}

float CentreX(const Ref<TTile>& cell) { return cell ? static_cast<float>(cell->drawX) : 0; }
float CentreY(const Ref<TTile>& cell) { return cell ? static_cast<float>(cell->drawY) : 0; }

}  // namespace

Ref<TFantom> CreateFantomIn(const Ref<TTile>& cell, int delay) {
  Ref<TFantom> f = NewFantom(cell, delay, FANTOM_IN);
  f->x2 = CentreX(cell);
  f->y2 = CentreY(cell);
  f->x1 = kFantomCentreX;
  f->y1 = kFantomCentreY;
  // A control point halfway between the ends turns the curve into a straight line: the squared
  // term vanishes and x becomes x1 + t * (x2 - x1).
  f->mx = (f->x1 + f->x2) / 2;
  f->my = (f->y1 + f->y2) / 2;
  return f;
}

Ref<TFantom> CreateFantomOut(const Ref<TTile>& cell, int delay) {
  Ref<TFantom> f = NewFantom(cell, delay, FANTOM_OUT);
  f->scale = 1;
  f->rotation = 0;
  f->alpha = 1;
  f->x1 = CentreX(cell);
  f->y1 = CentreY(cell);
  // Across the centre and out on the far side; a cell on the centre itself flies right.
  const double a = Direction(kFantomCentreY - f->y1, kFantomCentreX - f->x1);
  // A cell straight to the left of the centre has direction 0 and ends at twice kFantomCentreX,
  // level with the centre.
  f->x2 = kFantomCentreX + kFantomCentreX * CosDeg(a);
  f->y2 = kFantomCentreY + kFantomCentreY * SinDeg(a);
  // The control point is pushed 50 to 100 points off the midpoint in a random direction. The curve
  // feels half of that at t = 0.5, so its middle bends by 25 to 50 points.
  const double b = RandomInt(0, 360);
  const int dx = RandomInt(50, 100);
  const int dy = RandomInt(50, 100);
  f->mx = (f->x1 + f->x2) / 2 + dx * CosDeg(b);
  f->my = (f->y1 + f->y2) / 2 + dy * SinDeg(b);
  return f;
}

Ref<TFantom> CreateFantomType2(const Ref<TTile>& cell, int delay) {
  Ref<TFantom> f = NewFantom(cell, delay, FANTOM_SPIRAL);
  f->scale = 1;
  f->rotation = 0;
  f->alpha = 1;
  f->ox = kFantomCentreX;
  f->oy = kFantomCentreY;
  const float dx = CentreX(cell) - f->ox, dy = CentreY(cell) - f->oy;
  // The cell's place in polar form about the centre. The base values stay fixed, since each frame
  // derives the present angle and distance from them.
  f->oRot = f->baseRot = static_cast<float>(Direction(dy, dx));
  f->oOdl = f->baseOdl = static_cast<float>(SquareRoot(dx * dx + dy * dy));
  return f;
}

void TFantom::OnPath() {
  x = CurvePoint(x1, mx, x2, per);
  y = CurvePoint(y1, my, y2, per);
}

void TFantom::_update_STATE_Begin() {
  OnPath();
  _update_STATE_Begin2();
}

// The fly-in's growth; on its own (nothing calls it so) the ghost stays where it is.
void TFantom::_update_STATE_Begin2() {
  if (GetMillisecondClock() < time) return;
  // Twenty frames at full speed. The sine makes growth quick at first: at per 0.5 the scale is
  // already 0.71, while the position is only halfway.
  StepProgress(per, 0.05f);
  scale = alpha = SinDeg(90.0 * per);
  rotation = 360 * SinDeg(90.0 * per);
  if (per == 1) Destroy();
}

void TFantom::_update_STATE_END() {
  // Placed before the clock check, so that a ghost still waiting is drawn at its cell.
  OnPath();
  if (GetMillisecondClock() < time) return;
  StepProgress(per, 0.01f);
  alpha = 1 - SinDeg(90.0 * per);
  rotation = 1 - 360 * SinDeg(90.0 * per);
  // A drop of up to 150 points that draw adds to y, on top of the curve.
  ady = 150 * SinDeg(90.0 * per);
  if (per == 1) Destroy();
}

void TFantom::_update_STATE_END1() {
  x = ox + CosDeg(oRot) * oOdl;
  y = oy + SinDeg(oRot) * oOdl;
  if (GetMillisecondClock() < time) return;
  StepProgress(per, 0.01f);
  // Equal to the cosine of 90 * per, so it shrinks slowly at first and fast at the end, reaching 0
  // at per 1.
  scale = alpha = SinDeg(90.0 * (1 - per));
  rotation = 360 * SinDeg(90.0 * per);
  // Half a turn about the centre while the distance closes to 0. At per 0.5 it has turned about
  // 127 degrees and is at 0.71 of its first distance.
  oRot = baseRot + 180 * SinDeg(90.0 * per);
  oOdl = baseOdl * SinDeg(90.0 * (1 - per));
  if (per == 1) Destroy();
}

void TFantom::update() {
  switch (typ) {
    case FANTOM_IN: _update_STATE_Begin(); break;
    case FANTOM_OUT: _update_STATE_END(); break;
    case FANTOM_SPIRAL: _update_STATE_END1(); break;
  }
}

void TFantom::Destroy() {
  // A cell that has flown in shows itself again; one that has flown out stays hidden.
  if (typ == FANTOM_IN) {
    Ref<TTile> cell = tile.lock();
    // Cleared only if the cell still points at this ghost; a later one keeps its hold.
    if (cell && cell->_fantom.get() == this) cell->_fantom = nullptr;
  }
  if (Ref<TLink<TFantom>> own = link.lock()) own->Remove();
}

bool TFantom::SetUpDrawing() {
  // A fly-in stays unseen until its start, whereas the two fly-outs show while they wait.
  if (typ == FANTOM_IN && GetMillisecondClock() < time) return false;
  SetDrawScale(scale, scale);
  SetDrawAlpha(alpha);
  SetDrawRotation(rotation);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawColor(255, 255, 255);
  return true;
}

void TFantom::drawBorder() { SetUpDrawing(); }

void TFantom::draw() {
  Ref<TTile> cell = tile.lock();
  if (!SetUpDrawing() || !cell) return;
  const float dy = y + ady;
  // Ids count from 1 and pictures from 0, so id 1 uses tileImages[0]; 0 draws no tile.
  if (cell->id > 0 && cell->id <= static_cast<int>(tileImages.size())) {
    if (cell->id == TILE_PLAIN) SetDrawAlpha(alpha / 2);
    DrawImageAt(tileImages[cell->id - 1], x, dy);
    // Back to the full alpha, or the chip, chest and chain over a plain tile would be half faded
    // too.
    SetDrawAlpha(alpha);
  }
  if (cell->chip) DrawImageAt(cell->chip->img, x, dy);
  if (cell->chest) DrawImageAt(chestImage, x, dy);
  if (cell->chain > 0 && cell->chain <= static_cast<int>(chainImages.size()))
    DrawImageAt(chainImages[cell->chain - 1], x, dy);
}

void UpdateFantoms() {
  Ref<TList<TFantom>> list = fantomList;
  for (const Ref<TFantom>& f : *list) f->update();
}

void DrawFantoms() {
  Ref<TList<TFantom>> list = fantomList;
  for (const Ref<TFantom>& f : *list) f->draw();
}

void DrawFantomBorders() {
  Ref<TList<TFantom>> list = fantomList;
  for (const Ref<TFantom>& f : *list) f->drawBorder();
}

int FantomsFinished() {
  // The exact comparison works because StepProgress sets per to 1 itself. An empty list counts as
  // finished.
  for (const Ref<TFantom>& f : *fantomList)
    if (f->per != 1) return 0;
  return 1;
}

// ---------------------------------------------------------------- flying chests

TFlyingChest::TFlyingChest() : vy(-5) {
  // From 1 to 2 points a frame either way. With vy starting at -5 and gaining 0.2 a frame, the
  // chest climbs for 25 frames, about 65 points.
  vx = static_cast<float>(RandomDouble(1, 2));
  if (RandomInt(0, 1) == 1) vx = -vx;
}

void TFlyingChest::update() {
  x += vx * frameDelta;
  y += vy * frameDelta;
  vy = std::min(5.0f, vy + 0.2f * frameDelta);
  rot += 1 * frameDelta;
  if (y > 800) destroy();
}

void TFlyingChest::draw() {
  SetDrawRotation(rot);
  SetDrawScale(1, 1);
  SetDrawAlpha(1);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawColor(255, 255, 255);
  DrawImageAt(chestImage, x, y);
}

void TFlyingChest::destroy() {
  if (Ref<TLink<TFlyingChest>> own = link.lock()) own->Remove();
}

Ref<TFlyingChest> CreateFlyingChest(int x, int y) {
  Ref<TFlyingChest> c = NewInstance<TFlyingChest>();
  c->x = static_cast<float>(x);
  c->y = static_cast<float>(y);
  c->link = flyingChestList->AddLast(c);
  return c;
}

void UpdateDrawFlyingChests() {
  Ref<TList<TFlyingChest>> list = flyingChestList;
  for (const Ref<TFlyingChest>& c : *list) {
    c->update();
    c->draw();
  }
}

void ClearFlyingChests() { flyingChestList->Clear(); }

// Puts new lists in place of the old, unlike ClearFlyingChests, which empties the list that others
// may be holding.
void ResetFantoms() {
  fantomList = NewList<TFantom>();
  flyingChestList = NewList<TFlyingChest>();
}
