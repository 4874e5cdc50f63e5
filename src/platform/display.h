// The display: one window and one renderer for the whole run, a virtual screen of fixed
// size stretched to the window or the full-screen desktop, frame pacing at 60 Hz.
#pragma once

#include <string>

#include "platform/object.h"

// An open display. Opening again changes the mode of the same window; pictures and fonts
// survive.
class TGraphics {
 public:
  int width = 0, height = 0, depth = 0, hz = 60;
};

// depth 0 opens a window of width x height, 32 the full screen (the desktop's own mode).
// Every opening resets the drawing state and the input state. Null when it fails.
Ref<TGraphics> OpenDisplay(int width, int height, int depth, int hz, int flags = 0);
Ref<TGraphics> CurrentDisplay();
// The renderer's own name ("software", "opengl" ...); "" while no display is open.
std::string GetRendererName();
// Closes the display (at the end of the program, and between tests).
void CloseDisplay();

// The virtual screen: width x height points mapped onto the whole display.
void SetVirtualSize(float width, float height);
float GetVirtualWidth();
float GetVirtualHeight();
// The pointer in virtual points.
float GetVirtualMouseX();
float GetVirtualMouseY();

// Shows the frame and waits for the next one: 60 Hz, a 16.67 ms step with the remainder
// carried, a sleep (never a busy wait), and vertical sync in full screen.
void PresentBackBuffer(int sync = -1);

int GetDesktopWidth();
int GetDesktopHeight();
void ShowSystemPointer();
void HideSystemPointer();

// The window's icon from a picture file; false when it cannot be read.
bool SetWindowIconFromFile(const std::string& path);
