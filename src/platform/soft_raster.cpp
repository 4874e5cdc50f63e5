// The software renderer's compositor: convex quads and triangles, filled or textured
// through an affine map, blended row by row onto the frame in memory.
#include "platform/soft_raster.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace soft {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// round(x / 255) for x up to 255 * 255.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Whole-pixel floor for coordinates well inside +-65536.
inline int Floor(float v) { return static_cast<int>(v + 65536.0f) - 65536; }

// The drawing's colour and alpha, which tint and fade every pixel put.
struct Tint {
  uint32_t r = 255, g = 255, b = 255, a = 255;
};

enum Mode { kNone, kBlend, kAdd };

// The source alpha times the drawing's, nearly /255: exact at 0 and 255.
inline uint32_t Fade(uint32_t a, uint32_t by) { return (a * by + 255) >> 8; }

// One source pixel through the tint onto a frame pixel.
template <Mode M, bool Tinted>
inline void Put(uint32_t& d, uint32_t s, const Tint& t) {
  const uint32_t a = Fade(s >> 24, t.a);
  if constexpr (M != kNone) {
    if (a == 0) return;
  }
  if constexpr (Tinted) {
    s = Div255(((s >> 16) & 255) * t.r) << 16 | Div255(((s >> 8) & 255) * t.g) << 8 |
        Div255((s & 255) * t.b);
  }
  if constexpr (M == kNone) {
    d = s | kOpaque;
  } else if constexpr (M == kBlend) {
    if (a == 255) {
      d = s | kOpaque;
      return;
    }
    // Red and blue side by side in one word: neither half can carry into the other.
    const uint32_t na = 255 - a;
    uint32_t rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * na + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    uint32_t g = ((s >> 8) & 255) * a + ((d >> 8) & 255) * na + 128;
    g = ((g + (g >> 8)) >> 8) & 255;
    d = kOpaque | rb | g << 8;
  } else {
    const uint32_t dr = std::min<uint32_t>(255, ((d >> 16) & 255) + Div255(((s >> 16) & 255) * a));
    const uint32_t dg = std::min<uint32_t>(255, ((d >> 8) & 255) + Div255(((s >> 8) & 255) * a));
    const uint32_t db = std::min<uint32_t>(255, (d & 255) + Div255((s & 255) * a));
    d = kOpaque | dr << 16 | dg << 8 | db;
  }
}

#if defined(__SSE2__)
// The tint spread over the lanes of four pixels.
struct Tint4 {
  __m128i alpha;  // the drawing's alpha in the low half of each pixel's word
  __m128i rgb;    // blue, green, red, 255 as 16-bit lanes, for two pixels
  explicit Tint4(const Tint& t)
      : alpha(_mm_set1_epi32(static_cast<int>(t.a))),
        rgb(_mm_set_epi16(255, static_cast<short>(t.r), static_cast<short>(t.g), static_cast<short>(t.b),
                          255, static_cast<short>(t.r), static_cast<short>(t.g),
                          static_cast<short>(t.b))) {}
};

// round(x / 255) in each 16-bit lane, for x up to 255 * 255.
inline __m128i Div255x8(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Four source pixels through the tint onto four frame pixels: Put, four at once.
template <Mode M, bool Tinted>
inline __m128i Put4(__m128i d, __m128i s, const Tint4& t) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
  // Each alpha in the low half of its pixel's word; the high halves stay 0.
  __m128i a = _mm_mullo_epi16(_mm_srli_epi32(s, 24), t.alpha);
  a = _mm_srli_epi16(_mm_add_epi16(a, _mm_set1_epi32(255)), 8);
  if constexpr (M != kNone) {
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) return d;
  }
  if constexpr (!Tinted && M != kAdd) {
    if (M == kNone || _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF)
      return _mm_or_si128(s, opaque);
  }
  __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
  if constexpr (Tinted) {
    slo = Div255x8(_mm_mullo_epi16(slo, t.rgb));
    shi = Div255x8(_mm_mullo_epi16(shi, t.rgb));
  }
  if constexpr (M == kNone) {
    return _mm_or_si128(_mm_packus_epi16(slo, shi), opaque);
  } else {
    const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i alo = _mm_unpacklo_epi32(a2, a2), ahi = _mm_unpackhi_epi32(a2, a2);
    const __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
    __m128i rlo, rhi;
    if constexpr (M == kBlend) {
      const __m128i full = _mm_set1_epi16(255);
      rlo = Div255x8(_mm_add_epi16(_mm_mullo_epi16(slo, alo), _mm_mullo_epi16(dlo, _mm_sub_epi16(full, alo))));
      rhi = Div255x8(_mm_add_epi16(_mm_mullo_epi16(shi, ahi), _mm_mullo_epi16(dhi, _mm_sub_epi16(full, ahi))));
    } else {
      rlo = _mm_adds_epu16(dlo, Div255x8(_mm_mullo_epi16(slo, alo)));
      rhi = _mm_adds_epu16(dhi, Div255x8(_mm_mullo_epi16(shi, ahi)));
    }
    return _mm_or_si128(_mm_packus_epi16(rlo, rhi), opaque);
  }
}
#endif

// The affine map from frame points to texel coordinates: u = ux*x + uy*y + u0.
struct TexelMap {
  float ux = 0, uy = 0, u0 = 0, vx = 0, vy = 0, v0 = 0;
};

// Solved from three vertices; false when they have no area.
bool MapFrom(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int w, int h,
             TexelMap& m) {
  const float d1x = b.position.x - a.position.x, d1y = b.position.y - a.position.y;
  const float d2x = c.position.x - a.position.x, d2y = c.position.y - a.position.y;
  const float det = d1x * d2y - d1y * d2x;
  if (std::fabs(det) < 1e-6f) return false;
  const float e1u = (b.tex_coord.x - a.tex_coord.x) * w, e2u = (c.tex_coord.x - a.tex_coord.x) * w;
  const float e1v = (b.tex_coord.y - a.tex_coord.y) * h, e2v = (c.tex_coord.y - a.tex_coord.y) * h;
  m.ux = (d2y * e1u - d1y * e2u) / det;
  m.uy = (d1x * e2u - d2x * e1u) / det;
  m.vx = (d2y * e1v - d1y * e2v) / det;
  m.vy = (d1x * e2v - d2x * e1v) / det;
  m.u0 = a.tex_coord.x * w - m.ux * a.position.x - m.uy * a.position.y;
  m.v0 = a.tex_coord.y * h - m.vx * a.position.x - m.vy * a.position.y;
  return true;
}

// The frame's pixels a draw may touch: [x0, x1) x [y0, y1), of the share's rows.
struct Box {
  int x0, y0, x1, y1;
  Rows rows;
};

Box ClipBox(const Frame& frame, const SDL_Rect* clip, Rows rows) {
  Box box{0, 0, frame.width, frame.height, rows};
  if (clip) {
    box.x0 = std::max(box.x0, clip->x);
    box.y0 = std::max(box.y0, clip->y);
    box.x1 = std::min(box.x1, clip->x + clip->w);
    box.y1 = std::min(box.y1, clip->y + clip->h);
  }
  return box;
}

// Calls row(y, x0, x1) for every row of pixels whose centres lie inside the convex
// polygon: a centre on a left or top edge is inside, on a right or bottom edge outside,
// so polygons sharing an edge never both draw a pixel of it.
template <typename Row>
void Scan(const SDL_FPoint* p, int n, const Box& box, Row&& row) {
  float ymin = p[0].y, ymax = p[0].y, xmin = p[0].x, xmax = p[0].x;
  for (int i = 1; i < n; ++i) {
    ymin = std::min(ymin, p[i].y);
    ymax = std::max(ymax, p[i].y);
    xmin = std::min(xmin, p[i].x);
    xmax = std::max(xmax, p[i].x);
  }
  const int r0 = std::max(box.y0, static_cast<int>(std::ceil(ymin - 0.5f)));
  const int r1 = std::min(box.y1, static_cast<int>(std::ceil(ymax - 0.5f)));
  if (r0 >= r1) return;
  // Upright: every corner on the bounding box, so every row spans it.
  bool upright = n == 4;
  for (int i = 0; i < n && upright; ++i)
    upright = (p[i].x == xmin || p[i].x == xmax) && (p[i].y == ymin || p[i].y == ymax);
  if (upright) {
    const int c0 = std::max(box.x0, static_cast<int>(std::ceil(xmin - 0.5f)));
    const int c1 = std::min(box.x1, static_cast<int>(std::ceil(xmax - 0.5f)));
    if (c0 < c1)
      for (int r = box.rows.From(r0); r < r1; r = box.rows.After(r)) row(r, c0, c1);
    return;
  }
  for (int r = box.rows.From(r0); r < r1; r = box.rows.After(r)) {
    const float yc = static_cast<float>(r) + 0.5f;
    float xl = 1e30f, xr = -1e30f;
    for (int i = 0; i < n; ++i) {
      const SDL_FPoint a = p[i], b = p[(i + 1) % n];
      if ((a.y <= yc) == (b.y <= yc)) continue;
      const float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
      xl = std::min(xl, x);
      xr = std::max(xr, x);
    }
    if (xl >= xr) continue;
    const int c0 = std::max(box.x0, static_cast<int>(std::ceil(xl - 0.5f)));
    const int c1 = std::min(box.x1, static_cast<int>(std::ceil(xr - 0.5f)));
    if (c0 < c1) row(r, c0, c1);
  }
}

// Without a picture the tint is the colour: white, opaque, tinted.
template <Mode M, bool Tinted>
void FillRow(uint32_t* d, int n, const Tint& t) {
  int i = 0;
#if defined(__SSE2__)
  const Tint4 t4(t);
  const __m128i white = _mm_set1_epi32(-1);
  for (; i + 4 <= n; i += 4) {
    __m128i* to = reinterpret_cast<__m128i*>(d + i);
    _mm_storeu_si128(to, Put4<M, Tinted>(_mm_loadu_si128(to), white, t4));
  }
#endif
  for (; i < n; ++i) Put<M, Tinted>(d[i], 0xFFFFFFFFu, t);
}

template <Mode M, bool Tinted>
void CopyRow(uint32_t* d, const uint32_t* s, int n, const Tint& t) {
  int i = 0;
#if defined(__SSE2__)
  const Tint4 t4(t);
  for (; i + 4 <= n; i += 4) {
    __m128i* to = reinterpret_cast<__m128i*>(d + i);
    _mm_storeu_si128(to, Put4<M, Tinted>(_mm_loadu_si128(to),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), t4));
  }
#endif
  for (; i < n; ++i) Put<M, Tinted>(d[i], s[i], t);
}

// Texel coordinates in 1/65536 of a texel.
constexpr double kFixed = 65536.0;

inline int64_t ToFixed(double v) { return static_cast<int64_t>(std::floor(v * kFixed + 0.5)); }

// Where a row's pixels sample the picture: pixel x's centre maps to texel (u0 + du*x,
// v0 + dv*x). Worked out for the row, not from where a clip starts it, so a clipped draw
// puts the very pixels the whole draw puts there.
struct RowMap {
  double u0, v0, du, dv;
};

template <Mode M, bool Tinted>
void NearestRow(uint32_t* d, int x0, int n, const RowMap& r, const Picture& p, const Tint& t) {
  const int64_t fdu = ToFixed(r.du), fdv = ToFixed(r.dv);
  const int64_t fu0 = ToFixed(r.u0) + fdu * x0, fv0 = ToFixed(r.v0) + fdv * x0;
  const int64_t fuN = fu0 + fdu * (n - 1), fvN = fv0 + fdv * (n - 1);
  const uint32_t* texels = p.argb.data();
  const size_t width = static_cast<size_t>(p.width);
  // The row's ends inside the picture put every pixel between them inside: the walk is
  // linear. Only rows along an edge, off by a rounding, take the clamped walk.
  const bool inside = std::min(fu0, fuN) >= 0 && std::max(fu0, fuN) < int64_t{p.width} << 16 &&
                      std::min(fv0, fvN) >= 0 && std::max(fv0, fvN) < int64_t{p.height} << 16;
  if (!inside) {
    const int64_t wmax = p.width - 1, hmax = p.height - 1;
    for (int i = 0; i < n; ++i) {
      const int64_t tx = std::clamp((fu0 + fdu * i) >> 16, int64_t{0}, wmax);
      const int64_t ty = std::clamp((fv0 + fdv * i) >> 16, int64_t{0}, hmax);
      Put<M, Tinted>(d[i], texels[static_cast<size_t>(ty) * width + static_cast<size_t>(tx)], t);
    }
    return;
  }
  // Inside, every step fits 32 bits.
  int32_t fu = static_cast<int32_t>(fu0), fv = static_cast<int32_t>(fv0);
  const int32_t su = static_cast<int32_t>(fdu), sv = static_cast<int32_t>(fdv);
  auto texel = [&](int32_t x, int32_t y) {
    return texels[static_cast<size_t>(y >> 16) * width + static_cast<size_t>(x >> 16)];
  };
  int i = 0;
#if defined(__SSE2__)
  const Tint4 t4(t);
  if (sv == 0) {
    // Upright: the whole row samples one row of texels.
    const uint32_t* line = texels + static_cast<size_t>(fv >> 16) * width;
    for (; i + 4 <= n; i += 4, fu += 4 * su) {
      const __m128i s = _mm_set_epi32(static_cast<int>(line[(fu + 3 * su) >> 16]),
                                      static_cast<int>(line[(fu + 2 * su) >> 16]),
                                      static_cast<int>(line[(fu + su) >> 16]), static_cast<int>(line[fu >> 16]));
      __m128i* to = reinterpret_cast<__m128i*>(d + i);
      _mm_storeu_si128(to, Put4<M, Tinted>(_mm_loadu_si128(to), s, t4));
    }
  }
  for (; i + 4 <= n; i += 4) {
    const uint32_t s0 = texel(fu, fv), s1 = texel(fu + su, fv + sv);
    const uint32_t s2 = texel(fu + 2 * su, fv + 2 * sv), s3 = texel(fu + 3 * su, fv + 3 * sv);
    fu += 4 * su;
    fv += 4 * sv;
    const __m128i s = _mm_set_epi32(static_cast<int>(s3), static_cast<int>(s2), static_cast<int>(s1),
                                    static_cast<int>(s0));
    __m128i* to = reinterpret_cast<__m128i*>(d + i);
    _mm_storeu_si128(to, Put4<M, Tinted>(_mm_loadu_si128(to), s, t4));
  }
#endif
  for (; i < n; ++i, fu += su, fv += sv) Put<M, Tinted>(d[i], texel(fu, fv), t);
}

// Two words' channels mixed, f of 256 toward the second.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t f) {
  const uint32_t rb = (((a & 0xFF00FFu) * (256 - f) + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
  const uint32_t ag = ((((a >> 8) & 0xFF00FFu) * (256 - f) + ((b >> 8) & 0xFF00FFu) * f)) & 0xFF00FF00u;
  return rb | ag;
}

template <Mode M, bool Tinted>
void FilteredRow(uint32_t* d, int x0, int n, const RowMap& r, const Picture& p, const Tint& t) {
  const int wmax = p.width - 1, hmax = p.height - 1;
  const uint32_t* texels = p.argb.data();
  for (int i = 0; i < n; ++i) {
    // Texel centres stand on half coordinates.
    const double x = static_cast<double>(x0 + i);
    const float fu = static_cast<float>(r.u0 + r.du * x) - 0.5f;
    const float fv = static_cast<float>(r.v0 + r.dv * x) - 0.5f;
    const int xf = Floor(fu), yf = Floor(fv);
    const uint32_t fx = static_cast<uint32_t>((fu - static_cast<float>(xf)) * 256.0f);
    const uint32_t fy = static_cast<uint32_t>((fv - static_cast<float>(yf)) * 256.0f);
    const int xa = std::clamp(xf, 0, wmax), xb = std::clamp(xf + 1, 0, wmax);
    const int ya = std::clamp(yf, 0, hmax), yb = std::clamp(yf + 1, 0, hmax);
    const uint32_t* rowA = texels + static_cast<size_t>(ya) * p.width;
    const uint32_t* rowB = texels + static_cast<size_t>(yb) * p.width;
    const uint32_t s = Mix(Mix(rowA[xa], rowA[xb], fx), Mix(rowB[xa], rowB[xb], fx), fy);
    Put<M, Tinted>(d[i], s, t);
  }
}

inline int FloorToInt(double v) { return static_cast<int>(std::floor(v)); }

// One convex polygon of the draw, painted by the mode and tint.
template <Mode M, bool Tinted>
void Paint(Frame& frame, const Box& box, const Picture* picture, bool nearest, const SDL_FPoint* p,
           int n, const TexelMap* map, const Tint& t) {
  uint32_t* pixels = frame.argb.data();
  const int width = frame.width;
  if (!picture || !map) {
    Scan(p, n, box, [&](int y, int x0, int x1) {
      FillRow<M, Tinted>(pixels + static_cast<size_t>(y) * width + x0, x1 - x0, t);
    });
    return;
  }
  const TexelMap& m = *map;
  constexpr float kEps = 1e-4f;
  const bool upright = std::fabs(m.uy) < kEps && std::fabs(m.vx) < kEps;
  const bool oneToOne = upright && std::fabs(m.ux - 1) < kEps && std::fabs(m.vy - 1) < kEps;
  // Enlarged: a texel spans more than a pixel along either axis.
  const bool filtered = picture->linear && !nearest && upright && !oneToOne &&
                        (std::fabs(m.ux) < 1 - kEps || std::fabs(m.vy) < 1 - kEps);
  Scan(p, n, box, [&](int y, int x0, int x1) {
    uint32_t* d = pixels + static_cast<size_t>(y) * width + x0;
    const double yc = static_cast<double>(y) + 0.5;
    const RowMap row{m.ux * 0.5 + m.uy * yc + m.u0, m.vx * 0.5 + m.vy * yc + m.v0, m.ux, m.vx};
    if (oneToOne) {
      // Texel and pixel step together: the row is a run of the picture's row.
      const int tx = x0 + FloorToInt(row.u0), ty = FloorToInt(row.v0);
      if (tx >= 0 && ty >= 0 && ty < picture->height && tx + (x1 - x0) <= picture->width) {
        CopyRow<M, Tinted>(d, picture->argb.data() + static_cast<size_t>(ty) * picture->width + tx,
                           x1 - x0, t);
        return;
      }
    }
    if (filtered)
      FilteredRow<M, Tinted>(d, x0, x1 - x0, row, *picture, t);
    else
      NearestRow<M, Tinted>(d, x0, x1 - x0, row, *picture, t);
  });
}

template <Mode M>
void PaintTinted(bool tinted, Frame& frame, const Box& box, const Picture* picture, bool nearest,
                 const SDL_FPoint* p, int n, const TexelMap* map, const Tint& t) {
  if (tinted)
    Paint<M, true>(frame, box, picture, nearest, p, n, map, t);
  else
    Paint<M, false>(frame, box, picture, nearest, p, n, map, t);
}

void PaintPolygon(Frame& frame, const Box& box, const Picture* picture, SDL_BlendMode mode,
                  bool nearest, const SDL_FPoint* p, int n, const TexelMap* map, const SDL_Color& c) {
  Tint t{c.r, c.g, c.b, c.a};
  // Blending or adding at alpha 0 leaves every pixel as it was.
  if (mode != SDL_BLENDMODE_NONE && t.a == 0) return;
  if (mode == SDL_BLENDMODE_NONE) t.a = 255;
  const bool tinted = (c.r & c.g & c.b) != 255;
  switch (mode) {
    case SDL_BLENDMODE_NONE:
      PaintTinted<kNone>(tinted, frame, box, picture, nearest, p, n, map, t);
      break;
    case SDL_BLENDMODE_ADD:
      PaintTinted<kAdd>(tinted, frame, box, picture, nearest, p, n, map, t);
      break;
    default:
      PaintTinted<kBlend>(tinted, frame, box, picture, nearest, p, n, map, t);
      break;
  }
}

}  // namespace

void Clear(Frame& frame, const SDL_Rect* clip, Rows rows) {
  const Box box = ClipBox(frame, clip, rows);
  for (int y = rows.From(box.y0); y < box.y1; y = rows.After(y)) {
    uint32_t* row = frame.argb.data() + static_cast<size_t>(y) * frame.width;
    std::fill(row + box.x0, row + box.x1, kOpaque);
  }
}

void DrawTriangles(Frame& frame, const SDL_Rect* clip, const Picture* picture, SDL_BlendMode mode,
                   bool nearest, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                   int indexCount, Rows rows) {
  const Box box = ClipBox(frame, clip, rows);
  if (box.x0 >= box.x1 || box.y0 >= box.y1) return;
  if (picture && (picture->width <= 0 || picture->height <= 0 ||
                  picture->argb.size() != static_cast<size_t>(picture->width) * picture->height))
    return;
  auto valid = [&](int i) { return i >= 0 && i < vertexCount; };
  for (int k = 0; k + 2 < indexCount;) {
    const int a = indices[k], b = indices[k + 1], c = indices[k + 2];
    if (!valid(a) || !valid(b) || !valid(c)) {
      k += 3;
      continue;
    }
    // A quad as the drawing layer lays them out, or one triangle.
    const bool quad = k + 5 < indexCount && b == a + 1 && c == a + 2 && indices[k + 3] == a &&
                      indices[k + 4] == a + 2 && indices[k + 5] == a + 3 && valid(a + 3);
    SDL_FPoint p[4];
    const int n = quad ? 4 : 3;
    const int corner[4] = {a, b, c, quad ? a + 3 : c};
    for (int i = 0; i < n; ++i) p[i] = vertices[corner[i]].position;
    TexelMap map;
    const bool mapped =
        picture && MapFrom(vertices[a], vertices[b], vertices[c], picture->width, picture->height, map);
    if (!picture || mapped)
      PaintPolygon(frame, box, picture, mode, nearest, p, n, mapped ? &map : nullptr,
                   vertices[a].color);
    k += quad ? 6 : 3;
  }
}

void DrawLine(Frame& frame, const SDL_Rect* clip, SDL_BlendMode mode, SDL_Color colour,
              SDL_FPoint from, SDL_FPoint to, Rows rows) {
  const Box box = ClipBox(frame, clip, rows);
  if (box.x0 >= box.x1 || box.y0 >= box.y1) return;
  Tint t{colour.r, colour.g, colour.b, colour.a};
  if (mode != SDL_BLENDMODE_NONE && t.a == 0) return;
  if (mode == SDL_BLENDMODE_NONE) t.a = 255;
  int x = Floor(from.x), y = Floor(from.y);
  const int x1 = Floor(to.x), y1 = Floor(to.y);
  const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
  const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
  int error = dx + dy;
  const uint32_t white = 0xFFFFFFFFu;
  for (;;) {
    if (x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1 && rows.Has(y)) {
      uint32_t& d = frame.argb[static_cast<size_t>(y) * frame.width + x];
      if (mode == SDL_BLENDMODE_NONE)
        Put<kNone, true>(d, white, t);
      else if (mode == SDL_BLENDMODE_ADD)
        Put<kAdd, true>(d, white, t);
      else
        Put<kBlend, true>(d, white, t);
    }
    if (x == x1 && y == y1) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void CopyOut(const Frame& frame, uint32_t* to, int pitch, const SDL_Rect* area, Rows rows) {
  const Box box = ClipBox(frame, area, rows);
  if (box.x0 >= box.x1) return;
  for (int y = rows.From(box.y0); y < box.y1; y = rows.After(y))
    std::memcpy(to + static_cast<size_t>(y) * pitch + box.x0,
                frame.argb.data() + static_cast<size_t>(y) * frame.width + box.x0,
                static_cast<size_t>(box.x1 - box.x0) * 4);
}

namespace {

// Where a stretched pixel's centre falls between two of the frame's, along one axis:
// the first of them and 1/256ths toward the next.
struct Tap {
  int at;
  uint32_t toward;
};

Tap TapFor(int to, int toSize, int fromSize) {
  const double from = (static_cast<double>(to) + 0.5) * fromSize / toSize - 0.5;
  const double at = std::floor(from);
  Tap tap{static_cast<int>(at), static_cast<uint32_t>((from - at) * 256.0)};
  if (tap.at < 0) tap = {0, 0};
  if (tap.at >= fromSize - 1) tap = {fromSize - 1, 0};
  return tap;
}

}  // namespace

void StretchOut(const Frame& frame, uint32_t* to, int pitch, int w, int h, const SDL_Rect* area,
                Rows rows) {
  if (frame.width <= 0 || frame.height <= 0 || w <= 0 || h <= 0) return;
  SDL_Rect all{0, 0, w, h}, box = all;
  if (area && !SDL_IntersectRect(area, &all, &box)) return;
  thread_local std::vector<Tap> columns;
  columns.resize(static_cast<size_t>(box.w));
  for (int x = 0; x < box.w; ++x) columns[static_cast<size_t>(x)] = TapFor(box.x + x, w, frame.width);
  const int last = frame.width - 1;
  for (int y = rows.From(box.y); y < box.y + box.h; y = rows.After(y)) {
    const Tap row = TapFor(y, h, frame.height);
    const uint32_t* a = frame.argb.data() + static_cast<size_t>(row.at) * frame.width;
    const uint32_t* b = row.toward ? a + frame.width : a;
    uint32_t* out = to + static_cast<size_t>(y) * pitch + box.x;
    int x = 0;
#if defined(__SSE2__)
    // Two pixels a step, each channel in a 16-bit lane: the very sums Mix makes.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
    const __m128i fy = _mm_set1_epi16(static_cast<short>(row.toward)), ify = _mm_sub_epi16(full, fy);
    for (; x + 2 <= box.w; x += 2) {
      const Tap c0 = columns[static_cast<size_t>(x)], c1 = columns[static_cast<size_t>(x) + 1];
      const int n0 = std::min(c0.at + 1, last), n1 = std::min(c1.at + 1, last);
      const __m128i f = _mm_set_epi16(static_cast<short>(c1.toward), static_cast<short>(c1.toward),
                                      static_cast<short>(c1.toward), static_cast<short>(c1.toward),
                                      static_cast<short>(c0.toward), static_cast<short>(c0.toward),
                                      static_cast<short>(c0.toward), static_cast<short>(c0.toward));
      const __m128i nf = _mm_sub_epi16(full, f);
      auto mixRow = [&](const uint32_t* r) {
        const __m128i left = _mm_unpacklo_epi8(
            _mm_set_epi32(0, 0, static_cast<int>(r[c1.at]), static_cast<int>(r[c0.at])), zero);
        const __m128i right = _mm_unpacklo_epi8(
            _mm_set_epi32(0, 0, static_cast<int>(r[n1]), static_cast<int>(r[n0])), zero);
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, nf), _mm_mullo_epi16(right, f)), 8);
      };
      __m128i mixed = mixRow(a);
      if (row.toward)
        mixed = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(mixed, ify), _mm_mullo_epi16(mixRow(b), fy)), 8);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(mixed, zero));
    }
#endif
    for (; x < box.w; ++x) {
      const Tap c = columns[static_cast<size_t>(x)];
      const int next = std::min(c.at + 1, last);
      const uint32_t top = Mix(a[c.at], a[next], c.toward);
      out[x] = row.toward ? Mix(top, Mix(b[c.at], b[next], c.toward), row.toward) : top;
    }
  }
}

SDL_Rect StretchedArea(const Frame& frame, int w, int h, const SDL_Rect& changed) {
  if (frame.width <= 0 || frame.height <= 0) return {0, 0, 0, 0};
  // A stretched pixel reads the frame's pixels beside where its centre falls, so a change
  // reaches about a pixel further each way, in the stretch's own pixels.
  auto span = [](int from, int length, int toSize, int fromSize, int& first, int& size) {
    const double scale = static_cast<double>(toSize) / fromSize;
    first = std::max(0, static_cast<int>(std::floor((from - 1) * scale)) - 1);
    const int end = std::min(toSize, static_cast<int>(std::ceil((from + length + 1) * scale)) + 1);
    size = std::max(0, end - first);
  };
  SDL_Rect out;
  span(changed.x, changed.w, w, frame.width, out.x, out.w);
  span(changed.y, changed.h, h, frame.height, out.y, out.h);
  return out;
}

namespace {

// Helpers that each draw one share of every frame, waiting between frames.
class SharePool {
 public:
  explicit SharePool(int helpers) : shares_(helpers + 1) {
    for (int i = 0; i < helpers; ++i) std::thread([this, i] { Serve(i + 1); }).detach();
  }
  int Shares() const { return shares_; }

  void Run(const std::function<void(Rows)>& draw) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      draw_ = &draw;
      pending_ = shares_ - 1;
      ++round_;
    }
    start_.notify_all();
    draw(Rows{0, shares_});
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return pending_ == 0; });
    draw_ = nullptr;
  }

 private:
  void Serve(int index) {
    unsigned long seen = 0;
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex_);
      start_.wait(lock, [&] { return round_ != seen; });
      seen = round_;
      const std::function<void(Rows)>* draw = draw_;
      lock.unlock();
      (*draw)(Rows{index, shares_});
      lock.lock();
      if (--pending_ == 0) finished_.notify_one();
    }
  }

  const int shares_;
  std::mutex mutex_;
  std::condition_variable start_, finished_;
  const std::function<void(Rows)>* draw_ = nullptr;
  int pending_ = 0;
  unsigned long round_ = 0;
};

}  // namespace

void InShares(int height, const std::function<void(Rows rows)>& draw) {
  // A small frame is not worth waking anyone for.
  if (height < 128) {
    draw(Rows{});
    return;
  }
  // Made on first use and never destroyed: its helpers wait for work until the program ends.
  static SharePool& pool = *new SharePool(
      static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)) - 1);
  if (pool.Shares() == 1) {
    draw(Rows{});
    return;
  }
  pool.Run(draw);
}

}  // namespace soft
