// Debris and fireworks.
#include "effects/debris.h"

#include <algorithm>
#include <cstdio>

#include "app/delta_time.h"
#include "datafiles/content_paths.h"
#include "gui/records.h"
#include "match3/chip.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "platform/strings.h"

// Runs two independent sets of falling objects, each owned by a global list. A creator fills an
// object in and appends it, and the object keeps its list link so that it can take itself out:
// debris once it is past the bottom, a spark once it has faded. Debris is updated and drawn in one
// pass, while sparks have separate passes. All motion is scaled by frameDelta, but start and fade
// times come from the millisecond clock.
Ref<TList<TOdpadek>> debrisList = NewList<TOdpadek>();
Ref<TList<TFireWork>> fireworkList = NewList<TFireWork>();
std::array<Ref<TImage>, 4> fireworkImages;

namespace {

// The link is held weakly: once it is gone the lock gives null, so a repeated removal does
// nothing.
void Leave(const WeakRef<TLink<TOdpadek>>& link) {
  if (Ref<TLink<TOdpadek>> own = link.lock()) own->Remove();
}

}  // namespace

// ---------------------------------------------------------------- debris

Ref<TOdpadek> CreateDebris(const Ref<TChip>& chip, int x, int y, int delay) {
  std::puts("adding");
  Ref<TOdpadek> d = NewInstance<TOdpadek>();
  d->chip = chip;
  d->x = static_cast<float>(x);
  d->y = static_cast<float>(y);
  // One point a frame to the left or right, and 2 to 4 points upwards, since y grows down the
  // screen.
  d->vectorX = RandomInt(0, 1) == 1 ? 1.0f : -1.0f;
  d->vectorY = static_cast<float>(-RandomInt(2, 4));
  d->time = GetMillisecondClock() + delay;
  d->link = debrisList->AddLast(d);
  return d;
}

void TOdpadek::update() {
  if (GetMillisecondClock() < time) return;
  x += vectorX * frameDelta;
  y += vectorY * frameDelta;
  shadow = std::min(3.0f, shadow + 0.2f * frameDelta);
  // The push follows the piece's own direction, so the drift speeds up from 1 towards the limit of
  // 5, which takes 160 frames at 0.025 a frame. A piece with no sideways speed gets none.
  const float sign = vectorX > 0 ? 1.0f : (vectorX < 0 ? -1.0f : 0.0f);
  vectorX = std::clamp(vectorX + sign * 0.025f * frameDelta, -5.0f, 5.0f);
  // Starting at -4, the rise lasts 20 frames and gains about 42 points before the fall begins.
  vectorY = std::min(20.0f, vectorY + 0.2f * frameDelta);
  if (y > 800) destroy();
}

void TOdpadek::draw() {
  // A piece without a chip shows nothing, yet update still moves it and removes it.
  if (GetMillisecondClock() < time || !chip) return;
  SetDrawScale(scale, scale);
  SetDrawRotation(0);
  SetDrawBlend(BLEND_ALPHA);
  // The shadow is the same picture in black at half strength. It goes first so that the chip
  // covers it.
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(0.5f);
  DrawImageAt(chip->img, x + shadow, y + shadow);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1);
  DrawImageAt(chip->img, x, y);
}

void TOdpadek::destroy() { Leave(link); }

int UpdateDrawDebris() {
  // The local reference keeps this list alive for the whole loop, even if the global is given a
  // new one meanwhile.
  Ref<TList<TOdpadek>> list = debrisList;
  for (const Ref<TOdpadek>& d : *list) {
    d->update();
    d->draw();
  }
  return 0;
}

int ClearDebris() {
  debrisList->Clear();
  return 0;
}

// ---------------------------------------------------------------- fireworks

Ref<TFireWork> AddFireworkSpark(float x, float y, float vx, float vy, const Ref<TRGB>& colour) {
  Ref<TFireWork> f = NewInstance<TFireWork>();
  f->x = x;
  f->y = y;
  f->ax = vx;
  f->ay = vy;
  f->rgb = colour;
  f->ady = static_cast<float>(RandomDouble(0.025, 0.05));
  f->adx = 0;
  // Full brightness for 500 ms, then update takes 0.025 a frame off the alpha, so the fade lasts
  // 40 frames.
  f->time = GetMillisecondClock() + 500;
  f->n = 0;
  f->link = fireworkList->AddLast(f);
  return f;
}

int FireworkBlast(float x, float y) {
  // The angles run 1, 11, up to 351, which makes 36 sparks. The speed works out at 1.125 to 1.5
  // points a frame.
  for (int angle = 1; angle < 360; angle += 10) {
    const double s = RandomDouble(1.5, 2);
    Ref<TRGB> colour;
    switch (RandomInt(0, 3)) {
      case 0: colour = NewRGB(230 + RandomInt(0, 25), 0, 0); break;
      case 1: {
        // Drawn into a variable first because C++ leaves the order of evaluating arguments open,
        // and this fixes which random number becomes red.
        const int r = 230 + RandomInt(0, 25);
        colour = NewRGB(r, 230 + RandomInt(0, 25), 0);
        break;
      }
      case 2: colour = NewRGB(0, 230 + RandomInt(0, 25), 0); break;
      default: colour = NewRGB(0, 0, 230 + RandomInt(0, 25)); break;
    }
    Ref<TFireWork> f = AddFireworkSpark(x, y, static_cast<float>(0.75 * s * CosDegrees(angle)),
                                        static_cast<float>(0.75 * s * SinDegrees(angle)), colour);
    f->n = 2;
  }
  return 0;
}

int FireworkBlast2(float x, float y) {
  for (int angle = 0; angle < 360; angle += 10) {
    const double s = RandomDouble(2, 3);
    Ref<TFireWork> f = AddFireworkSpark(x, y, static_cast<float>(s * CosDegrees(angle)),
                                        static_cast<float>(s * SinDegrees(angle)), NewRGB(255, 255, 255));
    // Two sparks in three on average take picture 3, the others picture 2.
    f->n = RandomInt(0, 2) < 2 ? 3 : 2;
  }
  return 0;
}

void TFireWork::update() {
  x += ax * frameDelta;
  y += ay * frameDelta;
  ax += adx * frameDelta;
  ay += ady * frameDelta;
  rot += 3 * frameDelta;
  const int now = GetMillisecondClock();
  // A last point of (0, 0) stands for none taken yet, so the first update records one at once.
  if (lastX == 0 && lastY == 0) {
    lastX = x;
    lastY = y;
  } else if (now > partTime) {
    partTime = now + 50;
    lastX = x;
    lastY = y;
  }
  if (now > time) {
    a -= 0.025f * frameDelta;
    // Forty steps of 0.025 leave a hair above 0 in floats: that counts as faded.
    if (a < 1e-4f) {
      a = 0;
      destroy();
    }
  }
}

void TFireWork::draw() {
  SetDrawBlend(BLEND_LIGHT);
  SetDrawAlpha(a);
  SetDrawScale(1, 1);
  SetDrawRotation(rot);
  if (rgb) SetDrawColor(TruncateToInt(rgb->r), TruncateToInt(rgb->g), TruncateToInt(rgb->b));
  if (n >= 0 && n < static_cast<int>(fireworkImages.size())) DrawImageAt(fireworkImages[n], x, y);
}

void TFireWork::destroy() {
  if (Ref<TLink<TFireWork>> own = link.lock()) own->Remove();
}

void TFireWork::updateAll() {
  Ref<TList<TFireWork>> list = fireworkList;
  for (const Ref<TFireWork>& f : *list) f->update();
}

void TFireWork::drawAll() {
  Ref<TList<TFireWork>> list = fireworkList;
  for (const Ref<TFireWork>& f : *list) f->draw();
}

int UpdateFireworks() {
  TFireWork::updateAll();
  return 0;
}

int DrawFireworks() {
  TFireWork::drawAll();
  return 0;
}

int ClearFireworks() {
  fireworkList->Clear();
  return 0;
}

int LoadFireworkImages() {
  // The order here gives n its meaning: the blasts' 2 and 3 are 5.png and 2.png.
  const char* const files[] = {"3.png", "1.png", "5.png", "2.png"};
  for (size_t i = 0; i < fireworkImages.size(); ++i) {
    fireworkImages[i] = LoadImageFile(dataRoot + "gfx/particles/" + files[i], IMAGE_FILTERED | IMAGE_MIPMAPPED);
    // With the pivot in the middle, a spark turns about its own position.
    CentreImagePivot(fireworkImages[i]);
  }
  return 0;
}

void ResetDebris() {
  debrisList = NewList<TOdpadek>();
  fireworkList = NewList<TFireWork>();
  fireworkImages = {};
}
