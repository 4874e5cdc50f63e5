// Input read from real SDL events: the Windows key codes the game speaks, typed text,
// buttons, the wheel, focus and close requests.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/internal.h"
#include "platform/seams.h"

namespace {

// SDL copies the event into its queue, so the local may go. Nothing reaches the input state until
// PumpSystemEvents runs. A failed ASSERT here leaves only this helper, and the calling test goes
// on.
void PushRaw(SDL_Event event) {
  ASSERT_TRUE(platform_internal::EnsureVideo());
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Takes keycode and scancode separately so that they can disagree, as they do on layouts other
// than the American one. The caller chooses each half of a press: a lone SDL_KEYDOWN leaves the
// key down.
void PushRawKey(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, bool repeat = false) {
  // The braces zero the whole union, so the fields not set below, such as the modifiers, hold no
  // leftovers.
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = scancode;
  PushRaw(event);
}

// A button event at (x, y) in window coordinates.
void PushRawButton(Uint8 sdlButton, bool down, int x = 0, int y = 0) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = sdlButton;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  PushRaw(event);
}

void PushRawWindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  PushRaw(event);
}

// Every key code with hits waiting, taking them.
std::vector<int> KeysHit() {
  // Taking the hits empties the counters, so each call reports only what came since the last one.
  // The codes come out in ascending order, and a key hit several times is listed once.
  std::vector<int> keys;
  for (int key = 0; key < 256; ++key)
    if (TakeKeyHits(key) > 0) keys.push_back(key);
  return keys;
}

std::vector<int> TakeAllTypedChars() {
  // Zero marks an empty queue and ends the loop, so it can never be a typed character here.
  std::vector<int> codes;
  while (int c = TakeTypedChar()) codes.push_back(c);
  return codes;
}

// Input state is shared by the whole process, so each test begins by dropping what an earlier one
// may have left.
class InputTest : public testing::Test {
 protected:
  void SetUp() override {
    // Events can only be pushed once video is up, so this comes first.
    ASSERT_TRUE(platform_internal::EnsureVideo());
    seam::PushFocus(true);
    ClearKeyboardState();
    ClearMouseState();
    // Called for its effect: a request still latched would make the next test that asks for one
    // see it.
    TakeCloseRequest();
  }
};

TEST_F(InputTest, KeyEventsGiveWindowsKeyCodes) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    int expected;
    const char* what;
  };
  const Case cases[] = {
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 13, "Enter"},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13, "keypad Enter"},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27, "Escape"},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, 32, "Space"},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8, "Backspace"},
      {SDLK_a, SDL_SCANCODE_A, 65, "A"},
      {SDLK_z, SDL_SCANCODE_Z, 90, "Z"},
      {SDLK_0, SDL_SCANCODE_0, 48, "0"},
      {SDLK_9, SDL_SCANCODE_9, 57, "9"},
      {SDLK_F1, SDL_SCANCODE_F1, 112, "F1"},
      {SDLK_F4, SDL_SCANCODE_F4, 115, "F4"},
      {SDLK_F12, SDL_SCANCODE_F12, 123, "F12"},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 162, "left Ctrl"},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 163, "right Ctrl"},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 160, "left Shift"},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 161, "right Shift"},
      {SDLK_LALT, SDL_SCANCODE_LALT, 164, "left Alt"},
      {SDLK_RALT, SDL_SCANCODE_RALT, 165, "right Alt"},
      // AltGr on some layouts reports another keycode; the key's place decides.
      {SDLK_MODE, SDL_SCANCODE_RALT, 165, "AltGr"},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 37, "Left"},
      {SDLK_UP, SDL_SCANCODE_UP, 38, "Up"},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39, "Right"},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, 40, "Down"},
      {SDLK_TAB, SDL_SCANCODE_TAB, 9, "Tab"},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, 46, "Delete"},
      {SDLK_INSERT, SDL_SCANCODE_INSERT, 45, "Insert"},
      {SDLK_HOME, SDL_SCANCODE_HOME, 36, "Home"},
      {SDLK_END, SDL_SCANCODE_END, 35, "End"},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33, "PageUp"},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34, "PageDown"},
      // Letters follow the layout: on AZERTY the key in Q's place types A.
      {SDLK_a, SDL_SCANCODE_Q, 65, "AZERTY A"},
      // Keys that type no Latin letter or digit keep the code of their place.
      {0x0444, SDL_SCANCODE_A, 65, "Cyrillic ef"},
      {SDLK_AMPERSAND, SDL_SCANCODE_1, 49, "AZERTY 1"},
  };
  // Each key goes down and up in one pump, so none is still held in the next case. The whole list
  // of hits is compared, which also catches a second code arriving beside the right one, such as a
  // general Ctrl next to the left Ctrl.
  for (const auto& c : cases) {
    PushRawKey(SDL_KEYDOWN, c.sym, c.scancode);
    PushRawKey(SDL_KEYUP, c.sym, c.scancode);
    PumpSystemEvents();
    EXPECT_EQ(KeysHit(), std::vector<int>{c.expected}) << c.what;
  }
}

TEST_F(InputTest, EveryKeyTheSeamsPushArrivesWithItsOwnCode) {
  // The letters, digits and the function keys 112 to 123 are added by the loops below.
  std::vector<int> keys = {8, 9, 13, 27, 32, 33, 34, 35, 36, 37, 38, 39, 40, 45, 46,
                           160, 161, 162, 163, 164, 165};
  for (int k = 'A'; k <= 'Z'; ++k) keys.push_back(k);
  for (int k = '0'; k <= '9'; ++k) keys.push_back(k);
  for (int k = 112; k <= 123; ++k) keys.push_back(k);
  // A round trip: the seam turns the code into an event and the input code turns it back, so a key
  // missing on either side fails here.
  for (int key : keys) {
    seam::PressKey(key);
    PumpSystemEvents();
    EXPECT_EQ(KeysHit(), std::vector<int>{key}) << "key " << key;
  }
}

TEST_F(InputTest, HitsCountPressesNotRepeatsAndAreTakenOnce) {
  seam::PressKey('S');
  seam::PressKey('S');
  // Marked as a repeat, so it must not raise the count of two.
  PushRawKey(SDL_KEYDOWN, SDLK_s, SDL_SCANCODE_S, /*repeat=*/true);
  PumpSystemEvents();
  EXPECT_EQ(TakeKeyHits('S'), 2);
  EXPECT_EQ(TakeKeyHits('S'), 0);
}

TEST_F(InputTest, HeldFollowsDownAndUpAndEndsWhenFocusIsLost) {
  seam::PushKeyDown(KEY_LCONTROL);
  PumpSystemEvents();
  EXPECT_EQ(IsKeyHeld(KEY_LCONTROL), 1);
  seam::PushKeyUp(KEY_LCONTROL);
  PumpSystemEvents();
  EXPECT_EQ(IsKeyHeld(KEY_LCONTROL), 0);

  // No key-up is ever pushed for W, so only the loss of focus can end the hold.
  seam::PushKeyDown('W');
  PumpSystemEvents();
  EXPECT_EQ(IsKeyHeld('W'), 1);
  seam::PushFocus(false);  // the key-up happens in another window
  PumpSystemEvents();
  EXPECT_EQ(IsKeyHeld('W'), 0);
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameIsOneHitAndNotHeld) {
  // Both halves are read in the same pump. Held shows the state after the last event, while the
  // hit remembers the press, so a tap shorter than a frame is not lost.
  seam::PressKey(KEY_SPACE);
  seam::MoveMouse(10, 10);
  seam::PushMouseButton(1, true);
  seam::PushMouseButton(1, false);
  PumpSystemEvents();
  EXPECT_EQ(IsKeyHeld(KEY_SPACE), 0);
  EXPECT_EQ(TakeKeyHits(KEY_SPACE), 1);
  EXPECT_EQ(IsMouseButtonHeld(1), 0);
  EXPECT_EQ(TakeMouseHits(1), 1);
  EXPECT_EQ(TakeMouseHits(1), 0);
}

TEST_F(InputTest, TypedTextComesAsCodePointsWithBackspaceEnterAndEscape) {
  // Four UTF-8 bytes but three characters: the last one must arrive as the single code 0xEB.
  seam::TypeText("Zoë");
  seam::PressKey(KEY_BACKSPACE);
  seam::PressKey(KEY_ENTER);
  PushRawKey(SDL_KEYDOWN, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER);
  // A held Backspace repeats, and each repeat deletes one more character.
  PushRawKey(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, /*repeat=*/true);
  seam::PressKey(KEY_ESCAPE);
  seam::PressKey('Q');  // a letter key alone types nothing: text input does
  PumpSystemEvents();
  // Text and control keys share one queue and keep their order: three letters, Backspace, two
  // Enters, the repeated Backspace, Escape. The repeat counts here, although it adds no key hit.
  EXPECT_EQ(TakeAllTypedChars(), (std::vector<int>{'Z', 'o', 0xEB, 8, 13, 13, 8, 27}));
  EXPECT_EQ(TakeTypedChar(), 0);
}

TEST_F(InputTest, TypedQueueHoldsTwoHundredFiftySixAndKeepsLongTextWhole) {
  std::string text;
  // Makes 300 characters in 450 bytes, far more than one SDL text event holds. Mixing one-byte and
  // two-byte characters lets a cut fall inside an é, and the strict alternation exposes a single
  // lost or broken character, because all later ones would be out of step.
  for (int i = 0; i < 300; ++i) text += i % 2 ? "é" : "k";  // many events' worth
  seam::TypeText(text);
  PumpSystemEvents();
  const std::vector<int> codes = TakeAllTypedChars();
  // The 44 characters beyond the limit are dropped.
  ASSERT_EQ(codes.size(), 256u);
  for (size_t i = 0; i < codes.size(); ++i)
    ASSERT_EQ(codes[i], i % 2 ? 0xE9 : 'k') << "at " << i;
}

TEST_F(InputTest, SdlRightAndMiddleButtonsBecomeTwoAndThree) {
  struct Case {
    Uint8 sdlButton;
    int expected;
  };
  // SDL numbers the middle button 2 and the right one 3, the reverse of the game's numbers.
  for (const Case c : {Case{SDL_BUTTON_LEFT, 1}, Case{SDL_BUTTON_RIGHT, 2},
                       Case{SDL_BUTTON_MIDDLE, 3}}) {
    PushRawButton(c.sdlButton, true);
    PumpSystemEvents();
    // All three game buttons are checked, so a press that also lands on a wrong button is caught.
    for (int b = 1; b <= 3; ++b) {
      EXPECT_EQ(IsMouseButtonHeld(b), b == c.expected ? 1 : 0)
          << "SDL button " << int(c.sdlButton) << ", game button " << b;
      EXPECT_EQ(TakeMouseHits(b), b == c.expected ? 1 : 0)
          << "SDL button " << int(c.sdlButton) << ", game button " << b;
    }
    // Released before the next round, where this button is expected not to be held.
    PushRawButton(c.sdlButton, false);
    PumpSystemEvents();
    EXPECT_EQ(IsMouseButtonHeld(c.expected), 0);
  }
  // And the seam speaks the game's numbers.
  seam::PushMouseButton(2, true);
  PumpSystemEvents();
  EXPECT_EQ(IsMouseButtonHeld(2), 1);
  EXPECT_EQ(IsMouseButtonHeld(3), 0);
}

TEST_F(InputTest, WheelAccumulatesAndFlippedDevicesCountTheRightWay) {
  // The wheel is a running total that may already have moved, so the checks are relative to this
  // value.
  const int start = GetMouseWheel();
  seam::PushWheel(3);
  seam::PushWheel(-1);
  PumpSystemEvents();
  EXPECT_EQ(GetMouseWheel(), start + 2);
  SDL_Event flipped{};
  flipped.type = SDL_MOUSEWHEEL;
  flipped.wheel.y = 5;
  // A flipped device reports the opposite sign, so 5 counts as -5: start + 2 - 5 = start - 3.
  flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  PushRaw(flipped);
  PumpSystemEvents();
  EXPECT_EQ(GetMouseWheel(), start - 3);
}

TEST_F(InputTest, FocusAndMinimiseSuspendAndCloseRequestsAreLatchedOnce) {
  seam::PushFocus(true);
  PumpSystemEvents();
  EXPECT_EQ(IsAppSuspended(), 0);
  seam::PushFocus(false);
  PumpSystemEvents();
  EXPECT_EQ(IsAppSuspended(), 1);
  seam::PushFocus(true);
  PumpSystemEvents();
  EXPECT_EQ(IsAppSuspended(), 0);
  // Focus is still held at this point, so minimising alone has to suspend.
  PushRawWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  PumpSystemEvents();
  EXPECT_EQ(IsAppSuspended(), 1);
  PushRawWindowEvent(SDL_WINDOWEVENT_RESTORED);
  PumpSystemEvents();
  EXPECT_EQ(IsAppSuspended(), 0);

  // Shows that the focus and minimise events above did not latch a request.
  EXPECT_EQ(TakeCloseRequest(), 0);
  seam::PushCloseRequest();
  PumpSystemEvents();
  EXPECT_EQ(TakeCloseRequest(), 1);
  EXPECT_EQ(TakeCloseRequest(), 0);
  SDL_Event quit{};
  // SDL's own quit event must latch the same request as the seam's.
  quit.type = SDL_QUIT;
  PushRaw(quit);
  PumpSystemEvents();
  EXPECT_EQ(TakeCloseRequest(), 1);
}

TEST_F(InputTest, ClearingForgetsWhatWasAlreadyWaiting) {
  // Nothing is pumped before the clears, so these events are still waiting in the queue. Resetting
  // only the counters would let them turn up afterwards, and D, which has no key-up, would stay
  // held.
  seam::PressKey(KEY_ENTER);
  seam::PushKeyDown('D');
  seam::TypeText("abc");
  seam::PushMouseButton(1, true);
  ClearKeyboardState();
  ClearMouseState();
  EXPECT_EQ(TakeKeyHits(KEY_ENTER), 0);
  EXPECT_EQ(IsKeyHeld('D'), 0);
  EXPECT_EQ(TakeTypedChar(), 0);
  EXPECT_EQ(TakeMouseHits(1), 0);
  EXPECT_EQ(IsMouseButtonHeld(1), 0);
}

TEST_F(InputTest, PointerIsReadInVirtualPointsOfAWindowOfAnotherSize) {
  // Exactly half of 1366x768 in both directions, so the conversions below have round results.
  ASSERT_TRUE(OpenDisplay(683, 384, 0, 60));
  SetVirtualSize(1366, 768);
  // The seam takes virtual points: (300, 150) lies at (150, 75) in the window.
  seam::MoveMouse(300, 150);
  PumpSystemEvents();
  EXPECT_FLOAT_EQ(GetVirtualMouseX(), 300);
  EXPECT_FLOAT_EQ(GetVirtualMouseY(), 150);
  float x = 0, y = 0;
  platform_internal::MousePosition(x, y);
  EXPECT_FLOAT_EQ(x, 150);  // the window is half the virtual size
  EXPECT_FLOAT_EQ(y, 75);
  // A click carries the pointer's position with it.
  PushRawButton(SDL_BUTTON_LEFT, true, 500, 350);
  PumpSystemEvents();
  EXPECT_EQ(TakeMouseHits(1), 1);
  // The raw event was in window coordinates, so (500, 350) doubles to (1000, 700).
  EXPECT_FLOAT_EQ(GetVirtualMouseX(), 1000);
  EXPECT_FLOAT_EQ(GetVirtualMouseY(), 700);
  CloseDisplay();
}

TEST_F(InputTest, APushedClickLandsWhereThePointerIsOrIsAboutToBe) {
  ASSERT_TRUE(OpenDisplay(640, 480, 0, 60));
  // Same size as the window, so virtual and window coordinates agree in every case.
  SetVirtualSize(640, 480);
  struct Case {
    const char* what;
    // May pump events itself, to choose whether the move is already read or still waiting when the
    // click is pushed.
    std::function<void()> before;  // what happens to the pointer before the click
    float x, y;                    // where the click then lands
  };
  // The raw click is only a release, so it moves the pointer without adding a hit to the one
  // expected below.
  const Case cases[] = {
      {"a move still waiting", [] { seam::MoveMouse(40, 30); }, 40, 30},
      {"the last of several moves waiting",
       [] {
         seam::MoveMouse(10, 10);
         seam::MoveMouse(70, 60);
       },
       70, 60},
      {"a move already read", [] { seam::MoveMouse(90, 80); PumpSystemEvents(); }, 90, 80},
      {"a raw click read after a pushed move",
       [] {
         seam::MoveMouse(20, 20);
         PumpSystemEvents();
         PushRawButton(SDL_BUTTON_LEFT, false, 300, 200);
         PumpSystemEvents();
       },
       300, 200},
      {"a full reset after a pushed move",
       [] {
         seam::MoveMouse(120, 110);
         PumpSystemEvents();
         seam::ResetAll();
       },
       0, 0},
  };
  // The cases run in order on one pointer. Each ends somewhere new, so a position left over from
  // the case before would fail.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    // The seam's click takes no position. It has to work one out from the moves pushed or read so
    // far.
    seam::PushMouseButton(1, true);
    seam::PushMouseButton(1, false);
    PumpSystemEvents();
    EXPECT_EQ(TakeMouseHits(1), 1);
    EXPECT_FLOAT_EQ(GetVirtualMouseX(), c.x);
    EXPECT_FLOAT_EQ(GetVirtualMouseY(), c.y);
  }
  CloseDisplay();
}

TEST_F(InputTest, OpeningTheDisplayClearsKeysAndButtons) {
  seam::PushKeyDown(KEY_LALT);
  seam::PushMouseButton(1, true);
  PumpSystemEvents();
  // Proves that the hold was there, so the zero after opening means something.
  EXPECT_EQ(IsKeyHeld(KEY_LALT), 1);
  ASSERT_TRUE(OpenDisplay(320, 240, 0, 60));
  // Neither the key nor the button was ever released; opening the display is what lets go of them.
  EXPECT_EQ(IsKeyHeld(KEY_LALT), 0);
  EXPECT_EQ(TakeKeyHits(KEY_LALT), 0);
  EXPECT_EQ(IsMouseButtonHeld(1), 0);
  CloseDisplay();
}

}  // namespace
