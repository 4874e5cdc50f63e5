// The story screen played as a player would: its parts one click at a time, each panning
// over its showing, where the story goes next, and every story the game ships.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/game/game_fixture.h"
#include "app/control.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/joins.h"
#include "campaign/story.h"
#include "datafiles/content_paths.h"
#include "datafiles/text_table.h"
#include "gui/text_layout.h"
#include "menus/credits.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/mathx.h"
#include "platform/seams.h"
#include "platform/strings.h"
#include "profiles/campaign_links.h"

namespace fs = std::filesystem;
using seam::DrawRecord;

namespace {

// The assembled content, with a story folder of the test's own in place of the shipped
// one (the rest of the content stays linked).
void UseOwnStories(test::Game& game) {
  const fs::path content = QV_CONTENT_DIR;
  const fs::path dir = fs::path(game.workFolder()) / "game";
  fs::remove(dir);
  fs::create_directories(dir / "data" / "story");
  for (const auto& entry : fs::directory_iterator(content))
    if (entry.path().filename() != "data") fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(content / "data"))
    if (entry.path().filename() != "story") fs::create_symlink(entry.path(), dir / "data" / entry.path().filename());
}

// A story file of `parts` parts over the shipped pictures: part i shows backdrop s1-back<i>.
void WriteStory(test::Game& game, int n, int parts, const std::string& extra = "") {
  std::string text = "story {\n" + extra + "\tparts = " + IntToString(parts) + "\n";
  for (int i = 1; i <= parts; ++i)
    text += "\tpart" + IntToString(i) + " {\n\t\ttxt = " + IntToString(i) +
            "\n\t\tbackImage = \"gfx/story/s1-back" + IntToString(i) +
            ".jpg\"\n\t\tstoryImage = \"gfx/story/over-plain.png\"\n\t\tfont = 0\n\t}\n";
  test::writeFile(game.workFolder() + "/game/data/story/story-" + IntToString(n) + ".txt", text + "}\n");
}

// The backdrops drawn in the last frame since it was cleared, in drawing order.
std::vector<DrawRecord> Backdrops() {
  std::vector<DrawRecord> found;
  for (const DrawRecord& r : seam::LastFrameLog()) {
    if (r.kind == DrawRecord::Clear) found.clear();
    if (r.kind == DrawRecord::Image && r.imagePath.find("-back") != std::string::npos) found.push_back(r);
  }
  return found;
}

std::string NameOf(const DrawRecord& r) { return fs::path(r.imagePath).stem().string(); }

void Click(test::Game& game, int afterFrames) {
  game.onFrame(afterFrames, [] { test::pressLeft(); });
  game.onFrame(afterFrames + 1, [] { test::releaseLeft(); });
}

TEST(StoryScreen, ShowsItsPartsOneClickAtATimeEachPanningLeftWhileItIsShown) {
  test::Game game;
  game.start();
  story->loadStory(1);
  ASSERT_EQ(story->parts->Count(), 3);
  std::vector<std::vector<DrawRecord>> frames(1);
  std::vector<float> pans(1);
  game.everyFrame([&](int) {
    frames.push_back(Backdrops());
    pans.push_back(story->actPart ? story->actPart->per : -1);
  });
  // The first part fades in over 50 frames; a click after it shows the second, and so on.
  Click(game, 100);
  Click(game, 160);
  Click(game, 220);
  EXPECT_EQ(story->mainloop(), 4);
  EXPECT_EQ(globalSnd->newMusicCHN, nullptr) << "the story's music fades with the screen";

  // The first part alone, enlarged, sliding left by a quarter of its width as it pans.
  ASSERT_EQ(frames[1].size(), 1u);
  EXPECT_EQ(NameOf(frames[1][0]), "s1-back1");
  EXPECT_FLOAT_EQ(frames[1][0].scaleX, 1.25f);
  const float w = static_cast<float>(GetImageWidth(story->actPart->backImage));
  for (int f : {1, 50, 99}) {
    ASSERT_EQ(frames[f].size(), 1u) << f;
    EXPECT_NEAR(frames[f][0].x, -171 - 0.25 * w * SinDegrees(90.0 * pans[f]), 0.01) << f;
  }
  EXPECT_LT(frames[99][0].x, frames[50][0].x);
  EXPECT_LT(frames[50][0].x, frames[1][0].x);
  EXPECT_NEAR(frames[60][0].alpha, 1, 1e-6) << "faded in within 50 frames";
  // After the click the second part fades in over the first, which stays whole beneath.
  ASSERT_EQ(frames[105].size(), 2u);
  EXPECT_EQ(NameOf(frames[105][0]), "s1-back1");
  EXPECT_FLOAT_EQ(frames[105][0].alpha, 1);
  EXPECT_EQ(NameOf(frames[105][1]), "s1-back2");
  EXPECT_LT(frames[105][1].alpha, 0.2f);
  EXPECT_NEAR(frames[105][1].x, -171, 5) << "each part pans from its own start";
  ASSERT_EQ(frames[159].size(), 1u) << "once faded in, the part below is no longer drawn";
  EXPECT_EQ(NameOf(frames[159][0]), "s1-back2");
  EXPECT_EQ(NameOf(frames[219].back()), "s1-back3");
  // The click on the last part fades to black, about 20 frames.
  EXPECT_NEAR(static_cast<int>(frames.size()) - 1, 222 + 20, 3);
}

TEST(StoryScreen, WritesItsTextWhiteOverAShadowInTheMiddleOfTheBottom) {
  test::Game game;
  game.start();
  story->loadStory(1);
  std::vector<DrawRecord> white, shadow;
  game.onFrame(80, [&] {
    for (const DrawRecord& r : seam::LastFrameLog()) {
      if (r.kind != DrawRecord::Text) continue;
      (r.r == 255 ? white : shadow).push_back(r);
    }
    test::pressLeft();
  });
  game.onFrame(81, [] { test::releaseLeft(); });
  game.onFrame(140, [] { test::pressLeft(); });
  game.onFrame(141, [] { test::releaseLeft(); });
  game.onFrame(200, [] { test::pressLeft(); });
  story->mainloop();
  ASSERT_FALSE(white.empty());
  ASSERT_EQ(white.size(), shadow.size());
  const Ref<TFormatedText> text = MakeFormatedText(GetLine(LoadTxtFile(dataRoot + "txt/#LANG#/story.txt"), 1),
                                                   storyFonts[0], 700, 0);
  EXPECT_EQ(white.front().fontSize, 28);
  EXPECT_NEAR(white.front().y, 685 - text->Height / 2, 2);
  EXPECT_NEAR(white.front().x, 165, 1);
  EXPECT_NEAR(shadow.front().x - white.front().x, 1, 0.01);
  EXPECT_NEAR(shadow.front().y - white.front().y, 1, 0.01);
  EXPECT_FLOAT_EQ(shadow.front().alpha, 0.5f);
  EXPECT_EQ(shadow.front().r + shadow.front().g + shadow.front().b, 0);
}

// Clicks while a part fades in are not taken; a click on the last part always ends.
struct GatingCase {
  const char* name;
  int parts;
  std::vector<int> clicks;  // frames
  int endsAround;           // frame the screen has faded out
  int partsLeft;            // parts never shown
};

void PrintTo(const GatingCase& c, std::ostream* os) { *os << c.name; }

class StoryGating : public testing::TestWithParam<GatingCase> {};

TEST_P(StoryGating, TakesAClickOnlyOnceThePartHasFadedIn) {
  const GatingCase& c = GetParam();
  test::Game game;
  UseOwnStories(game);
  game.start();
  if (c.parts) WriteStory(game, 2, c.parts);
  story->loadStory(2);
  for (int at : c.clicks) Click(game, at);
  EXPECT_EQ(story->mainloop(), 4);
  EXPECT_NEAR(game.frame(), c.endsAround, 3);
  EXPECT_EQ(story->parts->Count(), c.partsLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, StoryGating,
    testing::Values(GatingCase{"TwoClicksWithinAFadeInAdvanceOnce", 3, {60, 80, 130, 190}, 212, 0},
                    GatingCase{"AClickOnTheLastPartEndsEvenWhileItFadesIn", 2, {60, 65}, 87, 0},
                    GatingCase{"WithOnePartTheFirstClickEnds", 1, {40}, 62, 0},
                    // Still fading in from black, the curtain turns back from where it stands.
                    GatingCase{"AClickDuringTheFirstFadeInEndsAOnePartStoryAtOnce", 1, {5}, 11, 0},
                    GatingCase{"AClickDuringTheFirstFadeInIsForgotten", 2, {10, 70, 130}, 152, 0},
                    GatingCase{"NoStoryFileIsBlackUntilAClick", 0, {40}, 62, 0}),
    [](const testing::TestParamInfo<GatingCase>& info) { return std::string(info.param.name); });

TEST(StoryScreen, ShownASecondTimeWithoutLoadingItShowsNothingAndEndsAtTheFirstClick) {
  test::Game game;
  game.start();
  story->loadStory(3);
  Click(game, 60);
  Click(game, 120);
  story->mainloop();
  const int first = game.frame();
  bool drewBackdrop = false;
  game.everyFrame([&](int) { drewBackdrop = drewBackdrop || !Backdrops().empty(); });
  Click(game, 40);
  EXPECT_EQ(story->mainloop(), 4);
  EXPECT_FALSE(drewBackdrop);
  EXPECT_NEAR(game.frame() - first, 62, 3);
}

// Where the story goes next, as the main loop runs it for code 3.
struct DestinationCase {
  const char* name;
  int story;
  std::string goTo;  // the file's entry, "" for none
  int next;
};

void PrintTo(const DestinationCase& c, std::ostream* os) { *os << c.name; }

class StoryDestinationCase : public testing::TestWithParam<DestinationCase> {};

TEST_P(StoryDestinationCase, GivesTheMainLoopACodeItCanRun) {
  const DestinationCase& c = GetParam();
  test::Game game;
  UseOwnStories(game);
  JoinCode(77, "Somewhere", [] { return 1; });
  game.start();
  WriteStory(game, c.story, 1, c.goTo.empty() ? "" : "\tgoTo = " + c.goTo + "\n");
  campaignLinks.loadStory(c.story);
  int creditsShown = 0;
  game.everyFrame([&](int) {
    for (const DrawRecord& r : seam::LastFrameLog())
      if (r.imagePath.find("credits/background") != std::string::npos) {
        ++creditsShown;
        break;
      }
  });
  Click(game, 60);
  // The credits after the closing story end at a key.
  game.onFrame(120, [] { test::pressKey(KEY_ESCAPE); });
  nextScreen = 3;
  EXPECT_NE(Control::runNext(), 0);
  EXPECT_EQ(lastScreenName, "Story");
  EXPECT_EQ(nextScreen, c.next);
  EXPECT_EQ(creditsShown > 0, c.story == kClosingStory);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, StoryDestinationCase,
    testing::Values(DestinationCase{"NoneGoesToTheMap", 4, "", 4},
                    DestinationCase{"ZeroGoesToTheMap", 4, "0", 4},
                    DestinationCase{"TheMap", 4, "4", 4},
                    DestinationCase{"AJoinedCode", 4, "77", 77},
                    DestinationCase{"ACodeNothingRunsGoesToTheMap", 4, "78", 4},
                    DestinationCase{"ANegativeCodeGoesToTheMap", 4, "-5", 4},
                    DestinationCase{"ItselfGoesToTheMapInsteadOfComingBackForEver", 4, "3", 4},
                    DestinationCase{"TheClosingStoryRunsTheCreditsThenTheMainMenu", 11, "4", 1}),
    [](const testing::TestParamInfo<DestinationCase>& info) { return std::string(info.param.name); });

TEST(StoryScreen, APartsFontOutsideTheThreeSizesTakesTheNearestOne) {
  struct Case {
    std::string font;
    int size;
  };
  const Case cases[] = {{"0", 28}, {"1", 22}, {"2", 20}, {"-4", 28}, {"3", 20}, {"99", 20}};
  test::Game game;
  UseOwnStories(game);
  game.start();
  for (const Case& c : cases) {
    test::writeFile(game.workFolder() + "/game/data/story/story-5.txt",
                    "story {\n\tparts = 1\n\tpart1 {\n\t\ttxt = 1\n\t\tfont = " + c.font + "\n\t}\n}\n");
    story->loadStory(5);
    ASSERT_EQ(story->parts->Count(), 1);
    ASSERT_NE(story->parts->First()->font, nullptr) << c.font;
    EXPECT_EQ(GetFontSize(story->parts->First()->font), c.size) << c.font;
  }
}

TEST(StoryScreen, AMissingStoryNeedsNoTextTable) {
  // No story files and no texts at all: the campaign steps still load a story.
  test::Game game(test::BlankContent());
  campaignLinks.loadStory(1);
  ASSERT_NE(story, nullptr);
  EXPECT_TRUE(story->parts->IsEmpty());
  EXPECT_EQ(story->whereTo, 4);
}

TEST(ShippedStories, EveryStoryReadsWithoutAMessageAndFitsTheScreen) {
  test::Game game;
  game.start();
  const std::string outOfRange = GetLine(LoadTxtFile(dataRoot + "txt/#LANG#/story.txt"), 100000);
  for (int n = 1; n <= kClosingStory; ++n) {
    testing::internal::CaptureStdout();
    story->loadStory(n);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "story " << n;
    EXPECT_GE(story->parts->Count(), 1) << n;
    EXPECT_EQ(story->whereTo, n == kClosingStory ? 1 : 4) << n;
    int i = 0;
    for (const Ref<TStoryPart>& part : *story->parts) {
      ++i;
      SCOPED_TRACE("story " + IntToString(n) + " part " + IntToString(i));
      EXPECT_FALSE(part->txt.empty());
      EXPECT_NE(part->txt, outOfRange);
      // The backdrop covers the wide screen at 1.25 times through its whole pan.
      ASSERT_NE(part->backImage, nullptr);
      EXPECT_GE(GetImageWidth(part->backImage), 1366);
      EXPECT_GE(GetImageHeight(part->backImage) * 1.25, 768);
      ASSERT_NE(part->storyImage, nullptr);
      EXPECT_EQ(GetImageWidth(part->storyImage), 1366);
      EXPECT_EQ(GetImageHeight(part->storyImage), 768);
      // Short enough to stand below the pictures' subjects and above the bottom edge.
      EXPECT_LE(part->text->lines, 4);
      EXPECT_LE(part->y + part->text->Height, 768);
    }
  }
  EXPECT_TRUE(seam::Notifications().empty());
}

TEST(ShippedStories, TheCampaignStepsLoadTheirStoryOntoTheStoryScreen) {
  test::Game game;
  game.start();
  campaignLinks.loadStory(5);
  ASSERT_FALSE(story->parts->IsEmpty());
  EXPECT_NE(GetImagePath(story->parts->First()->backImage).find("s5-back1"), std::string::npos);
}

}  // namespace
