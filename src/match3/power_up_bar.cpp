// The power-up bar of the game screen: the slots' step and drawing, a click on a full
// slot, disarming, and which slot a collected chip fills.
#include "app/draw_state.h"
#include "app/globals.h"
#include "app/mouse.h"
#include "gui/records.h"
#include "match3/main_game.h"
#include "match3/main_game_joins.h"
#include "match3/power_up.h"
#include "match3/power_up_joins.h"
#include "match3/tile.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/strings.h"

TPowerUpJoins powerUpJoins;

namespace {

constexpr int KEY_F3 = 114;

// The slot of an armed state and the icon that flies back when it is disarmed.
int ArmedSlot(int state) {
  switch (state) {
    case GAME_HAMMER: return 0;
    case GAME_RED: return 3;
    case GAME_BLUE: return 4;
    case GAME_GREEN: return 5;
    case GAME_YELLOW: return 7;
    case GAME_LIGHTNING: return 9;
    default: return -1;
  }
}

}  // namespace

int TMainGame::_updatePowerUps() {
  overPowerUp = -1;
  for (int i = 0; i < kPowerUpBarSlots; ++i) {
    Ref<TPowerUp> p = CurrentPowerUp(i);
    const Ref<TDim>& at = pwrDim[static_cast<size_t>(i)];
    // A profile whose slots were never made has nothing unlocked.
    if (!p || !at) continue;
    if (p->update(TruncateToInt(at->x), TruncateToInt(at->y)) != 0) overPowerUp = i;
    if (p->researched != 0 && p->unlocked == 0) p->UnlockMe();
  }
  if (overPowerUp >= 0 && mouse && mouse->leftPressed != 0) {
    if (isPowerUpActive() != 0) {
      // A click on any slot disarms; the clicked slot is not used.
      DropActPowerUp();
      return 0;
    }
    Ref<TPowerUp> p = CurrentPowerUp(overPowerUp);
    if (p && p->isFull() != 0) UsePowerUp(overPowerUp);
  }
  if (cheatsFlag != 0 && TakeKeyHits(KEY_F3) > 0)
    for (int i = 0; i < kPowerUpBarSlots; ++i)
      if (Ref<TPowerUp> p = CurrentPowerUp(i)) p->FullMe();
  return 0;
}

int TMainGame::_drawPowerUps() {
  PlainDrawState();
  DrawImageAt(powerUpBack, 29, 680);
  for (int i = 0; i < kPowerUpBarSlots; ++i) {
    Ref<TPowerUp> p = CurrentPowerUp(i);
    const Ref<TDim>& at = pwrDim[static_cast<size_t>(i)];
    if (p && at) p->draw(TruncateToInt(at->x), TruncateToInt(at->y));
  }
  SetDrawAlpha(1);
  SetDrawRotation(0);
  SetDrawColor(255, 255, 255);
  return 0;
}

int TMainGame::isPowerUpActive() { return state >= 11 && state <= 20 ? 1 : 0; }

int TMainGame::DropActPowerUp() {
  const int slot = ArmedSlot(state);
  // Without a flyer to bring the icon home nothing would end the wait: play on at once.
  if (slot < 0 || !powerUpJoins.CreateSimpleFlyer || !mouse) {
    state = GAME_NORMAL;
    return 0;
  }
  static Ref<TImage> TMainGame::*const icons[10] = {
      &TMainGame::hammerImg, nullptr, nullptr, &TMainGame::redPotionImg, &TMainGame::bluePotionImg,
      &TMainGame::greenPotionImg, nullptr, &TMainGame::yellowPotionImg, nullptr, &TMainGame::handImg};
  Ref<TDim> home = GetPowerUpDim(slot);
  if (!home) {
    state = GAME_NORMAL;
    return 0;
  }
  powerUpJoins.CreateSimpleFlyer(this->*icons[slot], TruncateToInt(mouse->x), TruncateToInt(mouse->y),
                                 TruncateToInt(home->x), TruncateToInt(home->y), slot);
  state = GAME_ICON_BACK;
  return 0;
}

int TMainGame::IsIconFlyingTo(int n) {
  return powerUpJoins.IsFlyingToPowerUp ? powerUpJoins.IsFlyingToPowerUp(n) : 0;
}

// The pick-axe's 3 x 3 highlight; nothing calls it, so it is never shown.
int TMainGame::_updatePickAxeOver() {
  if (!over) return 0;
  for (int r = over->r - 1; r <= over->r + 1; ++r)
    for (int c = over->c - 1; c <= over->c + 1; ++c) _updatePickAxeOverOnTile(r, c);
  return 0;
}

int TMainGame::_updatePickAxeOverOnTile(int r, int c) {
  if (!level || r < 0 || c < 0 || r >= level->rows || c >= level->cols) return 0;
  if (Ref<TTile> cell = level->TileAt(r, c)) cell->_updatePickAxeOver();
  return 0;
}

namespace {

int CollectingSlot() {
  for (int i = 0; i < kPowerUpBarSlots; ++i) {
    Ref<TPowerUp> p = CurrentPowerUp(i);
    if (p && p->unlocked != 0 && p->isFull() == 0) return i;
  }
  return -1;
}

}  // namespace

// The game screen's calls into the bar and the power-ups.
void JoinPowerUpBar() {
  mainGameJoins.UpdatePowerUps = [] {
    if (mainGame) mainGame->_updatePowerUps();
  };
  mainGameJoins.isPowerUpActive = [] { return mainGame ? mainGame->isPowerUpActive() : 0; };
  mainGameJoins.DropActPowerUp = [] {
    if (mainGame) mainGame->DropActPowerUp();
  };
  mainGameJoins.isCollectingForPowerUps = [] { return CollectingSlot(); };
  mainGameJoins.UpdatePowerUpState = [](int) {
    if (mainGame) mainGame->_updatePowerUpState();
  };
}
