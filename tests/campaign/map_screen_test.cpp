// The campaign map played as a player would, on the assembled content: where it opens,
// what it shows of the progress, how it scrolls by drag and by keys, which press starts
// the level, and the shipped point lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "campaign/map_screen.h"
#include "campaign/research_screen.h"
#include "datafiles/content_paths.h"
#include "effects/particles.h"
#include "gui/gui.h"
#include "gui/gui_object.h"
#include "gui/records.h"
#include "match3/level.h"
#include "match3/main_game.h"
#include "platform/input.h"
#include "platform/seams.h"
#include "platform/strings.h"
#include "profiles/campaign_links.h"
#include "profiles/profile.h"
#include "support/game/game_fixture.h"

namespace {

constexpr int KEY_C = 67;

Ref<TLevel> SomeLevel() {
  auto level = NewInstance<TLevel>();
  level->rows = 9;
  return level;
}

// A player at that level of the campaign, with a level to play.
void PlayerAt(int level) {
  currentProfile = NewInstance<TProfile>();
  currentProfile->name = "Ada";
  currentProfile->questLevelId = level;
  currentProfile->questLevel = SomeLevel();
}

int Count(const std::vector<seam::DrawRecord>& log, const std::string& ending) {
  int n = 0;
  for (const auto& r : log)
    if (r.imagePath.size() >= ending.size() &&
        r.imagePath.compare(r.imagePath.size() - ending.size(), ending.size(), ending) == 0)
      ++n;
  return n;
}

test::GameSetup Capped() {
  test::GameSetup setup;
  // A map that never ends fails soon instead of running for minutes.
  setup.frameCap = 1500;
  return setup;
}

class MapScreen : public testing::Test {
 protected:
  MapScreen() : game(Capped()) {
    game.start();
    QuietLand();
  }
  // The busiest effects off (thousands of sparks), so the sanitized build plays quickly;
  // the tests of the effects bring back what they look at.
  static void QuietLand() {
    mapScreen->lavaDim.clear();
    for (auto& river : mapScreen->riverDims) river.clear();
    mapScreen->waterDims.clear();
  }
  ~MapScreen() override { currentProfile = nullptr; }

  // Leaves the map through its "exit" button after `frames` frames.
  void ExitAfter(int frames) { test::clickElement(game, mapScreen->gui, "exit", frames); }
  int Mx() const { return currentProfile->mx; }
  int My() const { return currentProfile->my; }
  // The centre of the element, on the canvas.
  static TDim Centre(const std::string& name) {
    Ref<TGuiObject> e = mapScreen->gui->GetObject(name);
    TDim d;
    d.x = e->dim->x + e->dim->w / 2;
    d.y = e->dim->y + e->dim->h / 2;
    return d;
  }

  test::Game game;
};

// --- Where the map opens ----------------------------------------------------------------

struct CentreCase {
  const char* name;
  int x, y;     // the current level's point
  int mx, my;   // the view it opens on
};

void PrintTo(const CentreCase& c, std::ostream* os) { *os << c.name; }

class MapCentring : public MapScreen, public testing::WithParamInterface<CentreCase> {};

TEST_P(MapCentring, OpensOnTheCurrentLevelWithoutShowingBeyondTheMap) {
  const CentreCase& c = GetParam();
  PlayerAt(3);
  mapScreen->mapPoints->Clear();
  for (int n = 1; n <= 4; ++n) {
    auto p = NewInstance<TMapPoint>();
    p->n = n;
    p->x = n == 3 ? c.x : 2000;
    p->y = n == 3 ? c.y : 1500;
    mapScreen->mapPoints->AddLast(p);
  }
  ExitAfter(5);
  EXPECT_EQ(mapScreen->mainLoop(), 1);
  EXPECT_EQ(Mx(), c.mx);
  EXPECT_EQ(My(), c.my);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, MapCentring,
    testing::Values(CentreCase{"middle", 2048, 1536, 512 - 2048, 384 - 1536},
                    CentreCase{"topLeft", 100, 80, 0, 0},
                    CentreCase{"bottomRight", 4050, 3000, 1024 - 4096, 768 - 3072},
                    CentreCase{"leftEdge", 30, 1500, 0, 384 - 1500},
                    CentreCase{"rightEdge", 4090, 1500, 1024 - 4096, 384 - 1500},
                    CentreCase{"topEdge", 2000, 10, 512 - 2000, 0},
                    CentreCase{"bottomEdge", 2000, 3070, 512 - 2000, 768 - 3072}),
    [](const testing::TestParamInfo<CentreCase>& info) { return std::string(info.param.name); });

TEST(MapMove, ClampsToTheMapAndASmallMapSitsAtItsFarEdge) {
  struct Case {
    int width, height, dx, dy, mx, my;
  } cases[] = {
      {4096, 3072, -5000, -5000, -3072, -2304},
      {4096, 3072, 50, 50, 0, 0},
      {4096, 3072, -100, -30, -100, -30},
      // Smaller than the canvas: the lower bound comes last and wins.
      {800, 600, 0, 0, 224, 168},
  };
  for (const Case& c : cases) {
    currentProfile = NewInstance<TProfile>();
    TMapScreen map;
    map.width = c.width;
    map.height = c.height;
    map.Move(c.dx, c.dy);
    EXPECT_EQ(currentProfile->mx, c.mx) << c.width << " " << c.dx;
    EXPECT_EQ(currentProfile->my, c.my) << c.height << " " << c.dy;
  }
  currentProfile = nullptr;
}

// --- The progress shown ---------------------------------------------------------------

TEST_F(MapScreen, ShowsAPointOnEveryLevelReachedAndTheWizardWalkingToTheCurrentOne) {
  PlayerAt(5);
  seam::EnableDrawLog(true);
  std::vector<seam::DrawRecord> first, settled;
  game.onFrame(2, [&] { first = seam::LastFrameLog(); });
  game.onFrame(260, [&] { settled = seam::LastFrameLog(); });
  ExitAfter(262);
  EXPECT_EQ(mapScreen->mainLoop(), 1);
  EXPECT_EQ(currentProfile->actScreen, 4);
  // Points of levels 1 to 5 only, each drawn as a point and as the wizard.
  EXPECT_EQ(Count(first, "mapScreen/point.png"), 5);
  EXPECT_EQ(Count(first, "mapScreen/wizard.png"), 5);
  Ref<TMapPoint> here = mapScreen->GetMapPointByNumber(5);
  Ref<TMapPoint> before = mapScreen->GetMapPointByNumber(4);
  float wizardAtHere = -1, wizardAtBefore = -1, pointAtHere = -1;
  for (const auto& r : settled) {
    const bool atHere = r.x == float(here->x + Mx()) && r.y == float(here->y + My());
    const bool atBefore = r.x == float(before->x + Mx()) && r.y == float(before->y + My());
    if (r.imagePath.find("wizard.png") != std::string::npos && atHere) wizardAtHere = r.alpha;
    if (r.imagePath.find("wizard.png") != std::string::npos && atBefore) wizardAtBefore = r.alpha;
    if (r.imagePath.find("point.png") != std::string::npos && atHere) pointAtHere = r.alpha;
  }
  // After about 200 frames the wizard stands on level 5 and has left level 4.
  EXPECT_FLOAT_EQ(wizardAtHere, 1);
  EXPECT_FLOAT_EQ(wizardAtBefore, 0);
  EXPECT_FLOAT_EQ(pointAtHere, 0);
  bool caption = false;
  for (const auto& r : settled)
    if (r.kind == seam::DrawRecord::Text && r.text == "Level 5" && r.alpha == 1) caption = true;
  EXPECT_TRUE(caption);
  // The four resource panels have slid in at the top left.
  for (const char* icon : {"res_wood.png", "res_food.png", "res_gold.png", "res_rock.png"})
    EXPECT_EQ(Count(settled, icon), 1) << icon;
}

// The map names the level on the game screen's own plate: the same picture, caption, places,
// colours and alpha for any level number (captions of odd width too) and any fade.
TEST_F(MapScreen, NamesTheLevelOnTheSamePlateAsTheGameScreen) {
  seam::EnableDrawLog(true);
  const auto drawn = [](auto step) {
    const size_t from = seam::CurrentFrameLog().size();
    step();
    const auto& log = seam::CurrentFrameLog();
    return std::vector<seam::DrawRecord>(log.begin() + static_cast<long>(from), log.end());
  };
  for (int level = 1; level <= 105; ++level) {
    for (float alpha : {1.0f, 0.35f}) {
      PlayerAt(level);
      mapScreen->alpha = alpha;
      mainGame->alpha = alpha;
      const auto onMap = drawn([] { mapScreen->_drawLevelInfo(); });
      const auto inGame = drawn([] { mainGame->_drawLevelInfo(); });
      ASSERT_EQ(onMap.size(), 3u) << "level " << level;  // the plate, the shadow, the line
      ASSERT_EQ(onMap.size(), inGame.size());
      for (size_t i = 0; i < onMap.size(); ++i) {
        const seam::DrawRecord &m = onMap[i], &g = inGame[i];
        SCOPED_TRACE("level " + IntToString(level) + ", record " + IntToString(static_cast<int>(i)));
        EXPECT_EQ(m.kind, g.kind);
        EXPECT_EQ(m.imagePath, g.imagePath);
        EXPECT_EQ(m.text, g.text);
        EXPECT_EQ(m.fontPath, g.fontPath);
        EXPECT_FLOAT_EQ(m.x, g.x);
        EXPECT_FLOAT_EQ(m.y, g.y);
        EXPECT_FLOAT_EQ(m.alpha, g.alpha);
        EXPECT_EQ(std::vector<int>({m.r, m.g, m.b}), std::vector<int>({g.r, g.g, g.b}));
      }
      EXPECT_EQ(onMap[2].text, mapScreen->txtLevel + " " + IntToString(level));
    }
  }
}

TEST_F(MapScreen, TheWizardLeavesATrailFromThePreviousLevelButNotAtTheFirst) {
  for (int level : {1, 6}) {
    PlayerAt(level);
    int trail = 0;
    game.onFrame(30, [&] {
      for (const TParticle* p : *particleList)
        if (p->n == 5 && p->deadAlpha == 0.5f && p->toMap == 1) ++trail;
    });
    ExitAfter(31);
    EXPECT_EQ(mapScreen->mainLoop(), 1);
    if (level == 1) EXPECT_EQ(trail, 0);
    else EXPECT_GT(trail, 16);
  }
}

// --- Scrolling --------------------------------------------------------------------------

TEST_F(MapScreen, APressOverPlayStartsTheLevelAtOnce) {
  PlayerAt(10);
  game.onFrame(3, [] { test::pointAt(mapScreen->gui, "play"); });
  game.onFrame(4, [] { test::pressLeft(); });
  int endedAt = 0;
  game.everyFrame([&](int frame) {
    if (!endedAt && mapScreen->dFade == 1) endedAt = frame;
  });
  EXPECT_EQ(mapScreen->mainLoop(), 2);
  // Decided in frame 5, the one that read the press (the hook sees it a frame later),
  // with no release at all.
  EXPECT_EQ(endedAt, 6);
}

TEST_F(MapScreen, ADragThatEndsOverPlayOnlyScrolls) {
  PlayerAt(40);
  const TDim play = Centre("play");
  int mx0 = 0, my0 = 0;
  game.onFrame(3, [&] {
    mx0 = Mx();
    my0 = My();
    test::pointAtCanvas(play.x - 300, play.y - 200);
  });
  game.onFrame(4, [] { test::pressLeft(); });
  for (int k = 1; k <= 10; ++k)
    game.onFrame(4 + k, [=] { test::pointAtCanvas(play.x - 300 + 30 * k, play.y - 200 + 20 * k); });
  game.onFrame(16, [] { test::releaseLeft(); });
  int dx = 0, dy = 0;
  game.onFrame(20, [&] {
    dx = Mx() - mx0;
    dy = My() - my0;
  });
  ExitAfter(22);
  EXPECT_EQ(mapScreen->mainLoop(), 1);
  // The map followed the hand, 300 right and 200 down (each frame's move truncated).
  EXPECT_NEAR(dx, 300, 10);
  EXPECT_NEAR(dy, 200, 10);
}

TEST_F(MapScreen, WithLeftCtrlHeldDraggingDoesNotScrollAndAReleaseClicks) {
  PlayerAt(40);
  const TDim play = Centre("play");
  int mx0 = 0, moved = -1, pressedAt = 0;
  game.onFrame(3, [&] {
    mx0 = Mx();
    seam::PushKeyDown(KEY_LCONTROL);
    test::pointAtCanvas(300, 300);
  });
  game.onFrame(4, [] { test::pressLeft(); });
  for (int k = 1; k <= 4; ++k) game.onFrame(4 + k, [=] { test::pointAtCanvas(300 + 50.0f * k, 300); });
  game.onFrame(10, [&] {
    moved = Mx() - mx0;
    test::releaseLeft();
    test::pointAtCanvas(play.x, play.y);
  });
  // A press on "play" waits for its release, as on any other screen.
  game.onFrame(12, [&] {
    test::pressLeft();
    pressedAt = game.frame();
  });
  game.onFrame(16, [] { test::releaseLeft(); });
  int endedAt = 0;
  game.everyFrame([&](int frame) {
    if (!endedAt && mapScreen->dFade == 1) endedAt = frame;
  });
  EXPECT_EQ(mapScreen->mainLoop(), 2);
  EXPECT_EQ(moved, 0);
  EXPECT_GT(endedAt, pressedAt + 4);
  seam::PushKeyUp(KEY_LCONTROL);
}

TEST_F(MapScreen, HeldArrowsScrollTenPointsAFrameUpToTheEdge) {
  PlayerAt(40);
  int mx0 = 0, my0 = 0, after5x = 0, after5y = 0;
  game.onFrame(3, [&] {
    mx0 = Mx();
    my0 = My();
    seam::PushKeyDown(KEY_RIGHT);
    seam::PushKeyDown(KEY_UP);
  });
  // Keys pushed in frame 3 are held from frame 4 on; the hook of frame 9 sees five moves.
  game.onFrame(9, [&] {
    after5x = Mx();
    after5y = My();
    // Close to the top right corner, to see the edge hold.
    currentProfile->mx = 1024 - mapScreen->width + 25;
    currentProfile->my = -25;
  });
  game.onFrame(15, [] {
    seam::PushKeyUp(KEY_RIGHT);
    seam::PushKeyUp(KEY_UP);
  });
  ExitAfter(16);
  EXPECT_EQ(mapScreen->mainLoop(), 1);
  EXPECT_EQ(after5x - mx0, -50);
  EXPECT_EQ(after5y - my0, 50);
  EXPECT_EQ(Mx(), 1024 - mapScreen->width);
  EXPECT_EQ(My(), 0);
}

TEST_F(MapScreen, ShopOpensTheResearchShopOverTheMapAndTheMapGoesOn) {
  PlayerAt(8);
  seam::EnableDrawLog(true);
  const int opened = test::clickElement(game, mapScreen->gui, "shop", 3);
  int tilesBehind = 0;
  game.onFrame(opened + 30, [&] { tilesBehind = Count(seam::LastFrameLog(), ".jpg"); });
  test::clickElement(game, researchScreen->gui, "return", opened + 32);
  // Back on the map, its buttons answer again.
  test::clickElement(game, mapScreen->gui, "exit", opened + 80);
  EXPECT_EQ(mapScreen->mainLoop(), 1);
  EXPECT_GT(tilesBehind, 0);
  EXPECT_EQ(researchScreen->ekran, mapScreen.get());
}

TEST_F(MapScreen, TheDeveloperKeyAddsResourcesOnlyWithCheatsOn) {
  for (int cheats : {0, 1}) {
    PlayerAt(2);
    cheatsFlag = cheats;
    game.onFrame(3, [] { test::pressKey(KEY_C); });
    ExitAfter(5);
    EXPECT_EQ(mapScreen->mainLoop(), 1);
    EXPECT_EQ(currentProfile->res[2], cheats ? 5000 : 0);
  }
  cheatsFlag = 0;
}

// --- What could go wrong ---------------------------------------------------------------

TEST_F(MapScreen, ALevelWithoutAPointOpensOnTheLastPoint) {
  PlayerAt(300);
  ExitAfter(5);
  EXPECT_EQ(mapScreen->mainLoop(), 1);
  Ref<TMapPoint> last = mapScreen->mapPoints->Last();
  ASSERT_TRUE(last);
  int mx = 512 - last->x, my = 384 - last->y;
  mx = std::max(std::min(mx, 0), 1024 - mapScreen->width);
  my = std::max(std::min(my, 0), 768 - mapScreen->height);
  EXPECT_EQ(Mx(), mx);
  EXPECT_EQ(My(), my);
}

TEST_F(MapScreen, ShortOrMissingEffectListsDrawNothing) {
  PlayerAt(3);
  mapScreen->_setupDims_River(2);
  ASSERT_GE(mapScreen->riverDims[1].size(), 2u);
  ClearParticles();
  mapScreen->riverTime = 0;
  mapScreen->____updateRivers();
  EXPECT_EQ(particleList->Count(), 5);  // river 2's sparkles flow
  for (auto& river : mapScreen->riverDims) river.clear();
  auto lone = NewInstance<TDim>();
  lone->x = 500;
  lone->y = 500;
  mapScreen->riverDims[0].push_back(lone);  // one point: no stretch to flow along
  mapScreen->waterDims = LoadMapDims(dataRoot + "data/none.txt");
  mapScreen->lavaDim.clear();
  mapScreen->fogDim.clear();
  ClearParticles();
  mapScreen->vulcanoTime = mapScreen->riverTime = mapScreen->snowTime = mapScreen->cloudTime = 0;
  mapScreen->_updateEffects();
  for (const TParticle* p : *particleList) {
    // Only the volcano's smoke, the snow's sparkles and a cloud remain.
    EXPECT_TRUE(p->n == 8 || p->n == 9 || p->n == 0 || p->n == 1 || p->n == 11 || p->n == 12) << p->n;
  }
  EXPECT_FALSE(particleList->IsEmpty());
}

TEST_F(MapScreen, PlayWithoutALevelNeverHandsTheGameANullLevel) {
  PlayerAt(106);  // past the campaign's last level: no file to read again
  currentProfile->questLevel = nullptr;
  std::vector<Ref<TLevel>> handed;
  campaignLinks.setGameLevel = [&](const Ref<TLevel>& level) { handed.push_back(level); };
  test::clickElement(game, mapScreen->gui, "play", 3);
  EXPECT_EQ(mapScreen->mainLoop(), 1);
  EXPECT_FALSE(currentProfile->questLevel);
  for (const Ref<TLevel>& level : handed) EXPECT_TRUE(level);
}

// --- The shipped lists -----------------------------------------------------------------

TEST(MapContent, EveryShippedListReadsWithoutAMessageAndFitsTheMap) {
  test::Game game;
  testing::internal::CaptureStdout();
  game.start();
  const std::string said = testing::internal::GetCapturedStdout();
  for (const char* name : {"mapPoints", "mapDims", "mapScreen"})
    EXPECT_EQ(said.find(name), std::string::npos) << said;
  EXPECT_EQ(mapScreen->width, 4096);
  EXPECT_EQ(mapScreen->height, 3072);
  ASSERT_EQ(mapScreen->mapPoints->Count(), 105);
  int n = 0;
  for (const Ref<TMapPoint>& p : *mapScreen->mapPoints) {
    EXPECT_EQ(p->n, ++n);
    EXPECT_TRUE(p->x > 0 && p->x < 4096 && p->y > 0 && p->y < 3072) << n;
  }
  auto inside = [](const std::vector<Ref<TDim>>& dims) {
    for (const Ref<TDim>& d : dims)
      if (d->x < 0 || d->x > 4096 || d->y < 0 || d->y > 3072) return false;
    return true;
  };
  EXPECT_FALSE(mapScreen->waterDims.empty());
  EXPECT_FALSE(mapScreen->lavaDim.empty());
  EXPECT_FALSE(mapScreen->fogDim.empty());
  EXPECT_TRUE(inside(mapScreen->waterDims) && inside(mapScreen->lavaDim) && inside(mapScreen->fogDim));
  for (size_t r = 0; r < mapScreen->riverDims.size(); ++r) {
    EXPECT_GE(mapScreen->riverDims[r].size(), 2u) << "river " << r + 1;
    EXPECT_TRUE(inside(mapScreen->riverDims[r])) << "river " << r + 1;
  }
  // The map's buttons and its pictures are there.
  for (const char* name : {"play", "shop", "exit"}) EXPECT_TRUE(mapScreen->gui->GetObject(name)) << name;
  EXPECT_TRUE(mapPointImage);
  EXPECT_TRUE(wizardImage);
  EXPECT_EQ(mapScreen->gui->clickSound, 0);
}

}  // namespace
