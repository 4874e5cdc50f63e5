// The mini-game's result screen played as a player sees it, over a stand-in for the
// mini-game: the accuracy line, the order in which the panel, the resources and the
// statistics come in, and when "continue" answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/global_snd.h"
#include "app/globals.h"
#include "minigame/gnom_summary.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/seams.h"
#include "support/game/game_fixture.h"

namespace {

using seam::DrawRecord;

class Backdrop : public TEkran {
 public:
  int draws = 0;
  void draw() override { ++draws; }
};

// What a frame showed of the screen.
struct Sample {
  float showPer = 0, resPer = 0, infoPer = 0, fade = 0;
  bool statsShown = false;  // the accuracy's value drawn visibly
  bool iconShown = false;   // the wood icon drawn visibly
  float iconY = 0, woodY = 0;
};

bool Visible(const DrawRecord& r) { return r.alpha > 0; }

class GnomSummaryScreen : public testing::Test {
 protected:
  GnomSummaryScreen() {
    seam::SetFrameCap(2000);
    game.start();
    backdrop = NewInstance<Backdrop>();
    saved = gnomGameScreen;
    gnomGameScreen = backdrop.get();
    seam::EnableDrawLog(true);
    game.everyFrame([this](int) {
      Sample s{gnomSummary->showPer, gnomSummary->resPer, gnomSummary->infoPer, gnomSummary->fade};
      for (const DrawRecord& r : seam::LastFrameLog()) {
        if (r.kind == DrawRecord::Text && r.text == gnomSummary->accuracy && Visible(r) && r.r != 0) s.statsShown = true;
        if (r.kind == DrawRecord::Image && r.image == gnomSummary->resImage[0].get() && Visible(r)) {
          s.iconShown = true;
          s.iconY = r.y;
        }
        if (r.kind == DrawRecord::Text && r.text == "12" && Visible(r) && r.r != 0) s.woodY = r.y;
      }
      samples.push_back(s);
      if (samples.size() == 12) test::keepFrame("QV_GNOME_SHOTS", "gnome-summary-rising");
      if (samples.size() == 70) test::keepFrame("QV_GNOME_SHOTS", "gnome-summary-shown");
    });
  }
  ~GnomSummaryScreen() override { gnomGameScreen = saved; }

  int Run(int hit, int seen) { return gnomSummary->mainloop(TGnomTally{hit, seen, {12, 0, 7, 30}}); }
  // The first frame (1-based) for which the test holds, 0 if none.
  int FirstFrame(bool (*test)(const Sample&)) const {
    auto it = std::find_if(samples.begin(), samples.end(), test);
    return it == samples.end() ? 0 : static_cast<int>(it - samples.begin()) + 1;
  }

  test::Game game;
  Ref<Backdrop> backdrop;
  TEkran* saved = nullptr;
  std::vector<Sample> samples;
};

TEST(GnomAccuracy, IsTheWholePerCentOfTheGnomesSeenThatWereHit) {
  struct Case {
    int hit, seen;
    const char* text;
  };
  const Case cases[] = {
      {3, 4, "75%"}, {2, 3, "66%"}, {1, 3, "33%"}, {4, 4, "100%"}, {0, 5, "0%"},
      // A level won before any gnome showed: nothing to divide by.
      {0, 0, "0%"},
      // Large tallies do not overflow on the way to the per cent.
      {30000000, 40000000, "75%"},
  };
  for (const Case& c : cases) EXPECT_EQ(AccuracyText(c.hit, c.seen), c.text) << c.hit << " of " << c.seen;
}

TEST_F(GnomSummaryScreen, ThePanelRisesThenTheResourcesComeInThenTheStatistics) {
  const int clickedAt = test::clickElement(game, gnomSummary->gui, "continue", 70);
  EXPECT_EQ(Run(3, 4), 0);

  const int up = FirstFrame([](const Sample& s) { return s.showPer == 1; });
  const int resIn = FirstFrame([](const Sample& s) { return s.resPer == 1; });
  const int statsFrom = FirstFrame([](const Sample& s) { return s.statsShown; });
  const int iconFrom = FirstFrame([](const Sample& s) { return s.iconShown; });
  // About 20 frames each, one after the other.
  EXPECT_NEAR(up, 20, 2);
  EXPECT_NEAR(resIn, 40, 3);
  EXPECT_GE(iconFrom, up) << "the icons wait for the panel";
  EXPECT_GE(statsFrom, resIn) << "the statistics wait for the resource row";
  for (int f = 1; f < up; ++f) EXPECT_EQ(samples[static_cast<size_t>(f - 1)].resPer, 0) << "frame " << f;

  // Once in, the icons have dropped 100 points and the numbers risen 100.
  const Sample& in = samples[static_cast<size_t>(resIn)];
  EXPECT_EQ(in.iconY, 240);
  EXPECT_EQ(in.woodY, 320);
  EXPECT_EQ(gnomSummary->accuracy, "75%");
  EXPECT_EQ(backdrop->draws, static_cast<int>(samples.size())) << "the mini-game stays behind every frame";

  // "continue" fades to black, then the screen hands back.
  EXPECT_EQ(samples[static_cast<size_t>(clickedAt - 1)].fade, 0);
  EXPECT_EQ(samples.back().fade, 1);
  EXPECT_NEAR(static_cast<int>(samples.size()) - clickedAt, 20, 2);
}

TEST_F(GnomSummaryScreen, ContinueIsIgnoredWhileThePanelStillRises) {
  // Reported while the panel is nearly up: nothing happens; a click later answers.
  const int early = test::clickElement(game, gnomSummary->gui, "continue", 14);
  const int late = test::clickElement(game, gnomSummary->gui, "continue", 80);
  ASSERT_TRUE(globalSnd);
  Run(0, 0);

  ASSERT_GT(static_cast<int>(samples.size()), late);
  EXPECT_LT(samples[static_cast<size_t>(early - 1)].showPer, 1) << "the early click came while it rose";
  for (int f = early; f < late; ++f) EXPECT_EQ(samples[static_cast<size_t>(f - 1)].fade, 0) << "frame " << f;
  EXPECT_NEAR(static_cast<int>(samples.size()) - late, 20, 2);
  EXPECT_EQ(gnomSummary->accuracy, "0%");
  EXPECT_EQ(globalSnd->newMusicCHN, nullptr) << "the music fades out with the screen";
}

TEST_F(GnomSummaryScreen, EachVisitStartsAfresh) {
  test::clickElement(game, gnomSummary->gui, "continue", 60);
  Run(3, 4);
  const size_t first = samples.size();
  test::clickElement(game, gnomSummary->gui, "continue", 60);
  Run(2, 3);
  ASSERT_GT(samples.size(), first);
  // The second visit begins hidden, with nothing of the first one shown.
  EXPECT_LT(samples[first].showPer, 0.1);
  EXPECT_EQ(samples[first].resPer, 0);
  EXPECT_FALSE(samples[first].statsShown);
  EXPECT_EQ(gnomSummary->accuracy, "66%");
}

}  // namespace
