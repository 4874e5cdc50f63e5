// The frame timer: the frame-delta factor from the clock, the first update, the
// frames-per-second count and the timer list.
#include <gtest/gtest.h>

#include "app/delta_time.h"
#include "platform/seams.h"

namespace {

class Timing : public ::testing::Test {
 protected:
  void SetUp() override {
    seam::ResetAll();
    seam::UseVirtualClock(100000);
    ResetFrameTiming();
  }
  void TearDown() override {
    ResetFrameTiming();
    seam::ResetAll();
  }
};

TEST_F(Timing, TheFrameDeltaIsTheFrameTimeOverOneTargetFrame) {
  struct Row {
    float fps;
    int elapsedMs;
    float delta;
  };
  for (const Row& row : {Row{62.5f, 16, 1.0f}, Row{60, 50, 3.0f}, Row{60, 0, 0.0f},
                         Row{60, 17, 1.02f}, Row{60, 5000, 300.0f}}) {
    ResetFrameTiming();
    deltaTimer = TDeltaTime::Create(row.fps);
    UpdateFrameTime();
    seam::AdvanceClock(row.elapsedMs);
    UpdateFrameTime();
    EXPECT_EQ(deltaTimer->ElapsedTime, row.elapsedMs);
    EXPECT_NEAR(frameDelta, row.delta, 1e-4) << row.fps << " fps, " << row.elapsedMs << " ms";
  }
}

TEST_F(Timing, TheFirstUpdateYieldsTheWholeClockAndAWarmUpBringsItDown) {
  deltaTimer = TDeltaTime::Create(60);
  UpdateFrameTime();
  EXPECT_EQ(deltaTimer->ElapsedTime, 100000);
  EXPECT_NEAR(frameDelta, 6000, 1e-2);
  // What a long preparation does before its first frame.
  for (int i = 0; i < 101; ++i) UpdateFrameTime();
  EXPECT_EQ(frameDelta, 0);
}

TEST_F(Timing, TheFrameRateIsCountedOverEachSecond) {
  deltaTimer = TDeltaTime::Create(60);
  UpdateFrameTime();  // opens the first second
  for (int i = 0; i < 50; ++i) {
    seam::AdvanceClock(20);
    UpdateFrameTime();
  }
  seam::AdvanceClock(20);
  UpdateFrameTime();
  EXPECT_EQ(deltaTimer->FPS(), 50);
}

TEST_F(Timing, EveryTimerJoinsTheListUntilDestroyed) {
  auto a = TDeltaTime::Create(60);
  auto b = TDeltaTime::New();
  ASSERT_NE(deltaTimerList, nullptr);
  EXPECT_EQ(deltaTimerList->Count(), 2);
  EXPECT_FLOAT_EQ(a->dDelta, 1000.0f / 60);
  a->Destroy();
  EXPECT_EQ(deltaTimerList->Count(), 1);
  EXPECT_EQ(deltaTimerList->First(), b);
  // A timer whose rate was never set gives no motion rather than an endless one.
  seam::AdvanceClock(10);
  b->Update();
  EXPECT_EQ(b->CurrDelta(), 0);
}

}  // namespace
