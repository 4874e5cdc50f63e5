// The displacement a swap gives its two chips while it runs.
#include "match3/pair.h"

#include <string>

#include "app/delta_time.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "match3/chip.h"
#include "match3/main_game.h"
#include "match3/tile.h"
#include "platform/mathx.h"

namespace {
float Sin(double degrees) { return static_cast<float>(SinDegrees(degrees)); }
}  // namespace

float TM3Pair::GetXVector(const Ref<TChip>& chip) {
  const float s = Sin(90 * p);
  if (chip && chip == chip1) return s * vx1;
  if (chip && chip == chip2) return s * vx2;
  return 0;
}

float TM3Pair::GetYVector(const Ref<TChip>& chip) {
  const float s = Sin(90 * p);
  if (chip && chip == chip1) return s * vy1;
  if (chip && chip == chip2) return s * vy2;
  return 0;
}

namespace {

void PlayPairSound(const std::string& id) {
  if (globalSnd) globalSnd->playMySound(id);
}

Ref<TTile> CellOf(const Ref<TChip>& chip) { return chip ? chip->tile.lock() : nullptr; }

}  // namespace

int TM3Pair::update() {
  p += 0.05f * frameDelta;
  if (p > 1) p = 1;
  if (p == 1) {
    if (Swap() == 0) {
      // A chip of the swap was taken (destroyed, flown away): the other stays where it
      // is, and nothing is put back into a cell that may hold another chip by now.
      Destroy();
      return 0;
    }
    CheckMatch();
  }
  return 0;
}

int TM3Pair::Swap() {
  Ref<TTile> a = CellOf(chip1), b = CellOf(chip2);
  if (!a || !b || a->chip != chip1 || b->chip != chip2) return 0;
  if (chip1->state == CHIP_DESTROY || chip2->state == CHIP_DESTROY) return 0;
  Ref<TChip> first = chip1, second = chip2;
  a->PutChip(second);
  b->PutChip(first);
  return 1;
}

int TM3Pair::CountVectors() {
  Ref<TTile> a = CellOf(chip1), b = CellOf(chip2);
  if (!a || !b) return 0;
  vx1 = b->c - a->c;
  vy1 = b->r - a->r;
  vx2 = -vx1;
  vy2 = -vy1;
  return 0;
}

int TM3Pair::Reverse() {
  CountVectors();
  PlayPairSound("bad");
  p = 0;
  return 0;
}

int TM3Pair::MatchByPowerUp() {
  Ref<TChip> first = chip1, second = chip2;
  Destroy();
  if (!mainGame) return 0;
  if (first && first->isPowerUp()) mainGame->FirePowerUp(first->id, CellOf(first));
  if (second && second->isPowerUp()) mainGame->FirePowerUp(second->id, CellOf(second));
  return 0;
}

int TM3Pair::CheckMatch() {
  if ((chip1 && chip1->isPowerUp()) || (chip2 && chip2->isPowerUp())) return MatchByPowerUp();
  byloCheck += 1;
  if (!mainGame) {
    Destroy();
    return 0;
  }
  Ref<TList<TChip>> l1 = mainGame->CheckMatch(CellOf(chip1), 0);
  Ref<TList<TChip>> l2 = mainGame->CheckMatch(CellOf(chip2), 0);
  const int n1 = l1 ? l1->Count() : 0, n2 = l2 ? l2->Count() : 0;
  if (n1 > 2 || n2 > 2) {
    Ref<TList<TChip>> m = NewList<TChip>();
    // A run of five or more through a moved chip turns that chip into a power-up chip,
    // which then stays on the board.
    auto take = [&](const Ref<TList<TChip>>& run, int runCount) {
      int counted = 0;
      Ref<TChip> moved;
      for (const Ref<TChip>& chip : *run) {
        if (m->Contains(chip)) continue;
        m->AddLast(chip);
        ++counted;
        if (chip == chip1 || chip == chip2) moved = chip;
      }
      if (counted > 4 && moved) {
        mainGame->PutPowerUp(CellOf(moved), runCount);
        m->Remove(moved);
      }
    };
    if (n1 > 2) take(l1, n1);
    if (n2 > 2) take(l2, n2);
    mainGame->MatchChips(m);
    Destroy();
    return 0;
  }
  if (byloCheck == 1) {
    Reverse();
  } else {
    Destroy();
  }
  return 0;
}

int TM3Pair::Destroy() {
  Ref<TM3Pair> self;
  if (mainGame && mainGame->pairsList) {
    for (const Ref<TM3Pair>& one : *mainGame->pairsList)
      if (one.get() == this) self = one;
    if (self) mainGame->pairsList->Remove(self);
  }
  if (chip1) chip1->pair.reset();
  if (chip2) chip2->pair.reset();
  return 0;
}
