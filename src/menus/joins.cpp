// The menus: their objects, loading rows, main-loop codes and resets; the falling leaves
// the main menu draws and loads the pictures of.
#include "menus/joins.h"

#include "app/joins.h"
#include "effects/leaves.h"
#include "menus/credits.h"
#include "menus/main_menu.h"
#include "menus/mode_select.h"

void JoinMenus() {
  JoinSharedList(SharedList::LeafList, [] { ResetLeaves(); });
  JoinScreenObject(ScreenObject::MainMenu, [] {
    mainMenu = NewInstance<TMainMenu>();
    return static_cast<TEkran*>(mainMenu.get());
  });
  JoinScreenObject(ScreenObject::Credits, [] {
    credits = NewInstance<TCredits>();
    return static_cast<TEkran*>(credits.get());
  });
  JoinScreenObject(ScreenObject::ContinueQuest, [] {
    continueQuest = NewInstance<TContinueQuest>();
    return static_cast<TEkran*>(continueQuest.get());
  });
  JoinScreenObject(ScreenObject::ModeSelect, [] {
    modeSelect = NewInstance<TModeSelect>();
    return static_cast<TEkran*>(modeSelect.get());
  });
  JoinLoadingRow(LoadingRow::MainMenu, [] { mainMenu->setup(); });
  JoinLoadingRow(LoadingRow::ModeSelect, [] { modeSelect->setup(); });
  JoinLoadingRow(LoadingRow::LeafFrame, [] { SetupFrame(); });
  JoinLoadingRow(LoadingRow::Credits, [] { credits->setup(); });
  JoinLoadingRow(LoadingRow::ContinueQuest, [] { continueQuest->setup(); });
  JoinCredits([](TEkran* caller) {
    if (credits) credits->mainLoop(caller);
  });
  // The menu is ready under the loading picture's last fade: its music on, its curtain
  // and buttons settled, so it opens without a jump.
  JoinStartUp(StartUpStep::PrepareMainMenu, [] {
    mainMenu->prepare();
    mainMenu->fade = 0;
    mainMenu->dFade = 0;
    mainMenu->dPer = 0;
    mainMenu->alpha = 0;
    mainMenu->dAlpha = 0;
    mainMenu->_updateGui();
  });
  // The menu's answers, 101 and 104, are the profile's campaign steps (profiles join them).
  JoinCode(1, "mainMenu", [] { return mainMenu->mainloop(); });
  JoinReset([] {
    ResetCreditsGlobals();
    mainMenu = nullptr;
    modeSelect = nullptr;
    continueQuest = nullptr;
    ResetLeaves();
    ResetMenuLinks();
  });
}
