// The purple potion's bombs.
#include "effects/bombs.h"

#include "app/global_snd.h"
#include "app/globals.h"
#include "datafiles/content_paths.h"
#include "effects/easing.h"
#include "effects/particles.h"
#include "gui/records.h"
#include "match3/chip.h"
#include "match3/level.h"
#include "match3/main_game_link.h"
#include "match3/tile.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/random.h"

Ref<TList<TBomb>> bombList = NewList<TBomb>();
Ref<TImage> bombImage;
Ref<TImage> bombGlowImage;

namespace {

// The cell the bomb's chip stands in now, or the last one it stood in.
Ref<TTile> TargetCell(const Ref<TChip>& chip, const Ref<TTile>& fallback) {
  // A chip may stand in no cell at the moment; the fallback then serves.
  if (chip)
    if (Ref<TTile> cell = chip->tile.lock()) return cell;
  return fallback;
}

}  // namespace

// The flight's end is fixed here from the chip's cell; without a cell it equals the start, and the
// bomb stays in place. Until the delay in milliseconds has passed, update and draw do nothing.
Ref<TBomb> CreateBomb(int x, int y, const Ref<TChip>& chip, int delay) {
  auto b = NewInstance<TBomb>();
  b->dChip = chip;
  b->tile = chip ? chip->tile.lock() : nullptr;
  b->time = GetMillisecondClock() + delay;
  b->x = b->x1 = b->mx = b->lastX = static_cast<float>(x);
  b->y = b->y1 = b->my = b->lastY = static_cast<float>(y);
  b->x2 = b->tile ? static_cast<float>(b->tile->drawX) : b->x1;
  b->y2 = b->tile ? static_cast<float>(b->tile->drawY) : b->y1;
  // A random start and direction keep the glows of several bombs from pulsing in step.
  b->ga = static_cast<float>(RandomDouble(0, 1));
  b->dga = RandomInt(0, 1) == 1 ? 0.0f : 1.0f;
  b->link = bombList->AddLast(b);
  return b;
}

int TBomb::update() {
  if (dChip) return _updateChipBomb();
  return _updateTileBomb();
}

int TBomb::_updateChipBomb() {
  if (GetMillisecondClock() < time) return 0;
  EaseToward(ga, dga, 0.05f * frameDelta);
  if (ga == dga) dga = dga == 0 ? 1.0f : 0.0f;
  const bool done = StepProgress(per, 0.01f);
  alpha += 0.1f * frameDelta;
  if (alpha > 1) alpha = 1;
  // As per runs from 0 to 1 the bomb makes one full turn and shrinks to half size, fast at first:
  // at per 0.5, s is about 0.71, scale 0.65 and rot 255.
  const float s = SinDeg(90 * per);
  scale = 1 - 0.5f * s;
  rot = 360 * s;
  x = CurvePoint(x1, mx, x2, per);
  y = CurvePoint(y1, my, y2, per);
  // Where its chip stands, so that a chip destroyed on the way still has its last cell.
  lastCell_ = TargetCell(dChip, lastCell_);
  generateSpecParticles();
  // Destroy waits until the cell, position and trail have been brought up to the end of the
  // flight.
  if (done) Destroy();
  return 0;
}

int TBomb::_updateTileBomb() {
  if (GetMillisecondClock() < time) return 0;
  const bool done = StepProgress(per, 0.01f);
  alpha += 0.1f * frameDelta;
  if (alpha > 1) alpha = 1;
  rot = 360 * SinDeg(90 * per);
  x = CurvePoint(x1, mx, x2, per);
  y = CurvePoint(y1, my, y2, per);
  generateSpecParticles();
  if (done) Destroy();
  return 0;
}

int TBomb::generateSpecParticles() {
  const int now = GetMillisecondClock();
  if (now <= partTIme) return 0;
  // At most one batch of sparks every 100 ms, however many frames are drawn.
  partTIme = now + 100;
  for (int i = 1; i <= 9; ++i) {
    // The nine sparks cover the way back to the last batch from one tenth on. With x 100 and lastX
    // 0, the first runs from 90 to 80, the ninth from 10 to 0.
    const float ax = x + (i / 10.0f) * (lastX - x), ay = y + (i / 10.0f) * (lastY - y);
    const float bx = x + ((i + 1) / 10.0f) * (lastX - x), by = y + ((i + 1) / 10.0f) * (lastY - y);
    const int c = RandomInt(200, 255);
    Ref<TRGB> colour;
    switch (RandomInt(0, 2)) {
      case 1: colour = NewRGB(c, c / 2, c / 4); break;
      case 2: colour = NewRGB(c, 0, 0); break;
      default: colour = NewRGB(c, c, 0); break;
    }
    const float ex = bx + RandomInt(-10, 10), ey = by + RandomInt(-10, 10);
    const float turn = static_cast<float>(360 + 90 * RandomInt(0, 1));
    AddParticle(0, ax, ay, ex, ey, (ax + bx) / 2, (ay + by) / 2, colour, 1, 0, 0.5f, 2, 0, turn, BLEND_LIGHT,
                RandomInt(0, 20), 500);
  }
  lastX = x;
  lastY = y;
  return 0;
}

int TBomb::draw() {
  if (GetMillisecondClock() < time) return 0;
  SetDrawColor(255, 255, 255);
  SetDrawRotation(rot);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawScale(scale, scale);
  SetDrawAlpha(alpha);
  DrawImageAt(bombImage, x, y);
  SetDrawBlend(BLEND_LIGHT);
  SetDrawAlpha((0.25f + 0.25f * ga) * alpha);
  DrawImageAt(bombGlowImage, x, y);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawAlpha(alpha);
  SetDrawRotation(0);
  SetDrawScale(1, 1);
  return 0;
}

int TBomb::Destroy() {
  if (Ref<TLink<TBomb>> l = link.lock()) l->Remove();
  // The chip's present cell is hit first of all, then the last one seen in flight, then the one
  // known at creation.
  if (Ref<TTile> cell = TargetCell(dChip, lastCell_ ? lastCell_ : tile)) cell->BombMeSmall();
  if (globalSnd) globalSnd->playMySound1("boom");
  return 0;
}

int TBomb::GetRandomChip() {
  Ref<TLevel> level = mainGameLink ? mainGameLink->GetLevel() : nullptr;
  if (!level) return 0;
  Ref<TList<TChip>> pool = NewList<TChip>();
  for (const Ref<TChip>& chip : *level->GetAllChipsList())
    if (isChipAtBomb(chip) == 0) pool->AddLast(chip);
  if (pool->IsEmpty()) return 0;
  // The countdown reaches 0 at exactly one chip, so the loop may run on to the end. With no free
  // chip the target stays as it was.
  int k = RandomInt(1, pool->Count());
  for (const Ref<TChip>& chip : *pool)
    if (--k == 0) {
      dChip = chip;
      tile = chip->tile.lock();
    }
  return 0;
}

int TBomb::isChipAtBomb(const Ref<TChip>& chip) {
  for (const Ref<TBomb>& b : *bombList)
    if (b->dChip == chip) return 1;
  return 0;
}

int UpdateDrawBombs() {
  Ref<TList<TBomb>> list = bombList;
  for (const Ref<TBomb>& one : *list) {
    // Destroy takes the bomb out of the list during update, so this reference keeps it alive for
    // the draw call after it. Holding the list does the same should bombList be replaced
    // meanwhile.
    Ref<TBomb> b = one;
    b->update();
    b->draw();
  }
  return 0;
}

int ClearBombs() {
  // The bombs vanish without Destroy, so no cell is hit and no sound is played.
  bombList->Clear();
  return 0;
}

int LoadBombImages() {
  bombImage = LoadImageFile(dataRoot + "gfx/gui/mainGame/bomb.png", IMAGE_DEFAULT);
  // The pivot in the middle makes the bomb turn and shrink about its centre.
  CentreImagePivot(bombImage);
  bombGlowImage = LoadImageFile(dataRoot + "gfx/gui/mainGame/bomb-Glow.png", IMAGE_DEFAULT);
  CentreImagePivot(bombGlowImage);
  return 0;
}

void ResetBombs() {
  bombList = NewList<TBomb>();
  bombImage = nullptr;
  bombGlowImage = nullptr;
}
