// The game screen's drawing read back from the draw log: the board frame's pieces round
// the board's outline and its holes, the clock's bar, the level caption, the armed
// power-up's cursor, and the stage effects that go on while pixel work is skipped.
#include <string>
#include <vector>

#include "app/mouse.h"
#include "effects/leaves.h"
#include "effects/particles.h"
#include "game_screen_fixture.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"

namespace game_test {
namespace {

using Record = seam::DrawRecord;

bool PathHas(const Record& r, const std::string& part) { return r.imagePath.find(part) != std::string::npos; }

class GameDrawing : public GameScreen {
 protected:
  GameDrawing() { seam::EnableDrawLog(true); }
  ~GameDrawing() override { seam::EnableDrawLog(false); }

  // What one drawing step put in the log.
  template <class F>
  std::vector<Record> Drawn(F step) {
    const size_t from = seam::CurrentFrameLog().size();
    step();
    const std::vector<Record>& log = seam::CurrentFrameLog();
    return std::vector<Record>(log.begin() + static_cast<long>(from), log.end());
  }
};

TEST_F(GameDrawing, TheFrameFollowsTheBoardsOutlineRoundItsEdgesCornersAndHoles) {
  struct Case {
    const char* name;
    std::vector<std::string> kinds;
    int wholeEdges, halfEdges, outerCorners, innerCorners;
  };
  const Case cases[] = {
      {"a full board", {"111", "111", "111"}, 12, 0, 4, 0},
      // Its four neighbours all round the hole: corners only, no strip.
      {"a hole in the middle", {"111", "101", "111"}, 12, 0, 4, 4},
      // The notch's two cut strips meet the inner corner; its two sides get outer corners.
      {"a corner cut out", {"011", "111", "111"}, 10, 2, 5, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Use(Grid{k.kinds, {"...", "...", "..."}});
    mainGame->frameA = 1;
    int whole = 0, half = 0, outer = 0, inner = 0;
    for (const Record& r : Drawn([] { mainGame->_drawFrame(); })) {
      EXPECT_FLOAT_EQ(r.alpha, 1);
      if (PathHas(r, "_from_tile")) (r.kind == Record::ImagePart ? half : whole) += 1;
      else if (PathHas(r, "outer_frame")) ++outer;
      else if (PathHas(r, "inner_frame")) ++inner;
    }
    EXPECT_EQ(whole, k.wholeEdges);
    EXPECT_EQ(half, k.halfEdges);
    EXPECT_EQ(outer, k.outerCorners);
    EXPECT_EQ(inner, k.innerCorners);
  }
  // The cut strips: the upper half of (0, 1)'s left edge and the left half of (1, 0)'s
  // upper edge, each standing where it lies in the whole strip.
  Ref<TTile> right = Cell(0, 1), below = Cell(1, 0);
  int cut = 0;
  for (const Record& r : Drawn([] { mainGame->_drawFrame(); })) {
    if (r.kind != Record::ImagePart) continue;
    ++cut;
    EXPECT_FLOAT_EQ(r.sy, 0);
    EXPECT_FLOAT_EQ(r.sx, 0);
    if (PathHas(r, "frame_left")) {
      EXPECT_FLOAT_EQ(r.x, right->drawX - 48.0f);
      EXPECT_FLOAT_EQ(r.y, static_cast<float>(right->drawY));
      EXPECT_FLOAT_EQ(r.sh, 24);
      EXPECT_FLOAT_EQ(r.hy, 24);
    } else {
      EXPECT_TRUE(PathHas(r, "frame_up")) << r.imagePath;
      EXPECT_FLOAT_EQ(r.y, below->drawY - 48.0f);
      EXPECT_FLOAT_EQ(r.sw, 24);
    }
  }
  EXPECT_EQ(cut, 2);
  // A faded-out frame draws nothing.
  mainGame->frameA = 0;
  EXPECT_TRUE(Drawn([] { mainGame->_drawFrame(); }).empty());
}

TEST_F(GameDrawing, TheClockBarShowsTheTimeLeftWithinItsPictureAndBlinksRedNearTheEnd) {
  Ref<TLevel> level = Use(Grid{{"11"}, {".."}});
  struct Case {
    int timed, time, maxTime;
    float blink;
    float share;  // of the bar's width; -1: no bar at all
    bool red;
  };
  const Case cases[] = {
      {1, 30, 60, 0.5f, 0.5f, false},
      {1, 90, 60, 0.5f, 1.0f, false},   // more time than its limit: the whole bar
      {1, -5, 60, 0.5f, 0.0f, false},   // none left: the frame without a bar
      {1, 6, 60, 0.5f, 0.1f, true},     // under 15 %: the bar again in red
      {1, 6, 60, 0.0f, 0.1f, false},    // between blinks
      {0, 30, 60, 0.5f, -1, false},     // relaxed play has no clock
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "time " << k.time << " timed " << k.timed << " blink " << k.blink);
    currentProfile->timed = k.timed;
    level->time = k.time;
    level->maxTime = k.maxTime;
    mainGame->blinkA = k.blink;
    std::vector<Record> bars, red;
    bool frame = false;
    for (const Record& r : Drawn([] { mainGame->_drawTime(); })) {
      if (PathHas(r, "timeBarFrame")) frame = true;
      else if (PathHas(r, "timeBar.png")) (r.r == 255 && r.g == 0 ? red : bars).push_back(r);
    }
    EXPECT_EQ(frame, k.share >= 0);
    const float full = static_cast<float>(GetImageWidth(mainGame->timeBar));
    ASSERT_GT(full, 0);
    if (k.share > 0) {
      ASSERT_EQ(bars.size(), 1u);
      EXPECT_NEAR(bars[0].sw, k.share * full, 0.01);
      EXPECT_FLOAT_EQ(bars[0].x, 446);
      EXPECT_FLOAT_EQ(bars[0].y, 28);
    } else {
      EXPECT_TRUE(bars.empty());
    }
    EXPECT_EQ(red.size(), k.red ? 1u : 0u);
  }
}

TEST_F(GameDrawing, TheCaptionNamesTheLevelCentredOnItsPlate) {
  Use(Grid{{"11"}, {".."}});
  currentProfile->questLevelId = 37;
  mainGame->alpha = 1;
  std::vector<Record> texts;
  bool plate = false;
  for (const Record& r : Drawn([] { mainGame->_drawLevelInfo(); })) {
    if (r.kind == Record::Text) texts.push_back(r);
    if (PathHas(r, "button_blue_0")) plate = r.x == 730 && r.y == 13;
  }
  EXPECT_TRUE(plate);
  ASSERT_EQ(texts.size(), 2u);  // its shadow, then the line
  EXPECT_EQ(texts[1].text, mainGame->txtLevel + " 37");
  // Measured in the font it was drawn in: a wide caption takes a smaller size.
  EXPECT_EQ(texts[1].fontPath, GetFontPath(mainGame->timeFont));
  EXPECT_NEAR(texts[1].x + texts[1].w / 2.0f, 824, 1);
  EXPECT_FLOAT_EQ(texts[0].x, texts[1].x + 2);
}

TEST_F(GameDrawing, AnArmedPowerUpsCursorFollowsThePointer) {
  Use(Grid{{"11"}, {".."}});
  mouse->x = 300;
  mouse->y = 400;
  struct Case {
    int state;
    const char* picture;  // nullptr: none
  };
  const Case cases[] = {{11, "stick.png"},        {14, "RedPotion.png"},    {15, "BluePotion.png"},
                        {16, "GreenPotion.png"},  {18, "yellowPotion.png"}, {20, "hand.png"},
                        {GAME_NORMAL, nullptr},   {12, nullptr},            {GAME_WIN, nullptr}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.state);
    mainGame->state = k.state;
    std::vector<Record> drawn = Drawn([] { mainGame->_drawActivePowerUp(); });
    if (!k.picture) {
      EXPECT_TRUE(drawn.empty());
      continue;
    }
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(PathHas(drawn[0], k.picture)) << drawn[0].imagePath;
    EXPECT_FLOAT_EQ(drawn[0].x, 300);
    EXPECT_FLOAT_EQ(drawn[0].y, 400);
    // Centred on the pointer.
    EXPECT_FLOAT_EQ(drawn[0].hx, drawn[0].w / 2);
    EXPECT_FLOAT_EQ(drawn[0].hy, drawn[0].h / 2);
  }
}

TEST_F(GameDrawing, EachStagesAmbientEffectRunsInTheDrawingWithPixelWorkSkipped) {
  struct Case {
    int levelId;
    bool particles;  // rain, sand, smoke, clouds, sparks: the game's own list fills
    bool leaves;
  };
  // The first level of each stage from 1 to 10.
  const Case cases[] = {{1, true, false},  {7, false, true},  {16, false, true}, {30, true, false},
                        {41, true, false}, {51, true, false}, {62, true, false}, {71, false, false},
                        {83, false, false}, {95, true, false}};
  Use(Grid{{"11"}, {".."}});
  ASSERT_TRUE(seam::PixelWorkSkipped());
  for (const Case& k : cases) {
    SCOPED_TRACE(k.levelId);
    currentProfile->questLevelId = k.levelId;
    mainGame->backParticles->Clear();
    leafList->Clear();
    mainGame->effectTime = mainGame->waterTime = 0;
    mainGame->_drawBackEffects();
    EXPECT_EQ(mainGame->backParticles->Count() > 0, k.particles);
    EXPECT_EQ(leafList->Count() > 0, k.leaves);
  }
}

}  // namespace
}  // namespace game_test
