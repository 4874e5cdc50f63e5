// The ten power-ups of the bar: arming, the armed and running states' steps, their use
// on the clicked cell, and the sets of chips they aim at.
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/mouse.h"
#include "gui/records.h"
#include "match3/board_joins.h"
#include "match3/chip.h"
#include "match3/main_game.h"
#include "match3/power_up.h"
#include "match3/power_up_joins.h"
#include "match3/tile.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/strings.h"

namespace {

void PlaySound(const std::string& id) {
  if (globalSnd) globalSnd->playMySound(id);
}

// Empties slot n: its power-up takes effect now.
void UseSlot(int n) {
  if (Ref<TPowerUp> slot = CurrentPowerUp(n)) slot->Use();
}

// A cell of the board that holds a chip, or Null.
Ref<TChip> ChipAt(const Ref<TLevel>& level, int r, int c) {
  // The bounds check here lets the potion loops and the square run past the board's edges: such
  // places simply give Null.
  if (!level || r < 0 || c < 0 || r >= level->rows || c >= level->cols) return nullptr;
  Ref<TTile> cell = level->TileAt(r, c);
  return cell ? cell->chip : nullptr;
}

// Longer than any board: the potions reach every cell of their line.
constexpr int kReach = 50;

}  // namespace

// ---- starting a power-up ----

int TMainGame::UsePowerUp(int n) {
  // Slots 0, 3, 4, 5, 7 and 9 are merely armed here and keep their charge until a cell is clicked.
  // Slots 1, 2, 6 and 8 act at once and empty their slot themselves.
  switch (n) {
    case 0: return UseHammer();
    case 1: return UseWorm();
    case 2: return UseMushroom1();
    case 3: return UseRedPotion();
    case 4: return UseBluePotion();
    case 5: return UseGreenPotion();
    case 6: return UseMushroom2();
    case 7: return UseYellowPotion();
    case 8: return UsePurplePotion();
    case 9: return UseLightning();
    default: return 0;
  }
}

// The slot is not emptied yet, so disarming the hammer costs nothing; UseOnTile_Hammer takes the
// charge. The other armed power-ups work the same way.
int TMainGame::UseHammer() {
  state = GAME_HAMMER;
  PlaySound("fire");
  return 0;
}

int TMainGame::UseRedPotion() {
  state = GAME_RED;
  return 0;
}

int TMainGame::UseBluePotion() {
  state = GAME_BLUE;
  return 0;
}

int TMainGame::UseGreenPotion() {
  state = GAME_GREEN;
  return 0;
}

int TMainGame::UseYellowPotion() {
  state = GAME_YELLOW;
  return 0;
}

int TMainGame::UseLightning() {
  state = GAME_LIGHTNING;
  PlaySound("lightning");
  return 0;
}

int TMainGame::UseWorm() {
  // When no worm sets off, the state and the slot's charge stay as they were. Otherwise GAME_WORM
  // lasts until WormFinished is called.
  if (!powerUpJoins.CreateWorm || powerUpJoins.CreateWorm() == 0) return 0;
  state = GAME_WORM;
  UseSlot(1);
  return 0;
}

int TMainGame::UseMushroom1() {
  // Takes a fifth of the chips free of chests and chains, then drops one if the number is odd.
  // With 17 free chips, 3.4 becomes 3 and then 2, one pair. Below 10 free chips no pair is left,
  // and the slot keeps its charge.
  Ref<TList<TChip>> chips = GetRandomChipsList2(0.2f);
  if (!chips) return 0;
  if (chips->Count() % 2 == 1) chips->RemoveLast();
  if (chips->Count() < 2) return 0;
  UseSlot(2);
  HideHint();
  PlaySound("change");
  state = GAME_EXCHANGE;
  pomListCons = NewList<TTileCon>();
  // Neighbours in the random pick order become partners. Each pair is stored as its two cells, and
  // all pairs are listed before the first flight starts.
  while (chips->Count() >= 2) {
    Ref<TChip> a = chips->RemoveFirst();
    Ref<TChip> b = chips->RemoveFirst();
    pomListCons->AddLast(CreateTileCon(a->tile.lock(), b->tile.lock()));
  }
  for (const Ref<TTileCon>& con : *pomListCons)
    CallJoin(powerUpJoins.SwapChipsByFlight, con->tile1, con->tile2, 0);
  return 0;
}

int TMainGame::UseMushroom2() {
  // A level without a chip kind to deal keeps its board, and the slot its charge.
  if (Shuffle2(0) == 0) return 0;
  PlaySound("shuffle");
  UseSlot(6);
  return 0;
}

int TMainGame::UsePurplePotion() {
  // A tenth of all chips on the board, including those under chests or chains, unlike the first
  // mushroom. The list can be empty but not Null.
  Ref<TList<TChip>> chips = GetRandomChipsList();
  Ref<TDim> from = GetPowerUpDim(8);
  int k = 0;
  for (const Ref<TChip>& chip : *chips) {
    // The bombs leave the slot one after another: the first at 0 ms, the second at 150, the third
    // at 300. The state is not changed, so the game does not wait for them.
    if (from) CallJoin(powerUpJoins.CreateBomb, TruncateToInt(from->x), TruncateToInt(from->y), chip, 150 * k);
    ++k;
  }
  UseSlot(8);
  PlaySound("fire");
  return 0;
}

// ---- the states ----

int TMainGame::_updatePowerUpState() {
  switch (state) {
    case GAME_HAMMER:
    case GAME_RED:
    case GAME_BLUE:
    case GAME_GREEN:
    case GAME_YELLOW:
    case GAME_LIGHTNING: return _update_STATE_Armed();
    case GAME_WORM: return _update_STATE_Worm();
    case GAME_EXCHANGE: return _update_STATE_Mushroom1();
    default: return 0;  // 9: the icon flies back, and the board stands
  }
}

int TMainGame::_update_STATE_Armed() {
  // The normal step below can change the state, so the armed one is remembered to tell whether the
  // power-up may still aim and fire.
  const int armed = state;
  _update_STANDARD();
  // The clock may have lost the level, or the bar disarmed the power-up, in this step.
  if (state != armed || (fade == 1 && dFade == 1)) return 0;
  // Away from a chip nothing is aimed at and a click is ignored; the power-up stays armed.
  if (!over || !over->chip) return 0;
  Ref<TChip> chip = over->chip;
  // Stays Null for the hammer, which therefore shows no particles while aiming. The other armed
  // states get a list built afresh in each step, so it follows the mouse.
  Ref<TList<TChip>> aimed;
  switch (state) {
    case GAME_RED: aimed = GetAllChipsAtRow(chip); break;
    case GAME_BLUE: aimed = GetAllChipsAtCol(chip); break;
    case GAME_GREEN: aimed = GetAllChipsAtCross(chip); break;
    case GAME_YELLOW: aimed = GetAllChipsAtSquare(chip); break;
    case GAME_LIGHTNING: aimed = GetAllChipsLikeThis(chip); break;
    default: break;
  }
  // The lightning calls its chips in every step, outside the genPartTime limit that the potions
  // share.
  if (state == GAME_LIGHTNING) {
    for (const Ref<TChip>& c : *aimed) c->_GenerateWaitForColorParticles();
  } else if (aimed && GetMillisecondClock() > genPartTime) {
    // The next batch of potion particles comes more than 50 ms from now, however often the step
    // runs.
    genPartTime = GetMillisecondClock() + 50;
    for (const Ref<TChip>& c : *aimed) {
      switch (state) {
        case GAME_RED: c->_GenerateWaitForRedPotionParticles(); break;
        case GAME_BLUE: c->_GenerateWaitForBluePotionParticles(); break;
        case GAME_GREEN: c->_GenerateWaitForGreenPotionParticles(); break;
        // The yellow potion also passes the position of the cell under the mouse, the middle of
        // its square.
        default: c->_GenerateWaitForYellowPotionParticles(over->drawX, over->drawY); break;
      }
    }
  }
  if (!mouse || mouse->leftPressed == 0) return 0;
  switch (state) {
    case GAME_HAMMER: return UseOnTile_Hammer();
    case GAME_RED: return UseOnTile_RedPotion();
    case GAME_BLUE: return UseOnTile_BluePotion();
    case GAME_GREEN: return UseOnTile_GreenPotion();
    // The yellow potion destroys the very list it has just shown. The others work out their
    // targets again from the cell under the mouse.
    case GAME_YELLOW: return UseOnTile_YellowPotion(aimed);
    default: return UseOnTile_Lightning();
  }
}

// The normal step is left out while the worm runs, but chips go on falling and new ones are made,
// so gaps still fill.
int TMainGame::_update_STATE_Worm() {
  _updateTilesOver(0);
  _updateChipsFall();
  _updateChipsCreation();
  return 0;
}

int TMainGame::_update_STATE_Mushroom1() {
  _updateTilesOver(0);
  _updateChipsFall();
  _updateChipsCreation();
  // Without the join nothing counts as flying, so the exchange ends on its first step instead of
  // holding the game forever.
  const int flying = powerUpJoins.IsSwapFlightRunning ? powerUpJoins.IsSwapFlightRunning() : 0;
  // The state is tested again because the steps above may have changed it; a new state must not be
  // overwritten with GAME_NORMAL.
  if (flying == 0 && state == GAME_EXCHANGE) {
    state = GAME_NORMAL;
    HideHint();
  }
  return 0;
}

// The normal step goes on during the wait. One icon still on its way to any of the ten slots is
// enough to keep waiting.
int TMainGame::_update_STATE_WaitSimpleObject() {
  _update_STANDARD();
  if (!powerUpJoins.IsFlyingToPowerUp) {
    state = GAME_NORMAL;
    return 0;
  }
  for (int n = 0; n < kPowerUpBarSlots; ++n)
    if (powerUpJoins.IsFlyingToPowerUp(n) != 0) return 0;
  state = GAME_NORMAL;
  return 0;
}

// Two pointer steps the game keeps for power-ups that aim with the mouse: the cell under it
// shows what would go, a press sets it off.

int TMainGame::_updateTiles_PowerUpLine() {
  if (!over || !level) return 0;
  // A reference of its own keeps the shown row and the blasted row the same, even if the cell
  // under the mouse changes during the step.
  Ref<TTile> aimed = over;
  for (int c = 0; c < level->cols; ++c)
    if (const Ref<TTile>& cell = level->TileAt(aimed->r, c)) cell->GeneratePowerUp_Line();
  if (!mouse || mouse->leftPressed == 0) return 0;
  BombLine(aimed);
  PlaySound("powerUpUse");
  // One press uses it up: the mode goes back to 0 along with the blast.
  gameMode = 0;
  return 0;
}

int TMainGame::_updateTiles_PowerUpDeleteChipType() {
  // A power-up chip cannot be chosen as the kind to delete.
  if (!over || !over->chip || over->chip->isPowerUp() != 0) return 0;
  Ref<TChip> aimed = over->chip;
  EachCell([&](const Ref<TTile>& cell) {
    if (cell->chip && cell->chip->id == aimed->id) cell->GeneratePowerUp_DeleteChipType();
  });
  if (!mouse || mouse->leftPressed == 0) return 0;
  DeleteAllChipsByType(aimed);
  PlaySound("powerUpUse");
  gameMode = 0;
  return 0;
}

int TMainGame::WormFinished() {
  // Another state may have taken over by the time the worm ends, and that one is left alone.
  if (state == GAME_WORM) state = GAME_NORMAL;
  return 0;
}

// ---- applying an armed power-up to the cell under the mouse ----

int TMainGame::UseOnTile_Hammer() {
  // The charge is spent at this point, not when the hammer was armed. The armed step comes here
  // with a chip under the mouse.
  if (over && over->chip) over->chip->Destroy(0, 0, 0);
  PlaySound("hammer");
  UseSlot(0);
  state = GAME_NORMAL;
  return 0;
}

int TMainGame::UseOnTile_RedPotion() {
  if (over) {
    const int r = over->r, c = over->c;
    // The row goes outwards from the clicked cell, 50 later per cell, so a chip three cells away
    // is destroyed at 150. Code 9 marks the left side and 10 the right. Each chip is looked up
    // just before its call, so a cell emptied meanwhile is skipped.
    for (int i = 0; i <= kReach; ++i) {
      if (Ref<TChip> chip = ChipAt(level, r, c - i)) chip->Destroy(50 * i, 9, 0);
      if (Ref<TChip> chip = ChipAt(level, r, c + i)) chip->Destroy(50 * i, 10, 0);
    }
  }
  UseSlot(3);
  PlaySound("potion-2");
  state = GAME_NORMAL;
  return 0;
}

int TMainGame::UseOnTile_BluePotion() {
  if (over) {
    const int r = over->r, c = over->c;
    // The same spread along the column, with code 11 for upwards and 12 for downwards.
    for (int i = 0; i <= kReach; ++i) {
      if (Ref<TChip> chip = ChipAt(level, r - i, c)) chip->Destroy(50 * i, 11, 0);
      if (Ref<TChip> chip = ChipAt(level, r + i, c)) chip->Destroy(50 * i, 12, 0);
    }
  }
  UseSlot(4);
  PlaySound("potion-3");
  state = GAME_NORMAL;
  return 0;
}

int TMainGame::UseOnTile_GreenPotion() {
  if (over) {
    const int r = over->r, c = over->c;
    // Both lines at once, so all four arms move outwards at the same pace. The codes are its own:
    // 4 left, 5 right, 6 up and 7 down.
    for (int i = 0; i <= kReach; ++i) {
      if (Ref<TChip> chip = ChipAt(level, r, c - i)) chip->Destroy(50 * i, 4, 0);
      if (Ref<TChip> chip = ChipAt(level, r, c + i)) chip->Destroy(50 * i, 5, 0);
      if (Ref<TChip> chip = ChipAt(level, r - i, c)) chip->Destroy(50 * i, 6, 0);
      if (Ref<TChip> chip = ChipAt(level, r + i, c)) chip->Destroy(50 * i, 7, 0);
    }
  }
  UseSlot(5);
  PlaySound("potion-1");
  state = GAME_NORMAL;
  return 0;
}

// The chips come from the armed step and are all destroyed without delay, unlike the spreading
// lines of the other potions.
int TMainGame::UseOnTile_YellowPotion(const Ref<TList<TChip>>& chips) {
  UseSlot(7);
  if (chips)
    for (const Ref<TChip>& chip : *chips) chip->Destroy(0, 13, 0);
  PlaySound("potion-1");
  state = GAME_NORMAL;
  return 0;
}

int TMainGame::UseOnTile_Lightning() {
  if (over && over->chip) {
    // The list is complete before the first chip is destroyed, so changes to the board cannot
    // affect which chips are chosen.
    Ref<TList<TChip>> alike = GetAllChipsLikeThis(over->chip);
    for (const Ref<TChip>& chip : *alike) chip->Destroy_Odpad();
  }
  UseSlot(9);
  PlaySound("firework");
  state = GAME_NORMAL;
  return 0;
}

// ---- the sets of chips ----

Ref<TList<TChip>> TMainGame::GetAllChipsList() {
  auto list = NewList<TChip>();
  EachCell([&](const Ref<TTile>& cell) {
    if (cell->chip) list->AddLast(cell->chip);
  });
  return list;
}

Ref<TList<TChip>> TMainGame::GetAllChipsLikeThis(const Ref<TChip>& chip) {
  // The list is made before the check, so a missing chip gives an empty list and callers can loop
  // over the result without testing it.
  auto list = NewList<TChip>();
  if (!chip) return list;
  const int id = chip->id;
  EachCell([&](const Ref<TTile>& cell) {
    if (cell->chip && cell->chip->id == id) list->AddLast(cell->chip);
  });
  return list;
}

Ref<TList<TChip>> TMainGame::GetAllChipsAtRow(const Ref<TChip>& chip) {
  auto list = NewList<TChip>();
  Ref<TTile> at = chip ? chip->tile.lock() : nullptr;
  if (!at || !level) return list;
  for (int c = 0; c < level->cols; ++c)
    if (Ref<TChip> found = ChipAt(level, at->r, c)) {
      // Marks the chip as part of a row; GetAllChipsAtCol writes 1 instead. The mark stays on the
      // chip after the list is gone.
      found->pomKier = 0;
      list->AddLast(found);
    }
  return list;
}

Ref<TList<TChip>> TMainGame::GetAllChipsAtCol(const Ref<TChip>& chip) {
  auto list = NewList<TChip>();
  Ref<TTile> at = chip ? chip->tile.lock() : nullptr;
  if (!at || !level) return list;
  for (int r = 0; r < level->rows; ++r)
    if (Ref<TChip> found = ChipAt(level, r, at->c)) {
      found->pomKier = 1;
      list->AddLast(found);
    }
  return list;
}

Ref<TList<TChip>> TMainGame::GetAllChipsAtCross(const Ref<TChip>& chip) {
  // The row must come first: the chip where the lines meet is in both, and the column pass leaves
  // it with pomKier 1. It is also listed twice, so a full 8 by 8 board gives 16 entries for 15
  // chips.
  Ref<TList<TChip>> list = GetAllChipsAtRow(chip);
  Ref<TList<TChip>> column = GetAllChipsAtCol(chip);
  for (const Ref<TChip>& found : *column) list->AddLast(found);
  return list;
}

Ref<TList<TChip>> TMainGame::GetAllChipsAtSquare(const Ref<TChip>& chip) {
  auto list = NewList<TChip>();
  Ref<TTile> at = chip ? chip->tile.lock() : nullptr;
  if (!at) return list;
  // Five by five cells around the chip, at most 25. ChipAt cuts off what lies outside, so a chip
  // in the board's corner gets at most 9.
  for (int r = at->r - 2; r <= at->r + 2; ++r)
    for (int c = at->c - 2; c <= at->c + 2; ++c)
      if (Ref<TChip> found = ChipAt(level, r, c)) list->AddLast(found);
  return list;
}

Ref<TChip> TMainGame::GetRandomChipFromTheList(const Ref<TList<TChip>>& list) {
  if (!list || list->IsEmpty()) return nullptr;
  // The draw counts from 1 and the list from 0. With five chips, a draw of 1 to 5 becomes index 0
  // to 4.
  return list->ValueAtIndex(RandomInt(1, list->Count()) - 1);
}

namespace {

// m picks from the pool, each taken out of it, in the order picked.
Ref<TList<TChip>> Pick(TMainGame& game, const Ref<TList<TChip>>& pool, int m) {
  auto picked = NewList<TChip>();
  for (int i = 0; i < m; ++i) {
    Ref<TChip> chip = game.GetRandomChipFromTheList(pool);
    if (!chip) break;
    // Taking the chip out keeps it from being picked twice. The pool is changed for the caller
    // too, so it must be a list made for this purpose.
    pool->Remove(chip);
    picked->AddLast(chip);
  }
  return picked;
}

}  // namespace

Ref<TList<TChip>> TMainGame::GetRandomChipsList2(float f) {
  auto pool = NewList<TChip>();
  EachCell([&](const Ref<TTile>& cell) {
    if (cell->chip && cell->chest == 0 && cell->chain == 0) pool->AddLast(cell->chip);
  });
  // Rounded down: 0.2 of 24 chips is 4.8, which gives 4. A share below one chip returns Null, not
  // an empty list, so callers must test for it.
  const int m = TruncateToInt(f * static_cast<float>(pool->Count()));
  if (pool->IsEmpty() || m <= 0) return nullptr;
  return Pick(*this, pool, m);
}

Ref<TList<TChip>> TMainGame::GetRandomChipsList() {
  // GetAllChipsList builds a new list on each call, so Pick may take chips out of it without
  // touching the board. With 64 chips, 6 are picked; with fewer than 10, none.
  Ref<TList<TChip>> pool = GetAllChipsList();
  return Pick(*this, pool, TruncateToInt(0.1f * static_cast<float>(pool->Count())));
}
