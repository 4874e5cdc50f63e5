// Debris and fireworks on the virtual clock: a piece's wait, jump, drift and fall, its
// shadowed drawing, pieces and sparks leaving their lists mid-walk, the two bursts, the
// sparks' fade, the pictures and the board's joins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/delta_time.h"
#include "effects/debris.h"
#include "effects/effect_lists.h"
#include "gui/records.h"
#include "match3/board_joins.h"
#include "match3/chip.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "platform/seams.h"
#include "effects/effect_clock.h"
#include "support/game/game_fixture.h"

namespace {

// Follows debris pieces and firework sparks through their lives on the virtual clock, from
// creation through waiting and moving to leaving their lists. Debris is updated and drawn by a
// single call, so its frame step advances the clock and returns what that call drew, while sparks
// are updated and drawn separately. Start values are partly random, so tests check the allowed
// range first and then overwrite the fields whose exact course they measure. The last test uses a
// started game instead of this fixture, to check the loaded pictures and the board's hooks into
// the same two lists.
class DebrisTest : public test::EffectClockTest {
 protected:
  void SetUp() override {
    EffectClockTest::SetUp();
    picture = Picture();
    // A separate picture for each slot, so that a drawn spark's slot can be told by pointer.
    for (Ref<TImage>& image : fireworkImages) image = Picture();
  }

  Ref<TChip> Chip() const {
    Ref<TChip> chip = NewInstance<TChip>();
    chip->img = picture;
    return chip;
  }
  // One drawing of the game screen; gives the pictures drawn.
  std::vector<seam::DrawRecord> Frame() {
    seam::AdvanceClock(kFrameMs);
    // Marked before the call because UpdateDrawDebris moves and draws in one go.
    const size_t before = seam::CurrentFrameLog().size();
    UpdateDrawDebris();
    const auto& log = seam::CurrentFrameLog();
    return std::vector<seam::DrawRecord>(log.begin() + static_cast<long>(before), log.end());
  }

  Ref<TImage> picture;
};

TEST_F(DebrisTest, APieceWaitsUnseenThenJumpsDriftsAndFallsWithAGrowingShadow) {
  Ref<TOdpadek> d = CreateDebris(Chip(), 300, 400, 100);
  ASSERT_EQ(debrisList->Count(), 1);
  EXPECT_EQ(d->time, kStart + 100);
  EXPECT_TRUE(d->vectorX == 1 || d->vectorX == -1);
  EXPECT_TRUE(d->vectorY >= -4 && d->vectorY <= -2);
  // Six frames make 96 ms, just short of the 100 ms wait; the seventh, at 112 ms, is the first
  // that moves and draws the piece.
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(Frame().empty()) << "unseen while it waits";
  EXPECT_EQ(d->x, 300);
  EXPECT_EQ(d->y, 400);

  // Replaces the random start, so the frame counts below hold for whichever side and lift were
  // drawn.
  d->vectorX = 1;
  d->vectorY = -4;
  d->y = -2000;  // high enough to fall for the whole 160 frames
  float top = d->y;
  int rising = 0;
  for (int i = 0; i < 160; ++i) {
    const std::vector<seam::DrawRecord> drawn = Frame();
    ASSERT_EQ(drawn.size(), 2u);
    // A smaller y is higher on the screen, so this counts the frames that reach a new highest
    // point. An upward speed of 4 used up in 20 frames means a loss of about 0.2 a frame.
    if (d->y < top) {
      top = d->y;
      ++rising;
    }
    if (i == 0) {
      // The shadow first, in black at half alpha, offset by the shadow; then the chip.
      EXPECT_EQ((drawn[0].r | drawn[0].g | drawn[0].b), 0);
      EXPECT_FLOAT_EQ(drawn[0].alpha, 0.5f);
      EXPECT_FLOAT_EQ(drawn[0].x, d->x + d->shadow);
      EXPECT_EQ(drawn[1].r, 255);
      EXPECT_FLOAT_EQ(drawn[1].alpha, 1);
      EXPECT_FLOAT_EQ(drawn[1].x, d->x);
      EXPECT_EQ(drawn[1].blend, BLEND_ALPHA);
    }
  }
  EXPECT_EQ(rising, 20) << "rises for 20 frames before it falls";
  EXPECT_FLOAT_EQ(d->shadow, 3);
  // From 1 to 5 in 160 frames is about 0.025 a frame. The tolerance is slightly more than one such
  // gain, and the extra frame below must then land on 5 and not beyond it.
  EXPECT_NEAR(d->vectorX, 5, 0.03f) << "about 160 frames to reach full sideways speed";
  Frame();
  EXPECT_FLOAT_EQ(d->vectorX, 5);
}

TEST_F(DebrisTest, PiecesFallingOffMidWalkLeaveWithoutTheOthersSkipped) {
  Ref<TOdpadek> a = CreateDebris(Chip(), 100, 100, 0);
  Ref<TOdpadek> b = CreateDebris(Chip(), 200, 799, 0);
  Ref<TOdpadek> c = CreateDebris(Chip(), 300, 100, 0);
  // A new piece starts upwards, so b needs a downward speed to go from 799 to past 800 in its
  // first frame. It stands between a and c, which makes the removal happen in the middle of the
  // walk.
  b->vectorY = 5;
  Frame();
  EXPECT_EQ(debrisList->Count(), 2);
  EXPECT_FALSE(debrisList->Contains(b));
  EXPECT_NE(c->y, 100) << "the piece behind the one that left still moved";
  EXPECT_NE(a->y, 100);
  // All fall off in time, and the emptied list walks on quietly.
  for (int i = 0; i < 200 && !debrisList->IsEmpty(); ++i) Frame();
  EXPECT_TRUE(debrisList->IsEmpty());
  Frame();
  // Cleared between levels.
  CreateDebris(Chip(), 100, 100, 0);
  ClearDebris();
  EXPECT_TRUE(debrisList->IsEmpty());
}

TEST_F(DebrisTest, TheTwoBurstsSendThirtySixSparksEachAtTheirSpeedsColoursAndPictures) {
  FireworkBlast(500, 300);
  ASSERT_EQ(fireworkList->Count(), 36);
  // Sparks are expected in the order they were made, at 1, 11, 21 and so on up to 351 degrees.
  int angle = 1;
  for (const Ref<TFireWork>& f : *fireworkList) {
    const float speed = SquareRoot(f->ax * f->ax + f->ay * f->ay);
    EXPECT_GE(speed, 1.125f - 1e-4f);
    EXPECT_LE(speed, 1.5f + 1e-4f);
    // The arc tangent gives angles from -180 to 180, so a spark sent at 181 degrees reads as -179.
    EXPECT_NEAR(ArcTan2Degrees(f->ay, f->ax), angle > 180 ? angle - 360 : angle, 0.01);
    EXPECT_GE(f->ady, 0.025f);
    EXPECT_LE(f->ady, 0.05f);
    EXPECT_EQ(f->n, 2);
    EXPECT_EQ(f->time, kStart + 500);
    // One bit for each lit channel: red 1, green 2, blue 4. Yellow is red with green, 3, while 0,
    // 5, 6 and 7 would be black, purple, cyan and white.
    const int lit = (f->rgb->r > 0) + (f->rgb->g > 0) * 2 + (f->rgb->b > 0) * 4;
    EXPECT_TRUE(lit == 1 || lit == 3 || lit == 2 || lit == 4) << "red, yellow, green or blue";
    for (float v : {f->rgb->r, f->rgb->g, f->rgb->b}) EXPECT_TRUE(v == 0 || (v >= 230 && v <= 255));
    angle += 10;
  }
  ClearFireworks();
  FireworkBlast2(500, 300);
  ASSERT_EQ(fireworkList->Count(), 36);
  for (const Ref<TFireWork>& f : *fireworkList) {
    const float speed = SquareRoot(f->ax * f->ax + f->ay * f->ay);
    EXPECT_GE(speed, 2 - 1e-4f);
    EXPECT_LE(speed, 3 + 1e-4f);
    EXPECT_TRUE(f->n == 2 || f->n == 3);
    // This burst is white, so the three channels add up to 765.
    EXPECT_EQ(f->rgb->r + f->rgb->g + f->rgb->b, 3 * 255);
  }
}

TEST_F(DebrisTest, ASparkFallsFasterUnderItsGravityAndFadesOutFortyFramesAfterHalfASecond) {
  Ref<TFireWork> f = AddFireworkSpark(400, 300, 1, 0, NewRGB(240.7f, 10.2f, 0));
  Ref<TFireWork> other = AddFireworkSpark(100, 100, 0, 0, NewRGB(1, 1, 1));
  // Fixes the gravity, which is otherwise picked between 0.025 and 0.05.
  f->ady = 0.05f;
  // Below any first movement of a spark that starts with no vertical speed, so the first
  // comparison passes.
  float lastDy = -1;
  float lastY = f->y;
  int frames = 0;
  while (fireworkList->Contains(f) && frames < 200) {
    seam::AdvanceClock(kFrameMs);
    UpdateFireworks();
    ++frames;
    const float dy = f->y - lastY;
    EXPECT_GT(dy, lastDy) << "ever faster";
    lastDy = dy;
    lastY = f->y;
    // Holds up to frame 31, at 496 ms; frame 32, at 512 ms, is the first to fade.
    if (frames * kFrameMs <= 500) {
      EXPECT_EQ(f->a, 1);
    }
  }
  // 500 ms is 31 frames and a bit: the fade starts on the 32nd and lasts 40.
  EXPECT_EQ(frames, 31 + 40);
  EXPECT_EQ(f->a, 0);
  EXPECT_FALSE(fireworkList->Contains(other)) << "its neighbour faded in the same walk";
  // Three degrees a frame, also while it waits to fade: 71 frames give 213.
  EXPECT_FLOAT_EQ(f->rot, 3.0f * frames);

  // Drawn additively, turned, in its colour truncated.
  Ref<TFireWork> g = AddFireworkSpark(10, 20, 0, 0, NewRGB(240.7f, 10.2f, 0.9f));
  g->rot = 33;
  g->n = 1;
  // The two earlier sparks have left the list, so exactly one new record is expected.
  const size_t before = seam::CurrentFrameLog().size();
  DrawFireworks();
  ASSERT_EQ(seam::CurrentFrameLog().size(), before + 1);
  const seam::DrawRecord& r = seam::CurrentFrameLog().back();
  EXPECT_EQ(r.blend, BLEND_LIGHT);
  EXPECT_EQ(r.rotation, 33);
  EXPECT_EQ(r.r, 240);
  EXPECT_EQ(r.g, 10);
  EXPECT_EQ(r.b, 0);
  EXPECT_EQ(r.image, fireworkImages[1].get());
}

TEST(DebrisJoins, TheBoardsDebrisAndFireworkJoinsAndTheFireworkPicturesAreInPlace) {
  test::Game game;
  game.start();
  // The position is the slot that a spark's n selects, and it does not follow the file numbers:
  // the first burst, with n 2, shows 5.png.
  const char* files[] = {"3.png", "1.png", "5.png", "2.png"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(fireworkImages[i]) << i;
    const std::string path = GetImagePath(fireworkImages[i]);
    // Compares the last 19 characters, 14 for the folder and 5 for a name such as 3.png, so the
    // path may begin with any content folder.
    EXPECT_EQ(path.substr(path.size() - std::string("gfx/particles/").size() - 5),
              std::string("gfx/particles/") + files[i]);
    EXPECT_EQ(GetImagePivotX(fireworkImages[i]), GetImageWidth(fireworkImages[i]) / 2.0f);
  }
  // Stops the test here if a hook is not set, since both are called next.
  ASSERT_TRUE(boardJoins.CreateDebris);
  ASSERT_TRUE(boardJoins.FireworkBlast);
  boardJoins.CreateDebris(NewInstance<TChip>(), 10, 20, 0);
  boardJoins.FireworkBlast(10, 20);
  EXPECT_EQ(debrisList->Count(), 1);
  EXPECT_EQ(fireworkList->Count(), 36);
}

}  // namespace
