// The mode choice and the resume-or-new dialog.
#include "menus/mode_select.h"

#include "app/draw_state.h"
#include "app/frame_loop.h"
#include "app/popup.h"
#include "datafiles/content_paths.h"
#include "datafiles/text_table.h"
#include "gui/font_cache.h"
#include "gui/gui.h"
#include "gui/text_layout.h"
#include "menus/main_menu.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "profiles/profile.h"

// Runs two modal dialogs, each a panel that slides over the screen behind it. A dialog's mainloop
// resets the curtain, slides the panel in and runs its own frame loop until the panel has slid out
// or the curtain has closed, then returns gdzie, the answer its go methods stored. Resume-or-new
// can open the mode choice from inside its own loop, so the loops nest, and the drawing nests with
// them: menu, first panel, second panel.
Ref<TModeSelect> modeSelect;
Ref<TContinueQuest> continueQuest;

namespace {

// Both dialogs share one panel; its top edge stands at y 168 when it is up.
Ref<TImage> LoadPanel() {
  Ref<TImage> panel = LoadImageFile(dataRoot + "gfx/gui/continueQuest/panel.png", IMAGE_DEFAULT);
  // The pivot lies 600 below the top, so drawing at 768 puts the top edge at 768 - 600 = 168;
  // CountY shifts it from there.
  SetImagePivot(panel, static_cast<float>(GetImageWidth(panel) / 2), 600);
  return panel;
}

void DrawPanelAt(const Ref<TImage>& panel, float y) {
  PlainDrawState();
  DrawImageAt(panel, 512, 768 + y);
}

// The shadow goes first so that the text covers it. Colour and alpha are shared draw state and are
// left white and opaque; the caller picks the font beforehand.
void DrawShadowed(const std::string& text, float x, float y, int r, int g, int b) {
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(0.5f);
  DrawTextAt(text, x + 2, y + 2);
  SetDrawAlpha(1);
  SetDrawColor(r, g, b);
  DrawTextAt(text, x, y);
  SetDrawColor(255, 255, 255);
}

// The left edge of a text centred on x 512 in the current font.
float Centred(const std::string& text) { return static_cast<float>(512 - MeasureTextWidth(text) / 2); }

int Clicked(const Ref<TGui>& gui, const char* name) { return gui ? gui->clickedItem(name) : 0; }

// Both values are needed: a curtain at 1 but bound for 0 is opening, and one bound for 1 but not
// yet there is still closing. Neither ends a dialog.
bool Faded(const TEkran& screen) { return screen.fade == 1 && screen.dFade == 1; }

// Both dialogs step the same way each frame: the shared housekeeping, the slide, the
// buttons, the curtain, and the layout following the panel.
void UpdateDialog(TSlidingPanel& dialog) {
  FrameHousekeeping(&dialog);
  dialog._updateShow();
  dialog._updateGui();
  dialog._updateFade();
  dialog.SlideGui();
}

}  // namespace

// --- The mode choice -------------------------------------------------------------------

void TModeSelect::setup() {
  Ref<TTxtFile> texts = LoadTxtFile(dataRoot + "txt/#LANG#/modeSelect.txt");
  txtInfo = GetLine(texts, 3);
  txtTimedInfo = GetLine(texts, 4);
  txtRelaxedInfo = GetLine(texts, 5);
  txtTitle = GetLine(texts, 6);
  font2 = GetFont(dataRoot + "gfx/fonts/font1.ttf", 32);
  smallFont = GetFont(dataRoot + "gfx/fonts/font1.ttf", 20);
  panel = LoadPanel();
  gui = LoadGui(dataRoot + "gfx/gui/modeSelect/#LANG#/modeSelect.gui");
}

void TModeSelect::update() { UpdateDialog(*this); }

void TModeSelect::_drawMyText(const std::string& text, float x, float y, int r, int g, int b) {
  DrawShadowed(text, x, y, r, g, b);
}

void TModeSelect::_drawBack() {
  // When the resume dialog is the caller, its draw paints the menu and its own panel first, so
  // this panel lands on top of both.
  if (ekran) ekran->draw();
  DrawPanelAt(panel, CountY());
}

void TModeSelect::_drawInfo() {
  const float c = CountY();
  SetDrawFont(font2);
  // Centred measures in the font set last, so SetDrawFont has to come before the lines laid out
  // with it.
  _drawMyText(txtTitle, Centred(txtTitle), 182 + c, 255, 255, 255);
  _drawMyText(txtInfo, Centred(txtInfo), 245 + c, 255, 255, 255);
  SetDrawFont(smallFont);
  _drawMyText(txtTimedInfo, Centred(txtTimedInfo), 375 + c, 255, 255, 255);
  _drawMyText(txtRelaxedInfo, Centred(txtRelaxedInfo), 485 + c, 255, 255, 255);
}

void TModeSelect::draw() {
  _drawBack();
  _drawInfo();
  _drawGui();
  _drawFade();
}

void TModeSelect::prepare() {
  fade = 0;
  dFade = 0;
  SlideIn();
}

void TModeSelect::goTimed() {
  // The answer is stored at once, but the loop returns it when the panel has slid out.
  gdzie = 1;
  SlideOut();
}

void TModeSelect::goRelaxed() {
  gdzie = 0;
  SlideOut();
}

int TModeSelect::mainloop(TEkran* caller) {
  // The pointer is borrowed: the caller has to stay alive while this loop draws it.
  ekran = caller;
  prepare();
  RunFrameLoop(*this, [this] {
    if (Clicked(gui, "timed")) goTimed();
    if (Clicked(gui, "relaxed")) goRelaxed();
    // There is no way back from the choice; a press of Escape here is spent here, so it
    // does not close the dialog underneath once the choice is made.
    TakeKeyHits(KEY_ESCAPE);
    return Faded(*this) || IsSlidOut();
  });
  return gdzie;
}

// --- Resume or start anew --------------------------------------------------------------

void TContinueQuest::setup() {
  Ref<TTxtFile> texts = LoadTxtFile(dataRoot + "txt/#LANG#/resume.txt");
  txtTitle = GetLine(texts, 4);
  txtInfo = GetLine(texts, 5);
  font2 = GetFont(dataRoot + "gfx/fonts/font1.ttf", 32);
  panel = LoadPanel();
  gui = LoadGui(dataRoot + "gfx/gui/continueQuest/#LANG#/continueQuest.gui");
}

void TContinueQuest::update() { UpdateDialog(*this); }

void TContinueQuest::_drawMyText(const std::string& text, float x, float y, int r, int g, int b) {
  DrawShadowed(text, x, y, r, g, b);
}

void TContinueQuest::_drawBack() {
  if (mainMenu) mainMenu->draw();
  DrawPanelAt(panel, CountY());
}

void TContinueQuest::_drawInfo() {
  SetDrawFont(font2);
  _drawMyText(txtTitle, Centred(txtTitle), 182 + CountY(), 255, 255, 255);
}

void TContinueQuest::draw() {
  _drawBack();
  _drawInfo();
  _drawGui();
  _drawFade();
}

void TContinueQuest::prepare() {
  fade = 0;
  dFade = 0;
  SlideIn();
}

void TContinueQuest::goNew() {
  const std::string question = mainMenu ? mainMenu->txtAreYouSureYouWantToRestart : "";
  // An answer other than 1 leaves the dialog up with nothing changed.
  if (AskPopUp(this, question) != 1) return;
  // The mode choice runs to its end here, so the profile has its mode before the curtain starts to
  // close. Without that dialog the play is timed.
  const int timed = modeSelect ? modeSelect->mainloop(this) : 1;
  if (currentProfile) currentProfile->timed = timed;
  dFade = 1;
  gdzie = "NEW";
}

void TContinueQuest::goResume() {
  // Leaves through the curtain, where goMenu slides the panel away; mainloop accepts either end.
  dFade = 1;
  gdzie = "CONTINUE";
}

void TContinueQuest::goMenu() {
  SlideOut();
  gdzie = "";
}

std::string TContinueQuest::mainloop() {
  prepare();
  RunFrameLoop(*this, [this] {
    if (Clicked(gui, "NEW")) goNew();
    if (Clicked(gui, "RESUME")) goResume();
    if (Clicked(gui, "MENU") || TakeKeyHits(KEY_ESCAPE) > 0) goMenu();
    return Faded(*this) || IsSlidOut();
  });
  return gdzie;
}
