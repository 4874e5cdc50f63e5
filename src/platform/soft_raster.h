// The compositor of the software renderer: the frame's drawing put on a frame held in
// memory. SDL's own software blitters go through a generic per-pixel path for any tinted
// or faded picture and blend the whole bounding box of a turned one; a game frame of a
// large board with its smoke and sparks cost them many times a frame's budget.
// Never included outside src/platform/.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace soft {

// Pixels as 0xAARRGGBB words, row-major, alpha not premultiplied.
struct Picture {
  int width = 0, height = 0;
  // Filtered when drawn enlarged, like the renderers that have a graphics device.
  bool linear = false;
  std::vector<uint32_t> argb;
};

// The frame: 0xFFRRGGBB words, row-major, every pixel opaque.
struct Frame {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
};

// The rows a draw may touch: all of them, or one stripe in `count` of eight-row stripes,
// so that cores sharing a frame draw alike shares of it whatever lies where.
struct Rows {
  int index = 0, count = 1;
  bool Has(int y) const { return count == 1 || (y >> 3) % count == index; }
  // The first row of these from y on, and the one after a row of these.
  int From(int y) const {
    if (count == 1) return y;
    const int stripe = y >> 3, at = stripe % count;
    if (at == index) return y;
    return (stripe + (index - at + count) % count) << 3;
  }
  int After(int y) const {
    ++y;
    return count > 1 && (y & 7) == 0 ? y + (count - 1) * 8 : y;
  }
};

// Opaque black over the clip (null: the whole frame).
void Clear(Frame& frame, const SDL_Rect* clip, Rows rows = {});

// Triangles as SDL's geometry takes them, each painted in its first vertex's colour and
// alpha: six indices a, a+1, a+2, a, a+2, a+3 make one quad, filled without a seam.
// A pixel is covered when its centre lies inside; a picture is sampled at that centre
// (the nearest texel, or filtered when a linear picture is drawn enlarged and upright,
// unless `nearest`). Without a picture the colour fills. `clip` null: the whole frame.
void DrawTriangles(Frame& frame, const SDL_Rect* clip, const Picture* picture, SDL_BlendMode mode,
                   bool nearest, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                   int indexCount, Rows rows = {});

// A one-pixel line from the pixel under `from` to the pixel under `to`, both drawn.
void DrawLine(Frame& frame, const SDL_Rect* clip, SDL_BlendMode mode, SDL_Color colour,
              SDL_FPoint from, SDL_FPoint to, Rows rows = {});

// The frame's pixels in `area` (null: all of them) copied onto 32-bit RGB pixels of the
// frame's size, `pitch` words a row, on the given rows of them.
void CopyOut(const Frame& frame, uint32_t* to, int pitch, const SDL_Rect* area = nullptr, Rows rows = {});

// The frame stretched, filtered, onto `w` x `h` 32-bit RGB pixels, `pitch` words a row:
// the pixels in `area` of those (null: all of them), on the given rows. Each pixel comes
// out the same whatever the area, so a stretch of what changed mends the last one.
void StretchOut(const Frame& frame, uint32_t* to, int pitch, int w, int h, const SDL_Rect* area,
                Rows rows = {});
// The pixels of a `w` x `h` stretch that a change of the frame's pixels in `changed` reaches.
SDL_Rect StretchedArea(const Frame& frame, int w, int h, const SDL_Rect& changed);

// Calls draw(rows) for shares of rows that together cover the frame, each share on a core
// of its own (up to four; one for a frame under `height` 128 rows), and returns when
// every share is drawn. Each share's draws touch only its rows, in the same order, so the
// frame comes out as if drawn on one core.
void InShares(int height, const std::function<void(Rows rows)>& draw);

}  // namespace soft
