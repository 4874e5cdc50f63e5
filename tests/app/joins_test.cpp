// The seam through which the folders above app join it: loading rows at their places in
// the fixed table, the main routine's objects in its order, the start-up steps, the main
// loop's codes, SaveAll's part and the resets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/game/game_fixture.h"
#include "app/control.h"
#include "app/globals.h"
#include "app/joins.h"
#include "app/loading_screen.h"
#include "app/main_routine.h"
#include "app/options.h"
#include "app/popup.h"
#include "app/screen.h"
#include "app/splash.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/seams.h"

namespace {

TEST(Joins, EachLoadingRowRunsJustBeforeItsOwnFramesAndTheBarKeepsItsFortySeven) {
  test::Game game;
  struct Row {
    LoadingRow row;
    int firstFrame;  // the first loading frame (1 to 47) drawn after it
    int ranBefore = 0;
  };
  std::vector<Row> rows = {
      {LoadingRow::MainMenu, 4},       {LoadingRow::Story, 5},
      {LoadingRow::ChipPrototypes, 6}, {LoadingRow::TutorialTips, 8},
      {LoadingRow::MapScreen, 9},      {LoadingRow::TileImages, 10},
      {LoadingRow::ModeSelect, 12},    {LoadingRow::LeafFrame, 13},
      {LoadingRow::MainGame, 14},      {LoadingRow::GnomGame, 16},
      {LoadingRow::PowerUpConfig, 17}, {LoadingRow::ProfileManager, 19},
      {LoadingRow::GnomeImages, 20},   {LoadingRow::GnomSummary, 21},
      {LoadingRow::ResearchScreen, 23}, {LoadingRow::EnterText, 24},
      {LoadingRow::Credits, 26},       {LoadingRow::FireworkImages, 27},
      {LoadingRow::BombImages, 31},    {LoadingRow::LoseLevel, 32},
      {LoadingRow::LevelSummary, 34},  {LoadingRow::CaptionImages, 37},
      {LoadingRow::ContinueQuest, 38}, {LoadingRow::StoryTextFont, 39},
      {LoadingRow::ParticleImages, 40}, {LoadingRow::LoadProfiles, 47},
  };
  std::vector<std::string> ran;
  for (Row& r : rows) {
    JoinLoadingRow(r.row, [&r, &ran] {
      r.ranBefore = loadingScreen->p + 1;
      ran.push_back("row");
    });
  }
  // A second set-up on a row runs after the first, before the same frame.
  int secondOnLoseLevel = 0;
  JoinLoadingRow(LoadingRow::LoseLevel, [&] { secondOnLoseLevel = loadingScreen->p + 1; });
  // The profile list before the loading screen is set up, the main menu's hand-over after
  // the last row and before the fade to black.
  bool displayOpenForProfiles = false, loadingSetUpForProfiles = true;
  int handOverAfter = 0;
  float fadeAtHandOver = -1;
  JoinStartUp(StartUpStep::ReadProfileList, [&] {
    displayOpenForProfiles = CurrentDisplay() != nullptr;
    loadingSetUpForProfiles = loadingScreen->maxProgress != 0;
    ran.push_back("profiles");
  });
  JoinStartUp(StartUpStep::PrepareMainMenu, [&] {
    handOverAfter = loadingScreen->p;
    fadeAtHandOver = loadingScreen->fade;
    ran.push_back("hand-over");
  });

  game.start();
  for (const Row& r : rows) EXPECT_EQ(r.ranBefore, r.firstFrame) << static_cast<int>(r.row);
  EXPECT_EQ(secondOnLoseLevel, 32);
  EXPECT_EQ(loadingScreen->p, 47);
  EXPECT_TRUE(displayOpenForProfiles);
  EXPECT_FALSE(loadingSetUpForProfiles);
  EXPECT_EQ(handOverAfter, 47);
  EXPECT_EQ(fadeAtHandOver, 0);
  ASSERT_EQ(ran.size(), rows.size() + 2);
  EXPECT_EQ(ran.front(), "profiles");
  EXPECT_EQ(ran.back(), "hand-over");
  // The loading screen then fades to black and lets its pictures go.
  EXPECT_EQ(loadingScreen->fade, 1);
  EXPECT_EQ(loadingScreen->background, nullptr);
}

TEST(Joins, TheMainRoutineMakesTheListsThenTheScreensInItsOrder) {
  test::GameSetup setup;
  setup.createObjects = false;
  test::Game game(setup);
  std::vector<std::string> made;
  // What of app's own stands when each joined object is made.
  auto note = [&made](const std::string& name) {
    std::string app;
    if (loadingScreen) app += "L";
    if (options) app += "O";
    if (splash) app += "S";
    if (popUp) app += "P";
    made.push_back(name + ":" + app);
  };
  for (SharedList list : {SharedList::StoryTextList, SharedList::TipTemplates, SharedList::BombList})
    JoinSharedList(list, [note, list] { note("list" + std::to_string(static_cast<int>(list))); });
  std::vector<TEkran> screens(14);
  const ScreenObject order[] = {
      ScreenObject::Story,          ScreenObject::GnomGame,      ScreenObject::MainGame,
      ScreenObject::GnomSummary,    ScreenObject::ModeSelect,    ScreenObject::LoseLevel,
      ScreenObject::ResearchScreen, ScreenObject::ContinueQuest, ScreenObject::LevelSummary,
      ScreenObject::EnterText,      ScreenObject::MapScreen,     ScreenObject::Credits,
      ScreenObject::MainMenu,       ScreenObject::ProfileManager};
  for (ScreenObject s : order) {
    const int n = static_cast<int>(s);
    JoinScreenObject(s, [note, n, &screens] {
      note("screen" + std::to_string(n));
      return &screens[n];
    });
  }
  CreateGameObjects();
  EXPECT_EQ(made, (std::vector<std::string>{
                      "list0:", "list10:", "list12:",
                      "screen0:LO",   // the profile manager
                      "screen1:LO",   // the main menu
                      "screen2:LOS",  // the credits, after the splash
                      "screen3:LOS", "screen4:LOS",
                      "screen5:LOSP",  // the level-won screen, after the yes/no dialog
                      "screen6:LOSP", "screen7:LOSP", "screen8:LOSP", "screen9:LOSP",
                      "screen10:LOSP", "screen11:LOSP", "screen12:LOSP", "screen13:LOSP"}));
  // The screens the frame and the options panel tell apart.
  EXPECT_EQ(mainMenuScreen, &screens[static_cast<int>(ScreenObject::MainMenu)]);
  EXPECT_EQ(mainGameScreen, &screens[static_cast<int>(ScreenObject::MainGame)]);
  EXPECT_EQ(levelSummaryScreen, &screens[static_cast<int>(ScreenObject::LevelSummary)]);
  EXPECT_EQ(gnomGameScreen, &screens[static_cast<int>(ScreenObject::GnomGame)]);
}

TEST(Joins, JoinedCodesRunInTurnAndTheLastNameReachesTheCodeZeroMessage) {
  test::Game game(test::BlankContent());
  std::vector<int> ran;
  JoinCode(1, "mainMenu", [&] { ran.push_back(1); return 101; });
  JoinCode(101, "StartNewGame", [&] { ran.push_back(101); return 3; });
  JoinCode(3, "an earlier story", [&] { ran.push_back(-3); return 1; });
  // The later join of a code replaces the earlier; code 0 never joins.
  JoinCode(3, "Story", [&] { ran.push_back(3); return 77; });
  JoinCode(0, "nothing", [&] { ran.push_back(0); return 1; });
  // 77 names nothing (the map has joined 4): the loop reports the story, which ran last.
  testing::internal::CaptureStdout();
  EXPECT_THROW(Control::mainloop(), seam::ProgramEnded);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ran, (std::vector<int>{1, 101, 3}));
  EXPECT_EQ(nextScreen, 77);
  EXPECT_NE(out.find("zwrocono wartosc 0 z ekranu Story\n"), std::string::npos) << out;
  ASSERT_EQ(seam::Notifications().size(), 1u);
  EXPECT_EQ(seam::Notifications()[0], "Some bug with screen changing - lastScreen:Story");

  // A screen that returns 0 is reported under its own name.
  seam::ClearNotifications();
  JoinCode(2, "mainGame", [] { return 0; });
  nextScreen = 2;
  testing::internal::CaptureStdout();
  EXPECT_THROW(Control::mainloop(), seam::ProgramEnded);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(seam::Notifications().size(), 1u);
  EXPECT_EQ(seam::Notifications()[0], "Some bug with screen changing - lastScreen:mainGame");
}

TEST(Joins, SaveAllWritesTheSettingsThenTheJoinedParts) {
  test::Game game;
  game.openDisplay();
  std::filesystem::remove(game.settingsFile());
  std::vector<std::string> saved;
  JoinSave([&] {
    saved.push_back(GetPathKind(game.settingsFile()) == 1 ? "profiles after the settings" : "profiles first");
  });
  JoinSave([&] { saved.push_back("second part"); });
  SaveAll();
  EXPECT_EQ(saved, (std::vector<std::string>{"profiles after the settings", "second part"}));
}

// A global of a folder above app, as its join would reset it.
int aFolderGlobal = 0;

TEST(Joins, TheResetPutsTheJoinedGlobalsBackBeforeAppsOwnAndTheFixtureForgetsTheJoins) {
  test::Game game;
  bool optionsStillThere = false;
  JoinReset([&] {
    aFolderGlobal = 0;
    optionsStillThere = options != nullptr;
  });
  JoinCode(1, "mainMenu", [] { return 0; });
  aFolderGlobal = 7;
  ResetGameGlobals();
  EXPECT_EQ(aFolderGlobal, 0);
  EXPECT_TRUE(optionsStillThere);
  EXPECT_EQ(options, nullptr);
  // The game's reset keeps the joins; the fixture's full reset forgets them, so the next
  // game joins afresh.
  EXPECT_NE(FindJoinedCode(1), nullptr);
  aFolderGlobal = 7;
  test::ResetGame();
  EXPECT_EQ(aFolderGlobal, 0);
  EXPECT_EQ(FindJoinedCode(1), nullptr);
  aFolderGlobal = 7;
  test::ResetGame();
  EXPECT_EQ(aFolderGlobal, 7);
}

// The fixture's start is the game's start-up, held to the frame cap like any run; the
// test's own frames then count from 0 against the cap afresh.
TEST(GameFixture, StartRunsTheRealStartUpUnderTheCapThenCountsFramesAfresh) {
  {
    test::GameSetup setup;
    // Fewer than the fade to black alone.
    setup.frameCap = 10;
    test::Game game(setup);
    EXPECT_THROW(game.start(), seam::FrameCapExceeded);
  }
  test::GameSetup setup;
  setup.frameCap = 100;
  test::Game game(setup);
  game.start();
  EXPECT_EQ(loadingScreen->p, 47);
  EXPECT_EQ(game.frame(), 0);
  // The splash was skipped by its marker, which is gone again.
  EXPECT_EQ(GetPathKind(game.workFolder() + "/noSplash.txt"), 0);
  TEkran screen;
  for (int i = 0; i < 100; ++i) PresentFrame(&screen, 0);
  EXPECT_THROW(PresentFrame(&screen, 0), seam::FrameCapExceeded);
}

}  // namespace
