// A chip's destruction: every style runs to its end and delivers the chip's resource or
// power-up charge exactly once (or never), chained and power-up chips, refused and
// delayed requests, and a chip that leaves its cell while its own step runs.
#include "board_fixture.h"

namespace board_test {
namespace {

class Destruction : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    boardJoins.CreateResourceFlyer = [this](const Ref<TChip>& chip, int, int) {
      ++flyers;
      flyerRes = chip->res;
    };
    boardJoins.SendChipToPowerUp = [this](int slot, const Ref<TChip>&, int, int, int x2, int, int mx, int my, int) {
      ++slotFlights;
      lastSlot = slot;
      slotX = x2;
      controlX = mx;
      controlY = my;
    };
    boardJoins.CreateDebris = [this](const Ref<TChip>&, int, int, int) { ++debris; };
  }
  // Updates the cell's chip until it leaves the cell; the frames it took (-1: never).
  static int RunOut(const Ref<TTile>& cell, const Ref<TChip>& chip) {
    for (int frame = 1; frame <= 200; ++frame) {
      chip->update();
      if (cell->chip != chip) return frame;
      cell->_drawChip();
    }
    return -1;
  }
  int flyers = 0, flyerRes = -9, slotFlights = 0, lastSlot = -1, slotX = 0, controlX = 0, controlY = 0, debris = 0;
};

TEST_F(Destruction, EveryStyleEndsAndDeliversAtMostOnce) {
  struct Row {
    int style;
    int frames;
    bool collects;  // the style ends by collecting
  };
  const std::vector<Row> styles = {
      {0, 20, true},  {1, 1, false},   {2, 25, true},   {3, 20, true},   {4, 20, false},  {5, 20, false},
      {6, 25, false}, {7, 25, false},  {8, 25, false},  {9, 20, false},  {10, 20, false}, {11, 25, false},
      {12, 25, false}, {13, 25, false}, {14, 20, true}, {99, 20, true},
  };
  struct Chip {
    const char* what;
    int res, noCollect, freeSlot;
    int flyers, slotFlights;  // when the style collects
  };
  const std::vector<Chip> chips = {
      {"resource", 2, 0, -1, 1, 0},
      {"no resource, a slot free", -1, 0, 4, 0, 1},
      {"no resource, every slot full", -1, 0, -1, 0, 0},
      {"no-collect flag", 1, 1, 4, 0, 0},
  };
  for (const Chip& kind : chips)
    for (const Row& row : styles) {
      SCOPED_TRACE(std::string(kind.what) + ", style " + std::to_string(row.style));
      flyers = slotFlights = debris = 0;
      game->freeSlot = kind.freeSlot;
      Ref<TLevel> level = Board({"1"}, {"."});
      Ref<TTile> cell = level->TileAt(0, 0);
      Ref<TChip> chip = Kind(7, kind.res)->Copy();
      cell->PutChip(chip);
      chip->Destroy(0, row.style, kind.noCollect);
      EXPECT_EQ(RunOut(cell, chip), row.frames);
      for (int i = 0; i < 10; ++i) chip->update();  // someone still holding it updates on
      EXPECT_EQ(flyers, row.collects ? kind.flyers : 0);
      EXPECT_EQ(slotFlights, row.collects ? kind.slotFlights : 0);
      EXPECT_EQ(debris, row.style == 1 ? 1 : 0);
      if (flyers) {
        EXPECT_EQ(flyerRes, kind.res);
      }
      if (slotFlights) {
        EXPECT_EQ(lastSlot, 4);
      }
      EXPECT_EQ(chip->tile.lock(), nullptr);
      EXPECT_EQ(cell->id, 1);
    }
}

TEST_F(Destruction, FirstFrameHitsTheCellAndBurstsJoinTheParticles) {
  Ref<TLevel> level = Board({"3", "1"}, {"1", "."}, {}, {"0", "1"});
  Ref<TTile> cell = level->TileAt(0, 0);
  cell->chip->Destroy(0, 8, 0);
  cell->_drawChip();  // the drawing places the chip on the canvas
  cell->chip->update();
  EXPECT_EQ(cell->id, 2);                   // a layer went
  EXPECT_EQ(level->TileAt(1, 0)->chest, 0);  // the chest below broke
  EXPECT_EQ(particleList->Count(), 4 + 50);  // its splinters and the first boom burst
}

TEST_F(Destruction, ChainedChipSurvivesAHitPerLink) {
  Ref<TLevel> level = Board({"2"}, {"1"}, {"2"});
  Ref<TTile> cell = level->TileAt(0, 0);
  Ref<TChip> chip = cell->chip;
  for (int links = 1; links >= 0; --links) {
    cell->BombMe(0, 2);
    cell->justBombed = 0;
    seam::AdvanceClock(1);
    cell->update();
    chip->update();
    EXPECT_EQ(chip->state, CHIP_IDLE);
    EXPECT_EQ(cell->chain, links);
    EXPECT_EQ(cell->chip, chip);
    EXPECT_EQ(cell->bombTime, 0);
  }
  EXPECT_EQ(cell->id, 2);
  chip->Destroy(0, 0, 0);
  EXPECT_GT(RunOut(cell, chip), 0);
  EXPECT_EQ(cell->id, 1);
  EXPECT_EQ(flyers, 0);  // the kinds made by Board have no resource
}

TEST_F(Destruction, PowerUpChipFiresInsteadWithoutHittingItsCell) {
  Ref<TLevel> level = Board({"3"}, {"P"});
  Ref<TTile> cell = level->TileAt(0, 0);
  Ref<TChip> chip = cell->chip;
  game->freeSlot = 0;
  chip->Destroy(0, 0, 0);
  chip->update();
  EXPECT_EQ(game->fired, 1);
  EXPECT_EQ(cell->chip, nullptr);
  EXPECT_EQ(cell->id, 3);
  chip->update();
  EXPECT_EQ(game->fired, 1);
  EXPECT_EQ(slotFlights + flyers, 0);
}

TEST_F(Destruction, RefusedAndDelayedRequests) {
  Ref<TLevel> level = Board({"1", "1"}, {"S", "1"});
  Ref<TChip> special = level->TileAt(0, 0)->chip;
  special->Destroy(0, 0, 0);
  EXPECT_EQ(special->state, CHIP_IDLE);

  Ref<TChip> chip = level->TileAt(1, 0)->chip;
  chip->vy = -20;
  chip->Destroy(500, 9, 1);
  chip->Destroy(0, 0, 0);  // the first request stands
  EXPECT_EQ(chip->destroyType, 9);
  EXPECT_EQ(chip->noCollectAtDistroy, 1);
  for (int i = 0; i < 5; ++i) chip->update();
  EXPECT_EQ(chip->vy, -20);  // nothing moves before the delay
  EXPECT_EQ(chip->destrPer, 0);
  seam::AdvanceClock(500);
  chip->update();
  EXPECT_GT(chip->destrPer, 0);
}

TEST_F(Destruction, SlotFlightCurvesOnTheChipsSideAndAChosenSlotIsKept) {
  for (int column : {0, 9}) {
    slotFlights = 0;
    Ref<TLevel> level = Board({"1111111111"}, {".........."});
    Ref<TTile> cell = level->TileAt(0, column);
    Ref<TChip> chip = Kind(60, -1)->Copy();
    cell->PutChip(chip);
    chip->iAmFlyingToPowerUp = 3;  // chosen before: the bar is not asked again
    game->freeSlot = -1;
    chip->Destroy(0, 0, 0);
    RunOut(cell, chip);
    ASSERT_EQ(slotFlights, 1);
    EXPECT_EQ(lastSlot, 3);
    EXPECT_EQ(slotX, 357);
    EXPECT_EQ(controlX, cell->drawX < 512 ? 157 : 557) << cell->drawX;
    EXPECT_EQ(controlY, 858);
  }
}

TEST_F(Destruction, ChipHeldOnlyByItsCellOutlivesTheStepThatRemovesIt) {
  Ref<TLevel> level = Board({"1"}, {"1"});
  Ref<TTile> cell = level->TileAt(0, 0);
  TChip* chip = cell->chip.get();  // the cell is its only owner
  chip->Destroy(0, 1, 0);
  chip->update();  // debris: the chip leaves its cell in its own step
  EXPECT_EQ(cell->chip, nullptr);

  Ref<TLevel> other = Board({"1"}, {"1"});
  Ref<TTile> held = other->TileAt(0, 0);
  Ref<TChip> old = held->chip;
  Ref<TChip> next = NewChipById(2);
  held->PutChip(next);
  old->KILL();  // the cell holds another chip now: it keeps it
  EXPECT_EQ(held->chip, next);
}

}  // namespace
}  // namespace board_test
