// The frame timer behind the frame-delta factor that every speed is multiplied by:
// 1.0 when the last frame took exactly one sixtieth of a second.
#pragma once

#include "platform/list.h"
#include "platform/object.h"

class TDeltaTime : public TObject {
 public:
  int OldTime = 0;      // clock (ms) at the previous update
  int ElapsedTime = 0;  // ms between the last two updates
  float dFps = 0;       // target frame rate
  float dDelta = 0;     // ms of one target frame
  int CurrFps = 0;      // frames counted in the last full second
  int FPSCounter = 0;   // frames counted in the running second
  int CurrTime = 0;     // clock at the last update
  int CheckTime = 0;    // clock at which the running second ends

  // Every timer is made here so that it joins deltaTimerList.
  static Ref<TDeltaTime> New();

  virtual void Destroy();
  static Ref<TDeltaTime> Create(float fps);
  virtual void Update();
  virtual int FPS();
  virtual float CurrDelta();
  virtual void SetFPS(float fps);
};

// Every timer made so far (created on first use).
extern Ref<TList<TDeltaTime>> deltaTimerList;
// The game's one frame timer (made by the start-up, 60 frames a second).
extern Ref<TDeltaTime> deltaTimer;
// ElapsedTime / dDelta of deltaTimer after the latest UpdateFrameTime; no upper bound.
extern float frameDelta;

// Updates deltaTimer, sets frameDelta, then dispatches pending window events.
void UpdateFrameTime();

// Back to the start-up state: no timers, frameDelta 0 (for tests).
void ResetFrameTiming();
