// The frame timer and the frame-delta factor.
#include "app/delta_time.h"

#include "platform/clock.h"
#include "platform/input.h"

// Stays null until New makes the first timer, so code that walks it must test for null first, as
// Destroy does.
Ref<TList<TDeltaTime>> deltaTimerList;
Ref<TDeltaTime> deltaTimer;
float frameDelta = 0;

Ref<TDeltaTime> TDeltaTime::New() {
  if (!deltaTimerList) deltaTimerList = NewList<TDeltaTime>();
  auto timer = NewInstance<TDeltaTime>();
  deltaTimerList->AddLast(timer);
  return timer;
}

// Finds the timer by address and drops only the list's reference; deltaTimer or another holder
// keeps the object alive. The loop ends right after Remove because the iterator's link has just
// left the list.
void TDeltaTime::Destroy() {
  if (!deltaTimerList) return;
  for (auto it = deltaTimerList->begin(); it != deltaTimerList->end(); ++it) {
    if (it->get() == this) {
      it.Link()->Remove();
      return;
    }
  }
}

Ref<TDeltaTime> TDeltaTime::Create(float fps) {
  auto timer = New();
  timer->SetFPS(fps);
  return timer;
}

void TDeltaTime::Update() {
  CurrTime = GetMillisecondClock();
  ElapsedTime = CurrTime - OldTime;
  OldTime = CurrTime;
  if (CurrTime > CheckTime) {
    CheckTime = CurrTime + 1000;
    CurrFps = FPSCounter;
    FPSCounter = 0;
  } else {
    FPSCounter++;
  }
}

int TDeltaTime::FPS() { return CurrFps; }

// A timer whose rate was never set has no frame length: it gives no motion rather
// than an infinite factor.
float TDeltaTime::CurrDelta() { return dDelta != 0 ? ElapsedTime / dDelta : 0.0f; }

// SetFPS(60) gives a dDelta of about 16.67 ms, so a 33 ms frame makes CurrDelta return about 1.98.
void TDeltaTime::SetFPS(float fps) {
  dFps = fps;
  dDelta = 1000 / fps;
}

// Without a deltaTimer, frameDelta keeps its last value, but events are still pumped.
void UpdateFrameTime() {
  if (deltaTimer) {
    deltaTimer->Update();
    frameDelta = deltaTimer->CurrDelta();
  }
  PumpSystemEvents();
}

void ResetFrameTiming() {
  deltaTimerList.reset();
  deltaTimer.reset();
  frameDelta = 0;
}
