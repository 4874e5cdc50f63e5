// The research shop's pictures: the power-up and multiplier badges of its offers, and the
// price plate that shows the four resources under an offer.
#include <cmath>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "paint/painters.h"

namespace paint {

namespace {

// The round brass badge with its dark inset that every offer's emblem stands on.
void Badge(Canvas& c, double cx, double cy, double r) {
  // The badge is built back to front: shadow, brass disc with its outline, then the dark inset.
  // Emblems are painted after it, so a caller draws the badge first.
  cairo_t* cr = c.cr();
  // The path takes its context as an argument because SoftShadow traces it on a context of its own
  // choosing, while the lines below trace the same circle on the canvas.
  auto disc = [&](cairo_t* k) { cairo_arc(k, cx, cy, r, 0, 2 * M_PI); };
  SoftShadow(c, disc, 1.5, 3, 4, kOutline, 0.55);
  cairo_new_path(cr);
  disc(cr);
  // The outline below is stroked from the path that is still current here, so this order counts on
  // FillBrass keeping the path.
  FillBrass(cr, cx - r, cy - r, cx + r, cy + r);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  cairo_new_path(cr);
  // At 0.82 of the radius the inset leaves a brass ring 0.18 r wide: about 3 pixels for the price
  // plate's default radius of 17.
  cairo_arc(cr, cx, cy, r * 0.82, 0, 2 * M_PI);
  SetGradient(cr, 0, cy - r, 0, cy + r, {{0, {0.2, 0.11, 0.06}}, {1, {0.42, 0.25, 0.12}}});
  cairo_fill(cr);
}

// Fills the current path with a radial light from its upper left, then outlines it.
void Lit(cairo_t* cr, double cx, double cy, double r, Rgb light, Rgb mid, Rgb dark, double line = 2) {
  // The bright start circle sits 0.35 r up and left of the centre, well inside the outer circle of
  // 1.2 r. Past that circle cairo goes on with the last colour, so shapes that reach beyond r stay
  // dark instead of losing their fill.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.35, r * 0.08, cx, cy, r * 1.2);
  cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(p, 0.5, mid.r, mid.g, mid.b);
  cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, p);
  // The path must survive the fill because the outline is stroked from it; the stroke then clears
  // it. A caller therefore has to build a new path before each call.
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern since cairo_set_source, so this only gives
  // up ours.
  cairo_pattern_destroy(p);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, line);
  cairo_stroke(cr);
}

// The hammer is drawn round the origin of a moved and turned frame, handle first. The head spans
// -0.7 t to -0.28 t and the handle starts at -0.35 t, so the head covers the handle's upper end.
// The restore keeps the turn from reaching whatever is drawn next.
void Hammer(cairo_t* cr, double cx, double cy, double t) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // With y pointing down a negative angle turns counter-clockwise, here by about 34 degrees. The
  // light inside Lit turns with the frame and falls mostly from the left.
  cairo_rotate(cr, -0.6);
  cairo_new_path(cr);
  RoundedRect(cr, -t * 0.09, -t * 0.35, t * 0.18, t * 1.15, t * 0.06);
  Lit(cr, 0, t * 0.2, t * 0.6, Rgb{0.92, 0.7, 0.45}, Rgb{0.6, 0.38, 0.18}, Rgb{0.35, 0.2, 0.08});
  cairo_new_path(cr);
  RoundedRect(cr, -t * 0.55, -t * 0.7, t * 1.1, t * 0.42, t * 0.08);
  Lit(cr, 0, -t * 0.5, t * 0.6, Rgb{0.95, 0.95, 0.96}, Rgb{0.6, 0.62, 0.66}, Rgb{0.3, 0.31, 0.35});
  cairo_restore(cr);
}

void Worm(cairo_t* cr, double cx, double cy, double t) {
  // Segments along a wave, tail first, the head last with its eyes.
  const int n = 7;
  for (int i = 0; i < n; ++i) {
    // u runs from 0 at the tail to 1 at the head, which needs at least two segments. The centres
    // lie 0.25 t apart while the radii grow from 0.2 t to 0.28 t, so neighbours overlap into one
    // body.
    double u = double(i) / (n - 1);
    double x = cx - t * 0.75 + u * t * 1.5, y = cy + std::sin(u * 2 * M_PI) * t * 0.28;
    double r = t * (0.2 + 0.08 * u);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    Lit(cr, x, y, r, Rgb{1, 0.8, 0.78}, Rgb{0.86, 0.45, 0.48}, Rgb{0.52, 0.2, 0.24}, 1.6);
  }
  // The last segment has u = 1, where the sine is back at zero, so the head's centre is exactly
  // (cx + 0.75 t, cy). A change to the wave or its length above must be carried over here, or the
  // eyes leave the head.
  double hx = cx + t * 0.75, hy = cy;
  for (double dx : {-0.1, 0.12}) {
    cairo_new_path(cr);
    cairo_arc(cr, hx + t * dx, hy - t * 0.1, t * 0.07, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 0.96);
    cairo_fill(cr);
    cairo_new_path(cr);
    // The pupil sits 0.02 t to the right of the white of its eye, so the worm looks the way it
    // crawls.
    cairo_arc(cr, hx + t * dx + t * 0.02, hy - t * 0.1, t * 0.035, 0, 2 * M_PI);
    SetColor(cr, kOutline);
    cairo_fill(cr);
  }
}

void Mushroom(cairo_t* cr, double cx, double cy, double t) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - t * 0.2, cy);
  cairo_curve_to(cr, cx - t * 0.25, cy + t * 0.4, cx - t * 0.3, cy + t * 0.6, cx - t * 0.26, cy + t * 0.7);
  cairo_line_to(cr, cx + t * 0.26, cy + t * 0.7);
  cairo_curve_to(cr, cx + t * 0.3, cy + t * 0.6, cx + t * 0.25, cy + t * 0.4, cx + t * 0.2, cy);
  cairo_close_path(cr);
  Lit(cr, cx, cy + t * 0.35, t * 0.4, Rgb{1, 0.98, 0.9}, Rgb{0.9, 0.84, 0.7}, Rgb{0.6, 0.52, 0.4});
  cairo_new_path(cr);
  cairo_move_to(cr, cx - t * 0.8, cy + t * 0.08);
  cairo_curve_to(cr, cx - t * 0.8, cy - t * 0.75, cx + t * 0.8, cy - t * 0.75, cx + t * 0.8, cy + t * 0.08);
  cairo_curve_to(cr, cx + t * 0.4, cy - t * 0.05, cx - t * 0.4, cy - t * 0.05, cx - t * 0.8, cy + t * 0.08);
  cairo_close_path(cr);
  Lit(cr, cx, cy - t * 0.3, t * 0.8, Rgb{1, 0.6, 0.5}, Rgb{0.84, 0.16, 0.12}, Rgb{0.45, 0.05, 0.05});
  // Each row is an x offset, a y offset and a radius, all in shares of t. The highest dot reaches
  // up to -0.52 t, just below the crown of the cap at about -0.54 t.
  const double dots[4][3] = {{-0.45, -0.12, 0.1}, {-0.05, -0.4, 0.12}, {0.38, -0.2, 0.09}, {0.12, -0.05, 0.06}};
  for (const auto& d : dots) {
    cairo_new_path(cr);
    cairo_arc(cr, cx + t * d[0], cy + t * d[1], t * d[2], 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 0.97, 0.9);
    cairo_fill(cr);
  }
}

// Two arrows that trade places, or one that runs round: the mushroom's two gifts.
void Arrows(cairo_t* cr, double cx, double cy, double t, bool swap) {
  // Round caps let the dark pass show around the ends of the light one. There is no save and
  // restore here, so the cap style stays set on the context after the call.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // (hx, hy) points along the arrow and sets the size of its head. Each barb goes back by that
  // vector and sideways by its perpendicular: with (h, 0) they end at (x1 - h, y1 + h) and (x1 -
  // h, y1 - h), 45 degrees to each side.
  auto arrow = [&](double x0, double y0, double x1, double y1, double hx, double hy) {
    // Shaft and head share one path, stroked dark at 0.16 t and then light at 0.08 t. This leaves
    // an even rim of 0.04 t, with no dark seam where the head meets the shaft.
    for (int pass = 0; pass < 2; ++pass) {
      cairo_new_path(cr);
      cairo_move_to(cr, x0, y0);
      cairo_line_to(cr, x1, y1);
      cairo_move_to(cr, x1 - hx - hy, y1 - hy + hx);
      cairo_line_to(cr, x1, y1);
      cairo_line_to(cr, x1 - hx + hy, y1 - hy - hx);
      if (pass == 0) SetColor(cr, kOutline), cairo_set_line_width(cr, t * 0.16);
      else cairo_set_source_rgb(cr, 0.55, 0.95, 1), cairo_set_line_width(cr, t * 0.08);
      cairo_stroke(cr);
    }
  };
  const double h = t * 0.14;
  if (swap) {
    // The lower arrow runs right and the upper one left; the negative h turns the upper head round
    // to match its direction.
    arrow(cx - t * 0.6, cy + t * 0.72, cx + t * 0.6, cy + t * 0.72, h, 0);
    arrow(cx + t * 0.6, cy - t * 0.78, cx - t * 0.6, cy - t * 0.78, -h, 0);
  } else {
    for (int pass = 0; pass < 2; ++pass) {
      cairo_new_path(cr);
      // Angles grow clockwise on screen, so the arc starts at the lower right, passes under the
      // mushroom and ends at the lower left.
      cairo_arc(cr, cx, cy, t * 0.86, M_PI * 0.15, M_PI * 0.85);
      if (pass == 0) SetColor(cr, kOutline), cairo_set_line_width(cr, t * 0.16);
      else cairo_set_source_rgb(cr, 0.55, 0.95, 1), cairo_set_line_width(cr, t * 0.08);
      cairo_stroke(cr);
    }
    // This is the end point of the arc, about (cx - 0.77 t, cy + 0.39 t). Radius and angle must
    // equal those of the arc above, or the head comes loose from it.
    double ex = cx + t * 0.86 * std::cos(M_PI * 0.85), ey = cy + t * 0.86 * std::sin(M_PI * 0.85);
    // A short stub carries the head. Its vector has 0.7 h in each direction, about h in length, so
    // this head is as large as those of the straight arrows and points up and to the left.
    arrow(ex + h * 0.5, ey + h * 0.5, ex, ey, -h * 0.7, -h * 0.7);
  }
}

// A round flask of coloured brew, with the shape of its reach marked on its glass.
void Potion(cairo_t* cr, double cx, double cy, double t, Rgb brew, const std::string& reach) {
  // Neck, cork and body are painted in that order. The neck reaches down to -0.28 t and the body's
  // top lies at -0.42 t, so the glass ball hides the neck's lower end.
  const double by = cy + t * 0.2, br = t * 0.62;
  cairo_new_path(cr);
  RoundedRect(cr, cx - t * 0.18, cy - t * 0.78, t * 0.36, t * 0.5, t * 0.05);
  Lit(cr, cx, cy - t * 0.5, t * 0.3, Rgb{0.95, 0.97, 1}, Rgb{0.7, 0.8, 0.86}, Rgb{0.4, 0.48, 0.55}, 1.6);
  cairo_new_path(cr);
  RoundedRect(cr, cx - t * 0.22, cy - t * 0.92, t * 0.44, t * 0.2, t * 0.06);
  Lit(cr, cx, cy - t * 0.82, t * 0.3, Rgb{0.9, 0.7, 0.45}, Rgb{0.6, 0.38, 0.18}, Rgb{0.35, 0.2, 0.08}, 1.6);
  cairo_new_path(cr);
  cairo_arc(cr, cx, by, br, 0, 2 * M_PI);
  Lit(cr, cx, by, br, Mix(brew, Rgb{1, 1, 1}, 0.6), brew, Shade(brew, 0.45));
  // The reach in pale light: a row, a column, both, a square or little bombs.
  cairo_set_source_rgba(cr, 1, 1, 0.92, 0.8);
  // The marks below share the pale source set just above, because neither fills nor strokes change
  // it. s is half the thickness of a bar.
  const double s = br * 0.16;
  auto bar = [&](double x, double y, double w, double h) {
    cairo_new_path(cr);
    RoundedRect(cr, x, y, w, h, std::min(w, h) / 2);
    cairo_fill(cr);
  };
  // "cross" meets both this test and the next, so it gets both bars. Where they meet, two layers
  // of 0.8 opacity add up to 0.96. A word that matches none of the tests leaves the flask
  // unmarked.
  if (reach == "row" || reach == "cross") bar(cx - br * 0.7, by - s, br * 1.4, 2 * s);
  if (reach == "column" || reach == "cross") bar(cx - s, by - br * 0.7, 2 * s, br * 1.4);
  if (reach == "square") {
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - br * 0.42, by - br * 0.42, br * 0.84, br * 0.84);
    cairo_set_line_width(cr, s * 1.2);
    cairo_stroke(cr);
  }
  if (reach == "bombs") {
    for (double dx : {-0.35, 0.35}) {
      cairo_new_path(cr);
      cairo_arc(cr, cx + br * dx, by + br * 0.12, br * 0.22, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_new_path(cr);
      // The bomb's body is centred at 0.12 br with radius 0.22 br, so its top is at -0.1 br, where
      // the fuse begins.
      cairo_move_to(cr, cx + br * dx, by - br * 0.1);
      cairo_line_to(cr, cx + br * (dx + 0.1), by - br * 0.34);
      cairo_set_line_width(cr, s * 0.6);
      cairo_stroke(cr);
    }
  }
  // The highlight comes last so that it lies over the reach marks as a reflection on the glass.
  cairo_new_path(cr);
  cairo_arc(cr, cx - br * 0.38, by - br * 0.4, br * 0.14, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  cairo_fill(cr);
}

void Lightning(cairo_t* cr, double cx, double cy, double t) {
  // The points go down the left side to the lower tip and back up the right side, which gives one
  // closed zigzag that Lit can fill and outline in one go.
  cairo_new_path(cr);
  cairo_move_to(cr, cx + t * 0.2, cy - t * 0.85);
  cairo_line_to(cr, cx - t * 0.45, cy + t * 0.1);
  cairo_line_to(cr, cx - t * 0.02, cy + t * 0.1);
  cairo_line_to(cr, cx - t * 0.22, cy + t * 0.85);
  cairo_line_to(cr, cx + t * 0.48, cy - t * 0.18);
  cairo_line_to(cr, cx + t * 0.05, cy - t * 0.18);
  cairo_close_path(cr);
  Lit(cr, cx, cy, t * 0.8, Rgb{1, 1, 0.85}, Rgb{1, 0.85, 0.25}, Rgb{0.8, 0.5, 0.08});
}

void CoinStack(cairo_t* cr, double cx, double cy, double t) {
  for (int i = 0; i < 4; ++i) {
    // The bottom coin is drawn first, at +0.55 t, and each next one 0.26 t higher, up to -0.23 t
    // for the fourth. Every coin thus covers the back of the one below.
    double y = cy + t * 0.55 - i * t * 0.26;
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, y);
    // The squash applies only while the circle is added. The path outlives the restore, so Lit
    // strokes the flat coin with an outline of even width.
    cairo_scale(cr, 1, 0.42);
    cairo_arc(cr, 0, 0, t * 0.62, 0, 2 * M_PI);
    cairo_restore(cr);
    Lit(cr, cx, y, t * 0.6, Rgb{1, 0.94, 0.6}, Rgb{0.95, 0.72, 0.2}, Rgb{0.6, 0.38, 0.08}, 1.6);
  }
}

}  // namespace

// Draws the emblem that `kind` names and returns true, or draws nothing and returns false for a
// kind it does not know. PaintPowerIcon relies on this: it calls the method inside a condition and
// paints the coins on false. A group without `kind` gets the hammer.
bool PaintPowerEmblem(cairo_t* cr, const art::Group& g, double cx, double cy, double t) {
  const std::string kind = g.str("kind", "hammer");
  if (kind == "hammer") Hammer(cr, cx, cy, t);
  else if (kind == "worm") Worm(cr, cx, cy, t);
  else if (kind == "exchange" || kind == "shuffle") {
    // The mushroom is shrunk to 0.78 and lowered a little, so it spans about -0.37 t to 0.6 t and
    // leaves the arrows at -0.78 t and 0.72 t free.
    Mushroom(cr, cx, cy + t * 0.05, t * 0.78);
    Arrows(cr, cx, cy, t, kind == "exchange");
  } else if (kind == "potion") Potion(cr, cx, cy, t, ColorOf(g, "brew", Rgb{0.8, 0.2, 0.2}), g.str("reach", "row"));
  else if (kind == "lightning") Lightning(cr, cx, cy, t);
  else return false;
  return true;
}

namespace {

// A power-up or multiplier badge (`kind`: hammer, worm, exchange, shuffle, potion with its
// `brew` colour and `reach`, lightning, coins), titled by any `textN` groups. With
// `badge = 0` the emblem alone, larger, on a soft shadow: the cursor of an armed power-up.
void PaintPowerIcon(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  // The 5 pixels of margin hold the outline and the offset shadow. A picture of 100 by 100 gives r
  // = 45, and the shorter side must be over 10 for r to be positive.
  const double W = c.width(), H = c.height(), r = std::min(W, H) / 2 - 5, cx = W / 2, cy = H / 2;
  const bool badge = g.num("badge", 1) != 0;
  if (badge) Badge(c, cx, cy, r);
  else SoftShadow(c, [&](cairo_t* k) { cairo_arc(k, cx, cy + 3, r * 0.7, 0, 2 * M_PI); }, 0, 0, r * 0.25, kOutline, 0.35);
  // With r = 45 the emblem gets t = 27.9 on a badge, which keeps it within the inset, and 38.25
  // when it stands alone.
  const double t = r * (badge ? 0.62 : 0.85);
  const std::string kind = g.str("kind", "hammer");
  if (kind == "chip") {
    // A board chip as the board paints it (its `chip` group), set into the badge.
    const art::Group* chip = g.group("chip");
    const Painter* painter = FindPainter("chip");
    const int side = static_cast<int>(r * 1.7);
    if (chip && painter) {
      // The chip is painted on a canvas of its own, so its painter can fill the whole of it as
      // usual; the result is then laid centred on the badge.
      Canvas inner(side, side);
      (*painter)(inner, *chip, "");
      cairo_surface_flush(inner.surface());
      cairo_set_source_surface(cr, inner.surface(), cx - side / 2.0, cy - side / 2.0);
      cairo_paint(cr);
    }
  } else if (!PaintPowerEmblem(cr, g, cx, cy, t)) CoinStack(cr, cx, cy, t);
  DrawTexts(c, g);
}

// The price plate: a dark carved strip along the offer's foot holding the four resource
// badges (wood and food on the left, gold and rock on the right), the amounts beside them.
void PaintPricePlate(Canvas& c, const art::Group& g, const std::string&) {
  // This paints the plate and the four badges only. DrawTexts is not called, so the amounts are
  // not drawn here.
  cairo_t* cr = c.cr();
  const double top = g.num("top", 132), W = c.width(), H = c.height();
  // The plate starts 10 pixels from each side and ends 8 above the foot: in a picture 220 high
  // with top 132 it is 80 high.
  auto plate = [&](cairo_t* k) { RoundedRect(k, 10, top, W - 20, H - top - 8, 12); };
  cairo_new_path(cr);
  plate(cr);
  SetGradient(cr, 0, top, 0, H - 8, {{0, {0.17, 0.09, 0.05}}, {1, {0.3, 0.17, 0.09}}});
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.95, 0.78, 0.45, 0.4);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  const std::vector<double> xs = g.nums("badgeX", {40, 236});
  const std::vector<double> ys = g.nums("badgeY", {152, 192});
  const char* kinds[4] = {"wood", "food", "gold", "rock"};
  const double br = g.num("badge", 17);
  for (int i = 0; i < 4; ++i) {
    // i / 2 picks the column and i % 2 the row. With the defaults wood is at (40, 152), food at
    // (40, 192), gold at (236, 152) and rock at (236, 192). The remainder lets a shorter list
    // repeat its values, but each list needs at least one.
    const double x = xs[size_t(i / 2) % xs.size()], y = ys[size_t(i % 2) % ys.size()];
    Badge(c, x, y, br);
    const std::string kind = kinds[i];
    const double t = br * 0.55;
    // Badge has used the context, so the path starts afresh here; each branch adds its shape and
    // lets Lit fill and outline it.
    cairo_new_path(cr);
    if (kind == "wood") {
      cairo_arc(cr, x, y, t, 0, 2 * M_PI);
      Lit(cr, x, y, t, Rgb{0.97, 0.84, 0.6}, Rgb{0.78, 0.56, 0.32}, Rgb{0.5, 0.3, 0.14}, 1.2);
      cairo_new_path(cr);
      cairo_arc(cr, x, y, t * 0.5, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 0.5, 0.3, 0.14, 0.8);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    } else if (kind == "food") {
      // The fruit sits 0.1 t lower than the other shapes, which makes room for the leaf on its
      // top.
      cairo_arc(cr, x, y + t * 0.1, t, 0, 2 * M_PI);
      Lit(cr, x, y, t, Rgb{1, 0.62, 0.5}, Rgb{0.86, 0.16, 0.12}, Rgb{0.5, 0.06, 0.05}, 1.2);
      cairo_save(cr);
      cairo_translate(cr, x + t * 0.1, y - t * 0.8);
      cairo_rotate(cr, -0.5);
      Leaf(cr, t * 0.9, Rgb{0.55, 0.82, 0.3}, Rgb{0.22, 0.45, 0.12});
      cairo_restore(cr);
    } else if (kind == "gold") {
      cairo_arc(cr, x, y, t, 0, 2 * M_PI);
      Lit(cr, x, y, t, Rgb{1, 0.93, 0.55}, Rgb{0.95, 0.72, 0.2}, Rgb{0.62, 0.4, 0.08}, 1.2);
      cairo_new_path(cr);
      cairo_rectangle(cr, x - t * 0.2, y - t * 0.2, t * 0.4, t * 0.4);
      SetColor(cr, Rgb{0.3, 0.17, 0.08});
      cairo_fill(cr);
    } else {
      cairo_move_to(cr, x - t, y + t * 0.3);
      cairo_curve_to(cr, x - t, y - t * 0.6, x + t * 0.4, y - t, x + t, y - t * 0.1);
      cairo_curve_to(cr, x + t * 1.1, y + t * 0.6, x - t * 0.4, y + t, x - t, y + t * 0.3);
      cairo_close_path(cr);
      Lit(cr, x, y, t, Rgb{0.86, 0.86, 0.84}, Rgb{0.58, 0.58, 0.6}, Rgb{0.32, 0.32, 0.36}, 1.2);
    }
  }
}

}  // namespace

// The names are the keys the painters are registered under. PaintPowerIcon looks up "chip" while
// it paints, not here, so that painter may be registered before or after these two.
void RegisterResearchPainters() {
  Register("powericon", PaintPowerIcon);
  Register("priceplate", PaintPricePlate);
}

}  // namespace paint
