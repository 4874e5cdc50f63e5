// Times a heavy frame at 1366x768 on the software and the accelerated renderers: a
// full-screen background, 100 chips turned and scaled, 300 additive sparks and 30 lines
// of text. Every picture is made in memory. Run it with ./benchmark frame.
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"

namespace {

constexpr int kWidth = 1366, kHeight = 768;
constexpr int kWarmUp = 20, kFrames = 200;

Ref<TImage> Picture(int w, int h, int flags,
                    unsigned char (*channel)(int x, int y, int c, int w, int h)) {
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) rgba[(static_cast<size_t>(y) * w + x) * 4 + c] = channel(x, y, c, w, h);
  return CreateImageFromPixels(w, h, rgba.data(), flags);
}

struct Scene {
  Ref<TImage> background, chips, spark;
};

Scene MakeScene() {
  Scene scene;
  // A soft two-colour wash, as a landscape background would be.
  scene.background = Picture(kWidth, kHeight, IMAGE_FILTERED, [](int x, int y, int c, int w, int h) {
    const int v[4] = {40 + 120 * x / w, 60 + 100 * y / h, 90 + (x ^ y) % 64, 255};
    return static_cast<unsigned char>(v[c]);
  });
  // Eight round chips of 64x64 side by side in one atlas picture.
  scene.chips = Picture(512, 64, IMAGE_FILTERED, [](int x, int y, int c, int, int) {
    const int kind = x / 64;
    const float dx = (x % 64) - 31.5f, dy = y - 31.5f;
    const float r = std::sqrt(dx * dx + dy * dy);
    const int tint[8][3] = {{220, 60, 50}, {60, 180, 70}, {60, 90, 220}, {230, 200, 60},
                            {170, 70, 200}, {240, 140, 40}, {200, 200, 210}, {70, 200, 200}};
    if (c == 3) return static_cast<unsigned char>(r < 30 ? 255 : r < 32 ? (32 - r) * 127 : 0);
    const float light = 1.2f - r / 40;
    return static_cast<unsigned char>(std::fmin(255.f, tint[kind][c] * light));
  });
  // A spark: white with a round falloff of alpha.
  scene.spark = Picture(16, 16, IMAGE_FILTERED, [](int x, int y, int c, int, int) {
    if (c < 3) return static_cast<unsigned char>(255);
    const float dx = x - 7.5f, dy = y - 7.5f;
    return static_cast<unsigned char>(std::fmax(0.f, 255 - 34 * std::sqrt(dx * dx + dy * dy)));
  });
  CentreImagePivot(scene.spark);
  return scene;
}

void DrawFrame(const Scene& scene, int frame) {
  ClearBackBuffer();
  SetDrawBlend(BLEND_ALPHA);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1);
  SetDrawRotation(0);
  SetDrawScale(1, 1);
  DrawImageAt(scene.background, 0, 0);

  for (int i = 0; i < 100; ++i) {
    SetDrawRotation(static_cast<float>((frame * 3 + i * 37) % 360));
    const float s = 0.8f + 0.4f * static_cast<float>(std::sin((frame + i) * 0.1));
    SetDrawScale(s, s);
    const float x = 200 + (i % 10) * 70.f, y = 60 + (i / 10) * 70.f;
    DrawImagePart(scene.chips, x, y, 64, 64, (i % 8) * 64.f, 0, 64, 64, 32, 32);
  }

  SetDrawBlend(BLEND_LIGHT);
  SetDrawRotation(0);
  for (int i = 0; i < 300; ++i) {
    const double t = (frame + i * 7) * 0.05;
    SetDrawAlpha(0.3f + 0.7f * static_cast<float>((i % 10) / 10.0));
    SetDrawScale(1.5f, 1.5f);
    SetDrawColor(255, 180 + i % 75, 80);
    DrawImageAt(scene.spark, static_cast<float>(683 + 500 * std::cos(t + i)),
                static_cast<float>(384 + 300 * std::sin(t * 1.3 + i)));
  }

  SetDrawBlend(BLEND_ALPHA);
  SetDrawAlpha(1);
  SetDrawScale(1, 1);
  SetDrawColor(250, 240, 210);
  for (int line = 0; line < 30; ++line)
    DrawTextAt("Line " + std::to_string(line) + ": the river rises, the chips fall, score " +
                   std::to_string(frame * 10 + line),
               1000, 10 + line * 25.f);
}

void Run(const char* driver, const Scene& scene) {
  // SDL reads its renderer choice from the environment at every opening.
  setenv("SDL_RENDER_DRIVER", driver, 1);
  if (!OpenDisplay(kWidth, kHeight, 0, 60)) {
    std::printf("%-10s  no display\n", driver);
    return;
  }
  SetVirtualSize(kWidth, kHeight);
  const std::string renderer = GetRendererName();
  for (int i = 0; i < kWarmUp; ++i) {
    DrawFrame(scene, i);
    PresentBackBuffer(0);
  }
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  for (int i = 0; i < kFrames; ++i) {
    DrawFrame(scene, i);
    PresentBackBuffer(0);  // shown without the 60 Hz wait
  }
  // Waits for the renderer to finish the last frame.
  GrabBackBuffer(0, 0, 1, 1);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // The processor time of every thread, the CPU rasteriser's too: on a busy machine the
  // wall time of a frame grows, its processor time much less.
  const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  std::printf("%-10s  renderer %-10s  %7.2f ms per frame, %7.2f ms of processor  (%d frames)\n",
              driver, renderer.c_str(), ms / kFrames, cpuMs / kFrames, kFrames);
  CloseDisplay();
}

}  // namespace

int main() {
  // Pictures made before any display opens get their textures on each renderer.
  Scene scene = MakeScene();
  for (const char* driver : {"software", "opengl", "opengles2"}) Run(driver, scene);
  return 0;
}
