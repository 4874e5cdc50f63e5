// Small pictures: the game's pointer, the window icon, and the resource panels' icons
// and counter plate.
#include <cmath>
#include <functional>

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

// A resource icon: the resource's own token on a round brass badge, so the four read by
// shape as the chips do (`kind`: wood a log slice, food an apple, gold a coin, rock a
// stone).
void PaintResIcon(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height();
  const double r = std::min(W, H) / 2 - 3, cx = W / 2, cy = H / 2;
  const std::string kind = g.str("kind", "wood");
  auto badge = [&](cairo_t* k) { cairo_arc(k, cx, cy, r, 0, 2 * M_PI); };
  SoftShadow(c, badge, 1, 2, 2.5, kOutline, 0.55);
  cairo_new_path(cr);
  badge(cr);
  FillBrass(cr, cx - r, cy - r, cx + r, cy + r);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
  SetGradient(cr, 0, cy - r, 0, cy + r, {{0, {0.25, 0.14, 0.07}}, {1, {0.45, 0.27, 0.13}}});
  cairo_fill(cr);
  const double t = r * 0.62;  // the token's radius
  cairo_set_line_width(cr, 1.5);
  // A rounded token lit from its upper left (the light at (lx, ly) of its radius), outlined.
  auto Token = [&](const std::function<void(cairo_t*)>& shape, double lx, double ly, Rgb light, Rgb mid, Rgb dark) {
    cairo_new_path(cr);
    shape(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx + t * lx, cy + t * ly, t * 0.1, cx, cy, t * 1.1);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, kOutline);
    cairo_stroke(cr);
  };
  if (kind == "wood") {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, t, 0, 2 * M_PI);
    SetColor(cr, Rgb{0.55, 0.33, 0.16});
    cairo_fill_preserve(cr);
    SetColor(cr, kOutline);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, t * 0.84, 0, 2 * M_PI);
    SetGradient(cr, cx - t, cy - t, cx + t, cy + t, {{0, {0.95, 0.8, 0.55}}, {1, {0.78, 0.56, 0.32}}});
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.55, 0.33, 0.16, 0.8);
    cairo_set_line_width(cr, 1.1);
    for (double f : {0.62, 0.4, 0.18}) {
      cairo_new_path(cr);
      cairo_arc(cr, cx + t * 0.05, cy + t * 0.04, t * f, 0, 2 * M_PI);
      cairo_stroke(cr);
    }
  } else if (kind == "food") {
    auto apple = [&](cairo_t* k) {
      cairo_move_to(k, cx, cy - t * 0.62);
      cairo_curve_to(k, cx + t * 0.9, cy - t * 1.05, cx + t * 1.25, cy + t * 0.2, cx + t * 0.35, cy + t * 0.95);
      cairo_curve_to(k, cx + t * 0.15, cy + t * 1.05, cx - t * 0.15, cy + t * 1.05, cx - t * 0.35, cy + t * 0.95);
      cairo_curve_to(k, cx - t * 1.25, cy + t * 0.2, cx - t * 0.9, cy - t * 1.05, cx, cy - t * 0.62);
      cairo_close_path(k);
    };
    Token(apple, -0.35, -0.25, Rgb{1, 0.62, 0.5}, Rgb{0.86, 0.16, 0.12}, Rgb{0.5, 0.06, 0.05});
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - t * 0.55);
    cairo_curve_to(cr, cx + t * 0.05, cy - t * 0.8, cx + t * 0.1, cy - t * 0.95, cx + t * 0.2, cy - t * 1.05);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Rgb{0.4, 0.24, 0.1});
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + t * 0.12, cy - t * 0.82);
    cairo_rotate(cr, -0.5);
    Leaf(cr, t * 0.7, Rgb{0.55, 0.82, 0.3}, Rgb{0.22, 0.45, 0.12});
    cairo_restore(cr);
  } else if (kind == "gold") {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, t, 0, 2 * M_PI);
    SetGradient(cr, cx - t, cy - t, cx + t, cy + t, {{0, {1, 0.93, 0.55}}, {0.5, {0.95, 0.72, 0.2}}, {1, {0.62, 0.4, 0.08}}});
    cairo_fill_preserve(cr);
    SetColor(cr, kOutline);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, t * 0.72, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.6, 0.38, 0.08, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The hole through the middle, and a glint.
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - t * 0.17, cy - t * 0.17, t * 0.34, t * 0.34);
    SetColor(cr, Rgb{0.3, 0.17, 0.08});
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx - t * 0.4, cy - t * 0.42, t * 0.14, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.75);
    cairo_fill(cr);
  } else {
    auto stone = [&](cairo_t* k) {
      cairo_move_to(k, cx - t * 0.95, cy + t * 0.2);
      cairo_curve_to(k, cx - t * 1.0, cy - t * 0.5, cx - t * 0.3, cy - t * 0.9, cx + t * 0.25, cy - t * 0.8);
      cairo_curve_to(k, cx + t * 0.9, cy - t * 0.7, cx + t * 1.05, cy + t * 0.05, cx + t * 0.85, cy + t * 0.5);
      cairo_curve_to(k, cx + t * 0.6, cy + t * 0.95, cx - t * 0.6, cy + t * 0.95, cx - t * 0.95, cy + t * 0.2);
      cairo_close_path(k);
    };
    Token(stone, -0.3, -0.35, Rgb{0.86, 0.86, 0.84}, Rgb{0.58, 0.58, 0.6}, Rgb{0.32, 0.32, 0.36});
    cairo_new_path(cr);
    cairo_move_to(cr, cx - t * 0.2, cy - t * 0.3);
    cairo_line_to(cr, cx + t * 0.15, cy + t * 0.05);
    cairo_line_to(cr, cx + t * 0.1, cy + t * 0.4);
    cairo_set_source_rgba(cr, 0.25, 0.24, 0.27, 0.6);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
  }
}

// The counter plate: a carved plank with a dark window where the golden number stands,
// brass rivets at its ends. The window takes the plank's height below the icon that sits
// on its top edge, so a number of a good size stands in it with room above and below;
// res_panel.cpp centres the number on it (kCounterWindow there).
void PaintResCounter(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height();
  auto plank = [&](cairo_t* k) { RoundedRect(k, 3, 3, W - 6, H - 7, 9); };
  SoftShadow(c, plank, 1, 2, 2.5, kOutline, 0.55);
  cairo_new_path(cr);
  plank(cr);
  FillWood(c, Rgb{0.72, 0.48, 0.26}, Rgb{0.45, 0.27, 0.13}, 1.0, SeedOf(g));
  Bevel(cr, 2.5, 0.35, 0.35);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  const double top = 14, bottom = H - 11, side = 15;
  cairo_new_path(cr);
  RoundedRect(cr, side, top, W - 2 * side, bottom - top, 7);
  SetGradient(cr, 0, top, 0, bottom, {{0, {0.17, 0.09, 0.05}}, {1, {0.3, 0.17, 0.09}}});
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.95, 0.78, 0.45, 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  Rivet(cr, 9, (top + bottom) / 2, 2.6);
  Rivet(cr, W - 9, (top + bottom) / 2, 2.6);
}

// A badge a number stands on: a brass-rimmed dark disc (radius `radius`, centre `cx`, `cy`,
// by default the picture's middle), or with `dot` = 1 a small brass stud.
void PaintBadge(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height();
  const double cx = g.num("cx", W / 2), cy = g.num("cy", H / 2);
  const double r = g.num("radius", std::min(W, H) / 2 - 3);
  auto disc = [&](cairo_t* k) { cairo_arc(k, cx, cy, r, 0, 2 * M_PI); };
  SoftShadow(c, disc, 1, 2, 2.5, kOutline, 0.55);
  cairo_new_path(cr);
  disc(cr);
  FillBrass(cr, cx - r, cy - r, cx + r, cy + r);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  if (g.num("dot", 0) != 0) return;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
  SetGradient(cr, 0, cy - r, 0, cy + r, {{0, {0.17, 0.09, 0.05}}, {1, {0.33, 0.19, 0.1}}});
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.95, 0.78, 0.45, 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

}  // namespace

void RegisterSmallPainters() {
  Register("badge", PaintBadge);
  Register("cursor", PaintCursor);
  Register("icon", PaintIcon);
  Register("resicon", PaintResIcon);
  Register("rescounter", PaintResCounter);
}

}  // namespace paint
