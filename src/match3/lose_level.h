// The level-lost screen: when a timed level's clock runs out, a panel rises over the frozen
// game with one line and two buttons, answering "MAIN-MENU" or "RESTART".
#pragma once

#include <string>

#include "app/sliding_panel.h"

class TImageFont;

class TLoseLevel : public TSlidingPanel {
 public:
  std::string gdzie;
  std::string txtLose;
  Ref<TImageFont> font;

  void setup() override;
  void draw() override;
  void update() override;
  virtual void _drawBack();
  virtual void _drawPanel();
  virtual void _prepareSelf();
  virtual void prepare();
  // "MAIN-MENU" or "RESTART"; only a button ends it.
  virtual std::string mainloop();
  virtual void goMainMenu();
  virtual void goReplay();
};

extern Ref<TLoseLevel> loseLevel;

void ResetLoseLevelGlobals();
