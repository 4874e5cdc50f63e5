// The options panel played as a player would, on the assembled content: the sliders, the
// display toggles, the buttons each caller shows, and what each way out returns and saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>

#include "support/game/game_fixture.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/mouse.h"
#include "app/options.h"
#include "app/popup.h"
#include "app/virtual_canvas.h"
#include "gui/gui.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/seams.h"

namespace {

// A calling screen standing in for the game, the main menu or the mini-game.
class Caller : public TEkran {
 public:
  int draws = 0;
  void draw() override { ++draws; }
};

int Visible(const std::string& name) {
  Ref<TGuiObject> element = options->gui->GetObject(name);
  EXPECT_NE(element, nullptr) << name;
  return element ? element->visible * 10 + element->active : -1;
}

// The panel is fully up after about twenty frames.
constexpr int kUp = 30;

TEST(OptionsPanel, SlidersFollowTheDragOnlyOnceThePanelIsUp) {
  test::Game game;
  game.start();
  // A wide window: one virtual point per pixel, so the pointer lands where it is sent.
  options->goWindowed();
  Caller caller;
  ASSERT_EQ(options->maxBarX, 745 - 44);

  // A press on the music slider while the panel still slides in does nothing.
  game.onFrame(2, [] { test::pointAtCanvas(651, 217); });
  game.onFrame(3, [] { test::pressLeft(); });
  game.onFrame(5, [] { test::releaseLeft(); });
  // The music slider, dragged off its track: it follows until the button is let go.
  game.onFrame(kUp, [] { test::pointAtCanvas(470, 217); });
  game.onFrame(kUp + 1, [] { test::pressLeft(); });
  game.onFrame(kUp + 2, [] { test::pointAtCanvas(651, 400); });
  game.onFrame(kUp + 3, [] { test::releaseLeft(); });
  game.onFrame(kUp + 4, [] { test::pointAtCanvas(900, 400); });
  // The effect slider plays its test sound while it is dragged.
  game.onFrame(kUp + 6, [] { test::pointAtCanvas(600, 281); });
  game.onFrame(kUp + 7, [] { test::pressLeft(); });
  game.onFrame(kUp + 8, [] { test::pointAtCanvas(520, 281); });
  bool testSound = false;
  game.onFrame(kUp + 9, [&] {
    testSound = globalSnd->soundTestChN != nullptr;
    test::releaseLeft();
  });
  std::vector<float> musicEarly;
  game.everyFrame([&](int frame) {
    if (frame == 6) musicEarly.push_back(options->musicVol);
  });
  game.onFrame(kUp + 12, [] { test::pressKey(KEY_ESCAPE); });

  EXPECT_EQ(options->mainloop(&caller), 0);
  ASSERT_EQ(musicEarly.size(), 1u);
  EXPECT_EQ(musicEarly[0], 5);
  // x 651 - 25 = 626 is 75 points short of the right end of a 256-point range.
  EXPECT_FLOAT_EQ(options->musicVol, (1 - 75.0f / 256) * 10);
  EXPECT_FLOAT_EQ(options->soundVol, (1 - 206.0f / 256) * 10);
  EXPECT_TRUE(testSound);
  EXPECT_GT(caller.draws, kUp);
  // Written whole when the panel closes.
  const std::string saved = test::fileText(game.settingsFile());
  EXPECT_NE(saved.find("musicVolume = 7\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("soundVolume = 1\n"), std::string::npos) << saved;
}

TEST(OptionsPanel, ASliderStillHeldWhenThePanelClosesStaysPutOnTheNextVisit) {
  test::Game game;
  game.start();
  options->goWindowed();
  Caller caller;
  // Escape while the effect slider is held; the button is let go only as the panel
  // slides down.
  game.onFrame(kUp, [] { test::pointAtCanvas(600, 281); });
  game.onFrame(kUp + 1, [] { test::pressLeft(); });
  game.onFrame(kUp + 3, [] { test::pressKey(KEY_ESCAPE); });
  game.onFrame(kUp + 6, [] { test::releaseLeft(); });
  EXPECT_EQ(options->mainloop(&caller), 0);
  const float sound = options->soundVol;
  const float music = options->musicVol;
  ASSERT_NE(sound, 5);  // the drag did move it

  // The next visit: the pointer rests right of both tracks and no button is pressed.
  game.onFrame(1, [] { test::pointAtCanvas(900, 281); });
  game.onFrame(kUp + 5, [] { test::pressKey(KEY_ESCAPE); });
  EXPECT_EQ(options->mainloop(&caller), 0);
  EXPECT_EQ(options->soundVol, sound);
  EXPECT_EQ(options->musicVol, music);
}

TEST(OptionsPanel, TogglesSwitchTheDisplayTheCanvasAndTheCursor) {
  test::Game game;
  game.start();
  Caller caller;
  ASSERT_EQ(options->fullscreen, 1);
  std::vector<int> shown;
  int at = test::clickElement(game, options->gui, "FULLSCREEN_OFF", kUp);
  game.onFrame(at + 2, [&] {
    shown = {Visible("FULLSCREEN_ON"), Visible("FULLSCREEN_OFF"), Visible("RATIO1_ON"),
             Visible("RATIO2_OFF")};
  });
  at = test::clickElement(game, options->gui, "RATIO2_OFF", at + 3);
  at = test::clickElement(game, options->gui, "CUSTOM_OFF", at + 3);
  std::vector<int> after;
  game.onFrame(at + 2, [&] {
    after = {Visible("RATIO2_ON"), Visible("RATIO1_OFF"), Visible("CUSTOM_ON"),
             Visible("CUSTOM_OFF")};
    test::pressKey(KEY_ESCAPE);
  });

  EXPECT_EQ(options->mainloop(&caller), 0);
  EXPECT_EQ(shown, (std::vector<int>{11, 0, 11, 11}));
  EXPECT_EQ(after, (std::vector<int>{11, 11, 11, 0}));
  EXPECT_EQ(options->fullscreen, 0);
  EXPECT_EQ(CurrentDisplay()->depth, 0);
  EXPECT_EQ(options->ratio, 0);
  EXPECT_EQ(canvasOffsetX, 0);
  EXPECT_EQ(CurrentDisplay()->width, 1024);
  EXPECT_EQ(mouse->isCustom, 1);
  EXPECT_EQ(test::fileText(game.settingsFile()),
            "settings {\n\tfullscreen = 0\n\tcustomMouse = 1\n\tratio = 0\n\tsoundVolume = 5\n"
            "\tmusicVolume = 5\n}\n\n");
}

TEST(OptionsPanel, EachCallerShowsItsOwnButtons) {
  test::Game game;
  game.start();
  Caller menu, gnome, level;
  mainMenuScreen = &menu;
  gnomGameScreen = &gnome;
  struct Row {
    TEkran* caller;
    const char* name;
    // MENU, Restart, credits, map after the panel's first frame
    std::vector<int> shown;
  } rows[] = {
      {&level, "the game", {11, 11, 0, 11}},
      {&menu, "the main menu", {0, 0, 11, 0}},
      {&gnome, "the mini-game", {11, 0, 0, 0}},
      // Credits belong to the main menu alone, whoever came before.
      {&level, "the game again", {11, 11, 0, 11}},
  };
  for (const Row& row : rows) {
    options->ekran = row.caller;
    options->prepare();
    options->update();
    EXPECT_EQ((std::vector<int>{Visible("MENU"), Visible("Restart"), Visible("credits"),
                                Visible("map")}),
              row.shown)
        << "over " << row.name;
  }
  mainMenuScreen = gnomGameScreen = nullptr;
}

struct WayOut {
  const char* name;
  // Schedules the player's part; gets the game and the frame the panel is up.
  std::function<void(test::Game&)> play;
  int result;
  bool closedBySlide;
};

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class OptionsWayOut : public testing::TestWithParam<WayOut> {};

TEST_P(OptionsWayOut, ReturnsItsCodeAndSavesOnTheWayInAndOut) {
  test::Game game;
  game.start();
  Caller caller;
  std::filesystem::remove(game.settingsFile());
  int savedOnOpen = -1;
  game.onFrame(1, [&] { savedOnOpen = GetPathKind(game.settingsFile()); });
  GetParam().play(game);
  EXPECT_EQ(options->mainloop(&caller), GetParam().result);
  EXPECT_EQ(savedOnOpen, 1);
  if (GetParam().closedBySlide) {
    EXPECT_EQ(options->showPer, 0);
    EXPECT_EQ(options->fade, 0);
  } else {
    EXPECT_EQ(options->fade, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, OptionsWayOut,
    testing::Values(
        WayOut{"Escape", [](test::Game& g) { g.onFrame(kUp, [] { test::pressKey(KEY_ESCAPE); }); }, 0,
               true},
        WayOut{"OK", [](test::Game& g) { test::clickElement(g, options->gui, "OK", kUp); }, 0, true},
        WayOut{"MENU", [](test::Game& g) { test::clickElement(g, options->gui, "MENU", kUp); }, 1,
               false},
        WayOut{"map", [](test::Game& g) { test::clickElement(g, options->gui, "map", kUp); }, 4,
               false},
        WayOut{"Restart confirmed",
               [](test::Game& g) {
                 const int asked = test::clickElement(g, options->gui, "Restart", kUp);
                 test::clickElement(g, popUp->gui, "OK", asked + kUp);
               },
               105, false},
        WayOut{"Restart cancelled",
               [](test::Game& g) {
                 const int asked = test::clickElement(g, options->gui, "Restart", kUp);
                 const int answered = test::clickElement(g, popUp->gui, "CANCEL", asked + kUp);
                 // The panel is still there: Escape closes it.
                 g.onFrame(answered + kUp, [] { test::pressKey(KEY_ESCAPE); });
               },
               0, true}),
    [](const testing::TestParamInfo<WayOut>& info) {
      std::string name;
      for (char c : std::string(info.param.name)) name += isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// What a player sees of the panel once it is up: every row's label on one left edge and a
// whole point, the toggle rows evenly spaced, each toggle level with its own label, and
// no two controls overlapping.
TEST(OptionsPanel, RowsStandUnderOneEdgeEvenlySpacedWithEachToggleOnItsLabel) {
  test::Game game;
  game.start();
  Caller caller;
  std::vector<seam::DrawRecord> log;
  game.onFrame(kUp, [&] {
    log = seam::LastFrameLog();
    test::pressKey(KEY_ESCAPE);
  });
  options->mainloop(&caller);
  ASSERT_FALSE(log.empty());

  // The labels: white, opaque, in the panel's font, left of the controls.
  std::vector<seam::DrawRecord> labels;
  for (const auto& r : log)
    if (r.kind == seam::DrawRecord::Text && !r.text.empty() && r.alpha == 1 && r.r + r.g + r.b == 765 &&
        r.fontSize == 36 && r.x < 400)
      labels.push_back(r);
  std::sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
  ASSERT_EQ(labels.size(), 5u);  // music, sound, full screen, cursor, canvas
  for (const auto& label : labels) {
    EXPECT_EQ(label.x, 240) << label.text;
    EXPECT_EQ(label.y, std::floor(label.y)) << label.text << " stands between two points";
  }
  // After the two sliders, the toggle rows follow one step.
  for (size_t i = 3; i < labels.size(); ++i)
    EXPECT_EQ(labels[i].y - labels[i - 1].y, labels[3].y - labels[2].y) << labels[i].text;

  // Every toggle shown is a picture of the layout; each stands level with one label.
  struct Box {
    std::string name;
    float left, top, right, bottom;
  };
  std::vector<Box> toggles;
  for (const char* name : {"FULLSCREEN_ON", "FULLSCREEN_OFF", "CUSTOM_ON", "CUSTOM_OFF", "RATIO1_ON",
                           "RATIO1_OFF", "RATIO2_ON", "RATIO2_OFF"}) {
    Ref<TGuiObject> element = options->gui->GetObject(name);
    ASSERT_NE(element, nullptr) << name;
    if (!element->visible) continue;
    // Where it stands at home, the panel fully up (the slide moves only its centre).
    const auto& d = element->dim;
    toggles.push_back({name, d->x, d->y, d->x + d->w, d->y + d->h});
    bool level = false;
    for (const auto& label : labels) level |= std::abs(label.y + label.h / 2 - (d->y + d->h / 2)) <= 4;
    EXPECT_TRUE(level) << name << " is level with no label (centre " << d->y + d->h / 2 << ")";
  }
  EXPECT_EQ(toggles.size(), 4u);
  for (size_t i = 0; i < toggles.size(); ++i)
    for (size_t j = i + 1; j < toggles.size(); ++j) {
      const Box &a = toggles[i], &b = toggles[j];
      const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
      EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
    }
}

}  // namespace
