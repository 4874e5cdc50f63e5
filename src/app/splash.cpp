// The splash screen: the branding pictures before loading.
#include "app/splash.h"

#include "app/delta_time.h"
#include "app/draw_state.h"
#include "app/mouse.h"
#include "datafiles/content_paths.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/strings.h"

void TSplash::setup() {
  images.clear();
  // Gaps in the numbering are skipped and a .png wins over a .jpg of the same number, so images
  // has no empty entries to step over.
  for (int n = 0; n <= 4; ++n) {
    const std::string base = dataRoot + "gfx/branding/splash" + IntToString(n);
    if (GetPathKind(base + ".png") != 0) images.push_back(LoadImageFile(base + ".png", IMAGE_DEFAULT));
    else if (GetPathKind(base + ".jpg") != 0) images.push_back(LoadImageFile(base + ".jpg", IMAGE_DEFAULT));
  }
  actN = 0;
}

void TSplash::draw() {
  PlainDrawState();
  // update() can step actN past the last picture, and mainloop() still draws once before it ends.
  if (actN >= static_cast<int>(images.size())) return;
  DrawImageAt(images[actN], 0, 0);
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(fade);
  DrawFilledRect(0, 0, 1024, 768);
}

void TSplash::update() {
  FrameHousekeeping(this);
  _updateFade();
  if (GetMillisecondClock() > nextFrame) dFade = 1;
  // Fully black and meant to be, so the picture changes unseen. After the last one dFade stays 1,
  // which lets mainloop() end.
  if (fade == 1 && dFade == 1) {
    ++actN;
    // The 3000 ms run from black, so they include the fade-in.
    nextFrame = GetMillisecondClock() + timeFrame;
    if (actN < static_cast<int>(images.size())) dFade = 0;
  }
}

int TSplash::mainloop() {
  if (images.empty()) return 0;
  fade = 1;
  dFade = 0;
  nextFrame = GetMillisecondClock() + timeFrame;
  // Lets the frame delta settle after loading, so the first fade step is small.
  for (int i = 0; i < 101; ++i) UpdateFrameTime();
  for (;;) {
    ClearBackBuffer();
    update();
    draw();
    PresentFrame(this, 0);
    // A click cuts the wait short: the picture fades out at once.
    if (mouse && mouse->leftPressed > 0) dFade = 1;
    if (fade == 1 && dFade == 1 && actN >= static_cast<int>(images.size())) return 0;
  }
}
