// The main menu as a player sees and drives it: the landscape's parallax and the sign's
// slide, the falling leaves between the layers, the welcome line, the way out, and the
// developer's keys with the play log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "menu_play.h"
#include "app/globals.h"
#include "app/screen.h"
#include "app/options.h"
#include "app/popup.h"
#include "effects/leaves.h"
#include "gui/gui.h"
#include "menus/main_menu.h"
#include "menus/mode_select.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/seams.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"

namespace {

namespace fs = std::filesystem;
using menu_play::Click;
using menu_play::MenuShown;
using menu_play::ModeUp;
using menu_play::Press;
using menu_play::Step;
using seam::DrawRecord;

// The codes equal the ASCII values of the capital letters.
constexpr int KEY_D = 68, KEY_G = 71, KEY_S = 83;

// These go to Click as functions, so the gui is fetched when the step acts and not when the script
// is built.
Ref<TGui> Menu() { return mainMenu->gui; }
Ref<TGui> Mode() { return modeSelect->gui; }
Ref<TGui> Question() { return popUp->gui; }

// The way out of a running menu in the tests: a new campaign, relaxed.
std::vector<Step> LeaveByPlaying() {
  // This needs a profile with nothing to resume. With a campaign under way "play" brings up the
  // resume dialog instead, ModeUp stays false and the script never gets further. Choosing
  // "relaxed" makes mainloop return 101.
  return {Click(MenuShown, Menu, "play"), Click(ModeUp, Mode, "relaxed")};
}

std::vector<Step> Then(std::vector<Step> first, const std::vector<Step>& after) {
  first.insert(first.end(), after.begin(), after.end());
  return first;
}

// One presented frame of the menu, as its loop runs it.
void MenuFrame() {
  // Tests that call this step the menu by hand, without mainloop. Presenting ends the frame, so a
  // test that reads CurrentFrameLog afterwards calls draw() once more first.
  ClearBackBuffer();
  mainMenu->update();
  mainMenu->draw();
  PresentFrame(mainMenu.get(), 0);
}

// The pointer to canvas x, read by the menu's next frame.
void PointAt(float x) {
  test::pointAtCanvas(x, 700);
  MenuFrame();
}

// Finds the first record whose image path ends in pathEnd, so callers need not know the content
// folder. The result points into the log and must not outlive it. When nothing matches it is null
// and *at keeps its old value.
const DrawRecord* Drawn(const std::vector<DrawRecord>& log, const std::string& pathEnd, size_t* at = nullptr) {
  for (size_t i = 0; i < log.size(); ++i) {
    const std::string& p = log[i].imagePath;
    // The length check must come first: the sizes are unsigned, and a path shorter than pathEnd
    // would make the subtraction wrap to a huge position.
    if (p.size() >= pathEnd.size() && p.compare(p.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0) {
      if (at) *at = i;
      return &log[i];
    }
  }
  return nullptr;
}

const DrawRecord* Text(const std::vector<DrawRecord>& log, const std::string& text) {
  // The last record of the text: the line itself, over its shadow.
  const DrawRecord* found = nullptr;
  for (const DrawRecord& r : log)
    if (r.kind == DrawRecord::Text && r.text == text) found = &r;
  return found;
}

// The offset is minus the share times the layer's full travel: 100 for layer 0, 150 for layer 1,
// 300 for layer 2 and none for layer 3. Half the sweep on layer 2 gives -0.5 * 300 = -150.
TEST(MainMenuParallax, LayersStandAtTheirShareOfTheSweep) {
  struct Case {
    float per;
    int layer;
    float offset;
  };
  test::Game game(menu_play::MenuGame());
  game.start();
  for (const Case& c : {Case{1, 0, -100}, Case{1, 1, -150}, Case{1, 2, -300}, Case{1, 3, 0},
                        Case{0.5f, 2, -150}, Case{0, 1, 0}, Case{0.25f, 0, -25}})
    EXPECT_FLOAT_EQ(mainMenu->CountAdXByPer(c.per, c.layer), c.offset) << c.per << " " << c.layer;
}

// The target runs from 0 at x 128 to 1 at x 896 and is held at those ends outside them. For x 320
// it is (320 - 128) / 768 = 0.25.
TEST(MainMenuParallax, FollowsThePointerAndStartsWhereItStands) {
  test::Game game(menu_play::MenuGame());
  game.start();
  options->goWindowed();  // one virtual point per canvas point
  struct Case {
    float x, target;
  };
  for (const Case& c : {Case{100, 0}, Case{128, 0}, Case{512, 0.5f}, Case{320, 0.25f}, Case{896, 1},
                        Case{1000, 1}}) {
    // The frame run here sets only the target to check, dMovePer; movePer would ease towards it
    // over later frames, which is why prepare() is called before movePer is compared.
    PointAt(c.x);
    EXPECT_FLOAT_EQ(mainMenu->dMovePer, c.target) << c.x;
    // A visit starts with the landscape already there.
    mainMenu->prepare();
    EXPECT_FLOAT_EQ(mainMenu->movePer, c.target) << c.x;
  }
}

TEST(MainMenuParallax, EasesThereAndStopsExactlyOnIt) {
  test::Game game(menu_play::MenuGame());
  game.start();
  options->goWindowed();
  // The landscape is put at the left end without easing, so the frames counted below cover the
  // whole sweep from 0 to 1.
  PointAt(128);
  mainMenu->prepare();
  ASSERT_EQ(mainMenu->movePer, 0);
  test::pointAtCanvas(896, 700);
  float last = 0;
  int frames = 0;
  // The exact comparison is deliberate: easing has to land on 1 itself, not near it. The limit of
  // 100 frames ends the loop if it never does, and the frame count below then fails.
  while (mainMenu->movePer != 1 && frames < 100) {
    MenuFrame();
    ++frames;
    EXPECT_GE(mainMenu->movePer, last);
    // Half as much again as the nominal step is allowed, 0.075 a frame, because the step depends
    // on the time a frame took.
    EXPECT_LE(mainMenu->movePer - last, 0.05f * 1.5f);
    last = mainMenu->movePer;
  }
  // 0.05 of the sweep per frame at 60 frames a second.
  EXPECT_GE(frames, 19);
  // The nominal sweep is 1 / 0.05 = 20 frames; the bounds leave room for uneven frame times.
  EXPECT_LE(frames, 24);
  // One more frame shows that the landscape rests at the end and does not overshoot or swing back.
  MenuFrame();
  EXPECT_EQ(mainMenu->movePer, 1);

  // Drawn there: the far hills, the leaves on them, the right-hand hill, the near hills.
  TLeaf::CreateLeaf(300);
  // Drawn without presenting, so the records are still in the current frame's log when it is read
  // below.
  mainMenu->draw();
  const std::vector<DrawRecord>& log = seam::CurrentFrameLog();
  size_t far = 0, right = 0, nearHills = 0, leaf = 0;
  ASSERT_NE(Drawn(log, "mainMenu/back.jpg"), nullptr);
  const DrawRecord* l0 = Drawn(log, "mainMenu/layer-0.png", &far);
  const DrawRecord* l1 = Drawn(log, "mainMenu/layer-1.png", &right);
  const DrawRecord* l2 = Drawn(log, "mainMenu/layer-2.png", &nearHills);
  // The leaf's picture is picked by its own n, so the path to look for is built from the leaf
  // itself.
  const DrawRecord* drawnLeaf = Drawn(log, "particles/leaf" + std::to_string(leafList->First()->n) + ".png", &leaf);
  ASSERT_TRUE(l0 && l1 && l2 && drawnLeaf);
  EXPECT_FLOAT_EQ(l0->x, -100);
  EXPECT_FLOAT_EQ(l0->y, 0);
  // At the full sweep layer 1 has moved by -150, so 550 means that it stands at x 700 when the
  // pointer is at the left end.
  EXPECT_FLOAT_EQ(l1->x, 550);
  EXPECT_FLOAT_EQ(l1->y, 100);
  EXPECT_FLOAT_EQ(l2->x, -300);
  EXPECT_FLOAT_EQ(l2->y, 177);
  // Positions in the log are the order of drawing, so a smaller one lies underneath.
  EXPECT_LT(far, leaf);
  EXPECT_LT(leaf, right);
  EXPECT_LT(right, nearHills);
  EXPECT_FLOAT_EQ(drawnLeaf->x, 300 - 100);  // drifts with the far hills
}

TEST(MainMenuLook, TheSignSlidesDownAndTheWelcomeLineWithIt) {
  test::Game game(menu_play::MenuGame());
  game.start();
  menu_play::Player("Ann");
  // Puts the sign back to the start of its slide. Alpha is then set by hand, so that the drawing
  // below does not wait for a fade.
  mainMenu->_prepareSelf();
  mainMenu->alpha = 1;
  mainMenu->draw();
  const DrawRecord* logo = Drawn(seam::CurrentFrameLog(), "mainMenu/en/logo.png");
  const DrawRecord* line = Text(seam::CurrentFrameLog(), mainMenu->WelcomeLine());
  ASSERT_TRUE(logo && line);
  // Hidden wholly above the canvas, the line a sign's height above its place.
  EXPECT_FLOAT_EQ(logo->y + logo->h, 0);
  // The line hangs at the sign's offset: its resting y of 220 less the sign's height while the
  // sign is hidden.
  EXPECT_FLOAT_EQ(line->y, 220 - logo->h);
  EXPECT_EQ(mainMenu->WelcomeLine(), "Welcome Ann! Click here to change player");

  int frames = 0;
  // The slide has to reach exactly 1; 200 frames, about twice what it needs, stop a slide that
  // never gets there.
  while (mainMenu->per != 1 && frames < 200) {
    MenuFrame();
    ++frames;
  }
  EXPECT_GE(frames, 100);  // 0.01 a frame
  EXPECT_LE(frames, 108);
  mainMenu->draw();
  // Both records are looked up again, because the earlier pointers belong to a frame that has
  // since been presented.
  logo = Drawn(seam::CurrentFrameLog(), "mainMenu/en/logo.png");
  line = Text(seam::CurrentFrameLog(), mainMenu->WelcomeLine());
  ASSERT_TRUE(logo && line);
  EXPECT_FLOAT_EQ(logo->y, 0);
  EXPECT_FLOAT_EQ(line->y, 220);
}

TEST(MainMenuLook, TheWelcomeLineLightsUpAndOpensTheProfileScreen) {
  test::Game game(menu_play::MenuGame());
  game.start();
  options->goWindowed();
  menu_play::Player("Ann");
  int opened = 0;
  // The link is replaced by a counter, so the click is noticed without a profile screen taking
  // over from the menu.
  menuLinks.openProfiles = [&] { ++opened; };
  struct Seen {
    int r = 0, g = 0, b = 0;
  } outside, inside;
  // Reads the last presented frame, as the script runs between the menu's own drawings. ASSERT_NE
  // returns from the function it stands in, so the lambda gives back nothing and fills `seen`
  // instead.
  auto colour = [](Seen& seen) {
    const DrawRecord* line = Text(seam::LastFrameLog(), mainMenu->WelcomeLine());
    ASSERT_NE(line, nullptr);
    seen = {line->r, line->g, line->b};
  };
  // Script leaves a few frames between steps, so each colour is read after the menu has drawn with
  // the pointer in its new place. The first point lies above the line, the second on it.
  menu_play::Script(
      game,
      Then({Step{MenuShown, [](test::Game&) { test::pointAtCanvas(512, 130); }},
            Step{MenuShown, [&](test::Game&) { colour(outside); }},
            Step{MenuShown, [](test::Game&) { test::pointAtCanvas(512, 225); }},
            Step{MenuShown, [&](test::Game&) {
                   colour(inside);
                   EXPECT_EQ(opened, 0);  // hovering opens nothing
                   test::pressLeft();
                 }},
            Step{MenuShown, [&](test::Game&) {
                   // No menu frame runs between this release and the check, so it is the press of
                   // the step before that has opened the screen. The check after mainloop shows
                   // that letting go did not open it again.
                   test::releaseLeft();
                   EXPECT_EQ(opened, 1);
                 }}},
           LeaveByPlaying()));
  EXPECT_EQ(mainMenu->mainloop(), 101);
  EXPECT_EQ(opened, 1);
  // The three channels are packed into one number, three digits each, so one comparison covers the
  // colour: white outside, yellow (255, 255, 0) under the pointer.
  EXPECT_EQ(outside.r * 1000000 + outside.g * 1000 + outside.b, 255255255);
  EXPECT_EQ(inside.r * 1000000 + inside.g * 1000 + inside.b, 255255000);
}

TEST(MainMenuExit, DecliningTheQuestionLeavesTheMenuAsItWas) {
  test::Game game(menu_play::MenuGame());
  game.start();
  menu_play::Player("Ann");
  float perBefore = 0;
  // Escape asks the question and CANCEL declines it. The next step waits until the question has
  // slid away completely before it looks at the menu.
  menu_play::Script(game, Then({Press(MenuShown, KEY_ESCAPE), Click(menu_play::QuestionUp, Question, "CANCEL"),
                                Step{[] { return popUp->showPer == 0 && popUp->dShowPer == 0; },
                                     [&](test::Game&) {
                                       // The menu goes on where it stood: no fade, its buttons shown.
                                       EXPECT_EQ(mainMenu->fade, 0);
                                       EXPECT_EQ(mainMenu->dFade, 0);
                                       EXPECT_EQ(mainMenu->alpha, 1);
                                       perBefore = mainMenu->per;
                                     }}},
                               LeaveByPlaying()));
  EXPECT_EQ(mainMenu->mainloop(), 101);
  // Above 0 shows both that the step ran and that the sign's slide was not sent back to its start.
  EXPECT_GT(perBefore, 0);
}

TEST(MainMenuExit, ConfirmingSavesAndEnds) {
  test::Game game(menu_play::MenuGame());
  game.start();
  menu_play::Player("Ann");
  // Removed first, so that finding the file at the end proves that leaving wrote it.
  fs::remove(game.settingsFile());
  menu_play::Script(game, {Click(MenuShown, Menu, "Exit"), Click(menu_play::QuestionUp, Question, "OK")});
  // Ending the program arrives here as an exception, so mainloop never returns a code and the
  // script needs no steps for leaving by play.
  EXPECT_THROW(mainMenu->mainloop(), seam::ProgramEnded);
  EXPECT_TRUE(fs::exists(game.settingsFile()));
}

// --- The developer's keys ----------------------------------------------------------------

TEST(PlayLog, IsTheNameThenOneLinePerLevelWon) {
  // Each level's line is its id, the four resources in the order of `res`, then the time. The
  // cases cover no levels at all, zeros, which are written and not skipped, and an empty name,
  // which still takes up its line.
  struct Level {
    int id, wood, food, gold, rock, time;
  };
  struct Case {
    const char* name;
    std::vector<Level> levels;
    const char* text;
  };
  for (const Case& c : {Case{"Ann", {}, "Ann\n"},
                        Case{"Ann", {{7, 1, 2, 3, 4, 55}}, "Ann\n7|1|2|3|4|55\n"},
                        Case{"Bo Li", {{7, 1, 2, 3, 4, 55}, {12, 0, 310, 0, 5, 0}},
                             "Bo Li\n7|1|2|3|4|55\n12|0|310|0|5|0\n"},
                        Case{"", {{1, 0, 0, 0, 0, 0}}, "\n1|0|0|0|0|0\n"}}) {
    // A new profile for each case, so levels do not pile up from one to the next.
    TProfile profile;
    profile.name = c.name;
    for (const Level& l : c.levels) {
      Ref<TProfileLevel> entry = NewInstance<TProfileLevel>();
      entry->id = l.id;
      entry->res = {l.wood, l.food, l.gold, l.rock};
      entry->time = l.time;
      profile.levels->AddLast(entry);
    }
    EXPECT_EQ(PlayLogText(profile), c.text) << c.name;
  }
}

struct ExportCase {
  const char* name;
  bool cheats;
  // Where the player answers, in the game's working folder ("" cancels).
  const char* answer;
  bool written;
  bool said;  // a message box tells of a write that failed
};

// Makes googletest print the case's name in its messages instead of the bytes of the struct.
void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }

class PlayLogExport : public testing::TestWithParam<ExportCase> {};

// Each case presses S once and then leaves by playing. What differs is the developer's flag and
// the answer to the file question; the return code must be the same in all of them.
TEST_P(PlayLogExport, WritesOnlyWhereThePlayerChoseAndGoesOn) {
  const ExportCase& c = GetParam();
  test::Game game(menu_play::MenuGame(c.cheats));
  game.start();
  Ref<TProfile> player = menu_play::Player("Ann");
  Ref<TProfileLevel> entry = NewInstance<TProfileLevel>();
  entry->id = 3;
  entry->res = {10, 20, 30, 40};
  entry->time = 12;
  player->levels->AddLast(entry);
  // Only "logs" is created. "logs/missing" does not exist, and that is what makes the Unwritable
  // case's write fail.
  fs::create_directories(game.workFolder() + "/logs");
  // A cancelled answer has to stay empty; joined to the work folder it would name the folder
  // itself.
  const std::string answer = std::string(c.answer).empty() ? "" : game.workFolder() + "/" + c.answer;
  // The seam is given the address of `answer`, so the string has to live until the pointer is
  // taken back at the end of the test.
  seam::SetAskFilePathAnswer(&answer);
  // Emptied so that the count below covers this run alone.
  seam::ClearNotifications();
  menu_play::Script(game, Then({Press(MenuShown, KEY_S)}, LeaveByPlaying()));
  EXPECT_EQ(mainMenu->mainloop(), 101);  // the game goes on either way
  if (c.written) EXPECT_EQ(test::fileText(answer), "Ann\n3|10|20|30|40|12\n");
  else if (!answer.empty()) EXPECT_FALSE(fs::is_regular_file(answer));
  EXPECT_EQ(seam::Notifications().size(), c.said ? 1u : 0u);
  // The second check keeps a run with no message, already reported above, from indexing an empty
  // list.
  if (c.said && !seam::Notifications().empty())
    EXPECT_NE(seam::Notifications()[0].find("logs/missing/log.txt"), std::string::npos) << seam::Notifications()[0];
  seam::SetAskFilePathAnswer(nullptr);
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, PlayLogExport,
    testing::Values(ExportCase{"Chosen", true, "logs/log.txt", true, false},
                    ExportCase{"Cancelled", true, "", false, false},
                    ExportCase{"Unwritable", true, "logs/missing/log.txt", false, true},
                    ExportCase{"WithoutTheDeveloperFlag", false, "logs/log.txt", false, false}),
    [](const testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });

class GnomeTrial : public testing::TestWithParam<bool> {};

// Runs with and without the developer's flag. With it G starts the mini-game, without it G does
// nothing, and either way the profile must end with the values it began with.
TEST_P(GnomeTrial, LeavesTheCampaignAsItWas) {
  const bool cheats = GetParam();
  test::Game game(menu_play::MenuGame(cheats));
  game.start();
  Ref<TProfile> player = menu_play::Player("Ann");
  // The amounts all differ and none is below the toll of 20, so an unrestored toll would show as
  // 30, 20, 10, 0.
  player->res = {50, 40, 30, 20};
  std::vector<std::string> played;
  // The mini-game as it plays: it marks itself as the screen to resume, saves, and
  // takes its toll when left.
  menuLinks.playGnomeLevel = [&](const std::string& path) {
    // The path is kept so the test can tell that the game was started once, and with which level.
    played.push_back(path);
    currentProfile->actScreen = 8;
    currentProfile->actGnomeLevel = 1;
    currentProfile->gnomeLevels[0] = 1;
    for (int& r : currentProfile->res) r -= 20;
  };
  // Afterwards "play" offers no resume: a fresh profile starts a new campaign.
  menu_play::Script(game, Then({Press(MenuShown, KEY_G)}, LeaveByPlaying()));
  // This also checks the restoring: had actScreen stayed at 8, "play" would bring up the resume
  // dialog, and the script would wait for the mode choice in vain.
  EXPECT_EQ(mainMenu->mainloop(), 101);
  EXPECT_EQ(played, cheats ? std::vector<std::string>{"game/data/gnomeLevels/level-1.gnl"}
                           : std::vector<std::string>{});
  // `player` is the profile made current before the trial, so the checks read the campaign itself,
  // whatever is current by now.
  EXPECT_EQ(player->actScreen, 0);
  EXPECT_EQ(player->actGnomeLevel, 0);
  EXPECT_EQ(player->gnomeLevels[0], 0);
  EXPECT_EQ(player->res, (std::array<int, 4>{50, 40, 30, 20}));
}

INSTANTIATE_TEST_SUITE_P(DeveloperFlag, GnomeTrial, testing::Bool());

TEST(MainMenuLook, KeyDShowsTheLandscapeAloneOnlyToTheDeveloper) {
  for (bool cheats : {false, true}) {
    // A new game for each value, as the flag comes from a marker file laid out when the game is
    // set up.
    test::Game game(menu_play::MenuGame(cheats));
    game.start();
    menu_play::Player("Ann");
    // Both start at the value that the developer's run must change, so a step that never ran
    // cannot pass there.
    bool logoSeen = true, landscapeSeen = false;
    menu_play::Script(game, Then({Step{MenuShown, [](test::Game&) { seam::PushKeyDown(KEY_D); }},
                                  Step{MenuShown,
                                       [&](test::Game&) {
                                         // D has been held down for some frames by now, so the
                                         // last presented frame shows its effect. It is let go
                                         // before the script leaves by playing.
                                         logoSeen = Drawn(seam::LastFrameLog(), "logo.png") != nullptr;
                                         landscapeSeen = Drawn(seam::LastFrameLog(), "layer-2.png") != nullptr;
                                         seam::PushKeyUp(KEY_D);
                                       }}},
                                 LeaveByPlaying()));
    EXPECT_EQ(mainMenu->mainloop(), 101);
    EXPECT_EQ(logoSeen, !cheats);
    EXPECT_TRUE(landscapeSeen);
  }
}

// The profile screen closed with OK slides away over the menu, uncovering its buttons
// before it is gone: a click on "Play" is the player's whenever it comes.
struct ClickAfterProfiles {
  // Shown when the press never came; the test names are given separately below, as these texts
  // contain spaces.
  const char* when;
  // The profile screen's slide when the press comes (1: it has not begun sliding away;
  // the menu then runs in front).
  float pressAtShowPer;
  int releaseAfter;  // frames from the press to the release
};

class FirstClickAfterProfiles : public testing::TestWithParam<ClickAfterProfiles> {};

TEST_P(FirstClickAfterProfiles, OpensTheModeChoice) {
  const ClickAfterProfiles k = GetParam();
  test::Game game(menu_play::MenuGame());
  game.start();
  menu_play::Player("Ann");
  // Shared, because the step keeps its own copy of the lambda and the test reads the flag after
  // the loop.
  auto pressed = std::make_shared<bool>(false);
  // A target of 0 means that the panel is on its way out or gone. The steps use this only after
  // they have seen the screen up, since before it opens the target may be 0 too.
  auto closing = [] { return profileManager->dShowPer == 0; };
  auto due = [k, closing] {
    // At 1 the press waits until the menu is the front screen again. Below 1 it must come while
    // the profile screen is still in front, once its slide has fallen to the given share: with
    // 0.3, at the first look that finds showPer at 0.3 or less.
    if (k.pressAtShowPer >= 1) return frontScreen == mainMenu.get() && MenuShown();
    return closing() && profileManager->showPer <= k.pressAtShowPer && frontScreen == profileManager.get();
  };
  menu_play::Script(
      game, {Step{MenuShown, [](test::Game&) { test::pointAtCanvas(512, 225); }},
             Step{MenuShown,
                  [](test::Game& g) {
                    test::pressLeft();
                    g.onFrame(1, [] { test::releaseLeft(); });
                  }},
             Step{[] { return frontScreen == profileManager.get() && profileManager->IsUp(); },
                  [](test::Game& g) { test::clickElement(g, profileManager->gui, "OK", 1); }},
             Step{[closing] { return closing(); }, [](test::Game&) { test::pointAt(mainMenu->gui, "play"); }},
             Step{due,
                  [k, pressed](test::Game& g) {
                    test::pressLeft();
                    *pressed = true;
                    // The release is set in frames after the press, so it can fall while the panel
                    // is still sliding or after the menu has taken over.
                    g.onFrame(k.releaseAfter, [] { test::releaseLeft(); });
                  }},
             Step{ModeUp, [](test::Game& g) { test::clickElement(g, modeSelect->gui, "relaxed", 1); }}});
  // The code 101 is reached only through the mode choice, so it shows that the click on "play"
  // counted.
  EXPECT_EQ(mainMenu->mainloop(), 101);
  EXPECT_TRUE(*pressed) << k.when;
}

INSTANTIATE_TEST_SUITE_P(
    MainMenu, FirstClickAfterProfiles,
    testing::Values(ClickAfterProfiles{"once the menu is in front", 1, 1},
                    ClickAfterProfiles{"pressed and let go while the panel slides away", 0.3f, 1},
                    ClickAfterProfiles{"pressed as it slides away, let go once it is gone", 0.15f, 6}),
    [](const testing::TestParamInfo<ClickAfterProfiles>& info) {
      // Named by position: a case added to the list needs its own name here, or it would repeat
      // the last one, and googletest does not accept duplicate names.
      return std::string(info.index == 0 ? "MenuInFront" : info.index == 1 ? "WhileItSlidesAway" : "LetGoOnceItIsGone");
    });

}  // namespace
