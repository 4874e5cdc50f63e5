// The screen base and the shared frame: easing, the side frames and margin bars, Alt+Enter,
// the end on a close request, the pause while the window is inactive and the developer
// screenshot, on the assembled content.
#include <gtest/gtest.h>
#include <time.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "support/game/game_fixture.h"
#include "app/delta_time.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/options.h"
#include "app/popup.h"
#include "app/screen.h"
#include "app/user_folders.h"
#include "app/virtual_canvas.h"
#include "gui/records.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/seams.h"
#include "platform/strings.h"

namespace {

using seam::DrawRecord;

// A screen that runs the shared frame and keeps the Enter hits that reach it.
class PlainScreen : public TEkran {
 public:
  // Counts only the Enter hits still left after the shared frame has run, so an Enter that the
  // housekeeping uses up does not show here.
  int enters = 0;
  void update() override { FrameHousekeeping(this); }
  // Each pass is one whole frame of a real loop: clear, housekeeping, draw, present. The hits are
  // taken last, because taking them before the update would count an Enter that belongs to
  // Alt+Enter. A pause or the end of the program happens inside update(), so one pass may last
  // many shown frames or leave by an exception.
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      ClearBackBuffer();
      update();
      draw();
      PresentFrame(this, 0);
      enters += TakeKeyHits(KEY_ENTER);
    }
  }
};

// Matches on the end of the path, so the folder an image was loaded from does not matter. Draw
// order is kept, and no match gives an empty list.
std::vector<DrawRecord> ImagesNamed(const std::vector<DrawRecord>& log, const std::string& name) {
  std::vector<DrawRecord> found;
  for (const DrawRecord& r : log)
    if (r.kind == DrawRecord::Image && EndsWith(r.imagePath, name)) found.push_back(r);
  return found;
}

std::vector<DrawRecord> Kind(const std::vector<DrawRecord>& log, DrawRecord::Kind kind) {
  std::vector<DrawRecord> found;
  for (const DrawRecord& r : log)
    if (r.kind == kind) found.push_back(r);
  return found;
}

// One call of EaseToward: the start value, where it heads, the step, and the value expected after
// that single call.
struct EaseCase {
  float value, target, step, expected;
};

TEST(ScreenBase, EasedValuesMoveByTheirStepAndStopExactlyOnTheTarget) {
  // An overshoot is cut to the target: 0.98 plus 0.05 would be 1.03 and must give 1, and a step of
  // 250 lands on the target from either side. A value already on its target stays there, and a
  // step of 0 moves nothing.
  const EaseCase cases[] = {
      {0, 1, 0.05f, 0.05f},   {0.98f, 1, 0.05f, 1},  {1, 0, 0.05f, 0.95f},
      {0.02f, 0, 0.05f, 0},   {0, 1, 250.0f, 1},     {1, 0, 250.0f, 0},
      {0.5f, 0.5f, 0.05f, 0.5f}, {0.3f, 0.7f, 0, 0.3f}};
  for (const EaseCase& c : cases) {
    float v = c.value;
    EaseToward(v, c.target, c.step);
    // Compared exactly, not nearly, since screen loops end on a test for equality with the target.
    EXPECT_EQ(v, c.expected) << c.value << " toward " << c.target << " by " << c.step;
  }

  // A full screen's curtain reaches exactly 1, so its loop's test for 1 ends it.
  TEkran screen;
  screen.fade = 0;
  screen.dFade = 1;
  frameDelta = 1;
  int frames = 0;
  // The limit of 100 turns a curtain that never reaches exactly 1 into a failed check instead of
  // an endless loop.
  while (!(screen.fade == 1 && screen.dFade == 1) && frames < 100) {
    screen._updateFade();
    ++frames;
  }
  EXPECT_EQ(screen.fade, 1);
  // Steps of about 0.05 need twenty frames for the whole way. Rounding in the repeated float sums
  // may leave the twentieth just short of 1, so one more is allowed.
  EXPECT_GE(frames, 20);
  EXPECT_LE(frames, 21);
}

struct StackCase {
  const char* name;
  // Builds the stack and gives the screen that presents the frame.
  std::function<TEkran*(TEkran& game, TEkran& menu, TEkran& won)> build;
  // Whether the side frames are expected. When false, the margin bars must be missing too.
  bool frames;
};

void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

class SideFrames : public testing::TestWithParam<StackCase> {};

TEST_P(SideFrames, DrawnOverEveryScreenButTheGameAndWhatStandsOverIt) {
  test::Game game;
  game.start();
  TEkran gameScreen, menuScreen, wonScreen;
  // The screens are told apart by these global pointers, so bare TEkran objects are enough to
  // stand for the game, the menu and the level-won screen.
  mainGameScreen = &gameScreen;
  mainMenuScreen = &menuScreen;
  levelSummaryScreen = &wonScreen;
  TEkran* screen = GetParam().build(gameScreen, menuScreen, wonScreen);
  // The "no screen" case builds a null pointer. A quarter is neither end of the fade, so bars of
  // this alpha must have taken it from the screen.
  if (screen) screen->fade = 0.25f;

  // The wide picture comes first, then 4:3. OpenScreen has to follow each change of ratio, as it
  // refits the canvas and sets canvasOffsetX to 171 or 0.
  for (int ratio : {1, 0}) {
    options->ratio = ratio;
    options->OpenScreen();
    PresentFrame(screen, 0);
    const auto& log = seam::LastFrameLog();
    const auto left = ImagesNamed(log, "FrameLeft.png");
    const auto right = ImagesNamed(log, "FrameRight.png");
    // This must stop the test on a mismatch, because the checks below index the first left and
    // right frame.
    ASSERT_EQ(left.size(), GetParam().frames ? 1u : 0u) << GetParam().name;
    ASSERT_EQ(right.size(), left.size());
    const auto bars = Kind(log, DrawRecord::Rect);
    if (!GetParam().frames) {
      EXPECT_TRUE(bars.empty());
      continue;
    }
    // Frames at the edges of the virtual screen; in 4:3 they lie just outside it.
    EXPECT_EQ(left[0].x + left[0].originX, canvasOffsetX - 171.0f);
    // In the wide picture the offset of 171 puts the left frame at 0 and the right one at 1195. In
    // 4:3 the offset is 0, which gives -171 and 1024, both just off the screen.
    EXPECT_EQ(right[0].x + right[0].originX, canvasOffsetX + 1024.0f);
    if (ratio == 0) {
      EXPECT_TRUE(bars.empty()) << GetParam().name;
      continue;
    }
    // The margins darken with the screen's curtain.
    ASSERT_EQ(bars.size(), 2u) << GetParam().name;
    // The bars fill what the 1024 points of the canvas leave free in 1366: 0 to 171 on the left,
    // and from 171 + 1024 = 1195 on the right.
    EXPECT_EQ(bars[0].x, 0);
    EXPECT_EQ(bars[0].w, 171);
    EXPECT_EQ(bars[1].x, 1195);
    for (const DrawRecord& bar : bars) {
      EXPECT_EQ(bar.alpha, 0.25f);
      EXPECT_EQ(bar.r + bar.g + bar.b, 0);
    }
  }
  // The globals point at locals of this test and must not outlive them.
  mainGameScreen = mainMenuScreen = levelSummaryScreen = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, SideFrames,
    testing::Values(
        StackCase{"the main menu", [](TEkran&, TEkran& menu, TEkran&) { return &menu; }, true},
        StackCase{"the game", [](TEkran& g, TEkran&, TEkran&) { return &g; }, false},
        StackCase{"the level-won screen", [](TEkran&, TEkran&, TEkran& won) { return &won; }, false},
        StackCase{"no screen", [](TEkran&, TEkran&, TEkran&) -> TEkran* { return nullptr; }, false},
        StackCase{"options over the game",
                  [](TEkran& g, TEkran&, TEkran&) -> TEkran* {
                    options->ekran = &g;
                    return options.get();
                  },
                  false},
        StackCase{"options over the main menu",
                  [](TEkran&, TEkran& menu, TEkran&) -> TEkran* {
                    options->ekran = &menu;
                    return options.get();
                  },
                  true},
        StackCase{"yes/no over options over the game",
                  [](TEkran& g, TEkran&, TEkran&) -> TEkran* {
                    // The question stands on the options and the options on the game, so the
                    // search for what lies beneath has to go through two links.
                    options->ekran = &g;
                    popUp->ekran = options.get();
                    return popUp.get();
                  },
                  false},
        StackCase{"yes/no over options over the main menu",
                  [](TEkran&, TEkran& menu, TEkran&) -> TEkran* {
                    options->ekran = &menu;
                    popUp->ekran = options.get();
                    return popUp.get();
                  },
                  true},
        StackCase{"yes/no straight over the game",
                  [](TEkran& g, TEkran&, TEkran&) -> TEkran* {
                    options->ekran = &g;
                    // Here the question's own link leads to the game without the options between,
                    // and the frames are expected, unlike in the case where the options stand
                    // between.
                    popUp->ekran = &g;
                    return popUp.get();
                  },
                  true}),
    [](const testing::TestParamInfo<StackCase>& info) {
      // Test names may hold only letters, digits and underscores, so "yes/no over options over the
      // game" becomes "yes_no_over_options_over_the_game".
      std::string name;
      for (char c : std::string(info.param.name)) name += isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(FrameHousekeeping, AltEnterSwitchesTheDisplayWritesOnlyTheSettingsAndKeepsTheEnter) {
  test::Game game;
  game.start();
  ASSERT_EQ(options->fullscreen, 1);
  // With the file from the start gone, finding it again below proves that Alt+Enter wrote it.
  std::filesystem::remove(game.settingsFile());
  PlainScreen screen;

  test::altEnter(game, KEY_LALT);
  screen.run(3);
  EXPECT_EQ(options->fullscreen, 0);
  EXPECT_EQ(CurrentDisplay()->depth, 0);
  // The Enter of the combination was used up by the switch and must not also act on the screen.
  EXPECT_EQ(screen.enters, 0);
  EXPECT_NE(test::fileText(game.settingsFile()).find("fullscreen = 0"), std::string::npos);
  // Nothing but the settings is written.
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(game.userFolder()))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 1);

  // The right Alt key does the same; Enter alone reaches the screen.
  test::altEnter(game, KEY_RALT);
  game.onFrame(3, [] { test::pressKey(KEY_ENTER); });
  screen.run(5);
  EXPECT_EQ(options->fullscreen, 1);
  // Two Enters were pressed in this run, one with Alt held and one alone; only the second counts.
  EXPECT_EQ(screen.enters, 1);
}

// A settings file that cannot be written (here a folder in its place, as a full disk
// would) never ends a running game: Alt+Enter still switches, and it is said once.
TEST(FrameHousekeeping, AltEnterWhenTheSettingsCannotBeSavedPlaysOnAndSaysSoOnce) {
  test::Game game;
  game.start();
  std::filesystem::remove(game.settingsFile());
  // The folder is given content because a folder that is not empty can be neither opened for
  // writing nor replaced by renaming a file over it.
  std::filesystem::create_directories(game.settingsFile() + "/in-the-way");
  PlainScreen screen;

  testing::internal::CaptureStderr();
  test::altEnter(game, KEY_LALT);
  EXPECT_NO_THROW(screen.run(3));
  EXPECT_EQ(options->fullscreen, 0);
  // The second switch gives a second occasion to save, yet only one notification may follow. It
  // also brings full screen back from 0 to 1.
  test::altEnter(game, KEY_LALT);
  EXPECT_NO_THROW(screen.run(3));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(options->fullscreen, 1);
  EXPECT_NE(CurrentDisplay(), nullptr);
  EXPECT_NE(err.find("Cannot write file " + SettingsPath()), std::string::npos) << err;
  ASSERT_EQ(seam::Notifications().size(), 1u);
  EXPECT_NE(seam::Notifications()[0].find(game.settingsFile() + " cannot"), std::string::npos)
      << seam::Notifications()[0];
  EXPECT_TRUE(std::filesystem::is_directory(game.settingsFile() + "/in-the-way"));
}

TEST(FrameHousekeeping, CloseRequestOrLeftAltF4EndsAtOnceWithoutSaving) {
  for (bool altF4 : {false, true}) {
    test::Game game;
    game.start();
    const std::string saved = test::fileText(game.settingsFile());
    options->soundVol = 1;  // changed, never written
    PlainScreen screen;
    game.onFrame(2, [altF4] {
      if (!altF4) {
        seam::PushCloseRequest();
        return;
      }
      seam::PushKeyDown(KEY_LALT);
      seam::PressKey(KEY_F4);
    });
    // The end of the program arrives here as an exception, which unwinds out of the frame loop.
    // Ten frames are asked for, so stopping at frame 2 shows that the request itself ended it.
    EXPECT_THROW(screen.run(10), seam::ProgramEnded) << (altF4 ? "Alt+F4" : "close");
    EXPECT_EQ(game.frame(), 2);
    EXPECT_EQ(test::fileText(game.settingsFile()), saved);
  }
}

TEST(FrameHousekeeping, InactiveWindowShowsOnlyThePauseTextAndHoldsTheMusic) {
  test::Game game;
  game.start();
  test::writeFile(game.workFolder() + "/tune.wav", test::squareWav(1));
  auto tune = NewInstance<TMusicData>();
  tune->url = "tune.wav";
  tune->loop = 1;
  // Looped, so that silence during the pause cannot come from the tune having run out.
  tune->loadMe();
  globalSnd->playMyMusic(tune);
  frameDelta = 1;
  for (int i = 0; i < 40; ++i) globalSnd->update();
  // Without sound beforehand, the zero loudness checked during the pause would prove nothing.
  ASSERT_GT(test::loudness(), 0);

  PlainScreen screen;
  std::vector<std::vector<DrawRecord>> pauseFrames;
  std::vector<int> pauseLoudness;
  game.onFrame(2, [] { seam::PushFocus(false); });
  // Frame 3 enters the pause; its frames are 3 to 7, and focus comes back in frame 7.
  game.everyFrame([&](int frame) {
    if (frame >= 4 && frame <= 7) {
      pauseFrames.push_back(seam::LastFrameLog());
      pauseLoudness.push_back(test::loudness());
    }
    if (frame == 7) seam::PushFocus(true);
  });
  // Four passes are enough to get beyond frame 7, because the pause shows its frames inside a
  // single update().
  screen.run(4);
  ASSERT_EQ(pauseFrames.size(), 4u);
  // Measuring uses the current draw font, so the pause font must be set before the expected
  // position is worked out.
  SetDrawFont(pauseFont);
  const int w = MeasureTextWidth(pauseText);
  const int h = MeasureTextHeight(pauseText);
  for (const auto& log : pauseFrames) {
    std::vector<DrawRecord> drawn;
    for (const DrawRecord& r : log)
      if (r.kind != DrawRecord::Clear) drawn.push_back(r);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].kind, DrawRecord::Text);
    EXPECT_EQ(drawn[0].text, "Paused");
    // The text is centred on the 1024 by 768 canvas, whose middle is 512, 384. The side margin is
    // not part of x; it is carried by originX.
    EXPECT_EQ(drawn[0].x, 512 - w / 2);
    EXPECT_EQ(drawn[0].y, 384 - h / 2);
    EXPECT_EQ(drawn[0].originX, canvasOffsetX);
    EXPECT_EQ(drawn[0].fontSize, 72);
  }
  for (int level : pauseLoudness) EXPECT_EQ(level, 0);
  EXPECT_GT(test::loudness(), 0);  // resumed
  // The frame after the pause gets a normal frame delta.
  EXPECT_LT(frameDelta, 2);
}

// The game's own thread, whatever the libraries' threads do.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  // Dividing by a floating-point number keeps the fraction: 1 second and 500000000 nanoseconds
  // give 1.5.
  return t.tv_sec + t.tv_nsec / 1e9;
}

TEST(FrameHousekeeping, ThePauseSleepsBetweenItsFrames) {
  test::GameSetup setup;
  // The test compares real time with processor time, so it needs the real clock.
  setup.virtualClock = false;
  test::Game game(setup);
  game.start();
  options->goWindowed();
  PlainScreen screen;
  game.onFrame(1, [] { seam::PushFocus(false); });
  // From frame 1 to frame 40 is about 0.65 seconds at 60 frames a second, which leaves some room
  // above the lower limit of 0.5.
  game.onFrame(40, [] { seam::PushFocus(true); });
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = ThreadCpuSeconds();
  screen.run(3);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const double cpu = ThreadCpuSeconds() - cpuStart;
  // About forty frames at 60 a second, much of it asleep (a busy wait would use it all;
  // drawing the frame costs a good part under the sanitizers).
  EXPECT_GT(wall, 0.5);
  EXPECT_LT(cpu, wall * 0.75) << "cpu " << cpu << " s in " << wall << " s";
}

TEST(FrameHousekeeping, ClosingTheWindowDuringThePauseEndsTheProgram) {
  test::Game game;
  game.start();
  PlainScreen screen;
  game.onFrame(1, [] { seam::PushFocus(false); });
  game.onFrame(6, [] { seam::PushCloseRequest(); });
  // The pause has its own loop, and a close request must end the program from there as well,
  // without waiting for focus to return.
  EXPECT_THROW(screen.run(3), seam::ProgramEnded);
  // Pushed while frame 6 was shown, dispatched at the start of frame 7, which ends.
  EXPECT_EQ(game.frame(), 7);
}

TEST(FrameHousekeeping, RightAltFWritesAScreenshotOnlyInDeveloperMode) {
  for (bool cheats : {false, true}) {
    // The marker file is the only difference between the two rounds; the same keys are pressed in
    // both.
    test::Game game(cheats ? test::WithMarkers({"cheats.txt"}) : test::GameSetup{});
    game.start();
    PlainScreen screen;
    game.onFrame(1, [] {
      seam::PushKeyDown(KEY_RALT);
      seam::PressKey('F');
    });
    screen.run(3);
    const std::string shot = game.workFolder() + "/screenshot.png";
    // A path kind of 1 is a file and 0 means nothing is there, so without the marker no picture
    // may appear at all.
    ASSERT_EQ(GetPathKind(shot), cheats ? 1 : 0) << (cheats ? "cheats" : "no cheats");
    if (!cheats) continue;
    Ref<TImage> picture = LoadImageFile(shot, 0);
    ASSERT_NE(picture, nullptr);
    // The picture has the size of the 4:3 canvas, not the 1366 points of the wide one.
    EXPECT_EQ(GetImageWidth(picture), 1024);
    EXPECT_EQ(GetImageHeight(picture), 768);
  }
}

}  // namespace
