// The display: reopening, the virtual screen stretched over the window, the pointer in
// virtual points, frame pacing, the frame hooks and cap, and the draw log.
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/clock.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/internal.h"
#include "screen_fixture.h"
#include "support/temp_folder.h"

using namespace screen_test;

namespace {

// Window size and virtual size are separate things here: the window is reopened at 48 by 40 while
// the virtual screen stays 64 by 64, and the checks must not mix the two up.
TEST_F(ScreenTest, ReopeningKeepsTheRendererAndResetsTheDrawingState) {
  // Kept from before the reopening so the pointers can be compared. SDL textures die with the
  // renderer that made them, so a new renderer would cost every picture already uploaded.
  SDL_Renderer* renderer = platform_internal::Renderer();
  // Each setter gets a value unlike the one expected after reopening, so a setting that survives
  // OpenDisplay shows up in the checks below.
  SetDrawColor(1, 2, 3);
  SetDrawAlpha(0.25f);
  SetDrawBlend(BLEND_LIGHT);
  SetDrawRotation(45);
  SetDrawScale(2, 3);
  SetDrawOrigin(7, 8);
  SetDrawViewport(1, 2, 3, 4);
  SetDrawFont(LoadTrueTypeFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12));

  Ref<TGraphics> display = OpenDisplay(48, 40, 0, 60);
  ASSERT_TRUE(display);
  EXPECT_EQ(CurrentDisplay(), display);
  EXPECT_EQ((std::vector<int>{display->width, display->height, display->depth, display->hz}),
            (std::vector<int>{48, 40, 0, 60}));
  EXPECT_EQ(platform_internal::Renderer(), renderer);
  int w = 0, h = 0;
  platform_internal::WindowSize(w, h);
  EXPECT_EQ(w, 48);
  EXPECT_EQ(h, 40);

  int r, g, b, vx, vy, vw, vh;
  float sx, sy, ox, oy;
  GetDrawColor(r, g, b);
  GetDrawScale(sx, sy);
  GetDrawOrigin(ox, oy);
  GetDrawViewport(vx, vy, vw, vh);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(GetDrawAlpha(), 1);
  EXPECT_EQ(GetDrawBlend(), BLEND_MASK);
  EXPECT_EQ(GetDrawRotation(), 0);
  EXPECT_EQ((std::vector<float>{sx, sy, ox, oy}), (std::vector<float>{1, 1, 0, 0}));
  // The viewport goes back to the virtual 64 by 64, not to the new window's 48 by 40.
  EXPECT_EQ((std::vector<int>{vx, vy, vw, vh}), (std::vector<int>{0, 0, 64, 64}))
      << "the whole virtual screen";
  EXPECT_FALSE(GetDrawFont());
}

TEST_F(ScreenTest, FullScreenTakesTheDesktopAndAWindowComesBack) {
  SDL_Renderer* renderer = platform_internal::Renderer();
  // In this test a depth of 32 opens full screen and a depth of 0 opens a window.
  Ref<TGraphics> full = OpenDisplay(GetDesktopWidth(), GetDesktopHeight(), 32, 60);
  ASSERT_TRUE(full);
  EXPECT_GT(GetDesktopWidth(), 0);
  EXPECT_TRUE(SDL_GetWindowFlags(platform_internal::Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  ASSERT_TRUE(OpenDisplay(40, 30, 0, 60));
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this one bit being
  // clear rules out both kinds of full screen.
  EXPECT_FALSE(SDL_GetWindowFlags(platform_internal::Window()) & SDL_WINDOW_FULLSCREEN);
  int w = 0, h = 0;
  platform_internal::WindowSize(w, h);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 30);
  EXPECT_EQ(platform_internal::Renderer(), renderer);
}

TEST_F(ScreenTest, WindowIconComesFromAPictureFile) {
  test_support::TempFolder folder;
  const std::string path = folder.Path("icon.bmp");
  // A bitmap will do because SDL can write one itself, so the test needs no picture file of its
  // own.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_EQ(SDL_SaveBMP(icon, path.c_str()), 0);
  SDL_FreeSurface(icon);
  EXPECT_TRUE(SetWindowIconFromFile(path));
  EXPECT_FALSE(SetWindowIconFromFile(folder.Path("missing.png")));
  CloseDisplay();
  // The path is the one that worked above, so only the closed window can explain the refusal.
  EXPECT_FALSE(SetWindowIconFromFile(path)) << "no window to put it on";
}

TEST_F(ScreenTest, TheVirtualScreenFillsTheWholeWindow) {
  // A 2x2 virtual screen on a window of another shape: stretched, not letterboxed.
  ASSERT_TRUE(OpenDisplay(64, 40, 0, 60));
  // Each virtual point now covers 32 by 20 window pixels. Letterboxing would give a 40 by 40
  // square with bars 12 pixels wide at the left and right, and the samples at x = 1 and x = 62
  // would fall on the bars.
  SetVirtualSize(2, 2);
  SetDrawBlend(BLEND_ALPHA);
  DrawImageAt(MakePicture(2, 2, [](int x, int y) { return y == 0 ? (x == 0 ? kRed : kGreen) : (x == 0 ? kBlue : kWhite); }), 0, 0);
  PresentBackBuffer(0);

  // Reads the window's own surface, since PixelAt looks at the virtual screen and could not show
  // the stretching. SDL owns this surface, so it must not be freed here.
  SDL_Surface* shown = SDL_GetWindowSurface(platform_internal::Window());
  ASSERT_TRUE(shown);
  auto at = [&](int x, int y) {
    Uint32 p = 0;
    SDL_LockSurface(shown);
    // Rows are stepped by pitch, which counts bytes and may include padding; a pixel is taken to
    // be 4 bytes wide.
    std::memcpy(&p, static_cast<Uint8*>(shown->pixels) + y * shown->pitch + x * 4, 4);
    SDL_UnlockSurface(shown);
    Rgba c;
    Uint8 a;
    SDL_GetRGBA(p, shown->format, reinterpret_cast<Uint8*>(&c.r), reinterpret_cast<Uint8*>(&c.g),
                reinterpret_cast<Uint8*>(&c.b), &a);
    return Rgba{c.r & 255, c.g & 255, c.b & 255};
  };
  // The four samples lie one pixel in from the window's corners, so each colour must reach right
  // out to its edge.
  EXPECT_TRUE(Near(at(1, 1), kRed, 8));
  EXPECT_TRUE(Near(at(62, 1), kGreen, 8));
  EXPECT_TRUE(Near(at(1, 38), kBlue, 8));
  EXPECT_TRUE(Near(at(62, 38), kWhite, 8));
  // The frame stays on the virtual screen after it is shown.
  EXPECT_EQ(PixelAt(0, 0), kRed);
}

TEST_F(ScreenTest, PointerComesBackInVirtualPoints) {
  // With scales of 2 and 4 the virtual point 10, 12 lies at window pixel 20, 48. The unequal
  // scales expose a missing conversion or one that swaps the axes.
  SetVirtualSize(32, 16);  // half the window's width, a quarter of its height
  seam::MoveMouse(10, 12);
  PumpSystemEvents();
  EXPECT_FLOAT_EQ(GetVirtualMouseX(), 10);
  EXPECT_FLOAT_EQ(GetVirtualMouseY(), 12);
}

TEST_F(ScreenTest, PacingSleepsToSixtyFramesASecond) {
  using Clock = std::chrono::steady_clock;
  constexpr int kFrames = 20;
  PresentBackBuffer();  // the pacer starts counting here
  const auto start = Clock::now();
  // std::clock counts processor time, which hardly grows during a sleep, while a busy wait would
  // bring it close to the wall time.
  const std::clock_t cpuStart = std::clock();
  for (int i = 0; i < kFrames; ++i) PresentBackBuffer();
  const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  const double cpuMs = 1000.0 * (std::clock() - cpuStart) / CLOCKS_PER_SEC;
  // Twenty frames at sixty a second take about 333 ms, so the wall time must lie between about 331
  // and 1000 ms.
  EXPECT_GE(wallMs, kFrames * 1000.0 / 60 - 2);
  EXPECT_LT(wallMs, kFrames * 1000.0 / 60 * 3) << "no step is slept twice";
  EXPECT_LT(cpuMs, wallMs / 2) << "the wait sleeps, it never spins";
}

TEST_F(ScreenTest, VirtualClockStepsEachFrameWithoutSleeping) {
  seam::UseVirtualClock(5000);
  seam::SetFrameStep(16);
  const auto start = std::chrono::steady_clock::now();
  // The same call without an argument sleeps in the pacing test above; here the virtual clock
  // takes the place of the wait.
  for (int i = 0; i < 60; ++i) PresentBackBuffer();
  const double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(GetMillisecondClock(), 5000 + 60 * 16);
  EXPECT_LT(wallMs, 500) << "60 paced frames would take a second";
}

TEST_F(ScreenTest, FrameHooksRunInOrderAndTheCapTurnsAHangIntoAFailure) {
  std::vector<std::string> calls;
  // The hooks hold calls by reference, so they must not run once this test has returned.
  seam::OnEveryFrame([&](int frame) { calls.push_back("every " + std::to_string(frame)); });
  seam::OnFrame(2, [&] {
    calls.push_back("at 2");
    // Queued for the frame that is already running its hooks: it still runs in that frame, after
    // those already waiting. The hook queue must therefore cope with growing while it is worked
    // through.
    seam::OnFrame(2, [&] { calls.push_back("queued during 2"); });
    seam::OnFrame(3, [&] { calls.push_back("at 3"); });
  });
  seam::OnFrame(2, [&] { calls.push_back("second at 2"); });
  seam::SetFrameCap(3);
  for (int i = 0; i < 3; ++i) PresentBackBuffer(0);
  EXPECT_EQ(seam::FramesPresented(), 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"every 1", "every 2", "at 2", "second at 2",
                                             "queued during 2", "every 3", "at 3"}));
  // A cap of 3 lets three frames through and throws on the fourth.
  EXPECT_THROW(PresentBackBuffer(0), seam::FrameCapExceeded);

  // The reset drops the count, the cap and the every-frame hook together: numbering restarts at 1,
  // five frames pass the old cap of 3, and no "every" entry appears in the list.
  seam::ResetFrames();
  calls.clear();
  seam::OnFrame(1, [&] { calls.push_back("after reset"); });
  for (int i = 0; i < 5; ++i) PresentBackBuffer(0);  // no cap any more
  EXPECT_EQ(seam::FramesPresented(), 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"after reset"}));
}

TEST_F(ScreenTest, DrawLogRecordsEachPrimitiveWithItsState) {
  Ref<TImage> picture = SolidPicture(6, 4, kRed);
  SetImagePivot(picture, 3, 2);
  DrawFilledRect(0, 0, 1, 1);  // before the log is on: not recorded
  seam::EnableDrawLog(true);
  // Cleared before the setters run, so that record 0 carries the default state and the others the
  // changed one.
  ClearBackBuffer();
  SetDrawColor(10, 20, 30);
  SetDrawAlpha(0.5f);
  SetDrawBlend(BLEND_LIGHT);
  SetDrawRotation(30);
  SetDrawScale(-1, 2);
  SetDrawOrigin(5, 6);
  DrawFilledRect(1, 2, 3, 4);
  DrawLineSegment(1, 1, 4, 5);
  DrawImageAt(picture, 7, 8);
  DrawImageAt(nullptr, 7, 8);  // draws nothing
  DrawImagePart(picture, 9, 10, 11, 12, 1, 1, 2, 2, 4, 4);
  DrawTextAt("Log", 13, 14);

  const auto& log = seam::CurrentFrameLog();
  // Clear, rectangle, line, image, image part and text make six; the rectangle from before the log
  // was on and the null image leave no record.
  ASSERT_EQ(log.size(), 6u);
  using K = seam::DrawRecord;
  EXPECT_EQ(log[0].kind, K::Clear);
  EXPECT_EQ(log[1].kind, K::Rect);
  EXPECT_EQ((std::vector<float>{log[1].x, log[1].y, log[1].w, log[1].h}),
            (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(log[2].kind, K::Line);
  // A line is logged as its start and the distance to its end: from 1, 1 to 4, 5 gives 3 and 4.
  EXPECT_EQ((std::vector<float>{log[2].x, log[2].y, log[2].w, log[2].h}),
            (std::vector<float>{1, 1, 3, 4}));
  EXPECT_EQ(log[3].kind, K::Image);
  EXPECT_EQ(log[3].image, picture.get());
  // The size is the picture's own 6 by 4, although the scale is -1, 2; the scale has its own
  // fields in the record.
  EXPECT_EQ((std::vector<float>{log[3].x, log[3].y, log[3].w, log[3].h, log[3].hx, log[3].hy}),
            (std::vector<float>{7, 8, 6, 4, 3, 2}));
  EXPECT_EQ(log[4].kind, K::ImagePart);
  // The pivot 4, 4 comes from the call's last two arguments, not from the picture's own 3, 2.
  EXPECT_EQ((std::vector<float>{log[4].x, log[4].y, log[4].w, log[4].h, log[4].sx, log[4].sy,
                                log[4].sw, log[4].sh, log[4].hx, log[4].hy}),
            (std::vector<float>{9, 10, 11, 12, 1, 1, 2, 2, 4, 4}));
  EXPECT_EQ(log[5].kind, K::Text);
  EXPECT_EQ(log[5].text, "Log");
  EXPECT_EQ(log[5].fontPath, "");
  EXPECT_EQ(log[5].fontSize, 16);
  EXPECT_EQ(log[5].w, MeasureTextWidth("Log"));
  for (size_t i = 1; i < log.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ((std::vector<int>{log[i].r, log[i].g, log[i].b, log[i].blend}),
              (std::vector<int>{10, 20, 30, BLEND_LIGHT}));
    EXPECT_EQ((std::vector<float>{log[i].alpha, log[i].rotation, log[i].scaleX, log[i].scaleY,
                                  log[i].originX, log[i].originY}),
              (std::vector<float>{0.5f, 30, -1, 2, 5, 6}));
  }
  EXPECT_EQ(log[0].blend, BLEND_MASK) << "each record has the state of its own moment";

  // Presenting moves the current log to the last-frame log and empties the current one, so log
  // must not be indexed after this.
  PresentBackBuffer(0);
  EXPECT_TRUE(seam::CurrentFrameLog().empty());
  EXPECT_EQ(seam::LastFrameLog().size(), 6u);
  DrawFilledRect(0, 0, 1, 1);
  PresentBackBuffer(0);
  // One and not seven: each present replaces the last-frame log instead of adding to it.
  EXPECT_EQ(seam::LastFrameLog().size(), 1u);
}

// Uses plain TEST without the fixture, because it opens and closes the display itself.
TEST(Display, ClosingForgetsTheDisplayAndOpeningWithoutVideoIsHarmless) {
  // SDL reads this hint when it creates a renderer, so it has to be set before OpenDisplay.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  ASSERT_TRUE(OpenDisplay(32, 32, 0, 60));
  EXPECT_EQ(GetRendererName(), "software");
  CloseDisplay();
  EXPECT_FALSE(CurrentDisplay());
  EXPECT_EQ(GetRendererName(), "");
  EXPECT_FALSE(platform_internal::Window());
  // With no display every drawing call is accepted and does nothing.
  ClearBackBuffer();
  DrawFilledRect(0, 0, 5, 5);
  DrawTextAt("nothing", 0, 0);
  EXPECT_FALSE(GrabBackBuffer(0, 0, 4, 4));
  EXPECT_EQ(seam::ReadPixel(0, 0), 0u);
  PresentBackBuffer(0);
  // A frame counts even with no display. The exact 1 also needs the frame count to stand at zero
  // when this test begins.
  EXPECT_EQ(seam::FramesPresented(), 1);
}

}  // namespace
