// The gnome mini-game played as a player would: the gnomes released on the clock, sticks
// thrown at gnomes that are up and at gnomes that have ducked, the haul flying to the
// panels, the price of running away, and the nine levels the campaign hands over.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/game/game_fixture.h"
#include "app/globals.h"
#include "app/joins.h"
#include "app/popup.h"
#include "datafiles/content_paths.h"
#include "effects/captions.h"
#include "effects/res_panel.h"
#include "gui/gui.h"
#include "match3/chip.h"
#include "minigame/gnom_game.h"
#include "minigame/gnom_summary.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/seams.h"
#include "platform/strings.h"
#include "profiles/campaign_links.h"
#include "profiles/profile.h"
#include "profiles/tutorial_tip.h"

namespace {

constexpr int kFrameMs = 16;

// No tips over the game, and the developer key W that
// wins at once, to end a level when there is nothing more to see.
test::GameSetup Quiet() { return test::WithMarkers({"noTutorial.txt", "cheats.txt"}); }

// A level of the test's own, handed over as the campaign does, past the first mini-game
// (whose start the tutorial tip gives), so the get-ready captions count in for 3000 ms.
Ref<TGnomLevel> Level(int gnomes, int minMs, int maxMs) {
  auto level = NewInstance<TGnomLevel>();
  level->gnomes = level->allGnomes = gnomes;
  level->minInterwal = minMs;
  level->maxInterwal = maxMs;
  currentProfile->actGnomeLevel = 2;
  gnomGame->SetLevel(level);
  return level;
}

Ref<TPSpot> ShownSpot() {
  for (const Ref<TPSpot>& s : *gnomGame->spots)
    if (s->isClickable()) return s;
  return nullptr;
}

// The pointer on the middle of the gnome where the view comes to rest with the pointer
// there: the view pans toward the pointer, so a player aims where the gnome settles.
void AimAt(const Ref<TPSpot>& spot) {
  const Ref<TImage> img = gnomeImages[static_cast<size_t>(spot->side)];
  const float cx = spot->baseX + GetImageWidth(img) * spot->scale / 2;
  const float k = LayerShift(spot->layer, 1);
  const float per = std::clamp((cx - 128) / (768 - k), 0.0f, 1.0f);
  test::pointAtCanvas(cx + k * per, spot->baseY + GetImageHeight(img) * spot->scale / 2);
}

bool ViewAtRest() { return gnomGame->movePer == gnomGame->dMovePer; }

void Throw(test::Game& game, int afterFrames) {
  game.onFrame(afterFrames, [] { test::pressLeft(); });
  game.onFrame(afterFrames + 1, [] { test::releaseLeft(); });
}

// Each frame: finds the gnome that came out, aims at it, and throws once the view is at
// rest and `ready` says so. Gives the frame the stick flies from (0 before).
struct Thrower {
  Ref<TPSpot> target;
  int thrownAt = 0;
  bool aimed = false;
  void frame(test::Game& game, int frame, const std::function<bool()>& ready = [] { return true; }) {
    if (!target) target = ShownSpot();
    if (!target || thrownAt) return;
    if (!aimed) {
      AimAt(target);
      aimed = true;
      return;
    }
    if (!ViewAtRest() || !ready()) return;
    Throw(game, 1);
    thrownAt = frame + 2;  // pressed in the next frame, read by the one after
  }
};

int CountFlyers() { return flyerList->Count(); }

// The test's own look at every frame, and the player's click on "continue" once the
// result screen has come up over a won level. Gives the clock the result screen came at.
std::shared_ptr<int> Play(test::Game& game, std::function<void(int frame)> each) {
  auto summaryAt = std::make_shared<int>(0);
  game.everyFrame([&game, each, summaryAt](int frame) {
    each(frame);
    if (!*summaryAt && gnomGame->state == 2 && GetMillisecondClock() > gnomGame->startTime) {
      *summaryAt = GetMillisecondClock();
      test::clickElement(game, gnomSummary->gui, "continue", 70);
    }
  });
  return summaryAt;
}

}  // namespace

// ---------------------------------------------------------------- release schedule

struct ScheduleCase {
  const char* name;
  int gnomes, minMs, maxMs;
  int showed;  // gnomes that came out
};

void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }

class ReleaseSchedule : public testing::TestWithParam<ScheduleCase> {};

TEST_P(ReleaseSchedule, ReleasesEachGnomeOnTimeAndWinsAfterTheLast) {
  const ScheduleCase& c = GetParam();
  test::Game game(Quiet());
  game.start();
  Ref<TGnomLevel> level = Level(c.gnomes, c.minMs, c.maxMs);
  const int start = GetMillisecondClock();
  std::vector<int> releases;  // clock of each release (counted by the gnomes left)
  int wonAt = 0, lastGnomes = c.gnomes;
  std::shared_ptr<int> summaryAt = Play(game, [&](int) {
    const int now = GetMillisecondClock();
    for (; lastGnomes > level->gnomes; --lastGnomes) releases.push_back(now);
    if (!wonAt && gnomGame->state == 2) wonAt = now;
  });
  EXPECT_EQ(gnomGame->mainloop(), 102);

  ASSERT_EQ(static_cast<int>(releases.size()), c.gnomes);
  EXPECT_EQ(level->showedGnomes, c.showed);
  const int firstDue = start + 4000;
  int last = firstDue;
  for (size_t i = 0; i < releases.size(); ++i) {
    if (i == 0) {
      EXPECT_GT(releases[i], firstDue);
      EXPECT_LE(releases[i], firstDue + 2 * kFrameMs);
    } else {
      EXPECT_GE(releases[i] - releases[i - 1], c.minMs) << i;
      EXPECT_LE(releases[i] - releases[i - 1], c.maxMs + 2 * kFrameMs) << i;
    }
    last = releases[i];
  }
  // The last gnome gets 3000 ms; with none at all the win comes when the first was due.
  ASSERT_GT(wonAt, 0);
  const int winDue = c.gnomes ? last + 3000 : firstDue;
  EXPECT_GT(wonAt, winDue);
  EXPECT_LE(wonAt, winDue + 2 * kFrameMs);
  // The caption plays 2000 ms, then the result screen comes over the landscape.
  EXPECT_GE(*summaryAt - wonAt, 2000);
  EXPECT_LE(*summaryAt - wonAt, 2000 + 2 * kFrameMs);
  EXPECT_EQ(level->gnomesHit, 0);
  EXPECT_EQ(level->shots, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ReleaseSchedule,
    testing::Values(ScheduleCase{"NoGnomesWinsWhenTheFirstIsDue", 0, 500, 900, 0},
                    ScheduleCase{"OneGnome", 1, 500, 900, 1},
                    ScheduleCase{"ThreeGnomesAtRandomIntervals", 3, 400, 1200, 3},
                    // Twelve places, all still taken: the rest count as released unseen.
                    ScheduleCase{"MoreGnomesThanFreePlaces", 14, 100, 100, 12}),
    [](const testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

TEST(GnomGame, NoGnomeComesOutBeforeTheGetReadyCaptionsHavePlayed) {
  test::Game game(Quiet());
  game.start();
  Level(3, 100, 100);
  const int start = GetMillisecondClock();
  int firstShow = 0;
  Play(game, [&](int) {
    if (!firstShow && ShownSpot()) firstShow = GetMillisecondClock();
    if (GetMillisecondClock() - start < 3000) {
      EXPECT_EQ(gnomGame->state, 0);
    }
  });
  gnomGame->mainloop();
  EXPECT_GT(firstShow - start, 4000);
}

// ---------------------------------------------------------------- throwing

TEST(GnomGame, AStickLandingOnAGnomeThatIsUpHitsItAndItsHaulFliesToThePanel) {
  test::Game game(Quiet());
  game.start();
  // One gnome, then a long wait: nothing else comes out while it is up.
  Ref<TGnomLevel> level = Level(2, 60000, 60000);
  currentProfile->res = {7, 8, 9, 10};
  Thrower thrower;
  Ref<TPSpot>& target = thrower.target;
  int hitAt = 0, flyersAtHit = 0;
  Play(game, [&](int frame) {
    thrower.frame(game, frame);
    if (target && !hitAt && target->state == 3) {
      hitAt = frame;
      flyersAtHit = CountFlyers();
    }
    if (hitAt && frame == hitAt + 150) test::pressKey(87);
  });
  // The developer key ends the level once the haul has arrived.
  EXPECT_EQ(gnomGame->mainloop(), 102);
  ASSERT_TRUE(target);
  EXPECT_EQ(level->shots, 1);
  EXPECT_EQ(level->gnomesHit, 1);
  // The stick spins for twenty frames before it lands.
  EXPECT_EQ(hitAt - thrower.thrownAt, 20);
  EXPECT_EQ(flyersAtHit, 1);
  int haul = 0;
  for (int r : level->res) haul += r;
  EXPECT_EQ(haul, 1) << "one resource of the chip kind flew to its panel";
  EXPECT_EQ(currentProfile->res, (std::array<int, 4>{7, 8, 9, 10})) << "the haul stays in the mini-game";
}

TEST(GnomGame, AStickLandingWhereAGnomeHasDuckedHitsNothing) {
  test::Game game(Quiet());
  game.start();
  Ref<TGnomLevel> level = Level(2, 60000, 60000);
  Thrower thrower;
  Ref<TPSpot>& target = thrower.target;
  int duckedAt = 0, landedShots = 0;
  Play(game, [&](int frame) {
    // Thrown about 100 ms before it ducks, the stick lands after it has gone.
    thrower.frame(game, frame, [&] { return target->time - GetMillisecondClock() <= 100; });
    if (target && !duckedAt && target->state == 4) duckedAt = frame;
    if (duckedAt && frame == duckedAt + 40) {
      landedShots = level->shots;
      test::pressKey(87);
    }
  });
  gnomGame->mainloop();
  ASSERT_TRUE(target);
  EXPECT_EQ(landedShots, 1);
  EXPECT_EQ(level->gnomesHit, 0);
  EXPECT_EQ(target->state, 0);
  for (int r : level->res) EXPECT_EQ(r, 0);
}

TEST(GnomGame, AClickOnAButtonThrowsNoStick) {
  test::Game game(Quiet());
  game.start();
  Ref<TGnomLevel> level = Level(1, 100, 100);
  game.onFrame(300, [] {
    test::pointAt(gnomGame->gui, "menu");
    test::pressLeft();
  });
  game.onFrame(301, [] {
    EXPECT_EQ(gnomGame->laski->Count(), 0);
    test::pressKey(87);
  });
  Play(game, [](int) {});
  gnomGame->mainloop();
  EXPECT_EQ(level->shots, 0);
}

// A chips table without the kinds 1 to 4, or with kinds that carry no resource, still
// lets a hit count: only the flyer is left out.
struct ChipTableCase {
  const char* name;
  std::string table;  // "" : no kinds at all
};

void PrintTo(const ChipTableCase& c, std::ostream* os) { *os << c.name; }

class HitWithoutChipKinds : public testing::TestWithParam<ChipTableCase> {};

TEST_P(HitWithoutChipKinds, CountsTheHitAndSendsNoFlyer) {
  test::Game game(Quiet());
  game.start();
  const std::string path = game.workFolder() + "/chips.txt";
  test::writeFile(path, GetParam().table);
  LoadChipPrototypesFrom(path);
  Ref<TGnomLevel> level = Level(2, 60000, 60000);
  Thrower thrower;
  Ref<TPSpot>& target = thrower.target;
  int flyers = -1;
  Play(game, [&](int frame) {
    thrower.frame(game, frame);
    if (target && flyers < 0 && target->state == 3) {
      flyers = CountFlyers();
      test::pressKey(87);
    }
  });
  gnomGame->mainloop();
  EXPECT_EQ(level->gnomesHit, 1);
  EXPECT_EQ(flyers, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, HitWithoutChipKinds,
    testing::Values(ChipTableCase{"NoKinds", ""},
                    ChipTableCase{"KindsWithoutResource",
                                  "chips {\n\tcount = 4\n"
                                  "\tchip1 {\n\t\tid = 1\n\t\tres = -1\n\t\tresQuantity = 5\n\t}\n"
                                  "\tchip2 {\n\t\tid = 2\n\t\tres = 9\n\t\tresQuantity = 5\n\t}\n"
                                  "\tchip3 {\n\t\tid = 3\n\t\tres = -1\n\t\tresQuantity = 5\n\t}\n"
                                  "\tchip4 {\n\t\tid = 4\n\t\tres = 4\n\t\tresQuantity = 5\n\t}\n}\n"}),
    [](const testing::TestParamInfo<ChipTableCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- leaving

struct EscapeCase {
  const char* name;
  int answerKey;
  std::array<int, 4> before, after;
  bool leaves;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class Escape : public testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, RunningAwayCostsTwentyOfEachResourceNeverBelowNothing) {
  const EscapeCase& c = GetParam();
  test::Game game(Quiet());
  game.start();
  Ref<TGnomLevel> level = Level(5, 60000, 60000);
  currentProfile->res = c.before;
  int showTimeBefore = 0, askedAt = 0, answeredAt = 0;
  const int clickAt = test::clickElement(game, gnomGame->gui, "escape", 300);
  game.onFrame(clickAt, [&] {
    showTimeBefore = gnomGame->showTime;
    askedAt = GetMillisecondClock();
  });
  game.onFrame(clickAt + 40, [&] { test::pressKey(c.answerKey); });
  Play(game, [&](int) {
    if (askedAt && !answeredAt && popUp->dShowPer == 0) answeredAt = GetMillisecondClock();
  });
  // Kept playing after "no": the cheat ends the level.
  game.onFrame(clickAt + 120, [] { test::pressKey(87); });
  EXPECT_EQ(gnomGame->mainloop(), 102);
  EXPECT_EQ(currentProfile->res, c.after);
  EXPECT_EQ(gnomGame->state == 2, !c.leaves) << "left at once, or played on to the win";
  // The question paused the release: the next gnome is due later by the time it was open.
  EXPECT_GE(gnomGame->showTime - showTimeBefore, answeredAt - askedAt - 2 * kFrameMs);
  EXPECT_EQ(level->gnomes, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Escape,
    testing::Values(EscapeCase{"YesPaysAndLeaves", KEY_ENTER, {15, 50, 0, 25}, {0, 30, 0, 5}, true},
                    EscapeCase{"NoKeepsEverythingAndPlaysOn", KEY_ESCAPE, {15, 50, 0, 25}, {15, 50, 0, 25}, false}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the view and the levels

TEST(GnomGame, PansWithThePointerTheNearestLayerFarthest) {
  test::Game game(Quiet());
  game.start();
  Level(1, 100, 100);
  float leftPer = -1, rightPer = -1, layer5X = 0, layer0X = 0;
  game.onFrame(1, [] { test::pointAtCanvas(100, 300); });
  game.onFrame(260, [&] {
    leftPer = gnomGame->movePer;
    test::pointAtCanvas(900, 300);
  });
  game.onFrame(300, [&] {
    rightPer = gnomGame->movePer;
    for (const seam::DrawRecord& r : seam::LastFrameLog()) {
      if (r.imagePath.find("layer-5.png") != std::string::npos) layer5X = r.x;
      if (r.imagePath.find("layer-0.png") != std::string::npos) layer0X = r.x;
    }
    test::pressKey(87);
  });
  Play(game, [](int) {});
  gnomGame->mainloop();
  EXPECT_EQ(leftPer, 0);
  EXPECT_EQ(rightPer, 1);
  EXPECT_FLOAT_EQ(layer5X, -1024);
  EXPECT_FLOAT_EQ(layer0X, -500);
}

TEST(GnomeLevels, TheNineLevelsBringMoreGnomesEachFasterThanTheLast) {
  test::Game game(Quiet());
  game.start();
  Ref<TGnomLevel> previous;
  for (int n = 1; n <= 9; ++n) {
    Ref<TGnomLevel> level = LoadGnomeLevel(dataRoot + "data/gnomeLevels/level-" + IntToString(n) + ".gnl");
    EXPECT_GT(level->gnomes, 0) << n;
    EXPECT_EQ(level->allGnomes, level->gnomes) << n;
    EXPECT_GT(level->minInterwal, 0) << n;
    EXPECT_LE(level->minInterwal, level->maxInterwal) << n;
    if (previous) {
      EXPECT_GT(level->gnomes, previous->gnomes) << n;
      EXPECT_LT(level->maxInterwal, previous->maxInterwal) << n;
    }
    previous = level;
  }
  Ref<TGnomLevel> missing = LoadGnomeLevel(dataRoot + "data/gnomeLevels/level-10.gnl");
  EXPECT_EQ(missing->gnomes, 0);
  EXPECT_EQ(missing->maxInterwal, 0);
}

TEST(GnomeLevels, TheCampaignHandsItsLevelToTheMiniGame) {
  test::Game game(Quiet());
  game.start();
  campaignLinks.setGnomeLevel(dataRoot + "data/gnomeLevels/level-3.gnl");
  ASSERT_TRUE(gnomGame->level);
  EXPECT_EQ(gnomGame->level->gnomes,
            LoadGnomeLevel(dataRoot + "data/gnomeLevels/level-3.gnl")->gnomes);
  ASSERT_TRUE(FindJoinedCode(8));
  EXPECT_EQ(FindJoinedCode(8)->name, "Gnome game");
}

// ---------------------------------------------------------------- the first level's tips

namespace {

// A new player, with every tip still to see, at the mini-game's first level.
void StartFirstLevelWithItsTips(test::Game& game) {
  game.start();
  currentProfile = NewInstance<TProfile>();
  currentProfile->tips = CopyTutorialTips();
  currentProfile->actGnomeLevel = 1;
  campaignLinks.setGnomeLevel(dataRoot + "data/gnomeLevels/level-1.gnl");
}

}  // namespace

// A click counts for a tip only once it is fully up; one that comes sooner is lost, and the
// level rightly waits on, so the player here clicks each tip when it has risen.

TEST(GnomeTips, TheFirstLevelWaitsForItsTipsThenCountsInBeforeAnyGnome) {
  test::Game game(test::WithMarkers({"cheats.txt"}));
  StartFirstLevelWithItsTips(game);
  std::vector<int> shown;  // the tips in the order they came up
  Ref<TTutorialTip> clicked;
  int lastClosedAt = 0, stateOneAt = 0, firstGnomeAt = 0, captionsAtClose = -1;
  bool playedUnderATip = false;
  Play(game, [&](int) {
    const int now = GetMillisecondClock();
    if (currentTip && (shown.empty() || shown.back() != currentTip->id)) shown.push_back(currentTip->id);
    if (currentTip && (gnomGame->state != 0 || ShownSpot())) playedUnderATip = true;
    // The player reads each tip and clicks once it is fully up.
    if (currentTip && currentTip->a == 1 && clicked != currentTip) {
      clicked = currentTip;
      Throw(game, 1);
    }
    if (!currentTip && clicked && !lastClosedAt) {
      lastClosedAt = now;
      captionsAtClose = captionList->Count();
    }
    if (!stateOneAt && gnomGame->state == 1) stateOneAt = now;
    if (!firstGnomeAt && ShownSpot()) {
      firstGnomeAt = now;
      test::pressKey(87);  // the developer's win: nothing more to see
    }
  });
  EXPECT_EQ(gnomGame->mainloop(), 102);
  EXPECT_EQ(shown, (std::vector<int>{23, 24, kGnomeStartTipId}));
  EXPECT_FALSE(playedUnderATip);
  ASSERT_GT(lastClosedAt, 0);
  // Closing the last tip starts the get-ready and go captions and the level 3000 ms on.
  EXPECT_EQ(captionsAtClose, 2);
  EXPECT_GT(stateOneAt, lastClosedAt + 3000);
  EXPECT_LE(stateOneAt, lastClosedAt + 3000 + 2 * kFrameMs);
  EXPECT_GT(firstGnomeAt, stateOneAt);
  for (int id : {23, 24, kGnomeStartTipId}) EXPECT_FALSE(currentProfile->tips->Contains(FindTutorialTip(id)));
}

// The developer's win while the opening tip is up: the tip goes with the play. It is not
// drawn over the result screen, is gone when the mini-game hands back to the map, and
// stays pending, as the player never closed it.
TEST(GnomeTips, ATipUpWhenTheLevelIsWonLeavesWithThePlay) {
  test::Game game(test::WithMarkers({"cheats.txt"}));
  StartFirstLevelWithItsTips(game);
  seam::EnableDrawLog(true);
  Ref<TTutorialTip> opening;
  int summaryFrames = 0, bubblesOverSummary = 0;
  Play(game, [&](int) {
    if (!opening && currentTip && currentTip->a == 1) {
      opening = currentTip;
      test::pressKey(87);
    }
    if (frontScreen != gnomSummary.get()) return;
    ++summaryFrames;
    for (const seam::DrawRecord& r : seam::LastFrameLog())
      if (r.image && r.image == speechBubbleImage.get()) ++bubblesOverSummary;
  });
  EXPECT_EQ(gnomGame->mainloop(), 102);
  ASSERT_TRUE(opening);
  EXPECT_GT(summaryFrames, 10);
  EXPECT_EQ(bubblesOverSummary, 0);
  EXPECT_EQ(currentTip, nullptr);
  EXPECT_TRUE(currentProfile->tips->Contains(opening));
}
