// The loading screen: a picture with a progress bar while every one-time set-up of the
// game runs in a fixed order; it also prepares what the pause shows.
#pragma once

#include <string>
#include <vector>

#include "app/screen.h"

class TImage;

class TLoadingScreen : public TEkran {
 public:
  Ref<TImage> background;
  Ref<TImage> bar0;
  Ref<TImage> img;
  Ref<TImage> logo;
  Ref<TImage> nakladka;
  int p = 0;
  int maxProgress = 0;
  // Milliseconds of set-up work a shown frame may hold: steps whose work fits share a
  // frame, so the bar fills as fast as the work allows. 0 shows every step.
  int frameBudget = 12;
  // The clock when the last frame was shown.
  int shownAt = 0;

  void setup() override { Setup(); }
  virtual void Setup();
  // The pictures Setup loads, in its order: the background, the empty and the filled
  // bar, the bar's cover and the logo.
  static std::vector<std::string> PicturePaths();
  // One presented frame of the loading picture: one step of the progress count.
  void draw() override;
  // One step of the progress count, shown as a frame once the frame's budget of work is
  // spent since the last one.
  virtual void step();
  virtual void FreeMe();
  virtual void drawProgress(float a);
  virtual void draw2(float a);
  virtual void simpleDraw();
  virtual void Mainloop();
  // Hands over to the main menu and fades to black.
  virtual void fadeMeDown();
  virtual void fadeMeUp();
};
