// The mini-game's result screen.
#include "minigame/gnom_summary.h"

#include <cstdint>

#include "app/delta_time.h"
#include "app/draw_state.h"
#include "app/frame_loop.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "datafiles/content_paths.h"
#include "datafiles/text_table.h"
#include "gui/font_cache.h"
#include "gui/gui.h"
#include "gui/records.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/mathx.h"

// Shows a won level's result in stages, each released by the one before: showPer reaching 1 starts
// resPer, and resPer reaching 1 starts infoPer. update() moves these values, and the draw methods
// turn them into positions and alphas. mainloop() has prepare() rewind them and copy the tally,
// then runs frames until "continue" has driven the fade to 1. setup() has to come first, as it
// loads the gui, images, fonts and texts used here.
Ref<TGnomSummary> gnomSummary;

namespace {

// The panel's centre once it is up, and the rows of the statistics.
constexpr float kPanelY = 386;
constexpr float kStatRows[3] = {370, 425, 480};

// Maps progress 0 to 1 onto a quarter sine, quick at first and slowing at the end: 0.5 gives about
// 0.71.
float Sin90(float per) { return static_cast<float>(SinDegrees(90.0 * per)); }

}  // namespace

std::string AccuracyText(int gnomesHit, int allGnomes) {
  // A level won before any gnome showed (no gnomes in it, or the developer's win key)
  // has nothing to divide by.
  if (allGnomes <= 0) return "0%";
  // Multiplying before dividing keeps the per cent: 2 of 3 is 200 / 3 = 66, where 2 / 3 first
  // would give 0. The 64-bit product cannot overflow for int counts.
  return std::to_string(static_cast<int64_t>(gnomesHit) * 100 / allGnomes) + "%";
}

void TGnomSummary::setup() {
  Ref<TTxtFile> table = LoadTxtFile(dataRoot + "txt/#LANG#/gnome.txt");
  txtCollected = GetLine(table, 1);
  txtGnomesHit = GetLine(table, 2);
  txtAllGnomes = GetLine(table, 3);
  txtAccuracy = GetLine(table, 4);
  gui = LoadGui(dataRoot + "gfx/gui/gnomeSummary/#LANG#/summary.gui");
  panel = LoadImageFile(dataRoot + "gfx/gui/gnomeSummary/panel.png", IMAGE_DEFAULT);
  CentreImagePivot(panel);
  font = GetFont(dataRoot + "gfx/fonts/font1.ttf", 28);
  infoFont = GetFont(dataRoot + "gfx/fonts/font1.ttf", 32);
  // Same order as TGnomTally::res, because _drawRes() pairs icon and number by index.
  const char* names[4] = {"wood", "food", "gold", "rock"};
  for (size_t i = 0; i < resImage.size(); ++i)
    resImage[i] = LoadImageFile(dataRoot + "gfx/gui/res_" + names[i] + ".png", IMAGE_DEFAULT);
}

void TGnomSummary::_updateShow() {
  TSlidingPanel::_updateShow();
  if (showPer == 1) dResPer = 1;
}

void TGnomSummary::_updateRes() {
  EaseToward(resPer, dResPer, 0.05f * frameDelta);
  // An exact comparison, so the statistics start only if the easing lands on 1 itself.
  if (resPer == 1) dInfoPer = 1;
  EaseToward(infoPer, dInfoPer, 0.05f * frameDelta);
}

void TGnomSummary::update() {
  FrameHousekeeping(this);
  _updateFade();
  _updateAlpha();
  _updateShow();
  _updateRes();
  _updateGui();
  SlideGui();
}

void TGnomSummary::_drawBack() {
  if (gnomGameScreen) gnomGameScreen->draw();
}

void TGnomSummary::_drawIT(const std::string& text, float x, float y, const Ref<TRGB>& colour, float a) {
  // The shadow goes first, 2 right and 2 down at half alpha, so that the coloured text covers it.
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(0.5f * a);
  DrawTextAt(text, x + 2, y + 2);
  SetDrawColorRGB(colour);
  SetDrawAlpha(a);
  DrawTextAt(text, x, y);
}

void TGnomSummary::_drawPanel() {
  PlainDrawState(alpha);
  DrawImageAt(panel, 512, kPanelY + CountY());

  SetDrawFont(infoFont);
  const float half = static_cast<float>(MeasureTextWidth(txtCollected) / 2);
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(0.5f * alpha);
  DrawTextAt(txtCollected, 512 - half + 2, 202);
  SetDrawColorRGB(textColorGold);
  SetDrawAlpha(alpha);
  DrawTextAt(txtCollected, 512 - half, 200);

  // infoPer leaves 0 only after resPer has reached 1, so s is 100 below: labels end at x = 520 and
  // values start at 540.
  if (infoPer == 0) return;
  const float s = 100 * Sin90(resPer);
  const std::string* labels[3] = {&txtGnomesHit, &txtAllGnomes, &txtAccuracy};
  const std::string values[3] = {std::to_string(gnomesHit), std::to_string(allGnomes), accuracy};
  for (int i = 0; i < 3; ++i) {
    const float w = static_cast<float>(MeasureTextWidth(*labels[i]));
    _drawIT(*labels[i], 420 - w + s, kStatRows[i], textColorGold, infoPer);
    _drawIT(values[i], 640 - s, kStatRows[i], textColorLight, infoPer);
  }
}

void TGnomSummary::_drawRes() {
  // Nothing of the row shows before the panel is up.
  if (resPer == 0) return;
  SetDrawFont(infoFont);
  SetDrawScale(1, 1);
  SetDrawRotation(0);
  SetDrawBlend(BLEND_ALPHA);
  // As s goes from 0 to 100, the icons move from y = 140 to 240 and the numbers from 420 to 320.
  const float s = 100 * Sin90(resPer);
  for (size_t i = 0; i < resImage.size(); ++i) {
    const float x = 295 + 120 * static_cast<float>(i);
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(resPer);
    DrawImageAt(resImage[i], x, 140 + s);
    const std::string v = std::to_string(resValues[i]);
    // Centres the number 40 right of the icon's x: in the first column, a text 30 wide starts at
    // 295 + 40 - 15 = 320.
    const float cx = x + 40 - static_cast<float>(MeasureTextWidth(v) / 2);
    SetDrawColor(0, 0, 0);
    SetDrawAlpha(0.5f * alpha * resPer);
    DrawTextAt(v, cx + 2, 420 - s + 2);
    SetDrawColorRGB(textColorLight);
    SetDrawAlpha(alpha * resPer);
    DrawTextAt(v, cx, 420 - s);
  }
}

// Back to front; the fade comes last so that it also covers the gui.
void TGnomSummary::draw() {
  _drawBack();
  _drawPanel();
  _drawRes();
  _drawGui();
  _drawFade();
}

// Sets values together with their targets, so nothing eases on from an earlier showing.
void TGnomSummary::prepare(const TGnomTally& tally) {
  fade = 0;
  dFade = 0;
  SlideIn();
  alpha = 1;
  dAlpha = 1;
  resPer = dResPer = 0;
  infoPer = dInfoPer = 0;
  gnomesHit = tally.gnomesHit;
  allGnomes = tally.showedGnomes;
  resValues = tally.res;
  accuracy = AccuracyText(gnomesHit, allGnomes);
}

int TGnomSummary::mainloop(const TGnomTally& tally) {
  prepare(tally);
  RunFrameLoop(*this, [this] {
    // Asked every frame, so that a click while the panel still rises is spent, not kept.
    const bool clicked = gui && gui->clickedItem("continue");
    // Only the panel must be up, so the player can leave before the statistics appear. The dFade
    // test makes later clicks do nothing.
    if (clicked && showPer == 1 && dFade == 0) {
      dFade = 1;
      if (globalSnd) globalSnd->hideMusic();
    }
    return dFade == 1 && fade == 1;
  });
  return 0;
}

void ResetGnomSummaryGlobals() { gnomSummary = nullptr; }
