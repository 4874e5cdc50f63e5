// The level-won and level-lost screens played as a player would, over a stand-in game
// screen holding the won or lost level: what is credited and logged, how the totals count
// up, what is drawn in timed and relaxed play, and which button gives which answer.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "support/game/game_fixture.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "gui/gui.h"
#include "match3/level.h"
#include "match3/level_summary.h"
#include "match3/lose_level.h"
#include "match3/main_game_link.h"
#include "platform/input.h"
#include "platform/seams.h"
#include "profiles/profile.h"

namespace {

using seam::DrawRecord;

// The game screen behind: it holds the level and counts its own drawing.
class GameBehind : public TEkran {
 public:
  int draws = 0;
  void draw() override { ++draws; }
};

// Returns whatever level the test puts in it, so the screens read the same object that the test
// edits.
class LevelLink : public TMainGameLink {
 public:
  Ref<TLevel> level;
  Ref<TLevel> GetLevel() override { return level; }
};

// Puts a finished level in place of a running game. One is built for each test, or for each case
// in a loop, so that credits and log entries from one case don't reach the next.
struct Played {
  test::Game game;
  GameBehind behind;
  // Kept under its own type beside mainGameLink, which holds the same object, so that won() can
  // reach the level field directly.
  Ref<LevelLink> link = NewInstance<LevelLink>();

  Played() {
    game.start();
    mainGameScreen = &behind;
    link->level = NewInstance<TLevel>();
    mainGameLink = link;
    // The totals are logged under this id, which is why the tests look up GetProfileLevelData(12).
    currentProfile->questLevelId = 12;
  }
  // The global holds a plain pointer to the member behind, which ends with this object; clearing
  // it keeps later code from drawing through a dangling pointer.
  ~Played() { mainGameScreen = nullptr; }

  // Must run before the screen prepares or starts its loop, since the totals are worked out from
  // these values. The upgrade picks the multiplier: 0 gives 1, 1 gives 2, 2 gives 5, and 3 falls
  // back to 1.
  void won(std::array<int, 4> collected, int secondsLeft, int maxTime, int timed, int upgrade) {
    link->level->res = collected;
    link->level->time = secondsLeft;
    link->level->maxTime = maxTime;
    currentProfile->timed = timed;
    currentProfile->powerUpLevel[2] = upgrade;
  }
};

// Counts exact matches only. Text drawn with a green part of 0, black included, is left out, so a
// caption with a black shadow under it counts once.
int TextsDrawn(const std::vector<DrawRecord>& log, const std::string& text) {
  int n = 0;
  for (const DrawRecord& r : log)
    if (r.kind == DrawRecord::Text && r.text == text && r.g != 0) ++n;
  return n;
}

TEST(LevelWon, CreditsEachResourceAsCollectedTimesTheMultiplierPlusTheTimeBonusAndLogsTheLevel) {
  struct Case {
    const char* name;
    std::array<int, 4> collected;
    int secondsLeft, maxTime, timed, upgrade;
    int bonus;
    std::array<int, 4> totals;
  };
  // The bonus is 0.3 of the largest single count, scaled by the share of time left, and is added
  // to all four resources after the multiplier. In the first case 20 x 0.3 x 30/60 = 3, so even
  // the resource with 0 collected ends at 3. With multiplier 5, 7 x 5 + 3 = 38.
  const Case cases[] = {
      {"half the time left", {10, 20, 0, 5}, 30, 60, 1, 0, 3, {13, 23, 3, 8}},
      {"relaxed: no bonus", {10, 20, 0, 5}, 30, 60, 0, 0, 0, {10, 20, 0, 5}},
      {"multiplier 2", {10, 20, 0, 5}, 30, 60, 0, 1, 0, {20, 40, 0, 10}},
      {"multiplier 5", {7, 10, 0, 0}, 60, 60, 1, 2, 3, {38, 53, 3, 3}},
      // 10 x 0.3 in single precision stays 3, not 2.
      {"an exact product", {10, 0, 0, 0}, 45, 45, 1, 0, 3, {13, 3, 3, 3}},
      // A third of the time left: in double precision 50 x 0.3 / 3 would fall to 4.
      {"a third of the time left", {50, 0, 0, 0}, 20, 60, 1, 0, 5, {55, 5, 5, 5}},
      {"nothing collected", {0, 0, 0, 0}, 50, 60, 1, 2, 0, {0, 0, 0, 0}},
      {"no time left", {9, 9, 9, 9}, 0, 60, 1, 1, 0, {18, 18, 18, 18}},
      {"an upgrade beyond the shop's", {4, 0, 0, 0}, 0, 60, 1, 3, 0, {4, 0, 0, 0}},
      // A level file without a time limit gives no bonus instead of dividing by zero.
      {"no time limit", {9, 0, 0, 0}, 30, 0, 1, 0, 0, {9, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Played play;
    play.won(c.collected, c.secondsLeft, c.maxTime, c.timed, c.upgrade);
    // Four different starting amounts show that totals are added to what the profile holds, not
    // written over it, and that each lands in its own slot.
    currentProfile->res = {100, 200, 300, 400};
    // Does the crediting and logging by itself, without a frame being drawn; resTotalInfo then
    // holds the final values while resTotal is still at the start of its count-up.
    levelSummary->prepare();
    EXPECT_EQ(levelSummary->bonusAdd, c.bonus) << c.name;
    std::array<int, 4> expectedRes = {100, 200, 300, 400};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(levelSummary->resTotalInfo[i], c.totals[i]) << c.name << " " << i;
      EXPECT_EQ(levelSummary->resTotal[i], 0) << c.name << ": the count-up starts at 0";
      expectedRes[i] += c.totals[i];
    }
    EXPECT_EQ(currentProfile->res, expectedRes) << c.name;
    ASSERT_EQ(currentProfile->levels->Count(), 1) << c.name;
    Ref<TProfileLevel> entry = currentProfile->GetProfileLevelData(12);
    EXPECT_EQ(entry->res, c.totals) << c.name;
    EXPECT_EQ(entry->time, c.secondsLeft) << c.name;
  }
}

TEST(LevelWon, TheBonusAndTotalsAreWorkedInSinglePrecision) {
  EXPECT_EQ(SummaryTimeBonus(1, 1, 1, {10, 0, 0, 0}), 3);
  // The largest count may sit in any slot: here it is the third, and a third of the time is left,
  // so 30 x 0.3 / 3 = 3.
  EXPECT_EQ(SummaryTimeBonus(1, 1, 3, {0, 0, 30, 0}), 3);
  EXPECT_EQ(SummaryTimeBonus(1, 1, 3, {0, 10, 0, 0}), 1);
  EXPECT_EQ(SummaryTimeBonus(0, 60, 60, {100, 0, 0, 0}), 0);
  EXPECT_EQ(SummaryTimeBonus(1, 60, -5, {100, 0, 0, 0}), 0);
  EXPECT_EQ(SummaryTotal(7, 5, 3), 38);
  EXPECT_EQ(SummaryTotal(0, 2, 0), 0);
  // A damaged level's count far beyond any real one stays a number, not undefined.
  EXPECT_GT(SummaryTotal(2000000000, 5, 0), 0);
}

TEST(LevelWon, AResourceOutsideTheFourCreditsNothing) {
  TProfile profile;
  profile.res = {1, 2, 3, 4};
  // Includes -1 and 4, the nearest values on either side of the valid range 0 to 3.
  for (int n : {-1, 4, 5, 1000, -1000}) CreditResource(profile, n, 50);
  EXPECT_EQ(profile.res, (std::array<int, 4>{1, 2, 3, 4}));
  // A valid index must still credit, or a function that ignored every call would pass the check
  // above.
  CreditResource(profile, 3, 50);
  EXPECT_EQ(profile.res, (std::array<int, 4>{1, 2, 3, 54}));
  // An icon of no resource draws nothing and reads no count.
  test::Game game;
  game.start();
  TFlyResEf icon;
  icon.n = 7;
  icon.ta = 1;
  icon.a = 1;
  const size_t before = seam::CurrentFrameLog().size();
  icon.update();
  icon.draw();
  EXPECT_EQ(seam::CurrentFrameLog().size(), before);
}

// One button and the answer its screen's mainloop() must return; shared by the won and lost
// screens.
struct AnswerCase {
  const char* name;
  const char* button;
  std::string answer;
};
// gtest finds this by argument type and prints the name in failure messages; it has to stay in the
// same namespace as AnswerCase to be found.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class LevelWonAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(LevelWonAnswer, AButtonOnTheFirstFramesAnswersAndTheLevelIsCreditedAllTheSame) {
  Played play;
  play.won({10, 20, 0, 5}, 30, 60, 1, 0);
  // Keys do nothing here: only the buttons leave the screen.
  play.game.onFrame(1, [] {
    test::pressKey(KEY_ESCAPE);
    test::pressKey(KEY_ENTER);
    test::pressKey(KEY_SPACE);
  });
  globalSnd->playMyMusic("win");
  // Holds on to the channel itself, so that after the loop a replay can be checked to have left
  // this very channel in place.
  const Ref<TChannel> winMusic = globalSnd->newMusicCHN;
  ASSERT_NE(winMusic, nullptr);
  // The click has to be queued before mainloop(), which returns only once a button has answered.
  // The returned frame number is the base for the fade's length below.
  const int clicked = test::clickElement(play.game, levelSummary->gui, GetParam().button, 2);
  EXPECT_EQ(levelSummary->mainloop(), GetParam().answer);
  // Going on fades the win music out; a replay leaves it to the level that follows.
  EXPECT_EQ(globalSnd->newMusicCHN, GetParam().answer == "NEXT" ? nullptr : winMusic);
  // Faded to black over about twenty frames from the click.
  EXPECT_GE(play.game.frame(), clicked + 19);
  EXPECT_LE(play.game.frame(), clicked + 22);
  EXPECT_EQ(play.behind.draws, play.game.frame()) << "the frozen game is drawn behind every frame";
  // prepare() is not called here: mainloop() credits the level itself, and in full, although the
  // click on frame 2 comes long before the count-up could end.
  EXPECT_EQ(currentProfile->res, (std::array<int, 4>{13, 23, 3, 8}));
  EXPECT_EQ(currentProfile->GetProfileLevelData(12)->res, (std::array<int, 4>{13, 23, 3, 8}));
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Buttons, LevelWonAnswer,
                         testing::Values(AnswerCase{"Continue", "continue", "NEXT"},
                                         AnswerCase{"Replay", "replay", "RESTART"}),
                         [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(LevelWon, AReplayedWinCreditsItsTotalsAgainAndTheSecondVisitKeepsTheOverlay) {
  Played play;
  play.won({1, 2, 3, 4}, 0, 60, 0, 1);
  currentProfile->res = {};
  // Starts at a value the overlay is never expected to have, so the check for 1 fails if the
  // callback does not run.
  float stripeAtSecondStart = -1;
  test::clickElement(play.game, levelSummary->gui, "replay", 30);
  EXPECT_EQ(levelSummary->mainloop(), "RESTART");
  EXPECT_EQ(levelSummary->stripeA, 1);
  const int first = play.game.frame();
  play.game.onFrame(1, [&] { stripeAtSecondStart = levelSummary->stripeA; });
  test::clickElement(play.game, levelSummary->gui, "continue", 3);
  EXPECT_EQ(levelSummary->mainloop(), "NEXT");
  EXPECT_GT(play.game.frame(), first);
  EXPECT_EQ(stripeAtSecondStart, 1);
  // Each visit credits 1, 2, 3, 4 times the multiplier 2, without a bonus in relaxed play: 2, 4,
  // 6, 8, and twice that after two visits.
  EXPECT_EQ(currentProfile->res, (std::array<int, 4>{4, 8, 12, 16}));
  EXPECT_EQ(currentProfile->levels->Count(), 1) << "one entry a level, overwritten";
}

TEST(LevelWon, TheIconsStartTheBonusAndTheTotalsWhichCountUpToTheirFinalValuesAndNoFurther) {
  Played play;
  play.won({60, 0, 35, 7}, 60, 60, 1, 0);  // bonus 18
  int bonusStartStep3 = -1, totalStartFirstStep = -1, over = 0, framesCounting = 0;
  play.game.everyFrame([&](int) {
    auto icon = [](int n) { return levelSummary->flyingRes->ValueAtIndex(n); };
    // Caught on the first frame where the bonus starts, because the icon's step moves on
    // afterwards.
    if (bonusStartStep3 < 0 && levelSummary->dBonusA == 1) bonusStartStep3 = icon(3)->myStep;
    if (totalStartFirstStep < 0 && levelSummary->dTotalA == 1) {
      totalStartFirstStep = 0;
      // Takes the step of the icon that is furthest along, since the first one to arrive is what
      // starts the totals.
      for (int n = 0; n < 4; ++n) totalStartFirstStep = std::max(totalStartFirstStep, icon(n)->myStep);
    }
    // Checked on every frame: a count that overshot and was then set back would still pass the
    // comparison of the final values.
    for (int i = 0; i < 4; ++i) {
      if (levelSummary->resTotal[i] > levelSummary->resTotalInfo[i]) ++over;
    }
    if (levelSummary->totalA == 1) ++framesCounting;
  });
  // The click comes late enough for the icons and both counts to finish; an earlier one would cut
  // them short and fail the checks on the final values.
  test::clickElement(play.game, levelSummary->gui, "continue", 400);
  levelSummary->mainloop();
  EXPECT_EQ(bonusStartStep3, 2) << "the rock icon's badge, once complete, starts the bonus";
  EXPECT_EQ(totalStartFirstStep, 5) << "the first icon down at the totals starts them";
  EXPECT_EQ(over, 0);
  EXPECT_GT(framesCounting, 50);
  EXPECT_EQ(levelSummary->resTotal, levelSummary->resTotalInfo);
  // The bonus is 60 x 0.3 = 18 with all the time left, so 60, 0, 35, 7 become 78, 18, 53, 25.
  EXPECT_EQ(levelSummary->resTotalInfo, (std::array<int, 4>{78, 18, 53, 25}));
  for (const Ref<TFlyResEf>& icon : *levelSummary->flyingRes) EXPECT_EQ(icon->myStep, 6);
}

TEST(LevelWon, TheTimeBonusIsShownInTimedPlayOnly) {
  for (int timed : {1, 0}) {
    Played play;
    play.won({10, 20, 0, 5}, 30, 60, timed, 2);
    int bonusCaptions = 0, bonusValues = 0, multipliers = 0, counts = 0;
    play.game.everyFrame([&](int) {
      const auto& log = seam::LastFrameLog();
      bonusCaptions += TextsDrawn(log, levelSummary->txtTimeBonus);
      // In relaxed play this looks for "+ 0", so a bonus line that is drawn with nothing in it is
      // caught too.
      bonusValues += TextsDrawn(log, timed ? "+ 3" : "+ 0");
      multipliers += TextsDrawn(log, "x 5");
      counts += TextsDrawn(log, "20");  // the food icon's own count, before the multiplier
    });
    test::clickElement(play.game, levelSummary->gui, "continue", 200);
    levelSummary->mainloop();
    EXPECT_GT(multipliers, 0) << timed;
    EXPECT_GT(counts, 0) << timed;
    // Sums over many frames depend on how long each text stays up, so only whether it was ever
    // drawn is compared.
    EXPECT_EQ(bonusCaptions > 0, timed == 1) << timed;
    EXPECT_EQ(bonusValues > 0, timed == 1) << timed;
  }
}

class LevelLostAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(LevelLostAnswer, AButtonAnswersEvenWhileThePanelIsStillRising) {
  Played play;
  float showAtClick = -1;
  play.game.onFrame(1, [] {
    test::pressKey(KEY_ESCAPE);
    test::pressKey(KEY_ENTER);
  });
  const int clicked = test::clickElement(play.game, loseLevel->gui, GetParam().button, 2);
  // Reads the panel's progress on the very frame of the click, to show that the button answered
  // before the panel was fully up at 1.
  play.game.onFrame(clicked, [&] { showAtClick = loseLevel->showPer; });
  EXPECT_EQ(loseLevel->mainloop(), GetParam().answer);
  EXPECT_LT(showAtClick, 1);
  EXPECT_GE(play.game.frame(), clicked + 19);
  EXPECT_LE(play.game.frame(), clicked + 22);
  EXPECT_EQ(play.behind.draws, play.game.frame());
}

INSTANTIATE_TEST_SUITE_P(Buttons, LevelLostAnswer,
                         testing::Values(AnswerCase{"MainMenu", "main", "MAIN-MENU"},
                                         AnswerCase{"Replay", "replay", "RESTART"}),
                         [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(LevelLost, EachVisitWaitsForItsOwnClickAndFadesTheOverlayInAgain) {
  Played play;
  test::clickElement(play.game, loseLevel->gui, "main", 30);
  EXPECT_EQ(loseLevel->mainloop(), "MAIN-MENU");
  const int first = play.game.frame();
  float stripeAtSecondStart = -1;
  play.game.onFrame(1, [&] { stripeAtSecondStart = loseLevel->stripeA; });
  // Keys alone never end it.
  play.game.onFrame(10, [] { test::pressKey(KEY_ESCAPE); });
  test::clickElement(play.game, loseLevel->gui, "replay", 60);
  EXPECT_EQ(loseLevel->mainloop(), "RESTART");
  // frame() runs on across both visits while the click's 60 counts from the start of the second,
  // hence the subtraction. The 19 is the shortest fade after the click.
  EXPECT_GE(play.game.frame() - first, 60 + 19);
  // Unlike the won screen, which keeps its overlay at 1 for a second visit, this one starts again
  // from near 0.
  EXPECT_LT(stripeAtSecondStart, 0.2f);
}

TEST(LevelLost, TheMessageRisesWithThePanel) {
  Played play;
  std::vector<float> ys;
  play.game.everyFrame([&](int) {
    for (const DrawRecord& r : seam::LastFrameLog())
      if (r.kind == DrawRecord::Text && r.text == loseLevel->txtLose) ys.push_back(r.y);
  });
  test::clickElement(play.game, loseLevel->gui, "replay", 40);
  loseLevel->mainloop();
  // Stops the test here if the message was drawn too few times, because ys[30] below would read
  // past the end.
  ASSERT_GT(ys.size(), 30u);
  // y grows downwards, so the message starts more than 200 below its resting place at 270 and
  // rises to it by its 31st drawing.
  EXPECT_GT(ys.front(), 270 + 200);
  EXPECT_FLOAT_EQ(ys[30], 270);
  EXPECT_FALSE(loseLevel->txtLose.empty());
}

}  // namespace
