// The board: the chips (resource kinds, gems, the dynamite and the bomb in their three
// upgrade looks, the treasures the levels bring down) and the cells (plain and layered
// slabs, the hover light, the chest and the chains).
//
// Every chip kind reads by its outline alone, so a player who cannot tell the colours
// apart still tells the kinds apart: a lying log, an apple with its leaf, a coin with a
// square hole, a lumpy stone, and gems cut as a rhombus, a hexagon, a triangle and a drop.
#include <algorithm>
#include <cmath>
#include <functional>

#include "paint/painters.h"

namespace paint {

namespace {

using Shape = std::function<void(cairo_t*)>;

// A body filled with a light from the upper left, outlined in the warm dark brown.
void Body(Canvas& c, const Shape& shape, Rgb base, double outline = 1.6) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  // Drops any path still pending, so that nothing but the given shape gets filled and outlined.
  cairo_new_path(cr);
  shape(cr);
  // The light is laid out on the canvas, not on the shape: on a 64 by 64 canvas it runs from a
  // circle of radius 2.56 at (23, 19.2) to one of radius 39.7 at the centre. Several bodies on one
  // chip, such as the sticks in Dynamite, therefore share one light. Past the outer circle the
  // last stop's colour carries on.
  cairo_pattern_t* p = cairo_pattern_create_radial(W * 0.36, H * 0.3, W * 0.04, W * 0.5, H * 0.5, W * 0.62);
  Rgb light = Mix(base, Rgb{1, 1, 0.92}, 0.55), dark = Shade(base, 0.5);
  cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(p, 0.5, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  // The context keeps its own reference to the pattern, so this one can go as soon as the fill is
  // done.
  cairo_pattern_destroy(p);
  // Nothing here is saved and restored: the round join, the outline colour and the line width stay
  // set for the caller, and so does any state the shape callback changes.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, outline);
  // The stroke uses up the path, so callers come back to an empty one.
  cairo_stroke(cr);
}

// Adds a closed regular n-gon to the current path without painting it. The first corner lies at
// turnDegrees, measured from the right and going clockwise on screen because y grows downward: n =
// 3 with -90 gives corners at -90, 30 and 150 degrees, a triangle standing on its base.
void Polygon(cairo_t* cr, double cx, double cy, double r, int n, double turnDegrees) {
  for (int i = 0; i < n; ++i) {
    double a = (turnDegrees + 360.0 * i / n) * M_PI / 180;
    // Starting with a move keeps an earlier point of the path from being joined to the first
    // corner.
    if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// Light catching the gem's facets: lines from the centre to the corners.
void Facets(cairo_t* cr, double cx, double cy, double r, int n, double turnDegrees, double inner) {
  cairo_new_path(cr);
  // The inner polygon sits 5 percent of r above the gem's centre; the spokes below start with the
  // same shift, so they meet its corners.
  Polygon(cr, cx, cy - r * 0.05, r * inner, n, turnDegrees);
  for (int i = 0; i < n; ++i) {
    double a = (turnDegrees + 360.0 * i / n) * M_PI / 180;
    cairo_move_to(cr, cx + r * inner * std::cos(a), cy - r * 0.05 + r * inner * std::sin(a));
    cairo_line_to(cr, cx + r * 0.92 * std::cos(a), cy + r * 0.92 * std::sin(a));
  }
  cairo_set_source_rgba(cr, 1, 1, 0.95, 0.45);
  cairo_set_line_width(cr, 1.0);
  // Polygon and spokes go down in one stroke, so the translucent white is not laid twice where
  // they meet.
  cairo_stroke(cr);
}

// Strokes a cross with arms of length r and fills a dot of 0.35 r at its middle. It begins with a
// fresh path and leaves an empty one. The callers pass a radius of 3 or 3.5 whatever the canvas
// size.
void Sparkle(cairo_t* cr, double x, double y, double r) {
  cairo_new_path(cr);
  cairo_move_to(cr, x - r, y);
  cairo_line_to(cr, x + r, y);
  cairo_move_to(cr, x, y - r);
  cairo_line_to(cr, x, y + r);
  cairo_set_source_rgba(cr, 1, 1, 0.95, 0.9);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r * 0.35, 0, 2 * M_PI);
  // Still paints in the colour set for the cross, since a stroke leaves the source as it is.
  cairo_fill(cr);
}

// ---- the resource chips ----

// A log lying on its side: bark along it and its cut end with the growth rings.
void Log(Canvas& c, Rgb base) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  // The bark stops at x1, which is also the centre of the cut end. With a half-width of 1.05 *
  // 0.15 W that oval reaches 0.8775 W and hides the bark's straight right edge.
  double x0 = W * 0.12, x1 = W * 0.72, cy = H * 0.52, rh = H * 0.26, ew = W * 0.15;
  auto bark = [&](cairo_t* k) {
    cairo_move_to(k, x1, cy - rh);
    cairo_line_to(k, x0, cy - rh);
    cairo_curve_to(k, x0 - ew, cy - rh, x0 - ew, cy + rh, x0, cy + rh);
    cairo_line_to(k, x1, cy + rh);
    cairo_close_path(k);
  };
  Body(c, bark, Shade(base, 0.75));
  // Bark grooves.
  for (int i = 0; i < 4; ++i) {
    // The grooves sit at -0.6, -0.2, 0.2 and 0.6 of rh from the middle line. They can start
    // without a new path because Body left none, and they are stroked together after the loop.
    double y = cy - rh * 0.6 + i * rh * 0.4;
    cairo_move_to(cr, x0 + 3, y);
    cairo_curve_to(cr, x0 + 12, y - 2, x1 - 14, y + 2, x1 - 3, y);
  }
  SetColor(cr, Shade(base, 0.4), 0.8);
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  // The cut end.
  auto end = [&](cairo_t* k) {
    // The scale turns a unit circle into an oval and is undone before Body strokes it. The path is
    // fixed by then, while a pen still under the scale would draw the outline thicker along one
    // axis.
    cairo_save(k);
    cairo_translate(k, x1, cy);
    cairo_scale(k, ew * 1.05, rh);
    cairo_arc(k, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(k);
  };
  Body(c, end, Mix(base, Rgb{1, 0.86, 0.6}, 0.55));
  for (double f : {0.72, 0.45, 0.2}) {
    cairo_save(cr);
    cairo_translate(cr, x1, cy);
    cairo_scale(cr, ew * 1.05 * f, rh * f);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColor(cr, Shade(base, 0.55), 0.8);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
  }
  // A sprouting twig: the valley coming back to life.
  cairo_save(cr);
  // Leaf grows from the origin along x. Turned by -1.2 radians, about 69 degrees, it points up and
  // a little to the right; the extra pixel sinks its foot into the bark.
  cairo_translate(cr, W * 0.36, cy - rh + 1);
  cairo_rotate(cr, -1.2);
  Leaf(cr, W * 0.22, Rgb{0.62, 0.85, 0.35}, Rgb{0.25, 0.5, 0.15});
  cairo_restore(cr);
}

// An apple: round with a dimple, a stem and one leaf.
void Apple(Canvas& c, Rgb base) {
  cairo_t* cr = c.cr();
  // The radius follows the width and the centre's height follows H, so the proportions count on a
  // roughly square canvas.
  double W = c.width(), H = c.height(), cx = W / 2, cy = H * 0.56, r = W * 0.36;
  auto apple = [&](cairo_t* k) {
    // The outline starts in the dimple, 0.72 r above the centre, and runs clockwise. The left half
    // repeats the right one with the x offsets negated, so a number changed on one side has to
    // change on the other.
    cairo_move_to(k, cx, cy - r * 0.72);
    cairo_curve_to(k, cx + r * 0.5, cy - r * 1.15, cx + r * 1.15, cy - r * 0.75, cx + r * 1.02, cy + r * 0.05);
    cairo_curve_to(k, cx + r * 0.95, cy + r * 0.75, cx + r * 0.5, cy + r * 1.0, cx + r * 0.2, cy + r * 0.92);
    cairo_curve_to(k, cx + r * 0.08, cy + r * 0.88, cx - r * 0.08, cy + r * 0.88, cx - r * 0.2, cy + r * 0.92);
    cairo_curve_to(k, cx - r * 0.5, cy + r * 1.0, cx - r * 0.95, cy + r * 0.75, cx - r * 1.02, cy + r * 0.05);
    cairo_curve_to(k, cx - r * 1.15, cy - r * 0.75, cx - r * 0.5, cy - r * 1.15, cx, cy - r * 0.72);
    cairo_close_path(k);
  };
  Body(c, apple, base);
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy - r * 0.7);
  // The stem starts at 0.7 r, slightly inside the dimple at 0.72 r, so no gap shows between it and
  // the skin.
  cairo_curve_to(cr, cx - 1, cy - r * 1.0, cx + 1, cy - r * 1.2, cx + 3, cy - r * 1.35);
  SetColor(cr, Rgb{0.38, 0.22, 0.1});
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, cx + 2, cy - r * 1.05);
  cairo_rotate(cr, -0.35);
  Leaf(cr, W * 0.28, Rgb{0.55, 0.85, 0.3}, Rgb{0.2, 0.48, 0.12});
  cairo_restore(cr);
  // The shine on the skin.
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, cx - r * 0.45, cy - r * 0.25);
  cairo_scale(cr, r * 0.18, r * 0.3);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 0.95, 0.55);
  cairo_fill(cr);
}

// A coin with a raised rim and a square hole.
void Coin(Canvas& c, Rgb base) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height(), cx = W / 2, cy = H / 2, r = W * 0.4, hole = r * 0.3;
  auto disc = [&](cairo_t* k) {
    cairo_arc(k, cx, cy, r, 0, 2 * M_PI);
    cairo_new_sub_path(k);
    cairo_rectangle(k, cx - hole, cy - hole, 2 * hole, 2 * hole);
    // The circle and the square run in the same direction, so the default winding rule would count
    // the hole as inside and fill it. Under even-odd a point in the hole is inside two outlines
    // and stays empty. The rule is set in the callback because Body fills right after calling it.
    cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
  };
  Body(c, disc, base);
  // Body leaves the even-odd rule in force, so the default has to be put back by hand.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
  SetColor(cr, Shade(base, 0.6), 0.9);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, cx - hole - 2.5, cy - hole - 2.5, 2 * hole + 5, 2 * hole + 5);
  SetColor(cr, Mix(base, Rgb{1, 1, 0.85}, 0.5), 0.9);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // Four marks between the rim and the hole.
  for (int i = 0; i < 4; ++i) {
    // The marks lie on the diagonals, at 45, 135, 225 and 315 degrees. At 0.58 r they fall between
    // the hole's corners, at about 0.42 r, and the inner ring at 0.78 r.
    double a = M_PI / 4 + i * M_PI / 2;
    cairo_new_path(cr);
    cairo_arc(cr, cx + r * 0.58 * std::cos(a), cy + r * 0.58 * std::sin(a), 1.4, 0, 2 * M_PI);
    SetColor(cr, Shade(base, 0.55));
    cairo_fill(cr);
  }
  Sparkle(cr, cx - r * 0.5, cy - r * 0.55, 3.5);
}

// A lumpy grey stone with a crack.
void Stone(Canvas& c, Rgb base) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  auto stone = [&](cairo_t* k) {
    // The last curve ends on this same point, so closing the path adds no straight edge; the two
    // have to move together.
    cairo_move_to(k, W * 0.2, H * 0.42);
    cairo_curve_to(k, W * 0.22, H * 0.22, W * 0.45, H * 0.12, W * 0.62, H * 0.2);
    cairo_curve_to(k, W * 0.8, H * 0.26, W * 0.92, H * 0.45, W * 0.86, H * 0.64);
    cairo_curve_to(k, W * 0.8, H * 0.84, W * 0.52, H * 0.9, W * 0.32, H * 0.84);
    cairo_curve_to(k, W * 0.12, H * 0.78, W * 0.08, H * 0.58, W * 0.2, H * 0.42);
    cairo_close_path(k);
  };
  Body(c, stone, base);
  cairo_new_path(cr);
  cairo_move_to(cr, W * 0.5, H * 0.2);
  cairo_line_to(cr, W * 0.44, H * 0.38);
  cairo_line_to(cr, W * 0.54, H * 0.5);
  cairo_line_to(cr, W * 0.48, H * 0.66);
  SetColor(cr, Shade(base, 0.45), 0.9);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // Flat faces catching the light.
  cairo_new_path(cr);
  cairo_move_to(cr, W * 0.28, H * 0.4);
  cairo_curve_to(cr, W * 0.3, H * 0.3, W * 0.38, H * 0.25, W * 0.44, H * 0.24);
  cairo_set_source_rgba(cr, 1, 1, 0.95, 0.5);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // The positions scale with the canvas, while the pits keep a radius of 1.2 pixels.
  for (auto [x, y] : {std::pair{0.68, 0.62}, std::pair{0.3, 0.66}, std::pair{0.72, 0.38}}) {
    cairo_new_path(cr);
    cairo_arc(cr, W * x, H * y, 1.2, 0, 2 * M_PI);
    SetColor(cr, Shade(base, 0.55));
    cairo_fill(cr);
  }
}

// ---- the gems ----

void Gem(Canvas& c, Rgb base, const std::string& cut) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height(), cx = W / 2, cy = H / 2, r = W * 0.42;
  // PaintChip lets four cut names through, so the last branch is reached by drop alone. A name
  // added there without a branch here would be drawn as a drop.
  if (cut == "rhombus") {
    auto s = [&](cairo_t* k) {
      cairo_move_to(k, cx, cy - r);
      cairo_line_to(k, cx + r * 0.68, cy);
      cairo_line_to(k, cx, cy + r);
      cairo_line_to(k, cx - r * 0.68, cy);
      cairo_close_path(k);
    };
    Body(c, s, base);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - r * 0.55);
    cairo_line_to(cr, cx + r * 0.36, cy);
    cairo_line_to(cr, cx, cy + r * 0.55);
    cairo_line_to(cr, cx - r * 0.36, cy);
    cairo_close_path(cr);
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx, cy + r);
    cairo_set_source_rgba(cr, 1, 1, 0.95, 0.45);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
  } else if (cut == "hexagon") {
    // With no turn the first corner points right, which gives corners at the two sides and flat
    // edges at top and bottom.
    Body(c, [&](cairo_t* k) { Polygon(k, cx, cy, r * 0.95, 6, 0); }, base);
    Facets(cr, cx, cy, r * 0.95, 6, 0, 0.5);
  } else if (cut == "triangle") {
    // A triangle on its base reaches a full radius up but half a radius down. Lowering its centre
    // by 0.12 r makes it span from 0.9 r above the chip's middle to 0.63 r below it.
    double ty = cy + r * 0.12;
    Body(c, [&](cairo_t* k) { Polygon(k, cx, ty, r * 1.02, 3, -90); }, base);
    // Facets needs the same centre, radius, corner count and turn as the polygon above, or its
    // spokes miss the corners.
    Facets(cr, cx, ty, r * 1.02, 3, -90, 0.42);
  } else {  // drop
    auto s = [&](cairo_t* k) {
      cairo_move_to(k, cx, cy - r);
      cairo_curve_to(k, cx + r * 0.35, cy - r * 0.45, cx + r * 0.75, cy - r * 0.05, cx + r * 0.72, cy + r * 0.35);
      cairo_curve_to(k, cx + r * 0.7, cy + r * 0.8, cx + r * 0.35, cy + r * 0.98, cx, cy + r * 0.98);
      cairo_curve_to(k, cx - r * 0.35, cy + r * 0.98, cx - r * 0.7, cy + r * 0.8, cx - r * 0.72, cy + r * 0.35);
      cairo_curve_to(k, cx - r * 0.75, cy - r * 0.05, cx - r * 0.35, cy - r * 0.45, cx, cy - r);
      cairo_close_path(k);
    };
    Body(c, s, base);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + r * 0.4, r * 0.38, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 0.95, 0.4);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
  }
  Sparkle(cr, cx - r * 0.28, cy - r * 0.4, 3);
}

// ---- the power-up chips ----

// Dynamite: one stick, then two bound with brass, then three with a gold band and a
// brighter fuse spark.
void Dynamite(Canvas& c, Rgb base, int level) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  int sticks = level + 1;
  // A lone stick is wider, so the bundles measure 0.28, 0.4 and 0.6 of W. The upper 38 percent of
  // the height stays free for the fuse and its spark.
  double sw = sticks == 1 ? W * 0.28 : W * 0.2, sh = H * 0.54, top = H * 0.38;
  double x0 = W / 2 - sticks * sw / 2;
  for (int i = 0; i < sticks; ++i) {
    // In a bundle of three the middle stick stands 3 pixels higher. The fuse's starting height
    // further down repeats that number and has to follow it.
    double x = x0 + i * sw, lift = (sticks == 3 && i == 1) ? -3 : 0;
    auto stick = [&](cairo_t* k) { RoundedRect(k, x, top + lift, sw, sh, sw * 0.35); };
    Body(c, stick, base, 1.4);
    cairo_new_path(cr);
    cairo_rectangle(cr, x + sw * 0.2, top + lift + 3, sw * 0.18, sh - 6);
    cairo_set_source_rgba(cr, 1, 0.95, 0.85, 0.35);
    cairo_fill(cr);
  }
  // The bands cross the whole bundle, so they wait until the last stick is painted.
  if (level >= 1) {
    Rgb band = level == 2 ? Rgb{1, 0.82, 0.3} : Rgb{0.78, 0.58, 0.3};
    for (double y : {top + sh * 0.25, top + sh * 0.7}) {
      cairo_new_path(cr);
      cairo_rectangle(cr, x0 - 1, y, sticks * sw + 2, 3.5);
      SetColor(cr, band);
      cairo_fill_preserve(cr);
      SetColor(cr, kOutline);
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
    }
  }
  // The fuse curling up from the middle stick, lit at its end.
  double fx = W / 2, fy = top - (sticks == 3 ? 3 : 0);
  cairo_new_path(cr);
  cairo_move_to(cr, fx, fy);
  // The curve ends at (fx + 7, fy - 8), which is also the centre of the glow below; move one and
  // the other must follow.
  cairo_curve_to(cr, fx + 2, fy - 5, fx + 6, fy - 4, fx + 7, fy - 8);
  SetColor(cr, Rgb{0.45, 0.3, 0.15});
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  double glow = 3 + level;
  cairo_pattern_t* p = cairo_pattern_create_radial(fx + 7, fy - 8, 0, fx + 7, fy - 8, glow);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.8, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 0.75, 0.2, 0.9);
  // The glow fades to nothing exactly at the radius of the filled disc, so the spark shows no rim.
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.4, 0.1, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, fx + 7, fy - 8, glow, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Bomb: a round iron ball with a fuse cap; iron bands at level 1, gold bands and studs at 2.
void Bomb(Canvas& c, Rgb base, int level) {
  cairo_t* cr = c.cr();
  // The ball sits left of the middle and below it, leaving the upper right to the cap, the fuse
  // and the spark.
  double W = c.width(), H = c.height(), cx = W * 0.47, cy = H * 0.57, r = W * 0.34;
  Body(c, [&](cairo_t* k) { cairo_arc(k, cx, cy, r, 0, 2 * M_PI); }, base);
  if (level >= 1) {
    Rgb band = level == 2 ? Rgb{1, 0.8, 0.3} : Rgb{0.62, 0.62, 0.66};
    // This save lets the clip be lifted after the bands. If it stayed, the studs, the cap and the
    // fuse would be cut off at the ball's edge as well.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_clip(cr);
    for (double dy : {-r * 0.32, r * 0.32}) {
      cairo_new_path(cr);
      cairo_save(cr);
      cairo_translate(cr, cx, cy + dy);
      cairo_scale(cr, r * 1.1, r * 0.22);
      // From 0 to pi the arc is the lower half of a flat oval, which reads as a band bending round
      // the ball. It reaches 1.1 r to either side, and the clip trims the ends at the ball's edge.
      cairo_arc(cr, 0, 0, 1, 0, M_PI);
      cairo_restore(cr);
      SetColor(cr, band);
      cairo_set_line_width(cr, 2.6);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
    if (level == 2) {
      for (int i = 0; i < 5; ++i) {
        // The angles run from 27 to 153 degrees in steps of 31.5, so the studs follow the lower
        // edge with the third one right at the bottom.
        double a = M_PI * (0.15 + 0.175 * i);
        cairo_new_path(cr);
        cairo_arc(cr, cx + r * 0.98 * std::cos(a), cy + r * 0.98 * std::sin(a), 1.8, 0, 2 * M_PI);
        SetColor(cr, Rgb{1, 0.85, 0.4});
        cairo_fill_preserve(cr);
        SetColor(cr, kOutline);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
      }
    }
  }
  // Shine, cap and fuse.
  cairo_new_path(cr);
  cairo_arc(cr, cx - r * 0.38, cy - r * 0.4, r * 0.2, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_fill(cr);
  // This point is about 0.91 r from the ball's centre, so the cap overlaps the rim instead of
  // floating beside it.
  double capX = cx + r * 0.55, capY = cy - r * 0.72;
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, capX, capY);
  // A turn of 0.7 radians, about 40 degrees, lays the cap's long side nearly along the rim.
  cairo_rotate(cr, 0.7);
  RoundedRect(cr, -4, -3, 8, 6, 1.5);
  cairo_restore(cr);
  SetColor(cr, level == 2 ? Rgb{1, 0.8, 0.3} : Rgb{0.7, 0.55, 0.32});
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, capX + 2, capY - 2);
  cairo_curve_to(cr, capX + 5, capY - 7, capX + 9, capY - 4, capX + 9, capY - 9);
  SetColor(cr, Rgb{0.45, 0.3, 0.15});
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  double glow = 3 + level * 1.2;
  cairo_pattern_t* p = cairo_pattern_create_radial(capX + 9, capY - 9, 0, capX + 9, capY - 9, glow);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.8, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.45, 1, 0.7, 0.2, 0.9);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.35, 0.1, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, capX + 9, capY - 9, glow, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// ---- the treasures ----

void Crown(Canvas& c, Rgb base) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  auto crown = [&](cairo_t* k) {
    cairo_move_to(k, W * 0.14, H * 0.74);
    cairo_line_to(k, W * 0.1, H * 0.3);
    cairo_line_to(k, W * 0.32, H * 0.5);
    cairo_line_to(k, W * 0.5, H * 0.2);
    cairo_line_to(k, W * 0.68, H * 0.5);
    cairo_line_to(k, W * 0.9, H * 0.3);
    cairo_line_to(k, W * 0.86, H * 0.74);
    cairo_close_path(k);
  };
  Body(c, crown, base);
  // The first three jewels repeat the coordinates of the crown's tips, so moving a tip means
  // moving its jewel too.
  for (auto [x, y, col] : {std::tuple{0.1, 0.3, Rgb{0.3, 0.7, 1}}, std::tuple{0.5, 0.2, Rgb{1, 0.3, 0.35}},
                           std::tuple{0.9, 0.3, Rgb{0.3, 0.7, 1}}, std::tuple{0.5, 0.62, Rgb{0.35, 0.9, 0.45}}}) {
    cairo_new_path(cr);
    cairo_arc(cr, W * x, H * y, 2.6, 0, 2 * M_PI);
    SetColor(cr, col);
    cairo_fill_preserve(cr);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  // The band spans 0.7 H to 0.78 H and comes last, so that it covers the bottom edge of the body
  // at 0.74 H.
  cairo_rectangle(cr, W * 0.15, H * 0.7, W * 0.7, H * 0.08);
  SetColor(cr, Shade(base, 0.8));
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

// Traces bowl, stem and foot as one closed outline, so that they share a single light and no line
// cuts between them. The path runs down the right side and back up the left, where x is one minus
// its partner on the right: 0.66 pairs with 0.34, and 0.62 with 0.38.
void Chalice(Canvas& c, Rgb base) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  auto cup = [&](cairo_t* k) {
    cairo_move_to(k, W * 0.2, H * 0.14);
    cairo_line_to(k, W * 0.8, H * 0.14);
    cairo_curve_to(k, W * 0.8, H * 0.44, W * 0.66, H * 0.52, W * 0.55, H * 0.54);
    cairo_line_to(k, W * 0.55, H * 0.72);
    cairo_curve_to(k, W * 0.62, H * 0.76, W * 0.74, H * 0.8, W * 0.76, H * 0.88);
    cairo_line_to(k, W * 0.24, H * 0.88);
    cairo_curve_to(k, W * 0.26, H * 0.8, W * 0.38, H * 0.76, W * 0.45, H * 0.72);
    cairo_line_to(k, W * 0.45, H * 0.54);
    cairo_curve_to(k, W * 0.34, H * 0.52, W * 0.2, H * 0.44, W * 0.2, H * 0.14);
    cairo_close_path(k);
  };
  Body(c, cup, base);
  cairo_new_path(cr);
  cairo_arc(cr, W * 0.5, H * 0.3, 3.2, 0, 2 * M_PI);
  SetColor(cr, Rgb{0.85, 0.25, 0.55});
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  Sparkle(cr, W * 0.3, H * 0.22, 3);
}

// A relic: an old amulet, a round stone set in brass on a short loop.
void Relic(Canvas& c, Rgb base) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height(), cx = W / 2, cy = H * 0.58, r = W * 0.32;
  cairo_new_path(cr);
  // Painted before the frame, whose upper tip at about 0.21 H then covers the lower part of the
  // loop.
  cairo_arc(cr, cx, H * 0.16, W * 0.09, 0, 2 * M_PI);
  SetColor(cr, Rgb{0.8, 0.6, 0.3});
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
  auto frame = [&](cairo_t* k) {
    cairo_move_to(k, cx, cy - r * 1.15);
    cairo_line_to(k, cx + r, cy);
    cairo_line_to(k, cx, cy + r * 1.15);
    cairo_line_to(k, cx - r, cy);
    cairo_close_path(k);
  };
  Body(c, frame, Rgb{0.85, 0.64, 0.3});
  // The frame's edges pass about 0.75 r from the centre, so a stone of 0.55 r stays within them.
  // The group's colour goes to the stone alone; the brass is fixed.
  Body(c, [&](cairo_t* k) { cairo_arc(k, cx, cy, r * 0.55, 0, 2 * M_PI); }, base, 1.2);
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy - r * 0.3);
  cairo_line_to(cr, cx, cy + r * 0.3);
  cairo_move_to(cr, cx - r * 0.25, cy - r * 0.1);
  cairo_line_to(cr, cx + r * 0.25, cy - r * 0.1);
  cairo_set_source_rgba(cr, 1, 1, 0.9, 0.8);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
}

// chip: one chip picture.
//   shape (log, apple, coin, stone, rhombus, hexagon, triangle, drop, dynamite, bomb,
//   crown, chalice, relic), color, level (0 to 2, the upgrade look of dynamite and bomb)
void PaintChip(Canvas& c, const art::Group& g, const std::string&) {
  std::string shape = g.need("shape");
  Rgb base = ColorOf(g, "color", Rgb{0.6, 0.6, 0.6});
  int level = int(g.num("level", 0));
  // A name that matches nothing ends in an exception with the file and the group in its message.
  // The level reaches Dynamite and Bomb alone.
  if (shape == "log") Log(c, base);
  else if (shape == "apple") Apple(c, base);
  else if (shape == "coin") Coin(c, base);
  else if (shape == "stone") Stone(c, base);
  else if (shape == "dynamite") Dynamite(c, base, level);
  else if (shape == "bomb") Bomb(c, base, level);
  else if (shape == "crown") Crown(c, base);
  else if (shape == "chalice") Chalice(c, base);
  else if (shape == "relic") Relic(c, base);
  else if (shape == "rhombus" || shape == "hexagon" || shape == "triangle" || shape == "drop") Gem(c, base, shape);
  else throw art::DescriptionError(g.file + ": '" + g.name + "' names no chip shape '" + shape + "'");
}

// ---- the cells ----

// A slab of enchanted stone: the layers a player clears. Each layer left adds a carved
// inner frame and a rune, so the two layered kinds differ by more than their colour.
void Slab(Canvas& c, Rgb base, int layers, uint32_t seed) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  cairo_new_path(cr);
  RoundedRect(cr, 1.5, 1.5, W - 3, H - 3, 7);
  // FillWithTexture keeps the path, and the outline stroke that follows depends on it.
  FillWithTexture(c, [&](double x, double y) {
    // Fbm returns 0 to 1, which serves directly as the mixing weight. At 0.12 per pixel the
    // coarsest noise cell is about 8 pixels wide.
    double n = Fbm(x * 0.12, y * 0.12, seed, 3);
    return Mix(Shade(base, 0.78), Mix(base, Rgb{1, 1, 0.95}, 0.2), n);
  });
  SetColor(cr, kOutline, 0.85);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  for (int i = 1; i <= layers; ++i) {
    // Frame 1 lies 4.5 pixels in with a corner radius of 5.5, frame 2 lies 9 pixels in with a
    // radius of 4.
    double inset = 4.5 * i;
    cairo_new_path(cr);
    RoundedRect(cr, inset, inset, W - 2 * inset, H - 2 * inset, std::max(2.0, 7 - 1.5 * i));
    cairo_set_source_rgba(cr, 1, 1, 0.92, 0.35);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  // The rune: a diamond for one layer, a diamond in a circle for two.
  double cx = W / 2, cy = H / 2, r = W * 0.16;
  cairo_new_path(cr);
  cairo_move_to(cr, cx, cy - r);
  cairo_line_to(cr, cx + r, cy);
  cairo_line_to(cr, cx, cy + r);
  cairo_line_to(cr, cx - r, cy);
  cairo_close_path(cr);
  if (layers >= 2) {
    // Without a new sub-path the arc would be tied to the diamond's top corner by a stray line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r * 1.35, 0, 2 * M_PI);
  }
  cairo_set_source_rgba(cr, 0.85, 1, 0.95, 0.5);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
}

// A plain cell: a pale flagstone (the game lays it at half alpha).
void Plain(Canvas& c, Rgb base, uint32_t seed) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  cairo_new_path(cr);
  RoundedRect(cr, 1.5, 1.5, W - 3, H - 3, 6);
  FillWithTexture(c, [&](double x, double y) {
    double n = Fbm(x * 0.1, y * 0.1, seed, 3);
    return Mix(Shade(base, 0.85), base, n);
  });
  SetColor(cr, kOutline, 0.5);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

// The hover light: a bright rounded frame with a soft inner glow (added as light).
void Over(Canvas& c) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  auto frame = [&](cairo_t* k) { RoundedRect(k, 3, 3, W - 6, H - 6, 7); };
  // With no offset and a pale colour the shadow becomes a glow that fills the frame and spills
  // softly over its edge.
  SoftShadow(c, frame, 0, 0, 4, Rgb{1, 0.97, 0.8}, 0.6);
  cairo_new_path(cr);
  // SoftShadow lays the frame on a layer of its own, so this context still needs the path.
  frame(cr);
  cairo_set_source_rgba(cr, 1, 0.98, 0.85, 0.25);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 1, 1, 0.9, 0.95);
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
}

// A wooden chest over the cell, with brass bands and a lock.
void Chest(Canvas& c, uint32_t seed) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  double x = 3, y = 6, w = W - 6, h = H - 10;
  cairo_new_path(cr);
  RoundedRect(cr, x, y, w, h, 5);
  FillWood(c, Rgb{0.72, 0.48, 0.26}, Rgb{0.45, 0.27, 0.13}, 0.6, seed);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // The lid's seam and the bands.
  cairo_new_path(cr);
  cairo_move_to(cr, x, y + h * 0.36);
  cairo_line_to(cr, x + w, y + h * 0.36);
  SetColor(cr, kOutline, 0.9);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  // The left band starts 0.18 w in from the left edge and the right one ends 0.18 w in from the
  // right edge; the 5 is the band's width.
  for (double bx : {x + w * 0.18, x + w * 0.82 - 5}) {
    cairo_new_path(cr);
    cairo_rectangle(cr, bx, y, 5, h);
    FillBrass(cr, bx, y, bx + 5, y + h);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  // Painted after the seam to cover it. On a 64-pixel cell the plate spans y from about 20 to 31
  // and the seam runs at about 25.4.
  RoundedRect(cr, W / 2 - 5, y + h * 0.26, 10, 11, 2);
  FillBrass(cr, W / 2 - 5, y + h * 0.26, W / 2 + 5, y + h * 0.26 + 11);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, W / 2, y + h * 0.26 + 4.5, 1.5, 0, 2 * M_PI);
  SetColor(cr, kOutline);
  cairo_fill(cr);
}

// One chain across the cell from (x0, y0) to (x1, y1): oval iron links, every other one
// seen edge-on.
void ChainLine(Canvas& c, double x0, double y0, double x1, double y1) {
  cairo_t* cr = c.cr();
  double len = std::hypot(x1 - x0, y1 - y0), angle = std::atan2(y1 - y0, x1 - x0);
  int links = 6;
  // On a 64-pixel cell the diagonal from (59, 59) to (5, 5) is about 76.4 long, which gives a step
  // of 12.7. The two ends must differ: a zero step would make the scale below zero, and cairo then
  // puts the context into an error state.
  double step = len / links;
  for (int i = 0; i < links; ++i) {
    double t = (i + 0.5) * step;
    cairo_save(cr);
    cairo_translate(cr, x0 + t * std::cos(angle), y0 + t * std::sin(angle));
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    // Ovals reach 0.62 of a step from their centre and bars 0.6, so neighbours overlap by 0.22 of
    // a step and the chain shows no gaps.
    if (i % 2 == 0) {
      cairo_save(cr);
      cairo_scale(cr, step * 0.62, step * 0.36);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      SetColor(cr, kOutline);
      cairo_set_line_width(cr, 3.6);
      // The narrower light stroke goes over this dark one and leaves 0.8 pixels of it as a rim on
      // both sides.
      cairo_stroke_preserve(cr);
      SetColor(cr, Rgb{0.7, 0.72, 0.76});
      cairo_set_line_width(cr, 2.0);
      cairo_stroke(cr);
    } else {
      cairo_rectangle(cr, -step * 0.6, -1.6, step * 1.2, 3.2);
      SetColor(cr, Rgb{0.58, 0.6, 0.65});
      cairo_fill_preserve(cr);
      SetColor(cr, kOutline);
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
}

// cell: one cell picture.
//   kind (plain, layer1, layer2, over, chest, chain1, chain2), color, seed
void PaintCell(Canvas& c, const art::Group& g, const std::string&) {
  std::string kind = g.need("kind");
  Rgb base = ColorOf(g, "color", Rgb{0.85, 0.8, 0.66});
  uint32_t seed = SeedOf(g);
  double W = c.width(), H = c.height();
  if (kind == "plain") Plain(c, base, seed);
  else if (kind == "layer1") Slab(c, base, 1, seed);
  else if (kind == "layer2") Slab(c, base, 2, seed);
  else if (kind == "over") Over(c);
  else if (kind == "chest") Chest(c, seed);
  else if (kind == "chain1") ChainLine(c, W - 5, H - 5, 5, 5);
  else if (kind == "chain2") {
    // Repeats the diagonal of chain1; the second chain is painted later and so lies on top where
    // they cross.
    ChainLine(c, W - 5, H - 5, 5, 5);
    ChainLine(c, 5, H - 5, W - 5, 5);
  } else {
    throw art::DescriptionError(g.file + ": '" + g.name + "' names no cell kind '" + kind + "'");
  }
}

}  // namespace

// The painters sit in an unnamed namespace, so this call is what makes them reachable from outside
// by name.
void RegisterBoardPainters() {
  Register("chip", PaintChip);
  Register("cell", PaintCell);
}

}  // namespace paint
