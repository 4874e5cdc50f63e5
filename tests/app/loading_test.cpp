// The start-up's splash and loading screens on the assembled content: the loading bar over
// its 47 steps, shown one a frame or as the work's cost allows, the splash pictures with their timing and the click that cuts one short,
// the splash skipped by its marker file, and a close request held over to the next screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/game/game_fixture.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/joins.h"
#include "app/loading_screen.h"
#include "app/main_routine.h"
#include "app/mouse.h"
#include "app/options.h"
#include "app/popup.h"
#include "app/screen.h"
#include "app/splash.h"
#include "datafiles/content_paths.h"
#include "gui/gui.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/seams.h"
#include "platform/strings.h"

namespace {

using seam::DrawRecord;

// What one presented frame showed.
struct Shown {
  int p = 0;
  float fade = 0;
  float barWidth = -1;  // the filled bar's drawn width, -1 when not drawn
  std::string splash;   // the branding picture drawn, if any
  bool curtain = false; // the loading screen's fades draw their black curtain
};

// Every presented frame from now on, as the player saw it.
void Record(test::Game& game, std::vector<Shown>& frames) {
  game.everyFrame([&frames](int) {
    Shown s;
    s.p = loadingScreen->p;
    s.fade = loadingScreen->fade;
    for (const DrawRecord& r : seam::LastFrameLog()) {
      if (r.kind == DrawRecord::ImagePart && EndsWith(r.imagePath, "loading/bar0.png")) s.barWidth = r.w;
      if (r.kind == DrawRecord::Rect && r.x == -171 && r.w == 1366 && r.r + r.g + r.b == 0)
        s.curtain = true;
      if (r.kind == DrawRecord::Image && r.imagePath.find("branding/") != std::string::npos)
        s.splash = r.imagePath.substr(r.imagePath.find("branding/") + 9);
    }
    frames.push_back(s);
  });
}

TEST(LoadingScreen, FillsItsBarOverFortyOfItsFortySevenFramesThenHandsOver) {
  test::Game game(test::WithMarkers({"noSplash.txt"}));
  // Every step shown in a frame of its own.
  loadingScreen->frameBudget = 0;
  std::vector<Shown> frames;
  Record(game, frames);
  InitGame();

  const float full = static_cast<float>(GetImageWidth(LoadImageFile(dataRoot + "gfx/gui/loading/bar0.png")));
  ASSERT_GT(full, 0);
  std::vector<Shown> loading;
  size_t i = 0;
  // The fade-in: the bar stands empty. Without the splash nothing has run the frame timer
  // yet, so the first frame's delta is the whole clock and the fade-in is over at once.
  for (; i < frames.size() && frames[i].curtain; ++i) EXPECT_EQ(frames[i].barWidth, 0) << i;
  EXPECT_EQ(i, 1u);
  for (; i < frames.size() && !frames[i].curtain; ++i) loading.push_back(frames[i]);
  ASSERT_EQ(loading.size(), 47u);
  for (size_t n = 0; n < loading.size(); ++n) {
    EXPECT_EQ(loading[n].p, static_cast<int>(n));
    // One fortieth of the bar per frame, full from the 41st on.
    EXPECT_FLOAT_EQ(loading[n].barWidth, full * std::min(n / 40.0f, 1.0f)) << "frame " << n + 1;
  }
  // The fade to black, over about twenty frames, ends the start-up (16 ms frames ease a
  // little slower than 60 a second, and the first after the settling has no delta).
  const size_t fadeOut = frames.size() - i;
  EXPECT_GE(fadeOut, 19u);
  EXPECT_LE(fadeOut, 22u);
  EXPECT_EQ(frames.back().fade, 1);
  for (const Shown& s : frames) EXPECT_TRUE(s.splash.empty()) << s.splash;

  // Everything the frame needs is set up, the large pictures are let go.
  EXPECT_EQ(loadingScreen->p, 47);
  EXPECT_EQ(loadingScreen->background, nullptr);
  EXPECT_EQ(loadingScreen->logo, nullptr);
  EXPECT_NE(loadingScreen->nakladka, nullptr);
  EXPECT_EQ(pauseText, "Paused");
  EXPECT_NE(pauseFont, nullptr);
  EXPECT_NE(mouse->cur, nullptr);
  EXPECT_NE(options->gui, nullptr);
  EXPECT_NE(popUp->gui, nullptr);
  EXPECT_GT(globalSnd->sounds->Count(), 0);
  EXPECT_EQ(GetPathKind(game.settingsFile()), 1);
}

// Steps whose work fits in the frame's budget share a frame: a frame is shown once 12 ms
// of work have gone by since the last one, with the bar as far as the steps have come.
TEST(LoadingScreen, ShowsAFrameOnceItsBudgetOfWorkIsSpent) {
  test::Game game(test::WithMarkers({"noSplash.txt"}));
  ASSERT_EQ(loadingScreen->frameBudget, 12);
  // What each row's work costs on the clock; the rest of the table costs nothing here.
  struct Cost {
    LoadingRow row;
    int ms;
  };
  const Cost costs[] = {
      {LoadingRow::MapScreen, 30},       // over the budget alone: shown at once
      {LoadingRow::MainGame, 5},         // these three add up to 15 ...
      {LoadingRow::GnomGame, 5},
      {LoadingRow::ProfileManager, 5},   // ... and are shown together after the last
      {LoadingRow::Credits, 11},         // just under, so nothing more until the fade
  };
  for (const Cost& c : costs) JoinLoadingRow(c.row, [ms = c.ms] { seam::AdvanceClock(ms); });
  std::vector<Shown> frames;
  Record(game, frames);
  InitGame();

  const float full = static_cast<float>(GetImageWidth(LoadImageFile(dataRoot + "gfx/gui/loading/bar0.png")));
  size_t i = 0;
  while (i < frames.size() && frames[i].curtain) ++i;
  std::vector<int> shown;
  for (; i < frames.size() && !frames[i].curtain; ++i) {
    shown.push_back(frames[i].p);
    EXPECT_FLOAT_EQ(frames[i].barWidth, full * std::min(frames[i].p / 40.0f, 1.0f)) << frames[i].p;
  }
  // The steps counted before the frame drawn after the map's and the profile screen's rows.
  EXPECT_EQ(shown, (std::vector<int>{8, 18}));
  // The fade to black shows the bar full, after every step of the table.
  ASSERT_LT(i, frames.size());
  EXPECT_EQ(frames[i].p, 47);
  EXPECT_FLOAT_EQ(frames[i].barWidth, full);
  EXPECT_EQ(loadingScreen->p, 47);
  EXPECT_EQ(frames.back().fade, 1);
}

// The n-th music of the table (1-based) has been loaded.
bool MusicLoaded(int n) {
  int i = 0;
  for (const Ref<TMusicData>& music : *globalSnd->musics)
    if (++i == n) return music->snd != nullptr;
  return false;
}

TEST(LoadingScreen, RunsEachSetUpJustBeforeItsOwnFrames) {
  test::Game game(test::WithMarkers({"noSplash.txt"}));
  loadingScreen->frameBudget = 0;
  Ref<TList<TMusicData>> firstAmbients;
  struct Step {
    const char* what;
    std::function<bool()> done;
    int firstFrame = 0;  // the first loading frame (1 to 47) drawn after it, 0 never
  };
  std::vector<Step> steps = {
      {"the effects", [] { return globalSnd->sounds->Count() > 0; }},
      {"music 1", [] { return MusicLoaded(1); }},
      {"the cursor", [] { return mouse->cur != nullptr; }},
      {"the options panel", [] { return options->gui != nullptr; }},
      {"music 2", [] { return MusicLoaded(2); }},
      {"music 7", [] { return MusicLoaded(7); }},
      {"the yes/no dialog", [] { return popUp->gui != nullptr; }},
      {"music 3", [] { return MusicLoaded(3); }},
      {"the ambients read again",
       [&] { return firstAmbients && globalSnd->ambients != firstAmbients; }},
      {"music 4", [] { return MusicLoaded(4); }},
      {"music 5", [] { return MusicLoaded(5); }},
      {"music 6", [] { return MusicLoaded(6); }},
      {"music 8, loaded on first play", [] { return MusicLoaded(8); }},
  };
  game.everyFrame([&](int) {
    if (!firstAmbients && globalSnd->ambients->Count() > 0) firstAmbients = globalSnd->ambients;
    for (Step& step : steps)
      if (!step.firstFrame && step.done()) step.firstFrame = loadingScreen->p + 1;
  });
  InitGame();
  ASSERT_GE(globalSnd->musics->Count(), 8);
  const int expected[] = {3, 7, 11, 15, 18, 22, 25, 28, 29, 36, 41, 46, 0};
  for (size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(steps[i].firstFrame, expected[i]) << steps[i].what;
}

TEST(StartUp, ShowsTheSplashPicturesInOrderThenFadesTheLoadingScreenIn) {
  test::Game game;
  std::vector<Shown> frames;
  Record(game, frames);
  InitGame();
  std::vector<std::string> order;
  size_t i = 0;
  for (; i < frames.size() && !frames[i].splash.empty(); ++i)
    if (order.empty() || order.back() != frames[i].splash) order.push_back(frames[i].splash);
  EXPECT_EQ(order, (std::vector<std::string>{"splash0.png", "splash1.png"}));
  // Each picture: about twenty frames in, held until 3000 ms after it began, about
  // twenty out; 16 ms a frame.
  const size_t splashFrames = i;
  EXPECT_GE(splashFrames, 2u * (3000 / 16 + 19));
  EXPECT_LE(splashFrames, 2u * (3000 / 16 + 24));
  // The splash ran the frame timer, so the loading screen fades in over about 20 frames.
  while (i < frames.size() && !frames[i].curtain) ++i;
  // It ends on the frame whose curtain is gone (the loading frames may all share one
  // frame with the fade to black that follows).
  size_t fadeIn = 0;
  for (; i < frames.size() && frames[i].curtain; ++i) {
    ++fadeIn;
    if (frames[i].fade == 0) break;
  }
  EXPECT_GE(fadeIn, 19u);
  EXPECT_LE(fadeIn, 21u);
  EXPECT_EQ(loadingScreen->p, 47);
}

TEST(StartUp, TheSystemPointerShowsDuringLoadingOnlyWithoutTheGamesOwnCursor) {
  for (int custom : {0, 1}) {
    test::Game game(test::WithMarkers({"noSplash.txt"}));
    test::writeFile(game.settingsFile(), "settings {\n\tfullscreen = 1\n\tcustomMouse = " +
                                             std::to_string(custom) +
                                             "\n\tratio = 1\n\tsoundVolume = 5\n\tmusicVolume = 5\n}\n");
    int shownWhileLoading = -1;
    game.onFrame(10, [&] { shownWhileLoading = SDL_ShowCursor(SDL_QUERY); });
    InitGame();
    const int expected = custom ? SDL_DISABLE : SDL_ENABLE;
    EXPECT_EQ(shownWhileLoading, expected) << "cursor setting " << custom;
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), expected) << "cursor setting " << custom;
  }
}

TEST(StartUp, ACloseRequestDuringLoadingIsTakenByTheFirstScreenAfterIt) {
  test::Game game(test::WithMarkers({"noSplash.txt"}));
  game.onFrame(10, [] { seam::PushCloseRequest(); });
  EXPECT_NO_THROW(InitGame());
  EXPECT_EQ(loadingScreen->p, 47);
  TEkran next;
  EXPECT_THROW(FrameHousekeeping(&next), seam::ProgramEnded);
}

struct SplashFiles {
  std::vector<std::string> files;
  std::vector<std::string> shown;
};

void PrintTo(const SplashFiles& c, std::ostream* os) { *os << testing::PrintToString(c.files); }

class SplashPictures : public testing::TestWithParam<SplashFiles> {};

TEST_P(SplashPictures, AreFoundByNumberPngBeforeJpeg) {
  test::Game game(test::BlankContent());
  const std::string branding = game.workFolder() + "/game/gfx/branding/";
  for (const std::string& file : GetParam().files) {
    if (EndsWith(file, ".png")) test::writePng(branding + file, 32, 24);
    else test::writeFile(branding + file, test::fileText(std::string(QV_CONTENT_DIR) + "/gfx/gui/loading/back.jpg"));
  }
  splash->setup();
  std::vector<std::string> found;
  for (const Ref<TImage>& image : splash->images)
    found.push_back(GetImagePath(image).substr(GetImagePath(image).rfind('/') + 1));
  EXPECT_EQ(found, GetParam().shown);
  if (!found.empty()) return;
  // Nothing to show: the splash ends at once, without a frame.
  EXPECT_EQ(splash->mainloop(), 0);
  EXPECT_EQ(game.frame(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SplashPictures,
    testing::Values(SplashFiles{{"splash0.png", "splash2.jpg"}, {"splash0.png", "splash2.jpg"}},
                    SplashFiles{{"splash1.jpg", "splash1.png"}, {"splash1.png"}},
                    SplashFiles{{"splash4.jpg", "splash5.png"}, {"splash4.jpg"}},
                    SplashFiles{{}, {}}));

TEST(Splash, AClickStartsThePicturesFadeOutAtOnce) {
  test::Game game;
  game.openDisplay();
  splash->setup();
  ASSERT_EQ(splash->images.size(), 2u);
  std::vector<Shown> frames;
  Record(game, frames);
  // Pressed while the first picture still fades in.
  game.onFrame(5, [] { test::pressLeft(); });
  game.onFrame(6, [] { test::releaseLeft(); });
  EXPECT_EQ(splash->mainloop(), 0);
  size_t first = 0;
  while (first < frames.size() && frames[first].splash == "splash0.png") ++first;
  EXPECT_LE(first, 16u);
  // The second picture runs its whole time.
  EXPECT_GE(frames.size() - first, 3000u / 16 + 19);
}

}  // namespace
