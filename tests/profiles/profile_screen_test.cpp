// The profile screen and the name entry dialog played as a player would, on the
// assembled content, over a stand-in for the main menu.
#include <gtest/gtest.h>

#include <functional>

#include "app/globals.h"
#include "app/mouse.h"
#include "app/popup.h"
#include "campaign_fakes.h"
#include "gui/gui.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/seams.h"
#include "profiles/enter_text.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "support/game/game_fixture.h"

namespace {

using seam::DrawRecord;

// Plays the profile screen and the name dialog frame by frame: a test sets hooks on the game's
// frames, then calls mainloop, which returns after the hooks have pressed the closing key or
// button. Waiting for a state is done by When, which chains conditions and actions, so clicks land
// once a panel has finished moving. Backdrop stands in for the main menu and counts how often it
// is drawn behind the panel. The manager, the dialog and the current profile are globals that the
// fixture renews for each test.
class Backdrop : public TEkran {
 public:
  int draws = 0;
  void draw() override { ++draws; }
};

// ThroughDialog and ThenOk are the two halves of a visit to the name dialog. They set hooks and
// return at once; the hooks run during the mainloop call that follows.
class ProfileScreens : public testing::Test {
 protected:
  ProfileScreens() {
    ResetProfileGlobals();
    ResetProfileManager();
    ResetEnterText();
    seam::SetFrameCap(3000);
    // Comes before the manager and dialog are replaced below, since the start makes its own.
    game.start();
    // The start made a start profile; each test lays out its own list.
    if (profileManager) profileManager->profiles->Clear();
    currentProfile = nullptr;
    profiles_test::UseFakeCampaign();
    backdrop = NewInstance<Backdrop>();
    // A plain pointer; the member backdrop keeps the object alive.
    mainMenuScreen = backdrop.get();
    profileManager = NewInstance<TProfileManager>();
    profileManager->setup();
    enterText = NewInstance<TEnterText>();
    enterText->setup();
    profileManager->loadBasicProfiles();
    // The menu behind has been running: the first frame takes a frame's time.
    profileManager->_prepareDelta();
  }
  ~ProfileScreens() override {
    ResetProfileGlobals();
    ResetProfileManager();
    ResetEnterText();
  }
  // The constructor has already read the list, so names can be added right away.
  void MakeList(std::vector<std::string> names, int current) {
    for (const std::string& name : names) profileManager->CreateNewProfile(name);
    currentProfile = profileManager->profiles->ValueAtIndex(current);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& p : *profileManager->profiles) names.push_back(p->name);
    return names;
  }
  // A missing element counts as hidden. The result is a number so that it can be compared with the
  // table rows.
  int Visible(const Ref<TGui>& gui, const std::string& name) {
    Ref<TGuiObject> e = gui->GetObject(name);
    return e && e->visible && e->active ? 1 : 0;
  }

  // Runs the action once, in the first frame in which the condition holds; the hooks
  // set before it keep running.
  void When(std::function<bool()> condition, std::function<void()> action) {
    // The hook is copied, into the game and into the next hook in the chain, so the flag is
    // shared; with a flag per copy the action could run more than once.
    auto done = std::make_shared<bool>(false);
    // prev holds the whole chain so far and runs first, so actions fire in the order in which they
    // were set.
    hook_ = [done, condition, action, prev = hook_](int frame) {
      if (prev) prev(frame);
      if (!*done && condition()) {
        *done = true;
        action();
      }
    };
    // Hands over the new end of the chain, which calls the earlier hooks itself.
    game.everyFrame(hook_);
  }
  // showPer is the present state and dShowPer the one it moves to. Both must be 1, as a panel that
  // has just begun to close still has showPer at 1.
  bool ListShown() { return profileManager->showPer == 1 && profileManager->dShowPer == 1; }
  // The dialog is up once it has faded in over its caller.
  bool DialogUp() { return enterText->ekran == profileManager.get() && enterText->alpha == 1 && enterText->dAlpha == 1 && opened_; }

  // Opens the dialog from the list with a click on the button and plays the keys there.
  void ThroughDialog(const std::string& button, std::function<void()> keys) {
    When([this] { return ListShown() && !opened_; }, [this, button] {
      opened_ = true;
      // Cleared, so that DialogUp holds only after this click has opened the dialog with the
      // manager as its caller.
      enterText->ekran = nullptr;
      test::clickElement(game, profileManager->gui, button, 1);
    });
    When([this] { return DialogUp(); }, keys);
  }
  void ThenOk() {
    // Without opened_ this would already hold when the list first appears, and OK would close the
    // screen before the dialog was used.
    When([this] { return opened_ && ListShown() && enterText->alpha == 0; },
         [this] { test::clickElement(game, profileManager->gui, "OK", 1); });
  }

  test::Game game;
  Ref<Backdrop> backdrop;
  std::function<void(int)> hook_;
  bool opened_ = false;
};

TEST_F(ProfileScreens, ANewProfileIsTypedAndBecomesCurrent) {
  MakeList({"ANNA"}, 0);
  ThroughDialog("NEW", [] {
    seam::TypeText("bram");
    test::pressKey(KEY_ENTER);
  });
  ThenOk();
  EXPECT_EQ(profileManager->mainloop(), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"ANNA", "BRAM"}));
  EXPECT_EQ(currentProfile->name, "BRAM");
  EXPECT_GT(backdrop->draws, 40);  // the menu stands behind the panel all along
}

TEST_F(ProfileScreens, ACancelledNameAddsNothing) {
  MakeList({"ANNA"}, 0);
  ThroughDialog("NEW", [] {
    seam::TypeText("bram");
    test::pressKey(KEY_ESCAPE);
  });
  ThenOk();
  profileManager->mainloop();
  EXPECT_EQ(Names(), std::vector<std::string>{"ANNA"});
  EXPECT_EQ(currentProfile->name, "ANNA");
}

TEST_F(ProfileScreens, ARenameStartsFromTheCurrentNameWhichIsRefusedUntilChanged) {
  MakeList({"ANNA", "BRAM"}, 1);
  ThroughDialog("RENAME", [this] {
    // The entry starts as the current name, which is itself in the list, so it counts as taken and
    // OK is hidden.
    EXPECT_EQ(enterText->entry, "BRAM");
    EXPECT_EQ(enterText->exists, 1);
    EXPECT_EQ(Visible(enterText->gui, "ok"), 0);
    test::pressKey(KEY_ENTER);  // refused: the name is taken
    // Three frames later, so that the refused Enter has been dealt with before the name changes
    // from BRAM to BRAN.
    game.onFrame(3, [] {
      test::pressKey(KEY_BACKSPACE);
      seam::TypeText("n");
      test::pressKey(KEY_ENTER);
    });
  });
  ThenOk();
  profileManager->mainloop();
  EXPECT_EQ(Names(), (std::vector<std::string>{"ANNA", "BRAN"}));
  EXPECT_EQ(currentProfile->name, "BRAN");
}

TEST_F(ProfileScreens, DeleteAsksFirstAndTheFirstProfileBecomesCurrent) {
  MakeList({"ANNA", "BRAM", "CORA"}, 1);
  for (int answer : {KEY_ESCAPE, KEY_ENTER}) {
    opened_ = false;
    // Drops the chain of the round before; its conditions share opened_ and would otherwise be run
    // again as part of the new chain.
    hook_ = nullptr;
    game.everyFrame(nullptr);
    When([this] { return ListShown() && !opened_; }, [this] {
      opened_ = true;
      test::clickElement(game, profileManager->gui, "DELETE", 1);
    });
    auto asked = std::make_shared<bool>(false);
    // Answers only once the question is fully shown. asked then tells the last hook that the
    // closed pop-up is one that was open before.
    When([this] { return opened_ && popUp->showPer == 1 && popUp->dShowPer == 1; }, [this, answer, asked] {
      EXPECT_EQ(popUp->text, profileManager->txtAreYouSureToDelete);
      *asked = true;
      test::pressKey(answer);
    });
    When([this, asked] { return *asked && popUp->showPer == 0 && popUp->dShowPer == 0 && ListShown(); },
         [this] { test::clickElement(game, profileManager->gui, "OK", 1); });
    profileManager->mainloop();
    if (answer == KEY_ESCAPE) {
      EXPECT_EQ(Names(), (std::vector<std::string>{"ANNA", "BRAM", "CORA"}));
      EXPECT_EQ(currentProfile->name, "BRAM");
    } else {
      // The deleted profile was the current one, so the first in the list takes its place.
      EXPECT_EQ(Names(), (std::vector<std::string>{"ANNA", "CORA"}));
      EXPECT_EQ(currentProfile->name, "ANNA");
    }
  }
}

TEST_F(ProfileScreens, NewHidesAtFiveProfilesAndDeleteAtOne) {
  struct Row { int count, newShown, deleteShown; };
  // The edges on both sides: with one profile there is no DELETE, with five there is no NEW, and
  // between them both are shown.
  for (const Row& r : {Row{1, 1, 0}, Row{2, 1, 1}, Row{4, 1, 1}, Row{5, 0, 1}}) {
    profileManager->profiles->Clear();
    for (int i = 0; i < r.count; ++i) profileManager->CreateNewProfile(std::string(1, static_cast<char>('A' + i)));
    hook_ = nullptr;
    game.everyFrame(nullptr);
    When([this] { return ListShown(); }, [this, r] {
      EXPECT_EQ(Visible(profileManager->gui, "NEW"), r.newShown) << r.count;
      EXPECT_EQ(Visible(profileManager->gui, "DELETE"), r.deleteShown) << r.count;
      test::clickElement(game, profileManager->gui, "OK", 1);
    });
    profileManager->mainloop();
  }
}

TEST_F(ProfileScreens, ARowIsPickedOnlyOnceThePanelIsUp) {
  MakeList({"ANNA", "BRAM", "CORA"}, 0);
  const int h = profileManager->RowHeight();
  // Where the third row stands once the panel is up.
  const float rowX = 512, rowY = 160 + 2 * h + h / 2.0f;
  // At this frame the panel is still on its way in, so the click must not pick a row.
  game.onFrame(5, [&] {
    test::pointAtCanvas(rowX, rowY);
    test::pressLeft();
  });
  game.onFrame(6, [] { test::releaseLeft(); });
  game.onFrame(7, [] { EXPECT_EQ(currentProfile->name, "ANNA"); });
  When([this] { return ListShown(); }, [this, rowX, rowY] {
    test::pointAtCanvas(rowX, rowY);
    // Pointing, pressing and releasing fall in separate frames, so each is seen by the screen as a
    // step of its own.
    game.onFrame(1, [] { test::pressLeft(); });
    game.onFrame(2, [this] {
      test::releaseLeft();
      EXPECT_EQ(currentProfile->name, "CORA");  // at once, before OK
      EXPECT_EQ(profileManager->over, currentProfile);
      // The current and hovered row is drawn in its own yellow, the title above.
      bool row = false, title = false;
      // Looks at what was drawn in the last frame: the row must have its highlight colour and the
      // title its place at 110.
      for (const DrawRecord& d : seam::LastFrameLog()) {
        if (d.kind != DrawRecord::Text) continue;
        if (d.text == "CORA" && d.r == 250 && d.g == 250 && d.b == 60) row = true;
        if (d.text == profileManager->txtPlayers && d.y == 110 && d.r == 255) title = true;
      }
      EXPECT_TRUE(row);
      EXPECT_TRUE(title);
      test::clickElement(game, profileManager->gui, "OK", 1);
    });
  });
  profileManager->mainloop();
  EXPECT_EQ(currentProfile->name, "CORA");
}

// --- The name entry dialog on its own ---------------------------------------------------

struct EntryCase {
  const char* name;
  std::string initial;
  std::function<void()> keys;  // played once the dialog is up
  std::string result;
};

// GoogleTest finds this by the type's namespace and prints the case name in place of the raw bytes
// of the struct.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class NameEntry : public ProfileScreens, public testing::WithParamInterface<EntryCase> {};

TEST_P(NameEntry, GivesTheTypedName) {
  // ANNA is there so that the duplicate case has a name to run into.
  MakeList({"ANNA"}, 0);
  bool played = false;
  game.everyFrame([&](int) {
    // Waits for the end of the fade-in, because keys pressed before the dialog opens are dropped.
    if (!played && enterText->alpha == 1 && enterText->dAlpha == 1) {
      played = true;
      GetParam().keys();
    }
  });
  // Called directly, without the profile screen, with the backdrop as the caller. An empty result
  // means that the dialog was cancelled.
  EXPECT_EQ(enterText->mainloop(backdrop.get(), GetParam().initial, "", 0), GetParam().result);
}

// Typing stops at 15 characters: of the 17 letters a to q, a to o remain. A longer initial text is
// kept whole but takes no more. In the duplicate case Enter is refused on ANNA, Backspace leaves
// ANN, and e makes it ANNE. The split literal after \x7f keeps the c from being read as part of
// the hex number.
INSTANTIATE_TEST_SUITE_P(
    Table, NameEntry,
    testing::Values(
        EntryCase{"LettersUpperCased", "", [] { seam::TypeText("mira"); test::pressKey(KEY_ENTER); }, "MIRA"},
        EntryCase{"SixteenthCharacterIgnored", "",
                  [] { seam::TypeText("abcdefghijklmnopq"); test::pressKey(KEY_ENTER); }, "ABCDEFGHIJKLMNO"},
        EntryCase{"RefusedCharacters", "",
                  [] { seam::TypeText("a b.c\"d{e}f=g,h'i-j/k\\l!m"); test::pressKey(KEY_ENTER); }, "ABCDEFGHIJKLM"},
        EntryCase{"ControlCharacters", "",
                  [] { seam::TypeText("a\tb\x7f" "c\x01"); test::pressKey(KEY_ENTER); }, "ABC"},
        EntryCase{"BackspaceOnEmptyStaysEmpty", "",
                  [] { test::pressKey(KEY_BACKSPACE); seam::TypeText("x"); test::pressKey(KEY_ENTER); }, "X"},
        EntryCase{"BackspaceRemovesTheLast", "ODA",
                  [] { test::pressKey(KEY_BACKSPACE); test::pressKey(KEY_BACKSPACE); seam::TypeText("rrin"); test::pressKey(KEY_ENTER); }, "ORRIN"},
        EntryCase{"NonAsciiLettersKept", "", [] { seam::TypeText("\xc3\xa9lan"); test::pressKey(KEY_ENTER); }, "\xc3\x89LAN"},
        EntryCase{"EnterOnEmptyDoesNothing", "", [] { test::pressKey(KEY_ENTER); seam::TypeText("z"); test::pressKey(KEY_ENTER); }, "Z"},
        EntryCase{"EscapeGivesNothing", "BRAM", [] { seam::TypeText("x"); test::pressKey(KEY_ESCAPE); }, ""},
        EntryCase{"DuplicateRefusedWhateverItsCase", "",
                  [] { seam::TypeText("anna"); test::pressKey(KEY_ENTER); test::pressKey(KEY_BACKSPACE); seam::TypeText("e"); test::pressKey(KEY_ENTER); }, "ANNE"},
        EntryCase{"LongInitialTextKept", "ABCDEFGHIJKLMNOPQ",
                  [] { seam::TypeText("z"); test::pressKey(KEY_ENTER); }, "ABCDEFGHIJKLMNOPQ"}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST_F(ProfileScreens, TheDuplicateWarningShowsAndTheOkButtonHides) {
  MakeList({"ANNA"}, 0);
  bool checked = false;
  game.everyFrame([&](int) {
    if (checked || enterText->alpha != 1) return;
    checked = true;
    // The initial text is " anna ", so neither the case nor the spaces around it keep it from
    // matching ANNA.
    EXPECT_EQ(enterText->exists, 1);
    EXPECT_EQ(Visible(enterText->gui, "ok"), 0);
    EXPECT_EQ(Visible(enterText->gui, "cancel"), 1);
    bool warning = false;
    for (const DrawRecord& d : seam::LastFrameLog())
      if (d.kind == DrawRecord::Text && d.text == enterText->txtAlready && d.r == 255 && d.g == 0 && d.y == 250) warning = true;
    EXPECT_TRUE(warning);
    test::clickElement(game, enterText->gui, "cancel", 1);
  });
  EXPECT_EQ(enterText->mainloop(backdrop.get(), " anna ", "", 0), "");
  // The checks sit in a hook; this makes sure that they were run at all.
  EXPECT_TRUE(checked);
}

TEST_F(ProfileScreens, KeysTypedBeforeTheDialogAreNotTakenAndEscapeFadesOut) {
  MakeList({"ANNA"}, 0);
  seam::TypeText("qq");
  // Moves the typed keys into the game's input, where the dialog finds them waiting and has to
  // throw them away as it opens.
  PumpSystemEvents();
  int upAt = 0, escAt = 0;
  game.everyFrame([&](int frame) {
    if (!upAt && enterText->alpha == 1) {
      upAt = frame;
      EXPECT_EQ(enterText->entry, "");
      seam::TypeText("ok");
      test::pressKey(KEY_ESCAPE);
    }
    // dAlpha turns to 0 in the frame in which Escape is taken, so the fade-out is counted from
    // there.
    if (!escAt && upAt && enterText->dAlpha == 0) escAt = frame;
  });
  EXPECT_EQ(enterText->mainloop(backdrop.get(), "", "", 0), "");
  // The fade takes about 20 frames, with two to spare on either side.
  EXPECT_GE(game.frame() - escAt, 18);
  EXPECT_LE(game.frame() - escAt, 22);
}

TEST_F(ProfileScreens, EnterAcceptsAtOnceWithoutAFadeOut) {
  MakeList({"ANNA"}, 0);
  int enterAt = 0;
  game.everyFrame([&](int frame) {
    if (!enterAt && enterText->alpha == 1) {
      enterAt = frame;
      seam::TypeText("b");
      test::pressKey(KEY_ENTER);
    }
  });
  EXPECT_EQ(enterText->mainloop(backdrop.get(), "", "", 0), "B");
  // Far below the 18 frames that a fade-out needs at least, so the dialog must have closed without
  // one.
  EXPECT_LE(game.frame() - enterAt, 3);
}

}  // namespace
