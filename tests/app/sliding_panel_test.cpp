// The slide that the dialogs rising from below the canvas share.
#include <gtest/gtest.h>

#include <cmath>

#include "app/delta_time.h"
#include "app/sliding_panel.h"

namespace {

// A dialog that slides a picture 300 points high, as the research shop slides its back.
class Dialog : public TSlidingPanel {
 protected:
  float SlideHeight() override { return 300; }
};

TEST(SlidingPanel, RisesInTwentyFramesAlongTheSineAndSinksBackTheSameWay) {
  frameDelta = 1;
  Dialog dialog;
  dialog.SlideIn();
  EXPECT_FLOAT_EQ(dialog.CountY(), 300);  // hidden: a whole height below its place
  int frames = 0;
  while (!dialog.IsUp() && frames < 100) {
    dialog._updateShow();
    ++frames;
    const float expected = 300 - 300 * std::sin(dialog.showPer * 3.14159265f / 2);
    EXPECT_NEAR(dialog.CountY(), expected, 0.01f) << "frame " << frames;
  }
  EXPECT_EQ(frames, 20);
  EXPECT_EQ(dialog.showPer, 1);  // exactly up, so a test for 1 holds
  EXPECT_NEAR(dialog.CountY(), 0, 1e-4f);
  EXPECT_FALSE(dialog.IsSlidOut());

  dialog.SlideOut();
  frames = 0;
  while (!dialog.IsSlidOut() && frames < 100) {
    dialog._updateShow();
    ++frames;
  }
  EXPECT_EQ(frames, 20);
  EXPECT_FLOAT_EQ(dialog.CountY(), 300);

  // A slow frame moves it further in one step, and still stops on the target.
  frameDelta = 3;
  dialog.SlideIn();
  for (int i = 0; i < 7; ++i) dialog._updateShow();
  EXPECT_EQ(dialog.showPer, 1);
}

}  // namespace
