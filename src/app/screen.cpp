// The screen base, the per-frame housekeeping, the shared end of every frame and the
// pause while the window is inactive.
#include "app/screen.h"

#include "app/delta_time.h"
#include "app/draw_state.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/mouse.h"
#include "app/options.h"
#include "app/popup.h"
#include "app/virtual_canvas.h"
#include "gui/gui.h"
#include "gui/records.h"
#include "platform/core.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"

void TEkran::_drawFade() {
  PlainDrawState(fade);
  SetDrawColor(0, 0, 0);
  // The whole virtual screen in either mode.
  DrawFilledRect(-171, 0, 1366, 768);
  SetDrawColor(255, 255, 255);
}

void TEkran::_drawStripes() {
  EaseToward(stripeA, dStripeA, 0.05f * frameDelta);
  PlainDrawState(stripeA);
  DrawImageAt(stripesImage, static_cast<float>(-canvasOffsetX), 0);
}

void TEkran::_drawGui() {
  if (gui) gui->draw();
}

void TEkran::_updateAlpha() { EaseToward(alpha, dAlpha, aSpeed * frameDelta); }

void TEkran::_updateFade() { EaseToward(fade, dFade, fSpeed * frameDelta); }

void TEkran::_updateGui() {
  if (!gui) return;
  gui->setGuiAlpha(alpha);
  gui->update();
}

void TEkran::_prepareDelta() {
  for (int i = 0; i < 101; ++i) UpdateFrameTime();
}

TEkran* frontScreen = nullptr;

void FrameHousekeeping(TEkran* screen) {
  frontScreen = screen;
  UpdateFrameTime();
  if (mouse) mouse->update();
  if (globalSnd) globalSnd->update();
  // Enter is taken only while Alt is held, so a plain Enter stays for the screen.
  if (IsKeyHeld(KEY_RALT) || IsKeyHeld(KEY_LALT)) {
    if (TakeKeyHits(KEY_ENTER) > 0 && options) options->SwitchScreen();
  }
  if (IsAppSuspended()) PauseWhileSuspended();
  if (TakeCloseRequest()) EndProgram();
  if (IsKeyHeld(KEY_LALT) && TakeKeyHits(KEY_F4) > 0) EndProgram();
}

void PauseWhileSuspended() {
  if (globalSnd) globalSnd->Pause();
  for (;;) {
    ClearBackBuffer();
    UpdateFrameTime();
    SetDrawFont(pauseFont);
    PlainDrawState();
    const int w = MeasureTextWidth(pauseText);
    const int h = MeasureTextHeight(pauseText);
    DrawTextAt(pauseText, static_cast<float>(512 - w / 2), static_cast<float>(384 - h / 2));
    // Paces the loop at 60 Hz with a sleep, so an inactive window does not burn a core.
    PresentBackBuffer(-1);
    if (TakeCloseRequest()) EndProgram();
    if (!IsAppSuspended()) {
      if (globalSnd) globalSnd->UnPause();
      return;
    }
  }
}

int IsOverMainGame(TEkran* screen) {
  if (!screen || !popUp || screen != popUp.get()) return 0;
  if (!options || popUp->ekran != options.get()) return 0;
  if (!mainGameScreen || options->ekran != mainGameScreen) return 0;
  return 1;
}

// On these the game's own background fills the whole width.
static bool DrawsWithoutSideFrames(TEkran* screen) {
  if (!screen) return true;
  if (mainGameScreen && screen == mainGameScreen) return true;
  if (options && screen == options.get() && mainGameScreen && options->ekran == mainGameScreen)
    return true;
  if (levelSummaryScreen && screen == levelSummaryScreen) return true;
  return IsOverMainGame(screen) == 1;
}

static void SaveScreenshotOnRequest() {
  if (!cheatsFlag || !IsKeyHeld(KEY_RALT) || TakeKeyHits('F') <= 0) return;
  // A failed write is not reported: the working folder may well be read-only.
  SavePngFile(GrabBackBuffer(0, 0, 1024, 768), "screenshot.png", 5);
}

void PresentFrame(TEkran* screen, int) {
  PlainDrawState();
  SetFitOrigin(0, 0);
  if (!DrawsWithoutSideFrames(screen)) {
    DrawImageAt(frameLeftImage, static_cast<float>(canvasOffsetX - 171), 0);
    DrawImageAt(frameRightImage, static_cast<float>(canvasOffsetX + 1024), 0);
    if (canvasOffsetX != 0) {
      // The margins darken with the screen's fade.
      SetDrawColor(0, 0, 0);
      SetDrawAlpha(screen->fade);
      DrawFilledRect(0, 0, 171, 768);
      DrawFilledRect(static_cast<float>(canvasOffsetX + 1024), 0, 171, 768);
      SetDrawColor(255, 255, 255);
      SetDrawAlpha(1);
    }
  }
  SetFitOrigin(static_cast<float>(canvasOffsetX), 0);
  if (mouse) mouse->draw();
  // Grabbed before the frame is shown: afterwards the back buffer holds nothing useful.
  SaveScreenshotOnRequest();
  PresentBackBuffer(-1);
  ClearFitBorders();
}
