// GUI elements played through real pointer events: the click rule, sliding, the blend
// between property sets and what each state draws.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gui_fixture.h"
#include "platform/font.h"
#include "support/game/game_fixture.h"

namespace gui_test {
namespace {

// The button covers x 100..200, y 100..150.
constexpr float kInX = 150, kInY = 125, kOutX = 400, kOutY = 400;

// Plays layouts frame by frame: a test writes small pictures, loads a layout from text, moves the
// pointer and pushes button events through the seam, then calls Frame and looks at the state of
// the elements or at the draw records. These values name what the button does within one frame of
// such a script. State carries over from frame to frame, so the order of the frames matters as
// much as their content. The last test works on the assembled game instead and sets the mouse
// state directly.
enum Button { None, Down, Up, DownUp, RightDown, RightUp };
// The input of one frame: where the pointer is, and which button event arrives there.
struct Step {
  bool inside;
  Button button;
};

struct ClickCase {
  const char* what;
  std::vector<Step> frames;
  std::vector<int> clickFrames;  // frames (from 0) in which the click is reported
};

class ClickRule : public GuiTest, public ::testing::WithParamInterface<ClickCase> {
 protected:
  // Within the fixture this name hides the enum of the same name, so Button() in the test body
  // loads the layout.
  Ref<TGui> Button() {
    // The picture's size gives the element its rectangle, so 100 by 50 at "100 100" is what places
    // kInX and kInY inside.
    WritePng("button.png", 100, 50);
    return Load("b.gui", "OBJECT play { GFX = button.png POSITION = \"100 100\" }\n");
  }
};

TEST_P(ClickRule, ReportsTheClickInTheRightFrame) {
  const ClickCase& c = GetParam();
  auto gui = Button();
  std::vector<int> clicks;
  for (size_t i = 0; i < c.frames.size(); ++i) {
    const Step& s = c.frames[i];
    // The pointer moves before the button events are pushed, so a press counts at the frame's new
    // position.
    seam::MoveMouse(s.inside ? kInX : kOutX, s.inside ? kInY : kOutY);
    // The press goes first, so DownUp delivers both events in their natural order before a single
    // Frame.
    if (s.button == Down || s.button == DownUp) seam::PushMouseButton(1, true);
    if (s.button == Up || s.button == DownUp) seam::PushMouseButton(1, false);
    if (s.button == RightDown || s.button == RightUp) seam::PushMouseButton(2, s.button == RightDown);
    Frame(gui);
    // The item is asked for as "Play" while the layout says play: names are matched whatever their
    // case.
    if (gui->clickedItem("Play")) clicks.push_back(static_cast<int>(i));
    // Hovering follows the pointer alone, even while the button is held or was pressed elsewhere.
    EXPECT_EQ(gui->over != nullptr, s.inside) << c.what << ", frame " << i;
  }
  EXPECT_EQ(clicks, c.clickFrames) << c.what;
}

// A click needs a press over the element and is reported once, on release or as soon as the held
// pointer leaves. Coming back and releasing adds no second one. A press and release inside frame 1
// are reported a frame later, in frame 2.
INSTANTIATE_TEST_SUITE_P(
    Pointer, ClickRule,
    ::testing::Values(
        ClickCase{"pressed and released over it",
                  {{true, None}, {true, Down}, {true, None}, {true, Up}, {true, None}},
                  {3}},
        ClickCase{"pressed over it, then the pointer leaves while held",
                  {{true, None}, {true, Down}, {false, None}, {false, Up}},
                  {2}},
        ClickCase{"pressed elsewhere, then released over it",
                  {{false, None}, {false, Down}, {true, None}, {true, Up}, {true, None}},
                  {}},
        ClickCase{"dragged off and back before the release counts once",
                  {{true, None}, {true, Down}, {false, None}, {true, None}, {true, Up}},
                  {2}},
        ClickCase{"pressed and released within one frame",
                  {{true, None}, {true, DownUp}, {true, None}, {true, None}},
                  {2}},
        ClickCase{"hovered without a press", {{true, None}, {true, None}, {false, None}}, {}},
        ClickCase{"the right button is no click",
                  {{true, None}, {true, RightDown}, {true, RightUp}, {true, None}}, {}}));

TEST_F(GuiTest, AnInactiveElementReportsNothing) {
  WritePng("button.png", 100, 50);
  auto gui = Load("b.gui", "OBJECT play { GFX = button.png POSITION = \"100 100\" }\n");
  auto play = gui->GetObject("play");
  // The first value is visibility and the second activity, so the element stays visible but takes
  // no part in pointer handling.
  play->SetState(1, 0);
  seam::MoveMouse(kInX, kInY);
  // The script holds a press and release spread over frames and one within a single frame; neither
  // may leave a trace.
  for (Button b : {None, Down, None, Up, DownUp, None}) {
    if (b == Down || b == DownUp) seam::PushMouseButton(1, true);
    if (b == Up || b == DownUp) seam::PushMouseButton(1, false);
    Frame(gui);
    EXPECT_EQ(play->over, 0);
    EXPECT_EQ(play->clicked, 0);
    EXPECT_EQ(gui->click, nullptr);
  }
}

TEST_F(GuiTest, OfTwoElementsClickedTogetherTheLaterOneIsTheClick) {
  WritePng("button.png", 100, 50);
  auto gui = Load("b.gui",
                  "OBJECT under { GFX = button.png POSITION = \"100 100\" }\n"
                  "OBJECT top { GFX = button.png POSITION = \"120 110\" }\n");
  // The point 150, 125 lies in both rectangles: under covers x 100..200 and y 100..150, top covers
  // x 120..220 and y 110..160.
  seam::MoveMouse(kInX, kInY);
  Frame(gui);
  EXPECT_EQ(gui->over, gui->GetObject("top"));
  seam::PushMouseButton(1, true);
  Frame(gui);
  seam::PushMouseButton(1, false);
  Frame(gui);
  // Both elements count themselves as clicked, but the layout keeps a single click and the later
  // element takes it. Callers should ask the layout through clickedItem.
  EXPECT_EQ(gui->GetObject("under")->clicked, 1);
  EXPECT_EQ(gui->clickedItem("TOP"), 1);
  EXPECT_EQ(gui->clickedItem("under"), 0);
}

TEST_F(GuiTest, VectorMeSlidesTheDrawingButNotThePointersRectangle) {
  WritePng("a.png", 100, 50);
  WritePng("b.png", 10, 10);
  auto gui = Load("v.gui",
                  "OBJECT a { GFX = a.png POSITION = \"100 100\" }\n"
                  "OBJECT b { GFX = b.png POSITION = \"500 300\" }\n");
  struct Slide {
    float t;
    float ax, bx;  // drawn centres
  };
  // The offset is the part of the vector still to go, -300 * (1 - t). At t 0.5 that is -150, so
  // the centre of a moves from 150 to 0 and that of b from 505 to 355.
  for (const Slide& s : {Slide{0, -150, 205}, Slide{0.5f, 0, 355}, Slide{1, 150, 505}}) {
    gui->VectorMe(-300, 0, s.t);
    seam::MoveMouse(kInX, kInY);
    Frame(gui);
    const auto images = Drawn(seam::DrawRecord::Image);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_FLOAT_EQ(images[0].x, s.ax) << "t " << s.t;
    EXPECT_FLOAT_EQ(images[0].y, 125) << "t " << s.t;
    EXPECT_FLOAT_EQ(images[1].x, s.bx) << "t " << s.t;
    // The pointer still finds the element at home.
    EXPECT_EQ(gui->over, gui->GetObject("a")) << "t " << s.t;
    // The slide never reaches the stored rectangle, which is why hovering works at the old place.
    EXPECT_EQ(gui->GetObject("a")->dim->x, 100);
  }
}

TEST_F(GuiTest, HoveringBlendsTowardTheOverSetAtTheElementsSpeed) {
  WritePng("a.png", 100, 50);
  auto gui = Load("h.gui",
                  "OBJECT a { GFX = a.png POSITION = \"100 100\" STEPDELTA = 0.05\n"
                  "  OVER { RGB = \"255 0 0\" } }\n");
  auto a = gui->GetObject("a");
  seam::MoveMouse(kInX, kInY);
  // STEPDELTA 0.05 is added once a frame, so the blend takes 20 frames; after 19 it must still be
  // short of 1.
  for (int frame = 1; frame <= 20; ++frame) {
    Frame(gui);
    // per runs evenly while stepPer is its sine easing, fast at first and slow near the end: per
    // 0.5 gives about 0.707.
    EXPECT_FLOAT_EQ(a->stepPer, static_cast<float>(std::sin(a->per * M_PI / 2)));
    if (frame == 19) {
      EXPECT_LT(a->per, 1);
    }
  }
  // An exact comparison on purpose: the sum of rounded steps has to end at 1 itself, not merely
  // near it.
  EXPECT_EQ(a->per, 1);
  // Fully blended: the picture in the over set's colour.
  auto images = Drawn(seam::DrawRecord::Image);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].g, 0);
  EXPECT_EQ(images[0].r, 255);
  // Leaving runs the blend back, and the blend is over at 0.
  seam::MoveMouse(kOutX, kOutY);
  for (int frame = 0; frame < 20; ++frame) Frame(gui);
  EXPECT_EQ(a->per, 0);
  // Once the blend has run back there is no set left to blend toward, so the pointer to it must be
  // cleared.
  EXPECT_EQ(a->docProps, nullptr);
  EXPECT_EQ(Drawn(seam::DrawRecord::Image)[0].g, 255);
}

TEST_F(GuiTest, HalfwayThroughABlendTheSetsAreCrossFadedOrMixed) {
  WritePng("a.png", 100, 50);
  WritePng("b.png", 20, 20);
  // Half the blend in one frame, so the eased factor is sin 45 degrees.
  auto gui = Load("m.gui",
                  "OBJECT fade { GFX = a.png TXT = Hi POSITION = \"100 100\" STEPDELTA = 0.5\n"
                  "  OVER { GFX = b.png SCALE = \"2 2\" ALPHA = 0.5 ADDDIM = \"10 0\" TXT = Ho } }\n"
                  "OBJECT mix { GFX = a.png TXT = Hi POSITION = \"300 300\" STEPDELTA = 0.5\n"
                  "  OVER { SCALE = \"3 3\" RGB = \"0 0 0\" ADDDIM = \"10 0\" TEXTSCALE = \"2 2\" TEXTALPHA = 0.5 } }\n");
  ASSERT_TRUE(printed.empty()) << printed;
  // The sine of 45 degrees, about 0.707, is how far a blend has come when per is 0.5.
  const float s = std::sqrt(2.0f) / 2;
  const int w = MeasureTextWidth("Hi"), h = MeasureTextHeight("Hi");

  // The over set has its own picture and text: both sets are drawn at the centre, the
  // first fading out and the second in.
  seam::MoveMouse(150, 125);
  Frame(gui);
  auto images = Drawn(seam::DrawRecord::Image);
  // The hovered element gives two pictures and the idle one below it gives one.
  ASSERT_EQ(images.size(), 2u + 1u);
  EXPECT_EQ(images[0].imagePath, "a.png");
  // The first picture keeps its full alpha, whereas the first text below fades to 1 - s, about
  // 0.29.
  EXPECT_FLOAT_EQ(images[0].alpha, 1);
  EXPECT_FLOAT_EQ(images[0].hx, 50);  // a whole picture turns around its middle
  EXPECT_EQ(images[1].imagePath, "b.png");
  EXPECT_FLOAT_EQ(images[1].x, 150);
  // The over set's own alpha of 0.5 times the eased 0.707, about 0.354.
  EXPECT_NEAR(images[1].alpha, 0.5f * s, 1e-4);
  EXPECT_FLOAT_EQ(images[1].scaleX, 2);
  auto texts = Drawn(seam::DrawRecord::Text);
  ASSERT_EQ(texts.size(), 2u + 1u);
  EXPECT_EQ(texts[0].text, "Hi");
  // Both sides of the division are whole numbers, so an odd width loses its half point just as the
  // drawing does.
  EXPECT_FLOAT_EQ(texts[0].x, 150 - w / 2);
  EXPECT_NEAR(texts[0].alpha, 1 - s, 1e-4);
  EXPECT_EQ(texts[1].text, "Ho");
  // The over text has its whole offset of 10 from the start, 150 + 10, and only its alpha follows
  // the blend.
  EXPECT_FLOAT_EQ(texts[1].x, 160 - MeasureTextWidth("Ho") / 2);
  EXPECT_NEAR(texts[1].alpha, s, 1e-4);

  // The over set only changes values: one picture and one text, with the values mixed
  // and moved part of the way toward the over set's offset.
  seam::MoveMouse(350, 325);
  Frame(gui);
  images = Drawn(seam::DrawRecord::Image);
  // Leaving takes the first element back from 0.5 to 0 in this one frame, so it is down to one
  // picture, drawn before the one under test.
  ASSERT_EQ(images.size(), 1u + 1u);
  const auto& picture = images[1];
  EXPECT_NEAR(picture.x, 350 + 10 * s, 1e-3);
  EXPECT_FLOAT_EQ(picture.y, 325);
  EXPECT_NEAR(picture.scaleX, 1 + 2 * s, 1e-4);
  // Red, green and blue run from 255 toward 0; at 0.707 that is 74.7, cut to 74 rather than
  // rounded.
  EXPECT_EQ(picture.g, static_cast<int>(255 * (1 - s)));
  EXPECT_FLOAT_EQ(picture.alpha, 1);
  texts = Drawn(seam::DrawRecord::Text);
  ASSERT_EQ(texts.size(), 1u + 1u);
  const auto& text = texts[1];
  EXPECT_NEAR(text.x, 350 + 10 * s - w / 2, 1e-3);
  EXPECT_FLOAT_EQ(text.y, 325 - h / 2);
  EXPECT_NEAR(text.scaleX, 1 + s, 1e-4);
  // Alpha goes from 1 toward 0.5, so it has lost 0.5 * 0.707 and stands near 0.646.
  EXPECT_NEAR(text.alpha, 1 - 0.5f * s, 1e-4);
}

TEST_F(GuiTest, APressAndItsReleaseEachRestartTheBlend) {
  WritePng("a.png", 100, 50);
  auto gui = Load("r.gui",
                  "OBJECT a { GFX = a.png POSITION = \"100 100\" STEPDELTA = 0.25\n"
                  "  OVER { RGB = \"255 0 0\" } CLICK { RGB = \"0 0 255\" } }\n");
  auto a = gui->GetObject("a");
  seam::MoveMouse(kInX, kInY);
  std::vector<float> per;
  // The script covers a full blend with one frame to spare, then a press and a release with one
  // quiet frame after each.
  for (Button b : {None, None, None, None, None, Down, None, Up, None}) {
    if (b == Down) seam::PushMouseButton(1, true);
    if (b == Up) seam::PushMouseButton(1, false);
    Frame(gui);
    per.push_back(a->per);
  }
  // Over for good after four frames; the press blends anew toward the click set, the
  // release anew toward the over set.
  EXPECT_EQ(per, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 1, 0.25f, 0.5f, 0.25f, 0.5f}));
}

TEST_F(GuiTest, TheLayoutsAlphaScalesPictureTextAndShadow) {
  WritePng("a.png", 100, 50);
  auto gui = Load("f.gui",
                  "OBJECT a { GFX = a.png ALPHA = 0.8 TXT = Hi TEXTALPHA = 0.6 "
                  "TEXTSHADOW = \"2 3 0.5\" }\n");
  // The factor multiplies each alpha on its own: the picture gets 0.8 * 0.5 = 0.4 and the text 0.6
  // * 0.5 = 0.3. The shadow gets 0.5 * 0.5 = 0.25, without the text's 0.6 in it.
  gui->setGuiAlpha(0.5f);
  Frame(gui);
  const auto images = Drawn(seam::DrawRecord::Image);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_FLOAT_EQ(images[0].alpha, 0.4f);
  const auto texts = Drawn(seam::DrawRecord::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_FLOAT_EQ(texts[0].alpha, 0.25f);  // the shadow
  EXPECT_FLOAT_EQ(texts[1].alpha, 0.3f);
}

TEST_F(GuiTest, AnInactiveSetShowsOnlyWhatItGives) {
  WritePng("a.png", 100, 50);
  auto gui = Load("i.gui",
                  "OBJECT faded { GFX = a.png TXT = hi UNACTIVE { ALPHA = 0.3 } }\n"
                  "OBJECT plain { GFX = a.png TXT = hi POSITION = \"300 0\" }\n");
  // The inactive set of this element gives only an alpha, no picture or text, and nothing is
  // borrowed from the standard set. Nothing of it is drawn.
  gui->GetObject("faded")->SetState(1, 0);
  gui->GetObject("plain")->SetState(1, 0);
  Frame(gui);
  // Only the element without an inactive set is drawn, like its standard set.
  const auto images = Drawn(seam::DrawRecord::Image);
  ASSERT_EQ(images.size(), 1u);
  // The centre of the picture placed at 300, 300 + 50, shows that the record belongs to the plain
  // element.
  EXPECT_FLOAT_EQ(images[0].x, 350);
  const auto texts = Drawn(seam::DrawRecord::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "hi");
  // Invisible: not drawn at all.
  gui->GetObject("plain")->SetState(0, 1);
  Frame(gui);
  EXPECT_TRUE(Drawn(seam::DrawRecord::Image).empty());
}

TEST_F(GuiTest, ATextIsCentredWithItsShadowAndOutlineUnderIt) {
  auto gui = Load("t.gui",
                  "OBJECT t { TXT = Hello POSITION = \"100 100\" TEXTSHADOW = \"2 3 0.5\"\n"
                  "  TEXTRGB = \"10 20 30\" TEXTADDDIM = \"5 0\" }\n"
                  "OBJECT o { TXT = Hi POSITION = \"100 300\" TEXTOUTLINE = \"1 2 3\" }\n");
  Frame(gui);
  const auto texts = Drawn(seam::DrawRecord::Text);
  // The first text comes with one shadow, two records; the second with four outline copies, five
  // records.
  ASSERT_EQ(texts.size(), 2u + 5u);
  const int w = MeasureTextWidth("Hello"), h = MeasureTextHeight("Hello");
  const float cx = 100 + w / 2.0f, cy = 100 + h / 2.0f;
  // The centre uses halves while the drawing takes off a whole number, so with a width of 41 the
  // text would start at 105.5 and not at 105.
  const float tx = cx + 5 - w / 2, ty = cy - h / 2;
  // The shadow: black, at half alpha, 2 right and 3 down.
  EXPECT_FLOAT_EQ(texts[0].x, tx + 2);
  EXPECT_FLOAT_EQ(texts[0].y, ty + 3);
  EXPECT_EQ(texts[0].r + texts[0].g + texts[0].b, 0);
  EXPECT_FLOAT_EQ(texts[0].alpha, 0.5f);
  EXPECT_FLOAT_EQ(texts[1].x, tx);
  EXPECT_FLOAT_EQ(texts[1].y, ty);
  EXPECT_EQ(texts[1].g, 20);
  EXPECT_FLOAT_EQ(texts[1].alpha, 1);
  // The outline: four copies a point off each diagonal, then the text in white.
  for (int i = 2; i < 6; ++i) {
    EXPECT_EQ(texts[i].b, 3);
    // Only the distance is checked, so the order of the four corners is left open.
    EXPECT_FLOAT_EQ(std::abs(texts[i].x - texts[6].x), 1);
    EXPECT_FLOAT_EQ(std::abs(texts[i].y - texts[6].y), 1);
  }
  EXPECT_EQ(texts[6].b, 255);
}

// On the assembled game, whose sounds table has the click.
TEST(LayoutClick, AReportedClickPlaysTheClickSound) {
  test::Game game;
  game.start();
  test::writePng(game.workFolder() + "/b.png", 100, 50);
  test::writeFile(game.workFolder() + "/b.gui", "OBJECT play { GFX = b.png POSITION = \"100 100\" }\n");
  auto gui = LoadGui(game.workFolder() + "/b.gui");
  mouse->x = kInX;
  mouse->y = kInY;
  struct Step {
    int pressed, held;
    int sounds;
  };
  // A layout that asks for no click sound (the map screen's) still reports its clicks.
  auto quiet = LoadGui(game.workFolder() + "/b.gui");
  quiet->clickSound = 0;
  for (const Step& s : {Step{1, 1, 0}, Step{0, 0, 1}}) {
    mouse->leftPressed = s.pressed;
    mouse->leftHolded = s.held;
    quiet->update();
    EXPECT_EQ(quiet->click != nullptr, s.sounds == 1);
    EXPECT_EQ(seam::ActiveChannelCount(), 0);
  }

  // Hovering and pressing are silent; the release over it is the click.
  for (const Step& s : {Step{0, 0, 0}, Step{1, 1, 0}, Step{0, 1, 0}, Step{0, 0, 1}}) {
    mouse->leftPressed = s.pressed;
    mouse->leftHolded = s.held;
    gui->update();
    EXPECT_EQ(gui->click != nullptr, s.sounds == 1);
    EXPECT_EQ(seam::ActiveChannelCount(), s.sounds);
  }
}

}  // namespace
}  // namespace gui_test
