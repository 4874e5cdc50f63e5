// The level-won screen: over the frozen game, the panel rises, the four resource icons
// fall in, show what the level collected and send it in a trail of sparks down to the
// totals (collected x the profile's multiplier, plus the time bonus in timed play), which
// are credited to the profile and the level logged as won the moment the screen opens.
// Answers "NEXT" or "RESTART".
#pragma once

#include <array>
#include <string>

#include "app/sliding_panel.h"
#include "platform/list.h"
#include "platform/object.h"

class TImage;
class TImageFont;
class TLevel;
class TProfile;
class TRGB;

constexpr int kSummaryResources = 4;

// One resource icon of the summary and its seven steps: 0 falls in, 1 its count badge
// fades in, 2 pulses, 3 trails to the middle, 4 trails down to the totals, 5 rests, 6 done.
class TFlyResEf : public TObject {
 public:
  int myStep = 0;
  int time = 0;  // clock before which the current step waits
  float x1 = 0, y1 = 0;
  float x2 = 0, y2 = 0;
  float mx = 0, my = 0;
  float p = 0;
  float x = 0, y = 0;  // top-left corner of the icon
  float a = 0;
  int n = 0;  // resource 0 wood, 1 food, 2 gold, 3 rock
  float dp = 0;
  float ta = 0;  // the count badge's alpha
  float ta2 = 0;
  float ca = 0;
  float per = 0;
  int partTime = 0;
  float pomX1 = 0, pomY1 = 0, pomX2 = 0, pomY2 = 0, pomMX = 0, pomMY = 0;
  Ref<TRGB> _rgb;
  float px = 0, py = 0;  // the trail's emitter

  virtual void draw();
  virtual void _update_STEP_0();
  virtual void _update_STEP_1();
  virtual void _update_STEP_2();
  virtual void _update_STEP_3();
  virtual void _update_STEP_4();
  virtual void _update_STEP_5();
  virtual void update();
  // Five sparks of the icon's colour around (cx, cy), every 25 ms.
  virtual void GenerateFly(float cx, float cy);

 private:
  bool _moveTrail();
};

class TLevelSummary : public TSlidingPanel {
 public:
  Ref<TImage> circle, circle2, point;
  std::string gdzie;
  std::string txtPlayTime, txtResources, txtCollected, txtTimeBonus, txtMultiplier, txtTotal;
  Ref<TImageFont> infoFont, numberFOnt, numberFOnt2, infoFOnt2, bigNumberFont, infoBigFont;
  float bonusA = 0, dBonusA = 0;
  float totalA = 0, dTotalA = 0;
  std::array<int, kSummaryResources> resTotal{};
  std::array<int, kSummaryResources> resTotalInfo{};
  Ref<TList<TFlyResEf>> flyingRes = NewList<TFlyResEf>();
  int countingTIme = 0;
  int bonusAdd = 0;

  void setup() override;
  void draw() override;
  void update() override;
  virtual void _drawBack();
  virtual void _drawPanel();
  virtual void _drawInfo();
  virtual void _drawFlyingResEf();
  virtual void _drawBonus();
  virtual void _drawTotal();
  virtual void _updateBonus();
  virtual void _updateTotal();
  virtual void _prepareSelf();
  virtual void _prepareRes() {}
  // The totals worked out, the level logged and the totals credited.
  virtual void _prepareScore();
  virtual void prepare();
  // "NEXT" or "RESTART".
  virtual std::string mainloop();
  virtual void goContinue();
  virtual void goReplay();
  virtual void StartDrawingBonus();
  virtual void StartDrawingTotal();
  virtual int CountTimeBonus();
};

// The time bonus: 0 in relaxed play (timed 0), else the share of time left times the
// largest count times 0.3, truncated; 0 for a level without a time limit.
int SummaryTimeBonus(int timed, int secondsLeft, int maxTime, const std::array<int, 4>& collected);
// A resource's total: collected x multiplier + bonus, in single precision, truncated.
int SummaryTotal(int collected, float multiplier, int bonus);
// Adds a total to entry n of the profile's resources; an n outside 0..3 credits nothing.
void CreditResource(TProfile& profile, int n, int amount);

// The won level as the summary reads it from the game screen (Null: none).
Ref<TLevel> SummaryLevel();

extern Ref<TLevelSummary> levelSummary;
// The icons by resource ("gfx/gui/levelSummary/res_*.png").
extern std::array<Ref<TImage>, kSummaryResources> resourceIcons;

void ResetLevelSummaryGlobals();
