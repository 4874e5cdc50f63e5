// Particles: small pictures that live for a fixed number of wall-clock milliseconds,
// fly a quadratic curve and fade, grow and turn over their life; and the presets every
// sparkle, spark, smoke puff, cloud, chain link and chest splinter of the game is made by.
//
// A list keeps its particles by value in one block, in the order they were added; the
// gaps the dead leave are closed as the list is walked. Hundreds of them are walked every frame,
// so the walk touches one contiguous block instead of a heap object per particle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/list.h"
#include "platform/object.h"

class TDim;
class TImage;
class TRGB;
class TParticleList;

// A particle's colour, kept by value in the particle: a walk that lets a particle go
// frees nothing, and a burst of sparks allocates no colour each. It reads like a colour
// record (`p->rgb->r`); unset, the particle is drawn white.
struct TParticleColour {
  float r = 255, g = 255, b = 255;
  bool set = false;

  TParticleColour() = default;
  TParticleColour(std::nullptr_t) {}
  TParticleColour(float red, float green, float blue) : r(red), g(green), b(blue), set(true) {}
  // A Null record is unset.
  TParticleColour(const Ref<TRGB>& colour);
  const TParticleColour* operator->() const { return this; }
  explicit operator bool() const { return set; }
};

struct TParticle {
  // What a walk reads of every particle, first, so that a walk with nothing drawn
  // touches one cache line of each.
  int startTime = 0;  // clock before which it waits, invisible
  int bornTime = 0;   // clock of its first update after startTime (0 until then)
  int lifeTime = 1;   // ms
  float lifePer = 0;  // elapsed part of the life, 0..1
  float startA = 0, startS = 0, startR = 0;  // alpha, scale, rotation at birth
  float a = 0, da = 0;                       // current alpha; alpha at the end of life
  float s = 0, ds = 0;
  float r = 0, dr = 0;                       // rotation in degrees
  int n = 0;                                 // index into particleImages
  TParticleColour rgb;
  float x = 0, y = 0;
  int blend = 4;
  float sx = 1, sy = 1;
  float x1 = 0, y1 = 0;
  float x2 = 0, y2 = 0;
  float per = 0;
  float mx = 0, my = 0;  // control point
  int toMap = 0;         // 1: in map coordinates, drawn shifted by the current profile's map scroll
  float deadAlpha = 0;   // 0: alpha runs to da; else the peak reached at mid-life

  // Called on the type: the clock at a pause, every particle of particleList pushed on
  // by the pause.
  static void pauseAll();
  static void resumeAll();
  // Loads particleImages.
  static void setup();

  // One step on the clock `now`; true when its life is over (it is still drawn this once).
  bool update(int now);
  // The clock's part of update alone; Follow brings alpha, scale, turn and place up to
  // the life it reached.
  bool Age(int now);
  void Follow();
  void draw(int now);
  void Move(float dx, float dy);
};

// What AddParticle hands back: the particle while it stays in its list. Once it has
// left (its life over, the list cleared or gone) the handle is false and its place may
// hold another particle, which the handle never reaches: `->` then gives a blank
// particle of its own, so a late write lands nowhere.
class TParticleRef {
 public:
  TParticleRef() = default;
  TParticleRef(std::nullptr_t) {}
  // Null once the particle has left. The pointer holds until the next particle is added
  // to the same list.
  TParticle* get() const;
  TParticle* operator->() const;
  TParticle& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const TParticleRef& p, std::nullptr_t) { return !p; }

 private:
  friend class TParticleList;
  TParticleRef(TParticleList* list, uint64_t listSerial, uint32_t id, uint64_t serial)
      : list_(list), listSerial_(listSerial), id_(id), serial_(serial) {}
  // The list by its place and its serial, looked up among the living lists: a handle
  // counts no reference, so the thousands added a frame cost no shared count each.
  TParticleList* list_ = nullptr;
  uint64_t listSerial_ = 0;
  uint32_t id_ = 0;
  uint64_t serial_ = 0;
};

class TParticleList {
  // What a walk reads and writes of each particle, kept apart from the particles in a
  // block of its own: a walk with nothing drawn reads this small block alone. The clock
  // fields mirror the particle's; a particle handed out (a handle, an enumerator, a new
  // one) may be written, so the next walk reads its fields back first.
  struct Clock {
    int startTime = 0, bornTime = 0, lifeTime = 1;
    int agedAt = 0;     // the clock of the undrawn walk that aged it last
    uint32_t id = 0;    // its entry in ids_, which its handles name
    bool gone = false;  // left the list; its place waits for the next closing of gaps
    // An undrawn walk ages the clock only; whoever reaches the particle next brings it up
    // to date first, so it reads as if fully updated.
    bool behind = false;
    bool exposed = true;  // handed out since the last walk
  };
  struct Entry {
    uint32_t at = 0;      // its place in live_
    uint64_t serial = 0;  // 0: free
  };

 public:
  // A walk in the order the particles were added. Adding or removing particles ends
  // the walk's hold on them.
  class Enum {
   public:
    Enum(TParticleList* list, size_t i) : list_(list), i_(list->Skip(i)) {}
    TParticle* operator*() const { return &list_->Current(i_); }
    Enum& operator++() {
      i_ = list_->Skip(i_ + 1);
      return *this;
    }
    bool operator!=(const Enum& o) const { return i_ != o.i_; }
    bool operator==(const Enum& o) const { return i_ == o.i_; }

   private:
    TParticleList* list_;
    size_t i_;
  };

  TParticleList();
  ~TParticleList();
  TParticleList(const TParticleList&) = delete;
  TParticleList& operator=(const TParticleList&) = delete;

  int Count() const { return static_cast<int>(live_.size() - gone_); }
  bool IsEmpty() const { return Count() == 0; }
  TParticleRef First();
  void Clear();
  Enum begin() { return Enum(this, 0); }
  Enum end() { return Enum(this, live_.size()); }

  // A blank particle at the end of the order.
  TParticleRef Add(TParticle*& added);
  // Updates every particle on the clock `now`, draws it when `drawn`, and lets go of
  // those whose life is over; once they are many, the gaps are closed, the rest kept in
  // their order.
  void Walk(int now, bool drawn);

 private:
  friend class TParticleRef;
  size_t Skip(size_t i) const {
    while (i < clocks_.size() && clocks_[i].gone) ++i;
    return i;
  }
  // The particle at place i brought up to date, handed out.
  TParticle& Current(size_t i);
  // Brings the particle up to what its clock reached in undrawn walks.
  void CatchUp(size_t i);
  void CloseGaps();
  // The particles themselves in the order added, and their clocks in the same order;
  // their handles go through ids_, which follows them as they move.
  std::vector<TParticle> live_;
  std::vector<Clock> clocks_;
  std::vector<Entry> ids_;
  std::vector<uint32_t> freeIds_;
  size_t gone_ = 0;  // places in live_ of particles that left
  uint64_t nextSerial_ = 1;
  uint64_t serial_;  // unique in the run: a list made where a gone one was is another
};

Ref<TParticleList> NewParticleList();

constexpr int kParticleImageSlots = 30;
extern Ref<TImage> particleImages[kParticleImageSlots];
// The default list: every particle not given another one. Lives for the whole run.
extern Ref<TParticleList> particleList;

// Null, and nothing added, when the start point is exactly (0, 0). A Null list is
// particleList.
TParticleRef AddParticle(int image, float x1, float y1, float x2, float y2, float mx, float my,
                         TParticleColour rgb, float startAlpha, float endAlpha, float startScale, float endScale,
                         float startRotation, float endRotation, int blend, int delay, int life,
                         const Ref<TParticleList>& list = nullptr);
// While one stands, the particles added are born on the clock it read once: a burst of
// a dozen costs one clock read instead of twelve. Bursts nest.
class TParticleBurst {
 public:
  TParticleBurst();
  ~TParticleBurst();
  TParticleBurst(const TParticleBurst&) = delete;
  TParticleBurst& operator=(const TParticleBurst&) = delete;

 private:
  bool outer_;
};
// Updates then draws every particle of the list in order (Null: particleList); the
// drawing state is left at scale 1, blend 3, white, alpha 1, rotation 0.
void UpdateDrawParticles(const Ref<TParticleList>& list = nullptr);
void ClearParticles(const Ref<TParticleList>& list = nullptr);
void LoadParticleImages();

// The presets. Side -1, 0 or 1: where the link falls, left, below or right.
void AddChainPieceParticles(int image, float x, float y, int side, int mirrored);
void AddChestBreakParticles(float x, float y);
void AddSmokeParticle(float x, float y);
void AddSmokeParticle2(float x, float y);
void AddMapSparkleParticle();
void AddCloudParticle();
void AddCloudPuffParticle(float x, float y);
void AddFireSparkParticle(float x, float y);
void AddTwinkleParticle(float x, float y);
void AddSparkleParticle(float x, float y);
void AddPathSparkleParticle(const Ref<TDim>& from, const Ref<TDim>& to);
// A Null list is the game screen's own list of background sparkles.
void AddBackSparkleParticle(const Ref<TDim>& from, const Ref<TDim>& to, const Ref<TParticleList>& list);

// The game screen's background list, which the game screen points here when it is
// made (none: a back sparkle without a list of its own is not made).
extern Ref<TParticleList> (*gameBackParticles)();

// Back to the start of the run: every list empty, no pictures, no pause (for tests).
void ResetParticles();
