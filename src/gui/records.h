// The small value records every screen passes around (rectangle, colour, alpha, scale,
// shadow), their makers and copies, and the interpolations between them.
#pragma once

#include "platform/object.h"

// A rectangle in canvas points and its centre, which the owner keeps.
class TDim : public TObject {
 public:
  float x = 0, y = 0, w = 0, h = 0, cx = 0, cy = 0;
  // Moves the corner; the centre stays.
  virtual void ModifyBy(float dx, float dy);
};

class TShadow : public TObject {
 public:
  float x = 0, y = 0, a = 0;
};

class TAlpha : public TObject {
 public:
  float a = 0;
};

class TScale : public TObject {
 public:
  float sx = 0, sy = 0;
};

class TRGB : public TObject {
 public:
  float r = 0, g = 0, b = 0;
  // A new colour near this one: each channel moved by up to range either way, kept
  // within 0..255. This one is unchanged.
  virtual Ref<TRGB> GetClose(int range);
};

class TRGBPart : public TObject {
 public:
  float r1 = 0, r2 = 0, g1 = 0, g2 = 0, b1 = 0, b2 = 0;
};

Ref<TDim> NewDim(float x, float y);
Ref<TDim> NewDimRect(float x, float y, float w, float h);
Ref<TRGB> NewRGB(float r, float g, float b);
Ref<TAlpha> NewAlpha(float a);
Ref<TScale> NewScale(float sx, float sy);

// Copies are new records; a copy of Null is Null.
Ref<TDim> CopyDim(const Ref<TDim>& d);
Ref<TRGB> CopyRGB(const Ref<TRGB>& c);
Ref<TAlpha> CopyAlpha(const Ref<TAlpha>& a);
Ref<TScale> CopyScale(const Ref<TScale>& s);
Ref<TShadow> CopyShadow(const Ref<TShadow>& s);

float Lerp(float a, float b, float t);
// Moves value toward target by step and stops exactly on it, so a loop may wait for
// equality with the target. Every eased value of the game (alpha, fade, slides, blends)
// moves this way.
void EaseToward(float& value, float target, float step);
// Written into `into`, or a new record when it is Null; t is not clamped.
Ref<TRGB> LerpRGB(const Ref<TRGB>& from, const Ref<TRGB>& to, float t, Ref<TRGB> into = nullptr);
void SetDrawScaleLerp(const Ref<TScale>& from, const Ref<TScale>& to, float t);
// Each channel truncated toward zero.
void SetDrawColorRGB(const Ref<TRGB>& colour);
// A curve from a to b that first swings away from b.
Ref<TDim> BezierDim(const Ref<TDim>& a, const Ref<TDim>& b, float t, Ref<TDim> into = nullptr);
