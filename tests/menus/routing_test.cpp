// The way from the main menu into the campaign, played as a player does: with or without
// a campaign under way, each answer of the dialogs, and what the menu gives the main loop.
#include <gtest/gtest.h>

#include "menu_play.h"
#include "app/globals.h"
#include "app/popup.h"
#include "gui/gui.h"
#include "menus/main_menu.h"
#include "menus/mode_select.h"
#include "platform/input.h"
#include "profiles/profile.h"

namespace {

using menu_play::Click;
using menu_play::MenuShown;
using menu_play::ModeUp;
using menu_play::Press;
using menu_play::QuestionUp;
using menu_play::ResumeUp;
using menu_play::Step;

Ref<TGui> Menu() { return mainMenu->gui; }
Ref<TGui> Resume() { return continueQuest->gui; }
Ref<TGui> Mode() { return modeSelect->gui; }
Ref<TGui> Question() { return popUp->gui; }

bool ResumeGone() { return continueQuest->showPer == 0 && continueQuest->dShowPer == 0; }
bool QuestionGoneResumeUp() { return popUp->showPer == 0 && popUp->dShowPer == 0 && ResumeUp(); }

struct RouteCase {
  const char* name;
  int actScreen;  // 0: nothing to resume
  std::vector<Step> steps;
  int code;   // what the menu gives the main loop
  int timed;  // the profile's mode afterwards (it starts timed)
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class MenuRouting : public testing::TestWithParam<RouteCase> {};

TEST_P(MenuRouting, GivesTheCampaignStepOfTheAnswers) {
  test::Game game(menu_play::MenuGame());
  game.start();
  Ref<TProfile> player = menu_play::Player("Ann", GetParam().actScreen);
  player->timed = 1;
  menu_play::Script(game, GetParam().steps);
  EXPECT_EQ(mainMenu->mainloop(), GetParam().code);
  EXPECT_EQ(player->timed, GetParam().timed);
  // The menu ends on black, whichever way it was left.
  EXPECT_EQ(mainMenu->fade, 1);
}

Step Play() { return Click(MenuShown, Menu, "play"); }

INSTANTIATE_TEST_SUITE_P(
    Answers, MenuRouting,
    testing::Values(
        RouteCase{"NothingToResumeTimed", 0, {Play(), Click(ModeUp, Mode, "timed")}, 101, 1},
        RouteCase{"NothingToResumeRelaxed", 0, {Play(), Click(ModeUp, Mode, "relaxed")}, 101, 0},
        // The mode choice has no way back: Escape is spent there and changes nothing.
        RouteCase{"EscapeInTheModeChoice",
                  0,
                  {Play(), Press(ModeUp, KEY_ESCAPE), Step{ModeUp, [](test::Game&) {}},
                   Click(ModeUp, Mode, "relaxed")},
                  101,
                  0},
        RouteCase{"Resume", 4, {Play(), Click(ResumeUp, Resume, "RESUME")}, 104, 1},
        RouteCase{"ResumeTheGame", 2, {Play(), Click(ResumeUp, Resume, "resume")}, 104, 1},
        RouteCase{"NewConfirmedRelaxed",
                  4,
                  {Play(), Click(ResumeUp, Resume, "NEW"), Click(QuestionUp, Question, "OK"),
                   Click(ModeUp, Mode, "relaxed")},
                  101,
                  0},
        // An Escape in the mode choice over the dialog must not reach the dialog under it.
        RouteCase{"NewConfirmedEscapeThenTimed",
                  4,
                  {Play(), Click(ResumeUp, Resume, "NEW"), Click(QuestionUp, Question, "OK"),
                   Press(ModeUp, KEY_ESCAPE), Click(ModeUp, Mode, "timed")},
                  101,
                  1},
        // Declining the question leaves the dialog up, its panel in place.
        RouteCase{"NewDeclinedThenResume",
                  4,
                  {Play(), Click(ResumeUp, Resume, "NEW"), Click(QuestionUp, Question, "CANCEL"),
                   Click(QuestionGoneResumeUp, Resume, "RESUME")},
                  104,
                  1},
        // Back to the running menu, which can be played again.
        RouteCase{"MenuThenResume",
                  4,
                  {Play(), Click(ResumeUp, Resume, "MENU"),
                   Click([] { return ResumeGone() && MenuShown(); }, Menu, "play"),
                   Click(ResumeUp, Resume, "RESUME")},
                  104,
                  1},
        RouteCase{"EscapeThenNew",
                  8,
                  {Play(), Press(ResumeUp, KEY_ESCAPE),
                   Click([] { return ResumeGone() && MenuShown(); }, Menu, "play"),
                   Click(ResumeUp, Resume, "NEW"), Click(QuestionUp, Question, "OK"),
                   Click(ModeUp, Mode, "timed")},
                  101,
                  1}),
    [](const testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

TEST(MenuRouting, TheResumeDialogSlidesOutBeforeTheMenuGoesOn) {
  test::Game game(menu_play::MenuGame());
  game.start();
  menu_play::Player("Ann", 4);
  int upAt = 0, goneAt = 0;
  menu_play::Script(game, {Play(), Step{ResumeUp, [&](test::Game& g) { upAt = g.frame(); }},
                           Click(ResumeUp, Resume, "MENU"),
                           Step{ResumeGone, [&](test::Game& g) { goneAt = g.frame(); }},
                           Click(MenuShown, Menu, "play"), Click(ResumeUp, Resume, "RESUME")});
  EXPECT_EQ(mainMenu->mainloop(), 104);
  ASSERT_GT(upAt, 0);
  ASSERT_GT(goneAt, 0);
  // The click is read three frames after the dialog is up; about twenty frames of slide.
  EXPECT_GE(goneAt - upAt, 3 + 19);
  EXPECT_LE(goneAt - upAt, 3 + 4 + 22);
}

TEST(MenuRouting, PlayWithoutAPlayerDoesNothing) {
  test::Game game(menu_play::MenuGame());
  game.start();
  currentProfile = nullptr;
  int shownAt = 0;
  menu_play::Script(game, {Play(), Step{MenuShown, [&](test::Game& g) { shownAt = g.frame(); }},
                           Step{[&] { return shownAt && game.frame() > shownAt + 30; },
                                [](test::Game&) {
                                  EXPECT_EQ(continueQuest->dShowPer, 0);
                                  EXPECT_EQ(modeSelect->dShowPer, 0);
                                  EXPECT_EQ(mainMenu->dFade, 0);
                                  menu_play::Player("Ann");
                                }},
                           Play(), Click(ModeUp, Mode, "timed")});
  EXPECT_EQ(mainMenu->mainloop(), 101);
}

}  // namespace
