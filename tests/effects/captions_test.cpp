// Captions on the virtual clock, without a display: each kind's steps and their lengths
// in frames, where each step leaves the picture, the go caption's overshoot, the no-moves
// caption's hold and drift, and the order of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "app/delta_time.h"
#include "effects/captions.h"
#include "effects/effect_lists.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/seams.h"

namespace {

// Runs captions frame by frame against a clock that the tests advance themselves, so lengths can
// be checked as exact frame counts. The fixture gives a clean caption list, plain pictures and a
// draw log; its frame step moves time on, updates, then draws, and hands back just what that step
// drew. A table of expected steps drives the timing test, while the others look closely at one
// caption or at two sharing the list. Tests hold their own reference to a caption, so its fields
// can still be read after it has left the list.
constexpr int kStart = 100000;
constexpr int kFrameMs = 16;

class CaptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEffects();
    seam::UseVirtualClock(kStart);
    seam::EnableDrawLog(true);
    frameDelta = 1;
    const unsigned char pixel[4] = {200, 200, 200, 255};
    // A caption without a picture draws nothing, so each slot needs one for the draw log to show
    // it. Each slot gets its own object, which lets a test tell captions apart by pointer although
    // the pixels are the same.
    for (Ref<TImage>& image : captionImages) image = CreateImageFromPixels(1, 1, pixel, 0);
  }
  void TearDown() override {
    ResetEffects();
    seam::ResetAll();
    frameDelta = 0;
  }

  // One frame of the screen: the clock moves on, the captions update, then draw.
  // Gives the pictures drawn in that frame.
  std::vector<seam::DrawRecord> Frame() {
    seam::AdvanceClock(kFrameMs);
    UpdateCaptions();
    // Taken after the update and before the draw, so the copy starts at this frame's first caption
    // even if the log holds earlier drawings.
    size_t before = seam::CurrentFrameLog().size();
    DrawCaptions();
    const auto& log = seam::CurrentFrameLog();
    return std::vector<seam::DrawRecord>(log.begin() + static_cast<long>(before), log.end());
  }
};

struct StepEnd {
  float x, y, a, sx, sy, rot;  // where the caption stands in the frame its step ends
};

struct Row {
  const char* name;
  std::function<Ref<TCaption>()> show;
  float frameDelta;
  int waitFrames;            // frames before its first update
  std::vector<int> steps;    // frames each step takes
  // Needs an entry for each entry of steps, as the same step number indexes both.
  std::vector<StepEnd> ends; // the caption at the end of each step
};

// Kinds from CAPTION_UNLOCKED_BUILDING upwards count their steps in infoState, the ones below it
// in myStep.
int StepOf(const TCaption& c) { return c.n >= CAPTION_UNLOCKED_BUILDING ? c.infoState : c.myStep; }

TEST_F(CaptionTest, EachCaptionRunsItsStepsForTheirFramesAndRemovesItself) {
  const Row rows[] = {
      {"get ready after 500 ms", [] { return ShowGetReadyCaption(500); }, 1, 31, {40, 20, 40},
       {{600, 384, 1, 1, 1, 0}, {600, 484, 1, 1, 1, 0}, {1000, 250, 0, 1, 1, 90}}},
      {"go", [] { return ShowGoCaption(0); }, 1, 0, {50, 50},
       {{512, 384, 1, 0.75f, 0.8f, 0}, {512, 384, 0, 0.75f, 0.8f, 0}}},
      {"go at 30 frames a second", [] { return ShowGoCaption(100); }, 2, 6, {25, 25},
       {{512, 384, 1, 0.75f, 0.8f, 0}, {512, 384, 0, 0.75f, 0.8f, 0}}},
      {"level completed", [] { return ShowLevelCompletedCaption(0); }, 1, 0, {50, 100, 50},
       {{512, 384, 1, 0.75f, 0.8f, 0}, {512, 384, 1, 0.75f, 0.8f, 0}, {512, 384, 0, 0, 0, 0}}},
      {"no moves", [] { return ShowNoMovesCaption(); }, 1, 12, {200}, {{512, 450, 0, 1, 1, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClearCaptions();
    // frameDelta scales the steps but not the wait, because Frame() still moves the clock by 16
    // ms. The row with 2 therefore waits 6 frames for its 100 ms, yet finishes in 25 frames a step
    // that takes 50 at 1.
    frameDelta = row.frameDelta;
    Ref<TCaption> c = row.show();
    ASSERT_EQ(captionList->Count(), 1);
    // For a wait of 500 ms, 31 frames make 496 ms and the caption must not move; the 32nd, at 512
    // ms, is the first frame of its first step.
    for (int i = 0; i < row.waitFrames; ++i) {
      EXPECT_TRUE(Frame().empty()) << "drawn while waiting, frame " << i + 1;
      ASSERT_EQ(c->p, 0) << "moved while waiting, frame " << i + 1;
    }
    for (size_t step = 0; step < row.steps.size(); ++step) {
      for (int f = 1; f <= row.steps[step]; ++f) {
        // Checked before the frame runs, so a step has to change within its last frame and the
        // removal has to fall in the very last one. The count after the loops catches a removal
        // that comes late.
        ASSERT_EQ(captionList->Count(), 1) << "removed early, step " << step << " frame " << f;
        ASSERT_EQ(StepOf(*c), static_cast<int>(step)) << "frame " << f;
        Frame();
      }
      const StepEnd& e = row.ends[step];
      EXPECT_FLOAT_EQ(c->x, e.x) << "step " << step;
      EXPECT_FLOAT_EQ(c->y, e.y) << "step " << step;
      EXPECT_NEAR(c->a, e.a, 1e-6) << "step " << step;
      EXPECT_NEAR(c->sx, e.sx, 1e-6) << "step " << step;
      EXPECT_NEAR(c->sy, e.sy, 1e-6) << "step " << step;
      // Whole turns are taken off, so 450 degrees passes as 90.
      EXPECT_NEAR(std::fmod(c->rot, 360.0f), e.rot, 1e-4) << "step " << step;
    }
    EXPECT_EQ(captionList->Count(), 0) << "still there after its last step";
    EXPECT_TRUE(Frame().empty());
  }
}

TEST_F(CaptionTest, GoSettlesOnItsBaseScaleExactlyAndOvershootsOnTheWay) {
  Ref<TCaption> go = ShowGoCaption(0);
  // One frame before per reaches 0.125: per = sin(90 p) = 0.125.
  go->p = static_cast<float>(std::asin(0.125) * 2 / std::numbers::pi) - 0.02f;
  // A step of 50 frames adds 0.02 to p in each update, so this one brings p to about 0.0798, where
  // sin(90 p) is 0.125.
  go->update();
  ASSERT_NEAR(go->per, 0.125f, 1e-6);
  EXPECT_NEAR(go->sx, 0.34375f, 1e-5) << "0.75 * 0.125 + 0.25 * sin(90)";
  // 0.8 * 0.125 gives 0.1 and the wobble at its peak adds 0.2, against 0.25 for the width.
  EXPECT_NEAR(go->sy, 0.3f, 1e-5);

  go = ShowGoCaption(0);
  while (go->myStep == 0) go->update();
  EXPECT_EQ(go->x1, 0.75f) << "the base scale is kept exactly";
  EXPECT_EQ(go->y1, 0.8f);
  float widest = 0;
  // The first go caption is still in the list, so the loop asks for this one and not for an empty
  // list.
  while (captionList->Contains(go)) {
    go->update();
    widest = std::max(widest, go->sx);
  }
  EXPECT_NEAR(widest, 1.0f, 0.01f) << "the wobble while it fades swells a quarter past its base";
}

TEST_F(CaptionTest, NoMovesHoldsFullyOpaqueInTheMiddleAndSinksAFramesWorthEachFrame) {
  Ref<TCaption> c = ShowNoMovesCaption();
  std::vector<float> alphas;  // after each update that leaves it in the list
  int updates = 0;
  float lastY = c->y;
  while (captionList->Count() > 0 && updates < 1000) {
    Frame();
    if (c->p == 0) continue;  // still waiting
    ++updates;
    // The 200th update removes the caption before its alpha is kept, which leaves 199 values, with
    // update f at index f - 1.
    if (captionList->Count() == 0) break;
    alphas.push_back(c->a);
    EXPECT_FLOAT_EQ(c->y - lastY, 1) << "update " << updates;
    lastY = c->y;
  }
  EXPECT_EQ(updates, 200);
  ASSERT_EQ(alphas.size(), 199u);
  EXPECT_NEAR(alphas[19], 0.5f, 1e-4) << "p 0.1";
  for (int f = 40; f <= 160; ++f) EXPECT_NEAR(alphas[f - 1], 1, 1e-6) << "update " << f;
  // Updates 40 and 160 are the ends of the two ramps, p 0.2 and 0.8, where rounding may show;
  // strictly between them alpha must be exactly 1.
  for (int f = 41; f < 160; ++f) EXPECT_EQ(alphas[f - 1], 1) << "update " << f;
  EXPECT_NEAR(alphas[179], 0.5f, 1e-4) << "p 0.9";
  EXPECT_NEAR(c->y - 250, 200, 1e-3);
}

TEST_F(CaptionTest, UnlockNoticeDropsSlidesAndSpinsAwayShrinking) {
  Ref<TCaption> c = ShowUnlockCaption(CAPTION_UNLOCKED_UPGRADE, 0);
  int frames = 0;
  // State 0 spans both the drop, which is over at frame 40, and the slide after it.
  while (c->infoState == 0 && frames < 1000) {
    Frame();
    ++frames;
    if (frames == 40) {
      EXPECT_EQ(c->per, 1);
      EXPECT_FLOAT_EQ(c->y, 200) << "the drop ends on y 200";
    }
  }
  ASSERT_EQ(c->infoState, 1);
  EXPECT_GT(c->slideDownY, 30);
  // The bound is 650: a speed that grows by one a frame up to 30 covers about 30 * 30 / 2 = 450
  // below y 200.
  EXPECT_GT(c->y, 200 + 30 * 30 / 2) << "the slide gathers speed";
  int spin = 0;
  while (captionList->Count() > 0 && spin < 100) {
    Frame();
    ++spin;
  }
  EXPECT_EQ(spin, 20);
  EXPECT_FLOAT_EQ(c->y, 100);
  EXPECT_EQ(c->sx, 0);
  EXPECT_FLOAT_EQ(c->rot, -180);
}

// Get ready and go, made in that order, end in the same frame (100 frames each): the
// walk that removes the first still updates the second, and both draw in that order.
TEST_F(CaptionTest, CaptionsUpdateAndDrawInTheOrderTheyWereMade) {
  Ref<TCaption> first = ShowGetReadyCaption(0), second = ShowGoCaption(0);
  std::vector<seam::DrawRecord> drawn = Frame();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].image, captionImages[CAPTION_GET_READY].get());
  EXPECT_EQ(drawn[1].image, captionImages[CAPTION_GO].get());
  // Brings the total to 99 frames, the last one in which both captions are still listed; the next
  // frame removes both and draws neither.
  for (int f = 2; f < 100; ++f) Frame();
  ASSERT_EQ(captionList->Count(), 2);
  EXPECT_TRUE(Frame().empty());
  EXPECT_EQ(captionList->Count(), 0);
  EXPECT_EQ(first->isEnd(), 1);
  EXPECT_EQ(second->isEnd(), 1);
}

TEST_F(CaptionTest, ACaptionIsDrawnAtItsPivotWithItsOwnTurnScaleAndAlpha) {
  // A colour and blend left over from other drawing, which must not leak into the caption: it has
  // to come out white and alpha blended.
  SetDrawColor(10, 20, 30);
  SetDrawBlend(BLEND_LIGHT);
  Ref<TCaption> c = ShowLevelCompletedCaption(0);
  for (int f = 0; f < 10; ++f) Frame();
  std::vector<seam::DrawRecord> drawn = Frame();
  ASSERT_EQ(drawn.size(), 1u);
  const seam::DrawRecord& r = drawn[0];
  EXPECT_EQ(r.x, 512);
  EXPECT_EQ(r.y, 384);
  EXPECT_EQ(r.blend, BLEND_ALPHA);
  EXPECT_EQ(r.r + r.g + r.b, 3 * 255);
  EXPECT_FLOAT_EQ(r.rotation, c->rot);
  EXPECT_FLOAT_EQ(r.scaleX, c->sx);
  EXPECT_FLOAT_EQ(r.scaleY, c->sy);
  EXPECT_FLOAT_EQ(r.alpha, c->a);
  EXPECT_GT(c->rot, 0);
}

}  // namespace
