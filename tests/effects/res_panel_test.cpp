// Resource panels and flyers on the virtual clock: the flyer's single credit on arrival,
// the resources it refuses, flyers leaving their list mid-walk, the panel's slide, its
// counting and its flash, the level it keeps its count in, and its drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/delta_time.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/virtual_canvas.h"
#include "effects/effect_lists.h"
#include "effects/particles.h"
#include "effects/res_panel.h"
#include "gui/records.h"
#include "match3/board_joins.h"
#include "match3/chip.h"
#include "match3/level.h"
#include "match3/main_game_link.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "platform/seams.h"
#include "profiles/profile.h"
#include "effects/effect_clock.h"
#include "support/game/game_fixture.h"

namespace {

// The game screen as far as panels and flyers read it: four panels and a level.
class FakeGame : public TMainGameLink {
 public:
  std::array<Ref<TResPanel>, 4> res;
  Ref<TLevel> level = NewInstance<TLevel>();
  FakeGame() {
    for (int i = 0; i < 4; ++i) res[i] = TResPanel::CreateNew(30 + 100 * i, i, 0);
  }
  Ref<TLevel> GetLevel() override { return level; }
  // .at: asking for a panel outside the four fails the test loudly.
  Ref<TResPanel> GetRes(int n) override { return res.at(n); }
};

class FakeGnomGame : public TGnomGameLink {
 public:
  std::array<Ref<TResPanel>, 4> res;
  std::array<int, 4> haul{};
  FakeGnomGame() {
    for (int i = 0; i < 4; ++i) res[i] = TResPanel::CreateNew(30 + 100 * i, i, 0);
  }
  Ref<TResPanel> GetRes(int n) override { return res.at(n); }
  int* GetLevelRes(int n) override { return &haul.at(n); }
};

class SoundLog : public TGlobalSnd {
 public:
  std::vector<std::string> played;
  void playMySound(const std::string& id) override { played.push_back(id); }
};

class ResPanelTest : public test::EffectClockTest {
 protected:
  void SetUp() override {
    EffectClockTest::SetUp();
    game = NewInstance<FakeGame>();
    mainGameLink = game;
    sounds = NewInstance<SoundLog>();
    globalSnd = sounds;
  }
  void TearDown() override {
    globalSnd = nullptr;
    currentProfile = nullptr;
    EffectClockTest::TearDown();
  }

  static Ref<TChip> Chip(int res, int resQ) {
    Ref<TChip> chip = NewInstance<TChip>();
    chip->res = res;
    chip->resQ = resQ;
    return chip;
  }
  // One drawing of the game screen: the clock moves on, the flyers move.
  void Frame() {
    seam::AdvanceClock(kFrameMs);
    UpdateResourceFlyers();
  }
  std::array<int, 4> Targets() const {
    std::array<int, 4> dv{};
    for (int i = 0; i < 4; ++i) dv[i] = game->res[i]->dv;
    return dv;
  }

  Ref<FakeGame> game;
  Ref<SoundLog> sounds;
};

TEST_F(ResPanelTest, AFlyerRestsOnItsPanelOneDrawingThenCreditsItOnceWithCoins) {
  game->res[2]->y = 5;
  Ref<TFlyer> f = CreateResourceFlyer(Chip(2, 7), 500, 400);
  ASSERT_TRUE(f);
  EXPECT_EQ(flyerList->Count(), 1);
  EXPECT_FLOAT_EQ(f->x2, 230 + 38);
  EXPECT_FLOAT_EQ(f->y2, 5 + 92);
  EXPECT_LE(AbsFloat(f->mx - 500), 250);
  EXPECT_LE(AbsFloat(f->my - 400), 250);

  for (int i = 0; i < 39; ++i) Frame();
  EXPECT_EQ(f->bylo, 0);
  Frame();  // the fortieth: on the target, resting
  EXPECT_EQ(f->bylo, 1);
  EXPECT_FLOAT_EQ(f->x, f->x2);
  EXPECT_FLOAT_EQ(f->y, f->y2);
  EXPECT_EQ(Targets(), (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_TRUE(sounds->played.empty());

  Frame();  // arrives
  EXPECT_EQ(Targets(), (std::array<int, 4>{0, 0, 7, 0}));
  EXPECT_EQ(game->res[2]->donp, 1) << "the number flashes";
  EXPECT_TRUE(flyerList->IsEmpty());
  EXPECT_EQ(sounds->played, std::vector<std::string>{"coins"});

  // Nothing credits it again: not more drawings, not a second arrival.
  for (int i = 0; i < 5; ++i) Frame();
  f->destroy();
  EXPECT_EQ(Targets(), (std::array<int, 4>{0, 0, 7, 0}));
  EXPECT_EQ(sounds->played.size(), 1u);
}

TEST_F(ResPanelTest, AFlyerLaysItsTrailInTheResourceColourFromWhereItWasToWhereItIs) {
  struct Case {
    int res;
    int rLow, rHigh, gLow, gHigh, bLow, bHigh;
  };
  const Case cases[] = {{0, 200, 255, 0, 0, 0, 0},
                        {1, 200, 255, 200, 255, 0, 0},
                        {2, 100, 155, 10, 20, 100, 155},
                        {3, 0, 0, 200, 255, 200, 255}};
  for (const Case& c : cases) {
    ClearParticles();
    AddResourceTrail(100, 50, 220, 170, c.res);
    ASSERT_EQ(particleList->Count(), 12) << c.res;
    int i = 1;
    for (const TParticle* p : *particleList) {
      EXPECT_FLOAT_EQ(p->x1, 220 - 10 * (i - 1)) << "from the new position back";
      EXPECT_FLOAT_EQ(p->x2, 220 - 10 * i);
      EXPECT_FLOAT_EQ(p->mx, p->x2);
      EXPECT_FLOAT_EQ(p->my, p->y1);
      EXPECT_EQ(p->startTime, kStart + 20 * i / 12);
      EXPECT_EQ(p->lifeTime, 150);
      EXPECT_EQ(p->blend, BLEND_LIGHT);
      EXPECT_GE(p->rgb->r, c.rLow);
      EXPECT_LE(p->rgb->r, c.rHigh);
      EXPECT_GE(p->rgb->g, c.gLow);
      EXPECT_LE(p->rgb->g, c.gHigh);
      EXPECT_GE(p->rgb->b, c.bLow);
      EXPECT_LE(p->rgb->b, c.bHigh);
      ++i;
    }
  }
  ClearParticles();
  AddResourceTrail(100, 50, 220, 170, 4);
  EXPECT_EQ(particleList->Count(), 0) << "no sparks for another kind";
}

// A chip whose resource is none of the four sends nothing: no flyer, no panel asked
// for, no count written.
TEST_F(ResPanelTest, AResourceOutsideTheFourSendsNothing) {
  for (int res : {-1, 4, 99, -2147483647 - 1}) {
    EXPECT_EQ(CreateResourceFlyer(Chip(res, 5), 500, 400), nullptr) << res;
    EXPECT_EQ(CreateGnomeResourceFlyer(Chip(res, 5), 500, 400), nullptr) << res;
  }
  EXPECT_TRUE(flyerList->IsEmpty());

  // A chip changed in flight lands without credit.
  Ref<TChip> chip = Chip(1, 5);
  ASSERT_TRUE(CreateResourceFlyer(chip, 500, 400));
  chip->res = 6;
  for (int i = 0; i < 45; ++i) Frame();
  EXPECT_TRUE(flyerList->IsEmpty());
  EXPECT_EQ(Targets(), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(ResPanelTest, FlyersArrivingMidWalkLeaveWithoutTheOthersSkippedOrCountedTwice) {
  std::vector<Ref<TFlyer>> flyers;
  for (int i = 0; i < 5; ++i) {
    flyers.push_back(CreateResourceFlyer(Chip(i % 4, 1), 400 + i, 300));
    for (int k = 0; k < 3; ++k) Frame();
  }
  // Arrivals are spread over the walks: every walk moves every flyer still in the list
  // by one step, and each credits once.
  int walks = 0;
  while (!flyerList->IsEmpty() && walks < 100) {
    std::vector<float> before;
    for (const Ref<TFlyer>& f : flyers) before.push_back(f->per);
    Frame();
    ++walks;
    for (size_t i = 0; i < flyers.size(); ++i)
      if (before[i] < 1) {
        EXPECT_GT(flyers[i]->per, before[i]) << "flyer " << i << " walk " << walks;
      }
  }
  EXPECT_TRUE(flyerList->IsEmpty());
  EXPECT_EQ(Targets(), (std::array<int, 4>{2, 1, 1, 1}));
  EXPECT_EQ(sounds->played.size(), 5u);
}

TEST_F(ResPanelTest, FlyersDroppedWithTheirListCreditNothing) {
  Ref<TFlyer> cleared = CreateResourceFlyer(Chip(0, 3), 500, 400);
  ClearResourceFlyers();
  cleared->destroy();
  // The mini-game hands the list a new one: the old flyers are gone as well.
  Ref<TFlyer> replaced = CreateResourceFlyer(Chip(1, 3), 500, 400);
  flyerList = NewList<TFlyer>();
  for (int i = 0; i < 45; ++i) Frame();
  replaced->destroy();
  EXPECT_EQ(Targets(), (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_TRUE(sounds->played.empty());
}

TEST_F(ResPanelTest, AGnomeFlyerCreditsTheMiniGameLevelNotAPanel) {
  Ref<FakeGnomGame> gnome = NewInstance<FakeGnomGame>();
  gnomGameLink = gnome;
  gnome->res[3]->y = 5;
  Ref<TFlyer> f = CreateGnomeResourceFlyer(Chip(3, 9), 600, 500);
  ASSERT_TRUE(f);
  EXPECT_FLOAT_EQ(f->x2, 330 + 38);
  EXPECT_FLOAT_EQ(f->y2, 97);
  for (int i = 0; i < 41; ++i) Frame();
  EXPECT_EQ(gnome->haul, (std::array<int, 4>{0, 0, 0, 9}));
  EXPECT_EQ(gnome->res[3]->dv, 0);
  EXPECT_EQ(Targets(), (std::array<int, 4>{0, 0, 0, 0}));

  // Without a mini-game the flyer lands in place and credits nothing.
  gnomGameLink = nullptr;
  f = CreateGnomeResourceFlyer(Chip(3, 9), 600, 500);
  EXPECT_FLOAT_EQ(f->x2, 600);
  for (int i = 0; i < 41; ++i) Frame();
  EXPECT_TRUE(flyerList->IsEmpty());
  EXPECT_EQ(gnome->haul[3], 9);
}

// ---------------------------------------------------------------- panels

class PanelTest : public ResPanelTest {
 protected:
  // One update of the owning screen.
  void Tick(const Ref<TResPanel>& p) {
    seam::AdvanceClock(kFrameMs);
    p->update();
  }
};

TEST_F(PanelTest, AShowDelayHoldsSlideAndCountThenBothRunTogether) {
  Ref<TResPanel> p = game->res[1];
  p->dv = 500;
  game->level->res[1] = 500;
  p->Show(500);
  for (int t = 16; t < 500; t += kFrameMs) Tick(p);
  EXPECT_EQ(p->v, 0);
  EXPECT_EQ(p->y, 0);
  EXPECT_EQ(p->per, 0);

  Tick(p);  // 512 ms: past the delay
  EXPECT_GT(p->v, 0);
  EXPECT_GT(p->per, 0);
  float lowest = p->y;
  for (int i = 1; i < 40; ++i) {
    Tick(p);
    lowest = std::max(lowest, p->y);
  }
  EXPECT_EQ(p->per, 1);
  EXPECT_EQ(p->y, 5) << "settles exactly on its place";
  EXPECT_EQ(p->alpha, 1);
  EXPECT_GT(lowest, 5) << "overshoots below on the way";
  EXPECT_EQ(p->v, 500);
}

TEST_F(PanelTest, CountsByTenToFiftyAStepAndStopsExactlyOnTheTarget) {
  struct Case {
    int from, to;
  };
  for (const Case c : {Case{0, 997}, Case{1003, 0}, Case{20, 25}, Case{500, 500}}) {
    Ref<TResPanel> p = TResPanel::CreateNew(30, 0, 1);
    currentProfile = NewInstance<TProfile>();
    currentProfile->res[0] = c.to;
    p->v = c.from;
    p->Show(0);
    int last = p->v;
    for (int i = 0; i < 200; ++i) {
      Tick(p);
      const int step = AbsInt(p->v - last);
      if (p->v != c.to) {
        EXPECT_TRUE(step >= 10 && step <= 50) << step;
      } else {
        EXPECT_LE(step, 50);
      }
      last = p->v;
    }
    EXPECT_EQ(p->v, c.to) << c.from << " to " << c.to;
  }
  // At most one step per 10 ms, however often it is updated.
  Ref<TResPanel> p = TResPanel::CreateNew(30, 0, 1);
  currentProfile->res[0] = 10000;
  p->Show(0);
  seam::AdvanceClock(kFrameMs);
  p->update();
  const int once = p->v;
  p->update();
  p->update();
  EXPECT_EQ(p->v, once);
}

TEST_F(PanelTest, AddFlashesTheNumberUpInTenUpdatesAndDownInTwenty) {
  Ref<TResPanel> p = game->res[0];
  p->Show(0);
  p->Add(0);
  EXPECT_EQ(p->donp, 1);
  for (int i = 0; i < 9; ++i) Tick(p);
  EXPECT_LT(p->onp, 1);
  Tick(p);
  EXPECT_EQ(p->onp, 1);
  EXPECT_EQ(p->donp, 0);
  for (int i = 0; i < 19; ++i) Tick(p);
  EXPECT_GT(p->onp, 0);
  Tick(p);
  EXPECT_EQ(p->onp, 0);
}

TEST_F(PanelTest, TheGameScreensPanelKeepsTheLevelsCountEvenUnshownAndLeavesAGoneLevelAlone) {
  Ref<TResPanel> p = game->res[2];
  p->dv = p->v = 40;
  p->Add(5);
  Tick(p);
  EXPECT_EQ(game->level->res[2], 45) << "at the next update, before the number caught up";
  EXPECT_EQ(p->state, 0);
  const size_t before = seam::CurrentFrameLog().size();
  p->draw(1);
  EXPECT_EQ(seam::CurrentFrameLog().size(), before) << "never shown: draws nothing";

  // A delayed show stops the writes until its time.
  p->Show(1000);
  p->Add(5);
  Tick(p);
  EXPECT_EQ(game->level->res[2], 45);

  // No level (between levels): the panel runs on and writes nowhere.
  Ref<TLevel> old = game->level;
  game->level = nullptr;
  seam::AdvanceClock(1000);
  Tick(p);
  EXPECT_EQ(old->res[2], 45);
  EXPECT_EQ(p->dv, 50);
  mainGameLink = nullptr;
  Tick(p);
  EXPECT_EQ(p->dv, 50);
}

TEST(ResPanelPictures, TheNumberTakesASmallerFontWhenItWouldOverfillItsWindowAndFlashesOverItself) {
  test::Game game;
  game.start();
  for (const Ref<TImage>& icon : resIcons) {
    ASSERT_TRUE(icon);
    EXPECT_EQ(GetImagePivotX(icon), 0);
    EXPECT_EQ(GetImagePivotY(icon), 0);
  }
  ASSERT_TRUE(resCounterImage);
  for (const Ref<TImageFont>& font : resFonts) ASSERT_TRUE(font);
  // The plate (from x - 12) ends before the next panel's, 100 points on, begins.
  for (const Ref<TImage>& icon : resIcons) EXPECT_EQ(GetImageWidth(icon), 76);
  EXPECT_LE(GetImageWidth(resCounterImage), 100);

  struct Case {
    int v;
    int fontSize;
  };
  for (const Case c : {Case{9999, 22}, Case{10000, 18}, Case{99999, 18}, Case{100000, 15}}) {
    Ref<TResPanel> p = TResPanel::CreateNew(130, 1, 0);
    p->state = 1;
    p->y = 5;
    p->alpha = 0.5f;
    p->v = c.v;
    p->onp = 0.25f;
    seam::EnableDrawLog(true);
    const size_t before = seam::CurrentFrameLog().size();
    p->draw(1);
    std::vector<seam::DrawRecord> texts;
    std::vector<seam::DrawRecord> images;
    const auto& log = seam::CurrentFrameLog();
    for (size_t i = before; i < log.size(); ++i) {
      const seam::DrawRecord& r = log[i];
      if (r.kind == seam::DrawRecord::Text) texts.push_back(r);
      if (r.kind == seam::DrawRecord::Image) images.push_back(r);
    }
    ASSERT_EQ(images.size(), 2u);
    EXPECT_NE(images[0].imagePath.find("res_food.png"), std::string::npos);
    EXPECT_EQ(images[0].x, 130);
    EXPECT_EQ(images[1].x, 118);
    EXPECT_EQ(images[1].y, 55);
    EXPECT_FLOAT_EQ(images[0].alpha, 0.5f);
    ASSERT_EQ(texts.size(), 2u) << c.v;
    EXPECT_EQ(texts[0].text, std::to_string(c.v));
    EXPECT_EQ(texts[0].fontSize, c.fontSize) << c.v;
    EXPECT_EQ(texts[0].blend, BLEND_ALPHA);
    EXPECT_EQ((texts[0].r << 16) | (texts[0].g << 8) | texts[0].b, (200 << 16) | (175 << 8) | 100);
    EXPECT_EQ(texts[1].blend, BLEND_LIGHT);
    EXPECT_FLOAT_EQ(texts[1].alpha, 0.25f) << "the flash is not scaled by the panel's alpha";
    EXPECT_EQ(texts[1].x, texts[0].x);
    EXPECT_EQ(texts[1].y, texts[0].y);
  }
}

// The number as a player reads it: drawn, the golden digits stand in the middle of the
// plate's dark window, both ways, large enough to read and clear of the window's edges.
TEST(ResPanelPictures, TheNumberStandsLargeAndCentredInThePlatesWindow) {
  test::Game game;
  game.start();
  // The window in canvas points for a panel at (130, 5): the plate at (118, 55), its
  // window 70 x 33 from (15, 14) in the plate.
  const int left = 118 + 15, top = 55 + 14, right = left + 70, bottom = top + 33;
  const float midX = (left + right) / 2.0f, midY = (top + bottom) / 2.0f;
  auto px = [](int x, int y) { return seam::ReadPixel(x + canvasOffsetX, y); };
  auto green = [](unsigned p) { return static_cast<int>((p >> 16) & 255); };
  struct Case {
    int v;
    int minHeight;  // of the digits' ink, in points
  };
  for (const Case c : {Case{0, 15}, Case{7, 15}, Case{125, 15}, Case{9999, 15}, Case{12345, 12}, Case{654321, 10}}) {
    ClearBackBuffer();
    Ref<TResPanel> p = TResPanel::CreateNew(130, 1, 0);
    p->state = 1;
    p->y = 5;
    p->alpha = 1;
    p->v = c.v;
    p->draw(1);
    // The window is dark inside its rounded corners and the plank is lighter round it.
    for (auto [x, y] : {std::pair{left + 4, top + 4}, {right - 5, top + 4}, {left + 4, bottom - 5}, {right - 5, bottom - 5}})
      EXPECT_LT(green(px(x, y)), 60) << c.v << " window at " << x << "," << y;
    for (auto [x, y] : {std::pair{left - 2, static_cast<int>(midY)}, {right + 1, static_cast<int>(midY)},
                        {static_cast<int>(midX) - 25, top - 3}, {static_cast<int>(midX), bottom + 2}})
      EXPECT_GT(green(px(x, y)), 60) << c.v << " plank at " << x << "," << y;
    // The digits' ink: the bright pixels inside the window's rim. Digits that ran over
    // an edge would reach that rim.
    int x0 = 10000, x1 = -1, y0 = 10000, y1 = -1;
    for (int y = top + 2; y < bottom - 2; ++y)
      for (int x = left + 2; x < right - 2; ++x)
        if (green(px(x, y)) > 110) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    ASSERT_GE(x1, 0) << c.v << ": no digits in the window";
    EXPECT_NEAR((x0 + x1 + 1) / 2.0f, midX, 1.5f) << c.v << " across";
    EXPECT_NEAR((y0 + y1 + 1) / 2.0f, midY, 1.0f) << c.v << " up and down";
    EXPECT_GE(y1 + 1 - y0, c.minHeight) << c.v;
    EXPECT_GE(x0, left + 3) << c.v;
    EXPECT_LE(x1, right - 4) << c.v;
    EXPECT_GE(y0, top + 3) << c.v;
    EXPECT_LE(y1, bottom - 4) << c.v;
  }
}

TEST(ResPanelPictures, TheBoardsCollectionJoinSendsAFlyer) {
  test::Game game;
  game.start();
  ASSERT_TRUE(boardJoins.CreateResourceFlyer);
  Ref<TChip> chip = NewInstance<TChip>();
  chip->res = 1;
  boardJoins.CreateResourceFlyer(chip, 300, 300);
  ASSERT_EQ(flyerList->Count(), 1);
  EXPECT_EQ(flyerList->First()->chip, chip);
}

}  // namespace
