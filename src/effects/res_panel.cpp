// Resource panels and the flyers that feed them.
#include "effects/res_panel.h"

#include <algorithm>
#include <cmath>

#include "app/draw_state.h"
#include "app/globals.h"
#include "app/global_snd.h"
#include "datafiles/content_paths.h"
#include "effects/easing.h"
#include "effects/particles.h"
#include "gui/font_cache.h"
#include "gui/records.h"
#include "match3/chip.h"
#include "match3/level.h"
#include "match3/main_game_link.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/strings.h"
#include "profiles/profile.h"

std::array<Ref<TImage>, kResourceCount> resIcons;
Ref<TImage> resCounterImage;
std::array<Ref<TImageFont>, kResFontSizes.size()> resFonts;
Ref<TList<TFlyer>> flyerList = NewList<TFlyer>();
Ref<TGnomGameLink> gnomGameLink;

namespace {

bool IsResource(int n) { return n >= 0 && n < kResourceCount; }

Ref<TResPanel> MainGamePanel(int n) {
  return mainGameLink && IsResource(n) ? mainGameLink->GetRes(n) : nullptr;
}

Ref<TResPanel> GnomGamePanel(int n) {
  return gnomGameLink && IsResource(n) ? gnomGameLink->GetRes(n) : nullptr;
}

int* GnomLevelRes(int n) { return gnomGameLink && IsResource(n) ? gnomGameLink->GetLevelRes(n) : nullptr; }

Ref<TFlyer> NewFlyer(const Ref<TChip>& chip, int x, int y, int isGnome) {
  if (!chip || !IsResource(chip->res)) return nullptr;
  Ref<TFlyer> f = NewInstance<TFlyer>();
  f->chip = chip;
  f->isGnome = isGnome;
  f->x1 = f->x = f->lastX = static_cast<float>(x);
  f->y1 = f->y = f->lasty = static_cast<float>(y);
  // Without its panel (no screen yet) the flyer lands where it started.
  Ref<TResPanel> target = isGnome ? GnomGamePanel(chip->res) : MainGamePanel(chip->res);
  f->x2 = target ? target->GetPointX() : f->x1;
  f->y2 = target ? target->GetPointY() : f->y1;
  f->mx = static_cast<float>(x + RandomInt(-250, 250));
  f->my = static_cast<float>(y + RandomInt(-250, 250));
  f->link = flyerList->AddLast(f);
  return f;
}

void DrawNumber(const std::string& text, float x, float y) { DrawTextAt(text, x, y); }

// The counter plate's dark window (tools/paint: rescounter), in the plate picture's
// points: its middle and width. The plate stands at (x - 12, y + 50), so the window is
// centred under the icon (x + 38).
constexpr float kPlateDx = -12, kPlateDy = 50;
constexpr float kWindowMidX = 50, kWindowMidY = 30.5f, kWindowWidth = 70;
// The number keeps this much of the window free at each end.
constexpr float kWindowMargin = 4;
// Digits stand from the baseline up; in the counter's font (DejaVu Sans) their middle lies
// this share of the point size below the top of the text line.
constexpr float kDigitMiddle = 0.56f;

}  // namespace

// ---------------------------------------------------------------- panel

Ref<TResPanel> TResPanel::CreateNew(int x, int n, int showProfile) {
  Ref<TResPanel> p = NewInstance<TResPanel>();
  p->x = static_cast<float>(x);
  p->n = n;
  p->showingProfileRes = showProfile;
  return p;
}

void TResPanel::Show(int delay) {
  time = GetMillisecondClock() + delay;
  per = 0;
  alpha = 0;
  y1 = -50;
  my = 70;
  y2 = 5;
  state = 1;
}

void TResPanel::Hide(int delay) {
  time = GetMillisecondClock() + delay;
  per = 0;
  alpha = 1;
  y1 = 5;
  my = 70;
  y2 = -50;
  state = 2;
}

void TResPanel::Add(int amount) {
  dv += amount;
  donp = 1;
}

int TResPanel::GetMyValue() { return v; }
float TResPanel::GetPointX() { return x + 38; }
float TResPanel::GetPointY() { return y + 92; }

void TResPanel::_update_show() {
  StepProgress(per, 0.025f);
  alpha = SinDeg(90.0 * per);
  y = CurvePoint(y1, my, y2, per);
}

void TResPanel::_update_Hide() {
  StepProgress(per, 0.025f);
  alpha = 1 - SinDeg(90.0 * per);
  y = CurvePoint(y1, my, y2, per);
}

void TResPanel::_update_Count() {
  if (showingProfileRes) {
    if (currentProfile && IsResource(n)) dv = currentProfile->res[n];
  } else if (showingGnomeGameRes) {
    if (int* haul = GnomLevelRes(n)) dv = *haul;
  } else if (IsResource(n)) {
    // The game screen's panel is the level's running count; between levels there is no
    // level to write to.
    Ref<TLevel> level = mainGameLink ? mainGameLink->GetLevel() : nullptr;
    if (level) level->res[n] = dv;
  }
  const int now = GetMillisecondClock();
  if (now > timer) {
    timer = now + 10;
    if (v < dv) v = std::min(dv, v + RandomInt(10, 50));
    else if (v > dv) v = std::max(dv, v - RandomInt(10, 50));
  }
}

void TResPanel::update() {
  if (onp > donp) onp = std::max(donp, onp - 0.05f * frameDelta);
  if (onp < donp) {
    onp += 0.1f * frameDelta;
    if (onp >= donp - 1e-4f) {
      onp = donp;
      donp = 0;
    }
  }
  if (GetMillisecondClock() < time) return;
  if (state == 1) _update_show();
  else if (state == 2) _update_Hide();
  _update_Count();
}

void TResPanel::draw(float alphaFactor) {
  // It only draws: headless, its counter text is not even made.
  if (state == 0 || !DrawingTakesEffect()) return;
  PlainDrawState(alpha * alphaFactor);
  if (IsResource(n)) DrawImageAt(resIcons[n], x, y);
  DrawImageAt(resCounterImage, x + kPlateDx, y + kPlateDy);
  SetDrawColor(200, 175, 100);
  const std::string text = IntToString(v);
  // The largest of the fonts in which the number fits its window.
  size_t f = 0;
  for (;;) {
    SetDrawFont(resFonts[f]);
    if (f + 1 == resFonts.size() || MeasureTextWidth(text) <= kWindowWidth - 2 * kWindowMargin) break;
    ++f;
  }
  const float midX = x + kPlateDx + kWindowMidX, midY = y + kPlateDy + kWindowMidY;
  const float tx = std::round(midX - MeasureTextWidth(text) / 2.0f);
  const float ty = std::round(midY - kDigitMiddle * static_cast<float>(kResFontSizes[f]));
  DrawNumber(text, tx, ty);
  if (onp != 0) {
    SetDrawAlpha(onp);
    SetDrawBlend(BLEND_LIGHT);
    DrawNumber(text, tx, ty);
    SetDrawBlend(BLEND_ALPHA);
  }
}

// ---------------------------------------------------------------- flyer

void TFlyer::draw() { update(); }

void TFlyer::update() {
  per += 0.025f * frameDelta;
  // Within a ten-thousandth counts as there, so forty steps reach the end on the fortieth.
  if (per > 1 - 1e-4f) {
    if (bylo) destroy();
    bylo = 1;
    per = 1;
  }
  x = CurvePoint(x1, mx, x2, per);
  y = CurvePoint(y1, my, y2, per);
  const int now = GetMillisecondClock();
  if (now > timer) {
    timer = now + 20;
    AddResourceTrail(lastX, lasty, x, y, chip ? chip->res : -1);
    lastX = x;
    lasty = y;
  }
}

void TFlyer::destroy() {
  // A flyer already out of its list (arrived, or dropped with the list) credits nothing.
  Ref<TLink<TFlyer>> own = link.lock();
  if (!own || own->IsRemoved()) return;
  own->Remove();
  if (chip && IsResource(chip->res)) {
    if (isGnome) {
      if (int* haul = GnomLevelRes(chip->res)) *haul += chip->resQ;
    } else if (Ref<TResPanel> panel = MainGamePanel(chip->res)) {
      panel->Add(chip->resQ);
    }
  }
  if (globalSnd) globalSnd->playMySound("coins");
}

Ref<TFlyer> CreateResourceFlyer(const Ref<TChip>& chip, int x, int y) { return NewFlyer(chip, x, y, 0); }
Ref<TFlyer> CreateGnomeResourceFlyer(const Ref<TChip>& chip, int x, int y) { return NewFlyer(chip, x, y, 1); }

void UpdateResourceFlyers() {
  // Held here: the mini-game may hand flyerList a new list while this one is walked.
  Ref<TList<TFlyer>> list = flyerList;
  for (const Ref<TFlyer>& f : *list) f->draw();
}

void ClearResourceFlyers() { flyerList->Clear(); }

void AddResourceTrail(float fromX, float fromY, float toX, float toY, int kind) {
  if (!IsResource(kind)) return;
  TParticleBurst burst;
  for (int i = 1; i <= 12; ++i) {
    const float t0 = (i - 1) / 12.0f, t1 = i / 12.0f;
    const float sx = toX + t0 * (fromX - toX), sy = toY + t0 * (fromY - toY);
    const float ex = toX + t1 * (fromX - toX), ey = toY + t1 * (fromY - toY);
    int r = 0, g = 0, b = 0;
    switch (kind) {
      case 0: r = RandomInt(200, 255); break;
      case 1:
        r = RandomInt(200, 255);
        g = RandomInt(200, 255);
        break;
      case 2:
        r = RandomInt(100, 155);
        g = RandomInt(10, 20);
        b = RandomInt(100, 155);
        break;
      default:
        g = RandomInt(200, 255);
        b = RandomInt(200, 255);
        break;
    }
    AddParticle(4, sx, sy, ex, ey, ex, sy, TParticleColour(r, g, b), 1, 0, 0.5f, 0.5f, 0, 360, BLEND_LIGHT, 20 * i / 12,
                150);
  }
}

void LoadResPanelImages() {
  const char* const files[kResourceCount] = {"res_wood.png", "res_food.png", "res_gold.png", "res_rock.png"};
  for (int i = 0; i < kResourceCount; ++i) resIcons[i] = LoadImageFile(dataRoot + "gfx/gui/" + files[i]);
  resCounterImage = LoadImageFile(dataRoot + "gfx/gui/res_counter.png");
  for (size_t i = 0; i < resFonts.size(); ++i) resFonts[i] = GetFont(dataRoot + "gfx/fonts/arial.ttf", kResFontSizes[i]);
}

void ResetResPanels() {
  resIcons = {};
  resCounterImage = nullptr;
  resFonts = {};
  flyerList = NewList<TFlyer>();
  gnomGameLink = nullptr;
}
