// The tutorial tips: the table, the conditions, the lifecycle of the current tip and its
// drawing, and the free functions the game screen, the map and the mini-game call.
#include "profiles/tutorial_tip.h"

#include <algorithm>

#include "app/delta_time.h"
#include "app/draw_state.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/mouse.h"
#include "datafiles/content_paths.h"
#include "datafiles/data_file.h"
#include "datafiles/text_table.h"
#include "effects/captions.h"
#include "gui/font_cache.h"
#include "gui/records.h"
#include "gui/text_layout.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/mathx.h"
#include "platform/strings.h"
#include "profiles/profile.h"

// Shows at most one tutorial tip at a time and remembers, through the current profile's pending
// list, which ones are still to come. LoadTutorialTips builds the templates from the data file.
// CheckTutorialTips takes the first pending tip whose condition holds, makes it current and resets
// it; UpdateTutorial then eases its alpha and watches for clicks, and DrawTutorial paints it. Kill
// ends a tip by removing it from the pending list, while ClearTutorialTip only drops it. The
// conditions read the shared tipScreen, so it has to be set before they are asked.
TTutorialLinks tutorialLinks;
Ref<TList<TTutorialTip>> tipTemplates = NewList<TTutorialTip>();
Ref<TTutorialTip> currentTip;
TEkran* tipScreen = nullptr;
std::array<std::string, 2> advisorNames;
std::array<Ref<TImage>, 2> advisorImages;
Ref<TImage> speechBubbleImage;
Ref<TImage> arrowImage;
Ref<TImageFont> advisorNameFont;
std::array<Ref<TImageFont>, 4> tipFonts;
// Set by the advisor drawing of either side and read by _drawText, so the side has to be drawn
// first.
int tipTextX = 0, tipTextY = 0;

namespace {

constexpr int kTextWidth = 294;
constexpr int kExitAtOnce = 101;
constexpr int kExitFade = 1;

// Turns a linear 0..1 value into one that starts fast and settles gently: 0.5 gives about 0.71,
// and both ends stay at 0 and 1.
float Sin90(float t) { return static_cast<float>(SinDegrees(90.0 * t)); }
int Half(int w) { return w / 2; }

// The screen the current tip came up on: a tip belongs to its screen and leaves with it.
TEkran* tipOwner = nullptr;

// The null test matters: without it, an unset tipScreen would match a screen pointer that is also
// still null.
bool OnGame() { return tipScreen && tipScreen == mainGameScreen; }
bool OnMap() { return tipScreen && tipScreen == tutorialLinks.mapScreen; }
bool OnGnome() { return tipScreen && tipScreen == gnomGameScreen; }
// Without a profile the level is 0, which matches none of the level conditions below.
int LevelId() { return currentProfile ? currentProfile->questLevelId : 0; }
bool GameLevel(int id) { return OnGame() && LevelId() == id; }
bool GameSlot(int n) { return OnGame() && currentProfile && currentProfile->isPowerUpUnlocked(n); }

void ConsumeClick() {
  if (mouse) mouse->clear();
  ClearMouseState();
}

// A link may not be filled yet, and calling an empty std::function throws.
void Call(const std::function<void()>& f) {
  if (f) f();
}

// The advisor's name over his or her head: a soft dark shadow, then white.
void DrawName(const std::string& name, int centreX, float top, float a) {
  SetDrawFont(advisorNameFont);
  const int left = centreX - Half(MeasureTextWidth(name));
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(0.5f * a);
  DrawTextAt(name, static_cast<float>(left + 2), top + 2);
  SetDrawColor(255, 255, 255);
  // White and the tip's alpha stay set on return; the left-hand layout draws its pictures with
  // them.
  SetDrawAlpha(a);
  DrawTextAt(name, static_cast<float>(left), top);
}

}  // namespace

// ---------------------------------------------------------------- drawing

void TTutorialTip::_drawAtLeft() {
  const Ref<TImage>& advisor = advisorImages[static_cast<size_t>(heroN)];
  const int W = GetImageWidth(advisor), H = GetImageHeight(advisor);
  const int BH = GetImageHeight(speechBubbleImage);
  // The slide and the fade share one value: at a = 0 the advisor's top is at y 768, at a = 1 it is
  // a full picture height higher.
  const float s = Sin90(a);
  DrawName(advisorNames[static_cast<size_t>(heroN)], 10 + Half(W), 738 - H * s, a);
  DrawImageAt(advisor, 10, 768 - H * s);
  SetDrawScale(1, 1);
  DrawImageAt(speechBubbleImage, 140, 840 - BH * s);
  tipTextX = 210;
  tipTextY = TruncateToInt(840 - BH * s - 78 - TextHeightHalf);
}

void TTutorialTip::_drawAtRight() {
  const Ref<TImage>& advisor = advisorImages[static_cast<size_t>(heroN)];
  const int W = GetImageWidth(advisor), H = GetImageHeight(advisor);
  const int BH = GetImageHeight(speechBubbleImage);
  const float s = Sin90(a);
  // A scale of -1 flips the picture about its pivot, here its left edge, so it reaches from 1014
  // leftwards. The scale must be back at 1 before the name is drawn, or the letters would be
  // mirrored too.
  SetDrawScale(-1, 1);
  DrawImageAt(advisor, 1014, 768 - H * s);
  SetDrawScale(1, 1);
  DrawName(advisorNames[static_cast<size_t>(heroN)], 1014 - Half(W), 738 - H * s, a);
  SetDrawScale(-1, 1);
  DrawImageAt(speechBubbleImage, 884, 840 - BH * s);
  SetDrawScale(1, 1);
  tipTextX = 516;
  tipTextY = TruncateToInt(840 - BH * s - 78 - TextHeightHalf);
}

void TTutorialTip::_drawText() {
  if (!txt) return;
  SetDrawColor(68, 59, 30);
  SetDrawAlpha(a);
  txt->Draw(tipTextX, tipTextY - 4, 1);
}

void TTutorialTip::_drawArrow() {
  for (const Ref<TArrow>& arrow : *arrows) arrow->draw();
}

void TTutorialTip::draw() {
  PlainDrawState(a);
  if (side == 0) _drawAtLeft();
  else _drawAtRight();
  _drawText();
  _drawArrow();
  // Colour, scale, rotation and alpha are put back so that whatever the screen draws next does not
  // inherit the tip's.
  SetDrawColor(255, 255, 255);
  SetDrawScale(1, 1);
  SetDrawRotation(0);
  SetDrawAlpha(1);
}

void TArrow::update() {
  // The turn-round below depends on per landing exactly on its target. Both start at 0, so the
  // first update already sends the pulse towards 1.
  EaseToward(per, dPer, 0.05f * frameDelta);
  if (per == dPer) dPer = dPer == 0 ? 1.0f : 0.0f;
}

void TArrow::draw() {
  // The pulse advances as part of drawing, so its speed follows the number of draws, and an arrow
  // that is not drawn stands still.
  update();
  Ref<TTutorialTip> tip = myTip.lock();
  const float ta = tip ? tip->a : 0;
  const float s = Sin90(per);
  const float c = static_cast<float>(CosDegrees(90.0 * per));
  // Width and height pulse against each other: 0.75 by 1 when per is 0, 1 by 0.75 when per is 1.
  SetDrawScale(0.75f + 0.25f * s, 0.75f + 0.25f * c);
  SetDrawRotation(rot);
  SetDrawBlend(BLEND_ALPHA);
  // The arrow swings up to 30 pixels along its own axis, rot + 90 degrees. With rot 0 the cosine
  // is 0 and the sine 1, so it moves only in y, from y to y + 30.
  const float px = static_cast<float>(x + CosDegrees(rot + 90.0) * s * 30);
  const float py = static_cast<float>(y + SinDegrees(rot + 90.0) * s * 30);
  // The shadow in the colour in effect: the text's for the first arrow, white after.
  SetDrawAlpha(0.5f * ta);
  DrawImageAt(arrowImage, px + 2, py + 2);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(ta);
  DrawImageAt(arrowImage, px, py);
  SetDrawScale(1, 1);
  SetDrawRotation(0);
}

// ---------------------------------------------------------------- lifecycle

void TTutorialTip::Reset() {
  // Tip objects are shared and may come up again after being dropped, so everything left from an
  // earlier showing is put back here.
  byloShow = 0;
  a = 0;
  da = 1;
  TextHeightHalf = txt ? static_cast<float>(txt->CountHeight() / 2) : 0;
  // A click made before the tip came up must not close it.
  ConsumeClick();
  // An absolute clock time: at clock 10000 with a delay of 500 the tip wakes at 10500.
  waitTime = GetMillisecondClock() + timeDelay;
  if (isAlphaStart == 1) a = 1;
}

void TTutorialTip::update() {
  // Until the delay is over there is no sound, no easing and no reading of clicks, even for a tip
  // already drawn at full alpha.
  if (GetMillisecondClock() < waitTime) return;
  if (!byloShow) {
    if (globalSnd) globalSnd->playMySound("show-char");
    byloShow = 1;
  }
  EaseToward(a, da, 0.05f * frameDelta);
  // Kill may drop the last hold on this tip from outside the templates.
  Ref<TTutorialTip> self = currentTip;
  CheckIfKill();
  // Both values are needed: a tip just starting also has a = 0, but its target is 1. Only a
  // finished fade-out has both at 0.
  if (a == 0 && da == 0) Kill();
}

void TTutorialTip::CheckIfKill() {
  // With any other exit type clicks do nothing, and the tip stays until it is hidden or cleared.
  if (typExit != kExitAtOnce && typExit != kExitFade) return;
  // Clicks count only at full alpha, so one made while the tip fades in or out is ignored.
  if (a != 1) return;
  const bool pressed = (mouse && mouse->leftPressed) ||
                       (OnMap() && tutorialLinks.mapClicked && tutorialLinks.mapClicked());
  if (!pressed) return;
  ConsumeClick();
  if (typExit == kExitAtOnce) {
    // Kill has to come first, because CheckTutorialTips returns at once while a tip is current.
    // The next pending tip can then come up in the same frame.
    Kill();
    CheckTutorialTips(tipScreen);
  } else {
    // Only the target changes here; update calls Kill once the alpha has reached 0.
    da = 0;
  }
}

// Ends the tip for good in the current profile. It does nothing to the profile if there is none or
// if its list does not hold this very object.
void TTutorialTip::Kill() {
  if (currentTip.get() == this) currentTip = nullptr;
  if (currentProfile && currentProfile->tips) {
    Ref<TTutorialTip> found;
    for (const Ref<TTutorialTip>& tip : *currentProfile->tips)
      if (tip.get() == this) found = tip;
    // Removed after the loop, so the list is not changed while it is being walked.
    if (found) currentProfile->tips->Remove(found);
  }
  if (!OnGnome()) return;
  // The counterpart of the pause in CheckTutorialTips. When a click closes at once, a following
  // tip may pause the mini-game again straight away.
  Call(tutorialLinks.unpauseGnome);
  if (id == kGnomeStartTipId) {
    ShowGetReadyCaption(500);
    ShowGoCaption(1500);
    // The level's start is set 3000 ms ahead: closing the tip at clock 20000 gives 23000.
    if (tutorialLinks.setGnomeStartTime) tutorialLinks.setGnomeStartTime(GetMillisecondClock() + 3000);
  }
}

// The fade ends in Kill, so a hidden tip counts as closed and leaves the pending list, unlike one
// dropped by ClearTutorialTip.
void TTutorialTip::Hide() { da = 0; }

// ---------------------------------------------------------------- conditions

int TTutorialTip::CHECK_Tip_Start() { return GameLevel(1); }
int TTutorialTip::CHECK_Tip_Chain() { return GameLevel(5); }
int TTutorialTip::CHECK_Tip_CyanTiles() { return GameLevel(15); }
int TTutorialTip::CHECK_Tip_ChainDouble() { return GameLevel(10); }
int TTutorialTip::CHECK_Tip_Chests() { return GameLevel(8); }
int TTutorialTip::CHECK_Start_Dialog() { return LevelId() == 1; }
int TTutorialTip::CHECK_Tip_PowerUpHammer() { return GameSlot(0); }
int TTutorialTip::CHECK_Tip_PowerUpWorm() { return GameSlot(1); }
int TTutorialTip::CHECK_Tip_PowerUpMushroom1() { return GameSlot(2); }
int TTutorialTip::CHECK_Tip_PowerUpRedPotion() { return GameSlot(3); }
int TTutorialTip::CHECK_Tip_PowerUpBluePotion() { return GameSlot(4); }
int TTutorialTip::CHECK_Tip_PowerUpGreenPotion() { return GameSlot(5); }
int TTutorialTip::CHECK_Tip_PowerUpMushroom2() { return GameSlot(6); }
int TTutorialTip::CHECK_Tip_PowerUpYellowPotion() { return GameSlot(7); }
int TTutorialTip::CHECK_Tip_PowerUpPurplePotion() { return GameSlot(8); }
int TTutorialTip::CHECK_Tip_PowerUpLightning() { return GameSlot(9); }
int TTutorialTip::CHECK_Tip_GnomeGame() { return OnGnome(); }
int TTutorialTip::CHECK_Tip_Mapa() { return OnMap(); }
int TTutorialTip::CHECK_Tip_Shop() { return OnMap() && LevelId() >= 2; }

// Maps the table's condition number to its test. Numbers 21 to 30 stand for power-up slots 0 to 9,
// so 25 asks for slot 4. An unknown number gives 0, and such a tip stays pending without showing.
int TTutorialTip::check() {
  switch (typ) {
    case 1: return CHECK_Tip_Start();
    case 2: return CHECK_Tip_Chain();
    case 3: return CHECK_Tip_CyanTiles();
    case 4: return CHECK_Tip_ChainDouble();
    case 5: return CHECK_Tip_Chests();
    case 21: return CHECK_Tip_PowerUpHammer();
    case 22: return CHECK_Tip_PowerUpWorm();
    case 23: return CHECK_Tip_PowerUpMushroom1();
    case 24: return CHECK_Tip_PowerUpRedPotion();
    case 25: return CHECK_Tip_PowerUpBluePotion();
    case 26: return CHECK_Tip_PowerUpGreenPotion();
    case 27: return CHECK_Tip_PowerUpMushroom2();
    case 28: return CHECK_Tip_PowerUpYellowPotion();
    case 29: return CHECK_Tip_PowerUpPurplePotion();
    case 30: return CHECK_Tip_PowerUpLightning();
    case 31: return CHECK_Tip_GnomeGame();
    case 32: return CHECK_Tip_Mapa();
    case 33: return CHECK_Tip_Shop();
    default: return 0;
  }
}

// ---------------------------------------------------------------- the table

void LoadTutorialTips() {
  Ref<TTxtFile> texts = LoadTxtFile(dataRoot + "txt/#LANG#/tutorial.txt");
  advisorNames = {GetLine(texts, 1), GetLine(texts, 2)};
  for (int i = 0; i < 2; ++i) {
    advisorImages[static_cast<size_t>(i)] =
        LoadImageFile(dataRoot + "gfx/gui/tutorial/advisor" + IntToString(i) + ".png", IMAGE_DEFAULT);
    SetImagePivot(advisorImages[static_cast<size_t>(i)], 0, 0);
  }
  speechBubbleImage = LoadImageFile(dataRoot + "gfx/gui/tutorial/speechbubble.png", IMAGE_DEFAULT);
  // The bubble is placed and mirrored about this point: drawn at x 140 its left edge is at 126,
  // and mirrored at 884 its right edge is at 898.
  SetImagePivot(speechBubbleImage, 14, 171);
  arrowImage = LoadImageFile(dataRoot + "gfx/arrow.png", IMAGE_DEFAULT);
  // Arrows turn and stretch about their middle.
  CentreImagePivot(arrowImage);
  advisorNameFont = GetFont(dataRoot + "gfx/fonts/font1.ttf", 32);
  const int sizes[4] = {28, 24, 20, 16};
  for (size_t i = 0; i < tipFonts.size(); ++i) tipFonts[i] = GetFont(dataRoot + "gfx/fonts/font1.ttf", sizes[i]);

  // A fresh list, so that loading again does not add every tip twice.
  tipTemplates = NewList<TTutorialTip>();
  Ref<TVKTFile> file = LoadDataFile(dataRoot + "data/tutorial.txt");
  auto number = [&](const std::string& key, int index = 0) { return TruncateToInt(file->getFloat(key, index)); };
  const int count = number("tutorial::i");
  for (int i = 1; i <= count; ++i) {
    const std::string key = "tutorial::tip" + IntToString(i) + "::";
    auto tip = NewInstance<TTutorialTip>();
    // The id is the position in the table, and kGnomeStartTipId refers to it; inserting a tip
    // earlier in the table shifts the ids after it.
    tip->id = i;
    tip->typ = number(key + "typ");
    tip->typExit = number(key + "exit");
    tip->timeDelay = number(key + "timeDelay");
    // Out of range values would pick no picture, font or side: the nearest one serves.
    tip->heroN = std::clamp(number(key + "hero"), 0, 1);
    tip->panelN = number(key + "panel");
    tip->side = std::clamp(number(key + "side"), 0, 1);
    tip->fontN = std::clamp(number(key + "font"), 0, static_cast<int>(tipFonts.size()) - 1);
    tip->isAlphaStart = number(key + "isAlphaStart");
    tip->x = number(key + "position", 0);
    tip->y = number(key + "position", 1);
    tip->txt = MakeFormatedText(GetLine(texts, number(key + "txt")), tipFonts[static_cast<size_t>(tip->fontN)],
                                kTextWidth, 0);
    const int arrowCount = number(key + "arrows");
    for (int j = 1; j <= arrowCount; ++j) {
      const std::string arrowKey = key + "arrow" + IntToString(j);
      auto arrow = NewInstance<TArrow>();
      // A weak link back, since a strong one would form a cycle with the tip's own arrow list.
      arrow->myTip = tip;
      arrow->x = number(arrowKey, 0);
      arrow->y = number(arrowKey, 1);
      arrow->rot = file->getFloat(arrowKey, 2);
      tip->arrows->AddLast(arrow);
    }
    tipTemplates->AddLast(tip);
  }
}

Ref<TTutorialTip> FindTutorialTip(int id) {
  for (const Ref<TTutorialTip>& tip : *tipTemplates)
    if (tip->id == id) return tip;
  return nullptr;
}

Ref<TList<TTutorialTip>> CopyTutorialTips() {
  auto copy = NewList<TTutorialTip>();
  // Only the list is new, so removing a tip from it leaves tipTemplates whole.
  for (const Ref<TTutorialTip>& tip : *tipTemplates) copy->AddLast(tip);
  return copy;
}

// ---------------------------------------------------------------- the screens' calls

void UpdateTutorial(TEkran* screen) {
  if (noTutorialFlag) return;
  tipScreen = screen;
  // Another screen's tip was left up when its screen ended: it goes, still pending.
  if (currentTip && tipOwner != screen) ClearTutorialTip();
  // The local reference keeps the tip alive during its update, which may clear currentTip.
  if (Ref<TTutorialTip> tip = currentTip) tip->update();
}

void CheckTutorialTips(TEkran* screen) {
  if (currentTip || noTutorialFlag) return;
  // Set before the loop because check() and OnGnome() look at tipScreen.
  tipScreen = screen;
  if (!currentProfile || !currentProfile->tips) return;
  for (const Ref<TTutorialTip>& tip : *currentProfile->tips) {
    if (!tip->check()) continue;
    currentTip = tip;
    tipOwner = screen;
    tip->Reset();
    if (OnGnome()) Call(tutorialLinks.pauseGnome);
    // The first match in list order wins; the rest wait until no tip is current.
    return;
  }
}

void DrawTutorial(TEkran*) {
  if (Ref<TTutorialTip> tip = currentTip) tip->draw();
}

void ClearTutorialTip() {
  currentTip = nullptr;
  tipOwner = nullptr;
}

void HideTutorialTip() {
  if (currentTip) currentTip->Hide();
}

void ResetTutorialTipTemplates() { tipTemplates = NewList<TTutorialTip>(); }

void ResetTutorial() {
  ResetTutorialTipTemplates();
  currentTip = nullptr;
  tipScreen = nullptr;
  tipOwner = nullptr;
  // The map and the mini-game have to fill their links again before map tips and pauses work.
  tutorialLinks = TTutorialLinks{};
  advisorNames = {};
  advisorImages = {};
  speechBubbleImage = nullptr;
  arrowImage = nullptr;
  advisorNameFont = nullptr;
  tipFonts = {};
  tipTextX = tipTextY = 0;
}
