// Playing the main menu and its dialogs as a player does: a profile to play with, and a
// script of steps, each waiting for what the player would wait for (a panel up, the
// menu's buttons shown) before it clicks or presses.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/game/game_fixture.h"
#include "platform/object.h"

class TProfile;

namespace menu_play {

struct Step {
  std::function<bool()> ready;
  std::function<void(test::Game&)> act;
};

// The real content (with the developer's flag when asked), and a frame cap that makes a
// menu that never ends fail within a minute.
test::GameSetup MenuGame(bool cheats = false);

// The steps in order; a step is looked at no sooner than a few frames after the one
// before it acted, so that a click has been read before the next wait begins.
void Script(test::Game& game, std::vector<Step> steps);

// A profile named `name` made current, with a campaign under way when `actScreen` is not 0.
Ref<TProfile> Player(const std::string& name, int actScreen = 0);

// What the player waits for.
bool MenuShown();
bool ResumeUp();
bool ModeUp();
bool QuestionUp();

Step Click(std::function<bool()> ready, std::function<Ref<TGui>()> gui, std::string name);
Step Press(std::function<bool()> ready, int key);

}  // namespace menu_play
