// The worm and its route.
#include "effects/worm.h"

#include "app/global_snd.h"
#include "app/globals.h"
#include "effects/easing.h"
#include "effects/particles.h"
#include "gui/records.h"
#include "match3/chip.h"
#include "match3/main_game.h"
#include "match3/tile.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/random.h"

// Moves a worm along curved legs from cell to cell and destroys the chip it finds at each arrival.
// CreateWorm places it, InitRoute queues the stops in track, and GetNextPart takes them off one at
// a time as the present leg. Each update moves the worm and adds trail particles; a finished leg
// goes through Destroy, which starts the next leg or reports the end to mainGame.
TWormJoins wormJoins;

Ref<TWorm> CreateWorm() {
  auto w = NewInstance<TWorm>();
  if (mainGame && mainGame->pwrDim[1]) {
    w->x = mainGame->pwrDim[1]->x + 40;
    w->y = mainGame->pwrDim[1]->y + 40;
  }
  w->lastX = w->x;
  w->lastY = w->y;
  // The start place must be set by now: InitRoute begins the first leg, which takes x and y as its
  // start.
  if (w->InitRoute() == 0) return nullptr;
  return w;
}

int TWorm::InitRoute() {
  Ref<TList<TChip>> s = wormJoins.GetRandomChipsList2 ? wormJoins.GetRandomChipsList2(0.1f) : nullptr;
  if (!s) return 0;
  track = NewList<TRoutePart>();
  for (const Ref<TChip>& chip : *s) {
    Ref<TTile> cell = chip ? chip->tile.lock() : nullptr;
    if (!cell) continue;
    auto stop = NewInstance<TRoutePart>();
    stop->tile = cell;
    stop->x = static_cast<float>(cell->drawX);
    stop->y = static_cast<float>(cell->drawY);
    track->AddLast(stop);
  }
  GetNextPart();
  return 1;
}

int TWorm::GetNextPart() {
  Ref<TRoutePart> stop = track->RemoveFirst();
  if (!stop) return 0;
  x1 = x;
  y1 = y;
  x2 = stop->x;
  y2 = stop->y;
  tile = stop->tile;
  per = 0;
  bylo = 0;
  // The curve's middle point is one of the two corners between start and stop: from (40, 40) to
  // (200, 100) it is (40, 100) or (200, 40).
  if (RandomInt(1, 2) == 1) {
    mx = x1;
    my = y2;
  } else {
    mx = x2;
    my = y1;
  }
  if (globalSnd) globalSnd->playMySound("bzz");
  return 1;
}

int TWorm::draw() { return 0; }

int TWorm::Generate() {
  const int now = GetMillisecondClock();
  if (now <= partTime) return 0;
  partTime = now + 10;
  for (int i = 0; i < 6; ++i) {
    xx = x + RandomInt(-5, 5);
    yy = y + RandomInt(-5, 5);
    dx = lastX + RandomInt(-5, 5);
    dy = lastY + RandomInt(-5, 5);
    pmx = (x + dx) / 2;
    pmy = (y + dy) / 2;
    AddParticle(4, xx, yy, dx, dy, pmx, pmy, NewRGB(255, 255, 255), 0.5f, 0, 3, 2, 0, 360, BLEND_LIGHT,
                RandomInt(0, 20), 500);
    AddParticle(4, xx, yy, dx, dy, pmx, pmy, NewRGB(0, 255, 255), 1, 0, 2, 3, 0, 360, BLEND_LIGHT,
                RandomInt(0, 20), 500);
    lastX = x;
    lastY = y;
  }
  return 0;
}

int TWorm::update() {
  StepProgress(per, 0.1f);
  x = CurvePoint(x1, mx, x2, per);
  y = CurvePoint(y1, my, y2, per);
  Generate();
  if (per == 1) {
    // The first update to reach the stop only sets bylo; the next one calls Destroy.
    if (bylo != 0) return Destroy();
    bylo = 1;
  }
  return 0;
}

int TWorm::Destroy() {
  if (tile)
    if (Ref<TChip> chip = tile->chip) chip->Destroy(0, 0, 0);
  if (GetNextPart() != 0) return 0;
  // The worm's end ends only its own state: a power-up armed, a shuffle or the win that
  // began while it ran goes on.
  if (mainGame) {
    // This may drop the last reference to the worm, so no member may be used after it.
    if (mainGame->worm.get() == this) mainGame->worm = nullptr;
    mainGame->WormFinished();
  }
  return 0;
}

void ResetWorm() { wormJoins = TWormJoins{}; }
