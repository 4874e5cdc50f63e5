// The dynamite and the bomb chips: firing them, their two blasts with the reach the
// player's upgrades give them, and the blast operations kept beside them.
#include <cmath>

#include "app/global_snd.h"
#include "app/globals.h"
#include "effects/particles.h"
#include "gui/records.h"
#include "match3/chip.h"
#include "match3/level.h"
#include "match3/main_game.h"
#include "match3/power_up_chips.h"
#include "match3/tile.h"
#include "platform/draw.h"
#include "profiles/profile.h"

namespace {

void Boom() {
  if (globalSnd) globalSnd->playMySound("boom");
}

// The upgrade level of power-up chip entry k (0 dynamite, 1 bomb).
int UpgradeLevel(int k) {
  // Without a profile both chips fire at level 0, the base reach of 1. The index k is not
  // range-checked here, so callers must pass a real entry.
  if (!currentProfile) return 0;
  return currentProfile->powerUpLevel[static_cast<size_t>(k)];
}

void Flash(const Ref<TTile>& cell, int image, int r, int g, int b, float a1, float s1, float s2, int life) {
  const float x = static_cast<float>(cell->drawX), y = static_cast<float>(cell->drawY);
  AddParticle(image, x, y, x, y, x, y, NewRGB(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)),
              a1, 0, s1, s2, 0, 0, BLEND_LIGHT, 0, life);
}

void DynamiteFlashes(const Ref<TTile>& cell) {
  Flash(cell, 3, 250, 255, 0, 0.5f, 0.1f, 1.5f, 500);
  Flash(cell, 3, 250, 255, 55, 0.5f, 0.1f, 1.0f, 1000);
}

void BombFlashes(const Ref<TTile>& cell) {
  Flash(cell, 17, 250, 100, 50, 0.7f, 0.2f, 1.0f, 500);
  Flash(cell, 17, 250, 100, 50, 0.7f, 0.2f, 2.0f, 1000);
}

}  // namespace

// Levels other than 1 and 2 fall back to a reach of 1. Level 1 gives 4 cells each way, so at most
// 17 cells with the centre. The 50 of level 2 means the full row and column; places off the board
// drop out in BoardCell.
int DynamiteReach(int upgradeLevel) {
  switch (upgradeLevel) {
    case 1: return 4;
    case 2: return 50;
    default: return 1;
  }
}

// Radius 1 covers 9 cells. Radius 2 covers 25 less 4 corners, so 21, and radius 3 covers 49 less
// 4, so 45.
int BombRadius(int upgradeLevel) {
  switch (upgradeLevel) {
    case 1: return 2;
    case 2: return 3;
    default: return 1;
  }
}

// The id need not belong to the chip in the cell. When it does not, the blast still runs, but no
// chip is marked as fired or destroyed afterwards.
int TMainGame::FirePowerUp(int id, const Ref<TTile>& cell) {
  if (!cell) return 0;
  // Held by reference for the whole call, because the blast may take the chip out of its cell. The
  // check after the switch relies on this to see whether the same chip is still there.
  const Ref<TChip> chip = cell->chip;
  const bool ownChip = chip && chip->id == id && chip->isPowerUp() != 0;
  if (ownChip) {
    // A chip fires once: the destruction its own blast brings it is not a second firing.
    if (chip->fired != 0) return 0;
    // Must be set before the switch: the blast hits this cell too and could lead back here while
    // it is still running.
    chip->fired = 1;
  }
  switch (id) {
    case 101: FireDynamite(cell); break;
    case 102: FireBomb(cell); break;
    case 103: FireLightning(cell); break;
    case 104: FireTwirl(cell); break;
    default: return 0;
  }
  // Fired by the player, the chip lies in its own blast and goes with it.
  if (ownChip && (id == 101 || id == 102) && chip->state != CHIP_DESTROY && cell->chip == chip)
    chip->Destroy(0, 2, 0);
  return 0;
}

int TMainGame::PowerUpTile(const Ref<TTile>& cell, const Ref<TChip>& chip) {
  if (!cell || !chip) return 0;
  return FirePowerUp(chip->id, cell);
}

int TMainGame::FireDynamite(const Ref<TTile>& cell) {
  if (!cell) return 0;
  const int reach = DynamiteReach(UpgradeLevel(0));
  const int r = cell->r, c = cell->c;
  Boom();
  // The centre goes first, then the four arms grow outwards together, all without delay.
  DynamiteTile(r, c);
  for (int k = 1; k <= reach; ++k) {
    DynamiteTile(r - k, c);
    DynamiteTile(r + k, c);
    DynamiteTile(r, c - k);
    DynamiteTile(r, c + k);
  }
  DynamiteFlashes(cell);
  return 0;
}

int TMainGame::FireBomb(const Ref<TTile>& cell) {
  if (!cell) return 0;
  return Bomb(cell, BombRadius(UpgradeLevel(1)));
}

int TMainGame::FireLightning(const Ref<TTile>&) { return 0; }
int TMainGame::FireTwirl(const Ref<TTile>&) { return 0; }

int TMainGame::Bomb(const Ref<TTile>& cell, int radius) {
  if (!cell || !level) return 0;
  // Keeps the board alive through the loop even if a hit makes the game let go of its level.
  Ref<TLevel> keep = level;
  const int r = cell->r, c = cell->c;
  for (int rr = r - radius; rr <= r + radius; ++rr)
    for (int cc = c - radius; cc <= c + radius; ++cc) {
      Ref<TTile> t = keep->TileAt(rr, cc);
      if (!t) continue;
      // A corner is a cell whose two offsets both equal the radius. Radius 1 keeps its corners,
      // otherwise it would shrink to a plus.
      if (radius > 1 && std::abs(rr - r) == radius && std::abs(cc - c) == radius) continue;
      // A chest takes the blast in place of what its cell holds: it is broken at once and the cell
      // gets no BombTile.
      if (t->chest != 0) {
        t->DestroyChest();
        continue;
      }
      // The blast spreads as a ring, 50 per cell of straight distance, rounded down. A direct
      // neighbour waits 50, a diagonal one 70, and a cell two across and one down 111.
      const double d = std::sqrt(static_cast<double>((cc - c) * (cc - c) + (rr - r) * (rr - r)));
      BombTile(rr, cc, static_cast<int>(50 * d), 0);
    }
  Boom();
  BombFlashes(cell);
  return 0;
}

namespace {

// Holes count as no cell, so the three tile operations below skip them, as they do a missing
// level.
Ref<TTile> BoardCell(const Ref<TLevel>& level, int r, int c) {
  if (!level) return nullptr;
  Ref<TTile> t = level->TileAt(r, c);
  return t && t->id != TILE_HOLE ? t : nullptr;
}

}  // namespace

int TMainGame::DynamiteTile(int r, int c) {
  if (Ref<TTile> t = BoardCell(level, r, c)) t->BombMe(0, 2);
  return 0;
}

// The last argument is not used; callers pass 0.
int TMainGame::BombTile(int r, int c, int delay, int) {
  if (Ref<TTile> t = BoardCell(level, r, c)) t->BombMe(delay, 2);
  return 0;
}

int TMainGame::BombTileLine(int r, int c, int delay) {
  if (Ref<TTile> t = BoardCell(level, r, c)) t->LineMe(delay);
  return 0;
}

// ---- blasts the game keeps beside the two chips ----

int TMainGame::Dynamite(const Ref<TTile>& cell) {
  if (!cell) return 0;
  Boom();
  DynamiteTile(cell->r, cell->c);
  DynamiteTile(cell->r - 1, cell->c);
  DynamiteTile(cell->r + 1, cell->c);
  DynamiteTile(cell->r, cell->c - 1);
  DynamiteTile(cell->r, cell->c + 1);
  BombFlashes(cell);
  return 0;
}

int TMainGame::BombBig(int r, int c) {
  for (int i = 0; i <= 50; ++i)
    for (int j = 0; j <= 50; ++j) {
      // The delay is a product, so the whole row and column through (r, c) go at once and the
      // quadrants follow. A cell 2 down and 3 across waits 300.
      const int delay = 50 * i * j;
      BombTile(r + i, c + j, delay, 0);
      BombTile(r - i, c + j, delay, 0);
      BombTile(r + i, c - j, delay, 0);
      BombTile(r - i, c - j, delay, 0);
    }
  if (Ref<TTile> cell = level ? level->TileAt(r, c) : nullptr) {
    Flash(cell, 3, 255, 255, 255, 0.5f, 0.1f, 1.5f, 500);
    Flash(cell, 3, 255, 255, 255, 0.5f, 0.1f, 1.0f, 1000);
    Flash(cell, 3, 250, 255, 0, 0.5f, 0.1f, 1.5f, 500);
    Flash(cell, 3, 250, 255, 0, 0.5f, 0.1f, 1.0f, 1000);
  }
  Boom();
  return 0;
}

// Runs along the row from the cell to both sides, 50 later for each step, so the cells three away
// on either side are hit together at 150.
int TMainGame::BombLine(const Ref<TTile>& cell) {
  if (!cell) return 0;
  BombTileLine(cell->r, cell->c, 0);
  for (int k = 1; k <= 50; ++k) {
    BombTileLine(cell->r, cell->c - k, 50 * k);
    BombTileLine(cell->r, cell->c + k, 50 * k);
  }
  return 0;
}

int TMainGame::DeleteAllChipsByType(const Ref<TChip>& chip) {
  if (!chip || !level) return 0;
  // The id is read before any chip flies out, so the comparison does not depend on what happens to
  // the aimed chip.
  const int id = chip->id;
  Ref<TList<TChip>> all = level->GetAllChipsList();
  for (const Ref<TChip>& one : *all) {
    Ref<TChip> c = one;
    if (c->id == id) c->FlyOut();
  }
  return 0;
}
