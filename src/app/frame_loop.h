// The frame loop a dialog runs over the screen that opened it (and the main menu, which
// runs the same): each frame the back buffer is cleared, the dialog updates, draws and is
// presented, and then reads that frame's clicks and keys.
#pragma once

#include "app/screen.h"

// One frame: cleared, updated, drawn, presented.
void PlayFrame(TEkran& screen);

// Frames of the screen until `afterFrame`, its clicks and keys read after each presented
// frame, gives true.
template <class AfterFrame>
void RunFrameLoop(TEkran& screen, AfterFrame afterFrame) {
  do {
    PlayFrame(screen);
  } while (!afterFrame());
}
