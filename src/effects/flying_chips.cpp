// Chips in the air and the icons flying back to their slots.
#include "effects/flying_chips.h"

#include <string>

#include "app/draw_state.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "effects/easing.h"
#include "match3/chip.h"
#include "match3/main_game.h"
#include "match3/main_game_link.h"
#include "match3/tile.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/random.h"

Ref<TList<TFlyingChip>> flyingChipList = NewList<TFlyingChip>();
Ref<TList<TSimpleFlyingObject>> simpleFlyerList = NewList<TSimpleFlyingObject>();
TFlightJoins flightJoins;

namespace {

void PlaySound(const std::string& id) {
  if (globalSnd) globalSnd->playMySound(id);
}

Ref<TFlyingChip> NewFlight(const Ref<TChip>& chip, float x1, float y1, float x2, float y2, float mx, float my,
                           float speed, int delay) {
  auto f = NewInstance<TFlyingChip>();
  f->chip = chip;
  f->x1 = x1;
  f->y1 = y1;
  f->x2 = x2;
  f->y2 = y2;
  f->mx = mx;
  f->my = my;
  // Drawn where it starts until it starts.
  f->x = x1;
  f->y = y1;
  f->pSpeed = speed;
  f->time = GetMillisecondClock() + delay;
  f->link = flyingChipList->AddLast(f);
  return f;
}

void Unlist(const WeakRef<TLink<TFlyingChip>>& link) {
  if (Ref<TLink<TFlyingChip>> l = link.lock()) l->Remove();
}

// A chip that may take part in an exchange: settled in its cell, not in a swap, another
// flight or its destruction.
bool CanExchange(const Ref<TTile>& cell) {
  if (!cell || !cell->chip) return false;
  const Ref<TChip>& chip = cell->chip;
  if (chip->tile.lock() != cell || !chip->_flyingChip.expired()) return false;
  return chip->isFree() != 0 && chip->isSpecialChip() == 0;
}

}  // namespace

// ---- flights of chips ----

Ref<TFlyingChip> SendChipToPowerUp(int slot, const Ref<TChip>& chip, int x1, int y1, int x2, int y2, int mx,
                                   int my, int delay) {
  if (!chip) return nullptr;
  Ref<TFlyingChip> f = NewFlight(chip, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                                 static_cast<float>(y2), static_cast<float>(mx), static_cast<float>(my),
                                 static_cast<float>(RandomDouble(0.008, 0.015)), delay);
  f->pwrUp = slot;
  return f;
}

Ref<TFlyingChip> FlyChipOut(const Ref<TChip>& chip) {
  // A chip already in an exchange flight lands where that flight takes it.
  if (!chip || !chip->_flyingChip.expired()) return nullptr;
  if (!chip->tile.expired()) chip->CountPosition();
  const float px = chip->drawX, py = chip->drawY;
  const float ex = px + static_cast<float>(RandomInt(-100, 100));
  const float ey = 800;
  const float cx = (px + ex) / 2;
  const float cy = py - static_cast<float>(RandomInt(-50, 80));
  const float speed = static_cast<float>(RandomDouble(0.01, 0.03));
  Ref<TFlyingChip> f = NewFlight(chip, px, py, ex, ey, cx, cy, speed, RandomInt(0, 1000));
  f->flyingOut = 1;
  f->endMe = 1;
  return f;
}

int SwapChipsByFlight(const Ref<TTile>& a, const Ref<TTile>& b, int delay) {
  if (!a || !b || a == b || !CanExchange(a) || !CanExchange(b)) return 0;
  const float s = static_cast<float>(RandomDouble(0.01, 0.015));
  const float ax = static_cast<float>(a->drawX), ay = static_cast<float>(a->drawY);
  const float bx = static_cast<float>(b->drawX), by = static_cast<float>(b->drawY);
  Ref<TFlyingChip> fa = NewFlight(a->chip, ax, ay, bx, by, ax, by, s, delay);
  Ref<TFlyingChip> fb = NewFlight(b->chip, bx, by, ax, ay, bx, ay, s, delay);
  for (const auto& [f, to] : {std::pair{fa, b}, std::pair{fb, a}}) {
    f->dTile = to;
    f->replacing = 1;
    f->chip->_flyingChip = f;
    f->chip->ShakeStop();
  }
  return 1;
}

int IsSwapFlightRunning() {
  for (const Ref<TFlyingChip>& f : *flyingChipList)
    if (f->replacing != 0) return 1;
  return 0;
}

int TFlyingChip::update() {
  const int now = GetMillisecondClock();
  if (now < time) return 0;
  if (now > partTime) partTime = now + RandomInt(100, 150);
  const bool done = StepProgress(p, pSpeed);
  const float e = SinDeg(90 * p);
  x = CurvePoint(x1, mx, x2, e);
  y = CurvePoint(y1, my, y2, e);
  if (replacing == 0 && flyingOut == 0) {
    // Grows out of the board, shrinks into the slot.
    if (e <= 0.3f) {
      scale = e / 0.3f;
      alpha = 1;
    } else if (e < 0.7f) {
      scale = alpha = 1;
    } else {
      scale = alpha = 1 - (e - 0.7f) / 0.3f;
    }
  }
  if (replacing == 0 && bylSound == 0 && p > 0.7f) {
    bylSound = 1;
    PlaySound("fly-" + std::to_string(RandomInt(0, 3)));
  }
  if (done) destroy();
  return 0;
}

int TFlyingChip::draw() {
  if (!chip) return 0;
  SetDrawScale(scale, scale);
  SetDrawRotation(360 * p);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(alpha);
  DrawImageAt(chip->GetMyImg(), x, y);
  SetDrawScale(1, 1);
  SetDrawRotation(0);
  SetDrawAlpha(1);
  return 0;
}

int TFlyingChip::destroy() {
  // The walk of the list holds the flight while it lands.
  Unlist(link);
  if (replacing != 0) {
    Ref<TChip> c = chip;
    if (!c) return 0;
    c->_flyingChip.reset();
    Ref<TTile> from = c->tile.lock();
    const bool stillThere = from && from->chip == c;
    // The target cell is free for it when it is empty or still holds the other chip of the
    // exchange, which is leaving it in this same frame. A chip that came to rest there
    // meanwhile stays, and this one keeps its own cell (or, with that taken too, takes it
    // back only while it is empty).
    const bool targetFree = dTile && (!dTile->chip || !dTile->chip->_flyingChip.expired());
    Ref<TTile> to;
    if (targetFree) to = dTile;
    else if (stillThere || (from && !from->chip)) to = from;
    if (!to) return 0;
    if (stillThere && to != from) from->chip = nullptr;
    to->chip = c;
    c->tile = to;
    if (mainGameLink) mainGameLink->CheckMatchWithDestroy(to);
    return 0;
  }
  // A chip that left the board fills no slot; a collected chip fills the one it flew to.
  if (flyingOut == 0 && flightJoins.AddToPowerUp) flightJoins.AddToPowerUp(pwrUp, 1);
  return 0;
}

int UpdateFlyingChips() {
  Ref<TList<TFlyingChip>> list = flyingChipList;
  for (const Ref<TFlyingChip>& one : *list) {
    Ref<TFlyingChip> f = one;
    f->update();
  }
  return 0;
}

int DrawFlyingChips() {
  Ref<TList<TFlyingChip>> list = flyingChipList;
  for (const Ref<TFlyingChip>& f : *list) f->draw();
  return 0;
}

int ClearFlyingChips() {
  // The chips of unfinished exchanges are no longer in the air.
  for (const Ref<TFlyingChip>& f : *flyingChipList)
    if (f->chip && f->replacing != 0) f->chip->_flyingChip.reset();
  flyingChipList->Clear();
  return 0;
}

// ---- icons back to their slots ----

Ref<TSimpleFlyingObject> CreateSimpleFlyer(const Ref<TImage>& image, int x1, int y1, int x2, int y2, int slot) {
  auto f = NewInstance<TSimpleFlyingObject>();
  f->img = image;
  f->x1 = static_cast<float>(x1);
  f->y1 = static_cast<float>(y1);
  f->x2 = static_cast<float>(x2);
  f->y2 = static_cast<float>(y2);
  f->x = f->x1;
  f->y = f->y1;
  if (RandomInt(0, 1) == 0) {
    f->mx = f->x2;
    f->my = f->y1;
  } else {
    f->mx = f->x1;
    f->my = f->y2;
  }
  f->isGoingToPowerUp = slot;
  f->link = simpleFlyerList->AddLast(f);
  return f;
}

int IsFlyingToPowerUp(int slot) {
  for (const Ref<TSimpleFlyingObject>& f : *simpleFlyerList)
    if (f->isGoingToPowerUp == slot) return 1;
  return 0;
}

int TSimpleFlyingObject::update() {
  StepProgress(p, 0.025f);
  per = SinDeg(90 * p);
  x = CurvePoint(x1, mx, x2, per);
  y = CurvePoint(y1, my, y2, per);
  // It rests one frame at its slot before it is gone.
  if (p == 1) {
    if (bylo != 0) return Destroy();
    bylo = 1;
  }
  return 0;
}

int TSimpleFlyingObject::draw() {
  PlainDrawState();
  DrawImageAt(img, x, y);
  return 0;
}

int TSimpleFlyingObject::Destroy() {
  if (isGoingToPowerUp >= 0) DestroyAsPowerUp();
  if (Ref<TLink<TSimpleFlyingObject>> l = link.lock()) l->Remove();
  PlaySound("powerup-back");
  return 0;
}

int TSimpleFlyingObject::DestroyAsPowerUp() {
  if (mainGame) mainGame->state = GAME_NORMAL;
  return 0;
}

int UpdateDrawSimpleFlyers() {
  Ref<TList<TSimpleFlyingObject>> list = simpleFlyerList;
  for (const Ref<TSimpleFlyingObject>& one : *list) {
    Ref<TSimpleFlyingObject> f = one;
    f->update();
    f->draw();
  }
  return 0;
}

int ClearSimpleFlyers() {
  simpleFlyerList->Clear();
  return 0;
}

void ResetFlyingChips() {
  flyingChipList = NewList<TFlyingChip>();
  simpleFlyerList = NewList<TSimpleFlyingObject>();
  flightJoins = TFlightJoins{};
}
