/*
 * Updates the screen before drawing it, so the presented picture shows this frame's state.
 */
#include "app/frame_loop.h"

#include "platform/draw.h"

void PlayFrame(TEkran& screen) {
  ClearBackBuffer();
  screen.update();
  screen.draw();
  PresentFrame(&screen, 0);
}
