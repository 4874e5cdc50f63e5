// Tile ghosts and flying chests on the virtual clock: the fly-in that ends before the
// level begins, with every cell hidden until its ghost lands; the fly-out that leaves
// its cells hidden; what a ghost draws; the centre cell's defined direction; ghosts
// leaving mid-walk; the cell and its ghost freed together; the thrown chest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/delta_time.h"
#include "effects/easing.h"
#include "effects/effect_lists.h"
#include "effects/fantoms.h"
#include "match3/board_joins.h"
#include "match3/chip.h"
#include "match3/level.h"
#include "match3/tile.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/seams.h"
#include "effects/effect_clock.h"
#include "support/game/game_fixture.h"

namespace {

class FantomTest : public test::EffectClockTest {
 protected:
  void SetUp() override {
    EffectClockTest::SetUp();
    for (Ref<TImage>& image : tileImages) image = Picture();
    for (Ref<TImage>& image : chainImages) image = Picture();
    chestImage = Picture();
  }
  // A grid of cells, their kinds taking turns from hole to the second layer.
  static std::vector<Ref<TTile>> Cells(int rows, int cols) {
    std::vector<Ref<TTile>> cells;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        Ref<TTile> t = CreateTile((r + c) % 4);
        t->r = r;
        t->c = c;
        t->drawX = 300 + 48 * c;
        t->drawY = 200 + 48 * r;
        cells.push_back(t);
      }
    return cells;
  }
  // One frame of the game screen: its update moves the ghosts, its drawing draws them.
  std::vector<seam::DrawRecord> Frame() {
    seam::AdvanceClock(kFrameMs);
    UpdateFantoms();
    const size_t before = seam::CurrentFrameLog().size();
    DrawFantoms();
    const auto& log = seam::CurrentFrameLog();
    return std::vector<seam::DrawRecord>(log.begin() + static_cast<long>(before), log.end());
  }
};

TEST_F(FantomTest, EveryCellFliesInBeforeTheLevelBeginsHiddenUntilItsGhostLands) {
  std::vector<Ref<TTile>> cells = Cells(5, 6);
  int latest = 0;
  for (const Ref<TTile>& t : cells) {
    const int delay = RandomInt(0, 1000) + 500;
    latest = std::max(latest, delay);
    Ref<TFantom> f = CreateFantomIn(t, delay);
    EXPECT_EQ(t->_fantom, f);
    EXPECT_EQ(f->x1, 536);
    EXPECT_EQ(f->y1, 420);
    EXPECT_EQ(f->x2, t->drawX);
    EXPECT_EQ(f->mx, (536 + t->drawX) / 2.0f);
  }
  EXPECT_EQ(FantomsFinished(), 0);
  EXPECT_TRUE(Frame().empty()) << "none shows before its delay";

  int frames = 1;
  std::vector<float> per(cells.size());
  while (!fantomList->IsEmpty() && frames < 200) {
    for (size_t i = 0; i < cells.size(); ++i) per[i] = cells[i]->_fantom ? cells[i]->_fantom->per : 1;
    Frame();
    ++frames;
    const int now = kStart + frames * kFrameMs;
    for (size_t i = 0; i < cells.size(); ++i) {
      Ref<TFantom> f = cells[i]->_fantom;
      if (!f) continue;  // landed: the cell draws itself again
      // Not one ghost skipped while others left the list in the same walk.
      if (now >= f->time) {
        EXPECT_GT(f->per, per[i]) << i;
      } else {
        EXPECT_EQ(f->per, 0) << i;
      }
    }
  }
  EXPECT_TRUE(fantomList->IsEmpty());
  for (const Ref<TTile>& t : cells) EXPECT_FALSE(t->_fantom);
  // The last one landed twenty frames after the longest delay, not later.
  const int lastStart = (latest + kFrameMs - 1) / kFrameMs;
  EXPECT_LE(frames, lastStart + 20);
  EXPECT_GE(frames, lastStart + 19);
  EXPECT_EQ(FantomsFinished(), 1);
}

TEST_F(FantomTest, AFlyInGrowsAndTurnsOnAStraightLineAndDrawsItsCellsLayersInOrder) {
  Ref<TTile> t = CreateTile(TILE_PLAIN);
  t->drawX = 136;
  t->drawY = 220;
  t->chip = NewInstance<TChip>();
  t->chip->img = Picture();
  t->chest = 1;
  t->chain = 2;
  Ref<TFantom> f = CreateFantomIn(t, 0);
  for (int i = 0; i < 10; ++i) Frame();
  std::vector<seam::DrawRecord> drawn = Frame();
  EXPECT_FLOAT_EQ(f->per, 0.55f);
  EXPECT_FLOAT_EQ(f->x, 536 - 400 * 0.5f) << "drawn where it was before this step";
  EXPECT_FLOAT_EQ(f->y, 420 - 200 * 0.5f);
  EXPECT_FLOAT_EQ(f->scale, SinDeg(90 * 0.55));
  EXPECT_FLOAT_EQ(f->rotation, 360 * SinDeg(90 * 0.55));
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[0].image, tileImages[0].get());
  EXPECT_FLOAT_EQ(drawn[0].alpha, f->alpha / 2) << "a plain cell at half the alpha";
  EXPECT_EQ(drawn[1].image, t->chip->img.get());
  EXPECT_FLOAT_EQ(drawn[1].alpha, f->alpha);
  EXPECT_EQ(drawn[2].image, chestImage.get());
  EXPECT_EQ(drawn[3].image, chainImages[1].get());
  EXPECT_FLOAT_EQ(drawn[3].scaleX, f->scale);
  EXPECT_FLOAT_EQ(drawn[3].rotation, f->rotation);

  // A hole has its ghost too, which draws no cell picture, only what the hole holds.
  fantomList->Clear();
  Ref<TTile> hole = CreateTile(TILE_HOLE);
  hole->chest = 1;
  CreateFantomIn(hole, 0);
  drawn = Frame();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].image, chestImage.get());
}

TEST_F(FantomTest, TheWinsFlyOutLeavesEveryCellHiddenAndFinishesAfterTheLastDelay) {
  std::vector<Ref<TTile>> cells = Cells(3, 3);
  Ref<TTile> hole = cells[0];
  ASSERT_EQ(hole->id, TILE_HOLE);
  hole->chest = 1;
  for (const Ref<TTile>& t : cells) CreateFantomOut(t, 0);
  Ref<TFantom> waiting = CreateFantomOut(cells[4], 2500);
  // A fly-out ghost draws its cell in place while it waits.
  std::vector<seam::DrawRecord> drawn = Frame();
  int atCell = 0;
  for (const seam::DrawRecord& r : drawn)
    if (r.x == cells[4]->drawX && r.y == cells[4]->drawY) ++atCell;
  EXPECT_GE(atCell, 1);
  // The hole's ghost draws only its chest.
  int holeDrawn = 0;
  for (const seam::DrawRecord& r : drawn)
    if (r.image != chestImage.get() && r.x == hole->_fantom->x && r.y == hole->_fantom->y) ++holeDrawn;
  EXPECT_EQ(holeDrawn, 0);

  int frames = 1;
  while (!fantomList->IsEmpty() && frames < 400) {
    EXPECT_EQ(FantomsFinished(), 0);
    Frame();
    ++frames;
  }
  EXPECT_EQ(FantomsFinished(), 1);
  EXPECT_EQ(frames, 2500 / kFrameMs + 100);
  EXPECT_FLOAT_EQ(waiting->ady, 150);
  EXPECT_FLOAT_EQ(waiting->alpha, 0);
  for (const Ref<TTile>& t : cells) EXPECT_TRUE(t->_fantom) << "a flown-out cell stays hidden";
}

TEST_F(FantomTest, ACellOnTheCentreFliesOutInADefinedDirection) {
  struct Case {
    int x, y;
    float endX, endY;
  };
  const Case cases[] = {{536, 420, 1072, 420},  // on the centre: direction 0
                        {0, 420, 1072, 420},
                        {1072, 420, 0, 420},
                        {536, 0, 536, 840}};
  for (const Case& c : cases) {
    Ref<TTile> t = CreateTile(TILE_PLAIN);
    t->drawX = c.x;
    t->drawY = c.y;
    Ref<TFantom> f = CreateFantomOut(t, 0);
    EXPECT_NEAR(f->x2, c.endX, 1e-3) << c.x << "," << c.y;
    EXPECT_NEAR(f->y2, c.endY, 1e-3) << c.x << "," << c.y;
    const float midX = (f->x1 + f->x2) / 2, midY = (f->y1 + f->y2) / 2;
    const float off = std::abs(f->mx - midX) + std::abs(f->my - midY);
    EXPECT_GT(off, 0);
    EXPECT_LE(std::abs(f->mx - midX), 100);
    EXPECT_LE(std::abs(f->my - midY), 100);
    Ref<TFantom> s = CreateFantomType2(t, 0);
    if (c.x == 536 && c.y == 420) {
      EXPECT_EQ(s->baseRot, 0);
      EXPECT_EQ(s->baseOdl, 0);
    }
  }
  // The spiral turns half a circle and closes in on the centre, shrinking.
  Ref<TTile> t = CreateTile(TILE_PLAIN);
  t->drawX = 636;
  t->drawY = 420;
  fantomList->Clear();
  Ref<TFantom> s = CreateFantomType2(t, 0);
  EXPECT_FLOAT_EQ(s->baseOdl, 100);
  for (int i = 0; i < 101 && fantomList->Count(); ++i) Frame();
  EXPECT_TRUE(fantomList->IsEmpty());
  EXPECT_NEAR(s->oRot, 180, 1e-3);
  EXPECT_NEAR(s->oOdl, 0, 1e-3);
  EXPECT_TRUE(t->_fantom) << "the spiral also leaves its cell hidden";
}

// The cell holds its ghost and the ghost only a back link: with the level and the list
// gone, both are freed (the leak check at exit would fail on a cycle too).
TEST_F(FantomTest, ACellAndItsGhostAreFreedTogether) {
  WeakRef<TTile> cell;
  WeakRef<TFantom> in, out;
  {
    Ref<TLevel> level = NewInstance<TLevel>();
    level->rows = level->cols = 1;
    level->tile = {{CreateTile(TILE_PLAIN)}};
    cell = level->tile[0][0];
    out = CreateFantomOut(level->tile[0][0], 0);
    in = CreateFantomIn(CreateTile(TILE_PLAIN), 100000);
    fantomList = NewList<TFantom>();
  }
  EXPECT_TRUE(cell.expired());
  EXPECT_TRUE(out.expired());
  EXPECT_TRUE(in.expired());

  // A ghost whose cell has gone draws nothing and still finishes its flight.
  Ref<TFantom> orphan = CreateFantomIn(CreateTile(TILE_PLAIN), 0);
  EXPECT_TRUE(orphan->tile.expired());
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(Frame().empty());
  EXPECT_TRUE(fantomList->IsEmpty());
}

TEST_F(FantomTest, AThrownChestRisesFallsTurningAndLeavesBelowTheScreen) {
  Ref<TFlyingChest> c = CreateFlyingChest(500, 600);
  EXPECT_EQ(c->vy, -5);
  EXPECT_TRUE(std::abs(c->vx) >= 1 && std::abs(c->vx) <= 2);
  Ref<TFlyingChest> other = CreateFlyingChest(100, 300);
  int frames = 0;
  float lowest = c->y;
  while (flyingChestList->Contains(c) && frames < 300) {
    const size_t before = seam::CurrentFrameLog().size();
    UpdateDrawFlyingChests();
    ++frames;
    lowest = std::min(lowest, c->y);
    const auto& log = seam::CurrentFrameLog();
    ASSERT_EQ(log.size(), before + 2) << "both drawn, the leaving one too";
    EXPECT_EQ(log[before].image, chestImage.get());
    EXPECT_FLOAT_EQ(log[before].rotation, c->rot);
  }
  EXPECT_LT(lowest, 600 - 50) << "thrown up first";
  EXPECT_EQ(c->vy, 5) << "falls at most 5 a frame";
  EXPECT_GT(c->y, 800);
  EXPECT_TRUE(flyingChestList->Contains(other));
  ClearFlyingChests();
  EXPECT_TRUE(flyingChestList->IsEmpty());
}

TEST(FantomJoins, TheMainRoutineMakesTheGhostAndChestLists) {
  test::Game game;
  game.start();
  CreateFantomIn(CreateTile(TILE_PLAIN), 0);
  CreateFlyingChest(1, 2);
  EXPECT_EQ(fantomList->Count(), 1);
  EXPECT_EQ(flyingChestList->Count(), 1);
  ResetEffects();
  EXPECT_TRUE(fantomList->IsEmpty());
  EXPECT_TRUE(flyingChestList->IsEmpty());
}

}  // namespace
