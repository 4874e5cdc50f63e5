// The effects' joins with the application frame.
#include "effects/joins.h"

#include "app/joins.h"
#include "effects/bombs.h"
#include "effects/captions.h"
#include "effects/debris.h"
#include "effects/effect_lists.h"
#include "effects/fantoms.h"
#include "effects/flying_chips.h"
#include "effects/particles.h"
#include "effects/res_panel.h"
#include "effects/worm.h"
#include "match3/board_joins.h"
#include "match3/main_game.h"
#include "match3/main_game_joins.h"
#include "match3/power_up.h"
#include "match3/power_up_joins.h"

// Registers callbacks that create the effect lists, load their pictures and reset them. The
// callbacks that create the flyer, debris, flying-chip, slot-flyer and bomb lists also fill the
// hook tables (boardJoins, mainGameJoins, powerUpJoins, flightJoins, wormJoins), through which the
// board, game screen and power-ups reach the effects. A hook is therefore set only once its list's
// callback has run, straight after the new list is in place. The lambdas capture nothing and read
// globals such as mainGame when called, so a replaced list or game is picked up without joining
// again.
void JoinEffects() {
  JoinSharedList(SharedList::FantomList, [] { fantomList = NewList<TFantom>(); });
  JoinSharedList(SharedList::FlyingChestList, [] { flyingChestList = NewList<TFlyingChest>(); });
  JoinSharedList(SharedList::ParticleList, [] { particleList = NewParticleList(); });
  JoinSharedList(SharedList::CaptionList, [] { captionList = NewList<TCaption>(); });
  JoinSharedList(SharedList::FlyerList, [] {
    flyerList = NewList<TFlyer>();
    boardJoins.CreateResourceFlyer = [](const Ref<TChip>& chip, int x, int y) { CreateResourceFlyer(chip, x, y); };
  });
  JoinSharedList(SharedList::DebrisList, [] {
    debrisList = NewList<TOdpadek>();
    boardJoins.CreateDebris = [](const Ref<TChip>& chip, int x, int y, int delay) { CreateDebris(chip, x, y, delay); };
    boardJoins.FireworkBlast = [](float x, float y) { FireworkBlast(x, y); };
  });
  // ResetFlyingChips unsets flightJoins, so after it an arriving chip fills no slot until this
  // callback runs again.
  JoinSharedList(SharedList::FlyingChipList, [] {
    flyingChipList = NewList<TFlyingChip>();
    boardJoins.FlyChipOut = [](const Ref<TChip>& chip) { FlyChipOut(chip); };
    boardJoins.SendChipToPowerUp = [](int slot, const Ref<TChip>& chip, int x1, int y1, int x2, int y2, int mx,
                                      int my, int delay) { SendChipToPowerUp(slot, chip, x1, y1, x2, y2, mx, my, delay); };
    mainGameJoins.UpdateFlyingChips = [] { UpdateFlyingChips(); };
    mainGameJoins.DrawFlyingChips = [] { DrawFlyingChips(); };
    // Beyond emptying the list, this detaches chips from unfinished exchanges; otherwise a flight
    // still held elsewhere would keep them barred from a new exchange.
    mainGameJoins.ClearFlyingChips = [] { ClearFlyingChips(); };
    // The worm flies with the flights, in the game screen's update.
    mainGameJoins.UpdateWorm = [] {
      // The local Ref keeps the worm alive through its own update, even if that clears
      // mainGame->worm.
      if (Ref<TWorm> worm = mainGame ? mainGame->worm : nullptr) worm->update();
    };
    mainGameJoins.DrawWorm = [] {
      if (Ref<TWorm> worm = mainGame ? mainGame->worm : nullptr) worm->draw();
    };
    // The power-ups' side of the flights: an arrival fills its slot, the exchange and the
    // worm fly for them.
    flightJoins.AddToPowerUp = [](int slot, int k) { return AddToPowerUpSlot(slot, k); };
    // Without a game the result is a null list, not an empty one, so it must be tested before use.
    wormJoins.GetRandomChipsList2 = [](float f) {
      return mainGame ? mainGame->GetRandomChipsList2(f) : Ref<TList<TChip>>();
    };
    // The 0 for a refused exchange is dropped here; IsSwapFlightRunning shows whether any exchange
    // is in the air.
    powerUpJoins.SwapChipsByFlight = [](const Ref<TTile>& a, const Ref<TTile>& b, int delay) {
      SwapChipsByFlight(a, b, delay);
    };
    powerUpJoins.IsSwapFlightRunning = [] { return IsSwapFlightRunning(); };
    // Storing the worm in mainGame is what lets UpdateWorm and DrawWorm find it; 0 means no game
    // or no worm made.
    powerUpJoins.CreateWorm = [] {
      if (!mainGame) return 0;
      mainGame->worm = CreateWorm();
      return mainGame->worm ? 1 : 0;
    };
  });
  JoinSharedList(SharedList::SimpleFlyerList, [] {
    simpleFlyerList = NewList<TSimpleFlyingObject>();
    // Moving and drawing are one call, so an icon advances one step per call and arrives only if
    // this keeps being called.
    mainGameJoins.UpdateDrawSimpleFlyers = [] { UpdateDrawSimpleFlyers(); };
    mainGameJoins.ClearSimpleFlyers = [] { ClearSimpleFlyers(); };
    powerUpJoins.CreateSimpleFlyer = [](const Ref<TImage>& img, int x1, int y1, int x2, int y2, int slot) {
      CreateSimpleFlyer(img, x1, y1, x2, y2, slot);
    };
    // Gives 1 from the moment CreateSimpleFlyer returns, since the icon is listed at once, until
    // its removal after resting at the slot.
    powerUpJoins.IsFlyingToPowerUp = [](int slot) { return IsFlyingToPowerUp(slot); };
  });
  JoinSharedList(SharedList::BombList, [] {
    bombList = NewList<TBomb>();
    mainGameJoins.UpdateDrawBombs = [] { UpdateDrawBombs(); };
    mainGameJoins.ClearBombs = [] { ClearBombs(); };
    powerUpJoins.CreateBomb = [](int x, int y, const Ref<TChip>& chip, int delay) { CreateBomb(x, y, chip, delay); };
  });
  JoinLoadingRow(LoadingRow::BombImages, [] { LoadBombImages(); });
  // The panels' pictures and fonts belong to the game screen's set-up, in its row.
  JoinLoadingRow(LoadingRow::MainGame, [] { LoadResPanelImages(); });
  JoinLoadingRow(LoadingRow::FireworkImages, [] { LoadFireworkImages(); });
  JoinLoadingRow(LoadingRow::CaptionImages, [] { LoadCaptionImages(); });
  JoinLoadingRow(LoadingRow::ParticleImages, [] { LoadParticleImages(); });
  JoinReset([] { ResetEffects(); });
}
