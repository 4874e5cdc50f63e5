// The name entry dialog.
#include "profiles/enter_text.h"

#include "app/delta_time.h"
#include "app/frame_loop.h"
#include "app/globals.h"
#include "datafiles/content_paths.h"
#include "datafiles/text_table.h"
#include "gui/font_cache.h"
#include "gui/gui.h"
#include "platform/clock.h"
#include "platform/core.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/strings.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"

Ref<TEnterText> enterText;

void ResetEnterText() { enterText = nullptr; }

namespace {

constexpr int kMaxLength = 15;
// The characters a name may not hold, in the order of the list.
constexpr int kForbidden[] = {34, 42, 47, 123, 33, 63, 125, 64, 60, 40, 35, 62, 41, 36, 46,
                              91, 37, 44, 93, 94, 58, 43, 38, 59, 45, 92, 39, 61, 32};

void ShowElement(const Ref<TGui>& gui, const std::string& name, bool shown) {
  if (!gui) return;
  if (Ref<TGuiObject> element = gui->GetObject(name)) element->SetState(shown, shown);
}

}  // namespace

void TEnterText::setup() {
  Ref<TTxtFile> texts = LoadTxtFile(dataRoot + "txt/#LANG#/profileManager.txt");
  txtEnt = GetLine(texts, 7);
  txtAlready = GetLine(texts, 8);
  gui = LoadGui(dataRoot + "gfx/gui/enterText/#LANG#/enterText.gui");
  font = GetFont(dataRoot + "gfx/fonts/font1.ttf", 42);
  font2 = GetFont(dataRoot + "gfx/fonts/font1.ttf", 36);
  panel = LoadImageFile(dataRoot + "gfx/gui/enterText/panel.png", IMAGE_DEFAULT);
  CentreImagePivot(panel);
  forbiddenChars->Clear();
  for (int code : kForbidden) {
    auto c = NewInstance<TForbiddenChar>();
    c->txt = CharToString(code);
    forbiddenChars->AddLast(c);
  }
}

int TEnterText::IsAllowedChar(int code) {
  // Control characters would break the profile file's lines.
  if (code < 32 || code == 127) return 0;
  const std::string text = CharToString(code);
  for (const Ref<TForbiddenChar>& c : *forbiddenChars)
    if (c->txt == text) return 0;
  return 1;
}

void TEnterText::prepare(TEkran* caller, const std::string& initial) {
  ekran = caller;
  entry = initial;
  txtStart = txtEnt;
  alpha = 0;
  dAlpha = 1;
  dFade = 0;
  exists = 0;
  ShowElement(gui, "cancel", true);
  // Nothing typed before the dialog opened is taken.
  ClearKeyboardState();
}

std::string TEnterText::mainloop(TEkran* caller, const std::string& initial, const std::string&, int) {
  prepare(caller, initial);
  RunFrameLoop(*this, [this] {
    _controlGUI();
    _controlKeyboard();
    return alpha == 0 && dAlpha == 0;
  });
  ClearKeyboardState();
  ClearMouseState();
  return entry;
}

void TEnterText::update() {
  FrameHousekeeping(this);
  _updateAlpha();
  _updateFade();
  _updateGui();
  _updateEntry();
}

void TEnterText::_updateEntry() {
  const int now = GetMillisecondClock();
  if (now > time) {
    time = now + 500;
    switch_ = switch_ ? 0 : 1;
  }
  ShowElement(gui, "cancel", true);
  checkEntry1();
}

void TEnterText::checkEntry1() {
  exists = checkEntry() ? 0 : 1;
  if (exists) ShowElement(gui, "ok", false);
  else ShowElement(gui, "ok", !entry.empty());
}

int TEnterText::checkEntry() {
  if (!profileManager) return 1;
  const std::string wanted = UpperCaseText(TrimBlanks(entry));
  for (const Ref<TProfile>& profile : *profileManager->profiles)
    if (UpperCaseText(TrimBlanks(profile->name)) == wanted) return 0;
  return 1;
}

void TEnterText::_controlGUI() {
  if (alpha != 1 || !gui) return;
  if (gui->clickedItem("ok")) goOk();
  if (gui->clickedItem("cancel")) goCancel();
}

void TEnterText::_controlKeyboard() {
  if (alpha != 1 || dAlpha != 1) return;
  const int code = TakeTypedChar();
  if (code == 0) return;
  if (code == 13) {
    goOk();
  } else if (code == 27) {
    goCancel();
  } else if (code == 8) {
    entry = SliceString(entry, 0, TextLength(entry) - 1);
  } else if (!IsAllowedChar(code)) {
    PrintLine("Forbidden chars");
  } else if (TextLength(entry) < kMaxLength) {
    entry += UpperCaseText(CharToString(code));
  }
}

void TEnterText::goOk() {
  checkEntry1();
  if (exists || entry.empty() || !checkEntry()) return;
  alpha = dAlpha = 0;
  fade = dFade = 0;
}

void TEnterText::goCancel() {
  entry.clear();
  dAlpha = 0;
  dFade = 0;
}

void TEnterText::_drawBack() {
  if (ekran) ekran->draw();
  SetDrawScale(1, 1);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(alpha);
  SetDrawRotation(0);
  DrawImageAt(panel, 512, 344);
}

void TEnterText::_drawMyText(const std::string& text, float x, float y, int r, int g, int b) {
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(0.5f * alpha);
  DrawTextAt(text, x + 2, y + 2);
  SetDrawColor(r, g, b);
  SetDrawAlpha(alpha);
  DrawTextAt(text, x, y);
}

void TEnterText::_drawEntry() {
  SetDrawBlend(BLEND_ALPHA);
  SetDrawScale(1, 1);
  SetDrawFont(font2);
  _drawMyText(txtEnt, static_cast<float>(512 - MeasureTextWidth(txtEnt) / 2), 192, 255, 255, 255);
  SetDrawFont(font);
  const int w = MeasureTextWidth(entry);
  const int x = 500 - w / 2;
  _drawMyText(entry, static_cast<float>(x), 304, 255, 255, 255);
  if (switch_) {
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(alpha);
    DrawFilledRect(static_cast<float>(x + w), 308, static_cast<float>(MeasureTextWidth("A")),
                   static_cast<float>(MeasureTextHeight("A") - 10));
  }
  if (exists) {
    SetDrawFont(font2);
    _drawMyText(txtAlready, static_cast<float>(520 - MeasureTextWidth(txtAlready) / 2), 250, 255, 0, 0);
  }
}

void TEnterText::draw() {
  _drawBack();
  _drawFade();
  _drawGui();
  _drawEntry();
}
