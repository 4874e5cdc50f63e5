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
          soft::Rows rows = {}, const SDL_Rect* clip = nullptr) {
  soft::DrawTriangles(frame, clip, picture, mode, false, q.vertices.data(),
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

// Turned, stretched, tinted and filled quads over one another, in every mode, and a line.
class Scene {
 public:
  Scene() {
    picture_.width = picture_.height = 24;
    picture_.linear = true;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x)
        picture_.argb.push_back(static_cast<uint32_t>((x * 11 + y * 5) % 256) << 24 |
                                static_cast<uint32_t>(x * 10) << 16 | static_cast<uint32_t>(y * 10) << 8 | 0x40u);
    for (int i = 0; i < 120; ++i) {
      const float x = static_cast<float>((i * 53) % 300) - 20, y = static_cast<float>((i * 29) % 260) - 20;
      const float size = 10 + static_cast<float>((i * 7) % 60);
      const SDL_Color tint{static_cast<Uint8>(255 - i), static_cast<Uint8>(i * 2), 200,
                           static_cast<Uint8>(40 + (i * 13) % 216)};
      // Every fourth upright, some of those enlarged past their texels, so the filtered and
      // the one-to-one paths are drawn too.
      const float turn = i % 4 == 0 ? 0 : static_cast<float>(i * 17);
      quads_.push_back(i % 8 == 0 ? MakeQuad(x, y, x + 24, y + 24, tint)
                                  : MakeQuad(x, y, x + size, y + size * 0.7f, tint, turn));
      modes_.push_back(i % 3 == 0 ? SDL_BLENDMODE_ADD : i % 7 == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
  }
  void Draw(soft::Frame& frame, soft::Rows rows = {}, const SDL_Rect* clip = nullptr) const {
    for (size_t i = 0; i < quads_.size(); ++i)
      ::Draw(frame, quads_[i], i % 5 == 4 ? nullptr : &picture_, modes_[i], rows, clip);
    soft::DrawLine(frame, clip, SDL_BLENDMODE_BLEND, {255, 0, 0, 200}, {3, 250}, {290, 7}, rows);
  }

 private:
  soft::Picture picture_;
  std::vector<Quad> quads_;
  std::vector<SDL_BlendMode> modes_;
};

TEST(SoftRaster, AFrameSharedAmongCoresIsTheFrameDrawnOnOne) {
  const Scene scene;
  soft::Frame alone = BlackFrame(300, 260), shared = BlackFrame(300, 260);
  scene.Draw(alone);
  soft::InShares(shared.height, [&](soft::Rows rows) { scene.Draw(shared, rows); });
  ASSERT_EQ(shared.argb, alone.argb);
}

TEST(SoftRaster, ADrawClippedToAPartPutsThereThePixelsOfTheWholeDraw) {
  // A frame changed in a few places is drawn again only there: each part must come out as
  // the whole frame has it, whatever column or row the part starts on.
  const Scene scene;
  soft::Frame whole = BlackFrame(300, 260);
  scene.Draw(whole);
  const SDL_Rect parts[] = {{0, 0, 300, 260}, {1, 1, 1, 1}, {37, 5, 61, 90}, {150, 131, 7, 3},
                            {261, 200, 39, 60}, {-10, 250, 40, 40}, {3, 0, 290, 1}};
  for (const SDL_Rect& part : parts) {
    soft::Frame mended = BlackFrame(300, 260);
    for (uint32_t& p : mended.argb) p = 0xFF123456u;
    soft::Clear(mended, &part);
    scene.Draw(mended, {}, &part);
    for (int y = 0; y < 260; ++y)
      for (int x = 0; x < 300; ++x) {
        const bool in = x >= part.x && x < part.x + part.w && y >= part.y && y < part.y + part.h;
        const size_t at = static_cast<size_t>(y) * 300 + x;
        ASSERT_EQ(mended.argb[at], in ? whole.argb[at] : 0xFF123456u)
            << "part " << part.x << "," << part.y << " " << part.w << "x" << part.h << " at " << x << "," << y;
      }
  }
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
  soft::InShares(200, [&](soft::Rows rows) { soft::CopyOut(frame, copy.data(), 310, nullptr, rows); });
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 310; ++x)
      ASSERT_EQ(copy[static_cast<size_t>(y) * 310 + x], x < 300 ? frame.argb[static_cast<size_t>(y) * 300 + x] : 0u);
}

TEST(SoftRaster, AStretchOfWhatChangedMendsTheLastStretch) {
  // Shrunk, enlarged and squeezed along one axis: stretching only the area a change reaches
  // onto the old stretch gives the new frame's stretch, pixel for pixel.
  auto pattern = [](int w, int h, uint32_t seed) {
    soft::Frame f = BlackFrame(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        f.argb[static_cast<size_t>(y) * w + x] =
            0xFF000000u | ((static_cast<uint32_t>(x * 7 + y * 3) * seed) & 0xFFFFFFu);
    return f;
  };
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{224, 128}, {300, 200}, {168, 128}, {97, 61}};
  const SDL_Rect changes[] = {{0, 0, 1, 1}, {50, 40, 10, 7}, {199, 127, 1, 1}, {100, 0, 99, 128}, {198, 60, 2, 2}};
  for (const Size& to : sizes)
    for (const SDL_Rect& change : changes) {
      soft::Frame before = pattern(200, 128, 2654435761u), after = before;
      for (int y = change.y; y < change.y + change.h; ++y)
        for (int x = change.x; x < change.x + change.w; ++x)
          after.argb[static_cast<size_t>(y) * 200 + x] ^= 0x00FFFFFFu;
      std::vector<uint32_t> mended(static_cast<size_t>(to.w) * to.h), fresh(mended.size());
      soft::StretchOut(before, mended.data(), to.w, to.w, to.h, nullptr);
      const SDL_Rect area = soft::StretchedArea(after, to.w, to.h, change);
      soft::InShares(to.h, [&](soft::Rows rows) {
        soft::StretchOut(after, mended.data(), to.w, to.w, to.h, &area, rows);
      });
      soft::StretchOut(after, fresh.data(), to.w, to.w, to.h, nullptr);
      ASSERT_EQ(mended, fresh) << to.w << "x" << to.h << " after a change at " << change.x << "," << change.y;
    }
}

}  // namespace
