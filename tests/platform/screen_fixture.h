// A small offscreen display on the software renderer for the drawing tests, with
// helpers to make pictures in memory and read pixels back.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/seams.h"

namespace screen_test {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  return out << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

constexpr Rgba kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0}, kGrey{100, 100, 100};

inline Rgba PixelAt(int x, int y) {
  unsigned p = seam::ReadPixel(x, y);
  return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255),
          static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}

// Colour channels within a tolerance (blending rounds differently per renderer).
inline ::testing::AssertionResult Near(const Rgba& actual, const Rgba& expected, int tolerance) {
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not " << expected;
}

inline Ref<TImage> MakePicture(int w, int h, const std::function<Rgba(int x, int y)>& colour,
                               int flags = 0) {
  std::vector<unsigned char> rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba c = colour(x, y);
      rgba.insert(rgba.end(), {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                               static_cast<unsigned char>(c.b), static_cast<unsigned char>(c.a)});
    }
  return CreateImageFromPixels(w, h, rgba.data(), flags);
}

inline Ref<TImage> SolidPicture(int w, int h, Rgba c, int flags = 0) {
  return MakePicture(w, h, [c](int, int) { return c; }, flags);
}

// Fills the whole screen opaquely, whatever the state was.
inline void FillScreen(Rgba c) {
  SetDrawBlend(BLEND_ALPHA);
  SetDrawAlpha(1);
  SetDrawColor(c.r, c.g, c.b);
  DrawFilledRect(0, 0, 1000, 1000);
  SetDrawColor(255, 255, 255);
}

// A 64x64 window showing a 64x64 virtual screen, cleared to black.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    ASSERT_TRUE(OpenDisplay(64, 64, 0, 60));
    SetVirtualSize(64, 64);
    ClearBackBuffer();
  }
  void TearDown() override {
    CloseDisplay();
    seam::ResetFrames();
    seam::EnableDrawLog(false);
  }
};

}  // namespace screen_test
