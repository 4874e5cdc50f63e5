// Polled input. Keys are Windows virtual-key codes (Enter 13, Escape 27, left Ctrl 162,
// left Alt 164, right Alt 165, letters 65-90, F1 112 ...); mouse buttons 1 left,
// 2 right, 3 middle.
//
// Events are dispatched once a frame, by PumpSystemEvents at the frame's start, not by every
// query: a key that arrives while a frame sleeps before it is shown must reach the next
// frame's housekeeping first (Alt+Enter switches the display and the screen never sees
// that Enter), not the screen's own key reading right after the present.
#pragma once

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;
constexpr int KEY_LEFT = 37;
constexpr int KEY_UP = 38;
constexpr int KEY_RIGHT = 39;
constexpr int KEY_DOWN = 40;
constexpr int KEY_F1 = 112;
constexpr int KEY_F4 = 115;
constexpr int KEY_LCONTROL = 162;
constexpr int KEY_LALT = 164;
constexpr int KEY_RALT = 165;

// Pending window messages become input and application events. The clears dispatch too:
// what is already waiting belongs to the state being cleared.
void PumpSystemEvents();

// Presses since the last call for that key.
int TakeKeyHits(int key);
int IsKeyHeld(int key);
// The next typed character's code (Backspace 8, Enter 13 and Escape 27 included), 0 when
// none is waiting. The queue holds 256.
int TakeTypedChar();

int TakeMouseHits(int button);
int IsMouseButtonHeld(int button);
// The accumulated wheel position.
int GetMouseWheel();

void ClearKeyboardState();
void ClearMouseState();

// 1 while the window is inactive (focus lost or minimised).
int IsAppSuspended();
// 1 once after the window was asked to close.
int TakeCloseRequest();
