// The base of every screen (TEkran), the shared first step of every screen's update
// (FrameHousekeeping), the shared last step of every frame (PresentFrame) and the pause
// shown while the window is inactive.
#pragma once

#include "platform/object.h"

class TGui;

class TEkran : public TObject {
 public:
  TEkran() = default;
  ~TEkran() override = default;

  int id = 0;
  Ref<TGui> gui;
  float alpha = 1;
  float dAlpha = 1;
  float aSpeed = 0.05f;
  float fade = 0;
  float dFade = 0;
  float fSpeed = 0.05f;
  int wynik = 0;
  int _exit = 0;
  float stripeA = 0;
  float dStripeA = 0;
  int showMe = 0;

  // One-time loading; the loading screen calls it once per screen.
  virtual void setup() {}
  virtual void _drawFade();
  virtual void _drawStripes();
  virtual void _drawGui();
  virtual void draw() {}
  virtual void _updateAlpha();
  virtual void _updateFade();
  virtual void _updateGui();
  virtual void _updateControl() {}
  // Each screen's own update starts with FrameHousekeeping.
  virtual void update() {}
  // After a long preparation, so that the first frame gets a small frame delta.
  virtual void _prepareDelta();
};

void FrameHousekeeping(TEkran* screen);
// The screen whose frame ran the housekeeping last: the one in front, over any it draws
// behind it (null before the first).
extern TEkran* frontScreen;
void PresentFrame(TEkran* screen, int unused = 0);
int IsOverMainGame(TEkran* screen);
void PauseWhileSuspended();
