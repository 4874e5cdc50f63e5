// The loading screen and the fixed order of the game's one-time set-up.
#include "app/loading_screen.h"

#include "app/delta_time.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/mouse.h"
#include "app/options.h"
#include "app/popup.h"
#include "datafiles/content_paths.h"
#include "datafiles/text_table.h"
#include "gui/font_cache.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"

void TLoadingScreen::Setup() {
  pauseText = GetLine(LoadTxtFile(dataRoot + "txt/#LANG#/game.txt"), 1);
  pauseFont = GetFont(dataRoot + "gfx/fonts/font1.ttf", 72);
  background = LoadImageFile(dataRoot + "gfx/gui/loading/back.jpg", IMAGE_DEFAULT);
  bar0 = LoadImageFile(dataRoot + "gfx/gui/loading/bar1.png", IMAGE_DEFAULT);
  img = LoadImageFile(dataRoot + "gfx/gui/loading/bar0.png", IMAGE_DEFAULT);
  nakladka = LoadImageFile(dataRoot + "gfx/gui/loading/barCover.png", IMAGE_DEFAULT);
  logo = LoadImageFile(dataRoot + "gfx/gui/mainMenu/" + langCode + "/logo.png", IMAGE_DEFAULT);
  maxProgress = 40;
  p = 0;
  fSpeed = 0.05f;
}

void TLoadingScreen::draw() {
  ClearBackBuffer();
  draw2(1);
  PresentFrame(this, 0);
  ++p;
}

void TLoadingScreen::FreeMe() {
  background = nullptr;
  bar0 = nullptr;
  img = nullptr;
  logo = nullptr;
}

void TLoadingScreen::drawProgress(float a) {
  float f = maxProgress > 0 ? static_cast<float>(p) / maxProgress : 1.0f;
  if (f > 1) f = 1;
  SetDrawAlpha(a);
  const float w = GetImageWidth(img) * f;
  const float h = static_cast<float>(GetImageHeight(img));
  DrawImagePart(img, static_cast<float>(512 - GetImageWidth(bar0) / 2), 691, w, h, 0, 0, w, h, 0, 0);
}

void TLoadingScreen::draw2(float a) {
  SetDrawAlpha(a);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawRotation(0);
  SetDrawScale(1, 1);
  SetDrawColor(255, 255, 255);
  DrawImageAt(background, 0, 0);
  DrawImageAt(logo, static_cast<float>(512 - GetImageWidth(logo) / 2), 0);
  DrawImageAt(bar0, static_cast<float>(512 - GetImageWidth(bar0) / 2), 691);
  drawProgress(a);
  DrawImageAt(nakladka, static_cast<float>(512 - GetImageWidth(nakladka) / 2), 678);
}

void TLoadingScreen::simpleDraw() {
  ClearBackBuffer();
  draw2(1);
}

namespace {

// The system pointer shows only when the game does not draw its own.
void PointerFollowsCursorSetting() {
  if (mouse && mouse->isCustom == 1) HideSystemPointer();
  else ShowSystemPointer();
}

// The loading picture under the curtain until the curtain reaches its target.
void FadeLoadingPicture(TLoadingScreen& screen, float from, float to) {
  if (globalSnd) globalSnd->stopMusic();
  PointerFollowsCursorSetting();
  screen.fade = from;
  screen.dFade = to;
  while (screen.fade != to) {
    ClearBackBuffer();
    UpdateFrameTime();
    screen._updateFade();
    screen.draw2(1);
    screen._drawFade();
    PresentFrame(&screen, 0);
  }
}

}  // namespace

void TLoadingScreen::fadeMeUp() { FadeLoadingPicture(*this, 1, 0); }

void TLoadingScreen::fadeMeDown() {
  // The main menu is prepared here (drawn once, its music started, its fade cleared)
  // once the main menu is part of the game.
  FadeLoadingPicture(*this, 0, 1);
}

// Every row keeps its frames; the set-up of a screen or table that is not yet part of
// the game joins its row when it lands, so the bar and the order stay as they are.
void TLoadingScreen::Mainloop() {
  fadeMeUp();
  draw();
  draw();
  globalSnd->setup();
  draw();
  draw();  // the main menu's set-up
  draw();  // the story screen's set-up
  draw();  // the chip table
  globalSnd->_setupExactMusic(1);
  draw();
  draw();  // the tutorial tips
  draw();  // the map's set-up
  draw();  // the board's tile pictures
  if (mouse) {
    mouse->cur = LoadImageFile(dataRoot + "gfx/cursor.png", IMAGE_DEFAULT);
    SetImagePivot(mouse->cur, 2, 2);
  }
  draw();
  draw();  // the mode choice's set-up
  draw();  // the falling leaves' frame
  draw();  // the game screen's set-up
  options->Setup();
  draw();
  draw();  // the mini-game's set-up
  draw();  // the power-up table
  globalSnd->_setupExactMusic(2);
  draw();
  draw();  // the profile screen's set-up
  draw();  // the mini-game's pictures
  draw();  // the mini-game result screen's set-up
  globalSnd->_setupExactMusic(7);
  draw();
  draw();  // the research shop's set-up
  draw();  // the name entry's set-up
  popUp->setup();
  draw();
  draw();  // the credits' set-up
  draw();  // the firework pictures
  globalSnd->_setupExactMusic(3);
  draw();
  globalSnd->_setupAmbients();
  draw();
  draw();
  draw();  // the bomb pictures
  draw();  // the level-lost screen's set-up, two frames
  draw();
  draw();  // the level-won screen's set-up, two frames
  draw();
  globalSnd->_setupExactMusic(4);
  draw();
  draw();  // the caption pictures
  draw();  // the resume-or-new dialog's set-up
  draw();  // the story text font
  draw();  // the particle pictures
  globalSnd->_setupExactMusic(5);
  for (int i = 0; i < 5; ++i) draw();
  globalSnd->_setupExactMusic(6);
  draw();
  draw();  // the profile list read again, a current profile made sure of, saved levels read
  _prepareDelta();
  fadeMeDown();
  FreeMe();
}
