// The level-won screen.
#include "match3/level_summary.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/delta_time.h"
#include "app/draw_state.h"
#include "app/frame_loop.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "datafiles/content_paths.h"
#include "datafiles/text_table.h"
#include "effects/easing.h"
#include "effects/particles.h"
#include "gui/font_cache.h"
#include "gui/gui.h"
#include "gui/records.h"
#include "match3/level.h"
#include "match3/main_game_link.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/random.h"
#include "profiles/profile.h"

Ref<TLevelSummary> levelSummary;
// Indexed by resource number and filled by TLevelSummary::setup; the flying icons draw from here.
std::array<Ref<TImage>, kSummaryResources> resourceIcons;

namespace {

// Left edges by resource number: two on each side, leaving the middle around 512 to the bonus
// captions.
constexpr float kIconX[kSummaryResources] = {249, 339, 600, 690};
constexpr float kTotalX[kSummaryResources] = {260, 350, 613, 703};

bool IsResource(int n) { return n >= 0 && n < kSummaryResources; }

// Truncated toward zero, kept inside int (a damaged level's counts must not overflow).
int TruncToInt(float v) {
  // Only NaN differs from itself. It is caught first because converting it to int is undefined and
  // clamp would not remove it.
  if (!(v == v)) return 0;
  const float top = 2147483520.0f;  // the largest float below 2^31
  return static_cast<int>(std::clamp(v, -top, top));
}

void PlayFlySound() {
  if (globalSnd) globalSnd->playMySound("fly-" + std::to_string(RandomInt(0, 3)));
}

// The level's own count of resource n, before multiplier and bonus.
int CollectedCount(int n) {
  Ref<TLevel> level = SummaryLevel();
  return level && IsResource(n) ? level->res[static_cast<size_t>(n)] : 0;
}

// The caption colours are the frame's (gold 200, 175, 93; light 245, 229, 216).
void DrawShadowed(const std::string& text, float x, float y, const Ref<TRGB>& rgb, float a) {
  // The shadow goes first, two points right and down at half opacity, so that the text covers it.
  // Colour and opacity are then set again for the text, white when no colour is given.
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(a * 0.5f);
  DrawTextAt(text, x + 2, y + 2);
  if (rgb) SetDrawColor(static_cast<int>(rgb->r), static_cast<int>(rgb->g), static_cast<int>(rgb->b));
  else SetDrawColor(255, 255, 255);
  SetDrawAlpha(a);
  DrawTextAt(text, x, y);
}

// Taken from a centre x, this gives the left edge of centred text; a width of 101 gives 50.
int Half(const std::string& text) { return MeasureTextWidth(text) / 2; }

}  // namespace

// Null while there is no game, which callers must allow for.
Ref<TLevel> SummaryLevel() { return mainGameLink ? mainGameLink->GetLevel() : nullptr; }

int SummaryTimeBonus(int timed, int secondsLeft, int maxTime, const std::array<int, 4>& collected) {
  // A level without a time limit has no share of it left.
  if (timed == 0 || maxTime <= 0) return 0;
  // The bonus follows the largest of the four counts: with 300 of 600 seconds left and 90 as the
  // largest, 0.5 * 90 * 0.3 = 13.5, cut to 13.
  const int most = *std::max_element(collected.begin(), collected.end());
  const float share = static_cast<float>(secondsLeft) / static_cast<float>(maxTime);
  return TruncToInt(share * static_cast<float>(most) * 0.3f);
}

// The bonus is added after multiplying, so it is not multiplied itself: 40 collected at 1.5 with a
// bonus of 13 gives 73. A resource with none collected still gets the 13.
int SummaryTotal(int collected, float multiplier, int bonus) {
  return TruncToInt(static_cast<float>(collected) * multiplier + static_cast<float>(bonus));
}

void CreditResource(TProfile& profile, int n, int amount) {
  if (!IsResource(n)) return;
  int& owned = profile.res[static_cast<size_t>(n)];
  // Added in a wider type and then limited, so a nearly full store stops at the largest int
  // instead of overflowing. A number outside the four resources is ignored.
  const long long sum = static_cast<long long>(owned) + amount;
  owned = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// --- the icons -------------------------------------------------------------------------

void TFlyResEf::GenerateFly(float cx, float cy) {
  const int now = GetMillisecondClock();
  // At most one burst of five sparks every 25 milliseconds, however fast the frames come.
  if (now <= partTime) return;
  partTime = now + 25;
  for (int k = 0; k < 5; ++k) {
    pomX1 = cx + static_cast<float>(RandomInt(-15, 15));
    pomY1 = cy + static_cast<float>(RandomInt(-15, 15));
    pomX2 = pomX1 + static_cast<float>(RandomInt(-15, 15));
    pomY2 = pomY1 + static_cast<float>(RandomInt(-15, 15));
    pomMX = (pomX1 + pomX2) / 2;
    pomMY = (pomY1 + pomY2) / 2;
    // The spark colour follows the resource: reds for wood, yellows for food, purples for gold,
    // blue-greens for rock. Any other number ends the burst before a spark is added.
    switch (n) {
      case 0: _rgb = NewRGB(static_cast<float>(RandomInt(200, 255)), 0, 0); break;
      case 1:
        _rgb = NewRGB(static_cast<float>(RandomInt(200, 255)), static_cast<float>(RandomInt(200, 255)), 0);
        break;
      case 2:
        _rgb = NewRGB(static_cast<float>(RandomInt(100, 155)), static_cast<float>(RandomInt(10, 20)),
                      static_cast<float>(RandomInt(100, 155)));
        break;
      case 3:
        _rgb = NewRGB(0, static_cast<float>(RandomInt(200, 255)), static_cast<float>(RandomInt(200, 255)));
        break;
      default: return;
    }
    AddParticle(RandomInt(0, 1), pomX1, pomY1, pomX2, pomY2, pomMX, pomMY, _rgb, 1, 0, 1, 1, 0, 0,
                BLEND_LIGHT, 0, 750);
  }
}

// The icon comes down from 127 to 227 while fading in. The sine turns even progress into a fast
// start and a soft stop: halfway through, per is already about 0.71.
void TFlyResEf::_update_STEP_0() {
  const bool done = StepProgress(p, 0.025f);
  per = SinDeg(90.0 * p);
  x = CurvePoint(x1, mx, x2, per);
  y = CurvePoint(y1, my, y2, per);
  a = per;
  GenerateFly(x + 38, y + 38);
  if (done) {
    myStep = 1;
    // The next step waits half a second, since update does nothing before this time. p goes back
    // to 0 because every step measures its own progress with it.
    time = GetMillisecondClock() + 500;
    p = 0;
    PlayFlySound();
  }
}

void TFlyResEf::_update_STEP_1() {
  const bool done = StepProgress(p, 0.025f);
  per = SinDeg(90.0 * p);
  // ta is the opacity of the count and its disc under the icon, which draw leaves out while it is
  // 0.
  ta = per;
  if (done) {
    myStep = 2;
    time = GetMillisecondClock() + 100;
    dp = 1;
    p = 0;
    // Icon 3 sets off last, 300 milliseconds after the first, so the bonus captions wait until all
    // four counts are showing.
    if (n == 3) {
      if (levelSummary) levelSummary->StartDrawingBonus();
      PlayFlySound();
    }
  }
}

void TFlyResEf::_update_STEP_2() {
  EaseToward(p, dp, 0.05f * frameDelta);
  // A single flash: p climbs to 1, the target turns to 0, and p sinks back. The step ends only
  // when both are 0, because at its start p is 0 too while the target is still 1. Testing for
  // equality relies on EaseToward landing exactly on its target.
  if (p == 1 && dp == 1) dp = 0;
  if (p == 0 && dp == 0) {
    myStep = 3;
    p = 0;
    // From here the icon stays put and a trail of sparks leaves it. The middle point lies straight
    // below the icon at the target's height, so the trail drops first and then bends inward: for
    // the first icon from 281, 259 by way of 281, 348 to 490, 348.
    x1 = x + 32;
    y1 = y + 32;
    mx = x + 32;
    my = 348;
    x2 = 490;
    y2 = 348;
    px = x1;
    py = y1;
    PlayFlySound();
  }
}

// The trail's emitter along the current curve, with its sparks; true once at its end.
bool TFlyResEf::_moveTrail() {
  // Moves px and py only; x and y must stay as they are, since the icon is drawn there and the
  // next leg is reckoned from x.
  const bool done = StepProgress(p, 0.025f);
  per = SinDeg(90.0 * p);
  px = CurvePoint(x1, mx, x2, per);
  py = CurvePoint(y1, my, y2, per);
  ca = per;
  GenerateFly(px + 32, py + 32);
  return done;
}

void TFlyResEf::_update_STEP_3() {
  if (_moveTrail()) {
    myStep = 4;
    p = 0;
    // The second leg starts where the first one ended and goes back out to its own column, ending
    // at height 470 near the disc of its total; for the first icon that is x 257.
    x1 = px;
    y1 = py;
    mx = x + 8;
    my = 348;
    x2 = x + 8;
    y2 = 470;
    PlayFlySound();
  }
}

void TFlyResEf::_update_STEP_4() {
  if (_moveTrail()) {
    myStep = 5;
    p = 0;
    x1 = mx = x2;
    y1 = my = y2;
    // Each icon asks for this on arrival, but it only sets a target to 1, so the first one brings
    // up all four totals and the rest change nothing.
    if (levelSummary) levelSummary->StartDrawingTotal();
    PlayFlySound();
  }
}

void TFlyResEf::_update_STEP_5() {
  // Nothing moves here; the slower progress is a pause before the last sound. Step 6 is the end,
  // and update returns at once from then on.
  if (StepProgress(p, 0.01f)) {
    myStep = 6;
    PlayFlySound();
  }
}

void TFlyResEf::update() {
  // time is the earliest moment the current step may run. It serves both the staggered start from
  // _prepareScore and the pauses between steps.
  if (myStep >= 6 || GetMillisecondClock() < time) return;
  switch (myStep) {
    case 0: _update_STEP_0(); break;
    case 1: _update_STEP_1(); break;
    case 2: _update_STEP_2(); break;
    case 3: _update_STEP_3(); break;
    case 4: _update_STEP_4(); break;
    case 5: _update_STEP_5(); break;
    default: break;
  }
}

void TFlyResEf::draw() {
  if (!IsResource(n)) return;
  const Ref<TImage>& icon = resourceIcons[static_cast<size_t>(n)];
  PlainDrawState(a);
  DrawImageAt(icon, x, y);
  if (myStep == 2) {
    // The flash is the same icon drawn again with light blending, at no more than half opacity.
    // Normal blending must be put back, or what is drawn next would glow as well.
    SetDrawBlend(BLEND_LIGHT);
    SetDrawAlpha(0.5f * p);
    DrawImageAt(icon, x, y);
    SetDrawBlend(BLEND_ALPHA);
  }
  if (ta == 0 || !levelSummary) return;
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(ta);
  DrawImageAt(levelSummary->point, x + 31, y + 159);
  DrawImageAt(levelSummary->circle, x - 7, y + 59);
  SetDrawFont(levelSummary->numberFOnt2);
  // The level's plain count, before multiplier and bonus; the final figures appear lower down in
  // _drawTotal.
  const std::string count = std::to_string(CollectedCount(n));
  SetDrawColor(199, 175, 94);
  DrawTextAt(count, x + 41 - static_cast<float>(Half(count)), y + 92);
}

// --- the screen ------------------------------------------------------------------------

void TLevelSummary::setup() {
  Ref<TTxtFile> table = LoadTxtFile(dataRoot + "txt/#LANG#/summary.txt");
  txtPlayTime = GetLine(table, 3);
  txtResources = GetLine(table, 4);
  txtCollected = GetLine(table, 5);
  txtTimeBonus = GetLine(table, 6);
  txtMultiplier = GetLine(table, 7);
  txtTotal = GetLine(table, 8);
  gui = LoadGui(dataRoot + "gfx/gui/levelSummary/" + langCode + "/summary.gui");
  const std::string folder = dataRoot + "gfx/gui/levelSummary/";
  panel = LoadImageFile(folder + "panel.png");
  // The pivot is the middle of the panel, so it is placed by its centre at 512, while the icons
  // below keep theirs at the upper left corner.
  SetImagePivot(panel, static_cast<float>(GetImageWidth(panel) / 2), static_cast<float>(GetImageHeight(panel) / 2));
  circle = LoadImageFile(folder + "circle.png");
  circle2 = LoadImageFile(folder + "circle2.png");
  point = LoadImageFile(folder + "point.png");
  // This order gives resource numbers their meaning: 0 wood, 1 food, 2 gold, 3 rock. The spark
  // colours, the columns and the res arrays all follow it.
  const char* names[kSummaryResources] = {"res_wood.png", "res_food.png", "res_gold.png", "res_rock.png"};
  for (int i = 0; i < kSummaryResources; ++i) {
    resourceIcons[static_cast<size_t>(i)] = LoadImageFile(folder + names[i]);
    SetImagePivot(resourceIcons[static_cast<size_t>(i)], 0, 0);
  }
  const std::string font1 = dataRoot + "gfx/fonts/font1.ttf";
  infoFont = GetFont(font1, 32);
  numberFOnt = GetFont(font1, 48);
  numberFOnt2 = GetFont(dataRoot + "gfx/fonts/Tahoma.ttf", 16);
  infoFOnt2 = GetFont(font1, 24);
  bigNumberFont = GetFont(font1, 36);
  infoBigFont = GetFont(font1, 42);
}

int TLevelSummary::CountTimeBonus() {
  Ref<TLevel> level = SummaryLevel();
  if (!currentProfile || !level) return 0;
  return SummaryTimeBonus(currentProfile->timed, level->time, level->maxTime, level->res);
}

void TLevelSummary::_prepareScore() {
  // Must come first, as every total below includes the bonus. resTotalInfo holds the final
  // figures, and resTotal starts at 0 and climbs to them on screen.
  bonusAdd = CountTimeBonus();
  Ref<TLevel> level = SummaryLevel();
  const float multiplier = currentProfile ? currentProfile->CountMultiplier() : 1;
  for (int i = 0; i < kSummaryResources; ++i) {
    resTotal[static_cast<size_t>(i)] = 0;
    const int collected = level ? level->res[static_cast<size_t>(i)] : 0;
    resTotalInfo[static_cast<size_t>(i)] = SummaryTotal(collected, multiplier, bonusAdd);
  }
  // The profile is credited here, as the screen opens, and not when the numbers finish counting.
  // Each call credits again, so prepare must run just once for a won level.
  if (currentProfile) {
    currentProfile->QUEST_UpdateLevelData(resTotalInfo[0], resTotalInfo[1], resTotalInfo[2], resTotalInfo[3],
                                          level ? level->time : 0);
    for (int i = 0; i < kSummaryResources; ++i) CreditResource(*currentProfile, i, resTotalInfo[static_cast<size_t>(i)]);
  }
  flyingRes = NewList<TFlyResEf>();
  const int now = GetMillisecondClock();
  for (int i = 0; i < kSummaryResources; ++i) {
    Ref<TFlyResEf> icon = NewInstance<TFlyResEf>();
    icon->n = i;
    // Start, middle and end share one x, so the icon comes straight down. Starts are 0, 100, 200
    // and 300 milliseconds from now.
    icon->x1 = icon->x2 = icon->mx = icon->x = kIconX[i];
    icon->y1 = icon->my = icon->y = 127;
    icon->y2 = 227;
    icon->a = 0;
    icon->time = now + 100 * i;
    flyingRes->AddLast(icon);
  }
}

void TLevelSummary::_prepareSelf() {
  alpha = dAlpha = 1;
  fade = dFade = 0;
  SlideIn();
  bonusA = dBonusA = 0;
  totalA = dTotalA = 0;
  // The overlay fades in on the first visit; later visits find it already there.
  dStripeA = 1;
  // Clears the answer of the last visit, and the zero below lets the totals take their first
  // counting step without waiting.
  gdzie.clear();
  countingTIme = 0;
}

void TLevelSummary::prepare() {
  _prepareSelf();
  _prepareRes();
  _prepareScore();
}

void TLevelSummary::StartDrawingBonus() { dBonusA = 1; }
void TLevelSummary::StartDrawingTotal() { dTotalA = 1; }

void TLevelSummary::goContinue() {
  // Starting the fade is what closes the screen: mainloop runs until it is complete and then
  // returns the word set here. goReplay does the same but leaves the music playing.
  dFade = 1;
  gdzie = "NEXT";
  if (globalSnd) globalSnd->hideMusic();
}

void TLevelSummary::goReplay() {
  dFade = 1;
  gdzie = "RESTART";
}

void TLevelSummary::_updateBonus() { EaseToward(bonusA, dBonusA, 0.02f * frameDelta); }

void TLevelSummary::_updateTotal() {
  EaseToward(totalA, dTotalA, 0.02f * frameDelta);
  // Counting waits until the totals have fully faded in.
  if (totalA != 1 || dTotalA != 1) return;
  const int now = GetMillisecondClock();
  if (now < countingTIme) return;
  countingTIme = now + 10;
  for (int i = 0; i < kSummaryResources; ++i) {
    int& shown = resTotal[static_cast<size_t>(i)];
    const int final = resTotalInfo[static_cast<size_t>(i)];
    // Each number grows by a random step of up to 5, at most once every 10 milliseconds, and min
    // keeps it from passing its final value. A total of 250 therefore needs at least 50 steps,
    // about half a second.
    if (shown < final) shown = std::min(final, shown + RandomInt(0, 5));
  }
}

void TLevelSummary::update() {
  FrameHousekeeping(this);
  _updateFade();
  _updateShow();
  _updateBonus();
  _updateTotal();
  SlideGui();
  _updateGui();
}

void TLevelSummary::_drawBack() {
  // The game shows behind the panel. Without the test against this, a link to this very screen
  // would make draw call itself without end.
  if (mainGameScreen && mainGameScreen != this) mainGameScreen->draw();
}

void TLevelSummary::_drawPanel() {
  PlainDrawState(alpha);
  // CountY is the panel's shift while it slides; _drawInfo adds the same one, so the caption moves
  // with the panel.
  DrawImageAt(panel, 512, 386 + CountY());
}

void TLevelSummary::_drawInfo() {
  SetDrawFont(infoBigFont);
  DrawShadowed(txtTotal, static_cast<float>(512 - Half(txtTotal)), 480 + CountY(), textColorGold, alpha);
}

void TLevelSummary::_drawBonus() {
  if (bonusA == 0) return;
  // The captions part as they fade in: the multiplier rises 30 points, from 390 to 360, and the
  // time bonus sinks 30, from 205 to 235. The time bonus shows only for a timed profile.
  const float s = SinDeg(90.0 * bonusA);
  SetDrawFont(infoFOnt2);
  DrawShadowed(txtMultiplier, static_cast<float>(512 - Half(txtMultiplier)), 390 - 30 * s, textColorGold, bonusA);
  const std::string mult = currentProfile ? currentProfile->CountMultiplierString() : "x 1";
  SetDrawFont(numberFOnt);
  DrawShadowed(mult, static_cast<float>(512 - Half(mult)), 420 - 30 * s, textColorLight, bonusA);
  if (!currentProfile || currentProfile->timed == 0) return;
  SetDrawFont(infoFOnt2);
  DrawShadowed(txtTimeBonus, static_cast<float>(512 - Half(txtTimeBonus)), 205 + 30 * s, textColorGold, bonusA);
  const std::string bonus = "+ " + std::to_string(bonusAdd);
  SetDrawFont(numberFOnt);
  DrawShadowed(bonus, static_cast<float>(512 - Half(bonus)), 235 + 30 * s, textColorLight, bonusA);
}

void TLevelSummary::_drawTotal() {
  if (totalA == 0) return;
  const float s = SinDeg(90.0 * totalA);
  SetDrawFont(numberFOnt2);
  for (int i = 0; i < kSummaryResources; ++i) {
    SetDrawColor(255, 255, 255);
    // Opacity and the 30-point slide down from 444 to 474 both follow the sine, so they settle
    // together.
    SetDrawAlpha(s);
    DrawImageAt(circle2, kTotalX[i], 444 + 30 * s);
    const std::string total = std::to_string(resTotal[static_cast<size_t>(i)]);
    SetDrawColor(199, 175, 90);
    DrawTextAt(total, kTotalX[i] + 28 - static_cast<float>(Half(total)), 461 + 30 * s);
  }
  SetDrawColor(255, 255, 255);
}

void TLevelSummary::_drawFlyingResEf() {
  for (const Ref<TFlyResEf>& icon : *flyingRes) {
    // The icons advance here and not in update, so drawing the screen twice in one frame would
    // advance them twice.
    icon->update();
    icon->draw();
  }
}

void TLevelSummary::draw() {
  // Back to front: sparks go over the icons, buttons over the sparks, and the fade over
  // everything.
  _drawBack();
  _drawStripes();
  _drawPanel();
  _drawInfo();
  _drawBonus();
  _drawTotal();
  _drawFlyingResEf();
  UpdateDrawParticles();
  _drawGui();
  _drawFade();
}

std::string TLevelSummary::mainloop() {
  prepare();
  RunFrameLoop(*this, [this] {
    if (gui && gui->clickedItem("continue")) goContinue();
    if (gui && gui->clickedItem("replay")) goReplay();
    // Both values are needed: dFade says that leaving was asked for, fade that the picture is
    // fully covered. The result is "NEXT" or "RESTART".
    return fade == 1 && dFade == 1;
  });
  return gdzie;
}

void ResetLevelSummaryGlobals() {
  // The icons go too, so setup must run again on a new screen before it is drawn.
  levelSummary = nullptr;
  resourceIcons = {};
}
