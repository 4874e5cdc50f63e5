// The splash screen: up to five branding pictures before loading, each fading in and out;
// a click cuts one short.
#pragma once

#include <vector>

#include "app/screen.h"

class TImage;

class TSplash : public TEkran {
 public:
  std::vector<Ref<TImage>> images;
  int actN = 0;
  int timeFrame = 3000;
  int nextFrame = 0;

  void setup() override;
  void draw() override;
  void update() override;
  virtual int mainloop();
};
