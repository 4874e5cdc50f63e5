// The tutorial tips on the virtual clock, over stand-ins for the game screen, the map and
// the mini-game: each condition, the waiting, fading and closing of the current tip, the
// clicks it takes from the screen below, the mini-game's pause and start, and the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/delta_time.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/mouse.h"
#include "datafiles/content_paths.h"
#include "datafiles/text_table.h"
#include "effects/captions.h"
#include "gui/text_layout.h"
#include "match3/power_up.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/seams.h"
#include "platform/strings.h"
#include "profiles/profile.h"
#include "profiles/tutorial_tip.h"
#include "support/game/game_fixture.h"

namespace {

class StandIn : public TEkran {};

// Hears which sounds the tips ask for.
class RecordingSnd : public TGlobalSnd {
 public:
  std::vector<std::string> played;
  void playMySound(const std::string& id) override { played.push_back(id); }
};

class Tutorial : public testing::Test {
 protected:
  Tutorial() {
    game.start();
    mainGameScreen = &gameScreen;
    gnomGameScreen = &gnomeScreen;
    tutorialLinks.mapScreen = &mapScreen;
    tutorialLinks.mapClicked = [this] { return mapClick; };
    tutorialLinks.pauseGnome = [this] { ++pauses; };
    tutorialLinks.unpauseGnome = [this] { ++unpauses; };
    tutorialLinks.setGnomeStartTime = [this](int t) { gnomeStart = t; };
    snd = NewInstance<RecordingSnd>();
    globalSnd = snd;
    currentProfile = NewInstance<TProfile>();
    currentProfile->questLevelId = 1;
    frameDelta = 1;
    ClearCaptions();
  }

  // A tip of its own, pending in the profile in the order made.
  Ref<TTutorialTip> Pending(int typ, int exit, int delay = 0, int id = 90) {
    auto tip = NewInstance<TTutorialTip>();
    tip->id = id;
    tip->typ = typ;
    tip->typExit = exit;
    tip->timeDelay = delay;
    tip->txt = MakeFormatedText("Swap two chips.", tipFonts[0], 294, 0);
    currentProfile->tips->AddLast(tip);
    return tip;
  }

  // One frame of a driving screen as the game screen drives it: the clock moves on, a
  // click may come, the tutorial updates and looks for a tip, then draws. Gives whether
  // the click was still there for the screen below afterwards.
  bool Frame(TEkran* screen, bool click = false) {
    seam::AdvanceClock(16);
    mouse->leftPressed = click ? 1 : 0;
    UpdateTutorial(screen);
    CheckTutorialTips(screen);
    DrawTutorial(screen);
    return mouse->leftPressed != 0;
  }
  int Frames(TEkran* screen, int n) {
    for (int i = 0; i < n; ++i) Frame(screen);
    return n;
  }
  bool IsPending(const Ref<TTutorialTip>& tip) { return currentProfile->tips->Contains(tip) != 0; }
  void Unlock(int slot) {
    auto p = NewInstance<TPowerUp>();
    p->unlocked = 1;
    currentProfile->powerUp[static_cast<size_t>(slot)] = p;
  }

  test::Game game;
  StandIn gameScreen, mapScreen, gnomeScreen, otherScreen;
  Ref<RecordingSnd> snd;
  int mapClick = 0, pauses = 0, unpauses = 0, gnomeStart = -1;
};

TEST_F(Tutorial, EachConditionHoldsOnItsScreenLevelOrSlot) {
  enum Where { Game, Map, Gnome, Other };
  struct Row {
    int typ;
    Where where;
    int level;
    int unlocked;  // slot unlocked, -1 none
    bool holds;
  };
  const Row rows[] = {
      {1, Game, 1, -1, true},    {1, Map, 1, -1, false},    {1, Game, 2, -1, false},
      {2, Game, 5, -1, true},    {2, Game, 4, -1, false},   {3, Game, 15, -1, true},
      {4, Game, 10, -1, true},   {5, Game, 8, -1, true},    {5, Gnome, 8, -1, false},
      {21, Game, 3, 0, true},    {21, Game, 3, -1, false},  {21, Map, 3, 0, false},
      {22, Game, 3, 1, true},    {22, Game, 3, 0, false},   {25, Game, 3, 4, true},
      {30, Game, 3, 9, true},    {30, Game, 3, 8, false},   {31, Gnome, 1, -1, true},
      {31, Game, 1, -1, false},  {32, Map, 1, -1, true},    {32, Other, 1, -1, false},
      {33, Map, 2, -1, true},    {33, Map, 40, -1, true},   {33, Map, 1, -1, false},
      {0, Game, 1, -1, false},   {6, Game, 1, -1, false},   {34, Map, 2, -1, false},
  };
  TEkran* screens[] = {&gameScreen, &mapScreen, &gnomeScreen, &otherScreen};
  for (const Row& row : rows) {
    currentProfile = NewInstance<TProfile>();
    currentProfile->questLevelId = row.level;
    if (row.unlocked >= 0) Unlock(row.unlocked);
    auto tip = NewInstance<TTutorialTip>();
    tip->typ = row.typ;
    tipScreen = screens[row.where];
    EXPECT_EQ(tip->check() != 0, row.holds) << "typ " << row.typ << " screen " << row.where << " level " << row.level;
  }
  // Without a map joined no screen is the map.
  tutorialLinks.mapScreen = nullptr;
  auto tip = NewInstance<TTutorialTip>();
  tip->typ = 32;
  tipScreen = nullptr;
  EXPECT_EQ(tip->check(), 0);
}

TEST_F(Tutorial, EachExitModeClosesOnAClickAsItSays) {
  struct Row {
    int exit;
    int framesToClose;  // after the click; -1 never
    bool clickConsumed;
  };
  const Row rows[] = {{101, 0, true}, {1, 20, true}, {0, -1, false}, {7, -1, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE("exit " + IntToString(row.exit));
    currentProfile->tips->Clear();
    ClearTutorialTip();
    Ref<TTutorialTip> tip = Pending(1, row.exit);
    Frame(&gameScreen);
    ASSERT_EQ(currentTip, tip);
    Frames(&gameScreen, 20);
    ASSERT_EQ(tip->a, 1);
    EXPECT_EQ(Frame(&gameScreen, true), !row.clickConsumed);
    int frames = 0;
    while (currentTip == tip && frames < 60) {
      Frame(&gameScreen);
      ++frames;
    }
    if (row.framesToClose < 0) {
      EXPECT_EQ(currentTip, tip);
      EXPECT_TRUE(IsPending(tip));
    } else {
      EXPECT_EQ(currentTip, nullptr);
      EXPECT_FALSE(IsPending(tip));
      // The fade-out ends within a frame of its 20 steps.
      EXPECT_NEAR(frames, row.framesToClose, 1);
    }
  }
}

TEST_F(Tutorial, ATipWaitsItsDelayIgnoresClicksUntilShownAndHandsOverInTheSameFrame) {
  Ref<TTutorialTip> first = Pending(1, 101, 500);
  Ref<TTutorialTip> second = Pending(1, 101);
  Frame(&gameScreen);
  ASSERT_EQ(currentTip, first);
  EXPECT_EQ(first->a, 0);
  // During the delay: no sound, no fade, clicks reach the board.
  for (int t = 16; t < 500; t += 16) {
    EXPECT_TRUE(Frame(&gameScreen, true));
    EXPECT_EQ(first->a, 0);
  }
  EXPECT_TRUE(snd->played.empty());
  Frame(&gameScreen);
  EXPECT_EQ(snd->played, std::vector<std::string>{"show-char"});
  // Fading in: clicks still reach the board.
  EXPECT_GT(first->a, 0);
  EXPECT_TRUE(Frame(&gameScreen, true));
  Frames(&gameScreen, 20);
  EXPECT_EQ(first->a, 1);
  EXPECT_EQ(snd->played.size(), 1u);
  // The closing click is the tip's, and the next tip is current in that frame.
  EXPECT_FALSE(Frame(&gameScreen, true));
  EXPECT_EQ(currentTip, second);
  EXPECT_FALSE(IsPending(first));
  EXPECT_TRUE(IsPending(second));
}

TEST_F(Tutorial, AFullStrengthStartIsDrawnDuringItsDelayAndClicksCountAfterIt) {
  Ref<TTutorialTip> tip = Pending(32, 101, 300);
  tip->isAlphaStart = 1;
  tip->heroN = 1;
  Frame(&mapScreen);
  ASSERT_EQ(currentTip, tip);
  bool advisorDrawn = false;
  for (const seam::DrawRecord& r : seam::CurrentFrameLog())
    if (r.image == advisorImages[1].get()) {
      advisorDrawn = true;
      EXPECT_EQ(r.alpha, 1);
      // Risen all the way: the top stands its height above the bottom edge.
      EXPECT_FLOAT_EQ(r.y, 768.0f - static_cast<float>(GetImageHeight(advisorImages[1])));
    }
  EXPECT_TRUE(advisorDrawn);
  EXPECT_TRUE(Frame(&mapScreen, true));
  EXPECT_EQ(currentTip, tip);
  Frames(&mapScreen, 20);
  EXPECT_EQ(snd->played, std::vector<std::string>{"show-char"});
  // On the map its own click flag counts too.
  mapClick = 1;
  Frame(&mapScreen);
  EXPECT_EQ(currentTip, nullptr);
  EXPECT_FALSE(IsPending(tip));
}

TEST_F(Tutorial, TheEarlierPendingTipShowsFirstAndClearingKeepsItPending) {
  Ref<TTutorialTip> later = Pending(32, 101);
  Ref<TTutorialTip> level = Pending(1, 0);
  currentProfile->tips->Remove(later);
  currentProfile->tips->AddLast(later);
  Frame(&mapScreen);
  EXPECT_EQ(currentTip, later);
  ClearTutorialTip();
  Frame(&gameScreen);
  EXPECT_EQ(currentTip, level);
  EXPECT_TRUE(IsPending(later));
  // A tip no click closes goes when the game screen hides it.
  Frames(&gameScreen, 25);
  HideTutorialTip();
  int frames = 0;
  while (currentTip && frames < 40) {
    seam::AdvanceClock(16);
    UpdateTutorial(&gameScreen);
    HideTutorialTip();
    ++frames;
  }
  EXPECT_NEAR(frames, 20, 1);
  EXPECT_FALSE(IsPending(level));
}

// A screen that ends with its tip up (the mini-game won at once, the map left) leaves it
// behind: the next screen to drive the tutorial drops it unclosed, and may show its own.
TEST_F(Tutorial, ATipLeftUpByItsScreenIsDroppedPendingByTheNextScreen) {
  Ref<TTutorialTip> gnomeTip = Pending(31, 101, 0, kGnomeStartTipId);
  Ref<TTutorialTip> mapTip = Pending(32, 101, 0, 19);
  Frames(&gnomeScreen, 30);
  ASSERT_EQ(currentTip, gnomeTip);
  EXPECT_EQ(gnomeTip->a, 1) << "its own screen keeps it up";
  seam::EnableDrawLog(true);
  const size_t before = seam::CurrentFrameLog().size();
  Frame(&otherScreen);
  EXPECT_EQ(currentTip, nullptr);
  EXPECT_EQ(seam::CurrentFrameLog().size(), before) << "nothing of it is drawn";
  Frame(&mapScreen);
  EXPECT_EQ(currentTip, mapTip);
  Frame(&gnomeScreen);
  EXPECT_EQ(currentTip, gnomeTip) << "back on its screen it comes up again";
  EXPECT_TRUE(IsPending(gnomeTip));
  EXPECT_TRUE(IsPending(mapTip));
  EXPECT_EQ(captionList->Count(), 0) << "a dropped start tip does not start the level";
}

TEST_F(Tutorial, WithTipsSwitchedOffNoTipShowsAndNothingIsDrawn) {
  noTutorialFlag = 1;
  Pending(1, 101);
  seam::EnableDrawLog(true);
  const size_t before = seam::CurrentFrameLog().size();
  Frames(&gameScreen, 5);
  EXPECT_EQ(currentTip, nullptr);
  EXPECT_EQ(seam::CurrentFrameLog().size(), before);
}

TEST_F(Tutorial, TheMiniGamePausesForATipAndItsFirstTipStartsTheLevel) {
  struct Row {
    int id;
    TEkran* screen;
    bool starts;
  };
  const Row rows[] = {{kGnomeStartTipId, &gnomeScreen, true}, {24, &gnomeScreen, false}, {kGnomeStartTipId, &mapScreen, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE("tip " + IntToString(row.id));
    currentProfile->tips->Clear();
    ClearCaptions();
    pauses = unpauses = 0;
    gnomeStart = -1;
    Ref<TTutorialTip> tip = Pending(row.screen == &gnomeScreen ? 31 : 32, 101, 0, row.id);
    Frame(row.screen);
    ASSERT_EQ(currentTip, tip);
    EXPECT_EQ(pauses, row.screen == &gnomeScreen ? 1 : 0);
    Frames(row.screen, 20);
    Frame(row.screen, true);
    EXPECT_EQ(currentTip, nullptr);
    EXPECT_EQ(unpauses, row.screen == &gnomeScreen ? 1 : 0);
    EXPECT_EQ(captionList->Count(), row.starts ? 2 : 0);
    EXPECT_EQ(gnomeStart, row.starts ? GetMillisecondClock() + 3000 : -1);
  }
}

TEST_F(Tutorial, TheShippedTableReadsWithoutAMessageAndEveryTextFitsItsBubble) {
  // Read again, now with the output heard.
  testing::internal::CaptureStdout();
  LoadTutorialTips();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(seam::Notifications().empty());
  ASSERT_EQ(tipTemplates->Count(), 25);
  EXPECT_EQ(advisorNames[0], "Maela");
  EXPECT_EQ(advisorNames[1], "Orrin");
  ASSERT_NE(speechBubbleImage, nullptr);
  ASSERT_NE(arrowImage, nullptr);
  // The tail's tip is the bubble's pivot, so the bubble reaches below it; the advisors
  // leave room for their names above them.
  EXPECT_GT(GetImageHeight(speechBubbleImage), 171);
  EXPECT_GE(GetImageWidth(speechBubbleImage), 84 + 294);
  for (const Ref<TImage>& advisor : advisorImages) {
    ASSERT_NE(advisor, nullptr);
    EXPECT_LE(GetImageHeight(advisor), 700);
  }
  EXPECT_EQ(FindTutorialTip(kGnomeStartTipId)->typ, 31);
  const std::string outOfRange = GetLine(LoadTxtFile(dataRoot + "txt/#LANG#/tutorial.txt"), 100000);
  int id = 0;
  for (const Ref<TTutorialTip>& tip : *tipTemplates) {
    SCOPED_TRACE("tip " + IntToString(++id));
    EXPECT_EQ(tip->id, id);
    ASSERT_NE(tip->txt, nullptr);
    EXPECT_NE(tip->txt->wholeText, outOfRange);
    // Closed by a click, so no tip can stay for ever on the map or the mini-game.
    EXPECT_TRUE(tip->typExit == 1 || tip->typExit == 101);
    // Inside the bubble's parchment: the block is centred 78 above the tail's tip, and
    // the parchment holds about 70 above and below that.
    EXPECT_LE(tip->txt->CountHeight(), 140);
    for (const std::string& line : tip->txt->texts) {
      SetDrawFont(tip->txt->font);
      EXPECT_LE(MeasureTextWidth(line), 294) << line;
    }
  }
  // A new campaign makes every tip pending, in table order.
  Ref<TList<TTutorialTip>> pending = CopyTutorialTips();
  EXPECT_EQ(pending->First(), tipTemplates->First());
  EXPECT_EQ(pending->Count(), 25);
}

TEST(TutorialTable, FieldsArrowsAndOutOfRangeChoicesAreReadSafely) {
  test::Game game(test::BlankContent());
  const std::string root = game.workFolder() + "/game/";
  test::writeFile(root + "txt/en/tutorial.txt", "Maela\nOrrin\nFirst words\nSecond words\n");
  test::writeFile(root + "data/tutorial.txt",
                  "tutorial {\n\ti = 2\n"
                  "\ttip1 {\n\t\ttyp = 21\n\t\texit = 1\n\t\ttimeDelay = 250.7\n\t\thero = 1\n\t\tpanel = 3\n"
                  "\t\tside = 1\n\t\tfont = 2\n\t\tisAlphaStart = 1\n\t\tposition = 40, 50\n\t\ttxt = 4\n"
                  "\t\tarrows = 2\n\t\tarrow1 = 100, 200, 45.5\n\t\tarrow2 = 300.9, 400, -90\n\t}\n"
                  "\ttip2 {\n\t\ttyp = 1\n\t\texit = 101\n\t\thero = 7\n\t\tside = -2\n\t\tfont = 9\n\t\ttxt = 3\n\t}\n"
                  "}\n");
  LoadTutorialTips();
  ASSERT_EQ(tipTemplates->Count(), 2);
  Ref<TTutorialTip> a = FindTutorialTip(1), b = FindTutorialTip(2);
  EXPECT_EQ(a->typ, 21);
  EXPECT_EQ(a->typExit, 1);
  EXPECT_EQ(a->timeDelay, 250);
  EXPECT_EQ(a->heroN, 1);
  EXPECT_EQ(a->panelN, 3);
  EXPECT_EQ(a->side, 1);
  EXPECT_EQ(a->fontN, 2);
  EXPECT_EQ(a->isAlphaStart, 1);
  EXPECT_EQ(a->x, 40);
  EXPECT_EQ(a->y, 50);
  EXPECT_EQ(a->txt->wholeText, "Second words");
  ASSERT_EQ(a->arrows->Count(), 2);
  EXPECT_EQ(a->arrows->First()->x, 100);
  EXPECT_FLOAT_EQ(a->arrows->First()->rot, 45.5f);
  EXPECT_EQ(a->arrows->Last()->x, 300);
  EXPECT_FLOAT_EQ(a->arrows->Last()->rot, -90);
  EXPECT_EQ(a->arrows->First()->myTip.lock(), a);
  // Out of range: the nearest advisor, side and font.
  EXPECT_EQ(b->heroN, 1);
  EXPECT_EQ(b->side, 0);
  EXPECT_EQ(b->fontN, 3);
  EXPECT_EQ(FindTutorialTip(3), nullptr);
  // Drawn with those choices, nothing is out of bounds.
  currentTip = b;
  b->Reset();
  DrawTutorial(nullptr);
}

}  // namespace
