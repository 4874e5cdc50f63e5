// The virtual canvas: maps the game's virtual screen onto the display and keeps the
// horizontal offset of the 1024-point logical canvas inside it.
#pragma once

// 171 in the wide mode (the canvas in the middle of 1366 points), else 0; set by the
// options screen when it opens the display.
extern int canvasOffsetX;

// Flags 0 (the game's case): the virtual screen is exactly width x height. Other flags
// fit the requested size into the display (1 clears and clips to the fitted area,
// 4 scales by whole steps); a value of 1 keeps the stored flags.
void SetFitResolution(float width, float height, int flags);
// The drawing origin relative to the fitted area.
void SetFitOrigin(float x, float y);
// The pointer in virtual points relative to the fitted area.
float FitMouseX();
float FitMouseY();
// Clears the border area (flag 1), then always the back buffer.
void ClearFitBorders();

void SetFitBorderColor(int r, int g, int b);
// The stored size applied again with new flags.
void RefreshFitResolution(int flags);
void GetFitOrigin(float& x, float& y);
void SetFitViewport(int x, int y, int w, int h);
void GetFitViewport(int& x, int& y, int& w, int& h);
float FitWidth();
float FitHeight();

// Back to the start-up state (for tests).
void ResetVirtualCanvas();
