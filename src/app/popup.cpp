// The yes/no dialog.
#include "app/popup.h"

#include "app/draw_state.h"
#include "app/frame_loop.h"
#include "app/globals.h"
#include "datafiles/content_paths.h"
#include "gui/font_cache.h"
#include "gui/gui.h"
#include "gui/text_layout.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"

namespace {

// The question wraps into lines of at most this many points, centred on x 510.
constexpr int kTextWidth = 340;
// The block's left edge: 340 + 340 / 2 gives the centre at 510.
constexpr int kTextX = 340;

}  // namespace

// Blocks until the panel has slid away again. The text must be in place before CountTextSizes(),
// which measures it; popUp and its font must already be set up.
int AskPopUp(TEkran* caller, const std::string& question) {
  popUp->ekran = caller;
  popUp->text = question;
  popUp->CountTextSizes();
  return popUp->mainloop();
}

void TPopUp::setup() {
  panel = LoadImageFile(dataRoot + "gfx/gui/popup/panel.png", IMAGE_DEFAULT);
  // With the pivot one and a half heights down, drawing at y 768 leaves the raised panel half its
  // height above the canvas's lower edge.
  SetImagePivot(panel, static_cast<float>(GetImageWidth(panel) / 2), 1.5f * GetImageHeight(panel));
  font = GetFont(dataRoot + "gfx/fonts/font1.ttf", 36);
  gui = LoadGui(dataRoot + "gfx/gui/popUp/#LANG#/popUp.gui");
}

void TPopUp::CountTextSizes() {
  SetDrawFont(font);
  SetDrawScale(1, 1);
  SetDrawRotation(0);
  // Laid out off the canvas only to learn the block's height.
  const int h = DrawTextBlock(text, -1000, -1000, kTextWidth, "CENTER", -1, nullptr, 1);
  // Centres the block on y 370: a height of 100 starts it at 320.
  drawY = 370 - h / 2;
}

void TPopUp::update() {
  FrameHousekeeping(this);
  _updateAlpha();
  _updateGui();
  _updateShow();
  // Runs after _updateShow(), so the buttons take the same showPer that CountY() uses for this
  // frame's panel.
  SlideGui();
}

void TPopUp::_drawBack() {
  if (ekran) ekran->draw();
}

void TPopUp::_drawMyText(const std::string& line, float x, float y, int r, int g, int b) {
  // Four black copies, one point off along the diagonals, make an outline; the coloured text must
  // come last to lie on top.
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(1);
  DrawTextAt(line, x - 1, y - 1);
  DrawTextAt(line, x + 1, y - 1);
  DrawTextAt(line, x - 1, y + 1);
  DrawTextAt(line, x + 1, y + 1);
  SetDrawColor(r, g, b);
  DrawTextAt(line, x, y);
}

void TPopUp::_drawPanel() {
  PlainDrawState(alpha);
  const float y = CountY();
  DrawImageAt(panel, 512, 768 + y);
  SetDrawFont(font);
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(alpha * 0.5f);
  DrawTextBlock(text, kTextX + 2, static_cast<int>(drawY + y + 2), kTextWidth, "CENTER", -1, nullptr, 1);
  SetDrawAlpha(alpha);
  SetDrawColor(255, 255, 255);
  DrawTextBlock(text, kTextX, static_cast<int>(drawY + y), kTextWidth, "CENTER", -1, nullptr, 1);
}

void TPopUp::draw() {
  _drawBack();
  _drawPanel();
  _drawGui();
}

void TPopUp::prepare() {
  SlideIn();
  odpowiedz = 1;
  alpha = 0;
  dAlpha = 1;
  // A key press that led to the question must not answer it.
  ClearKeyboardState();
}

// Only starts the slide down; mainloop() returns the answer once the panel is gone.
void TPopUp::goOk() {
  SlideOut();
  dAlpha = 0;
  odpowiedz = 1;
}

void TPopUp::goCancel() {
  SlideOut();
  dAlpha = 0;
  odpowiedz = 0;
}

int TPopUp::mainloop() {
  prepare();
  RunFrameLoop(*this, [this] {
    if ((gui && gui->clickedItem("OK")) || TakeKeyHits(KEY_ENTER) > 0) goOk();
    // Tested after OK, so when both come in one frame the answer is 0.
    if ((gui && gui->clickedItem("CANCEL")) || TakeKeyHits(KEY_ESCAPE) > 0) goCancel();
    return IsSlidOut();
  });
  return odpowiedz;
}
