// The slide of the dialogs that rise from below the canvas.
#include "app/sliding_panel.h"

#include "app/delta_time.h"
#include "app/mouse.h"
#include "gui/gui.h"
#include "gui/records.h"
#include "platform/image.h"
#include "platform/mathx.h"

void TSlidingPanel::_updateShow() {
  EaseToward(showPer, dShowPer, 0.05f * frameDelta);
  // Answered and sliding away, the panel uncovers the screen behind: a press made now is
  // meant for that screen, and goes on to its first frame instead of being lost here.
  if (dShowPer == 0 && mouse) mouse->HandOnLeftPresses();
}

float TSlidingPanel::SlideHeight() { return static_cast<float>(GetImageHeight(panel)); }

float TSlidingPanel::CountY() {
  const float h = SlideHeight();
  return h - h * static_cast<float>(SinDegrees(90.0 * showPer));
}

void TSlidingPanel::SlideGui() {
  if (gui) gui->VectorMe(0, SlideHeight(), static_cast<float>(SinDegrees(90.0 * showPer)));
}

void TSlidingPanel::SlideIn() {
  showPer = 0;
  dShowPer = 1;
}

void TSlidingPanel::SlideOut() { dShowPer = 0; }
