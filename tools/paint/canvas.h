// The drawing surface of the picture generator: a Cairo image with the shared materials
// (wood, parchment, brass), soft shadows and glows, text in the game's fonts, and the
// writers that keep pure black out of every picture the game colour-keys.
#pragma once

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "common/description.h"

namespace paint {

using art::Rgb;

Rgb Mix(Rgb a, Rgb b, double t);
Rgb Shade(Rgb c, double factor);  // < 1 darker, > 1 lighter

// The warm dark outline of every shape: deep brown, never black.
extern const Rgb kOutline;

// Smooth value noise in about 0..1, and its sum over octaves.
double Noise2(double x, double y, uint32_t seed);
double Fbm(double x, double y, uint32_t seed, int octaves = 4);

class Canvas {
 public:
  Canvas(int w, int h);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return w_; }
  int height() const { return h_; }

  // Pixel access on the premultiplied ARGB data (flushes and marks dirty around it).
  void ForEachPixel(const std::function<void(int x, int y, double& r, double& g, double& b, double& a)>& fn);

  // Paper grain: a faint per-pixel variation of brightness on the opaque parts.
  void Grain(double amount, uint32_t seed);

  // Writes PNG or JPEG by the file's extension; returns false on failure.
  bool Save(const std::string& path) const;

 private:
  int w_, h_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Paths.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void SetColor(cairo_t* cr, Rgb c, double alpha = 1);
// An ellipse round (cx, cy) as a closed sub-path of its own.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// The current path stroked `width` wide in the outline colour at `alpha`.
void StrokeOutline(cairo_t* cr, double width, double alpha = 1);
// The figures' ink line (gnomes, advisors): the outline's stroke with round joins and the
// given ends.
void InkOutline(cairo_t* cr, double width, cairo_line_cap_t ends);

// A soft shadow (or glow) of whatever `shape` draws: the shape is filled into a scratch
// layer, blurred by `radius` and laid under the current drawing with the colour.
void SoftShadow(Canvas& c, const std::function<void(cairo_t*)>& shape, double dx, double dy,
                double radius, Rgb color, double alpha);
void BlurSurface(cairo_surface_t* s, int radius);

// A texture made pixel by pixel over the current path's extents, used as its fill
// (the path is kept).
void FillWithTexture(Canvas& c, const std::function<Rgb(double x, double y)>& texel);

// Materials, painted into the current path (the path is kept for a stroke afterwards).
void FillWood(Canvas& c, Rgb light, Rgb dark, double grainScale, uint32_t seed, bool vertical = false);
void FillParchment(Canvas& c, Rgb base, uint32_t seed);
void FillBrass(cairo_t* cr, double x0, double y0, double x1, double y1);
// A linear gradient from (x0, y0) to (x1, y1) as the current source.
struct Stop {
  double at;
  Rgb color;
};
void SetGradient(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
// A leaf of length `len` from the origin along +x, in the current transform: outlined,
// shaded, with a light midrib.
void Leaf(cairo_t* cr, double len, Rgb light, Rgb dark);
// A domed brass rivet.
void Rivet(cairo_t* cr, double x, double y, double r);
// Light on the top-left edge and shade on the bottom-right, inside the current path.
void Bevel(cairo_t* cr, double width, double light, double shade);

// Text in one of the game's fonts (by file, from the fonts folder given on the command line).
void SetFontFolder(const std::string& folder);
struct TextStyle {
  std::string font = "font1.ttf";
  double size = 36;
  Rgb top{1, 0.93, 0.7}, bottom{0.93, 0.62, 0.2};  // vertical gradient of the fill
  double outline = 4;                                // width of the brown outline
  Rgb outlineColor = kOutline;
  double shadow = 0.45;                              // alpha of the soft drop shadow
};
// Width of the text as it would be drawn.
double TextWidth(const std::string& text, const TextStyle& style);
// Draws text centred on x with its baseline at y.
void DrawTitle(Canvas& c, const std::string& text, double cx, double baseline, const TextStyle& style);

}  // namespace paint
