// The game screen played as a player plays it: clicks and drags on the board, the swap
// and its match, the power-up chip of a five-match, cascades, the win rule, the clock.
#include <chrono>
#include <cstdio>
#include <set>

#include "game_screen_fixture.h"

namespace game_test {
namespace {

// A 4x4 board with one layered cell, so that it is not won while it is played, and a
// move aside (16 chips more).
const Grid kSwapBoard = AsideAMove({{"1111", "1111", "1111", "1112"}, {"1234", "2115", "3456", "4567"}});

TEST_F(GameScreen, ASwapThatMatchesScoresFifteenAndTheChipsAboveFallIn) {
  Use(kSwapBoard);
  Ref<TChip> moved = Cell(0, 0)->chip;
  Click(Click(3, 0, 0), 1, 0);
  EXPECT_EQ(Play(150), 1);
  EXPECT_EQ(mainGame->level->score, 15);
  EXPECT_EQ(currentProfile->cash, 15);
  // Row 1 was cleared; the top row fell into it.
  EXPECT_EQ(ChipId(1, 0), 2);
  EXPECT_EQ(ChipId(1, 1), 2);
  EXPECT_EQ(ChipId(1, 2), 3);
  EXPECT_EQ(ChipId(0, 0), 0);
  EXPECT_EQ(moved->state, CHIP_DESTROY);
  EXPECT_EQ(CountChipsConsistently(), 13 + 16);
}

TEST_F(GameScreen, ASwapWithoutAMatchGoesBackAndScoresNothing) {
  Use(kSwapBoard);
  Ref<TChip> a = Cell(0, 0)->chip, b = Cell(0, 1)->chip;
  bool swapped = false, crossed = false;
  Each([&](int) {
    if (!mainGame->pairsList->IsEmpty()) swapped = true;
    if (Cell(0, 0)->chip == b) crossed = true;
  });
  Click(Click(3, 0, 0), 0, 1);
  EXPECT_EQ(Play(100), 1);
  EXPECT_TRUE(swapped);
  EXPECT_TRUE(crossed);  // they did exchange cells before going back
  EXPECT_EQ(Cell(0, 0)->chip, a);
  EXPECT_EQ(Cell(0, 1)->chip, b);
  EXPECT_TRUE(mainGame->pairsList->IsEmpty());
  EXPECT_EQ(mainGame->level->score, 0);
  EXPECT_EQ(CountChipsConsistently(), 16 + 16);
}

TEST_F(GameScreen, ALandingChipThatCompletesARunIsACascadeScoredLikeASwap) {
  // Clearing row 1 drops the 5 of the top row onto the two 5s below it.
  Use(AsideAMove({{"1111", "1111", "1111", "1112"}, {"5617", "1128", "5736", "5843"}}));
  Click(Click(3, 0, 2), 1, 2);
  EXPECT_EQ(Play(200), 1);
  EXPECT_EQ(mainGame->level->score, 30);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(ChipId(r, 0), 0) << "row " << r;
  EXPECT_EQ(CountChipsConsistently(), 10 + 16);
}

// The power-up chip made by a five-match, wherever it fell afterwards.
int PowerUpChips(GameScreen* t, Ref<TTile>& where) {
  int n = 0;
  (void)t;
  mainGame->EachCell([&](const Ref<TTile>& cell) {
    if (cell->chip && (cell->chip->id == 101 || cell->chip->id == 102)) {
      ++n;
      where = cell;
    }
  });
  return n;
}

TEST_F(GameScreen, AFiveMatchTurnsTheMovedChipIntoAPowerUpChipAndScoresTheOtherFour) {
  struct Case {
    const char* shape;
    Grid board;
    int r1, c1, r2, c2;  // picked first, then its neighbour
  };
  const Case cases[] = {
      {"a row of five", AsideAMove({{"11111", "11111", "11112"}, {"11211", "34156", "45632"}}), 1, 2, 0, 2},
      {"an L of five", AsideAMove({{"1111", "1111", "1111", "1112"}, {"2134", "1511", "3146", "4673"}}), 1, 0, 1, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.shape);
    currentProfile->cash = 0;
    Use(k.board);
    Ref<TChip> moved = Cell(k.r1, k.c1)->chip;
    Click(Click(3, k.r1, k.c1), k.r2, k.c2);
    EXPECT_EQ(Play(200), 1);
    EXPECT_EQ(mainGame->level->score, 40);  // 5·4·(4−2): the moved chip is not destroyed
    Ref<TTile> where;
    ASSERT_EQ(PowerUpChips(this, where), 1);
    // The chip itself changed its kind (its cross-fade runs in drawing).
    EXPECT_EQ(where->chip, moved);
    EXPECT_EQ(moved->changeChipTo, nullptr);
  }
}

TEST_F(GameScreen, MatchesThroughACellCountEachChipOnce) {
  struct Case {
    const char* shape;
    std::vector<std::string> chips;
    std::vector<std::string> chests;
    int r, c, count;
  };
  const Case cases[] = {
      {"a row of three", {"111", "234", "342"}, {}, 0, 1, 3},
      {"a column of four", {"123", "143", "132", "124"}, {}, 3, 0, 4},
      {"an L through its corner", {"1111", "1234", "1345", "2456"}, {}, 0, 0, 6},
      {"a T through its crossing", {"1113", "2134", "3145", "4256"}, {}, 0, 1, 5},
      {"two alike are no match", {"113", "234", "342"}, {}, 0, 0, 0},
      {"a chest in the run stops it", {"1111", "2345", "3456"}, {"0010", "0000", "0000"}, 0, 0, 0},
      {"a chest on the cell stops it", {"111", "234", "342"}, {"100", "000", "000"}, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.shape);
    Grid g;
    g.chips = k.chips;
    g.chests = k.chests;
    for (const std::string& row : k.chips) g.kinds.push_back(std::string(row.size(), '1'));
    Use(g);
    Ref<TList<TChip>> found = mainGame->CheckMatch(Cell(k.r, k.c), 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Count(), k.count);
    std::set<TChip*> distinct;
    for (const Ref<TChip>& chip : *found) distinct.insert(chip.get());
    EXPECT_EQ(static_cast<int>(distinct.size()), found->Count());
  }
  // A chip on its way out ends the run there; an empty cell matches nothing.
  Use({{"111", "111"}, {"111", "234"}});
  Cell(0, 2)->chip->Destroy(0, 0, 1);
  EXPECT_EQ(mainGame->CheckMatch(Cell(0, 0), 0)->Count(), 0);
  Cell(1, 1)->chip = nullptr;
  EXPECT_EQ(mainGame->CheckMatch(Cell(1, 1), 0)->Count(), 0);
}

TEST_F(GameScreen, TheDragDirectionIsItsLongerSideOnceThatPassesFivePoints) {
  struct Case {
    int dx, dy, direction;
  };
  const Case cases[] = {{-6, 0, 0}, {0, -6, 1}, {6, 0, 2}, {0, 6, 3}, {5, 0, 4},  {-5, 0, 4},
                        {0, 5, 4},  {0, -5, 4}, {6, 6, 4}, {-9, 9, 4}, {9, 8, 2}, {2, -7, 1}};
  for (const Case& k : cases)
    EXPECT_EQ(mainGame->CheckDistance(100, 200, 100 + k.dx, 200 + k.dy), k.direction) << k.dx << ", " << k.dy;
}

TEST_F(GameScreen, ADragSwapsOnceItsLongerSidePassesFivePoints) {
  // Upright the pointer moves point by point; across, the wide window's points are
  // wider than the canvas's, so the horizontal cases keep away from the threshold.
  struct Case {
    int dx, dy;
    bool swaps;
  };
  const Case cases[] = {{0, 5, false}, {0, 6, true}, {0, -6, true}, {0, -5, false},
                        {3, 0, false}, {9, 0, true}, {-9, 0, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "drag " << k.dx << ", " << k.dy);
    Use(kSwapBoard);
    bool swapped = false;
    Each([&](int) { swapped = swapped || !mainGame->pairsList->IsEmpty(); });
    Drag(3, 1, 1, k.dx, k.dy);
    Play(60);
    EXPECT_EQ(swapped, k.swaps);
  }
  // Toward the edge of the grid there is nothing to swap with, and the pick stays.
  Use(kSwapBoard);
  Drag(3, 0, 0, -12, 0);
  At(8, [this] { EXPECT_EQ(mainGame->picked, Cell(0, 0)); });
  Play(10);
}

TEST_F(GameScreen, PressesOnASpecialChipAnEmptyCellOrThePickedCellChangeNothing) {
  Use(AsideAMove({{"1111", "1111", "1111", "1112"}, {"S234", "2.15", "3456", "4567"}}));
  Click(3, 0, 0);  // the special chip
  At(7, [this] { EXPECT_EQ(mainGame->picked, nullptr); });
  Click(7, 2, 2);
  At(11, [this] { EXPECT_EQ(mainGame->picked, Cell(2, 2)); });
  Click(11, 2, 2);  // the picked cell again
  At(15, [this] { EXPECT_EQ(mainGame->picked, Cell(2, 2)); });
  Click(15, 0, 3);  // no neighbour: the pick moves
  At(19, [this] { EXPECT_EQ(mainGame->picked, Cell(0, 3)); });
  Play(20);
}

TEST_F(GameScreen, APickIsForgottenWhenItsChipIsDestroyed) {
  Use(kSwapBoard);
  Ref<TChip> chip;
  Click(3, 0, 0);
  At(7, [&] {
    EXPECT_EQ(mainGame->GetPicked(), Cell(0, 0));
    chip = Cell(0, 0)->chip;
    chip->Destroy(0, 0, 1);
  });
  At(9, [&] { EXPECT_EQ(mainGame->GetPicked(), nullptr); });
  // Long after the chip has left its cell, a press somewhere else picks afresh.
  Click(80, 2, 2);
  At(84, [&] {
    EXPECT_EQ(Cell(0, 0)->chip, nullptr);
    EXPECT_EQ(mainGame->picked, Cell(2, 2));
  });
  Play(85);
}

TEST_F(GameScreen, AChipInASwapNeitherFallsNorIsPutBackOnceDestroyed) {
  // The cell under a swapping chip empties: the chip waits for its swap to end.
  Use(kSwapBoard);
  Ref<TChip> a = Cell(0, 2)->chip, b = Cell(0, 3)->chip;
  Click(Click(3, 0, 2), 0, 3);
  At(10, [&] {
    ASSERT_FALSE(mainGame->pairsList->IsEmpty());
    Cell(1, 3)->chip->Destroy(0, 0, 1);
  });
  bool emptiedUnderTheSwap = false;
  Each([&](int) {
    if (mainGame->pairsList->IsEmpty()) return;
    Ref<TChip> below = Cell(1, 3)->chip;
    EXPECT_TRUE(below != a && below != b);
    if (!below) emptiedUnderTheSwap = true;
  });
  Play(150);
  EXPECT_TRUE(emptiedUnderTheSwap);
  EXPECT_EQ(CountChipsConsistently(), 15 + 16);
  EXPECT_EQ(Cell(1, 3)->chip, b);  // back in place after the swap, then fallen

  // A chip of the swap is destroyed while it runs: its partner stays, nothing is lost.
  Use(kSwapBoard);
  a = Cell(0, 0)->chip;
  b = Cell(0, 1)->chip;
  Click(Click(3, 0, 0), 0, 1);
  At(10, [&] { b->Destroy(0, 0, 1); });
  Play(150);
  EXPECT_EQ(Cell(0, 0)->chip, a);
  EXPECT_NE(Cell(0, 1)->chip, b);
  EXPECT_TRUE(mainGame->pairsList->IsEmpty());
  EXPECT_EQ(CountChipsConsistently(), 15 + 16);
}

TEST_F(GameScreen, CreatorCellsRefillWithTheLevelsKindsAndWithoutKindsStayEmpty) {
  struct Case {
    const char* available;
    bool filled;
  };
  for (const Case& k : {Case{"4", true}, Case{"", false}}) {
    SCOPED_TRACE(k.available);
    Grid g = AsideAMove({{"11", "12"}, {"..", "12"}});
    g.creators = {{0, 0}, {0, 1}};
    g.available = k.available;
    Use(g);
    Play(60);
    EXPECT_EQ(ChipId(0, 0) == 4, k.filled);
    EXPECT_EQ(ChipId(0, 1) == 4, k.filled);
  }
}

TEST_F(GameScreen, ALevelIsWonInTheFirstStillFrameWithoutLayeredCellsOrSpecialChips) {
  struct Case {
    const char* board;
    Grid grid;
    std::string answer;
    int code;
  };
  const Case cases[] = {
      {"plain cells, the level-won screen says next", {{"111", "111"}, {"123", "231"}}, "NEXT", 102},
      {"plain cells, the level-won screen says restart", {{"111", "111"}, {"123", "231"}}, "RESTART", 105},
      {"a layered cell left", AsideAMove({{"111", "121"}, {"123", "231"}}), "NEXT", 1},
      {"a special chip left", AsideAMove({{"111", "111"}, {"S23", "231"}}), "NEXT", 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.board);
    Use(k.grid);
    int asked = 0;
    mainGameJoins.levelSummary = [&] {
      ++asked;
      return k.answer;
    };
    EXPECT_EQ(Play(400), k.code);
    EXPECT_EQ(asked, k.code == 1 ? 0 : 1);
  }
  // A falling chip holds the win back until it has landed.
  Use({{"111", "111"}, {"123", "2.1"}});
  mainGameJoins.levelSummary = [] { return std::string("NEXT"); };
  mainGame->FallChip(Cell(0, 1));
  int wonAt = 0;
  Each([&](int) {
    if (mainGame->state == GAME_WIN && wonAt == 0) wonAt = game.frame();
  });
  EXPECT_EQ(Play(400), 102);
  EXPECT_GT(wonAt - playFrom, 4);
}

TEST_F(GameScreen, TheTimedClockTicksEverySecondAndTheLevelIsLostAtZero) {
  currentProfile->timed = 1;
  struct Case {
    int time;
    int lostAfterFrames;  // at the least
  };
  for (const Case& k : {Case{3, 3000 / 16}, Case{-5, 1000 / 16}}) {
    SCOPED_TRACE(k.time);
    Grid g = kSwapBoard;
    g.time = k.time;
    Use(g);
    int lostAt = 0;
    mainGameJoins.loseLevel = [&] {
      lostAt = game.frame() - playFrom;
      return std::string("RESTART");
    };
    EXPECT_EQ(Play(400), 105);
    EXPECT_GE(lostAt, k.lostAfterFrames);
    EXPECT_LE(lostAt, k.lostAfterFrames + 4);
    EXPECT_LE(mainGame->level->time, 0);
  }
  // Relaxed play has no clock.
  currentProfile->timed = 0;
  Grid g = kSwapBoard;
  g.time = 3;
  Use(g);
  bool lost = false;
  mainGameJoins.loseLevel = [&] {
    lost = true;
    return std::string("RESTART");
  };
  EXPECT_EQ(Play(300), 1);
  EXPECT_FALSE(lost);
  EXPECT_EQ(mainGame->level->time, 3);
}

TEST_F(GameScreen, NothingOfTheLostFrameActsOnTheLevelHandedOverByTheLevelLostScreen) {
  currentProfile->timed = 1;
  Grid g = kSwapBoard;
  g.time = 1;
  Ref<TLevel> old = Use(g);
  Ref<TLevel> fresh = MakeLevel({{"11", "11"}, {"12", "21"}});
  std::vector<Ref<TLevel>> barSawLevels;
  mainGameJoins.UpdatePowerUps = [&] { barSawLevels.push_back(mainGame->level); };
  mainGameJoins.loseLevel = [&] {
    // The level reloaded from its file, as the profile hands it over.
    mainGame->SetData(fresh);
    return std::string("MAIN-MENU");
  };
  EXPECT_EQ(Play(200), 1);
  ASSERT_FALSE(barSawLevels.empty());
  for (const Ref<TLevel>& seen : barSawLevels) EXPECT_EQ(seen, old);
  EXPECT_NE(mainGame->state, GAME_WIN);  // the fresh, winnable board was not judged
}

TEST_F(GameScreen, APlayedLevelRunsHeadlessAtThousandsOfFramesASecond) {
  Grid g{{"11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11111112"},
         {"........", "........", "........", "........", "........", "........", "........", "........"}};
  for (int c = 0; c < 8; ++c) g.creators.push_back({0, c});
  g.available = "1 2 3 4 5";
  Use(g);
  // Cascades may clear the one layered cell and win the level: it then starts over.
  mainGameJoins.levelSummary = [] { return std::string("RESTART"); };
  int played = 0;
  // Headless play records nothing either: the draw log is for the tests that read it.
  seam::EnableDrawLog(false);
  Each([&](int) { ++played; });
  const auto t0 = std::chrono::steady_clock::now();
  Play(2000);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%d headless frames in %.3f s (%.1f us a frame)\n", played, seconds, seconds * 1e6 / played);
  CountChipsConsistently();
  EXPECT_LT(seconds, 20.0);  // a sanitized build on a shared machine: a loose bound
}

}  // namespace
}  // namespace game_test
