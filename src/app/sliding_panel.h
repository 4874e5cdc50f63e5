// The base of every dialog and panel that slides up from below the canvas over the
// calling screen and back down (the options panel, the yes/no dialog and the dialogs
// after them).
#pragma once

#include "app/screen.h"

class TImage;

// How a dialog slides: SlideIn() in its prepare; _updateShow() and SlideGui() in its
// update; CountY() added to the y of everything it draws on the panel; SlideOut() when
// it is answered; its loop ends once IsSlidOut(). The slide's height is the panel's.
class TSlidingPanel : public TEkran {
 public:
  Ref<TImage> panel;
  // 0 hidden below the canvas, 1 fully up; eased toward dShowPer.
  float showPer = 0;
  float dShowPer = 0;

  // showPer toward dShowPer by 0.05 x frameDelta, stopping exactly on it (20 frames);
  // while it slides away, the left presses go on to the screen behind.
  virtual void _updateShow();
  // How far the panel's contents stand below their place: H - H x sin(90 x showPer),
  // H the slide's height (H hidden, 0 fully up).
  virtual float CountY();
  // The layout slides with the panel.
  void SlideGui();
  // From hidden toward fully up.
  void SlideIn();
  // Back down from wherever it stands.
  void SlideOut();
  bool IsSlidOut() const { return showPer == 0 && dShowPer == 0; }
  bool IsUp() const { return showPer >= 1; }

 protected:
  // The panel's height; a dialog that slides another picture says so here.
  virtual float SlideHeight();
};
