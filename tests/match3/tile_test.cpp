// Cells: the fall and slide decisions on small boards, the grid's questions, hits on
// chests, chains and layers, the delayed bomb and line hits and the small bomb.
#include "board_fixture.h"
#include "platform/clock.h"

namespace board_test {
namespace {

class Cells : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    boardJoins.FlyChipOut = [this](const Ref<TChip>&) { ++flownOut; };
  }
  int flownOut = 0;
};

TEST_F(Cells, FallAndSlideDecisions) {
  struct Row {
    const char* what;
    std::vector<std::string> kinds, chips, chains, chests;
    int r, c;
    int fall, left, right;
    int leaves = 0;  // the chip flew off the board
  };
  const std::vector<Row> rows = {
      {"free cell below", {"1", "1"}, {"1", "."}, {}, {}, 0, 0, 1, 0, 0},
      {"hole below", {"1", "0"}, {"1", "."}, {}, {}, 0, 0, 0, 0, 0},
      {"bottom row", {"1"}, {"1"}, {}, {}, 0, 0, 0, 0, 0},
      {"chip below", {"1", "1"}, {"1", "2"}, {}, {}, 0, 0, 0, 0, 0},
      {"chest on the chip", {"1", "1"}, {"1", "."}, {}, {"1", "0"}, 0, 0, 0, 0, 0},
      {"chain on the chip", {"1", "1"}, {"1", "."}, {"1", "0"}, {}, 0, 0, 0, 0, 0},
      {"target column open to the top", {"11", "11"}, {"1.", "2."}, {}, {}, 0, 0, 0, 0, 0},
      {"target column under a hole", {"10", "11"}, {"1.", "2."}, {}, {}, 0, 0, 0, 0, 1},
      {"target column under a hole, leftward", {"01", "11"}, {".1", ".2"}, {}, {}, 0, 1, 0, 1, 0},
      {"target column under a chest", {"11", "11"}, {"1.", "2."}, {}, {"01", "00"}, 0, 0, 0, 0, 1},
      {"target column under a chain", {"11", "11"}, {"1.", "2."}, {"01", "00"}, {}, 0, 0, 0, 0, 1},
      {"a chip above the target falls first", {"11", "11", "11"}, {".3", "1.", "2."}, {}, {}, 1, 0, 0, 0, 0},
      {"target taken", {"10", "11"}, {"1.", "22"}, {}, {}, 0, 0, 0, 0, 0},
      {"target is a hole", {"10", "10"}, {"1.", "2."}, {}, {}, 0, 0, 0, 0, 0},
      {"chained chip never slides", {"10", "11"}, {"1.", "2."}, {"00", "00"}, {}, 0, 0, 0, 0, 1},
      {"special chip over a hole leaves", {"1", "0"}, {"S", "."}, {}, {}, 0, 0, 0, 0, 0, 1},
      {"special chip on the bottom row leaves", {"1"}, {"S"}, {}, {}, 0, 0, 0, 0, 0, 1},
      {"chained special chip stays", {"1", "0"}, {"S", "."}, {"1", "0"}, {}, 0, 0, 0, 0, 0, 0},
      {"special chip with room below falls", {"1", "1"}, {"S", "."}, {}, {}, 0, 0, 1, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The board walk's own checks, with the cell's level in hand or another one (then
    // they take the cell's own way), answer the same on the same board.
    for (bool ownLevel : {true, false}) {
      SCOPED_TRACE(ownLevel ? "the walk's checks" : "the walk's checks, another level in hand");
      flownOut = 0;
      Ref<TLevel> board = Board(row.kinds, row.chips, row.chains, row.chests);
      Ref<TLevel> held = ownLevel ? board : Board(row.kinds, row.chips, row.chains, row.chests);
      Ref<TTile> cell = board->TileAt(row.r, row.c);
      EXPECT_EQ(cell->CheckFallIn(held, cell), row.fall);
      EXPECT_EQ(flownOut, row.leaves);
      if (row.leaves) continue;
      EXPECT_EQ(cell->CheckFallSideIn(held, cell, -1), row.left);
      EXPECT_EQ(cell->CheckFallSideIn(held, cell, 1), row.right);
    }
    flownOut = 0;
    Ref<TLevel> level = Board(row.kinds, row.chips, row.chains, row.chests);
    Ref<TTile> cell = level->TileAt(row.r, row.c);
    ASSERT_TRUE(cell->chip);
    EXPECT_EQ(cell->CheckFall(0), row.fall);
    EXPECT_EQ(flownOut, row.leaves);
    if (row.leaves) {
      EXPECT_EQ(cell->chip, nullptr);
      continue;
    }
    EXPECT_EQ(cell->CheckFallLeft(), row.left);
    EXPECT_EQ(cell->CheckFallRight(), row.right);
    EXPECT_EQ(cell->CheckIfCanFall(), row.fall || row.left || row.right ? 1 : 0);
    cell->chip->state = CHIP_FALLING;  // a moving chip is never asked to go on
    EXPECT_EQ(cell->CheckIfCanFall(), 0);
  }
}

TEST_F(Cells, GridQuestions) {
  // Column 0 open to the top, column 1 under a hole, column 2 a chip then a chain, column 3 a chest.
  Ref<TLevel> level = Board({"1011", "1111", "1111"}, {"..2.", "....", "...."}, {"0000", "0010", "0000"},
                            {"0001", "0000", "0000"});
  struct Ask {
    int r, c, noTile, columnFreeUp;
  };
  const std::vector<Ask> asks = {
      {2, 0, 0, 0}, {1, 1, 0, 1}, {0, 1, 1, 1}, {2, 2, 0, 1}, {0, 2, 0, 0},
      {2, 3, 0, 1}, {3, 0, 1, 1}, {-1, 0, 1, 0}, {0, 4, 1, 1}, {0, -1, 1, 1},
  };
  for (const Ask& a : asks) {
    EXPECT_EQ(level->NoTile(a.r, a.c), a.noTile) << a.r << "," << a.c;
    EXPECT_EQ(level->ColumnFreeUp(a.r, a.c), a.columnFreeUp) << a.r << "," << a.c;
  }
  EXPECT_EQ(level->TileAt(0, 1)->isFree(), 0);  // a hole holds nothing
  EXPECT_EQ(level->TileAt(0, 0)->isFree(), 1);
  EXPECT_EQ(level->TileAt(0, 2)->isFree(), 0);
}

TEST_F(Cells, HitsBreakChestsThenChainsThenLayers) {
  // The middle cell: kind 3 with a two-link chain; chests above and to the right of it.
  Ref<TLevel> level = Board({"111", "131", "111"}, {"...", ".1.", "..."}, {"000", "020", "000"},
                            {"010", "001", "000"});
  Ref<TTile> mid = level->TileAt(1, 1);
  struct Step {
    int kind, chain, chestsLeft, pieces;
  };
  // Each hit: the neighbours' chests first (the cell itself has none), then a link, then a layer.
  const std::vector<Step> steps = {{3, 1, 0, 10}, {3, 0, 0, 5}, {2, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
  for (size_t i = 0; i < steps.size(); ++i) {
    ClearParticles();
    mid->MatchTile();
    int chests = 0;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) chests += level->TileAt(r, c)->chest != 0;
    EXPECT_EQ(mid->id, steps[i].kind) << "hit " << i;
    EXPECT_EQ(mid->chain, steps[i].chain) << "hit " << i;
    EXPECT_EQ(chests, steps[i].chestsLeft) << "hit " << i;
    if (i != 0) {
      EXPECT_EQ(particleList->Count(), steps[i].pieces) << "hit " << i;
    }
  }
  EXPECT_EQ(mid->TileDestroying, 1);
  EXPECT_EQ(game->chestMatches, 0);  // the broken chests covered empty cells

  // A cell with its own chest: only the chest goes, and its freed chip may complete a run.
  Ref<TLevel> covered = Board({"3"}, {"1"}, {"2"}, {"1"});
  covered->TileAt(0, 0)->MatchTile();
  EXPECT_EQ(covered->TileAt(0, 0)->chest, 0);
  EXPECT_EQ(covered->TileAt(0, 0)->chain, 2);
  EXPECT_EQ(covered->TileAt(0, 0)->id, 3);
  EXPECT_EQ(game->chestMatches, 1);
}

TEST_F(Cells, CheckMatchOnAnEmptyCellFindsNothing) {
  Ref<TLevel> level = Board({"11"}, {"1."});
  game->match = NewList<TChip>();
  for (int i = 0; i < 3; ++i) game->match->AddLast(NewChipById(1));
  EXPECT_EQ(level->TileAt(0, 1)->CheckMatch(0), 0);
  EXPECT_EQ(game->matchesAsked, 0);
  EXPECT_EQ(level->TileAt(0, 0)->CheckMatch(0), 1);
  mainGameLink = nullptr;  // no game screen: no match
  EXPECT_EQ(level->TileAt(0, 0)->CheckMatch(0), 0);
}

TEST_F(Cells, BombAndLineHitsWaitTheirDelayAndBombsPauseTwoFrames) {
  Ref<TLevel> level = Board({"11"}, {"12"});
  Ref<TTile> cell = level->TileAt(0, 0);
  cell->BombMe(100, 8);
  cell->BombMe(0, 2);  // refused: the last bomb is too recent
  EXPECT_EQ(cell->DestroyChipType, 8);
  seam::AdvanceClock(100);
  cell->update();
  EXPECT_EQ(cell->chip->state, CHIP_IDLE);
  seam::AdvanceClock(1);
  cell->update();
  EXPECT_EQ(cell->chip->state, CHIP_DESTROY);
  EXPECT_EQ(cell->chip->destroyType, 8);
  EXPECT_EQ(cell->bombTime, 0);
  cell->justBombed = 0;
  cell->BombMe(0, 9);
  EXPECT_EQ(cell->DestroyChipType, 9);

  Ref<TTile> other = level->TileAt(0, 1);
  other->LineMe(50);
  other->PutChip(nullptr);  // the chip left before the hit
  seam::AdvanceClock(51);
  other->update();
  EXPECT_EQ(other->lineTime, 0);
}

TEST_F(Cells, SmallBombHitsTheCellsAroundWithoutCollecting) {
  Ref<TLevel> level = Board({"111", "101", "111"}, {"123", "1.2", "..3"});
  level->TileAt(0, 0)->BombMeSmall();
  int hit = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      Ref<TChip> chip = level->TileAt(r, c)->chip;
      if (!chip || chip->state != CHIP_DESTROY) continue;
      ++hit;
      EXPECT_EQ(chip->destroyType, 14);
      EXPECT_EQ(chip->noCollectAtDistroy, 1);
    }
  EXPECT_EQ(hit, 3);  // (0,0), (0,1), (1,0); nothing off the board
}

TEST_F(Cells, HoverFadesOverAboutFortyFramesAndAHoleNeverAnswers) {
  Ref<TLevel> level = Board({"10"}, {".."});
  Ref<TTile> cell = level->TileAt(0, 0);
  cell->overAlpha = 1;
  int frames = 0;
  while (cell->overAlpha > 0 && frames < 100) {
    cell->update();
    ++frames;
  }
  EXPECT_NEAR(frames, 40, 1);
  EXPECT_EQ(level->TileAt(0, 1)->update(), 0);
}

}  // namespace
}  // namespace board_test
