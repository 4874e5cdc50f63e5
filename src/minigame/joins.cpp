// The mini-game's screens, their loading rows, its main-loop code, the campaign's and the
// menu's hand-over of its levels, the tips' pause links and the resets.
#include "minigame/joins.h"

#include "app/joins.h"
#include "effects/res_panel.h"
#include "menus/main_menu.h"
#include "minigame/gnom_game.h"
#include "minigame/gnom_summary.h"
#include "profiles/campaign_links.h"
#include "profiles/tutorial_tip.h"

void JoinMinigame() {
  JoinScreenObject(ScreenObject::GnomSummary, [] {
    gnomSummary = NewInstance<TGnomSummary>();
    return static_cast<TEkran*>(gnomSummary.get());
  });
  JoinScreenObject(ScreenObject::GnomGame, [] {
    gnomGame = NewInstance<TGnomGame>();
    gnomGameLink = NewGnomGameLink();
    // The campaign steps hand their mini-game levels to this one screen.
    campaignLinks.setGnomeLevel = [](const std::string& path) {
      if (gnomGame) gnomGame->SetLevel(LoadGnomeLevel(path));
    };
    // The main menu's developer key plays a level as a trial.
    menuLinks.playGnomeLevel = [](const std::string& path) {
      if (!gnomGame) return;
      gnomGame->SetLevel(LoadGnomeLevel(path));
      gnomGame->mainloop();
    };
    // A tip over the mini-game holds back its gnomes; closing the last one starts it.
    tutorialLinks.pauseGnome = [] {
      if (gnomGame) gnomGame->pause();
    };
    tutorialLinks.unpauseGnome = [] {
      if (gnomGame) gnomGame->unpause();
    };
    tutorialLinks.setGnomeStartTime = [](int clock) {
      if (gnomGame) gnomGame->startTime = clock;
    };
    return static_cast<TEkran*>(gnomGame.get());
  });
  JoinLoadingRow(LoadingRow::GnomGame, [] { gnomGame->setup(); });
  JoinLoadingRow(LoadingRow::GnomeImages, [] { LoadGnomeImages(); });
  JoinLoadingRow(LoadingRow::GnomSummary, [] { gnomSummary->setup(); });
  JoinCode(8, "Gnome game", [] { return gnomGame->mainloop(); });
  JoinReset([] {
    ResetGnomSummaryGlobals();
    ResetGnomGameGlobals();
  });
}
