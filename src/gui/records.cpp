// Value records, their makers, copies and interpolations.
#include "gui/records.h"

#include <algorithm>

#include "platform/draw.h"
#include "platform/random.h"
#include "platform/strings.h"

// Makes, copies and blends the plain value records, and passes scales and colours on to the
// drawing state. Makers and copies return a record of their own, so changing it leaves the source
// alone. The record blends write into the record the caller hands in, which saves an allocation
// per frame, and the drawing setters leave the state untouched when given Null.
void TDim::ModifyBy(float dx, float dy) {
  x += dx;
  y += dy;
}

Ref<TRGB> TRGB::GetClose(int range) {
  // Blue first: a seeded run gives the same colours every time.
  const int db = RandomInt(-range, range);
  const int dg = RandomInt(-range, range);
  const int dr = RandomInt(-range, range);
  auto c = NewInstance<TRGB>();
  // A red of 250 moved by 20 gives 270 and is held at 255.
  c->r = std::clamp(r + dr, 0.0f, 255.0f);
  c->g = std::clamp(g + dg, 0.0f, 255.0f);
  c->b = std::clamp(b + db, 0.0f, 255.0f);
  return c;
}

Ref<TDim> NewDim(float x, float y) {
  auto d = NewInstance<TDim>();
  d->x = x;
  d->y = y;
  return d;
}

// The centre stays at 0, 0; the owner has to set it.
Ref<TDim> NewDimRect(float x, float y, float w, float h) {
  auto d = NewDim(x, y);
  d->w = w;
  d->h = h;
  return d;
}

Ref<TRGB> NewRGB(float r, float g, float b) {
  auto c = NewInstance<TRGB>();
  c->r = r;
  c->g = g;
  c->b = b;
  return c;
}

Ref<TAlpha> NewAlpha(float a) {
  auto v = NewInstance<TAlpha>();
  v->a = a;
  return v;
}

Ref<TScale> NewScale(float sx, float sy) {
  auto s = NewInstance<TScale>();
  s->sx = sx;
  s->sy = sy;
  return s;
}

namespace {
// Copies as exactly T, so fields of a class derived from T would be lost.
template <class T>
Ref<T> CopyOf(const Ref<T>& v) {
  return v ? NewInstance<T>(*v) : nullptr;
}
}  // namespace

Ref<TDim> CopyDim(const Ref<TDim>& d) { return CopyOf(d); }
Ref<TRGB> CopyRGB(const Ref<TRGB>& c) { return CopyOf(c); }
Ref<TAlpha> CopyAlpha(const Ref<TAlpha>& a) { return CopyOf(a); }
Ref<TScale> CopyScale(const Ref<TScale>& s) { return CopyOf(s); }
Ref<TShadow> CopyShadow(const Ref<TShadow>& s) { return CopyOf(s); }

// A t outside 0..1 runs past the ends: from 10 to 20 at 1.5 gives 25.
float Lerp(float a, float b, float t) { return a + t * (b - a); }

void EaseToward(float& value, float target, float step) {
  if (value < target) {
    value += step;
    if (value > target) value = target;
  } else if (value > target) {
    value -= step;
    if (value < target) value = target;
  }
}

Ref<TRGB> LerpRGB(const Ref<TRGB>& from, const Ref<TRGB>& to, float t, Ref<TRGB> into) {
  if (!into) into = NewInstance<TRGB>();
  // With an end missing, a record passed in keeps its colour and a new one is black.
  if (!from || !to) return into;
  into->r = from->r + (to->r - from->r) * t;
  into->g = from->g + (to->g - from->g) * t;
  into->b = from->b + (to->b - from->b) * t;
  return into;
}

void SetDrawScaleLerp(const Ref<TScale>& from, const Ref<TScale>& to, float t) {
  if (!from || !to) return;
  SetDrawScale(from->sx + t * (to->sx - from->sx), from->sy + t * (to->sy - from->sy));
}

void SetDrawColorRGB(const Ref<TRGB>& colour) {
  if (!colour) return;
  SetDrawColor(TruncateToInt(colour->r), TruncateToInt(colour->g), TruncateToInt(colour->b));
}

Ref<TDim> BezierDim(const Ref<TDim>& a, const Ref<TDim>& b, float t, Ref<TDim> into) {
  if (!into) into = NewInstance<TDim>();
  if (!a || !b) return into;
  // The control point lies half the distance behind a. From x 0 to 100 it is -50, so x is -12.5 at
  // t 0.25, back at 0 at t 0.5, and 100 at t 1.
  const float px = a->x + (a->x - b->x) / 2, py = a->y + (a->y - b->y) / 2;
  into->x = a->x + 2 * t * (px - a->x) + t * t * (a->x - 2 * px + b->x);
  into->y = a->y + 2 * t * (py - a->y) + t * t * (a->y - 2 * py + b->y);
  return into;
}
