// Input seams: keys, text, the pointer, the wheel, focus and close requests pushed as real
// SDL events, so the game's own key and button mapping reads them.
#include <cmath>
#include <vector>

#include "platform/display.h"
#include "platform/internal.h"
#include "platform/seams.h"
#include "platform/strings.h"

namespace {

Uint32 WindowId() {
  SDL_Window* window = platform_internal::Window();
  return window ? SDL_GetWindowID(window) : 0;
}

void Push(SDL_Event& event) {
  if (!platform_internal::EnsureVideo()) return;
  event.common.timestamp = SDL_GetTicks();
  SDL_PushEvent(&event);
}

void PushKey(int virtualKey, bool down) {
  SDL_Keycode keycode;
  SDL_Scancode scancode;
  if (!platform_internal::SdlKeyFromVirtualKey(virtualKey, keycode, scancode)) return;
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = WindowId();
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = keycode;
  event.key.keysym.scancode = scancode;
  Push(event);
}

// Button events carry the pointer's position: that of the last pointer event still
// waiting in the queue, else the one last read. Asking the queue itself means nothing
// outlives a reset or goes stale when a test pushes raw events.
void PointerInWindow(int& x, int& y) {
  const int waiting =
      SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP);
  if (waiting > 0) {
    std::vector<SDL_Event> events(static_cast<size_t>(waiting));
    const int got = SDL_PeepEvents(events.data(), waiting, SDL_PEEKEVENT, SDL_MOUSEMOTION,
                                   SDL_MOUSEBUTTONUP);
    if (got > 0) {
      const SDL_Event& last = events[static_cast<size_t>(got - 1)];
      x = last.type == SDL_MOUSEMOTION ? last.motion.x : last.button.x;
      y = last.type == SDL_MOUSEMOTION ? last.motion.y : last.button.y;
      return;
    }
  }
  float fx = 0, fy = 0;
  platform_internal::MousePosition(fx, fy);
  x = int(std::lround(fx));
  y = int(std::lround(fy));
}

void PushWindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = WindowId();
  event.window.event = what;
  Push(event);
}

}  // namespace

namespace seam {

void PushKeyDown(int virtualKey) { PushKey(virtualKey, true); }
void PushKeyUp(int virtualKey) { PushKey(virtualKey, false); }

void PressKey(int virtualKey) {
  PushKey(virtualKey, true);
  PushKey(virtualKey, false);
}

void TypeText(const std::string& utf8) {
  // An event holds up to 31 bytes; never split a character between two.
  std::string chunk;
  auto flush = [&] {
    if (chunk.empty()) return;
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = WindowId();
    SDL_strlcpy(event.text.text, chunk.c_str(), sizeof event.text.text);
    Push(event);
    chunk.clear();
  };
  for (int code : DecodeUtf8(utf8)) {
    std::string one;
    AppendUtf8(one, code);
    if (chunk.size() + one.size() >= sizeof(SDL_TextInputEvent::text)) flush();
    chunk += one;
  }
  flush();
}

void MoveMouse(float virtualX, float virtualY) {
  int w = 0, h = 0;
  platform_internal::WindowSize(w, h);
  const float vw = GetVirtualWidth(), vh = GetVirtualHeight();
  const float x = (w > 0 && vw > 0) ? virtualX * float(w) / vw : virtualX;
  const float y = (h > 0 && vh > 0) ? virtualY * float(h) / vh : virtualY;
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = WindowId();
  event.motion.x = int(std::lround(x));
  event.motion.y = int(std::lround(y));
  Push(event);
}

void PushMouseButton(int button, bool down) {
  static constexpr Uint8 kSdlButton[] = {0, SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT,
                                         SDL_BUTTON_MIDDLE};
  if (button < 1 || button > 3) return;
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = WindowId();
  event.button.button = kSdlButton[button];
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  PointerInWindow(event.button.x, event.button.y);
  Push(event);
}

void PushWheel(int steps) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = WindowId();
  event.wheel.y = steps;
  event.wheel.preciseY = float(steps);
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Push(event);
}

void PushFocus(bool gained) {
  PushWindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

void PushCloseRequest() { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }

}  // namespace seam
