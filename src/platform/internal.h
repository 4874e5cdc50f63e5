// What the platform's own files share with each other; never included outside
// src/platform/.
#pragma once

#include <SDL.h>

#include <string>

namespace platform_internal {

// --- display.cpp ---------------------------------------------------------------------
// SDL's video and events, started once on first use.
bool EnsureVideo();
// Null before the display is first opened.
SDL_Window* Window();
SDL_Renderer* Renderer();
// The window's size in window coordinates (what mouse events speak).
void WindowSize(int& w, int& h);

// --- input.cpp -----------------------------------------------------------------------
// The pointer in window coordinates, as the last mouse event left it.
void MousePosition(float& x, float& y);
// Called by every opening of the display.
void ResetInputState();
// Everything back to a fresh start, the window's focus and close latches included (tests).
void ResetAllInput();
// Handles one SDL event, for the loops that wait on events elsewhere.
void HandleEvent(const SDL_Event& event);
// The SDL key that gives a virtual-key code (for the input seams); false when none does.
bool SdlKeyFromVirtualKey(int virtualKey, SDL_Keycode& keycode, SDL_Scancode& scancode);

// --- seams_core.cpp (the clock, end-of-program and folder seams) ----------------------
bool VirtualClockOn();
int VirtualClockNow();
// Moves the virtual clock on by the frame step (called once per presented frame).
void AdvanceVirtualClockByFrame();
bool EndProgramCaptured();
// "" unless a test points the common application-data folder elsewhere.
const std::string& CommonAppDataOverride();

// --- audio.cpp -----------------------------------------------------------------------
void ShutdownAudio();

}  // namespace platform_internal
