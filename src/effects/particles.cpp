// Particles: their life on the clock, their curve, and the presets.
#include "effects/particles.h"

#include <algorithm>
#include <cmath>

#include "app/virtual_canvas.h"
#include "datafiles/content_paths.h"
#include "gui/records.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/strings.h"
#include "profiles/profile.h"

Ref<TImage> particleImages[kParticleImageSlots];
Ref<TParticleList> particleList = NewParticleList();
Ref<TParticleList> (*gameBackParticles)() = nullptr;

namespace {

int pauseTime = 0;
bool inBurst = false;
int burstClock = 0;

// The files of the first 22 slots; the rest stay empty.
const char* const kParticleFiles[] = {
    "part0.png",       "part1.png",       "part2.png",       "part3.png",       "part4.png",
    "1.png",           "2.png",           "3.png",           "4.png",           "5.png",
    "6.png",           "cloud-1.png",     "cloud-2.png",     "chain.png",       "rain.png",
    "cloud-3.png",     "cloud-4.png",     "ring.png",        "chest-part-0.png", "chest-part-1.png",
    "chest-part-2.png", "chest-part-3.png"};

float Curve(float from, float control, float to, float t) {
  return from + 2 * t * (control - from) + t * t * (to - 2 * control + from);
}

int Jitter(int k) { return RandomInt(-k, k); }
// The midpoint of two whole points, by whole halves.
int Half(int from, int to) { return from + (to - from) / 2; }
TParticleColour White() { return {255, 255, 255}; }

// The sparkles' colour: a bright value, then one of three tints.
TParticleColour SparkleColour() {
  int v = RandomInt(200, 250);
  switch (RandomInt(1, 3)) {
    case 1: return TParticleColour(v, v, v);
    case 2: return TParticleColour(0, v, v);
    default: return TParticleColour(0, v / 2, v);
  }
}

void ToMap(const TParticleRef& p) {
  if (p) p->toMap = 1;
}

// A sparkle drifting from one point to another, each jittered by 5 and truncated.
TParticleRef Drift(float fromX, float fromY, float toX, float toY, const Ref<TParticleList>& list) {
  int sx = TruncateToInt(fromX + Jitter(5));
  int sy = TruncateToInt(fromY + Jitter(5));
  int ex = TruncateToInt(toX + Jitter(5));
  int ey = TruncateToInt(toY + Jitter(5));
  TParticleColour colour = SparkleColour();
  int delay = RandomInt(0, 50);
  return AddParticle(0, sx, sy, ex, ey, Half(sx, ex), Half(sy, ey), colour, 0.15f, 0.15f, 0.25f, 0.25f, 0, 0,
                     BLEND_LIGHT, delay, 1000, list);
}

}  // namespace

// ---------------------------------------------------------------- one particle

TParticleColour::TParticleColour(const Ref<TRGB>& colour) {
  if (!colour) return;
  r = colour->r;
  g = colour->g;
  b = colour->b;
  set = true;
}

void TParticle::pauseAll() { pauseTime = GetMillisecondClock(); }

void TParticle::resumeAll() {
  int paused = GetMillisecondClock() - pauseTime;
  for (TParticle* p : *particleList) {
    p->startTime += paused;
    if (p->bornTime != 0) p->bornTime += paused;
  }
}

void TParticle::setup() {
  for (Ref<TImage>& slot : particleImages) slot = nullptr;
  int i = 0;
  for (const char* file : kParticleFiles) {
    particleImages[i] = LoadImageFile(dataRoot + "gfx/particles/" + file, IMAGE_DEFAULT);
    CentreImagePivot(particleImages[i]);
    ++i;
  }
}

namespace {

// The elapsed part of a life at an age; a life of no length is over at once instead of
// dividing by zero.
float LifeAt(int age, int lifeTime) {
  return lifeTime > 0 ? std::min(static_cast<float>(age) / static_cast<float>(lifeTime), 1.0f) : 1.0f;
}

}  // namespace

bool TParticle::Age(int now) {
  if (now < startTime) return false;
  if (bornTime == 0) bornTime = now;
  const int age = now - bornTime;
  lifePer = LifeAt(age, lifeTime);
  return age > lifeTime;
}

void TParticle::Follow() {
  if (deadAlpha == 0) {
    a = startA + (da - startA) * lifePer;
  } else if (lifePer <= 0.5f) {
    a = startA + (deadAlpha - startA) * (lifePer / 0.5f);
  } else {
    a = startA + (deadAlpha - startA) * (1 - (lifePer - 0.5f) / 0.5f);
  }
  s = startS + (ds - startS) * lifePer;
  per = lifePer;
  x = Curve(x1, mx, x2, per);
  y = Curve(y1, my, y2, per);
  r = startR + (dr - startR) * lifePer;
}

bool TParticle::update(int now) {
  if (now < startTime) return false;
  const bool over = Age(now);
  Follow();
  return over;
}

void TParticle::Move(float dx, float dy) {
  x += dx;
  y += dy;
  x1 += dx;
  y1 += dy;
  x2 += dx;
  y2 += dy;
  mx += dx;
  my += dy;
}

void TParticle::draw(int now) {
  if (now < startTime) return;
  per = lifePer;
  x = Curve(x1, mx, x2, per);
  y = Curve(y1, my, y2, per);
  float ox = 0, oy = 0;
  if (toMap == 1 && currentProfile) {
    ox = static_cast<float>(currentProfile->mx);
    oy = static_cast<float>(currentProfile->my);
  }
  const Ref<TImage>& image = n >= 0 && n < kParticleImageSlots ? particleImages[n] : nullptr;
  const float px = x + ox, py = y + oy;
  // Well off the widest virtual screen (1366 points) a picture shows nothing, yet the
  // software renderer would still scale and turn it; most of the map's sparks lie out
  // of view.
  if (image) {
    const float reach = static_cast<float>(GetImageWidth(image) + GetImageHeight(image)) *
                            std::max(std::fabs(s * sx), std::fabs(s * sy)) + 100;
    if (px + reach < -171 || px - reach > 1195 || py + reach < 0 || py - reach > 768) return;
  }
  SetDrawBlend(blend);
  SetDrawRotation(r);
  if (rgb) SetDrawColor(TruncateToInt(rgb->r), TruncateToInt(rgb->g), TruncateToInt(rgb->b));
  else SetDrawColor(255, 255, 255);
  SetDrawAlpha(a);
  SetDrawScale(s * sx, s * sy);
  DrawImageAt(image, px, py);
}

// ---------------------------------------------------------------- lists

namespace {

struct LivingList {
  const TParticleList* list;
  uint64_t serial;
};

// Every list that exists, few at any time. Never freed: a list destroyed at exit still
// finds it.
std::vector<LivingList>& LivingLists() {
  static auto* lists = new std::vector<LivingList>();
  return *lists;
}

uint64_t nextListSerial = 1;

bool IsLiving(const TParticleList* list, uint64_t serial) {
  for (const LivingList& l : LivingLists())
    if (l.list == list) return l.serial == serial;
  return false;
}

}  // namespace

TParticleList::TParticleList() : serial_(nextListSerial++) { LivingLists().push_back({this, serial_}); }

TParticleList::~TParticleList() {
  std::vector<LivingList>& lists = LivingLists();
  for (size_t i = 0; i < lists.size(); ++i)
    if (lists[i].list == this) {
      lists.erase(lists.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
}

TParticle* TParticleRef::get() const {
  if (!list_ || !IsLiving(list_, listSerial_)) return nullptr;
  TParticleList* list = list_;
  if (id_ >= list->ids_.size()) return nullptr;
  const TParticleList::Entry& entry = list->ids_[id_];
  return entry.serial == serial_ ? &list->Current(entry.at) : nullptr;
}

TParticle* TParticleRef::operator->() const {
  if (TParticle* p = get()) return p;
  static thread_local TParticle gone;
  gone = TParticle{};
  return &gone;
}

Ref<TParticleList> NewParticleList() { return std::make_shared<TParticleList>(); }

void TParticleList::CatchUp(size_t i) {
  Clock& k = clocks_[i];
  if (!k.behind) return;
  k.behind = false;
  TParticle& p = live_[i];
  p.bornTime = k.bornTime;
  p.lifePer = LifeAt(k.agedAt - k.bornTime, k.lifeTime);
  p.Follow();
}

TParticle& TParticleList::Current(size_t i) {
  CatchUp(i);
  clocks_[i].exposed = true;
  return live_[i];
}

TParticleRef TParticleList::First() {
  const size_t i = Skip(0);
  if (i >= live_.size()) return nullptr;
  const uint32_t id = clocks_[i].id;
  return TParticleRef(this, serial_, id, ids_[id].serial);
}

void TParticleList::Clear() {
  // Serials keep counting, so no handle of a particle cleared here meets a later one.
  live_.clear();
  clocks_.clear();
  ids_.clear();
  freeIds_.clear();
  gone_ = 0;
}

TParticleRef TParticleList::Add(TParticle*& added) {
  uint32_t id;
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
  } else {
    id = static_cast<uint32_t>(ids_.size());
    ids_.emplace_back();
  }
  const uint64_t serial = nextSerial_++;
  ids_[id] = {static_cast<uint32_t>(live_.size()), serial};
  added = &live_.emplace_back();
  clocks_.emplace_back().id = id;
  // Particles come in bursts: the places of the next ones are asked for now, so that
  // writing them does not wait on memory the frame's pause let go cold.
  if (live_.size() + 2 <= live_.capacity()) {
    const char* next = reinterpret_cast<const char*>(live_.data() + live_.size() + 1);
    for (size_t at = 0; at < sizeof(TParticle); at += 64) __builtin_prefetch(next + at, 1);
  }
  return TParticleRef(this, serial_, id, serial);
}

void TParticleList::Walk(int now, bool drawn) {
  // By index: a drawing that added to this list would move the blocks.
  for (size_t i = 0; i < clocks_.size(); ++i) {
    // Read ahead: after the frame's pause even a straight read of the block waits.
    if (i + 16 < clocks_.size()) __builtin_prefetch(&clocks_[i + 16]);
    Clock& k = clocks_[i];
    if (k.gone) continue;
    if (k.exposed) {
      const TParticle& p = live_[i];
      k.startTime = p.startTime;
      k.bornTime = p.bornTime;
      k.lifeTime = p.lifeTime;
      k.exposed = false;
    }
    bool over;
    if (drawn) {
      TParticle& p = live_[i];
      if (k.behind) {
        p.bornTime = k.bornTime;
        p.lifePer = LifeAt(k.agedAt - k.bornTime, k.lifeTime);
        k.behind = false;
      }
      over = p.update(now);
      p.draw(now);
      clocks_[i].bornTime = live_[i].bornTime;  // the drawing may have added to the list
    } else if (now >= k.startTime) {
      // Age alone, in whole milliseconds: the part of its life is worked out when the
      // particle is next reached.
      k.behind = true;
      if (k.bornTime == 0) k.bornTime = now;
      k.agedAt = now;
      over = now - k.bornTime > k.lifeTime;
    } else {
      over = false;
    }
    if (over) {
      Clock& dead = clocks_[i];
      dead.gone = true;
      ids_[dead.id].serial = 0;
      freeIds_.push_back(dead.id);
      ++gone_;
    }
  }
  // Closing the gaps moves every particle behind them: done once they are half the
  // block, each particle moves a few times in its life, not once a walk.
  if (gone_ * 2 > live_.size()) CloseGaps();
}

void TParticleList::CloseGaps() {
  size_t kept = 0;
  for (size_t i = 0; i < live_.size(); ++i) {
    if (clocks_[i].gone) continue;
    if (kept != i) {
      live_[kept] = std::move(live_[i]);
      clocks_[kept] = clocks_[i];
      ids_[clocks_[kept].id].at = static_cast<uint32_t>(kept);
    }
    ++kept;
  }
  live_.resize(kept);
  clocks_.resize(kept);
  gone_ = 0;
}

TParticleRef AddParticle(int image, float x1, float y1, float x2, float y2, float mx, float my,
                         TParticleColour rgb, float startAlpha, float endAlpha, float startScale, float endScale,
                         float startRotation, float endRotation, int blend, int delay, int life,
                         const Ref<TParticleList>& list) {
  if (x1 == 0 && y1 == 0) return nullptr;
  const Ref<TParticleList>& into = list ? list : particleList;
  TParticle* p = nullptr;
  TParticleRef handle = into->Add(p);
  p->n = image;
  p->x1 = x1;
  p->y1 = y1;
  p->x2 = x2;
  p->y2 = y2;
  p->mx = mx;
  p->my = my;
  p->rgb = rgb;
  p->startA = p->a = startAlpha;
  p->da = endAlpha;
  p->startS = p->s = startScale;
  p->ds = endScale;
  p->startR = p->r = startRotation;
  p->dr = endRotation;
  p->blend = blend;
  p->startTime = (inBurst ? burstClock : GetMillisecondClock()) + delay;
  p->lifeTime = life;
  return handle;
}

TParticleBurst::TParticleBurst() : outer_(!inBurst) {
  if (!outer_) return;
  burstClock = GetMillisecondClock();
  inBurst = true;
}

TParticleBurst::~TParticleBurst() {
  if (outer_) inBurst = false;
}

void UpdateDrawParticles(const Ref<TParticleList>& list) {
  const Ref<TParticleList>& walk = list ? list : particleList;
  // Every particle of a walk lives on the same instant: one clock read, not one each.
  // Headless, a particle still lives out its life; only its drawing is left out.
  walk->Walk(GetMillisecondClock(), DrawingTakesEffect());
  SetDrawScale(1, 1);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1);
  SetDrawRotation(0);
}

void ClearParticles(const Ref<TParticleList>& list) {
  const Ref<TParticleList>& l = list ? list : particleList;
  l->Clear();
}

void LoadParticleImages() { TParticle::setup(); }

void ResetParticles() {
  if (particleList) particleList->Clear();
  else particleList = NewParticleList();
  for (Ref<TImage>& slot : particleImages) slot = nullptr;
  pauseTime = 0;
  inBurst = false;
}

// ---------------------------------------------------------------- presets
// Every random value is drawn into its own variable first, in a fixed order, so that a
// seeded generator replays the same particles (argument order is not defined in C++).

void AddChainPieceParticles(int image, float x, float y, int side, int mirrored) {
  int sx = TruncateToInt(x), sy = TruncateToInt(y);
  int ex;
  if (side == -1) ex = sx - RandomInt(15, 30);
  else if (side == 1) ex = sx + RandomInt(15, 30);
  else ex = sx + RandomInt(-10, 10);
  int ey = sy + RandomInt(50, 80);
  float startRotation = mirrored != 0 ? -45.0f : 45.0f;
  int endRotation = RandomInt(-100, 100);
  int delay = RandomInt(0, 250);
  AddParticle(image, sx, sy, ex, ey, ex, sy, White(), 1, 0, 1, 1, startRotation, endRotation, BLEND_ALPHA,
              delay, 1000);
}

void AddChestBreakParticles(float x, float y) {
  struct Splinter {
    int image;
    float ox, oy;
    int xSign, xLow, xHigh, yLow, yHigh, rotationSign, life;
  };
  static constexpr Splinter kSplinters[] = {
      {18, -10, -7, -1, 100, 150, 300, 400, -1, 1000},
      {20, 13, -14, 1, 100, 200, 250, 300, 1, 1500},
      {19, -9, 12, -1, 150, 200, 250, 350, -1, 2000},
      {21, 12, 8, 1, 150, 200, 300, 400, 1, 2500},
  };
  for (const Splinter& k : kSplinters) {
    float sx = x + k.ox, sy = y + k.oy;
    float ex = sx + k.xSign * RandomInt(k.xLow, k.xHigh);
    float ey = sy + RandomInt(k.yLow, k.yHigh);
    float endRotation = static_cast<float>(k.rotationSign * RandomInt(90, 180));
    AddParticle(k.image, sx, sy, ex, ey, ex, sy, White(), 1, 0, 1, 1, 0, endRotation, BLEND_ALPHA, 0, k.life);
  }
}

void AddSmokeParticle(float x, float y) {
  int image = RandomInt(8, 9);
  float sx = x + Jitter(25), sy = y + Jitter(25);
  float ex = sx + RandomInt(-150, 150);
  float ey = sy - 350 + RandomInt(-5, 5);
  int g = RandomInt(50, 100);
  int endRotation = 180 + RandomInt(-90, 90);
  int delay = RandomInt(0, 250);
  ToMap(AddParticle(image, sx, sy, ex, ey, x, y, TParticleColour(g, g, g), 0.25f, 0, 0.25f, 7, 0, endRotation,
                    BLEND_ALPHA, delay, 7000));
}

// A shorter, paler puff that leans away to the right.
void AddSmokeParticle2(float x, float y) {
  int image = RandomInt(8, 9);
  int g = RandomInt(120, 160);
  int endRotation = RandomInt(45, 90);
  float ex = x + 150, ey = y - 50;
  ToMap(AddParticle(image, x, y, ex, ey, x + (ex - x) / 2, y + (ey - y) / 2, TParticleColour(g, g, g), 0.15f, 0, 0.25f,
                    3, 0, endRotation, BLEND_ALPHA, 0, 4000));
}

void AddMapSparkleParticle() {
  int image = RandomInt(0, 1);
  int sx = 2800 + RandomInt(0, 1024);
  int sy = RandomInt(0, 1024);
  int ex = sx - 30;
  int ey = sy + RandomInt(50, 100);
  ToMap(AddParticle(image, sx, sy, ex, ey, Half(sx, ex), Half(sy, ey), White(), 1, 0, 0.5f, 0.5f, 0, 360,
                    BLEND_ALPHA, 0, 1000));
}

void AddCloudParticle() {
  int image = RandomInt(11, 12);
  int w = GetImageWidth(particleImages[image]);
  int sx = -w, sy = RandomInt(80, 2500);
  int ex = 4000 + w, ey = sy;
  float c = static_cast<float>(RandomDouble(2.0, 2.5));
  int life = 70000 + 1000 * RandomInt(1, 10);
  ToMap(AddParticle(image, sx, sy, ex, ey, Half(sx, ex), Half(sy, ey), White(), 1, 1, c, c, 0, 0, BLEND_ALPHA, 0,
                    life));
}

void AddCloudPuffParticle(float x, float y) {
  int image = RandomInt(11, 12);
  int endRotation = 90 + RandomInt(1, 90);
  int life = 5000 + 1000 * RandomInt(5, 8);
  TParticleRef p = AddParticle(image, x, y, x, y, x, y, TParticleColour(200, 200, 200), 0, 0, 2, 2, 0, endRotation,
                               BLEND_ALPHA, 0, life);
  if (!p) return;
  p->toMap = 1;
  p->deadAlpha = 0.6f;
}

void AddFireSparkParticle(float x, float y) {
  float sx = x + Jitter(3), sy = y + Jitter(3);
  int v = RandomInt(150, 250);
  TParticleColour colour;
  switch (RandomInt(0, 2)) {
    case 0: colour = TParticleColour(v, v, 0); break;
    case 1: colour = TParticleColour(v, 0, 0); break;
    default: colour = TParticleColour(v, v / 2, 0.2f * v); break;
  }
  int endRotation = 360 + RandomInt(1, 180);
  ToMap(AddParticle(4, sx, sy, sx, sy, sx, sy, colour, 1, 0, 0.65f, 0.65f, 0, endRotation, BLEND_LIGHT, 0, 1500));
}

void AddTwinkleParticle(float x, float y) {
  int endRotation = RandomInt(90, 180);
  int delay = RandomInt(1, 600);
  ToMap(AddParticle(5, x, y, x, y, x, y, White(), 1, 0, 0.5f, 0, 0, endRotation, BLEND_LIGHT, delay, 1000));
}

void AddSparkleParticle(float x, float y) {
  float ex = x + Jitter(15), ey = y + Jitter(15);
  bool magenta = RandomInt(0, 1) == 1;
  int v = RandomInt(0, 60);
  TParticleColour colour = magenta ? TParticleColour(255, v, 255) : TParticleColour(v, 255, 255);
  int delay = RandomInt(0, 2000);
  TParticleRef p = AddParticle(2, x, y, ex, ey, x + (ex - x) / 2, y + (ey - y) / 2, colour, 0, 0, 0.5f, 0.7f, 0,
                                 0, BLEND_LIGHT, delay, 2000);
  if (p) p->deadAlpha = 1;
}

void AddPathSparkleParticle(const Ref<TDim>& from, const Ref<TDim>& to) {
  if (!from || !to) return;
  ToMap(Drift(from->x, from->y, to->x, to->y, particleList));
}

void AddBackSparkleParticle(const Ref<TDim>& from, const Ref<TDim>& to, const Ref<TParticleList>& list) {
  if (!from || !to) return;
  Ref<TParticleList> into = list;
  if (!into && gameBackParticles) into = gameBackParticles();
  if (!into) return;
  // The background stands one side frame to the left of the canvas.
  float k = canvasOffsetX != 0 ? 171.0f : 172.0f;
  Drift(from->x - k, from->y, to->x - k, to->y, into);
}
