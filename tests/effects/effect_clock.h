// The board's effects tested on the virtual clock, without a display: every effect list
// and the board's globals fresh, the draw log on, one frame's worth of frameDelta.
#pragma once

#include <gtest/gtest.h>

#include "app/delta_time.h"
#include "effects/effect_lists.h"
#include "match3/board_joins.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/seams.h"

namespace test {

class EffectClockTest : public ::testing::Test {
 protected:
  static constexpr int kStart = 100000;  // the virtual clock's start
  static constexpr int kFrameMs = 16;

  void SetUp() override {
    ResetEffects();
    ResetBoardGlobals();
    seam::UseVirtualClock(kStart);
    seam::EnableDrawLog(true);
    frameDelta = 1;
    SetRandomSeed(9);
  }
  void TearDown() override {
    ResetEffects();
    ResetBoardGlobals();
    seam::ResetAll();
    frameDelta = 0;
  }

  // A 1x1 picture, so that what is drawn shows in the draw log.
  static Ref<TImage> Picture() {
    const unsigned char pixel[4] = {200, 200, 200, 255};
    return CreateImageFromPixels(1, 1, pixel, 0);
  }
};

}  // namespace test
