// The millisecond clock: the real one moves with time and starts below 2^30 plus the
// run's age; the virtual one moves only when a test or a presented frame moves it.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/seams.h"

namespace {

class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override { seam::ResetAll(); }
};

int64_t RealMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TEST_F(ClockTest, RealClockIsPositiveAndKeepsTheRestOfTheIntAsRoom) {
  int first = GetMillisecondClock();
  EXPECT_GE(first, 0);
  // The run's origin is below 2^30 and this process is young: at least 12 days to go.
  EXPECT_LT(first, (1 << 30) + 10 * 60 * 1000);
  int previous = first;
  for (int i = 0; i < 1000; ++i) {
    int now = GetMillisecondClock();
    ASSERT_GE(now, previous);
    previous = now;
  }
}

TEST_F(ClockTest, RealSleepWaitsAndTheClockFollows) {
  int64_t realBefore = RealMs();
  int before = GetMillisecondClock();
  SleepMilliseconds(30);
  int after = GetMillisecondClock();
  EXPECT_GE(RealMs() - realBefore, 29);
  EXPECT_GE(after - before, 29);
  EXPECT_LT(after - before, 1000);
  SleepMilliseconds(0);
  SleepMilliseconds(-5);
}

TEST_F(ClockTest, VirtualClockMovesOnlyWhenTold) {
  seam::UseVirtualClock(5000);
  EXPECT_EQ(GetMillisecondClock(), 5000);
  seam::AdvanceClock(30);
  EXPECT_EQ(GetMillisecondClock(), 5030);

  // A sleep is time passing at once, not a wait.
  int64_t realBefore = RealMs();
  SleepMilliseconds(10000);
  EXPECT_LT(RealMs() - realBefore, 1000);
  EXPECT_EQ(GetMillisecondClock(), 15030);

  seam::UseVirtualClock();
  EXPECT_EQ(GetMillisecondClock(), 100000);
}

TEST_F(ClockTest, EveryPresentedFrameAdvancesByTheFrameStep) {
  seam::UseVirtualClock(1000);
  PresentBackBuffer();
  PresentBackBuffer();
  EXPECT_EQ(GetMillisecondClock(), 1032);
  seam::SetFrameStep(50);
  PresentBackBuffer();
  EXPECT_EQ(GetMillisecondClock(), 1082);
}

TEST_F(ClockTest, ResetAllReturnsToTheRealClock) {
  seam::UseVirtualClock(7);
  seam::SetFrameStep(1000);
  seam::ResetAll();
  int before = GetMillisecondClock();
  seam::AdvanceClock(100000);  // no virtual clock to move
  SleepMilliseconds(20);
  int elapsed = GetMillisecondClock() - before;
  EXPECT_GE(elapsed, 19);
  EXPECT_LT(elapsed, 1000);
  seam::UseVirtualClock(0);
  PresentBackBuffer();
  EXPECT_EQ(GetMillisecondClock(), 16);  // the frame step is back to 16
}

}  // namespace
