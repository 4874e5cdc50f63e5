// The credits played as a player would: the credits text's sizes, the shading of each
// line, the scrolling and every way to end them, over the options panel too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game/game_fixture.h"
#include "app/globals.h"
#include "app/options.h"
#include "datafiles/content_paths.h"
#include "datafiles/text_table.h"
#include "menus/credits.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/seams.h"
#include "platform/strings.h"

using seam::DrawRecord;

namespace {

// Takes the place of the screen that opened the credits or the options panel. It only counts its
// draw calls, so a test can compare them with the frames run.
class Caller : public TEkran {
 public:
  int draws = 0;
  void draw() override { ++draws; }
};

TEST(CreditLines, TakeTheirSizeFromTheirFirstCharactersAndLoseTheLastOneWithIt) {
  struct Case {
    std::string line;
    bool shown;
    std::string text;
    int size;
  };
  // Each mark costs the line its first and last character, and "$" is looked for in what "#"
  // leaves. "#$Big\r" becomes "$Big" and then "Bi", while "#$Big" with two blanks loses only the
  // blanks. An unmarked line is kept whole, even a lone "\r".
  const Case cases[] = {
      {"Name", true, "Name", 1},
      {"#Title\r", true, "Title", 2},
      // Without the "\r" of a CRLF line end the last letter goes: the text pads with a blank.
      {"#Title", true, "Titl", 2},
      {"#Title ", true, "Title", 2},
      {"$Big ", true, "Big", 3},
      {"#$Big  ", true, "Big", 3},
      {"#$Big\r", true, "Bi", 3},
      {"", false, "", 0},
      {"\r", true, "\r", 1},
      {" ", true, " ", 1},
      // Nothing left to lose: no crash and no text.
      {"#", true, "", 2},
      {"$", true, "", 3},
      // "#$" is all stripped with the "#": nothing is left to begin with "$".
      {"#$", true, "", 2},
      {"#é ", true, "é", 2},
  };
  for (const Case& c : cases) {
    std::string text;
    int size = 0;
    EXPECT_EQ(ParseCreditLine(c.line, text, size), c.shown) << c.line;
    // For a line that isn't shown, text and size are not compared, so their values in that row
    // don't matter.
    if (!c.shown) continue;
    EXPECT_EQ(text, c.text) << c.line;
    EXPECT_EQ(size, c.size) << c.line;
  }
}

TEST(CreditLines, TheShippedTextLosesNoLetterAndFitsTheCanvas) {
  test::Game game;
  game.start();
  Ref<TTxtFile> table = LoadTxtFile(dataRoot + "txt/#LANG#/credits.txt");
  const Ref<TImageFont> fonts[3] = {credits->font1, credits->font2, credits->font3};
  int titles = 0;
  for (const std::string& line : table->txt) {
    std::string text;
    int size = 0;
    if (!ParseCreditLine(line, text, size)) continue;
    EXPECT_EQ(line.find('\r'), std::string::npos) << "LF line ends: " << line;
    if (size > 1) {
      ++titles;
      EXPECT_FALSE(text.empty()) << line;
      // Skips two marks for "#$" and one otherwise. Trimming both sides forgives a lost blank but
      // not a lost letter: "#Title" would give "Titl" against "Title" and fail.
      EXPECT_EQ(TrimBlanks(text), TrimBlanks(line.substr(size == 3 && line[0] == '#' ? 2 : 1)))
          << "a letter lost: pad the line with " << (line[0] == '#' && size == 3 ? "two blanks" : "a blank");
    }
    SetDrawFont(fonts[size - 1]);
    EXPECT_LE(MeasureTextWidth(text), 1000) << line;
  }
  // Keeps the test from passing on an empty or unmarked table, where the loop would check little
  // or nothing.
  EXPECT_GT(titles, 3);
  EXPECT_GT(credits->lista->Count(), 20);
}

TEST(CreditLines, EachLineIsShadedFromYellowAtItsLeftEndTowardGreen) {
  test::Game game;
  game.start();
  for (const std::string& txt : {std::string("A"), std::string("Quorvane"), std::string("©é2")}) {
    TCreditData line;
    line.txt = txt;
    line.font = credits->font1;
    // Only records added after this point belong to the line under test.
    const size_t before = seam::CurrentFrameLog().size();
    line.draw(300, 0.5f);
    std::vector<DrawRecord> chars;
    const DrawRecord* shadow = nullptr;
    const std::vector<DrawRecord>& log = seam::CurrentFrameLog();
    for (size_t k = before; k < log.size(); ++k)
      if (const DrawRecord& r = log[k]; r.kind == DrawRecord::Text) {
        // The shadow is told from the letters by its green of 0, as each letter has 255. The
        // pointer goes into the log itself, so nothing may be drawn before its last use.
        if (r.g == 0) shadow = &r;
        else chars.push_back(r);
      }
    const int n = TextLength(txt);
    ASSERT_EQ(static_cast<int>(chars.size()), n) << txt;
    ASSERT_NE(shadow, nullptr);
    SetDrawFont(credits->font1);
    const int x0 = 512 - MeasureTextWidth(txt) / 2;
    EXPECT_EQ(shadow->text, txt);
    EXPECT_FLOAT_EQ(shadow->x, x0 + 2);
    EXPECT_FLOAT_EQ(shadow->y, 302);
    EXPECT_FLOAT_EQ(shadow->alpha, 0.2f);
    float x = static_cast<float>(x0);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(chars[i].text, SliceString(txt, i, i + 1));
      // Integer division sets the steps: with eight letters red is 255 at the first, 128 at the
      // fifth and 32 at the last, so it never reaches 0. A single letter stays pure yellow.
      EXPECT_EQ(chars[i].r, 255 - 255 * i / n) << txt << " " << i;
      EXPECT_EQ(chars[i].g, 255);
      EXPECT_EQ(chars[i].b, 0);
      EXPECT_FLOAT_EQ(chars[i].x, x);
      EXPECT_FLOAT_EQ(chars[i].alpha, 0.5f);
      // Each letter starts where the widths of those before it end, measured one by one.
      x += static_cast<float>(MeasureTextWidth(chars[i].text));
    }
  }
}

// Each way out starts the fade-out at once, even during the fade-in.
struct EndCase {
  const char* name;
  std::function<void()> press;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of EndCase.
// Failures then show the name instead of raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class CreditsEnd : public testing::TestWithParam<EndCase> {};

TEST_P(CreditsEnd, FadesOutAndEndsOverTheCaller) {
  test::Game game;
  game.start();
  Caller caller;
  float alphaAtPress = -1;
  // Frame 8 has to fall inside the fade-in; the two checks on alphaAtPress fail if the fade's
  // length changes too much.
  game.onFrame(8, [&] {
    alphaAtPress = credits->alpha;
    GetParam().press();
  });
  game.onFrame(9, [] { test::releaseLeft(); });
  EXPECT_EQ(credits->mainLoop(&caller), 0);
  EXPECT_GT(alphaAtPress, 0);
  EXPECT_LT(alphaAtPress, 1);
  EXPECT_EQ(credits->alpha, 0);
  EXPECT_LE(game.frame(), 9 + 10) << "faded out from where the fade-in stood";
  EXPECT_EQ(caller.draws, game.frame()) << "the caller is drawn behind every frame";
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, CreditsEnd,
    testing::Values(EndCase{"LeftClick", [] { test::pressLeft(); }},
                    EndCase{"Enter", [] { test::pressKey(KEY_ENTER); }},
                    EndCase{"Space", [] { test::pressKey(KEY_SPACE); }},
                    EndCase{"Escape", [] { test::pressKey(KEY_ESCAPE); }}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(Credits, OtherKeysAndTheRightButtonDoNotEndThem) {
  test::Game game;
  game.start();
  Caller caller;
  game.onFrame(30, [] {
    test::pressKey('A');
    test::pressKey(KEY_LEFT);
    seam::PushMouseButton(2, true);
  });
  game.onFrame(31, [] { seam::PushMouseButton(2, false); });
  // Escape ends the loop at last. Running past frame 100 shows that none of the earlier presses
  // did.
  game.onFrame(100, [] { test::pressKey(KEY_ESCAPE); });
  credits->mainLoop(&caller);
  EXPECT_GT(game.frame(), 100);
}

TEST(Credits, RiseFromTheBottomEdgeAndComeBackFromBelowOnceAllHavePassedTheTop) {
  test::Game game;
  game.start();
  Caller caller;
  std::vector<float> tops;
  game.everyFrame([&](int) {
    // The first text record with no green is the top line's shadow, and taking off its offset of 2
    // gives the line's own y.
    for (const DrawRecord& r : seam::LastFrameLog())
      if (r.kind == DrawRecord::Text && r.g == 0) {
        tops.push_back(r.y - 2);  // the first line's shadow
        break;
      }
  });
  float afterWrap = 0;
  // Pushes all lines far past the top. The next frame's callback reads where the loop put them:
  // 800, below the bottom edge at about 767.
  game.onFrame(20, [] { credits->y = -100000; });
  game.onFrame(21, [&] { afterWrap = credits->y; });
  game.onFrame(40, [] { test::pressKey(KEY_ESCAPE); });
  credits->mainLoop(&caller);
  // Guards the indexing below. The tenth sample should come before the jump at frame 20, so it
  // shows plain upward movement.
  ASSERT_GE(tops.size(), 10u);
  EXPECT_NEAR(tops[0], 767, 1.01) << "the first line starts at the bottom edge";
  EXPECT_LT(tops[9], tops[0]);
  EXPECT_FLOAT_EQ(afterWrap, 800);
}

TEST(Credits, TheOptionsPanelsCreditsButtonRunsThemOverThePanel) {
  test::Game game;
  game.start();
  // The panel shows its credits button over the main menu.
  Caller menu;
  mainMenuScreen = &menu;
  bool creditsShown = false;
  game.everyFrame([&](int) {
    for (const DrawRecord& r : seam::LastFrameLog())
      creditsShown = creditsShown || r.imagePath.find("credits/background") != std::string::npos;
  });
  const int at = test::clickElement(game, options->gui, "credits", 30);
  // The first Escape should close only the credits and the second the panel. If the first closed
  // both, the run would stop well before frame at + 80.
  game.onFrame(at + 40, [] { test::pressKey(KEY_ESCAPE); });
  game.onFrame(at + 80, [] { test::pressKey(KEY_ESCAPE); });
  options->mainloop(&menu);
  EXPECT_TRUE(creditsShown);
  EXPECT_GT(game.frame(), at + 80) << "the panel goes on after the credits";
}

}  // namespace
