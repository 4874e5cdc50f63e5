// The software renderer's compositor on frames in memory: seams between quads, the
// four-pixel and one-pixel paths agreeing, and a frame shared among cores coming out as
// if drawn on one.
#include "platform/soft_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

soft::Frame BlackFrame(int w, int h) {
  soft::Frame frame;
  frame.width = w;
  frame.height = h;
  frame.argb.assign(static_cast<size_t>(w) * h, 0xFF000000u);
  return frame;
}

// A quad as the drawing layer lays it out: corners turned by `degrees` about (cx, cy).
struct Quad {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices{0, 1, 2, 0, 2, 3};
};

Quad MakeQuad(float x0, float y0, float x1, float y1, SDL_Color colour, float degrees = 0,
              float u1 = 1, float v1 = 1) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
  auto at = [&](float x, float y) {
    return SDL_FPoint{cx + c * (x - cx) - s * (y - cy), cy + s * (x - cx) + c * (y - cy)};
  };
  Quad q;
  q.vertices = {{at(x0, y0), colour, {0, 0}},
                {at(x1, y0), colour, {u1, 0}},
                {at(x1, y1), colour, {u1, v1}},
                {at(x0, y1), colour, {0, v1}}};
  return q;
}

void Draw(soft::Frame& frame, const Quad& q, const soft::Picture* picture, SDL_BlendMode mode,
          soft::Rows rows = {}) {
  soft::DrawTriangles(frame, nullptr, picture, mode, false, q.vertices.data(),
                      static_cast<int>(q.vertices.size()), q.indices.data(),
                      static_cast<int>(q.indices.size()), rows);
}

TEST(SoftRaster, QuadsSharingAnEdgeBlendEachPixelOnce) {
  // Half-transparent quads split at whole, half and odd fractions: every pixel of their
  // union is blended exactly once, so it is all one shade, and nothing outside is touched.
  for (float split : {10.0f, 10.5f, 10.25f, 10.75f}) {
    soft::Frame frame = BlackFrame(32, 32);
    const SDL_Color half{255, 255, 255, 128};
    Draw(frame, MakeQuad(4, 4, split, 20, half), nullptr, SDL_BLENDMODE_BLEND);
    Draw(frame, MakeQuad(split, 4, 24, 20, half), nullptr, SDL_BLENDMODE_BLEND);
    const uint32_t once = frame.argb[5 * 32 + 5];
    EXPECT_NE(once, 0xFF000000u) << split;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const bool inside = x >= 4 && x < 24 && y >= 4 && y < 20;
        ASSERT_EQ(frame.argb[y * 32 + x], inside ? once : 0xFF000000u)
            << "split " << split << " at " << x << "," << y;
      }
  }
}

TEST(SoftRaster, EveryPixelComesOutTheSameInAGroupOfFourAsAlone) {
  // One row of texels of every alpha and shade. Pixel x always shows texel x (or, mirrored,
  // texel 60 - x, through the sampled path), but the row starts at 0 to 3, so each texel
  // lands in every lane of a group of four and in the tail after the groups.
  constexpr int kWide = 61;
  soft::Picture picture;
  picture.width = kWide;
  picture.height = 1;
  for (int i = 0; i < kWide; ++i)
    picture.argb.push_back(static_cast<uint32_t>((i * 37) % 256) << 24 | static_cast<uint32_t>(i * 4) << 16 |
                           static_cast<uint32_t>(255 - i * 3) << 8 | static_cast<uint32_t>(i * 11 % 256));
  struct Case {
    SDL_BlendMode mode;
    SDL_Color tint;
  };
  const Case cases[] = {{SDL_BLENDMODE_BLEND, {255, 255, 255, 255}}, {SDL_BLENDMODE_BLEND, {200, 90, 30, 170}},
                        {SDL_BLENDMODE_ADD, {255, 255, 255, 200}},   {SDL_BLENDMODE_ADD, {10, 250, 120, 255}},
                        {SDL_BLENDMODE_NONE, {255, 255, 255, 255}},  {SDL_BLENDMODE_NONE, {128, 64, 255, 255}}};
  for (const Case& c : cases)
    for (bool mirrored : {false, true}) {
      std::vector<uint32_t> first;
      for (int start = 0; start < 4; ++start) {
        soft::Frame frame = BlackFrame(kWide, 1);
        for (uint32_t& p : frame.argb) p = 0xFF406080u;
        const float x0 = static_cast<float>(start), w = kWide;
        const float u0 = mirrored ? (w - x0) / w : x0 / w, u1 = mirrored ? 0 : 1;
        Quad q;
        q.vertices = {{{x0, 0}, c.tint, {u0, 0}}, {{w, 0}, c.tint, {u1, 0}},
                      {{w, 1}, c.tint, {u1, 1}},  {{x0, 1}, c.tint, {u0, 1}}};
        Draw(frame, q, &picture, c.mode);
        std::vector<uint32_t> row(frame.argb.begin() + 3, frame.argb.end());
        if (start == 0)
          first = row;
        else
          ASSERT_EQ(row, first) << "mode " << c.mode << " mirrored " << mirrored << " from " << start;
      }
    }
}

TEST(SoftRaster, AFrameSharedAmongCoresIsTheFrameDrawnOnOne) {
  soft::Picture picture;
  picture.width = picture.height = 24;
  picture.linear = true;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x)
      picture.argb.push_back(static_cast<uint32_t>((x * 11 + y * 5) % 256) << 24 |
                             static_cast<uint32_t>(x * 10) << 16 | static_cast<uint32_t>(y * 10) << 8 | 0x40u);
  // Turned, stretched, tinted and filled quads over one another, in every mode.
  std::vector<Quad> quads;
  std::vector<SDL_BlendMode> modes;
  for (int i = 0; i < 120; ++i) {
    const float x = static_cast<float>((i * 53) % 300) - 20, y = static_cast<float>((i * 29) % 260) - 20;
    const float size = 10 + static_cast<float>((i * 7) % 60);
    const SDL_Color tint{static_cast<Uint8>(255 - i), static_cast<Uint8>(i * 2), 200,
                         static_cast<Uint8>(40 + (i * 13) % 216)};
    quads.push_back(MakeQuad(x, y, x + size, y + size * 0.7f, tint, static_cast<float>(i * 17)));
    modes.push_back(i % 3 == 0 ? SDL_BLENDMODE_ADD : i % 7 == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
  auto scene = [&](soft::Frame& frame, soft::Rows rows) {
    for (size_t i = 0; i < quads.size(); ++i) Draw(frame, quads[i], i % 5 == 4 ? nullptr : &picture, modes[i], rows);
    soft::DrawLine(frame, nullptr, SDL_BLENDMODE_BLEND, {255, 0, 0, 200}, {3, 250}, {290, 7}, rows);
  };
  soft::Frame alone = BlackFrame(300, 260), shared = BlackFrame(300, 260);
  scene(alone, soft::Rows{});
  soft::InShares(shared.height, [&](soft::Rows rows) { scene(shared, rows); });
  ASSERT_EQ(shared.argb, alone.argb);
}

}  // namespace

namespace {

TEST(SoftRaster, TheFrameReachesTheWindowCopiedAlikeOnEveryShare) {
  soft::Frame frame = BlackFrame(300, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      frame.argb[static_cast<size_t>(y) * 300 + x] = 0xFF000000u | static_cast<uint32_t>(x % 256) << 16 |
                                                     static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>((x + y) % 256);
  // The very pixels, into rows longer than the frame's, every row once.
  std::vector<uint32_t> copy(static_cast<size_t>(310) * 200, 0);
  soft::InShares(200, [&](soft::Rows rows) { soft::CopyOut(frame, copy.data(), 310, rows); });
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 310; ++x)
      ASSERT_EQ(copy[static_cast<size_t>(y) * 310 + x], x < 300 ? frame.argb[static_cast<size_t>(y) * 300 + x] : 0u);
}

}  // namespace
