// The yes/no dialog played as a player would, on the assembled content: which input
// answers what, and where the question stands.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <functional>

#include "support/game/game_fixture.h"
#include "app/globals.h"
#include "app/options.h"
#include "app/popup.h"
#include "app/virtual_canvas.h"
#include "gui/gui.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/seams.h"

namespace {

using seam::DrawRecord;

class Caller : public TEkran {
 public:
  int draws = 0;
  void draw() override { ++draws; }
};

// The panel is fully up after about twenty frames.
constexpr int kUp = 25;

struct AnswerCase {
  const char* name;
  std::function<void(test::Game&)> play;
  int answer;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class YesNoAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(YesNoAnswer, GivesTheAnswerOnceThePanelHasSlidOut) {
  test::Game game;
  game.start();
  Caller caller;
  int answeredAt = 0;
  game.everyFrame([&](int frame) {
    if (!answeredAt && popUp->dShowPer == 0) answeredAt = frame;
  });
  GetParam().play(game);
  EXPECT_EQ(AskPopUp(&caller, "Leave the game?"), GetParam().answer);
  // The panel slides out over about twenty frames after the answer.
  EXPECT_GE(game.frame() - answeredAt, 19);
  EXPECT_LE(game.frame() - answeredAt, 22);
  EXPECT_GT(caller.draws, kUp);  // drawn behind the panel every frame
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, YesNoAnswer,
    testing::Values(
        AnswerCase{"Enter", [](test::Game& g) { g.onFrame(kUp, [] { test::pressKey(KEY_ENTER); }); }, 1},
        AnswerCase{"Escape", [](test::Game& g) { g.onFrame(kUp, [] { test::pressKey(KEY_ESCAPE); }); },
                   0},
        AnswerCase{"OK", [](test::Game& g) { test::clickElement(g, popUp->gui, "OK", kUp); }, 1},
        AnswerCase{"CANCEL", [](test::Game& g) { test::clickElement(g, popUp->gui, "cancel", kUp); },
                   0},
        // OK is read first, Escape after it: the answer is no.
        AnswerCase{"OK and Escape in one frame",
                   [](test::Game& g) {
                     const int at = test::clickElement(g, popUp->gui, "OK", kUp);
                     g.onFrame(at, [] { test::pressKey(KEY_ESCAPE); });
                   },
                   0},
        // Alt+Enter switches the display and does not answer.
        AnswerCase{"Alt and Enter",
                   [](test::Game& g) {
                     test::altEnter(g, KEY_LALT, kUp);
                     g.onFrame(kUp + 10, [] {
                       EXPECT_EQ(options->fullscreen, 0);
                       test::pressKey(KEY_ESCAPE);
                     });
                   },
                   0}),
    [](const testing::TestParamInfo<AnswerCase>& info) {
      std::string name;
      for (char c : std::string(info.param.name)) name += isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(YesNoDialog, AnEnterPressedBeforeTheQuestionIsForgotten) {
  test::Game game;
  game.start();
  Caller caller;
  test::pressKey(KEY_ENTER);
  PumpSystemEvents();
  // Nothing answers within the first frames; Escape then does.
  game.onFrame(kUp, [] {
    EXPECT_EQ(popUp->dShowPer, 1);
    test::pressKey(KEY_ESCAPE);
  });
  EXPECT_EQ(AskPopUp(&caller, "Leave the game?"), 0);
}

TEST(YesNoDialog, TheQuestionWrapsIntoCentredLinesAroundTheMiddleOfThePanel) {
  test::Game game;
  game.start();
  Caller caller;
  const std::string questions[] = {
      "Delete?", "Do you really want to leave the valley for today?",
      "The current campaign will be lost for good if you start a new one now. Start a new one?"};
  for (const std::string& question : questions) {
    std::vector<DrawRecord> white;
    game.onFrame(kUp, [&] {
      for (const DrawRecord& r : seam::LastFrameLog())
        if (r.kind == DrawRecord::Text && r.r + r.g + r.b == 765 && r.y > 0) white.push_back(r);
      test::pressKey(KEY_ESCAPE);
    });
    AskPopUp(&caller, question);
    ASSERT_FALSE(white.empty()) << question;
    SetDrawFont(popUp->font);
    const int step = MeasureTextHeight("A") + 1;
    const int height = static_cast<int>(white.size()) * step;
    EXPECT_EQ(popUp->drawY, 370 - height / 2) << question;
    EXPECT_EQ(white.front().y, popUp->drawY) << question;
    for (size_t i = 0; i < white.size(); ++i) {
      const int w = MeasureTextWidth(white[i].text);
      EXPECT_LE(w, 340) << white[i].text;
      // Each line centred on x 510 (the block runs from 340, 340 points wide).
      EXPECT_NEAR(white[i].x + w / 2.0, 510, 1.5) << white[i].text;
      EXPECT_EQ(white[i].y, popUp->drawY + static_cast<int>(i) * step) << white[i].text;
    }
  }
}

// Over the options panel the question's panel must read as a panel of its own: its
// inlay another colour than the options panel's, its frame another wood.
TEST(YesNoDialog, OverTheOptionsPanelItStandsApartFromIt) {
  test::Game game;
  game.start();
  Caller caller;
  Ref<TPixmap> shot;
  const int asked = test::clickElement(game, options->gui, "Restart", kUp + 5);
  game.onFrame(asked + kUp, [&] {
    shot = GrabBackBuffer(0, 0, 1366, 768);
    test::pressKey(KEY_ESCAPE);
  });
  game.onFrame(asked + 2 * kUp, [] { test::pressKey(KEY_ESCAPE); });
  options->mainloop(&caller);
  ASSERT_TRUE(shot);
  // The mean colour of a patch of the canvas.
  auto mean = [&](int x0, int y0, int x1, int y1) {
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++n) {
        const auto* p = reinterpret_cast<const unsigned char*>(shot->rgba.data()) +
                        (static_cast<size_t>(y) * 1366 + x + canvasOffsetX) * 4;
        for (int c = 0; c < 3; ++c) sum[c] += p[c];
      }
    return std::array<double, 3>{sum[0] / n, sum[1] / n, sum[2] / n};
  };
  auto apart = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
  };
  // Free of text: above the question on the yes/no panel; below the sliders' labels,
  // left of the buttons, on the options panel; and each panel's frame beside them.
  const auto questionInlay = mean(380, 225, 640, 300), optionsInlay = mean(205, 640, 280, 700);
  const auto questionFrame = mean(282, 330, 298, 400), optionsFrame = mean(160, 330, 180, 400);
  EXPECT_GT(apart(questionInlay, optionsInlay), 90) << "inlay on inlay";
  EXPECT_GT(apart(questionFrame, optionsFrame), 90) << "frame on frame";
}

}  // namespace
