// Small pictures: the game's pointer and the window icon.
#include <cmath>

#include "paint/painters.h"

namespace paint {

namespace {

// Pointer: a brass-tipped arrow whose tip sits at the picture's pixel (2, 2), the hot spot.
void PaintCursor(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  double s = g.num("scale", 1);
  auto arrow = [&](cairo_t* k) {
    // The points are offsets from (2, 2) times the scale, so the tip, and with it the hot spot,
    // stays put at every scale. At 1 the arrow reaches to x = 21 and y = 29, at 2 to 40 and 56, so
    // the canvas has to grow with it.
    cairo_move_to(k, 2, 2);
    cairo_line_to(k, 2 + 0 * s, 2 + 24 * s);
    cairo_line_to(k, 2 + 6.5 * s, 2 + 18.5 * s);
    cairo_line_to(k, 2 + 10.5 * s, 2 + 27 * s);
    cairo_line_to(k, 2 + 15 * s, 2 + 25 * s);
    cairo_line_to(k, 2 + 11 * s, 2 + 16.5 * s);
    cairo_line_to(k, 2 + 19 * s, 2 + 16.5 * s);
    cairo_close_path(k);
  };
  SoftShadow(c, arrow, 1.5, 2.5, 2, kOutline, 0.6);
  cairo_new_path(cr);
  arrow(cr);
  SetGradient(cr, 2, 2, 2 + 14 * s, 2 + 24 * s, {{0, {1.0, 0.95, 0.74}}, {0.45, {0.93, 0.72, 0.34}}, {1, {0.66, 0.42, 0.16}}});
  cairo_fill_preserve(cr);
  // A mitred corner at the sharp tip would stick out about 2.2 pixels; a round one reaches 0.9,
  // half the line width.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 4, 6);
  cairo_line_to(cr, 4, 2 + 19 * s);
  cairo_set_source_rgba(cr, 1, 1, 0.9, 0.6);
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
}

// Icon: a round brass badge holding a green leaf-cut gem, the valley coming back to life.
void PaintIcon(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  // The margin of two pixels leaves room for the outline's outer half: a 64 x 64 icon gives r = 30
  // and a line of 1.8, with 0.9 of it outside r.
  double W = c.width(), H = c.height(), r = std::min(W, H) / 2 - 2;
  double cx = W / 2, cy = H / 2;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  FillBrass(cr, 0, 0, W, H);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, std::max(1.5, r * 0.06));
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
  // The gradient spans the whole badge, not just this disc of 0.8 r, and goes from dark at the top
  // to lighter below, so the middle looks hollowed out.
  SetGradient(cr, 0, cy - r, 0, cy + r, {{0, {0.22, 0.12, 0.06}}, {1, {0.42, 0.25, 0.12}}});
  cairo_fill(cr);
  Rgb gem = ColorOf(g, "gem", Rgb{0.42, 0.78, 0.3});
  auto leaf = [&](cairo_t* k) {
    cairo_move_to(k, cx, cy - r * 0.62);
    cairo_curve_to(k, cx + r * 0.62, cy - r * 0.3, cx + r * 0.5, cy + r * 0.35, cx, cy + r * 0.62);
    cairo_curve_to(k, cx - r * 0.5, cy + r * 0.35, cx - r * 0.62, cy - r * 0.3, cx, cy - r * 0.62);
    cairo_close_path(k);
  };
  SoftShadow(c, leaf, 0, 0, r * 0.15, gem, 0.8);
  cairo_new_path(cr);
  leaf(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.2, cy - r * 0.3, r * 0.05, cx, cy, r * 0.7);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.9, 1, 0.75);
  cairo_pattern_add_color_stop_rgb(p, 0.45, gem.r, gem.g, gem.b);
  cairo_pattern_add_color_stop_rgb(p, 1, gem.r * 0.45, gem.g * 0.5, gem.b * 0.4);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, std::max(1.2, r * 0.05));
  cairo_stroke(cr);
  // Facets: the midrib and two cuts, catching the light.
  cairo_move_to(cr, cx, cy - r * 0.55);
  // The three lines share one path and one stroke, so where they meet the translucent colour is
  // laid on once and makes no brighter spot.
  cairo_line_to(cr, cx, cy + r * 0.55);
  cairo_move_to(cr, cx, cy - r * 0.05);
  cairo_line_to(cr, cx + r * 0.36, cy - r * 0.28);
  cairo_move_to(cr, cx, cy + r * 0.2);
  cairo_line_to(cr, cx - r * 0.34, cy - r * 0.02);
  cairo_set_source_rgba(cr, 1, 1, 0.85, 0.65);
  cairo_set_line_width(cr, std::max(1.0, r * 0.04));
  cairo_stroke(cr);
}

}  // namespace

// The names are the ones picture descriptions use to choose these painters, so they must stay in
// step.
void RegisterSmallPainters() {
  Register("cursor", PaintCursor);
  Register("icon", PaintIcon);
}

}  // namespace paint
