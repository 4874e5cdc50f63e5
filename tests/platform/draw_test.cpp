// Drawing on the virtual screen, checked pixel by pixel on the software renderer: blend
// modes, the transform around the pivot, picture parts, the viewport, the frame copy.
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/render_internal.h"
#include "screen_fixture.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

using namespace screen_test;

namespace {

// Each test draws on the fixture's screen and reads single pixels back, so a wrong blend,
// transform or clip shows up as a wrong colour at a known point. Drawing settings such as blend,
// alpha, colour, rotation, origin and viewport are shared state: a test sets them first, and they
// stay in force for the draws that follow. Two table-driven suites cover blending and picture
// placement, and the single tests cover picture parts, clipping, lines, frame copies and PNG
// files. Expected colours come from arithmetic noted beside the cases, with a small tolerance
// where blending rounds.
struct BlendCase {
  const char* name;
  int blend;
  float alpha;
  Rgba texel;
  Rgba expected;  // over a grey (100,100,100) screen
};

// GoogleTest finds this overload through the argument's type and uses it in failure messages;
// without it the case would be printed as raw bytes.
void PrintTo(const BlendCase& c, std::ostream* out) { *out << c.name; }

class BlendModes : public ScreenTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendModes, PictureOverGrey) {
  const BlendCase& c = GetParam();
  FillScreen(kGrey);
  Ref<TImage> picture = SolidPicture(8, 8, c.texel);
  SetDrawBlend(c.blend);
  SetDrawAlpha(c.alpha);
  DrawImageAt(picture, 10, 10);
  // Blending ends in 8-bit channels, so a rounding difference of up to 2 is accepted; the
  // untouched grey below must match exactly.
  EXPECT_TRUE(Near(PixelAt(13, 13), c.expected, 2));
  EXPECT_EQ(PixelAt(20, 20), kGrey) << "outside the picture";
}

INSTANTIATE_TEST_SUITE_P(
    Draw, BlendModes,
    ::testing::Values(
        // Mask: the picture's alpha against one half, never blended.
        BlendCase{"MaskOpaqueAtHalf", BLEND_MASK, 1, {200, 40, 0, 128}, {200, 40, 0}},
        BlendCase{"MaskDropsBelowHalf", BLEND_MASK, 1, {200, 40, 0, 127}, kGrey},
        // The drawing alpha counts too, as it does for filled rectangles.
        BlendCase{"MaskWithDrawAlphaBelowHalf", BLEND_MASK, 0.4f, {200, 40, 0, 255}, kGrey},
        BlendCase{"MaskWithDrawAlphaAboveHalf", BLEND_MASK, 0.6f, {200, 40, 0, 255}, {200, 40, 0}},
        BlendCase{"AlphaHalf", BLEND_ALPHA, 0.5f, {200, 0, 0, 255}, {150, 50, 50}},
        BlendCase{"AlphaTimesTexelAlpha", BLEND_ALPHA, 0.5f, {200, 0, 0, 128}, {125, 75, 75}},
        BlendCase{"LightAdds", BLEND_LIGHT, 0.5f, {100, 200, 0, 255}, {150, 200, 100}},
        BlendCase{"LightSaturates", BLEND_LIGHT, 1, {200, 200, 200, 255}, {255, 255, 255}},
        // At alpha 0 nothing is drawn, opaque picture or not.
        BlendCase{"AlphaZeroLeavesTheScreen", BLEND_ALPHA, 0, {200, 0, 0, 255}, kGrey},
        BlendCase{"LightAtZeroAddsNothing", BLEND_LIGHT, 0, {200, 200, 200, 255}, kGrey}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, FilledRectInMaskModeIsOpaqueFromHalfAlphaOn) {
  FillScreen(kGrey);
  SetDrawBlend(BLEND_MASK);
  SetDrawColor(0, 0, 255);
  // Exactly one half still counts as drawn, and 0.49 does not; the second rectangle must leave no
  // trace at all.
  SetDrawAlpha(0.5f);
  DrawFilledRect(0, 0, 10, 10);
  SetDrawAlpha(0.49f);
  DrawFilledRect(20, 0, 10, 10);
  EXPECT_EQ(PixelAt(5, 5), kBlue);
  EXPECT_EQ(PixelAt(25, 5), kGrey);
}

TEST_F(ScreenTest, ColourTintsPicturesAndTheStateStartsWhite) {
  // Zeros differ from the white expected below, so the check also proves that the call writes all
  // three values.
  int r = 0, g = 0, b = 0;
  GetDrawColor(r, g, b);
  EXPECT_EQ((Rgba{r, g, b}), kWhite);
  EXPECT_EQ(GetDrawBlend(), BLEND_MASK);
  Ref<TImage> picture = SolidPicture(4, 4, {200, 200, 200, 255});
  SetDrawBlend(BLEND_ALPHA);
  SetDrawColor(255, 0, 128);
  DrawImageAt(picture, 0, 0);
  // The tint multiplies channel by channel: 200 * 255/255 = 200, 200 * 0 = 0 and 200 * 128/255 is
  // about 100.
  EXPECT_TRUE(Near(PixelAt(2, 2), {200, 0, 100}, 2));
}

// An 8x8 picture in four 4x4 quarters: red, green (top right), blue, white.
Ref<TImage> Quarters() {
  return MakePicture(8, 8, [](int x, int y) {
    if (y < 4) return x < 4 ? kRed : kGreen;
    return x < 4 ? kBlue : kWhite;
  });
}

// One placement of the quartered picture and the pixels to look at afterwards. The table fills the
// fields by position, so their order must match the rows. Samples are screen points chosen inside
// a quarter or just outside the picture, which keeps them off the seams.
struct PlaceCase {
  const char* name;
  float rotation, scaleX, scaleY, pivotX, pivotY, x, y;
  struct Sample {
    int x, y;
    Rgba colour;
  };
  std::vector<Sample> samples;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class PicturePlacement : public ScreenTest, public ::testing::WithParamInterface<PlaceCase> {};

// A clockwise quarter turn takes an offset (dx, dy) from the pivot to (-dy, dx). With pivot (4, 4)
// on (20, 20), the red texel (1, 1) has its centre at offset (-2.5, -2.5), which turns into (2.5,
// -2.5) and lands in pixel (22, 17). Scale applies to the same offsets, and a negative one
// mirrors: with the pivot on the left edge, the picture ends up wholly to the left of the point.
TEST_P(PicturePlacement, QuartersLandWhereTheTransformPutsThem) {
  const PlaceCase& c = GetParam();
  Ref<TImage> picture = Quarters();
  SetImagePivot(picture, c.pivotX, c.pivotY);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawRotation(c.rotation);
  SetDrawScale(c.scaleX, c.scaleY);
  DrawImageAt(picture, c.x, c.y);
  for (const auto& s : c.samples)
    EXPECT_EQ(PixelAt(s.x, s.y), s.colour) << "at " << s.x << "," << s.y;
}

INSTANTIATE_TEST_SUITE_P(
    Draw, PicturePlacement,
    ::testing::Values(
        PlaceCase{"PivotOnThePoint", 0, 1, 1, 4, 4, 20, 20,
                  {{17, 17, kRed}, {22, 17, kGreen}, {17, 22, kBlue}, {22, 22, kWhite},
                   {15, 15, kBlack}, {24, 24, kBlack}}},
        // Clockwise on screen: the top-left quarter goes to the top right.
        PlaceCase{"TurnedClockwiseAroundThePivot", 90, 1, 1, 4, 4, 20, 20,
                  {{22, 17, kRed}, {22, 22, kGreen}, {17, 17, kBlue}, {17, 22, kWhite}}},
        PlaceCase{"TurnedAroundTheTopLeftCorner", 90, 1, 1, 0, 0, 20, 20,
                  {{18, 22, kRed}, {18, 26, kGreen}, {14, 22, kBlue}, {14, 26, kWhite},
                   {22, 22, kBlack}}},
        PlaceCase{"ScaledAwayFromThePivot", 0, 2, 2, 0, 0, 10, 10,
                  {{11, 11, kRed}, {25, 11, kGreen}, {11, 25, kBlue}, {25, 25, kWhite},
                   {27, 27, kBlack}, {9, 9, kBlack}}},
        PlaceCase{"MirroredAroundTheCentre", 0, -1, 1, 4, 4, 20, 20,
                  {{22, 17, kRed}, {17, 17, kGreen}, {22, 22, kBlue}, {17, 22, kWhite}}},
        PlaceCase{"MirroredAroundTheLeftEdge", 0, -1, 1, 0, 0, 20, 20,
                  {{18, 22, kRed}, {14, 22, kGreen}, {18, 26, kBlue}, {14, 26, kWhite},
                   {22, 22, kBlack}}},
        PlaceCase{"UpsideDownAndHalved", 180, 0.5f, 0.5f, 8, 8, 30, 30,
                  {{33, 33, kRed}, {30, 33, kGreen}, {33, 30, kBlue}, {30, 30, kWhite}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, TurnedPictureCoversOnlyItsOwnSquareAndKeepsTintAndAlpha) {
  FillScreen(kGrey);
  SetDrawBlend(BLEND_ALPHA);
  Ref<TImage> opaque = SolidPicture(16, 16, kWhite);
  CentreImagePivot(opaque);
  SetDrawRotation(45);
  DrawImageAt(opaque, 16, 16);
  EXPECT_EQ(PixelAt(16, 16), kWhite);
  EXPECT_EQ(PixelAt(5, 16), kWhite);  // a turned corner reaches out to the left
  // The corners of the upright square it stands in stay as they were.
  for (auto [x, y] : {std::pair{9, 9}, {23, 9}, {9, 23}, {23, 23}})
    EXPECT_EQ(PixelAt(x, y), kGrey) << "at " << x << "," << y;

  Ref<TImage> tinted = SolidPicture(16, 16, {200, 200, 200, 255});
  CentreImagePivot(tinted);
  SetDrawRotation(30);
  SetDrawColor(255, 0, 128);
  SetDrawAlpha(0.5f);
  DrawImageAt(tinted, 44, 44);
  EXPECT_TRUE(Near(PixelAt(44, 44), {150, 50, 100}, 3));
  SetDrawAlpha(0);
  DrawImageAt(tinted, 16, 16);
  EXPECT_EQ(PixelAt(16, 16), kWhite);
}

// Turned pictures come from copies turned once per angle step: each picture's own, also
// when a new picture takes the texture of one that went, and at any scale.
TEST_F(ScreenTest, TurnedPicturesShowTheirOwnQuartersAtEveryAngleAndScale) {
  for (float turn : {37.0f, -100.0f, 200.0f}) {
    for (float scale : {1.0f, 3.0f}) {
      for (int round = 0; round < 2; ++round) {
        // A picture dropped and another made: the second may get the first's texture.
        const Rgba topLeft = round == 0 ? kRed : kGreen;
        Ref<TImage> picture = MakePicture(16, 16, [&](int x, int y) {
          if (y < 8) return x < 8 ? topLeft : kBlue;
          return kWhite;
        });
        CentreImagePivot(picture);
        FillScreen(kGrey);
        SetDrawBlend(BLEND_ALPHA);
        SetDrawScale(scale, scale);
        SetDrawRotation(turn);
        DrawImageAt(picture, 32, 32);
        SetDrawRotation(0);
        SetDrawScale(1, 1);
        // The middle of each quarter, turned clockwise about the centre.
        const double a = turn * 3.14159265358979 / 180;
        auto at = [&](double lx, double ly) {
          return PixelAt(static_cast<int>(std::lround(32 + scale * (lx * std::cos(a) - ly * std::sin(a)))),
                         static_cast<int>(std::lround(32 + scale * (lx * std::sin(a) + ly * std::cos(a)))));
        };
        EXPECT_EQ(at(-4, -4), topLeft) << turn << " x" << scale << " round " << round;
        EXPECT_EQ(at(4, -4), kBlue) << turn << " x" << scale;
        EXPECT_EQ(at(0, 4), kWhite) << turn << " x" << scale;
        // Beyond the turned square's side, the screen as it was.
        if (scale == 1) EXPECT_EQ(at(0, 12), kGrey) << turn;
        picture = nullptr;
      }
    }
  }
}

// A clear that opaque pictures cover is skipped; one they leave a gap in is not.
TEST_F(ScreenTest, AClearShowsBetweenOpaqueTilesThatDoNotCoverTheScreen) {
  Ref<TImage> tile = SolidPicture(32, 64, kBlue);
  // A viewport as large as the screen hides nothing of the tiles; a shorter one leaves the
  // rows below it to the clear.
  for (int viewHeight : {64, 60})
    for (float gap : {0.0f, 2.0f}) {
      SetDrawViewport(0, 0, 64, 64);
      FillScreen(kWhite);
      ClearBackBuffer();
      SetDrawViewport(0, 0, 64, viewHeight);
      SetDrawBlend(BLEND_ALPHA);
      DrawImageAt(tile, 0, 0);
      DrawImageAt(tile, 32 + gap, 0);
      EXPECT_EQ(PixelAt(31, 10), kBlue) << gap;
      EXPECT_EQ(PixelAt(33, 10), gap > 0 ? kBlack : kBlue) << gap;
      EXPECT_EQ(PixelAt(32, 59), gap > 0 ? kBlack : kBlue) << gap;
      EXPECT_EQ(PixelAt(10, 62), viewHeight < 64 ? kBlack : kBlue) << gap << " " << viewHeight;
    }
}

// A clear right after a clear may be skipped: every way of drawing must count as drawing.
TEST_F(ScreenTest, EveryKindOfDrawingIsClearedByTheNextClear) {
  Ref<TImage> picture = SolidPicture(16, 16, kWhite);
  const std::vector<std::pair<const char*, std::function<void()>>> draws = {
      {"rect", [] { DrawFilledRect(8, 8, 16, 16); }},
      {"line", [] { DrawLineSegment(8, 16, 40, 16); }},
      {"picture", [&] { DrawImageAt(picture, 8, 8); }},
      {"turned picture",
       [&] {
         SetDrawRotation(30);
         DrawImageAt(picture, 8, 8);
         SetDrawRotation(0);
       }},
      {"text", [] { DrawTextAt("MMMM", 8, 8); }},
  };
  for (const auto& [name, draw] : draws) {
    ClearBackBuffer();
    ClearBackBuffer();
    SetDrawBlend(BLEND_ALPHA);
    draw();
    bool drew = false;
    for (int y = 0; y < 32 && !drew; ++y)
      for (int x = 0; x < 48 && !drew; ++x) drew = PixelAt(x, y) != kBlack;
    EXPECT_TRUE(drew) << name;
    ClearBackBuffer();
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 48; ++x) ASSERT_EQ(PixelAt(x, y), kBlack) << name << " at " << x << "," << y;
  }
}

// A frame whose drawing is the last frame's over again is not drawn again: whatever came
// between the two, the second must show what it draws.
TEST_F(ScreenTest, AFrameLikeTheLastShowsWhatItDraws) {
  struct Case {
    const char* between;
    std::function<void(Ref<TImage>&)> act;
    Rgba expected;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Ref<TImage>&) {}, kRed},
      {"a frame of its own",
       [](Ref<TImage>&) {
         ClearBackBuffer();
         DrawFilledRect(0, 0, 64, 64);
         PresentBackBuffer(0);
       },
       kRed},
      // The new picture's texture may well take the old one's place in memory.
      {"the picture made again in blue",
       [](Ref<TImage>& picture) {
         picture = nullptr;
         picture = SolidPicture(16, 16, kBlue);
       },
       kBlue},
      {"the virtual screen made anew",
       [](Ref<TImage>&) {
         SetVirtualSize(32, 32);
         SetVirtualSize(64, 64);
       },
       kRed},
  };
  for (const Case& c : cases) {
    Ref<TImage> picture = SolidPicture(16, 16, kRed);
    auto frame = [&] {
      ClearBackBuffer();
      SetDrawBlend(BLEND_ALPHA);
      DrawImageAt(picture, 8, 8);
      PresentBackBuffer(0);
    };
    frame();
    c.act(picture);
    frame();
    EXPECT_EQ(PixelAt(12, 12), c.expected) << c.between;
    EXPECT_EQ(PixelAt(40, 40), kBlack) << c.between;
  }
}

TEST_F(ScreenTest, AFrameChangedInAFewPlacesIsPlayedThereAndComesOutAsAWholeOne) {
  // A backdrop under a faded haze, with turned leaves drifting over both: each frame moves
  // the leaves, and one frame draws a leaf more.
  Ref<TImage> backdrop = MakePicture(64, 64, [](int x, int y) { return Rgba{x * 4, y * 4, 128}; });
  Ref<TImage> haze = MakePicture(48, 40, [](int x, int y) { return Rgba{255, 255, 255, (x * 5 + y * 3) % 256}; });
  Ref<TImage> leaf = MakePicture(9, 7, [](int x, int y) { return Rgba{x * 28, 200, y * 36, 90 + x * 15}; });
  auto frame = [&](int step) {
    ClearBackBuffer();
    SetDrawBlend(BLEND_ALPHA);
    SetDrawAlpha(1);
    DrawImageAt(backdrop, 0, 0);
    SetDrawAlpha(0.7f);
    DrawImageAt(haze, 6, 10);
    SetDrawAlpha(1);
    for (int i = 0; i < (step == 3 ? 4 : 3); ++i) {
      SetDrawRotation(static_cast<float>(step * 17 + i * 40));
      SetDrawScale(1.3f, 1.3f);
      DrawImageAt(leaf, static_cast<float>(8 + step * 3 + i * 15), static_cast<float>(18 + i * 9 + step));
    }
    SetDrawRotation(0);
    SetDrawScale(1, 1);
    DrawFilledRect(60, 0, 4, 4);
  };
  auto pixels = [] {
    std::vector<Rgba> all;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) all.push_back(PixelAt(x, y));
    return all;
  };
  std::vector<std::vector<Rgba>> inParts;
  frame(0);
  PresentBackBuffer(0);
  for (int step = 1; step <= 5; ++step) {
    frame(step);
    platform_internal::FinishDrawing();
    std::vector<SDL_Rect> areas;
    ASSERT_TRUE(platform_internal::TakeSoftScreenChange(areas)) << step;
    EXPECT_FALSE(areas.empty()) << "frame " << step << " was played whole";
    inParts.push_back(pixels());
  }
  for (int step = 1; step <= 5; ++step) {
    // Made anew, the virtual screen is played whole.
    SetVirtualSize(32, 32);
    SetVirtualSize(64, 64);
    frame(step);
    PresentBackBuffer(0);
    ASSERT_EQ(pixels(), inParts[static_cast<size_t>(step - 1)]) << "frame " << step;
  }
}

TEST_F(ScreenTest, APixelReadInTheMiddleOfAFrameSeesWhatIsDrawnSoFar) {
  Ref<TImage> red = SolidPicture(16, 16, kRed), blue = SolidPicture(16, 16, kBlue);
  SetDrawBlend(BLEND_ALPHA);
  for (int frame = 0; frame < 2; ++frame) {
    ClearBackBuffer();
    DrawImageAt(red, 8, 8);
    EXPECT_EQ(PixelAt(12, 12), kRed) << "frame " << frame;
    DrawImageAt(blue, 8, 8);
    EXPECT_EQ(PixelAt(12, 12), kBlue) << "frame " << frame;
    PresentBackBuffer(0);
    EXPECT_EQ(PixelAt(12, 12), kBlue) << "shown frame " << frame;
  }
}

// A picture keeps only its texture: closing the display reads its pixels back, so
// the next display draws it the same, opaque quarter by quarter or see-through.
TEST_F(ScreenTest, PicturesDrawTheSameAfterTheDisplayClosesAndOpensAgain) {
  Ref<TImage> opaque = Quarters();
  Ref<TImage> seeThrough = SolidPicture(8, 8, {200, 0, 0, 128});
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    if (opening == 1) {
      CloseDisplay();
      ASSERT_TRUE(OpenDisplay(64, 64, 0, 60));
      SetVirtualSize(64, 64);
    }
    ClearBackBuffer();
    SetDrawBlend(BLEND_ALPHA);
    DrawImageAt(opaque, 0, 0);
    DrawImageAt(seeThrough, 20, 0);
    EXPECT_EQ(PixelAt(1, 1), kRed);
    EXPECT_EQ(PixelAt(6, 1), kGreen);
    EXPECT_EQ(PixelAt(1, 6), kBlue);
    EXPECT_EQ(PixelAt(6, 6), kWhite);
    EXPECT_TRUE(Near(PixelAt(22, 2), {100, 0, 0}, 2));
  }
}

// In mask mode an opaque picture draws as its thresholded copy would: hard-edged when
// stretched, even when it is filtered.
TEST_F(ScreenTest, AnOpaquePictureStretchedInMaskModeKeepsHardEdges) {
  Ref<TImage> halves =
      MakePicture(2, 1, [](int x, int) { return x == 0 ? kRed : kBlue; }, IMAGE_FILTERED);
  SetDrawBlend(BLEND_MASK);
  SetDrawScale(8, 8);
  DrawImageAt(halves, 0, 0);
  EXPECT_EQ(PixelAt(7, 4), kRed);
  EXPECT_EQ(PixelAt(8, 4), kBlue);
  SetDrawBlend(BLEND_ALPHA);
  DrawImageAt(halves, 0, 20);
  EXPECT_NE(PixelAt(7, 24), kRed) << "filtered when not a mask";
}

TEST_F(ScreenTest, OriginMovesEverythingDrawn) {
  SetDrawBlend(BLEND_ALPHA);
  SetDrawOrigin(30, 40);
  Ref<TImage> picture = Quarters();
  DrawImageAt(picture, 2, 2);
  // The origin is added to the drawing position, so the picture covers x 32 to 39 and y 42 to 49.
  // Pixel (3, 3) is where red would be if the origin were ignored.
  EXPECT_EQ(PixelAt(33, 43), kRed);
  EXPECT_EQ(PixelAt(38, 48), kWhite);
  EXPECT_EQ(PixelAt(3, 3), kBlack);
}

TEST_F(ScreenTest, PartOfAPictureIsStretchedWithItsOwnPivot) {
  Ref<TImage> picture = Quarters();
  SetImagePivot(picture, 100, 100);  // the picture's own pivot plays no part
  SetDrawBlend(BLEND_ALPHA);
  // The green quarter blown up to 8x8, its centre on (30, 30).
  DrawImagePart(picture, 30, 30, 8, 8, 4, 0, 4, 4, 4, 4);
  // The pivot is measured in the stretched size, not in picture texels: (4, 4) is the middle of
  // 8x8, so the square covers 26 to 33 both ways and its neighbours 25 and 34 stay black.
  EXPECT_EQ(PixelAt(26, 26), kGreen);
  EXPECT_EQ(PixelAt(33, 33), kGreen);
  EXPECT_EQ(PixelAt(25, 30), kBlack);
  EXPECT_EQ(PixelAt(34, 30), kBlack);
  // The top half (red and green) stretched to 16x4 from its top-left corner.
  DrawImagePart(picture, 0, 50, 16, 4, 0, 0, 8, 4);
  // Eight texels over 16 pixels make each two pixels wide, so the seam between red and green falls
  // at x = 8. Pixels 7 and 8 check that neither colour bleeds over it.
  EXPECT_EQ(PixelAt(1, 51), kRed);
  EXPECT_EQ(PixelAt(7, 51), kRed);
  EXPECT_EQ(PixelAt(8, 51), kGreen);
  EXPECT_EQ(PixelAt(15, 53), kGreen);
  EXPECT_EQ(PixelAt(16, 51), kBlack);
  // An 8x2 bar of red pivoted on the left end of its bottom edge, turned a quarter
  // clockwise: it then runs down from the point, on its right.
  SetDrawRotation(90);
  // Pivot (0, 2) is the lower left corner of the stretched 8x2 bar. Offsets x 0 to 8 and y -2 to 0
  // turn into x 0 to 2 and y 0 to 8, so the bar covers x 50 to 51 and y 20 to 27.
  DrawImagePart(picture, 50, 20, 8, 2, 0, 0, 4, 4, 0, 2);
  EXPECT_EQ(PixelAt(51, 21), kRed);
  EXPECT_EQ(PixelAt(51, 27), kRed);
  EXPECT_EQ(PixelAt(49, 21), kBlack);
  EXPECT_EQ(PixelAt(53, 21), kBlack);
  EXPECT_EQ(PixelAt(51, 29), kBlack);
}

TEST_F(ScreenTest, ViewportClipsDrawingButNotClearing) {
  SetDrawBlend(BLEND_ALPHA);
  SetDrawViewport(10, 10, 20, 20);
  SetDrawOrigin(5, 5);  // the viewport stays in screen points
  // With the origin at (5, 5) this starts at (0, 0) and covers the whole screen, so the edges seen
  // below come from the viewport alone. It starts at 10 and is 20 wide, hence 29 is the last pixel
  // inside and 30 the first outside.
  DrawFilledRect(-5, -5, 64, 64);
  EXPECT_EQ(PixelAt(9, 15), kBlack);
  EXPECT_EQ(PixelAt(10, 10), kWhite);
  EXPECT_EQ(PixelAt(29, 29), kWhite);
  EXPECT_EQ(PixelAt(30, 15), kBlack);
  EXPECT_EQ(PixelAt(15, 30), kBlack);
  int x, y, w, h;
  GetDrawViewport(x, y, w, h);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{10, 10, 20, 20}));

  SetDrawOrigin(0, 0);
  // The viewport is opened to the full screen before the grey fill, so that (2, 2) is grey
  // beforehand and black there later shows that the clear reached it.
  SetDrawViewport(0, 0, 64, 64);
  FillScreen(kGrey);
  SetDrawViewport(10, 10, 20, 20);
  ClearBackBuffer();
  EXPECT_EQ(PixelAt(2, 2), kBlack) << "clearing ignores the viewport";
  // Clearing must not lose the clip for what follows.
  DrawFilledRect(-5, -5, 64, 64);
  EXPECT_EQ(PixelAt(2, 2), kBlack);
  EXPECT_EQ(PixelAt(12, 12), kWhite);
}

TEST_F(ScreenTest, ViewportSurvivesPresentingAFrame) {
  SetDrawBlend(BLEND_ALPHA);
  SetDrawViewport(0, 0, 10, 10);
  // Presenting comes between setting the viewport and drawing, so a clip reset by the new frame
  // would let white through at (20, 20).
  PresentBackBuffer(0);
  DrawFilledRect(0, 0, 64, 64);
  EXPECT_EQ(PixelAt(5, 5), kWhite);
  EXPECT_EQ(PixelAt(20, 20), kBlack);
}

TEST_F(ScreenTest, RectanglesAndLinesTurnAroundTheirStart) {
  SetDrawBlend(BLEND_ALPHA);
  SetDrawRotation(90);
  DrawFilledRect(20, 20, 10, 4);  // stands down and to the left of (20, 20)
  // The 10x4 rectangle becomes 4 wide and 10 high, covering x 16 to 19 and y 20 to 29. Pixel (25,
  // 22) would be white if the rotation were ignored.
  EXPECT_EQ(PixelAt(18, 25), kWhite);
  EXPECT_EQ(PixelAt(25, 22), kBlack);
  DrawLineSegment(40, 10, 50, 10);  // turned to run downwards
  EXPECT_EQ(PixelAt(40, 15), kWhite);
  EXPECT_EQ(PixelAt(45, 10), kBlack);
}

TEST_F(ScreenTest, GrabbedPixelsMatchTheFrameAndOutsideIsBlack) {
  SetDrawBlend(BLEND_ALPHA);
  DrawImageAt(Quarters(), 56, 0);  // at the right edge
  // The screen ends at x = 64, so the left 8 columns of this copy hold the picture and the right 8
  // lie outside.
  Ref<TPixmap> grab = GrabBackBuffer(56, 0, 16, 8);
  ASSERT_TRUE(grab);
  ASSERT_EQ(grab->width, 16);
  ASSERT_EQ(grab->height, 8);
  auto at = [&](int x, int y) {
    // Rows follow each other without padding, 16 pixels of 4 bytes each. The bytes are read as
    // unsigned because a plain char may be signed and would turn 255 into -1.
    const auto* p = reinterpret_cast<const unsigned char*>(grab->rgba.data()) + (y * 16 + x) * 4;
    return Rgba{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(at(0, 0), kRed);
  EXPECT_EQ(at(7, 0), kGreen);
  EXPECT_EQ(at(0, 7), kBlue);
  EXPECT_EQ(at(12, 3), kBlack);
  // An area without width gives a null result instead of an empty pixmap.
  EXPECT_FALSE(GrabBackBuffer(0, 0, 0, 5));
}

TEST_F(ScreenTest, ScreenshotRoundTripsThroughPngAndFailsQuietly) {
  test_support::TempFolder folder;
  SetDrawBlend(BLEND_ALPHA);
  DrawImageAt(Quarters(), 0, 0);
  Ref<TPixmap> grab = GrabBackBuffer(0, 0, 8, 8);
  const std::string path = folder.Path("shot.png");
  ASSERT_TRUE(SavePngFile(grab, path, 9));
  Ref<TImage> back = LoadImageFile(path, 0);
  ASSERT_TRUE(back);
  // The first drawing is wiped so that the pixels checked next can only come from the picture
  // loaded back.
  ClearBackBuffer();
  DrawImageAt(back, 10, 10);
  EXPECT_EQ(PixelAt(11, 11), kRed);
  EXPECT_EQ(PixelAt(15, 15), kWhite);

  // A folder that does not exist and a null pixmap are both reported by the return value, and the
  // program carries on.
  EXPECT_FALSE(SavePngFile(grab, folder.Path("no/such/folder/shot.png"), 5));
  EXPECT_FALSE(SavePngFile(nullptr, folder.Path("null.png"), 5));
}

TEST_F(ScreenTest, ReadPixelGivesRedGreenBlueAlpha) {
  SetDrawBlend(BLEND_ALPHA);
  SetDrawColor(0x12, 0x34, 0x56);
  DrawFilledRect(0, 0, 4, 4);
  // Red sits in the highest byte and alpha in the lowest: 0x12, 0x34, 0x56 and then ff for an
  // opaque pixel.
  EXPECT_EQ(seam::ReadPixel(1, 1), 0x123456ffu);
}

}  // namespace
