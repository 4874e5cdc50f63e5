// The hint, the light-up of the cells still to clear, the no-moves test and the
// shuffles, played on the game screen.
#include <vector>

#include "game_screen_fixture.h"
#include "effects/captions.h"
#include "match3/board_joins.h"
#include "match3/hint.h"
#include "platform/clock.h"

namespace game_test {
namespace {

// Plain cells but the bottom-right one, layered, so that the board is not won.
Grid Board(std::vector<std::string> chips, std::vector<std::string> chests = {}) {
  Grid g;
  g.chips = std::move(chips);
  g.chests = std::move(chests);
  for (const std::string& row : g.chips) g.kinds.push_back(std::string(row.size(), '1'));
  g.kinds.back().back() = '2';
  return g;
}

// Three kinds in rows shifted by one: no swap lines up three.
const std::vector<std::string> kNoMoves = {"123", "231", "312"};

std::vector<Ref<TChip>> ChipsOnBoard() {
  std::vector<Ref<TChip>> chips;
  mainGame->EachCell([&](const Ref<TTile>& cell) { chips.push_back(cell->chip); });
  return chips;
}

bool AnyRunOfThree() {
  bool run = false;
  mainGame->EachCell([&](const Ref<TTile>& cell) { run = run || mainGame->CheckMatch(cell, 0)->Count() >= 3; });
  return run;
}

bool AllStill() {
  bool still = true;
  mainGame->EachCell([&](const Ref<TTile>& cell) { still = still && (!cell->chip || cell->chip->state == CHIP_IDLE); });
  return still;
}

TEST_F(GameScreen, TheHintIsTheFirstSwapAPlayerCanMakeInScanOrder) {
  struct Case {
    const char* board;
    Grid grid;
    bool found;
    int r1, c1, r2, c2;
  };
  const Case cases[] = {
      {"the first cell's swap to the right", Board({"1211", "3456", "4563"}), true, 0, 0, 0, 1},
      {"down comes before right", Board({"1345", "2116", "3152"}), true, 0, 0, 1, 0},
      {"a later cell's swap down", Board({"121", "314", "567"}), true, 0, 1, 1, 1},
      {"no swap lines up three", Board(kNoMoves), false, 0, 0, 0, 0},
      {"the chip that would move is under a chest", Board({"121", "314", "567"}, {"000", "010", "000"}), false, 0, 0, 0, 0},
      {"only the special chip would move", Board({"1S1", "314", "567"}), false, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.board);
    Use(k.grid);
    const std::vector<Ref<TChip>> before = ChipsOnBoard();
    Ref<THint> hint = mainGame->FindHint();
    // The trial swaps gave every chip back to its cell.
    EXPECT_EQ(ChipsOnBoard(), before);
    CountChipsConsistently();
    ASSERT_EQ(hint != nullptr, k.found);
    if (!hint) continue;
    EXPECT_EQ(hint->tile1, Cell(k.r1, k.c1));
    EXPECT_EQ(hint->tile2, Cell(k.r2, k.c2));
  }
  // A chip on its way out is no partner for a swap.
  Use(Board({"121", "314", "567"}));
  Cell(0, 1)->chip->Destroy(0, 0, 1);
  EXPECT_EQ(mainGame->FindHint(), nullptr);
}

TEST_F(GameScreen, TheHintShowsAfterFiveStillSecondsAndASwapPutsItOff) {
  struct Case {
    const char* play;
    bool swap;
  };
  for (const Case& k : {Case{"left alone", false}, Case{"a swap that goes back", true}}) {
    SCOPED_TRACE(k.play);
    Use(AsideAMove(Board({"1234", "2115", "3456", "4567"})));
    if (k.swap) Click(Click(100, 0, 0), 0, 1);  // no match: the chips go back
    const int start = GetMillisecondClock();
    int swapAt = -1, shownAt = -1;
    bool shaking = false;
    Each([&](int) {
      if (swapAt < 0 && !mainGame->pairsList->IsEmpty()) swapAt = GetMillisecondClock();
      if (shownAt < 0 && mainGame->hint) {
        shownAt = GetMillisecondClock();
        Ref<THint> hint = mainGame->hint;
        shaking = hint->tile1->chip->startShake != 0 && hint->tile2->chip->startShake != 0;
      }
    });
    Play(600);
    const int from = k.swap ? swapAt : start;
    ASSERT_GE(from, 0);
    ASSERT_GE(shownAt, 0);
    EXPECT_GE(shownAt - from, 5000);
    EXPECT_LE(shownAt - from, 5000 + 32);
    EXPECT_TRUE(shaking);
  }
}

TEST_F(GameScreen, APressFadesTheHintOutItsChipsStopAndTheNextComesFiveSecondsLater) {
  Use(AsideAMove(Board({"1234", "2115", "3456", "4567"})));
  Ref<THint> first;
  int shownAt = -1, pressedAt = -1, goneAt = -1, goneClock = -1, nextClock = -1;
  bool stillShaking = true;
  Each([&](int) {
    if (!first && mainGame->hint) {
      first = mainGame->hint;
      shownAt = game.frame();
      // Off the board, once it is fully shown.
      game.onFrame(30, [] { test::pointAtCanvas(40, 400); });
      game.onFrame(31, [&] {
        pressedAt = game.frame();
        test::pressLeft();
      });
      game.onFrame(32, [] { test::releaseLeft(); });
    }
    if (first && goneAt < 0 && !mainGame->hint) {
      goneAt = game.frame();
      goneClock = GetMillisecondClock();
      // What the player no longer sees no longer shakes.
      stillShaking = first->tile1->chip->startShake != 0 || first->tile2->chip->startShake != 0;
    }
    if (goneAt >= 0 && nextClock < 0 && mainGame->hint) nextClock = GetMillisecondClock();
  });
  Play(900);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->a, 0);
  ASSERT_GE(pressedAt, shownAt);
  ASSERT_GE(goneAt, 0);
  EXPECT_GE(goneAt - pressedAt, 19);
  EXPECT_LE(goneAt - pressedAt, 22);
  EXPECT_FALSE(stillShaking);
  ASSERT_GE(nextClock, 0);
  EXPECT_GE(nextClock - goneClock, 5000);
  EXPECT_LE(nextClock - goneClock, 5000 + 32);
}

TEST_F(GameScreen, ABoardWithoutAMoveIsDealtAgainWithAMoveAndNoRunOfThree) {
  struct Case {
    const char* board;
    Grid grid;
  };
  const Case cases[] = {
      {"no swap lines up three", Board(kNoMoves)},
      {"only the special chip's swap would", Board({"1S1", "314", "567"})},
      {"only the chip under a chest would move", Board({"121", "314", "567"}, {"000", "010", "000"})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.board);
    Use(k.grid);
    std::vector<Ref<TChip>> flown;
    auto realFlight = boardJoins.FlyChipOut;
    boardJoins.FlyChipOut = [&](const Ref<TChip>& chip) {
      flown.push_back(chip);
      CallJoin(realFlight, chip);
    };
    const std::vector<Ref<TChip>> before = ChipsOnBoard();
    int shuffles = 0, shuffledAt = -1, dealtAt = -1, settledAt = -1, emptyCells = 0, dealtCells = 0;
    bool runAtRest = true, moveAtRest = false, specialDealt = false;
    int last = GAME_NORMAL;
    Each([&](int) {
      const int state = mainGame->state;
      if (state == GAME_SHUFFLE && last != GAME_SHUFFLE) {
        ++shuffles;
        if (shuffledAt < 0) {
          shuffledAt = game.frame();
          mainGame->EachCell([&](const Ref<TTile>& cell) { emptyCells += cell->chip ? 0 : 1; });
        }
      }
      if (last == GAME_SHUFFLE && state == GAME_NORMAL && dealtAt < 0) {
        dealtAt = game.frame();
        mainGame->EachCell([&](const Ref<TTile>& cell) {
          dealtCells += cell->chip ? 1 : 0;
          specialDealt = specialDealt || (cell->chip && cell->chip->isSpecialChip());
        });
      }
      if (dealtAt >= 0 && settledAt < 0 && state == GAME_NORMAL && AllStill()) {
        settledAt = game.frame();
        runAtRest = AnyRunOfThree();
        moveAtRest = mainGame->FindHint() != nullptr;
      }
      last = state;
    });
    Play(300);
    boardJoins.FlyChipOut = realFlight;
    // At once, every chip flies off: the special chip and the chest's chip too.
    ASSERT_GE(shuffledAt, 0);
    EXPECT_LE(shuffledAt - playFrom, 2);
    EXPECT_EQ(emptyCells, 9);
    EXPECT_EQ(flown, before);
    // Two seconds later every cell is dealt a chip of the level's kinds.
    ASSERT_GE(dealtAt, 0);
    EXPECT_GE(dealtAt - shuffledAt, 2000 / 16);
    EXPECT_LE(dealtAt - shuffledAt, 2000 / 16 + 2);
    EXPECT_EQ(dealtCells, 9);
    EXPECT_FALSE(specialDealt);
    EXPECT_EQ(Cell(1, 1)->chest, k.grid.chests.empty() ? 0 : 1);
    // Once the new chips have dropped in, the board holds a move and nothing to score.
    ASSERT_GE(settledAt, 0);
    EXPECT_FALSE(runAtRest);
    EXPECT_TRUE(moveAtRest);
    EXPECT_EQ(shuffles, 1);
    EXPECT_EQ(mainGame->level->score, 0);
  }
}

// A board that opens without a move is dealt again at once, under the opening's captions:
// its "no more moves" waits until "go" has gone.
TEST_F(GameScreen, TheNoMovesCaptionOfAnOpeningBoardWaitsForGoToGo) {
  Use(Board(kNoMoves));
  auto inView = [](int kind) {
    for (const Ref<TCaption>& c : *captionList)
      if (c->n == kind && GetMillisecondClock() >= c->startTime && c->a > 0) return true;
    return false;
  };
  int goSeen = 0, noMovesSeen = 0, together = 0, noMovesAfterGo = -1, goGone = -1;
  Each([&](int) {
    const bool go = inView(CAPTION_GO) || inView(CAPTION_GET_READY), noMoves = inView(CAPTION_NO_MOVES);
    goSeen += go;
    noMovesSeen += noMoves;
    together += go && noMoves;
    if (goSeen > 0 && !go && goGone < 0) goGone = game.frame();
    if (noMoves && noMovesAfterGo < 0) noMovesAfterGo = game.frame();
  });
  // The board is dealt in the first frames of play, while "go" still shows.
  int shuffledAt = -1;
  At(1, [&] { shuffledAt = mainGame->state == GAME_SHUFFLE ? game.frame() : -1; });
  Play(400);
  EXPECT_GE(shuffledAt, 0);
  EXPECT_GT(goSeen, 0);
  EXPECT_GT(noMovesSeen, 0) << "the board was dealt again without a word";
  EXPECT_EQ(together, 0);
  EXPECT_GE(noMovesAfterGo, goGone);
}

TEST_F(GameScreen, TheChipsOfTheLastMatchClearTheirCellsBeforeTheBoardIsDealtAgain) {
  // The swap lines up three 2s on the layered cell (1, 2); what is left holds no move.
  Use({{"112", "112"}, {"342", "223"}});
  int shuffledAt = -1;
  Each([&](int) {
    if (shuffledAt < 0 && mainGame->state == GAME_SHUFFLE) shuffledAt = game.frame();
  });
  Click(Click(3, 0, 2), 1, 2);
  Play(100);
  EXPECT_EQ(mainGame->level->score, 15);
  EXPECT_EQ(Cell(1, 2)->id, TILE_PLAIN);
  EXPECT_GT(shuffledAt - playFrom, 6 + 20);  // not before the swap's match has played
}

TEST_F(GameScreen, TheShuffleOfThePowerUpLeavesTheChestsChipsWhereTheyAre) {
  Use(AsideAMove(Board({"121", "314", "567"}, {"000", "010", "000"})));
  Ref<TChip> underChest = Cell(1, 1)->chip;
  int shuffled = 0, flownCells = 0, dealt = 0;
  At(3, [&] {
    shuffled = mainGame->Shuffle2(0);
    EXPECT_EQ(mainGame->state, GAME_SHUFFLE2);
    mainGame->EachCell([&](const Ref<TTile>& cell) { flownCells += cell->id != TILE_HOLE && !cell->chip ? 1 : 0; });
  });
  At(3 + 2000 / 16 + 3, [&] {
    EXPECT_EQ(mainGame->state, GAME_NORMAL);
    mainGame->EachCell([&](const Ref<TTile>& cell) { dealt += cell->id != TILE_HOLE && cell->chip ? 1 : 0; });
  });
  Play(3 + 2000 / 16 + 4);
  EXPECT_EQ(shuffled, 1);
  EXPECT_EQ(flownCells, 9 + 12 - 1);
  EXPECT_EQ(dealt, 9 + 12);
  EXPECT_EQ(Cell(1, 1)->chip, underChest);
}

TEST_F(GameScreen, WithoutAChipKindTheBoardIsNeverEmptiedByAShuffle) {
  // A stuck board stays as it is, whether the no-moves test or the developer's key asks.
  Grid stuck = Board(kNoMoves);
  stuck.available = "";
  Use(stuck);
  const std::vector<Ref<TChip>> before = ChipsOnBoard();
  EXPECT_EQ(mainGame->Shuffle(1), 0);
  bool shuffled = false;
  Each([&](int) { shuffled = shuffled || mainGame->state == GAME_SHUFFLE; });
  Play(120);
  EXPECT_FALSE(shuffled);
  EXPECT_EQ(ChipsOnBoard(), before);
  CountChipsConsistently();

  // Kinds gone while the chips are off the board: the cells stay empty, play goes on.
  Use(Board(kNoMoves));
  bool emptiedKinds = false;
  Each([&](int) {
    if (mainGame->state == GAME_SHUFFLE && !emptiedKinds) {
      mainGame->level->availableChips->Clear();
      emptiedKinds = true;
    }
  });
  Play(2000 / 16 + 60);
  EXPECT_TRUE(emptiedKinds);
  EXPECT_EQ(mainGame->state, GAME_NORMAL);
  EXPECT_EQ(CountChipsConsistently(), 0);
}

TEST_F(GameScreen, TheCellsStillToClearLightUpThreeTimesEveryFifteenSeconds) {
  Use(AsideAMove(Board({"1234", "2115", "3456", "4567"})));
  const int start = GetMillisecondClock();
  std::vector<int> rises;  // when each pulse began, from the level's start
  float peak = 0, before = 0;
  Each([&](int) {
    const float glow = mainGame->level->lightUp;
    if (before == 0 && glow > 0) rises.push_back(GetMillisecondClock() - start);
    if (glow > peak) peak = glow;
    before = glow;
  });
  Play(27000 / 16);
  ASSERT_EQ(rises.size(), 6u);
  for (size_t i = 0; i < rises.size(); ++i) {
    SCOPED_TRACE(i);
    const int wave = i < 3 ? 10000 : 25000;
    // Each pulse rises for 500 ms and falls as long.
    const int expected = wave + static_cast<int>(i % 3) * 1000;
    EXPECT_GE(rises[i], expected);
    EXPECT_LE(rises[i], expected + 64 * static_cast<int>(i % 3 + 1));
  }
  EXPECT_NEAR(peak, 0.75f, 0.05f);
}

}  // namespace
}  // namespace game_test
