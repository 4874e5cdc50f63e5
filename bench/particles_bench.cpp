// Times the particle walk of a busy board: 300 particles updated and drawn in one pass,
// first without a display (the walk's own logic: the headless frame), then on the
// software renderer at 1366x768 (additive sparks over the frame). Run it with
// ./benchmark particles.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "effects/particles.h"
#include "gui/records.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/random.h"

namespace {

constexpr int kParticles = 300;

void FillSlots() {
  std::vector<unsigned char> rgba(32 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      double d = std::hypot(x - 15.5, y - 15.5) / 16;
      unsigned char* p = &rgba[(y * 32 + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<unsigned char>(255 * std::max(0.0, 1 - d));
    }
  for (Ref<TImage>& slot : particleImages) slot = CreateImageFromPixels(32, 32, rgba.data(), IMAGE_FILTERED);
}

// Sparks of every kind: most in flight, some fading, all living through the run.
void Spawn() {
  ClearParticles(nullptr);
  for (int i = 0; i < kParticles; ++i) {
    float x = static_cast<float>(RandomInt(100, 1200)), y = static_cast<float>(RandomInt(50, 700));
    AddParticle(i % 5, x, y, x + RandomInt(-200, 200), y + RandomInt(-200, 200), x, y - 100,
                NewRGB(RandomInt(100, 255), RandomInt(100, 255), 60), 1, 0, 0.5f, 2, 0, 360, 4, 0,
                100000000);
  }
}

double MicrosecondsPerWalk(int walks, bool present) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < walks; ++i) {
    UpdateDrawParticles(nullptr);
    if (present) PresentBackBuffer(0);
  }
  if (present) GrabBackBuffer(0, 0, 1, 1);
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / walks;
}

}  // namespace

int main(int argc, char** argv) {
  FillSlots();
  Spawn();
  MicrosecondsPerWalk(200, false);
  std::printf("headless   %d particles  %8.2f us per walk\n", kParticles, MicrosecondsPerWalk(20000, false));
  if (argc > 1 && std::string(argv[1]) == "--headless") return 0;
  setenv("SDL_RENDER_DRIVER", "software", 1);
  if (!OpenDisplay(1366, 768, 0, 60)) {
    std::printf("software   no display\n");
    return 0;
  }
  SetVirtualSize(1366, 768);
  FillSlots();
  Spawn();
  MicrosecondsPerWalk(20, true);
  std::printf("software   %d particles  %8.2f ms per frame (walk and present)\n", kParticles,
              MicrosecondsPerWalk(200, true) / 1000);
  CloseDisplay();
  return 0;
}
