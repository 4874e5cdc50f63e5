/*
 * Plays the menus from a hook that runs each frame while the menu's own loop has control. Script
 * keeps the place in its list of steps and acts on a step once its condition holds; the conditions
 * read the global screens, so these must exist by then.
 */
#include "menu_play.h"

#include <memory>

#include "app/globals.h"
#include "app/popup.h"
#include "menus/main_menu.h"
#include "menus/mode_select.h"
#include "profiles/profile.h"

namespace menu_play {

namespace {
// Frames between one step's act and the first look at the next: after an act on frame 10 that is
// frame 14.
constexpr int kSettle = 4;
}  // namespace

test::GameSetup MenuGame(bool cheats) {
  test::GameSetup setup = cheats ? test::WithMarkers({"cheats.txt"}) : test::GameSetup{};
  setup.frameCap = 3000;
  return setup;
}

void Script(test::Game& game, std::vector<Step> steps) {
  // Shared, since the lambda is not mutable and could not change a copy of its own.
  auto state = std::make_shared<std::pair<size_t, int>>(0, 0);  // next step, frame it may look
  game.everyFrame([&game, steps = std::move(steps), state](int frame) {
    // After the last step the hook does nothing, and the loop must end by itself or meet the frame
    // cap.
    if (state->first >= steps.size() || frame < state->second) return;
    const Step& step = steps[state->first];
    if (!step.ready()) return;
    step.act(game);
    ++state->first;
    state->second = frame + kSettle;
  });
}

Ref<TProfile> Player(const std::string& name, int actScreen) {
  currentProfile = NewInstance<TProfile>();
  currentProfile->name = name;
  currentProfile->actScreen = actScreen;
  return currentProfile;
}

bool MenuShown() { return mainMenu->fade == 0 && mainMenu->alpha == 1; }
// Both the slide and its target must be 1, so a panel already on its way out does not count as up.
bool ResumeUp() { return continueQuest->showPer == 1 && continueQuest->dShowPer == 1; }
bool ModeUp() { return modeSelect->showPer == 1 && modeSelect->dShowPer == 1; }
bool QuestionUp() { return popUp->showPer == 1 && popUp->dShowPer == 1; }

Step Click(std::function<bool()> ready, std::function<Ref<TGui>()> gui, std::string name) {
  // Frames of the click (pointer there, pressed, released) are left for it to be read.
  return {std::move(ready), [gui, name](test::Game& game) { test::clickElement(game, gui(), name, 1); }};
}

Step Press(std::function<bool()> ready, int key) {
  return {std::move(ready), [key](test::Game&) { test::pressKey(key); }};
}

}  // namespace menu_play
