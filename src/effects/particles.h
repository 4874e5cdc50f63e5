// Particles: small pictures that live for a fixed number of wall-clock milliseconds,
// fly a quadratic curve and fade, grow and turn over their life; and the presets every
// sparkle, spark, smoke puff, cloud, chain link and chest splinter of the game is made by.
#pragma once

#include "platform/list.h"
#include "platform/object.h"

class TDim;
class TImage;
class TRGB;

class TParticle : public TObject {
 public:
  float startA = 0, startS = 0, startR = 0;  // alpha, scale, rotation at birth
  float a = 0, da = 0;                       // current alpha; alpha at the end of life
  float s = 0, ds = 0;
  float r = 0, dr = 0;                       // rotation in degrees
  int n = 0;                                 // index into particleImages
  Ref<TRGB> rgb;
  float x = 0, y = 0;
  int blend = 4;
  float sx = 1, sy = 1;
  int startTime = 0;  // clock before which it waits, invisible
  int bornTime = 0;   // clock of its first update after startTime (0 until then)
  int lifeTime = 1;   // ms
  float lifePer = 0;  // elapsed part of the life, 0..1
  float x1 = 0, y1 = 0;
  float x2 = 0, y2 = 0;
  float per = 0;
  float mx = 0, my = 0;  // control point
  int toMap = 0;         // 1: in map coordinates, drawn shifted by the current profile's map scroll
  // The list it belongs to and removes itself from (not owned: the list owns it).
  WeakRef<TList<TParticle>> list;
  float deadAlpha = 0;  // 0: alpha runs to da; else the peak reached at mid-life

  // Called on the type: the clock at a pause, every particle pushed on by the pause.
  static void pauseAll();
  static void resumeAll();
  // Loads particleImages.
  static void setup();

  virtual void _updateTime();
  virtual void _updateAlpha();
  virtual void _updateScale();
  virtual void _updatePosition();
  virtual void _updateMove();
  virtual void update();
  virtual void Move(float dx, float dy);
  virtual void draw();
  virtual void destroy();

  // Its place in `list`, set by AddParticle, so that removal needs no search.
  WeakRef<TLink<TParticle>> link;
};

constexpr int kParticleImageSlots = 30;
extern Ref<TImage> particleImages[kParticleImageSlots];
// The default list: every particle not given another one. Lives for the whole run.
extern Ref<TList<TParticle>> particleList;

// Null, and nothing added, when the start point is exactly (0, 0). A Null list is
// particleList.
Ref<TParticle> AddParticle(int image, float x1, float y1, float x2, float y2, float mx, float my,
                           const Ref<TRGB>& rgb, float startAlpha, float endAlpha, float startScale,
                           float endScale, float startRotation, float endRotation, int blend, int delay,
                           int life, const Ref<TList<TParticle>>& list = nullptr);
// Updates then draws every particle of the list in order (Null: particleList); the
// drawing state is left at scale 1, blend 3, white, alpha 1, rotation 0.
void UpdateDrawParticles(const Ref<TList<TParticle>>& list = nullptr);
void ClearParticles(const Ref<TList<TParticle>>& list = nullptr);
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
void AddBackSparkleParticle(const Ref<TDim>& from, const Ref<TDim>& to, const Ref<TList<TParticle>>& list);

// The game screen's background list, which the game screen points here when it is
// made (none: a back sparkle without a list of its own is not made).
extern Ref<TList<TParticle>> (*gameBackParticles)();

// Back to the start of the run: every list empty, no pictures, no pause (for tests).
void ResetParticles();
