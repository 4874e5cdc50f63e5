// Help for a player who hesitates and rescue for a board without moves: the hint (the two
// chips of a swap that would match shake), the light-up of the cells still to clear, the
// no-moves test and the two shuffles.
#include <utility>
#include <vector>

#include "app/delta_time.h"
#include "app/draw_state.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "effects/captions.h"
#include "gui/records.h"
#include "match3/board_joins.h"
#include "match3/chip.h"
#include "match3/hint.h"
#include "match3/level.h"
#include "match3/main_game.h"
#include "match3/pair.h"
#include "match3/tile.h"
#include "platform/clock.h"
#include "platform/draw.h"

namespace {

int Now() { return GetMillisecondClock(); }

bool Locked(const Ref<TTile>& cell) { return cell->chest != 0 || cell->chain != 0; }

}  // namespace

// ---- the hint ----

int THint::update() {
  EaseToward(a, da, 0.05f * frameDelta);
  if (p == dp) dp = dp == 0 ? 1.0f : 0.0f;
  EaseToward(p, dp, 0.05f * frameDelta);
  if (tile1) tile1->ShakeChip();
  if (tile2) tile2->ShakeChip();
  if (da == 0 && a == 0 && mainGame && mainGame->hint.get() == this) {
    // Gone from sight: its chips stop shaking too, or they would shake on for good.
    HideMyShakes();
    mainGame->ResetHint();
    mainGame->hint = nullptr;
  }
  return 0;
}

int THint::draw() {
  // The caller holds the hint: update may drop the game's hold on it.
  update();
  PlainDrawState(a);
  return 0;
}

int THint::HideMyShakes() {
  if (tile1) tile1->ShakeStop();
  if (tile2) tile2->ShakeStop();
  return 0;
}

int THint::CountDir() {
  if (!tile1 || !tile2) return 3;
  if (tile2->c < tile1->c) return 0;
  if (tile2->r < tile1->r) return 1;
  if (tile2->c > tile1->c) return 2;
  return 3;
}

int THint::CountPositions() {
  if (!tile1 || !tile2) return 0;
  static const int rots[4] = {180, 270, 0, 90};
  static const int step[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  const int d = CountDir();
  rot1 = rots[d];
  rot2 = rots[(d + 2) % 4];
  vx1 = step[d][0];
  vy1 = step[d][1];
  vx2 = -vx1;
  vy2 = -vy1;
  posX1 = tile1->drawX + 24 * vx1;
  posY1 = tile1->drawY + 24 * vy1;
  posX2 = tile2->drawX + 24 * vx2;
  posY2 = tile2->drawY + 24 * vy2;
  return 0;
}

// ---- the game's timers ----

int TMainGame::_updateHint() {
  _updateLightUpStart();
  if (Now() >= hintTime && !hint) {
    hint = FindHint();
    if (globalSnd) globalSnd->playMySound("hint");
    // Nothing to show: look again later rather than in every frame, with its sound.
    if (!hint) ResetHint();
  }
  return 0;
}

int TMainGame::_updateLightUpStart() {
  if (Now() >= lightUpStartTime) {
    lightUpStartTime = Now() + 15000;
    LightUpTiles();
  }
  return 0;
}

int TMainGame::LightUpTiles() {
  if (level) level->lightUpTime = Now() + 500;
  lightning = 3;
  return 0;
}

int TMainGame::_updateLightUp() {
  if (!level) return 0;
  const float step = 0.025f * frameDelta;
  if (Now() <= level->lightUpTime) {
    level->lightUp += step;
    if (level->lightUp > 1) level->lightUp = 1;
    return 0;
  }
  level->lightUp -= step;
  if (level->lightUp < 0) {
    level->lightUp = 0;
    lightning -= 1;
    if (lightning < 0) lightning = 0;
    if (lightning > 0) level->lightUpTime = Now() + 500;
  }
  return 0;
}

// ---- the search ----

Ref<THint> TMainGame::FindHint() {
  if (!level) return nullptr;
  Ref<TLevel> keep = level;
  // Up, down, left, right from each cell, rows first.
  static const int step[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (int r = 0; r < keep->rows; ++r)
    for (int c = 0; c < keep->cols; ++c)
      for (const auto& s : step)
        if (Ref<THint> found = FindHint_Move(r, c, r + s[0], c + s[1])) return found;
  return nullptr;
}

Ref<THint> TMainGame::FindHint_Move(int r1, int c1, int r2, int c2) {
  if (!level) return nullptr;
  Ref<TTile> a = level->TileAt(r1, c1), b = level->TileAt(r2, c2);
  if (!a || !b || Locked(a) || Locked(b)) return nullptr;
  // Only a swap the player can make is a move: one with a special chip, or a chip that
  // cannot move, would keep a stuck board from being dealt again.
  if (CanSwapChips(a, b) == 0) return nullptr;
  std::swap(a->chip, b->chip);
  const int n1 = CheckMatch(a, 0)->Count(), n2 = CheckMatch(b, 0)->Count();
  std::swap(a->chip, b->chip);
  if (n1 < 3 && n2 < 3) return nullptr;
  auto found = NewInstance<THint>();
  found->tile1 = a;
  found->tile2 = b;
  found->CountPositions();
  return found;
}

int TMainGame::CHECK_MOVES() {
  // A swap on its way is the player's move: its chips are not in their cells yet.
  if (hint || tempHint || noMovesLeft_ || !pairsList->IsEmpty()) return 0;
  // The frame's stillness was judged before its swaps ended: chips a swap has just
  // matched are on their way out and must not be flown off before they clear their cells.
  bool still = true;
  EachCell([&](const Ref<TTile>& cell) { still = still && cell->isHappening() == 0; });
  if (!still) return 0;
  tempHint = FindHint();
  if (!tempHint && Shuffle(1) == 0) noMovesLeft_ = true;
  return 0;
}

int TMainGame::HideHint() {
  if (tempHint) tempHint->HideMyShakes();
  if (hint) hint->HideMyShakes();
  tempHint = nullptr;
  hint = nullptr;
  noMovesLeft_ = false;
  return 0;
}

// ---- the shuffles ----

int TMainGame::ShuffleOut(int withCaption, bool keepLocked, int shuffleState) {
  // Without a chip kind to deal, nothing could come back: the board stays as it is.
  if (!level || level->availableChips->IsEmpty()) return 0;
  if (withCaption != 0) ShowNoMovesCaption();
  HideHint();
  // The swaps on their way lose their chips.
  Ref<TList<TM3Pair>> running = pairsList;
  pairsList = NewList<TM3Pair>();
  for (const Ref<TM3Pair>& pair : *running) pair->Destroy();
  EachCell([&](const Ref<TTile>& cell) {
    if (!cell->chip || (keepLocked && Locked(cell))) return;
    Ref<TChip> chip = cell->chip;
    cell->chip = nullptr;
    CallJoin(boardJoins.FlyChipOut, chip);
  });
  shuffleTime = Now() + 2000;
  state = shuffleState;
  return 1;
}

int TMainGame::Shuffle(int withCaption) { return ShuffleOut(withCaption, false, GAME_SHUFFLE); }
int TMainGame::Shuffle2(int withCaption) { return ShuffleOut(withCaption, true, GAME_SHUFFLE2); }

namespace {

// Deals tried before the board is taken as it comes; with few kinds or an odd grid a
// board may hold no move at all, and the next idle frame deals again.
constexpr int kDeals = 10;
// Kinds drawn for one cell before a run of three is let stand (a level of one kind).
constexpr int kDrawsPerCell = 8;

}  // namespace

int TMainGame::DealAfterShuffle(bool keepLocked) {
  if (Now() <= shuffleTime) return 0;
  state = GAME_NORMAL;
  if (!level) return 0;
  std::vector<Ref<TTile>> cells;
  // A chip that landed meanwhile (a flight ending in the cell) keeps its place.
  EachCell([&](const Ref<TTile>& cell) {
    if (cell->id != TILE_HOLE && !cell->chip && !(keepLocked && Locked(cell))) cells.push_back(cell);
  });
  // The new board holds no run of three (nothing is scored for the deal) and, when the
  // kinds allow it, a move; the search sees the chips while they still stand still.
  for (int deal = 0; deal < kDeals; ++deal) {
    for (const Ref<TTile>& cell : cells) cell->chip = nullptr;
    for (const Ref<TTile>& cell : cells) {
      for (int draw = 0; draw < kDrawsPerCell; ++draw) {
        Ref<TChip> chip = level->GetRandomChip();
        if (!chip) break;
        cell->PutChip(chip);
        if (CheckMatch(cell, 0)->Count() < 3) break;
      }
    }
    if (FindHint()) break;
  }
  for (const Ref<TTile>& cell : cells)
    if (cell->chip) cell->chip->CreateMe();
  return 0;
}

int TMainGame::_update_STATE_Shuffle() { return DealAfterShuffle(false); }
int TMainGame::_update_STATE_Shuffle2() { return DealAfterShuffle(true); }

// ---- drawing ----

int TMainGame::_drawHint() {
  if (!hint) return 0;
  PlainDrawState();
  Ref<THint> shown = hint;
  shown->draw();
  return 0;
}
