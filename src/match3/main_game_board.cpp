// The board's rules inside the game screen: picking and swapping chips, finding and
// scoring matches, the power-up chips a five-match makes, falls, slides, the refill from
// the creator cells, the shine wave and the pulse of the picked chip.
#include <cstdlib>
#include <string>

#include "app/delta_time.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/mouse.h"
#include "effects/particles.h"
#include "gui/records.h"
#include "match3/chip.h"
#include "match3/level.h"
#include "match3/main_game.h"
#include "match3/main_game_joins.h"
#include "match3/pair.h"
#include "match3/tile.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/random.h"
#include "profiles/profile.h"

namespace {

void PlaySound(const std::string& id) {
  if (globalSnd) globalSnd->playMySound(id);
}

// Asks for the memory of [from, from + bytes) ahead of its use, every cache line of it.
void Prefetch(const void* from, size_t bytes) {
  const char* p = static_cast<const char*>(from);
  for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(p + at);
  __builtin_prefetch(p + bytes - 1);
  // The compiler counts a prefetch as no effect and would drop a walk made only of them.
  asm volatile("" : : "r"(p));
}

// The cells and chips are heap objects, and after the frame's pause none of them is in
// the cache: the board's first walk would wait for each chip in turn. Asking for all of
// them first lets the memory fetch them side by side. The reference counts sit just
// before each object, and a chip's fields that every frame reads come first.
void PrefetchBoard(const TLevel& level) {
  constexpr size_t kCounts = 16;
  constexpr size_t kChipHead = 136;  // up to and with glowImg
  for (const auto& row : level.tile)
    for (const Ref<TTile>& cell : row) {
      if (!cell) continue;
      const TTile* t = cell.get();
      Prefetch(reinterpret_cast<const char*>(t) - kCounts, kCounts + sizeof(TTile));
      if (const TChip* chip = t->chip.get())
        Prefetch(reinterpret_cast<const char*>(chip) - kCounts, kCounts + kChipHead);
    }
}

}  // namespace

// ---- input ----

Ref<TTile> TMainGame::GetPicked() {
  ForgetLostPick();
  return picked;
}

void TMainGame::ForgetLostPick() {
  if (!picked) return;
  Ref<TChip> chip = pickedChip_.lock();
  if (!chip || picked->chip != chip || chip->state == CHIP_DESTROY) {
    picked = nullptr;
    pickedChip_.reset();
    holded = 0;
  }
}

int TMainGame::_updateTilesOver(int allowSwap) {
  if (level) PrefetchBoard(*level);
  over = nullptr;
  tilesCount = 0;
  EachCell([&](const Ref<TTile>& cell) {
    cell->isPickAxeOver = 0;
    if (cell->chip && cell->chip->isSpecialChip()) scrollsFree = 0;
    if (cell->update() != 0) over = cell;
    if (cell->isHappening() != 0) nothingHappens = 0;
    if (cell->id > TILE_PLAIN) ++tilesCount;
  });
  EachCell([](const Ref<TTile>& cell) {
    cell->justBombed -= 1;
    if (cell->justBombed < 0) cell->justBombed = 0;
  });
  if (over && over->id != TILE_HOLE) over->overAlpha = 1;
  if (tilesCount == 0) tilesFree = 1;
  if (allowSwap != 0) _updateTilesSwap();
  if (cheatsFlag != 0 && TakeKeyHits(112) > 0 && over && over->chip) PutPowerUp(over, 10);
  return 0;
}

int TMainGame::_updateTilesSwap() {
  if (!mouse) return 0;
  ForgetLostPick();
  if (picked && mouse->leftPressed && picked->chip->isPowerUp()) {
    Ref<TTile> cell = picked;
    Ref<TChip> chip = cell->chip;
    mouse->clear();
    picked = nullptr;
    pickedChip_.reset();
    holded = 0;
    PowerUpTile(cell, chip);
    return 0;
  }
  if (picked && holded == 1) {
    static const int step[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    const int d = CheckDistance(hx, hy, static_cast<int>(mouse->x), static_cast<int>(mouse->y));
    if (d < 4) SwapTiles(picked, GetTileByVector(picked, step[d][0], step[d][1]));
    if (mouse->leftHolded == 0) holded = 0;
    return 0;
  }
  if (over && mouse->leftPressed) {
    PickTile(over);
    hx = static_cast<int>(mouse->x);
    hy = static_cast<int>(mouse->y);
    holded = 1;
  }
  return 0;
}

int TMainGame::CheckDistance(int x0, int y0, int x1, int y1) {
  const int dx = x1 - x0, dy = y1 - y0;
  if (std::abs(dx) > std::abs(dy)) {
    if (dx < -5) return 0;
    if (dx > 5) return 2;
    return 4;
  }
  if (std::abs(dy) > std::abs(dx)) {
    if (dy < -5) return 1;
    if (dy > 5) return 3;
  }
  return 4;
}

Ref<TTile> TMainGame::GetTileByVector(const Ref<TTile>& cell, int dr, int dc) {
  if (!cell || !level) return nullptr;
  return level->TileAt(cell->r + dr, cell->c + dc);
}

int TMainGame::TilesAreNeighbors(const Ref<TTile>& a, const Ref<TTile>& b) {
  if (!a || !b) return 0;
  if (a->r == b->r && std::abs(a->c - b->c) == 1) return 1;
  if (a->c == b->c && std::abs(a->r - b->r) == 1) return 1;
  return 0;
}

int TMainGame::PickTile(const Ref<TTile>& cell) {
  if (!cell || !cell->chip || cell->chip->isSpecialChip()) return 0;
  if (cell == picked) return 0;
  if (!picked) {
    picked = cell;
    pickedChip_ = cell->chip;
    return 0;
  }
  if (TilesAreNeighbors(picked, cell)) {
    if (picked->canBeSwaped() != 0) SwapTiles(picked, cell);
    return 0;
  }
  picked = cell;
  pickedChip_ = cell->chip;
  return 0;
}

int TMainGame::CanSwapChips(const Ref<TTile>& a, const Ref<TTile>& b) {
  if (!a || !b || !a->chip || !b->chip) return 0;
  for (const Ref<TChip>& chip : {a->chip, b->chip})
    if (chip->isFree() == 0 || chip->CanMove() == 0 || chip->isSpecialChip() != 0) return 0;
  return 1;
}

int TMainGame::SwapTiles(const Ref<TTile>& a, const Ref<TTile>& b) {
  if (CanSwapChips(a, b) == 0) return 0;
  auto pair = NewInstance<TM3Pair>();
  PlaySound("chip-move-" + std::to_string(RandomInt(1, 3)));
  pair->chip1 = a->chip;
  pair->chip2 = b->chip;
  pair->CountVectors();
  pair->chip1->pair = pair;
  pair->chip2->pair = pair;
  pair->chip1->ShakeStop();
  pair->chip2->ShakeStop();
  HideHint();
  picked = nullptr;
  pickedChip_.reset();
  ResetHint();
  pairsList->AddLast(pair);
  return 0;
}

int TMainGame::_updatePairs() {
  for (const Ref<TM3Pair>& one : *pairsList) {
    Ref<TM3Pair> pair = one;  // it may leave the list while it runs
    pair->update();
  }
  return 0;
}

int TMainGame::_updatePicked() {
  ForgetLostPick();
  if (!picked) return 0;
  if (dPickPer == 0) dPickPer = 1;
  const float step = 0.05f * frameDelta;
  if (pickPer < dPickPer) {
    pickPer += step;
    if (pickPer > dPickPer) pickPer = dPickPer;
  } else if (pickPer > dPickPer) {
    pickPer -= step;
    if (pickPer < dPickPer) pickPer = dPickPer;
  }
  if (pickPer == dPickPer) dPickPer = -dPickPer;
  return 0;
}

// ---- matching ----

int TMainGame::isMatched(const Ref<TTile>& a, const Ref<TTile>& b) {
  if (!a || !b || !a->chip || !b->chip) return 0;
  if (b->chip->isFree() == 0 || a->chest != 0 || b->chest != 0) return 0;
  return a->chip->id == b->chip->id ? 1 : 0;
}

int TMainGame::_CheckMatchDown(const Ref<TTile>& cell, const Ref<TList<TChip>>& list, int) {
  for (int r = cell->r + 1; r < level->rows; ++r) {
    Ref<TTile> next = level->TileAt(r, cell->c);
    if (isMatched(cell, next) == 0) break;
    list->AddLast(next->chip);
  }
  return 0;
}

int TMainGame::_CheckMatchUp(const Ref<TTile>& cell, const Ref<TList<TChip>>& list, int) {
  for (int r = cell->r - 1; r >= 0; --r) {
    Ref<TTile> next = level->TileAt(r, cell->c);
    if (isMatched(cell, next) == 0) break;
    list->AddLast(next->chip);
  }
  return 0;
}

int TMainGame::_CheckMatchLeft(const Ref<TTile>& cell, const Ref<TList<TChip>>& list) {
  for (int c = cell->c - 1; c >= 0; --c) {
    Ref<TTile> next = level->TileAt(cell->r, c);
    if (isMatched(cell, next) == 0) break;
    list->AddLast(next->chip);
  }
  return 0;
}

int TMainGame::_CheckMatchRight(const Ref<TTile>& cell, const Ref<TList<TChip>>& list) {
  for (int c = cell->c + 1; c < level->cols; ++c) {
    Ref<TTile> next = level->TileAt(cell->r, c);
    if (isMatched(cell, next) == 0) break;
    list->AddLast(next->chip);
  }
  return 0;
}

Ref<TList<TChip>> TMainGame::CheckMatch(const Ref<TTile>& cell, int debug) {
  Ref<TList<TChip>> result = NewList<TChip>();
  if (!cell || !cell->chip || !level) return result;
  Ref<TList<TChip>> v = NewList<TChip>(), h = NewList<TChip>();
  v->AddLast(cell->chip);
  h->AddLast(cell->chip);
  _CheckMatchDown(cell, v, debug);
  _CheckMatchUp(cell, v, debug);
  _CheckMatchLeft(cell, h);
  _CheckMatchRight(cell, h);
  // An L or a T through the cell is one match: its corner chip counts once.
  for (const Ref<TList<TChip>>& run : {v, h})
    if (run->Count() > 2)
      for (const Ref<TChip>& chip : *run)
        if (result->Contains(chip) == 0) result->AddLast(chip);
  return result;
}

int TMainGame::AddScore(int points) {
  if (level) level->score += points;
  if (currentProfile) currentProfile->cash += points;
  return 0;
}

int TMainGame::MatchChips(const Ref<TList<TChip>>& chips) {
  if (!chips) return 0;
  const int n = chips->Count();
  AddScore(5 * n * (n - 2));
  for (const Ref<TChip>& one : *chips) {
    Ref<TChip> chip = one;
    chip->Destroy(0, 0, 0);
  }
  PlaySound("match");
  return 0;
}

int TMainGame::CheckMatchWithDestroy(const Ref<TTile>& cell) {
  Ref<TList<TChip>> found = CheckMatch(cell, 0);
  if (found && !found->IsEmpty()) MatchChips(found);
  return 0;
}

int TMainGame::PutPowerUp(const Ref<TTile>& cell, int) {
  if (!cell || !cell->chip) return 0;
  const float x = static_cast<float>(cell->drawX), y = static_cast<float>(cell->drawY);
  AddParticle(3, x, y, x, y, x, y, NewRGB(255, 255, 255), 1, 0, 2, 0, 0, 0, BLEND_LIGHT, 0, 500);
  AddParticle(3, x, y, x, y, x, y, NewRGB(255, 255, 255), 1, 0, 1, 0, 0, 0, BLEND_LIGHT, 0, 500);
  if (RandomInt(1, 2) == 1) {
    cell->chip->ChangeTo(FindChipPrototype(101));
    PlaySound("power-up-show-1");
  } else {
    cell->chip->ChangeTo(FindChipPrototype(102));
    PlaySound("power-up-show-2");
  }
  return 0;
}

// ---- falls and refill ----

int TMainGame::_updateChipsFall() {
  if (!level) return 0;
  Ref<TLevel> keep = level;
  for (int r = keep->rows - 1; r >= 0; --r)
    for (int c = 0; c < keep->cols; ++c) {
      const Ref<TTile>& cell = keep->TileAt(r, c);
      if (!cell) continue;
      // A chip's step keeps the chip itself while it may leave its cell.
      if (TChip* chip = cell->chip.get()) chip->update();
      if (cell->CheckFallIn(keep, cell) != 0) FallChip(cell);
      if (RandomInt(0, 1) == 1) {
        if (cell->CheckFallSideIn(keep, cell, -1) != 0) FallChipLeft(cell);
      } else {
        if (cell->CheckFallSideIn(keep, cell, 1) != 0) FallChipRight(cell);
      }
    }
  return 0;
}

namespace {

// The chip of the cell into the cell (r + 1, c + dc); the old cell is left empty.
Ref<TChip> MoveDown(const Ref<TLevel>& level, const Ref<TTile>& cell, int dc) {
  if (!level || !cell || !cell->chip) return nullptr;
  Ref<TTile> to = level->TileAt(cell->r + 1, cell->c + dc);
  if (!to) return nullptr;
  Ref<TChip> chip = cell->chip;
  cell->chip = nullptr;
  to->PutChip(chip);
  return chip;
}

}  // namespace

int TMainGame::FallChip(const Ref<TTile>& cell) {
  if (Ref<TChip> chip = MoveDown(level, cell, 0)) chip->Fall();
  return 0;
}

int TMainGame::FallChipLeft(const Ref<TTile>& cell) {
  if (Ref<TChip> chip = MoveDown(level, cell, -1)) chip->FallLeft();
  return 0;
}

int TMainGame::FallChipRight(const Ref<TTile>& cell) {
  if (Ref<TChip> chip = MoveDown(level, cell, 1)) chip->FallRight();
  return 0;
}

int TMainGame::_updateChipsCreation() {
  if (!level) return 0;
  for (const Ref<TTile>& cell : *level->creators) {
    if (cell->chip) continue;
    // A level that lists no chip kind gives its creator cells nothing to make.
    Ref<TChip> chip = level->GetRandomChip();
    if (!chip) continue;
    cell->PutChip(chip);
    chip->CreateMe();
  }
  return 0;
}

int TMainGame::_updateBlask() {
  if (!level) return 0;
  const int now = GetMillisecondClock();
  if (now > level->blaskTime) {
    level->blaskTime = now + 4000;
    EachCell([&](const Ref<TTile>& cell) { cell->blaskTime = now + (cell->r + cell->c) * 100; });
  }
  return 0;
}
