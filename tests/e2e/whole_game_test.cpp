// The whole game played as a player plays it, from the first start: the real start-up and
// main loop with every folder joined, driven only by pushed clicks, keys and typed text
// (headless: every screen runs and draws, the pixels are left out),
// each waiting for what the player would wait for (a panel up, a curtain lifted). Then
// the program is quit from the main menu and started again on the same user folder, and
// the campaign resumes where it stopped with nothing lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/control.h"
#include "app/globals.h"
#include "app/options.h"
#include "app/popup.h"
#include "app/screen.h"
#include "campaign/map_screen.h"
#include "campaign/research_screen.h"
#include "campaign/story.h"
#include "datafiles/content_paths.h"
#include "gui/gui.h"
#include "match3/level_summary.h"
#include "match3/lose_level.h"
#include "match3/main_game.h"
#include "match3/power_up.h"
#include "menus/credits.h"
#include "menus/main_menu.h"
#include "menus/mode_select.h"
#include "minigame/gnom_game.h"
#include "minigame/gnom_summary.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/seams.h"
#include "profiles/enter_text.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "support/game/game_fixture.h"
#include "support/temp_folder.h"
#include "bot.h"

namespace fs = std::filesystem;

namespace {

constexpr int KEY_C = 67, KEY_G = 71;

// One thing the player does once the screen is ready for it; `until`, when set, keeps the
// step going (acting whenever ready) until it holds.
struct Step {
  std::string what;
  std::function<bool()> ready;
  std::function<void(test::Game&)> act;
  std::function<bool()> until;
};

// Plays the steps in order, a few frames apart so that a click is read before the next
// wait begins. `at` names the step waited on, for a failure's message.
class Player {
 public:
  explicit Player(test::Game& game) : game_(game) {}
  void Then(Step step) { steps_.push_back(std::move(step)); }
  // Runs every frame before the steps (the bot's hand on the board).
  void EachFrame(std::function<void()> hook) { each_ = std::move(hook); }
  const std::string& at() const { return at_; }
  bool done() const { return next_ >= steps_.size(); }

  void Start() {
    game_.everyFrame([this](int frame) {
      if (each_) each_();
      if (done() || frame < settleUntil_) return;
      Step& step = steps_[next_];
      if (at_ != step.what) std::fprintf(stderr, "player, frame %d: %s\n", frame, step.what.c_str());
      at_ = step.what;
      if (step.until && step.until()) {
        ++next_;
        return;
      }
      if (!step.ready()) return;
      step.act(game_);
      settleUntil_ = frame + 5;
      if (!step.until) ++next_;
    });
  }

 private:
  test::Game& game_;
  std::vector<Step> steps_;
  std::function<void()> each_;
  size_t next_ = 0;
  int settleUntil_ = 0;
  std::string at_ = "the start";
};

// What the player sees, for a failure's message.
std::string Where() {
  const std::vector<std::pair<const TEkran*, const char*>> screens = {
      {mainMenu.get(), "main menu"}, {mapScreen.get(), "map"}, {mainGame.get(), "game"},
      {story.get(), "story"}, {researchScreen.get(), "shop"}, {levelSummary.get(), "level won"},
      {loseLevel.get(), "level lost"}, {options.get(), "options"}, {popUp.get(), "question"},
      {gnomGame.get(), "mini-game"}, {gnomSummary.get(), "mini-game result"}, {credits.get(), "credits"},
      {profileManager.get(), "profile screen"}, {continueQuest.get(), "resume-or-new"}};
  std::string front = "another screen";
  for (const auto& [screen, name] : screens)
    if (frontScreen == screen) front = name;
  return front + " in front, last run " + lastScreenName;
}

// The main loop until the program ends (the main menu's exit) or the script is stuck.
void PlayUntilTheEnd(Player& player) {
  player.Start();
  try {
    Control::mainloop();
  } catch (const seam::ProgramEnded& end) {
    EXPECT_EQ(end.exitCode, 0) << end.what();
  } catch (const seam::FrameCapExceeded&) {
    ADD_FAILURE() << "stuck waiting for: " << player.at() << " (" << Where() << ")";
  }
  EXPECT_TRUE(player.done()) << "ended before: " << player.at();
}

bool Up(const TSlidingPanel& panel) { return panel.showPer == 1 && panel.dShowPer == 1; }
bool Front(const TEkran* screen);
// A panel up and running its own frames (a panel that faded away stays up until it is
// next prepared).
bool Shown(const TSlidingPanel& panel) { return Front(&panel) && Up(panel); }
bool On(const char* screen) { return lastScreenName == screen; }
// The screen in front: the one whose frame runs, not one drawn behind a dialog.
bool Front(const TEkran* screen) { return frontScreen == screen; }
bool MenuShown() { return Front(mainMenu.get()) && mainMenu->fade == 0 && mainMenu->alpha == 1; }
bool MapShown() { return Front(mapScreen.get()) && mapScreen->fade == 0; }
// The game screen in play: faded in, the board in its normal state.
bool Playing() { return Front(mainGame.get()) && mainGame->fade == 0 && mainGame->state == GAME_NORMAL; }
bool LevelExists(int id) {
  return GetPathKind(dataRoot + "data/levels/level-" + std::to_string(id) + ".txt") == 1;
}

Step Click(std::string what, std::function<bool()> ready, std::function<Ref<TGui>()> gui, std::string name) {
  return {std::move(what), std::move(ready), [gui, name](test::Game& game) { test::clickElement(game, gui(), name, 1); }, nullptr};
}
// A click the player makes again while what it should do has not come.
Step ClickUntil(std::string what, std::function<bool()> ready, std::function<Ref<TGui>()> gui, std::string name,
                std::function<bool()> until) {
  Step step = Click(std::move(what), std::move(ready), std::move(gui), std::move(name));
  step.until = std::move(until);
  return step;
}
Step Press(std::string what, std::function<bool()> ready, int key) {
  return {std::move(what), std::move(ready), [key](test::Game&) { test::pressKey(key); }, nullptr};
}
void ClickAtCanvas(test::Game& game, float x, float y) {
  game.onFrame(1, [x, y] { test::pointAtCanvas(x, y); });
  game.onFrame(2, [] { test::pressLeft(); });
  game.onFrame(3, [] { test::releaseLeft(); });
}

// The first offer of the shop's open page that the stock pays for.
Ref<TResearchPanel> AffordableOffer() {
  const auto& page = researchScreen->zestaw[static_cast<size_t>(researchScreen->actZestaw)];
  if (!page) return nullptr;
  for (const Ref<TResearchPanel>& offer : *page) {
    const std::array<int, 4> price = offer->CurrentPrice();
    if (currentProfile->CanAffordToPay(price[0], price[1], price[2], price[3]) &&
        std::any_of(price.begin(), price.end(), [](int p) { return p > 0; }))
      return offer;
  }
  return nullptr;
}

struct Saved {
  std::string name;
  std::array<int, 4> res{};
  std::array<int, 5> upgrades{};
  std::vector<int> researched;
  int level = 0, timed = -1, actScreen = -1;
};

Saved Snapshot(const TProfile& p) {
  Saved s;
  s.name = p.name;
  s.res = p.res;
  std::copy(p.powerUpLevel.begin(), p.powerUpLevel.end(), s.upgrades.begin());
  for (const Ref<TPowerUp>& slot : p.powerUp) s.researched.push_back(slot ? slot->researched : -1);
  s.level = p.questLevelId;
  s.timed = p.timed;
  s.actScreen = p.actScreen;
  return s;
}

// No tutorial tips (their own tests play them); the developer keys C (resources on the
// map) and G (the mini-game's trial level from the menu) stand in for levels won where
// the campaign has none yet.
test::GameSetup WholeGame() {
  test::GameSetup setup = test::WithMarkers({"noTutorial.txt", "cheats.txt"});
  setup.frameCap = 40000;
  return setup;
}

// The way out of the main menu: "Exit", then yes to the question.
void Quit(Player& player) {
  player.Then(ClickUntil("the menu to quit", MenuShown, [] { return mainMenu->gui; }, "Exit",
                         [] { return popUp->dShowPer == 1; }));
  player.Then(Click("the question to quit", [] { return Shown(*popUp); }, [] { return popUp->gui; }, "OK"));
}

}  // namespace

TEST(WholeGame, AFirstCampaignFromTheFirstStartThenQuitAndResumedWithNothingLost) {
  const test_support::TempFolder kept;
  Saved beforeQuit;
  int spentInShop = 0, stockBefore = 0, stockAfter = 0;
  bool played = false, lost = false;
  int won = 0, toWin = 0;
  bool toLose = false;
  {
    test::Game game(WholeGame());
    game.start();
    seam::SkipPixelWork(true);
    ASSERT_TRUE(currentProfile) << "the first start makes a profile to play with";
    Player player(game);
    // A new player: the welcome line opens the profile screen, NEW asks the name.
    player.Then({"the main menu's welcome line", MenuShown, [](test::Game& g) { ClickAtCanvas(g, 512, 225); }, nullptr});
    player.Then(Click("the profile screen", [] { return Shown(*profileManager); }, [] { return profileManager->gui; }, "NEW"));
    player.Then({"the name entry",
                 [] { return enterText->alpha == 1 && enterText->dAlpha == 1; },
                 [](test::Game&) {
                   seam::TypeText("wren");
                   test::pressKey(KEY_ENTER);
                 },
                 nullptr});
    player.Then(Click("the profile screen again", [] { return Shown(*profileManager) && enterText->alpha == 0; },
                      [] { return profileManager->gui; }, "OK"));
    // Play, timed: the opening story, clicked through part by part.
    player.Then(ClickUntil("the menu's play", MenuShown, [] { return mainMenu->gui; }, "play",
                           [] { return modeSelect->dShowPer == 1; }));
    player.Then(Click("the mode choice", [] { return Up(*modeSelect); }, [] { return modeSelect->gui; }, "timed"));
    player.Then({"the opening story", [] { return Front(story.get()) && story->fade == 0; },
                 [](test::Game&) {
                   test::pressLeft();
                   test::releaseLeft();
                 },
                 [] { return On("MapScreen"); }});
    // The map: resources (the developer key), then the shop and one purchase.
    player.Then(Press("the map", MapShown, KEY_C));
    player.Then(Click("the map's shop", [] { return MapShown() && currentProfile->res[0] >= 5000; },
                      [] { return mapScreen->gui; }, "shop"));
    player.Then({"an offer in the shop", [] { return Shown(*researchScreen); },
                 [&spentInShop, &stockBefore](test::Game& g) {
                   const Ref<TResearchPanel> offer = AffordableOffer();
                   ASSERT_TRUE(offer) << "nothing to buy with 5000 of each";
                   for (int p : offer->CurrentPrice()) spentInShop += p;
                   for (int r : currentProfile->res) stockBefore += r;
                   const int w = GetImageWidth(researchButtonImages[0]), h = GetImageHeight(researchButtonImages[0]);
                   ClickAtCanvas(g, static_cast<float>(offer->x + 238 + w / 2), static_cast<float>(offer->y - 20 + h / 2));
                 },
                 nullptr});
    player.Then({"the shop's way back", [] { return Shown(*researchScreen); },
                 [&stockAfter](test::Game& g) {
                   for (int r : currentProfile->res) stockAfter += r;
                   test::clickElement(g, researchScreen->gui, "return", 1);
                 },
                 nullptr});
    // The first levels won by the bot's moves, pushed as clicks and drags; the next one
    // left to its clock, lost and replayed; then back to the menu through the pause.
    toWin = std::min(2, LevelExists(1) + LevelExists(2));
    toLose = LevelExists(3);
    auto bot = std::make_shared<bot::Player>(7);
    auto botPlays = std::make_shared<bool>(false);
    player.EachFrame([bot, botPlays] {
      if (*botPlays && Front(mainGame.get())) bot->Frame(*mainGame);
    });
    for (int n = 1; n <= 2 && LevelExists(n); ++n) {
      player.Then(ClickUntil("the map's play for level " + std::to_string(n),
                             [] { return MapShown() && researchScreen->IsSlidOut(); },
                             [] { return mapScreen->gui; }, "play", [] { return Front(mainGame.get()); }));
      player.Then({"level " + std::to_string(n) + " played by the bot", Playing,
                   [botPlays](test::Game&) { *botPlays = true; }, nullptr});
      // A level the bot loses is replayed, as a player would.
      player.Then({"the level-won screen of level " + std::to_string(n),
                   [] { return Shown(*levelSummary) || Shown(*loseLevel); },
                   [botPlays, &won](test::Game& g) {
                     if (Shown(*loseLevel)) {
                       test::clickElement(g, loseLevel->gui, "replay", 1);
                       return;
                     }
                     *botPlays = false;
                     ++won;
                     test::clickElement(g, levelSummary->gui, "continue", 1);
                   },
                   [&won, n] { return won >= n; }});
    }
    if (LevelExists(3)) {
      player.Then(ClickUntil("the map's play for the level to lose",
                             [] { return MapShown() && researchScreen->IsSlidOut(); },
                             [] { return mapScreen->gui; }, "play", [] { return Front(mainGame.get()); }));
      player.Then({"the level running out of time", Playing, [&played](test::Game&) { played = true; }, nullptr});
      player.Then(Click("the level-lost screen", [] { return Shown(*loseLevel); },
                        [] { return loseLevel->gui; }, "replay"));
      player.Then({"the level replayed", [] { return Playing() && loseLevel->fade == 1 && loseLevel->dFade == 1; },
                   [&lost](test::Game&) { lost = true; },
                   nullptr});
      // Back to the menu through the pause panel.
      player.Then(Press("the game to pause", Playing, KEY_ESCAPE));
      player.Then(Click("the pause panel", [] { return Shown(*options); }, [] { return options->gui; }, "MENU"));
    } else {
      // Past the levels that ship: "play" finds none and the way leads to the menu.
      player.Then(ClickUntil("the map's play", [] { return MapShown() && researchScreen->IsSlidOut(); },
                             [] { return mapScreen->gui; }, "play", [] { return !Front(mapScreen.get()); }));
    }
    // The mini-game's trial level from the menu, played to its end doing nothing, then
    // its result screen's "continue".
    player.Then(Press("the menu for the mini-game", MenuShown, KEY_G));
    player.Then(Click("the mini-game's result screen", [] { return gnomGame->state == 2 && Shown(*gnomSummary); },
                      [] { return gnomSummary->gui; }, "continue"));
    player.Then({"the menu again", MenuShown,
                 [&beforeQuit](test::Game&) { beforeQuit = Snapshot(*currentProfile); }, nullptr});
    Quit(player);
    PlayUntilTheEnd(player);
    fs::copy(game.commonFolder(), kept.path(), fs::copy_options::recursive);
  }
  EXPECT_EQ(beforeQuit.name, "WREN");
  EXPECT_EQ(beforeQuit.timed, 1);
  EXPECT_GT(spentInShop, 0);
  EXPECT_EQ(stockBefore, 4 * 5000);
  EXPECT_EQ(stockAfter, stockBefore - spentInShop) << "the purchase is paid once";
  EXPECT_EQ(won, toWin);
  EXPECT_EQ(beforeQuit.level, 1 + won) << "each level won moves the campaign on";
  if (toLose) {
    EXPECT_TRUE(played);
    EXPECT_TRUE(lost);
  }

  // Started again on the same user folder: the same player, resumed on the map.
  test::Game game(WholeGame());
  fs::copy(kept.path(), game.commonFolder(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  game.start();
  seam::SkipPixelWork(true);
  ASSERT_TRUE(currentProfile);
  const Saved afterStart = Snapshot(*currentProfile);
  EXPECT_EQ(afterStart.name, beforeQuit.name);
  EXPECT_EQ(afterStart.res, beforeQuit.res);
  EXPECT_EQ(afterStart.upgrades, beforeQuit.upgrades);
  EXPECT_EQ(afterStart.researched, beforeQuit.researched);
  EXPECT_EQ(afterStart.level, beforeQuit.level);
  EXPECT_EQ(afterStart.timed, beforeQuit.timed);
  Player player(game);
  player.Then(ClickUntil("the menu's play", MenuShown, [] { return mainMenu->gui; }, "play",
                         [] { return continueQuest->dShowPer == 1; }));
  // The dialog names the way back after the screen the campaign stopped on.
  int resumedOn = 0;
  player.Then({"the resume-or-new dialog", [] { return Up(*continueQuest); },
               [](test::Game& g) {
                 test::clickElement(g, continueQuest->gui, currentProfile->actScreen == 2 ? "resume" : "RESUME", 1);
               },
               nullptr});
  // Back to the menu from where it resumed: the map's exit, or the pause panel's MENU.
  player.Then({"the resumed screen", [] { return MapShown() || Playing() || Shown(*options); },
               [&resumedOn](test::Game& g) {
                 if (MapShown()) {
                   resumedOn = resumedOn ? resumedOn : 4;
                   test::clickElement(g, mapScreen->gui, "exit", 1);
                 } else if (Playing()) {
                   resumedOn = resumedOn ? resumedOn : 2;
                   test::pressKey(KEY_ESCAPE);
                 } else {
                   test::clickElement(g, options->gui, "MENU", 1);
                 }
               },
               [&resumedOn] { return resumedOn != 0 && MenuShown(); }});
  Quit(player);
  PlayUntilTheEnd(player);
  EXPECT_EQ(currentProfile->res, beforeQuit.res);
  EXPECT_EQ(resumedOn, beforeQuit.actScreen) << "resumed where it stopped";
}

// The whole campaign from a new profile, as far as its level files go: every level won by
// the bot (a lost one replayed), every story clicked through, every mini-game left to run
// to its end; with every level there, story 11, the credits and the main menu. Hours of
// play under the sanitizers (minutes in Release), so it runs only when asked for:
// ctest -C wholegame -L wholegame.
TEST(WholeGame, DISABLED_TheWholeCampaignToTheClosingStoryTheCreditsAndTheMenu) {
  test::GameSetup setup = WholeGame();
  setup.frameCap = 5000000;
  test::Game game(setup);
  game.start();
  seam::SkipPixelWork(true);
  int last = 0;
  while (LevelExists(last + 1)) ++last;
  ASSERT_GT(last, 0) << "no campaign level ships";

  Player player(game);
  auto bot = std::make_shared<bot::Player>(11);
  player.EachFrame([bot] {
    if (Front(mainGame.get())) bot->Frame(*mainGame);
  });
  player.Then(ClickUntil("the menu's play", MenuShown, [] { return mainMenu->gui; }, "play",
                         [] { return modeSelect->dShowPer == 1; }));
  player.Then(Click("the mode choice", [] { return Up(*modeSelect); }, [] { return modeSelect->gui; }, "timed"));
  int wins = 0, losses = 0, stories = 0, miniGames = 0;
  bool credited = false, ended = false;
  const TEkran* lastFront = nullptr;
  bool handled = false;  // the screen in front has had its one click
  player.Then({"the campaign",
               [] { return frontScreen != nullptr; },
               [&](test::Game& g) {
                 const bool newFront = frontScreen != lastFront;
                 if (newFront) handled = false;
                 lastFront = frontScreen;
                 if (newFront && Front(story.get())) ++stories;
                 if (Front(story.get()) && story->fade == 0) {
                   test::pressLeft();
                   test::releaseLeft();
                 } else if (Front(credits.get())) {
                   // Seen, then ended with a click.
                   if (credited) {
                     test::pressLeft();
                     test::releaseLeft();
                   }
                   credited = true;
                 } else if (MapShown()) {
                   // The map's play finds no level past the last file: the menu comes.
                   if (currentProfile->questLevelId > last) ended = true;
                   test::clickElement(g, mapScreen->gui, "play", 1);
                 } else if (Shown(*levelSummary) && Front(levelSummary.get()) && !handled) {
                   handled = true;
                   ++wins;
                   // Where a long run stands, for whoever watches its output.
                   std::fprintf(stderr, "campaign: level %d won (%d lost so far), frame %d\n",
                                currentProfile->questLevelId, losses, g.frame());
                   test::clickElement(g, levelSummary->gui, "continue", 1);
                 } else if (Shown(*loseLevel) && Front(loseLevel.get()) && !handled) {
                   handled = true;
                   ++losses;
                   test::clickElement(g, loseLevel->gui, "replay", 1);
                 } else if (Shown(*gnomSummary) && Front(gnomSummary.get()) && !handled) {
                   handled = true;
                   ++miniGames;
                   test::clickElement(g, gnomSummary->gui, "continue", 1);
                 } else if (MenuShown() && (credited || ended)) {
                   ended = true;
                 }
               },
               [&] { return MenuShown() && (credited || ended); }});
  Quit(player);
  PlayUntilTheEnd(player);
  std::fprintf(stderr, "campaign: %d levels won, %d lost and replayed, %d stories, %d mini-games\n", wins, losses,
               stories, miniGames);
  // The process's high-water mark, for what the whole campaign takes of memory.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) std::fprintf(stderr, "campaign: peak memory %s\n", line.substr(6).c_str());
  EXPECT_EQ(wins, last);
  if (last >= 105) {
    EXPECT_TRUE(credited) << "the closing story runs the credits";
    EXPECT_EQ(currentProfile->actScreen, 0) << "the campaign is over";
  }
}
