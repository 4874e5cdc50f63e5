// Captions: their creators, their step machines and their drawing.
#include "effects/captions.h"

#include <algorithm>

#include "app/delta_time.h"
#include "datafiles/content_paths.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/mathx.h"

Ref<TImage> captionImages[kCaptionImageCount];
Ref<TList<TCaption>> captionList = NewList<TCaption>();

namespace {

const char* const kCaptionFiles[kCaptionImageCount] = {"/get-ready.png", "/go.png", "/level-completed.png",
                                                       "/noMoves.png", "/unlocked_building.png",
                                                       "/unlocked_upgrade.png"};

// The step's progress grows by its speed a frame and stops exactly on 1. Forty steps of
// 0.025 add up to a hair below 1 in floats: within a ten-thousandth (far less than any
// step) counts as there, so a step takes its whole number of frames and no extra one.
void Advance(float& p, float speed) {
  p += speed * frameDelta;
  if (p > 1 - 1e-4f) p = 1;
}

float Sin(double degrees) { return static_cast<float>(SinDegrees(degrees)); }

// The quick swell of the go and level-completed captions: overshoots, then settles on
// (0.75, 0.8) as per reaches 1.
void Swell(TCaption& c) {
  c.sx = 0.75f * c.per + 0.25f * Sin(720.0 * c.per);
  c.sy = 0.8f * c.per + 0.2f * Sin(720.0 * c.per);
}

void OnCurve(TCaption& c) {
  float t = c.per;
  c.x = c.x1 + 2 * t * (c.mx - c.x1) + t * t * (c.x2 - 2 * c.mx + c.x1);
  c.y = c.y1 + 2 * t * (c.my - c.y1) + t * t * (c.y2 - 2 * c.my + c.y1);
}

void SetCurve(TCaption& c, float x1, float y1, float mx, float my, float x2, float y2) {
  c.x1 = x1;
  c.y1 = y1;
  c.mx = mx;
  c.my = my;
  c.x2 = x2;
  c.y2 = y2;
}

constexpr int kNoMovesDelay = 200;

bool OpeningCaptionsPending() {
  for (const Ref<TCaption>& c : *captionList)
    if (c->n == CAPTION_GET_READY || c->n == CAPTION_GO) return true;
  return false;
}

Ref<TCaption> NewCaption(int n, float x, float y, int delay) {
  Ref<TCaption> c = NewInstance<TCaption>();
  c->n = n;
  c->x = x;
  c->y = y;
  c->startTime = GetMillisecondClock() + delay;
  c->link = captionList->AddLast(c);
  return c;
}

}  // namespace

// ---------------------------------------------------------------- get ready

// Swings in from the left on its pivot, turning upright.
void TCaption::_update_Caption_Get_Ready_1() {
  Advance(p, 0.025f);
  per = Sin(90.0 * p);
  OnCurve(*this);
  a = p;
  sx = sy = 1;
  rot = -90 * (1 - per);
  if (p == 1) {
    myStep = 1;
    p = 0;
    SetCurve(*this, 600, 384, 600, 434, 600, 484);
  }
}

// Sinks a little, straight down.
void TCaption::_update_Caption_Get_Ready_2() {
  Advance(p, 0.05f);
  per = p;
  OnCurve(*this);
  if (p == 1) {
    myStep = 2;
    p = 0;
    SetCurve(*this, 600, 484, 600, 250, 1000, 250);
  }
}

// Swings away to the right, fading.
void TCaption::_update_Caption_Get_Ready_3() {
  Advance(p, 0.025f);
  per = Sin(90.0 * p);
  OnCurve(*this);
  a = 1 - per;
  rot = 90 * per;
  if (p == 1) destroy();
}

void TCaption::_update_Caption_Get_Ready() {
  switch (myStep) {
    case 0: _update_Caption_Get_Ready_1(); break;
    case 1: _update_Caption_Get_Ready_2(); break;
    case 2: _update_Caption_Get_Ready_3(); break;
  }
}

// ---------------------------------------------------------------- go

void TCaption::_update_Caption_Go_1() {
  Advance(p, 0.02f);
  per = Sin(90.0 * p);
  a = per;
  Swell(*this);
  rot = 0;
  if (p == 1) {
    x1 = sx;
    y1 = sy;
    p = 0;
    myStep = 1;
  }
}

// Fades while it keeps wobbling about the scale it reached.
void TCaption::_update_Caption_Go_2() {
  Advance(p, 0.02f);
  per = Sin(90.0 * p);
  a = 1 - p;
  sx = x1 + 0.25f * Sin(720.0 * per);
  sy = y1 + 0.2f * Sin(720.0 * per);
  if (a == 0) destroy();
}

void TCaption::_update_Caption_Go() {
  switch (myStep) {
    case 0: _update_Caption_Go_1(); break;
    case 1: _update_Caption_Go_2(); break;
  }
}

// ---------------------------------------------------------------- level completed

// Swells in with a whole turn.
void TCaption::_update_Caption_Level_Completed_1() {
  Advance(p, 0.02f);
  per = Sin(90.0 * p);
  a = per;
  Swell(*this);
  rot = 360 * Sin(90.0 * per);
  if (p == 1) {
    x1 = sx;
    y1 = sy;
    p = 0;
    myStep = 1;
  }
}

// Breathes once about its base scale.
void TCaption::_update_Caption_Level_Completed_2() {
  Advance(p, 0.01f);
  per = Sin(90.0 * p);
  sx = x1 + 0.25f * Sin(360.0 * per);
  sy = y1 + 0.2f * Sin(360.0 * per);
  if (p == 1) {
    p = 0;
    myStep = 2;
  }
}

// The swell run backwards: turning and shrinking away.
void TCaption::_update_Caption_Level_Completed_3() {
  Advance(p, 0.02f);
  per = 1 - Sin(90.0 * p);
  a = per;
  Swell(*this);
  rot = 360 * Sin(90.0 * per);
  if (p == 1) destroy();
}

void TCaption::_update_Caption_Level_Completed() {
  switch (myStep) {
    case 0: _update_Caption_Level_Completed_1(); break;
    case 1: _update_Caption_Level_Completed_2(); break;
    case 2: _update_Caption_Level_Completed_3(); break;
  }
}

// ---------------------------------------------------------------- no moves and unlocks

// Fades in, holds and fades out while sinking slowly.
void TCaption::_update_Caption_No_Moves() {
  Advance(p, 0.005f);
  if (p < 0.2f) a = p / 0.2f;
  else if (p <= 0.8f) a = 1;
  else a = 1 - (p - 0.8f) / 0.2f;
  sx = sy = 1;
  y += 1 * frameDelta;
  if (p == 1) destroy();
}

// Drops in from above, slides down a little, then spins away shrinking.
void TCaption::_update_Caption_UnlockInfo() {
  if (infoState == 0) {
    sx = sy = 1;
    a = 1;
    rot = 0;
    if (per < 1) {
      Advance(p, 0.025f);
      per = Sin(90.0 * p);
      OnCurve(*this);
      return;
    }
    y += slideDownY;
    slideDownY += 0.2f * frameDelta;
    if (slideDownY > 30) {
      infoState = 1;
      p = 0;
      SetCurve(*this, x, y, 512, 200, 512, 100);
    }
    return;
  }
  Advance(p, 0.05f);
  a = 1;
  per = Sin(90.0 * p);
  rot = -180 * per;
  sx = sy = 1 - per;
  OnCurve(*this);
  if (p == 1) destroy();
}

// ---------------------------------------------------------------- the caption

void TCaption::update() {
  // "No more moves" never talks over the opening's words: a board dealt again as it opens
  // says so once "go" has gone.
  if (n == CAPTION_NO_MOVES && p == 0 && OpeningCaptionsPending())
    startTime = std::max(startTime, GetMillisecondClock() + kNoMovesDelay);
  if (GetMillisecondClock() < startTime) return;
  switch (n) {
    case CAPTION_GET_READY: _update_Caption_Get_Ready(); break;
    case CAPTION_GO: _update_Caption_Go(); break;
    case CAPTION_LEVEL_COMPLETED: _update_Caption_Level_Completed(); break;
    case CAPTION_NO_MOVES: _update_Caption_No_Moves(); break;
    case CAPTION_UNLOCKED_BUILDING:
    case CAPTION_UNLOCKED_UPGRADE: _update_Caption_UnlockInfo(); break;
  }
}

void TCaption::draw() {
  if (GetMillisecondClock() < startTime) return;
  SetDrawColor(255, 255, 255);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawRotation(rot);
  SetDrawScale(sx, sy);
  SetDrawAlpha(a);
  if (n >= 0 && n < kCaptionImageCount) DrawImageAt(captionImages[n], x, y);
}

int TCaption::isEnd() { return p == 1 ? 1 : 0; }

void TCaption::destroy() {
  if (Ref<TLink<TCaption>> l = link.lock()) l->Remove();
  link.reset();
}

// ---------------------------------------------------------------- the list

Ref<TCaption> ShowGetReadyCaption(int delay) {
  Ref<TCaption> c = NewCaption(CAPTION_GET_READY, 0, 0, delay);
  SetCurve(*c, 0, 250, 600, 0, 600, 384);
  return c;
}

Ref<TCaption> ShowGoCaption(int delay) { return NewCaption(CAPTION_GO, 512, 384, delay); }

Ref<TCaption> ShowLevelCompletedCaption(int delay) { return NewCaption(CAPTION_LEVEL_COMPLETED, 512, 384, delay); }

Ref<TCaption> ShowNoMovesCaption() { return NewCaption(CAPTION_NO_MOVES, 512, 250, kNoMovesDelay); }

Ref<TCaption> ShowUnlockCaption(int n, int delay) {
  Ref<TCaption> c = NewCaption(n, 512, -200, delay);
  SetCurve(*c, 512, -200, 512, 200, 512, 200);
  return c;
}

void UpdateCaptions() {
  for (const Ref<TCaption>& c : *captionList) c->update();
}

void DrawCaptions() {
  for (const Ref<TCaption>& c : *captionList) c->draw();
}

void ClearCaptions() { captionList->Clear(); }

void LoadCaptionImages() {
  const std::string folder = dataRoot + "gfx/captions/" + langCode;
  for (int i = 0; i < kCaptionImageCount; ++i) {
    captionImages[i] = LoadImageFile(folder + kCaptionFiles[i], IMAGE_FILTERED | IMAGE_MIPMAPPED);
    CentreImagePivot(captionImages[i]);
  }
  SetImagePivot(captionImages[CAPTION_GET_READY], 256, 144);
}

void ResetCaptions() {
  if (captionList) captionList->Clear();
  else captionList = NewList<TCaption>();
  for (Ref<TImage>& image : captionImages) image = nullptr;
}
