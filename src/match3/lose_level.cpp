// The level-lost screen.
#include "match3/lose_level.h"

#include "app/draw_state.h"
#include "app/frame_loop.h"
#include "app/globals.h"
#include "datafiles/content_paths.h"
#include "datafiles/text_table.h"
#include "gui/font_cache.h"
#include "gui/gui.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"

// Runs the lost-level panel as a frame loop nested inside the game's own frame. mainloop() resets
// the state through prepare(), then steps and draws until a button's fade has completed, and
// returns the answer that goMainMenu() or goReplay() left in gdzie. setup() loads the text, font
// and pictures that drawing uses, so it has to run first.
Ref<TLoseLevel> loseLevel;

void TLoseLevel::setup() {
  txtLose = GetLine(LoadTxtFile(dataRoot + "txt/#LANG#/lose.txt"), 3);
  gui = LoadGui(dataRoot + "gfx/gui/loseLevel/" + langCode + "/lose.gui");
  panel = LoadImageFile(dataRoot + "gfx/gui/loseLevel/panel.png");
  SetImagePivot(panel, static_cast<float>(GetImageWidth(panel) / 2), static_cast<float>(GetImageHeight(panel) / 2));
  font = GetFont(dataRoot + "gfx/fonts/font1.ttf", 72);
}

void TLoseLevel::_prepareSelf() {
  alpha = dAlpha = 1;
  fade = dFade = 0;
  SlideIn();
  // The overlay fades in again on every loss.
  stripeA = 0;
  dStripeA = 1;
  gdzie.clear();
}

void TLoseLevel::prepare() {
  _prepareSelf();
  _prepareDelta();
}

void TLoseLevel::goMainMenu() {
  dFade = 1;
  gdzie = "MAIN-MENU";
}

void TLoseLevel::goReplay() {
  dFade = 1;
  gdzie = "RESTART";
}

void TLoseLevel::update() {
  FrameHousekeeping(this);
  _updateFade();
  _updateShow();
  SlideGui();
  _updateGui();
}

void TLoseLevel::_drawBack() {
  // The test against this keeps draw() from calling itself without end when this screen is itself
  // the main one.
  if (mainGameScreen && mainGameScreen != this) mainGameScreen->draw();
}

void TLoseLevel::_drawPanel() {
  PlainDrawState(alpha);
  const float y = CountY();
  DrawImageAt(panel, 512, 380 + y);
  SetDrawFont(font);
  DrawTextAt(txtLose, static_cast<float>(512 - MeasureTextWidth(txtLose) / 2), 270 + y);
}

void TLoseLevel::draw() {
  _drawBack();
  _drawStripes();
  _drawPanel();
  _drawGui();
  _drawFade();
}

std::string TLoseLevel::mainloop() {
  prepare();
  RunFrameLoop(*this, [this] {
    if (gui && gui->clickedItem("main")) goMainMenu();
    if (gui && gui->clickedItem("replay")) goReplay();
    // A button sets only the target dFade, so the loop runs on after the click until fade, which
    // starts at 0, has also reached 1.
    return fade == 1 && dFade == 1;
  });
  return gdzie;
}

void ResetLoseLevelGlobals() { loseLevel = nullptr; }
