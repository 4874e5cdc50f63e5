// Times a frame of the campaign map on the software renderer at 1366x768 while the map
// scrolls to and fro with every effect running (volcano, lava, water, rivers, snow, fog,
// clouds): the effects' emission, the particles' walk, the tiles in view, the points
// and the buttons, and the present. Run it with ./benchmark map.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "campaign/map_screen.h"
#include "effects/particles.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "profiles/profile.h"

namespace {

// One frame as the map's loop makes it, without the input: effects, drawing, present.
void Frame(int step) {
  ClearBackBuffer();
  // A drag across the land and back, 6 points a frame.
  const int leg = (step / 300) % 2 == 0 ? -6 : 6;
  mapScreen->Move(leg, leg / 2);
  mapScreen->_updatePoints();
  mapScreen->_updateEffects();
  mapScreen->draw();
  PresentBackBuffer(0);
}

}  // namespace

int main() {
  setenv("SDL_RENDER_DRIVER", "software", 1);
  if (!OpenDisplay(1366, 768, 0, 60)) {
    std::printf("software   no display\n");
    return 0;
  }
  SetVirtualSize(1366, 768);
  particleList = NewParticleList();
  LoadParticleImages();
  currentProfile = NewInstance<TProfile>();
  currentProfile->questLevelId = 60;
  mapScreen = NewInstance<TMapScreen>();
  mapScreen->setup();
  mapScreen->_prepareLocation();
  // The first 4 s fill the particles up to their steady number (sparks live 1.5 s).
  // Paced at 60 frames a second, as the game runs, so the effects emit on their clocks
  // as they do in play and the particles are as many.
  std::vector<double> ms;
  // The processor time too: on a busy machine a frame's wall time grows, its processor
  // time much less.
  double cpuMs = 0;
  for (int i = 0; i < 240 + 900; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    Frame(i);
    const auto end = std::chrono::steady_clock::now();
    if (i >= 240) {
      ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      cpuMs += 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    }
    std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
  }
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double v : ms) sum += v;
  std::printf("software   map scrolling, %d particles  %6.2f ms mean  %6.2f ms at the 95th in 100  %6.2f ms of processor\n",
              particleList->Count(), sum / ms.size(), ms[ms.size() * 95 / 100], cpuMs / ms.size());
  mapScreen = nullptr;
  currentProfile = nullptr;
  CloseDisplay();
  return 0;
}
