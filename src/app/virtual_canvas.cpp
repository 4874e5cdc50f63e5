// The virtual canvas: the virtual screen on the display and the offset of the fitted
// area. The game only uses flags 0, where the virtual screen is the requested size.
#include "app/virtual_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/display.h"
#include "platform/draw.h"

// Places a requested drawing size on the display and converts between virtual points and points of
// the fitted area. SetFitResolution computes the offsets held in fit; the origin, viewport and
// mouse helpers then add or subtract them, so it has to run before they give fitted results. With
// flags 0 the offsets are zero and the helpers pass values straight through, leaving
// canvasOffsetX, which is stored apart from fit, to shift the 1024-point canvas.
int canvasOffsetX = 0;

namespace {

struct FitState {
  float offsetX = 0, offsetY = 0;
  float width = 0, height = 0;
  int flags = 0;
  int borderR = 0, borderG = 0, borderB = 0;
};
FitState fit;

// Without a current display the requested size stands in, so the scale comes out as 1 and both
// offsets as 0.
void DisplaySize(float& w, float& h) {
  auto display = CurrentDisplay();
  w = display ? static_cast<float>(display->width) : fit.width;
  h = display ? static_cast<float>(display->height) : fit.height;
}

}  // namespace

void SetFitResolution(float width, float height, int flags) {
  if (flags != 1) fit.flags = flags;
  fit.width = width;
  fit.height = height;
  if (fit.flags == 0) {
    fit.offsetX = fit.offsetY = 0;
    SetVirtualSize(width, height);
    SetDrawViewport(0, 0, static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
    SetDrawOrigin(0, 0);
    return;
  }
  float dw, dh;
  DisplaySize(dw, dh);
  // The new size and flags are already stored here, but the offsets and the drawing setup keep
  // their previous values.
  if (width <= 0 || height <= 0 || dw <= 0 || dh <= 0) return;
  // The smaller ratio keeps the whole area visible. For 1024 x 768 on 1920 x 1080 it is 1.40625,
  // giving a virtual height of 768 and side margins of about 170.7; with flag 4 it drops to 1,
  // giving 1920 x 1080 and offsets 448 and 156.
  float scale = std::min(dw / width, dh / height);
  if (fit.flags & 4) scale = std::max(1.0f, std::floor(scale));
  const float vw = dw / scale, vh = dh / scale;
  fit.offsetX = (vw - width) / 2;
  fit.offsetY = (vh - height) / 2;
  if (fit.flags & 4) {
    fit.offsetX = std::floor(fit.offsetX);
    fit.offsetY = std::floor(fit.offsetY);
  }
  SetVirtualSize(vw, vh);
  if (fit.flags & 1) {
    // Runs after the new virtual size and offsets are set, because the margins are measured from
    // them.
    ClearFitBorders();
    SetDrawViewport(static_cast<int>(fit.offsetX), static_cast<int>(fit.offsetY),
                    static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
  } else {
    SetDrawViewport(0, 0, static_cast<int>(std::ceil(vw)), static_cast<int>(std::ceil(vh)));
  }
  SetDrawOrigin(fit.offsetX, fit.offsetY);
}

void SetFitOrigin(float x, float y) { SetDrawOrigin(x + fit.offsetX, y + fit.offsetY); }

float FitMouseX() { return GetVirtualMouseX() - fit.offsetX; }
float FitMouseY() { return GetVirtualMouseY() - fit.offsetY; }

void ClearFitBorders() {
  if (fit.flags & 1) {
    // The margins around the fitted area, drawn from the virtual screen's corner.
    int vx, vy, vw, vh;
    // The caller's viewport, origin, colour and alpha are put back afterwards, so a call between
    // other drawing steps leaves those four as they were.
    GetDrawViewport(vx, vy, vw, vh);
    float ox, oy;
    GetDrawOrigin(ox, oy);
    int r, g, b;
    GetDrawColor(r, g, b);
    const float a = GetDrawAlpha();
    SetDrawViewport(0, 0, static_cast<int>(std::ceil(GetVirtualWidth())),
                    static_cast<int>(std::ceil(GetVirtualHeight())));
    SetDrawOrigin(0, 0);
    SetDrawColor(fit.borderR, fit.borderG, fit.borderB);
    SetDrawAlpha(1);
    const float W = GetVirtualWidth(), H = GetVirtualHeight();
    DrawFilledRect(0, 0, W, fit.offsetY);
    DrawFilledRect(0, fit.offsetY + fit.height, W, H - fit.offsetY - fit.height);
    DrawFilledRect(0, 0, fit.offsetX, H);
    DrawFilledRect(fit.offsetX + fit.width, 0, W - fit.offsetX - fit.width, H);
    SetDrawColor(r, g, b);
    SetDrawAlpha(a);
    SetDrawOrigin(ox, oy);
    SetDrawViewport(vx, vy, vw, vh);
  }
  ClearBackBuffer();
}

void SetFitBorderColor(int r, int g, int b) {
  fit.borderR = r;
  fit.borderG = g;
  fit.borderB = b;
}

void RefreshFitResolution(int flags) { SetFitResolution(fit.width, fit.height, flags); }

void GetFitOrigin(float& x, float& y) {
  GetDrawOrigin(x, y);
  x -= fit.offsetX;
  y -= fit.offsetY;
}

void SetFitViewport(int x, int y, int w, int h) {
  SetDrawViewport(x + static_cast<int>(fit.offsetX), y + static_cast<int>(fit.offsetY), w, h);
}

void GetFitViewport(int& x, int& y, int& w, int& h) {
  GetDrawViewport(x, y, w, h);
  x -= static_cast<int>(fit.offsetX);
  y -= static_cast<int>(fit.offsetY);
}

float FitWidth() { return fit.width; }
float FitHeight() { return fit.height; }

void ResetVirtualCanvas() {
  fit = FitState();
  canvasOffsetX = 0;
}
