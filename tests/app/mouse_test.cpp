// The mouse as the game samples it each frame: canvas points in both screen modes, the
// buttons as the game numbers them, the wheel, the hit test and the game's own cursor.
#include <gtest/gtest.h>

#include "app/mouse.h"
#include "app/virtual_canvas.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/seams.h"

namespace {

// Gives each test a fresh TMouse on a 1366 by 768 display. Input goes in through the seams,
// PumpSystemEvents dispatches it and update() samples it, in that order.
class Mouse : public ::testing::Test {
 protected:
  void SetUp() override {
    seam::ResetAll();
    ResetVirtualCanvas();
    ASSERT_TRUE(OpenDisplay(1366, 768, 0, 60));
    SetFitResolution(1366, 768, 0);
    // (1366 - 1024) / 2 = 171 is the margin left of the 1024-point canvas, so a pointer at virtual
    // x 100 is at canvas x -71.
    canvasOffsetX = 171;
    m = NewInstance<TMouse>();
  }
  void TearDown() override {
    ResetVirtualCanvas();
    seam::ResetAll();
  }
  Ref<TMouse> m;
};

TEST_F(Mouse, ThePointerIsInCanvasPointsAndItsMoveIsKept) {
  struct Row {
    float virtualX, virtualY;
    float x, y;
  };
  float lastX = 0, lastY = 0;
  for (const Row& row : {Row{100, 300, -71, 300},       // over the left margin
                         Row{171, 0, 0, 0},             // the canvas's corner
                         Row{1300, 767, 1129, 767}}) {  // over the right margin
    seam::MoveMouse(row.virtualX, row.virtualY);
    PumpSystemEvents();  // the frame start dispatches what came in
    m->update();
    EXPECT_FLOAT_EQ(m->x, row.x) << row.virtualX;
    EXPECT_FLOAT_EQ(m->y, row.y) << row.virtualX;
    // The move is the difference from the previous update, counted from 0,0 for a new mouse: -71,
    // then 0 - (-71) = 71, then 1129.
    EXPECT_FLOAT_EQ(m->vx, row.x - lastX);
    EXPECT_FLOAT_EQ(m->vy, row.y - lastY);
    lastX = row.x;
    lastY = row.y;
  }
  EXPECT_EQ(m->GetX(), 1129);
}

TEST_F(Mouse, ButtonsAreCountedAndHeldPerFrame) {
  seam::PushMouseButton(2, true);   // right
  seam::PushMouseButton(1, true);   // left pressed and released within the frame
  seam::PushMouseButton(1, false);
  seam::PushWheel(3);
  PumpSystemEvents();
  m->update();
  // The press count keeps a click that began and ended between two updates, while the held flag
  // shows only the state at the update: 1 and 0.
  EXPECT_EQ(m->leftPressed, 1);
  EXPECT_EQ(m->leftHolded, 0);
  EXPECT_EQ(m->rightPressed, 1);
  EXPECT_EQ(m->rightHolded, 1);
  EXPECT_EQ(m->midPressed, 0);
  EXPECT_EQ(m->vz, m->z);
  EXPECT_NE(m->z, 0);
  const float wheel = m->z;
  seam::PushMouseButton(3, true);
  PumpSystemEvents();
  m->update();
  EXPECT_EQ(m->leftPressed, 0);
  EXPECT_EQ(m->rightPressed, 0);
  EXPECT_EQ(m->rightHolded, 1);
  EXPECT_EQ(m->midPressed, 1);
  EXPECT_EQ(m->midHolded, 1);
  // z is a running total and vz its change since the last update, so a frame without wheel
  // movement keeps z and gives vz 0.
  EXPECT_EQ(m->z, wheel);
  EXPECT_EQ(m->vz, 0);
}

TEST_F(Mouse, TheHitTestIncludesEveryEdge) {
  struct Row {
    float x, y;
    int inside;
  };
  // The rectangle 10,20 100x50: x 10..110, y 20..70.
  for (const Row& row : {Row{10, 20, 1}, Row{110, 70, 1}, Row{10, 70, 1}, Row{110, 20, 1},
                         Row{60, 45, 1}, Row{9.9f, 45, 0}, Row{110.1f, 45, 0},
                         Row{60, 19.9f, 0}, Row{60, 70.1f, 0}}) {
    m->x = row.x;
    m->y = row.y;
    // The last two arguments are a width and a height. With the pointer cut to whole points, 110.1
    // would become 110 and count as inside.
    EXPECT_EQ(m->inRect(10, 20, 100, 50), row.inside) << row.x << "," << row.y;
    EXPECT_EQ(m->inDim(NewDimRect(10, 20, 100, 50)), row.inside);
  }
  EXPECT_EQ(m->inDim(nullptr), 0);
}

TEST_F(Mouse, AfterClearNothingIsUnderThePointerUntilTheNextUpdate) {
  seam::MoveMouse(500, 300);
  seam::PushMouseButton(1, true);
  PumpSystemEvents();
  m->update();
  ASSERT_EQ(m->leftHolded, 1);
  m->clear();
  EXPECT_EQ(m->x, -1000);
  EXPECT_EQ(m->y, -1000);
  EXPECT_EQ(m->leftHolded, 0);
  EXPECT_EQ(m->leftPressed, 0);
  EXPECT_EQ(m->inRect(0, 0, 1024, 768), 0);
  // No new input is pushed here: update() has to find the pointer again, at 500 - 171 = 329, and
  // the button that is still down.
  PumpSystemEvents();
  m->update();
  EXPECT_EQ(m->inRect(0, 0, 1024, 768), 1);
  EXPECT_EQ(m->leftHolded, 1);
}

TEST_F(Mouse, TheGameDrawsItsOwnCursorOnlyWhenAskedTo) {
  const unsigned char pixel[4] = {200, 200, 200, 255};
  m->cur = CreateImageFromPixels(1, 1, pixel);
  seam::EnableDrawLog(true);
  SetDrawOrigin(171, 0);
  m->x = 40;
  m->y = 50;
  // Counts the images in one presented frame. m->draw() is the only drawing between the clear and
  // the present, so an image in the log is the cursor.
  auto cursorsDrawn = [this] {
    ClearBackBuffer();
    m->draw();
    PresentBackBuffer();
    int n = 0;
    for (const auto& r : seam::LastFrameLog()) n += r.kind == seam::DrawRecord::Image;
    return n;
  };
  EXPECT_EQ(cursorsDrawn(), 0);
  m->Custom();
  EXPECT_EQ(m->isCustom, 1);
  EXPECT_EQ(cursorsDrawn(), 1);
  const auto& r = seam::LastFrameLog().back();
  // The log keeps x apart from the draw origin, so this is 40 and not 211.
  EXPECT_FLOAT_EQ(r.x, 40);
  EXPECT_EQ(r.blend, BLEND_ALPHA);
  m->Normal();
  EXPECT_EQ(cursorsDrawn(), 0);
}

}  // namespace
