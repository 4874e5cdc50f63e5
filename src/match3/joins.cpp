// The board's joins with the application frame: its prototype list, its rows of the
// loading table, its reset, and the level files the campaign steps read and write.
#include "match3/joins.h"

#include "app/joins.h"
#include "match3/board_joins.h"
#include "match3/chip.h"
#include "match3/level.h"
#include "match3/level_summary.h"
#include "match3/lose_level.h"
#include "match3/main_game.h"
#include "match3/main_game_joins.h"
#include "match3/power_up.h"
#include "match3/power_up_joins.h"
#include "match3/tile.h"
#include "effects/particles.h"
#include "effects/res_panel.h"
#include "profiles/campaign_links.h"
#include "profiles/tutorial_tip.h"

namespace {

// The campaign's links to the level files; filled again whenever the main routine makes
// its lists, since the profiles' reset empties them.
void FillLevelLinks() {
  campaignLinks.loadLevel = [](const std::string& path) { return LoadLevel(path); };
  campaignLinks.levelRows = [](const Ref<TLevel>& level) { return level ? level->rows : 0; };
  campaignLinks.saveLevel = [](const Ref<TLevel>& level, const std::string& path) {
    if (level) level->Save(path);
  };
  campaignLinks.setGameLevel = [](const Ref<TLevel>& level) {
    if (mainGame) mainGame->SetData(level);
  };
  campaignLinks.clearResourcePanels = [] {
    if (!mainGame) return;
    for (const Ref<TResPanel>& panel : mainGame->res)
      if (panel) panel->v = panel->dv = 0;
  };
}

}  // namespace

void JoinMatch3() {
  FillLevelLinks();
  JoinSharedList(SharedList::ChipPrototypes, [] {
    chipPrototypes = NewList<TChip>();
    FillLevelLinks();
  });
  JoinLoadingRow(LoadingRow::ChipPrototypes, [] { LoadChipPrototypes(); });
  JoinLoadingRow(LoadingRow::TileImages, [] { LoadTileImages(); });
  JoinScreenObject(ScreenObject::LevelSummary, [] {
    levelSummary = NewInstance<TLevelSummary>();
    return static_cast<TEkran*>(levelSummary.get());
  });
  JoinScreenObject(ScreenObject::LoseLevel, [] {
    loseLevel = NewInstance<TLoseLevel>();
    return static_cast<TEkran*>(loseLevel.get());
  });
  JoinScreenObject(ScreenObject::MainGame, [] {
    mainGame = NewInstance<TMainGame>();
    mainGameLink = mainGame;
    gameBackParticles = [] { return mainGame ? mainGame->backParticles : Ref<TParticleList>(); };
    // The end-of-level screens over the game; tests put their answers here.
    mainGameJoins.levelSummary = [] { return levelSummary ? levelSummary->mainloop() : std::string(); };
    mainGameJoins.loseLevel = [] { return loseLevel ? loseLevel->mainloop() : std::string(); };
    // The tutorial tips over the game: updated every frame, looked for in the Normal
    // state and hidden in any other, drawn near the end, dropped when a level starts.
    mainGameJoins.UpdateTutorial = UpdateTutorial;
    mainGameJoins.CheckTutorialTips = CheckTutorialTips;
    mainGameJoins.HideTutorialTip = HideTutorialTip;
    mainGameJoins.ClearTutorialTip = ClearTutorialTip;
    mainGameJoins.DrawTutorial = DrawTutorial;
    JoinPowerUpBar();
    return static_cast<TEkran*>(mainGame.get());
  });
  JoinLoadingRow(LoadingRow::LoseLevel, [] { loseLevel->setup(); });
  JoinLoadingRow(LoadingRow::LevelSummary, [] { levelSummary->setup(); });
  JoinLoadingRow(LoadingRow::MainGame, [] { mainGame->setup(); });
  JoinLoadingRow(LoadingRow::PowerUpConfig, [] { LoadPowerUpConfig(); });
  JoinCode(2, "mainGame", [] { return mainGame ? mainGame->mainLoop() : 1; });
  JoinReset([] {
    ResetBoardGlobals();
    mainGame = nullptr;
    mainGameJoins = TMainGameJoins{};
  });
  JoinReset([] {
    ResetLevelSummaryGlobals();
    ResetLoseLevelGlobals();
    ResetPowerUpGlobals();
    powerUpJoins = TPowerUpJoins{};
  });
}
