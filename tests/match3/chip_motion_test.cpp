// A chip's motion frame by frame: the fall, the landing bounce, the slides with their
// leftovers, the drop-in, a match on landing, the cross-fade into another kind and the
// hint's shake.
#include "board_fixture.h"
#include "match3/pair.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/seams.h"
#include "profiles/profile.h"

namespace board_test {
namespace {

class ChipMotion : public BoardTest {
 protected:
  // Updates until the chip is idle (at most 100 frames); the frames it took.
  static int RunUntilIdle(const Ref<TChip>& chip, std::vector<float>* vys = nullptr) {
    for (int frame = 1; frame <= 100; ++frame) {
      chip->update();
      if (vys) vys->push_back(chip->vy);
      if (chip->state == CHIP_IDLE) return frame;
    }
    return -1;
  }
};

TEST_F(ChipMotion, FallEndsOnTheCellThenBouncesTenFrames) {
  struct Row {
    float delta;
    int fallFrames;
  };
  for (const Row& row : {Row{1, 6}, Row{7, 1}, Row{0.5f, 12}}) {
    Ref<TLevel> level = Board({"1", "1"}, {".", "1"});
    Ref<TChip> chip = level->TileAt(1, 0)->chip;
    frameDelta = row.delta;
    chip->Fall();
    EXPECT_EQ(chip->vy, -48);
    int frames = 0;
    while (chip->state == CHIP_FALLING && frames < 100) {
      chip->update();
      ++frames;
    }
    EXPECT_EQ(frames, row.fallFrames) << "delta " << row.delta;
    EXPECT_EQ(chip->vy, 0);
    EXPECT_EQ(chip->state, CHIP_LANDING);  // the bottom row: it cannot fall on
  }
  Ref<TLevel> level = Board({"1", "1"}, {".", "1"});
  Ref<TChip> chip = level->TileAt(1, 0)->chip;
  frameDelta = 1;
  chip->Land();
  std::vector<float> vys;
  EXPECT_EQ(RunUntilIdle(chip, &vys), 10);
  EXPECT_EQ(vys, (std::vector<float>{-2, -3.5f, -4.5f, -5, -5, -4.5f, -3.5f, -2, 0, 0}));
}

TEST_F(ChipMotion, ChipThatCanFallOnStaysIdleWithoutBouncing) {
  Ref<TLevel> level = Board({"1", "1", "1"}, {".", "1", "."});
  Ref<TChip> chip = level->TileAt(1, 0)->chip;
  chip->Fall();
  EXPECT_EQ(RunUntilIdle(chip), 6);
  EXPECT_EQ(chip->vy, 0);
  EXPECT_EQ(game->matchesAsked, 0);
}

TEST_F(ChipMotion, SlideKeepsItsLeftoversWhenItCanFallOnAndLandsFlatWhenNot) {
  frameDelta = 0.7f;
  // Column 0 below the slide is free: the chip may fall on.
  Ref<TLevel> open = Board({"11", "11", "11"}, {"..", "..", ".."});
  Ref<TChip> chip = NewChipById(1);
  open->TileAt(1, 0)->PutChip(chip);
  chip->FallLeft();
  EXPECT_EQ(RunUntilIdle(chip), 9);
  EXPECT_NEAR(chip->vy, 2.4f, 1e-4);
  EXPECT_NEAR(chip->vx, -2.4f, 1e-4);

  // On the bottom row it lands at once, both offsets cleared, and marks its cell.
  Ref<TLevel> closed = Board({"11", "11"}, {"..", ".."});
  Ref<TChip> right = NewChipById(1);
  closed->TileAt(1, 1)->PutChip(right);
  right->FallRight();
  EXPECT_EQ(right->vx, -48);
  for (int i = 0; i < 9; ++i) right->update();
  EXPECT_EQ(right->state, CHIP_LANDING);
  EXPECT_EQ(right->vx, 0);
  EXPECT_EQ(closed->TileAt(1, 1)->ozn, 1);
}

TEST_F(ChipMotion, DropInFadesInAndAMatchOnLandingReplacesTheBounce) {
  Ref<TLevel> level = Board({"1"}, {"1"});
  Ref<TChip> chip = level->TileAt(0, 0)->chip;
  chip->CreateMe();
  EXPECT_EQ(chip->alpha, 0);
  chip->update();
  EXPECT_NEAR(chip->alpha, 8.0f / 48, 1e-6);
  game->match = NewList<TChip>();
  for (int i = 0; i < 3; ++i) game->match->AddLast(NewChipById(1));
  EXPECT_EQ(RunUntilIdle(chip), 5);
  EXPECT_EQ(chip->alpha, 1);
  EXPECT_EQ(game->matchesAsked, 1);
  EXPECT_EQ(chip->state, CHIP_IDLE);  // matched: no bounce

  game->match->RemoveFirst();  // two alike are no match
  chip->CreateMe();
  for (int i = 0; i < 6; ++i) chip->update();
  EXPECT_EQ(chip->state, CHIP_LANDING);
}

// Headless (nothing drawn, as the bot and the benchmarks play) the fade runs all the same.
TEST_F(ChipMotion, CrossFadeRunsInDrawingAndIsRefusedWhileBusy) {
  for (bool headless : {false, true}) {
    SCOPED_TRACE(headless ? "headless" : "drawn");
    seam::EnableDrawLog(!headless);
    seam::SkipPixelWork(headless);
    ASSERT_EQ(DrawingTakesEffect(), !headless);
    Ref<TChip> bomb = Kind(102);
    Ref<TChip> dynamite = Kind(101);
    Ref<TLevel> level = Board({"1"}, {"1"});
    Ref<TChip> chip = level->TileAt(0, 0)->chip;

    chip->ChangeTo(bomb);
    chip->ChangeTo(dynamite);  // one cross-fade at a time
    EXPECT_EQ(chip->changeChipTo, bomb);
    for (int i = 0; i < 19; ++i) chip->draw();
    EXPECT_EQ(chip->id, 1);  // still the old kind until the fade ends
    chip->draw();
    EXPECT_EQ(chip->id, 102);
    EXPECT_EQ(chip->changeChipTo, nullptr);

    chip->Destroy(1000, 0, 0);
    chip->ChangeTo(dynamite);
    EXPECT_EQ(chip->changeChipTo, nullptr);
  }
}

TEST_F(ChipMotion, ShakeSwingsUntilStoppedAndIgnoresASecondStart) {
  Ref<TLevel> level = Board({"1"}, {"1"});
  Ref<TTile> cell = level->TileAt(0, 0);
  Ref<TChip> chip = cell->chip;
  cell->ShakeChip();
  EXPECT_EQ(chip->startShake, 1);
  const float from = chip->shakeP;
  chip->Shake(0);
  EXPECT_EQ(chip->dShakeP, 1);
  EXPECT_EQ(chip->shakeP, from);
  for (int i = 0; i < 40; ++i) chip->update();
  EXPECT_GE(chip->startShake, 4);
  EXPECT_GE(chip->shakeP, -1);
  EXPECT_LE(chip->shakeP, 1);
  EXPECT_EQ(chip->ShakeRotAdd(), 10 * chip->shakeP);
  cell->ShakeStop();
  EXPECT_EQ(chip->startShake, 0);
  EXPECT_EQ(chip->shakeP, 0);
  EXPECT_EQ(chip->ShakeRotAdd(), 0);
}

TEST_F(ChipMotion, DrawingPointFollowsTheCellTheOffsetAndTheSwap) {
  Ref<TLevel> level = Board({"11"}, {"12"});
  Ref<TChip> a = level->TileAt(0, 0)->chip;
  Ref<TChip> b = level->TileAt(0, 1)->chip;
  auto swap = NewInstance<TM3Pair>();
  swap->chip1 = a;
  swap->chip2 = b;
  swap->vx1 = 1;
  swap->vx2 = -1;
  swap->p = 1;
  a->pair = swap;
  a->vy = -10;
  a->CountPosition();
  EXPECT_EQ(a->drawX, level->TileAt(0, 0)->drawX + 48);
  EXPECT_EQ(a->drawY, level->TileAt(0, 0)->drawY - 10);
  EXPECT_EQ(a->isFree(), 0);
  EXPECT_EQ(level->TileAt(0, 1)->canBeSwaped(), 1);  // the game screen lists no swap
}

TEST_F(ChipMotion, DynamiteAndBombShowTheProfilesUpgradeLook) {
  std::vector<Ref<TImage>> looks;
  for (int i = 0; i < 3; ++i) {
    unsigned char pixel[4] = {90, 90, 90, 255};
    looks.push_back(CreateImageFromPixels(1, 1, pixel));
  }
  Ref<TChip> dynamite = Kind(101), bomb = Kind(102), gem = Kind(5);
  for (const Ref<TChip>& kind : {dynamite, bomb, gem}) {
    kind->img = looks[0];
    kind->img1 = looks[1];
    kind->img2 = looks[2];
  }
  EXPECT_EQ(dynamite->GetMyImg(), looks[0]);  // no profile yet
  currentProfile = NewInstance<TProfile>();
  currentProfile->powerUpLevel[0] = 2;
  currentProfile->powerUpLevel[1] = 1;
  EXPECT_EQ(dynamite->GetMyImg(), looks[2]);
  EXPECT_EQ(bomb->GetMyImg(), looks[1]);
  EXPECT_EQ(gem->GetMyImg(), looks[0]);
  currentProfile = nullptr;
}

}  // namespace
}  // namespace board_test
