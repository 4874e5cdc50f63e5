// Polled input: SDL events turned into key and button counters, held states, the typed
// character queue, the wheel and the window's focus, keyed by Windows virtual-key codes.
#include "platform/input.h"

#include <array>
#include <deque>

#include "platform/internal.h"
#include "platform/strings.h"

namespace {

// Virtual-key codes index the arrays directly; the largest one VirtualKeyOf gives is 165.
constexpr int kKeyCount = 256;
constexpr int kButtonCount = 4;  // 1 left, 2 right, 3 middle
constexpr size_t kTypedCharLimit = 256;

// Hits count presses until they are taken, while held follows the current state, so a quick press
// and release between two frames still shows up as a hit.
struct InputState {
  std::array<int, kKeyCount> keyHits{};
  std::array<bool, kKeyCount> keyHeld{};
  std::deque<int> typed;
  std::array<int, kButtonCount> buttonHits{};
  std::array<bool, kButtonCount> buttonHeld{};
  // A running total: the clears leave it alone, and only ResetAllInput puts it back to zero.
  int wheel = 0;
  bool suspended = false;
  bool closeRequested = false;
  float mouseX = 0, mouseY = 0;
};

InputState input;

// Keys whose virtual code follows the key's position, not the layout: modifiers and arrows.
struct ScancodeKey {
  SDL_Scancode scancode;
  int virtualKey;
};
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_LCTRL, 162}, {SDL_SCANCODE_RCTRL, 163}, {SDL_SCANCODE_LSHIFT, 160},
    {SDL_SCANCODE_RSHIFT, 161}, {SDL_SCANCODE_LALT, 164},  {SDL_SCANCODE_RALT, 165},
    {SDL_SCANCODE_LEFT, 37},    {SDL_SCANCODE_UP, 38},     {SDL_SCANCODE_RIGHT, 39},
    {SDL_SCANCODE_DOWN, 40},
};

// Keys read from the layout's keycode. The first entry of a code is the one tests push.
struct KeycodeKey {
  SDL_Keycode keycode;
  SDL_Scancode scancode;
  int virtualKey;
};
constexpr KeycodeKey kKeycodeKeys[] = {
    {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},     {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},     {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
    {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8}, {SDLK_TAB, SDL_SCANCODE_TAB, 9},
    {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},     {SDLK_INSERT, SDL_SCANCODE_INSERT, 45},
    {SDLK_HOME, SDL_SCANCODE_HOME, 36},         {SDLK_END, SDL_SCANCODE_END, 35},
    {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},     {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
};

// SDL orders the digit scancodes 1 to 9 and then 0, so zero needs its own case; digit 3 is
// SDL_SCANCODE_1 + 2.
SDL_Scancode DigitScancode(int digit) {
  return digit == 0 ? SDL_SCANCODE_0 : SDL_Scancode(SDL_SCANCODE_1 + digit - 1);
}

// Tries position-bound keys, then the layout's keycode, then the key's place. On a French keyboard
// the key in the Q position types "a" and gives 65, while the unshifted 1 key types "&", matches
// no keycode and gives 49 by its place. Returns 0 for a key with no code.
int VirtualKeyOf(const SDL_Keysym& key) {
  for (const auto& k : kScancodeKeys)
    if (k.scancode == key.scancode) return k.virtualKey;
  const SDL_Keycode sym = key.sym;
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return 112 + (sym - SDLK_F1);
  for (const auto& k : kKeycodeKeys)
    if (k.keycode == sym) return k.virtualKey;
  // Layouts whose letter or digit keys type other characters (Cyrillic, the French digit
  // row) still give the Latin code of the key's place, as Windows does.
  const SDL_Scancode sc = key.scancode;
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc == SDL_SCANCODE_0) return '0';
  return 0;
}

// The character a key-down adds to the typed queue: text input never carries these.
int ControlCharOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: return 0;
  }
}

// SDL's right and middle buttons are 3 and 2; the game's are 2 and 3.
int ButtonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

// When the queue is full the new character is dropped and the older ones keep their order.
void QueueChar(int code) {
  if (input.typed.size() < kTypedCharLimit) input.typed.push_back(code);
}

// Touches only the keyboard: focus, close request and mouse state stay.
void ClearKeys() {
  input.keyHits.fill(0);
  input.keyHeld.fill(false);
  input.typed.clear();
}

// The wheel total and the pointer position survive this.
void ClearButtons() {
  input.buttonHits.fill(0);
  input.buttonHeld.fill(false);
}

// The queries behind TakeKeyHits, IsKeyHeld and their mouse twins; index 0 is never set.
template <size_t N>
int TakeCount(std::array<int, N>& counts, int index) {
  if (index < 1 || index >= int(N)) return 0;
  const int count = counts[size_t(index)];
  counts[size_t(index)] = 0;
  return count;
}

template <size_t N>
int ReadHeld(const std::array<bool, N>& held, int index) {
  // The range tests come first, so the array is never read with a bad index.
  return index >= 1 && index < int(N) && held[size_t(index)] ? 1 : 0;
}

void HandleWindowEvent(const SDL_WindowEvent& w) {
  switch (w.event) {
    // Only the held keys are released; presses already counted and characters already typed can
    // still be taken.
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input.suspended = true;
      // The key-ups that happen elsewhere never reach us.
      input.keyHeld.fill(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      input.suspended = true;
      break;
    // Either event ends the suspension, whichever of focus loss or minimising began it.
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      input.suspended = false;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      input.closeRequested = true;
      break;
    default:
      break;
  }
}

}  // namespace

namespace platform_internal {

// The one place where SDL events change the input state, used by PumpSystemEvents and by loops
// that wait on events themselves.
void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      const int key = VirtualKeyOf(event.key.keysym);
      // Auto-repeat adds no hits, but the control character below is queued on repeats too:
      // holding Backspace gives one hit and a stream of 8s.
      if (!event.key.repeat && key != 0) {
        ++input.keyHits[key];
        input.keyHeld[key] = true;
      }
      if (const int c = ControlCharOf(event.key.keysym.sym)) QueueChar(c);
      break;
    }
    case SDL_KEYUP:
      if (const int key = VirtualKeyOf(event.key.keysym)) input.keyHeld[key] = false;
      break;
    case SDL_TEXTINPUT:
      // One event may carry several characters; they are queued one by one in order.
      for (int code : DecodeUtf8(event.text.text)) QueueChar(code);
      break;
    case SDL_MOUSEMOTION:
      input.mouseX = float(event.motion.x);
      input.mouseY = float(event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // The position is taken even for buttons we do not count, before the early exit.
      input.mouseX = float(event.button.x);
      input.mouseY = float(event.button.y);
      const int button = ButtonOf(event.button.button);
      if (button == 0) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (down) ++input.buttonHits[button];
      input.buttonHeld[button] = down;
      break;
    }
    case SDL_MOUSEWHEEL:
      // With flipped ("natural") scrolling SDL reports the opposite sign, so it is turned back to
      // keep one direction for the total.
      input.wheel += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                     : event.wheel.y;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_QUIT:
      input.closeRequested = true;
      break;
    default:
      break;
  }
}

void MousePosition(float& x, float& y) {
  x = input.mouseX;
  y = input.mouseY;
}

// Leaves the wheel, pointer position, focus and close request as they are, unlike ResetAllInput.
void ResetInputState() {
  ClearKeys();
  ClearButtons();
}

void ResetAllInput() {
  input = InputState{};
}

// The reverse of VirtualKeyOf, giving a keycode and scancode that lead back to the same virtual
// key. The outputs are untouched when it returns false.
bool SdlKeyFromVirtualKey(int virtualKey, SDL_Keycode& keycode, SDL_Scancode& scancode) {
  for (const auto& k : kScancodeKeys) {
    if (k.virtualKey == virtualKey) {
      scancode = k.scancode;
      keycode = SDL_SCANCODE_TO_KEYCODE(k.scancode);
      return true;
    }
  }
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    keycode = SDLK_a + (virtualKey - 'A');
    scancode = SDL_Scancode(SDL_SCANCODE_A + (virtualKey - 'A'));
    return true;
  }
  if (virtualKey >= '0' && virtualKey <= '9') {
    keycode = SDLK_0 + (virtualKey - '0');
    scancode = DigitScancode(virtualKey - '0');
    return true;
  }
  if (virtualKey >= 112 && virtualKey <= 123) {
    keycode = SDLK_F1 + (virtualKey - 112);
    scancode = SDL_Scancode(SDL_SCANCODE_F1 + (virtualKey - 112));
    return true;
  }
  // The first match wins, so 13 gives the main Enter key and not the keypad's.
  for (const auto& k : kKeycodeKeys) {
    if (k.virtualKey == virtualKey) {
      keycode = k.keycode;
      scancode = k.scancode;
      return true;
    }
  }
  return false;
}

}  // namespace platform_internal

void PumpSystemEvents() {
  // Nothing can have arrived before SDL's events were started.
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  // Without text input SDL sends no SDL_TEXTINPUT events, and the typed queue would get only
  // control characters. Checked on every pump, so it starts again if something stopped it.
  if (SDL_WasInit(SDL_INIT_VIDEO) && !SDL_IsTextInputActive()) SDL_StartTextInput();
  SDL_Event event;
  while (SDL_PollEvent(&event)) platform_internal::HandleEvent(event);
}

int TakeKeyHits(int key) { return TakeCount(input.keyHits, key); }
int IsKeyHeld(int key) { return ReadHeld(input.keyHeld, key); }

// Characters come out in the order typed, one a call, so a reader loops until it gets 0.
int TakeTypedChar() {
  if (input.typed.empty()) return 0;
  const int code = input.typed.front();
  input.typed.pop_front();
  return code;
}

int TakeMouseHits(int button) { return TakeCount(input.buttonHits, button); }
int IsMouseButtonHeld(int button) { return ReadHeld(input.buttonHeld, button); }

// Unlike the hit counters, reading does not reset it; a caller wanting movement compares two
// readings.
int GetMouseWheel() {
  return input.wheel;
}

// What is already waiting belongs to the state being cleared.
void ClearKeyboardState() {
  PumpSystemEvents();
  ClearKeys();
}

void ClearMouseState() {
  PumpSystemEvents();
  ClearButtons();
}

int IsAppSuspended() {
  return input.suspended ? 1 : 0;
}

// Closing the window and SDL_QUIT set the same flag, so several requests before a call count as
// one.
int TakeCloseRequest() {
  const bool requested = input.closeRequested;
  input.closeRequested = false;
  return requested ? 1 : 0;
}
