// The player bot: the moves it sees on a board and which it prefers, and whole levels it
// plays on the real game screen, won and lost as the game's rules say.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "bot.h"
#include "match3/game_screen_fixture.h"
#include "profiles/profile.h"
#include "profiles/tutorial_tip.h"

namespace {

using game_test::GameScreen;

bool Same(const bot::Move& m, int r1, int c1, int r2, int c2) { return bot::SameCells(m, {r1, c1, r2, c2}); }

TEST(BotMoves, TheBotGoesForWhatTheGoalNeedsBeforeABiggerMatch) {
  struct Case {
    const char* why;
    bot::Board board;
    int r1, c1, r2, c2;  // the move it must make
  };
  // Row 0 gives four 1s for (0,2)-(1,2); row 3 three 2s for (2,2)-(3,2).
  const std::vector<std::string> chips = {"11413", "34156", "56235", "22645"};
  const std::vector<std::string> plain = {"11111", "11111", "11111", "11111"};
  const Case cases[] = {
      {"a layered cell over a longer run", bot::BoardFromText({"11111", "11111", "11111", "11211"}, chips), 2, 2, 3, 2},
      {"a chest over a layered cell next to the run",
       bot::BoardFromText({"11111", "11111", "11111", "11121"}, chips, {"00000", "00000", "00000", "00010"}), 2, 2, 3,
       2},
      {"a chain on a layered cell",
       bot::BoardFromText({"11111", "11111", "11111", "31111"}, chips, {}, {"00000", "00000", "00000", "10000"}), 2, 2,
       3, 2},
      {"the column under a special chip", bot::BoardFromText(plain, {"11413", "3S156", "56235", "22645"}), 2, 2, 3, 2},
      {"five in a row over four", bot::BoardFromText({"111111", "111111", "111111"}, {"116112", "341546", "354414"}),
       0, 2, 1, 2},
      {"a bomb chip where its blast takes most layers",
       bot::BoardFromText({"11111", "11111", "12221", "11111"}, {"11413", "34156", "56B35", "21645"}), 2, 2, 1, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    std::mt19937 rng(7);
    const auto move = bot::ChooseMove(k.board, rng);
    ASSERT_TRUE(move);
    EXPECT_TRUE(Same(*move, k.r1, k.c1, k.r2, k.c2)) << move->r1 << "," << move->c1 << " - " << move->r2 << "," << move->c2;
  }
}

TEST(BotMoves, ChipsTheGameWillNotSwapAreNeverMoved) {
  struct Case {
    const char* why;
    bot::Board board;
  };
  // Each board holds one move that would match, through a chip the game does not swap
  // (or no move at all), so the bot must see none.
  const Case cases[] = {
      {"under a chest", bot::BoardFromText({"111", "111", "111"}, {"121", "313", "565"}, {"010", "000", "000"})},
      {"in a chain", bot::BoardFromText({"111", "111", "111"}, {"121", "313", "565"}, {}, {"010", "000", "000"})},
      {"a special chip", bot::BoardFromText({"111", "111", "111"}, {"1S1", "313", "565"})},
      {"across a hole", bot::BoardFromText({"111", "101", "111"}, {"121", "3.1", "565"})},
      {"a run broken by a chest", bot::BoardFromText({"1111", "1111"}, {"1121", "3413"}, {"0100", "0000"})},
      {"nothing lines up", bot::BoardFromText({"111", "111", "111"}, {"123", "231", "312"})},
      // The game's check of a swap counts neither chip of the swap in the other's run.
      {"two alike swapped in a run already lying there", bot::BoardFromText({"111", "111"}, {"111", "234"})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    EXPECT_TRUE(bot::FindMoves(k.board).empty());
  }
  // A chained chip still completes a run that a free chip is swapped into.
  const auto chained = bot::FindMoves(bot::BoardFromText({"111", "111"}, {"121", "313"}, {}, {"100", "000"}));
  ASSERT_EQ(chained.size(), 1u);
  EXPECT_TRUE(Same(chained[0], 0, 1, 1, 1));
}

// A small level of six columns refilled from its top row, with layered cells to clear.
game_test::Grid SmallLevel(int seconds) {
  game_test::Grid g;
  g.kinds = {"111111", "112211", "123321", "123321", "112211", "111111"};
  g.chips = {"123412", "341234", "122341", "413412", "234123", "412341"};
  g.creators = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}};
  g.available = "1 2 3 4";
  g.time = seconds;
  return g;
}

TEST(BotPlays, ASmallLevelIsWonThroughTheGameScreenWithTimeLeft) {
  bot::Session session;
  for (int seed : {1, 2}) {
    SCOPED_TRACE(seed);
    bot::PlayOptions options;
    options.seed = seed;
    const bot::Result r = session.Play(game_test::MakeLevel(SmallLevel(240)), options);
    EXPECT_EQ(r.fault, "");
    EXPECT_TRUE(r.won);
    EXPECT_GT(r.timeLeft, 0);
    EXPECT_LT(r.timeLeft, 240);
    // Twelve layers take a few matches at least.
    EXPECT_GE(r.moves, 4);
    // The game screen itself says the level is cleared.
    EXPECT_EQ(mainGame->tilesCount, 0);
  }
}

TEST(BotPlays, AClockTooShortLosesTheLevelAndARelaxedPlayHasNoClock) {
  bot::Session session;
  bot::PlayOptions options;
  const bot::Result lost = session.Play(game_test::MakeLevel(SmallLevel(4)), options);
  EXPECT_EQ(lost.fault, "");
  EXPECT_FALSE(lost.won);
  EXPECT_EQ(lost.timeLeft, 0);
  // Four seconds hold the opening's think time and at most a couple of moves.
  EXPECT_LE(lost.moves, 3);

  options.timed = false;
  const bot::Result relaxed = session.Play(game_test::MakeLevel(SmallLevel(4)), options);
  EXPECT_EQ(relaxed.fault, "");
  EXPECT_TRUE(relaxed.won);
  EXPECT_EQ(relaxed.timeLeft, 4);
}

TEST(BotPlays, ASwapThatChangesNothingIsNotMadeAgain) {
  // Eight kinds that never line up, and a dynamite chip: its swap is the one move, and
  // once made (gone off or not) there is nothing left to do until the clock runs out.
  game_test::Grid g{{"111", "111", "112"}, {"D12", "345", "678"}};
  g.available = "";
  g.time = 20;
  bot::Session session;
  const bot::Result r = session.Play(game_test::MakeLevel(g), {});
  EXPECT_EQ(r.fault, "");
  EXPECT_FALSE(r.won);
  EXPECT_EQ(r.moves, 1);
}

// One player through the levels of a campaign, as the whole-game test has it: what it
// learnt on a narrow board is not looked up on the wider one that follows.
TEST_F(GameScreen, OnePlayerWinsANarrowBoardThenPlaysAWiderOne) {
  bot::Player player(3);
  auto frame = [&](int) {
    if (!(mainGame->fade == 1 && mainGame->dFade == 1)) player.Frame(*mainGame);
  };
  // One move: the swap in row 2 lines up three 2s down the first column, over its layered
  // cell, and wins; that move (row 2 of 2 columns) is the last the player made.
  Use({{"11", "11", "21", "11"}, {"23", "24", "12", "34"}});
  bool won = false;
  mainGameJoins.levelSummary = [&] {
    won = true;
    return std::string("NEXT");
  };
  Each(frame);
  Play(1200);
  ASSERT_TRUE(won);
  const int narrowMoves = player.moves();
  EXPECT_EQ(narrowMoves, 1);

  Use(SmallLevel(240));
  Each(frame);
  Play(1200);
  EXPECT_GT(player.moves(), narrowMoves + 2);
}

TEST(BotPlays, TheFirstCampaignLevelIsWonThroughItsTutorialTips) {
  if (!std::filesystem::is_regular_file(bot::LevelPath(1))) GTEST_SKIP() << "no " << bot::LevelPath(1);
  bot::Session session(true);
  bot::PlayOptions options;
  options.levelId = 1;
  const bot::Result r = session.Play(bot::LevelPath(1), options);
  EXPECT_EQ(r.fault, "");
  EXPECT_TRUE(r.won);
  // Its tips waited for a click, and got one: none of them is pending any more.
  EXPECT_GE(r.tipsClosed, 1);
  for (const Ref<TTutorialTip>& tip : *currentProfile->tips) EXPECT_NE(tip->typ, 1) << "tip " << tip->id;
}

TEST(BotPlays, AMissingLevelFileIsSaidAndNotPlayed) {
  bot::Session session;
  const bot::Result r = session.Play(std::string("/nonexistent/level-1.txt"), {});
  EXPECT_FALSE(r.won);
  EXPECT_EQ(r.frames, 0);
  EXPECT_NE(r.fault.find("no level file"), std::string::npos);
}

// The first and the last level of each chapter, once each: every play ends by the game's
// rules (won, or lost on the clock) and one of the two at least is won. The whole
// campaign with ten seeds is the playthrough check (ctest -C playthrough -L playthrough).
class BotChapter : public testing::TestWithParam<int> {};

TEST_P(BotChapter, ItsFirstAndLastLevelsPlayThroughAndOneIsWon) {
  const int chapter = GetParam();
  const int first = chapter == 0 ? 1 : kStoryLevels[chapter - 1];
  const int last = chapter == 9 ? 105 : kStoryLevels[chapter] - 1;
  if (!std::filesystem::is_regular_file(bot::LevelPath(first)) || !std::filesystem::is_regular_file(bot::LevelPath(last)))
    GTEST_SKIP() << "levels " << first << " and " << last << " are not in " << bot::LevelPath(first);
  bot::Session session;
  int wins = 0;
  for (int n : {first, last}) {
    SCOPED_TRACE(testing::Message() << "level " << n);
    bot::PlayOptions options;
    options.seed = n;
    const bot::Result r = session.Play(bot::LevelPath(n), options);
    EXPECT_EQ(r.fault, "");
    if (!r.won) {
      EXPECT_EQ(r.timeLeft, 0);
    }
    wins += r.won;
  }
  EXPECT_GE(wins, 1);
}

INSTANTIATE_TEST_SUITE_P(Campaign, BotChapter, testing::Range(0, 10));

}  // namespace
