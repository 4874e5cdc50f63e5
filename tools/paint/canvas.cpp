// Drawing surface, materials, text and the PNG/JPEG writers of the picture generator.
#include "paint/canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <vector>

#include "platform/picture_codec.h"

namespace paint {

// Channel values out of 255. The divisor has to be a floating-point number: 58 / 255 in integers
// would be 0.
const Rgb kOutline{58 / 255.0, 33 / 255.0, 20 / 255.0};

// Moves from a to b in a straight line, alpha included. The weight is not clamped, so a t outside
// 0 to 1 overshoots the two colours.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Up to 1 the factor scales the channels toward black; above 1 the excess mixes toward white, so a
// channel of 0.5 becomes 0.25 at f = 0.5 and 0.65 at f = 1.3. From f = 2 on the result is plain
// white. Alpha is kept either way.
Rgb Shade(Rgb c, double f) {
  if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
  double t = std::min(1.0, f - 1);
  return Mix(c, Rgb{1, 1, 1, c.a}, t);
}

// ---------------------------------------------------------------- noise

namespace {
// Hashes a grid point and a seed to a repeatable value from 0 to 1, both ends included. The
// arithmetic is unsigned, so negative coordinates and overflow wrap in a defined way.
inline double Lattice(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / double(0xFFFFFF);
}
// Eases 0 to 1 with a flat slope at both ends, so that neighbouring noise cells join without a
// crease; 0.25 becomes about 0.156.
inline double Smooth(double t) { return t * t * (3 - 2 * t); }
}  // namespace

// Blends the four grid values round the point, first along x on the upper and lower row, then
// along y between the rows. The result stays within 0 to 1.
double Noise2(double x, double y, uint32_t seed) {
  // Floor, not a plain cast, keeps the fraction positive left of zero: -0.5 falls in cell -1 with
  // a fraction of 0.5.
  int xi = int(std::floor(x)), yi = int(std::floor(y));
  double fx = Smooth(x - xi), fy = Smooth(y - yi);
  double a = Lattice(xi, yi, seed), b = Lattice(xi + 1, yi, seed);
  double c = Lattice(xi, yi + 1, seed), d = Lattice(xi + 1, yi + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Sums layers of noise, each about twice as fine and half as strong as the one before. Three
// octaves weigh 0.5, 0.25 and 0.125, and dividing by their sum of 0.875 brings the result back to
// 0 to 1. At least one octave is needed, or the division is 0 by 0.
double Fbm(double x, double y, uint32_t seed, int octaves) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * Noise2(x, y, seed + i * 101);
    norm += amp;
    x *= 2.03;
    y *= 2.03;
    amp *= 0.5;
  }
  return sum / norm;
}

// ---------------------------------------------------------------- canvas

Canvas::Canvas(int w, int h) : w_(w), h_(h) {
  // This format stores colour already multiplied by alpha, which the pixel loops in ForEachPixel
  // and StraightRgba have to undo.
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cr_ = cairo_create(surface_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Hands the callback straight colour and alpha by reference and stores whatever it leaves there,
// clamped and multiplied by alpha again. A stored red of 64 under alpha 128 arrives as 0.5 and
// goes back as 64.
void Canvas::ForEachPixel(const std::function<void(int, int, double&, double&, double&, double&)>& fn) {
  // Pending drawing must reach memory before the pixels are touched directly, and the surface is
  // marked dirty afterwards so that cairo drops what it had cached.
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < h_; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w_; ++x) {
      uint32_t p = row[x];
      double a = (p >> 24) / 255.0;
      double r = 0, g = 0, b = 0;
      // Fully transparent pixels hold no colour to recover; they arrive as black, which avoids
      // dividing by zero.
      if (a > 0) {
        r = ((p >> 16) & 255) / 255.0 / a;
        g = ((p >> 8) & 255) / 255.0 / a;
        b = (p & 255) / 255.0 / a;
      }
      fn(x, y, r, g, b, a);
      a = std::clamp(a, 0.0, 1.0);
      // Reads alpha by reference after the clamp, so the colour is multiplied by the callback's
      // new alpha and cannot exceed it.
      auto q = [&](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * a * 255)); };
      row[x] = (uint32_t(std::lround(a * 255)) << 24) | (q(r) << 16) | (q(g) << 8) | q(b);
    }
  }
  cairo_surface_mark_dirty(surface_);
}

void Canvas::Grain(double amount, uint32_t seed) {
  ForEachPixel([&](int x, int y, double& r, double& g, double& b, double& a) {
    if (a <= 0) return;
    // Single-pixel noise adds up to amount either way, and patches of about 9 pixels add up to
    // half of that: with amount 0.1, n lies between -0.15 and 0.15. It is used as a factor, so
    // black stays black.
    double n = (Lattice(x, y, seed) - 0.5) * 2 * amount + (Fbm(x / 9.0, y / 9.0, seed + 7, 2) - 0.5) * amount;
    r *= 1 + n;
    g *= 1 + n;
    b *= 1 + n * 1.1;
  });
}

namespace {

// Straight RGBA rows; transparent pixels take the colour of their neighbours so that
// filtered drawing shows no dark fringe, and no channel is ever 0.
std::vector<unsigned char> StraightRgba(cairo_surface_t* s, int w, int h) {
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  std::vector<unsigned char> out(size_t(w) * h * 4);
  double sum[3] = {0, 0, 0};
  double count = 0;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      unsigned a = p >> 24;
      unsigned char* o = &out[(size_t(y) * w + x) * 4];
      o[3] = (unsigned char)a;
      if (a) {
        for (int c = 0; c < 3; ++c) {
          unsigned v = (p >> (16 - 8 * c)) & 255;
          // Divides alpha out with rounding: 64 under alpha 128 gives (16320 + 64) / 128 = 128.
          o[c] = (unsigned char)std::min(255u, (v * 255 + a / 2) / a);
          sum[c] += o[c];
        }
        count += 1;
      } else {
        o[0] = o[1] = o[2] = 0;
      }
    }
  }
  // Bleed colour outward a few pixels, then fill the rest with the mean colour.
  std::vector<unsigned char> known(size_t(w) * h);
  for (size_t i = 0; i < known.size(); ++i) known[i] = out[i * 4 + 3] > 0;
  for (int pass = 0; pass < 3; ++pass) {
    // Pixels filled in this pass are recorded in a copy. Marking them known at once would let
    // later pixels of the same pass draw on them, and the colour would smear in the scanning
    // direction instead of growing one pixel per pass.
    std::vector<unsigned char> next = known;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        size_t i = size_t(y) * w + x;
        if (known[i]) continue;
        int acc[3] = {0, 0, 0}, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            size_t j = size_t(ny) * w + nx;
            if (!known[j]) continue;
            for (int c = 0; c < 3; ++c) acc[c] += out[j * 4 + c];
            ++n;
          }
        if (n) {
          for (int c = 0; c < 3; ++c) out[i * 4 + c] = (unsigned char)(acc[c] / n);
          next[i] = 1;
        }
      }
    known.swap(next);
  }
  unsigned char mean[3];
  // A picture with no visible pixel has no mean, so it falls back to a middle grey.
  for (int c = 0; c < 3; ++c) mean[c] = (unsigned char)(count ? sum[c] / count : 128);
  for (size_t i = 0; i < known.size(); ++i) {
    if (!known[i])
      for (int c = 0; c < 3; ++c) out[i * 4 + c] = mean[c];
    for (int c = 0; c < 3; ++c) out[i * 4 + c] = std::max<unsigned char>(1, out[i * 4 + c]);
  }
  return out;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The close comes first in the expression so that it runs even after a short write. It also
  // counts toward the result, because buffered data may fail to reach the disk until then.
  return std::fclose(f) == 0 && ok;
}

bool WritePng(const std::string& path, const std::vector<unsigned char>& rgba, int w, int h) {
  std::string bytes;
  return EncodePngBytes(w, h, rgba.data(), 6, bytes) && WriteBytes(path, bytes);
}

bool DecodesWithBlack(const std::string& jpeg) {
  PicturePixels pixels;
  std::string why;
  // Data that cannot be decoded counts as black, which sends WriteJpeg on to its next attempt.
  if (!DecodeJpegBytes(jpeg, pixels, why)) return true;
  for (size_t i = 0; i + 3 < pixels.rgba.size(); i += 4)
    if (!pixels.rgba[i] && !pixels.rgba[i + 1] && !pixels.rgba[i + 2]) return true;
  return false;
}

bool WriteJpeg(const std::string& path, const std::vector<unsigned char>& rgba, int w, int h) {
  // The lossy round trip can darken a dark pixel to black, so the floor rises until the
  // decoded picture has none.
  for (int floor = 2; floor <= 40; floor += 6) {
    std::vector<unsigned char> flat(size_t(w) * h * 4, 255);
    for (size_t i = 0, n = size_t(w) * h; i < n; ++i)
      for (int c = 0; c < 3; ++c) {
        // Flatten onto the picture's own colour: JPEG has no transparency.
        double a = rgba[i * 4 + 3] / 255.0;
        // Transparent areas blend toward a dark grey of 40: a channel of 200 at alpha 0.5 gives
        // 100 + 20 = 120.
        double v = rgba[i * 4 + c] * a + 40 * (1 - a);
        flat[i * 4 + c] = (unsigned char)std::max<double>(floor, v);
      }
    std::string data;
    if (!EncodeJpegBytes(w, h, flat.data(), 92, data)) return false;
    if (DecodesWithBlack(data)) continue;
    return WriteBytes(path, data);
  }
  return false;
}

}  // namespace

bool Canvas::Save(const std::string& path) const {
  std::vector<unsigned char> rgba = StraightRgba(surface_, w_, h_);
  // Takes the last four characters, which is why the longer ending is compared below without its
  // dot. Any other ending is written as PNG.
  std::string ext = path.size() > 4 ? path.substr(path.size() - 4) : "";
  for (char& ch : ext) ch = (char)std::tolower((unsigned char)ch);
  if (ext == ".jpg" || ext == "jpeg") return WriteJpeg(path, rgba, w_, h_);
  return WritePng(path, rgba, w_, h_);
}

// ---------------------------------------------------------------- shapes and materials

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Caps the radius at half the shorter side, so that the corner arcs never overlap: an 8 by 6 box
  // asked for 5 gets 3.
  r = std::min({r, w / 2, h / 2});
  // Keeps the first arc from being joined to an earlier point. The shape is appended to the
  // current path, so callers that want it alone start a new path first.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void SetColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha); }

// Appends an oval to the path. The scale is undone before returning, so a later stroke has an even
// width. Both radii must be non-zero, since cairo rejects a scale of zero.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// Uses up the current path and leaves the ink colour and the width set on the context.
void StrokeOutline(cairo_t* cr, double width, double alpha) {
  SetColor(cr, kOutline, alpha);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void InkOutline(cairo_t* cr, double width, cairo_line_cap_t ends) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, ends);
  StrokeOutline(cr, width);
}

// Blurs in place by running a box average three times along the rows and the columns, which comes
// close to a Gaussian. It averages the stored, premultiplied bytes, so transparent pixels do not
// bleed a colour of their own into the edges.
void BlurSurface(cairo_surface_t* s, int radius) {
  if (radius < 1) return;
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<int> line(std::max(w, h) * 4);
  auto pass = [&](bool horizontal) {
    int n = horizontal ? w : h, lines = horizontal ? h : w;
    for (int l = 0; l < lines; ++l) {
      auto at = [&](int i) -> unsigned char* {
        return horizontal ? data + l * stride + i * 4 : data + i * stride + l * 4;
      };
      // The row or column is copied first, because the averages overwrite the pixels that later
      // windows still need.
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c) line[i * 4 + c] = at(i)[c];
      int win = 2 * radius + 1;
      for (int c = 0; c < 4; ++c) {
        long acc = 0;
        for (int i = -radius; i <= radius; ++i) acc += line[std::clamp(i, 0, n - 1) * 4 + c];
        for (int i = 0; i < n; ++i) {
          at(i)[c] = (unsigned char)(acc / win);
          // Slides the window instead of summing it anew: with radius 2 at i = 10 it covers 8 to
          // 12, then takes in 13 and drops 8. Past the borders the edge pixel is repeated.
          acc += line[std::clamp(i + radius + 1, 0, n - 1) * 4 + c];
          acc -= line[std::clamp(i - radius, 0, n - 1) * 4 + c];
        }
      }
    }
  };
  int r = std::max(1, radius / 2);
  // The lambda holds radius by reference, so this swap makes the passes run with the halved value.
  // A radius of 6 becomes 3, and three passes then reach 9 pixels.
  std::swap(radius, r);
  for (int k = 0; k < 3; ++k) {
    pass(true);
    pass(false);
  }
  cairo_surface_mark_dirty(s);
}

// Draws the shape on a transparent layer as large as the canvas, blurs it and paints it below
// whatever the caller draws next. The callback gets the layer's fresh context, not the canvas's,
// so the canvas's transform and path play no part in the shape. What it leaves as its path gets
// filled here.
void SoftShadow(Canvas& c, const std::function<void(cairo_t*)>& shape, double dx, double dy, double radius,
                Rgb color, double alpha) {
  cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.width(), c.height());
  cairo_t* lc = cairo_create(layer);
  shape(lc);
  SetColor(lc, color, alpha);
  cairo_fill(lc);
  cairo_destroy(lc);
  // The radius loses its fraction, and anything below 1 means no blur.
  BlurSurface(layer, int(radius));
  cairo_save(c.cr());
  cairo_set_source_surface(c.cr(), layer, dx, dy);
  cairo_paint(c.cr());
  cairo_restore(c.cr());
  cairo_surface_destroy(layer);
}

// Fills the current path with a colour computed per pixel and keeps the path for an outline. The
// bounds are compared with the canvas size, so it counts on user units being pixels. An empty
// path, or one outside the canvas, returns without calling texel.
void FillWithTexture(Canvas& c, const std::function<Rgb(double x, double y)>& texel) {
  cairo_t* cr = c.cr();
  double x0, y0, x1, y1;
  cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  int ix = std::max(0, int(std::floor(x0))), iy = std::max(0, int(std::floor(y0)));
  int iw = std::min(c.width(), int(std::ceil(x1))) - ix, ih = std::min(c.height(), int(std::ceil(y1))) - iy;
  if (iw <= 0 || ih <= 0) return;
  cairo_surface_t* tex = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
  unsigned char* data = cairo_image_surface_get_data(tex);
  int stride = cairo_image_surface_get_stride(tex);
  for (int y = 0; y < ih; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < iw; ++x) {
      // The callback gets the pixel's centre in canvas coordinates, so two shapes filled with the
      // same function continue one pattern.
      Rgb t = texel(ix + x + 0.5, iy + y + 0.5);
      auto q = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
      // The texture is opaque; the alpha of the returned colour is ignored.
      row[x] = 0xFF000000u | (q(t.r) << 16) | (q(t.g) << 8) | q(t.b);
    }
  }
  cairo_surface_mark_dirty(tex);
  cairo_save(cr);
  cairo_set_source_surface(cr, tex, ix, iy);
  cairo_fill_preserve(cr);
  cairo_restore(cr);
  cairo_surface_destroy(tex);
}

void FillWood(Canvas& c, Rgb light, Rgb dark, double grainScale, uint32_t seed, bool vertical) {
  FillWithTexture(c, [&](double x, double y) {
    // From here on u runs along the grain and v across it.
    double u = vertical ? y : x, v = vertical ? x : y;
    double warp = Fbm(u * 0.004, v * 0.02, seed, 3) * 3.2;
    // A light and a dark ring together take 2 * grainScale units across the grain before the warp
    // bends them, so grainScale must not be zero.
    double ring = std::sin((v / grainScale + warp) * M_PI);
    double t = 0.5 + 0.5 * ring;
    t = std::pow(t, 1.6);
    double streak = Fbm(u * 0.01, v * 0.45, seed + 31, 3);
    // The streak adds at most 0.175 either way, which puts k between 0.075 and 0.975.
    double k = std::clamp(0.25 + 0.55 * t + 0.35 * (streak - 0.5), 0.0, 1.0);
    Rgb col = Mix(dark, light, k);
    double knot = Fbm(u * 0.02, v * 0.02, seed + 77, 2);
    return Shade(col, 0.92 + 0.16 * knot);
  });
}

void FillParchment(Canvas& c, Rgb base, uint32_t seed) {
  double x0, y0, x1, y1;
  cairo_fill_extents(c.cr(), &x0, &y0, &x1, &y1);
  double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
  FillWithTexture(c, [&](double x, double y) {
    double blot = Fbm(x / 140.0, y / 140.0, seed, 4);
    double fibre = Fbm(x / 6.0, y / 40.0, seed + 5, 2);
    double ex = (x - cx) / hw, ey = (y - cy) / hh;
    // The sixth power keeps the darkening close to the border: halfway out it is about 0.016, at
    // nine tenths about 0.53.
    double edge = std::clamp(std::pow(std::max(std::abs(ex), std::abs(ey)), 6.0), 0.0, 1.0);
    double f = 0.9 + 0.16 * blot + 0.05 * (fibre - 0.5) - 0.22 * edge;
    Rgb col = Shade(base, f);
    col.b *= 0.97 - 0.05 * edge;
    return col;
  });
}

// The two points set the direction and length of the gradient, so callers pass corners of the
// piece being filled. The path survives for an outline.
void FillBrass(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgb(p, 0.0, 0.98, 0.88, 0.55);
  cairo_pattern_add_color_stop_rgb(p, 0.35, 0.80, 0.58, 0.22);
  cairo_pattern_add_color_stop_rgb(p, 0.55, 0.62, 0.40, 0.14);
  cairo_pattern_add_color_stop_rgb(p, 0.8, 0.86, 0.66, 0.30);
  cairo_pattern_add_color_stop_rgb(p, 1.0, 0.50, 0.31, 0.11);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

void SetGradient(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  for (const Stop& s : stops) cairo_pattern_add_color_stop_rgba(p, s.at, s.color.r, s.color.g, s.color.b, s.color.a);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

// The leaf lies along x from the origin to (len, 0), so callers move and turn the context first.
// Any path pending on the context is lost.
void Leaf(cairo_t* cr, double len, Rgb light, Rgb dark) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, len * 0.38, -len * 0.44, len * 0.8, -len * 0.3, len, 0);
  cairo_curve_to(cr, len * 0.8, len * 0.3, len * 0.38, len * 0.44, 0, 0);
  SetGradient(cr, 0, -len * 0.4, 0, len * 0.4, {{0, light}, {1, dark}});
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline, 0.9);
  cairo_set_line_width(cr, std::max(1.0, len * 0.07));
  cairo_stroke(cr);
  cairo_move_to(cr, 1, 0);
  cairo_line_to(cr, len * 0.82, 0);
  cairo_set_source_rgba(cr, 0.9, 1, 0.7, 0.5);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void Rivet(cairo_t* cr, double x, double y, double r) {
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, x + r * 0.25, y + r * 0.35, r * 1.05, 0, 2 * M_PI);
  SetColor(cr, kOutline, 0.45);
  cairo_fill(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.97, 0.8);
  cairo_pattern_add_color_stop_rgb(p, 0.45, 0.86, 0.66, 0.3);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.28, 0.1);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, kOutline, 0.8);
  cairo_set_line_width(cr, std::max(1.0, r * 0.18));
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Lights the upper left inner edges and shades the lower right ones, then hands the caller's path
// back.
void Bevel(cairo_t* cr, double width, double light, double shade) {
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  // The clip cuts off what falls outside the shape. With the shift of 0.6 width, the light line is
  // 1.6 widths thick inside a top edge and 0.4 inside a bottom edge; the dark line is the reverse.
  cairo_set_line_width(cr, width * 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_save(cr);
  cairo_translate(cr, width * 0.6, width * 0.6);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_set_source_rgba(cr, 1, 0.96, 0.85, light);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, -width * 0.6, -width * 0.6);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  SetColor(cr, kOutline, shade);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_restore(cr);
  // The strokes used up the path, and a restore does not bring a path back, so it is rebuilt from
  // the copy.
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
}

// ---------------------------------------------------------------- text

namespace {
std::string g_fontFolder = ".";
FT_Library g_ft = nullptr;
std::map<std::string, cairo_font_face_t*> g_faces;

cairo_font_face_t* Face(const std::string& file) {
  // Faces are looked up by file name alone, so SetFontFolder has no effect on one that is already
  // loaded.
  auto it = g_faces.find(file);
  if (it != g_faces.end()) return it->second;
  if (!g_ft && FT_Init_FreeType(&g_ft)) throw std::runtime_error("FreeType did not start");
  FT_Face face;
  std::string path = g_fontFolder + "/" + file;
  if (FT_New_Face(g_ft, path.c_str(), 0, &face)) throw std::runtime_error("cannot read font " + path);
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
  g_faces[file] = cf;
  return cf;
}

void TextPath(cairo_t* cr, const std::string& text, const TextStyle& st, double cx, double baseline) {
  cairo_set_font_face(cr, Face(st.font));
  cairo_set_font_size(cr, st.size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // Centres by the advance width, the same measure that TextWidth returns.
  cairo_move_to(cr, cx - ext.x_advance / 2, baseline);
  cairo_text_path(cr, text.c_str());
}
}  // namespace

void SetFontFolder(const std::string& folder) { g_fontFolder = folder; }

// Measures on a throwaway one-pixel surface, since cairo needs a context for it. The outline and
// the shadow are not counted.
double TextWidth(const std::string& text, const TextStyle& st) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(s);
  cairo_set_font_face(cr, Face(st.font));
  cairo_set_font_size(cr, st.size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return ext.x_advance;
}

void DrawTitle(Canvas& c, const std::string& text, double cx, double baseline, const TextStyle& st) {
  cairo_t* cr = c.cr();
  if (st.shadow > 0)
    SoftShadow(
        c,
        [&](cairo_t* lc) {
          TextPath(lc, text, st, cx, baseline);
          if (st.outline > 0) {
            // Half of this stroke falls inside the letters and is covered by the fill, so the
            // width is doubled to show the full outline outside.
            cairo_set_line_width(lc, st.outline * 2);
            cairo_set_line_join(lc, CAIRO_LINE_JOIN_ROUND);
            cairo_set_source_rgba(lc, 0, 0, 0, 1);
            cairo_stroke_preserve(lc);
          }
        },
        st.size * 0.05, st.size * 0.08, st.size * 0.12, kOutline, st.shadow);
  cairo_save(cr);
  cairo_new_path(cr);
  TextPath(cr, text, st, cx, baseline);
  if (st.outline > 0) {
    cairo_set_line_width(cr, st.outline * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, st.outlineColor);
    cairo_stroke_preserve(cr);
  }
  cairo_pattern_t* p = cairo_pattern_create_linear(0, baseline - st.size * 0.75, 0, baseline + st.size * 0.05);
  cairo_pattern_add_color_stop_rgb(p, 0, st.top.r, st.top.g, st.top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, st.bottom.r, st.bottom.g, st.bottom.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  // A thin rim of light along the upper edges of the letters.
  cairo_clip(cr);
  cairo_new_path(cr);
  TextPath(cr, text, st, cx + st.size * 0.02, baseline + st.size * 0.035);
  cairo_set_line_width(cr, std::max(1.0, st.size * 0.035));
  cairo_set_source_rgba(cr, 1, 1, 0.92, 0.35);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
}

}  // namespace paint
