// Tutorial tips: short texts spoken by one of the two advisors, who rises from the bottom
// edge with a speech bubble and sometimes pulsing arrows. Each tip has a condition (a
// level on the game screen, an unlocked power-up, the map, the mini-game) and closes at
// most once per campaign: it then leaves the current profile's pending list.
//
// The screens drive the tips through the free functions below (at most one tip shows):
// - the game screen: UpdateTutorial(this) every frame, CheckTutorialTips(this) every frame
//   of its normal state, HideTutorialTip() every frame of any other state,
//   DrawTutorial(this) near the end of its drawing, ClearTutorialTip() when a level starts;
// - the map: UpdateTutorial(this) every frame, CheckTutorialTips(this) every frame once
//   its fade-in is over, DrawTutorial(this); it sets tutorialLinks.mapScreen and mapClicked;
// - the mini-game: UpdateTutorial(this) every frame, CheckTutorialTips(this) in its
//   starting state, DrawTutorial(this); it fills the pause links of tutorialLinks.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/list.h"
#include "platform/object.h"

class TArrow;
class TEkran;
class TFormatedText;
class TImage;
class TImageFont;

class TTutorialTip : public TObject {
 public:
  Ref<TList<TArrow>> arrows = NewList<TArrow>();
  int isAlphaStart = 0;  // 1: drawn at full strength from its start
  // The tip's number in the tutorial table, from 1.
  int id = 0;
  float a = 0, da = 0;  // alpha of all its parts and its target
  Ref<TFormatedText> txt;
  int fontN = 0;  // entry of tipFonts
  int x = 0, y = 0;
  int timeDelay = 0;  // ms from becoming current to showing
  int typ = 0;        // condition
  int typExit = 0;    // 101 a click closes at once, 1 a click fades it out, else no click
  int heroN = 0;      // advisor
  int panelN = 0;
  int side = 0;  // 0 advisor at the left, 1 at the right (mirrored)
  float TextHeightHalf = 0;
  int waitTime = 0;  // clock at which it starts to show
  int byloShow = 0;  // 1 once its sound has played for this showing

  virtual void _drawAtLeft();
  virtual void _drawAtRight();
  virtual void _drawText();
  virtual void _drawArrow();
  virtual void draw();
  virtual void update();
  virtual void Kill();
  virtual void CheckIfKill();
  virtual int CHECK_Tip_Start();
  virtual int CHECK_Tip_Chain();
  virtual int CHECK_Tip_CyanTiles();
  virtual int CHECK_Tip_ChainDouble();
  virtual int CHECK_Tip_Chests();
  virtual int CHECK_Start_Dialog();
  virtual int CHECK_Tip_PowerUpHammer();
  virtual int CHECK_Tip_PowerUpWorm();
  virtual int CHECK_Tip_PowerUpMushroom1();
  virtual int CHECK_Tip_PowerUpRedPotion();
  virtual int CHECK_Tip_PowerUpBluePotion();
  virtual int CHECK_Tip_PowerUpGreenPotion();
  virtual int CHECK_Tip_PowerUpMushroom2();
  virtual int CHECK_Tip_PowerUpYellowPotion();
  virtual int CHECK_Tip_PowerUpPurplePotion();
  virtual int CHECK_Tip_PowerUpLightning();
  virtual int CHECK_Tip_GnomeGame();
  virtual int CHECK_Tip_Mapa();
  virtual int CHECK_Tip_Shop();
  virtual int check();
  virtual void Reset();
  virtual void Hide();
};

// A pulsing pointer of a tip.
class TArrow : public TObject {
 public:
  WeakRef<TTutorialTip> myTip;  // the tip owns its arrows
  int x = 0, y = 0;
  float per = 0, dPer = 0;  // pulse 0..1 and its target
  float rot = 0;            // degrees

  virtual void draw();
  virtual void update();
};

// What the tips need of the map and the mini-game, which live above them. Each screen
// fills its part when it is made; until then the map is never the tip screen and the
// mini-game's pauses do nothing, so the tips are whole without them.
struct TTutorialLinks {
  TEkran* mapScreen = nullptr;
  // The map's own click flag for this frame (TMapScreen.pomHit).
  std::function<int()> mapClicked;
  std::function<void()> pauseGnome;    // TGnomGame.pause
  std::function<void()> unpauseGnome;  // TGnomGame.unpause
  // The mini-game's level starts at that clock time (TGnomGame.startTime).
  std::function<void(int clock)> setGnomeStartTime;
};
extern TTutorialLinks tutorialLinks;

// The mini-game's first tip: closing it there starts the level's get-ready and go.
inline constexpr int kGnomeStartTipId = 25;

// Every template, in the order of the tutorial table; filled when the table is read.
extern Ref<TList<TTutorialTip>> tipTemplates;
extern Ref<TTutorialTip> currentTip;
// The screen the tutorial last worked for.
extern TEkran* tipScreen;
extern std::array<std::string, 2> advisorNames;
extern std::array<Ref<TImage>, 2> advisorImages;
extern Ref<TImage> speechBubbleImage;
extern Ref<TImage> arrowImage;
extern Ref<TImageFont> advisorNameFont;
extern std::array<Ref<TImageFont>, 4> tipFonts;
extern int tipTextX, tipTextY;

// Reads "data/tutorial.txt" and its texts, loads the fonts and pictures and builds
// tipTemplates.
void LoadTutorialTips();
// The template with that id, or Null.
Ref<TTutorialTip> FindTutorialTip(int id);
// A new list of every template in table order, sharing the template objects.
Ref<TList<TTutorialTip>> CopyTutorialTips();
// A tip belongs to the screen it came up on: updated for another screen, it is dropped
// (still pending) instead of standing over a screen it does not speak of.
void UpdateTutorial(TEkran* screen);
void CheckTutorialTips(TEkran* screen);
void DrawTutorial(TEkran* screen);
// Drops the current tip without closing it: it stays pending.
void ClearTutorialTip();
void HideTutorialTip();

void ResetTutorialTipTemplates();
// Every tutorial value back to its start: no tip, no pictures, no links.
void ResetTutorial();
