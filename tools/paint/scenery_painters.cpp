// Large pictures: painted landscapes, the translucent stripes, the splash title cards and
// the hanging logo sign. Texts on them come from `text` groups in the description.
#include <algorithm>
#include <cmath>

#include "paint/painters.h"

namespace paint {

namespace {

// A glowing lantern, the studio's emblem: Orrin's lamp.
void Lantern(Canvas& c, double cx, double cy, double s) {
  cairo_t* cr = c.cr();
  // With no offset, a wide blur and a warm colour the shadow becomes a halo of light. It must come
  // first so that the lantern stands in front of its own glow.
  SoftShadow(c, [&](cairo_t* k) { cairo_arc(k, cx, cy + s * 0.1, s * 1.3, 0, 2 * M_PI); }, 0, 0, s * 0.6,
             Rgb{1, 0.75, 0.35}, 0.55);
  // Handle ring.
  cairo_new_path(cr);
  // From pi to 2 pi the arc runs over the top, since y points down. The ring's highest point is a
  // full s above the centre, and PaintStoryFrame places its rope and garland by that.
  cairo_arc(cr, cx, cy - s * 0.78, s * 0.22, M_PI, 2 * M_PI);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, s * 0.1);
  // The same path is stroked twice, dark at 0.1 s and gold at 0.05 s, so the gold keeps a dark
  // edge on both sides.
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 0.8, 0.6, 0.25);
  cairo_set_line_width(cr, s * 0.05);
  cairo_stroke(cr);
  // Glass body with the flame's light.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - s * 0.34, cy - s * 0.45);
  cairo_line_to(cr, cx + s * 0.34, cy - s * 0.45);
  cairo_curve_to(cr, cx + s * 0.52, cy - s * 0.1, cx + s * 0.52, cy + s * 0.2, cx + s * 0.36, cy + s * 0.48);
  cairo_line_to(cr, cx - s * 0.36, cy + s * 0.48);
  cairo_curve_to(cr, cx - s * 0.52, cy + s * 0.2, cx - s * 0.52, cy - s * 0.1, cx - s * 0.34, cy - s * 0.45);
  cairo_close_path(cr);
  // The light starts slightly below the middle of the glass, near the flame, and is at its darkest
  // orange from 0.55 s outward.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy + s * 0.05, s * 0.05, cx, cy, s * 0.55);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.98, 0.8);
  cairo_pattern_add_color_stop_rgb(p, 0.35, 1, 0.82, 0.4);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.45, 0.15);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, s * 0.06);
  cairo_stroke(cr);
  // Brass cap and base, and the bars of the cage.
  for (double y : {cy - s * 0.6, cy + s * 0.45}) {
    cairo_new_path(cr);
    RoundedRect(cr, cx - s * 0.46, y, s * 0.92, s * 0.16, s * 0.06);
    FillBrass(cr, cx - s * 0.46, y, cx + s * 0.46, y + s * 0.16);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke(cr);
  }
  for (double dx : {-0.18, 0.18}) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + dx * s, cy - s * 0.45);
    // The lower end is 1.2 times as far out as the upper one, so the bars spread a little, as the
    // glass does.
    cairo_line_to(cr, cx + dx * s * 1.2, cy + s * 0.46);
    SetColor(cr, kOutline, 0.8);
    cairo_set_line_width(cr, s * 0.035);
    cairo_stroke(cr);
  }
  // The flame.
  cairo_new_path(cr);
  // The flame is painted after the bars, as a pale drop over the brightest part of the glass.
  cairo_move_to(cr, cx, cy - s * 0.22);
  cairo_curve_to(cr, cx + s * 0.14, cy, cx + s * 0.12, cy + s * 0.2, cx, cy + s * 0.22);
  cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.2, cx - s * 0.14, cy, cx, cy - s * 0.22);
  cairo_set_source_rgb(cr, 1, 1, 0.9);
  cairo_fill(cr);
}

// A leafy sprig: a curved stem with leaves on alternate sides.
void Sprig(cairo_t* cr, double x, double y, double angle, double len, art::Rng& rng) {
  // The sprig is drawn along the x axis of its own frame, with the stem's root at the origin;
  // `angle` then turns the whole of it.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, len * 0.3, -len * 0.08, len * 0.7, -len * 0.1, len, 0);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 4);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 0.42, 0.48, 0.18);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  for (int i = 1; i <= 4; ++i) {
    // Dividing by 4.6 puts the leaves at 0.22, 0.43, 0.65 and 0.87 of the stem, so the last one
    // stops short of the tip. The sine follows the stem's slight bow closely enough for the leaves
    // to sit on it.
    double t = i / 4.6, lx = len * t, ly = -len * 0.09 * std::sin(t * M_PI);
    // Leaves shrink towards the tip, from 0.25 to 0.16 of the length, give or take a tenth. Every
    // sprig takes four numbers from the generator, so sprigs that share one differ from each
    // other.
    double side = i % 2 ? 1 : -1, l = len * (0.28 - 0.03 * i) * rng.range(0.9, 1.1);
    cairo_save(cr);
    cairo_translate(cr, lx, ly);
    cairo_rotate(cr, side * 0.9 - 0.2);
    Leaf(cr, l, Rgb{0.66, 0.8, 0.33}, Rgb{0.3, 0.47, 0.15});
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

// A round-crowned tree; `s` is the crown's radius.
void Tree(cairo_t* cr, double x, double ground, double s, Rgb leaf, art::Rng& rng) {
  cairo_new_path(cr);
  // The trunk is 1.3 s tall and the crown's centre lies 1.55 s above the ground, so the crown
  // painted afterwards hides the trunk's top.
  cairo_rectangle(cr, x - s * 0.12, ground - s * 1.3, s * 0.24, s * 1.3);
  cairo_set_source_rgb(cr, 0.33, 0.2, 0.11);
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline, 0.7);
  cairo_set_line_width(cr, std::max(1.0, s * 0.06));
  cairo_stroke(cr);
  double cy = ground - s * 1.55;
  double lw = std::max(1.0, s * 0.08);
  double ox[5], oy[5], rr[5];
  // Five lobes stand 72 degrees apart, each turned by up to 0.6 radians. They are stored because
  // the crown is traced twice and both traces must use the same random shape.
  for (int i = 0; i < 5; ++i) {
    double a = i * 2 * M_PI / 5 + rng.range(0, 0.6);
    ox[i] = x + std::cos(a) * s * 0.45;
    oy[i] = cy + std::sin(a) * s * 0.35;
    rr[i] = s * rng.range(0.55, 0.7);
  }
  // The outline only around the whole crown: a larger dark crown under the leafy one.
  auto crown = [&](double grow) {
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) {
      // Without a new sub-path cairo would join each circle to the one before with a straight
      // line. All circles run the same way, so their overlaps stay filled.
      cairo_new_sub_path(cr);
      cairo_arc(cr, ox[i], oy[i], rr[i] + grow, 0, 2 * M_PI);
    }
  };
  // The dark crown is larger by the line width and the leafy one covers its middle, so lines where
  // lobes cross inside the crown never appear.
  crown(lw);
  SetColor(cr, kOutline, 0.8);
  cairo_fill(cr);
  crown(0);
  cairo_pattern_t* p = cairo_pattern_create_radial(x - s * 0.4, cy - s * 0.5, s * 0.1, x, cy, s * 1.3);
  cairo_pattern_add_color_stop_rgb(p, 0, std::min(1.0, leaf.r * 1.45), std::min(1.0, leaf.g * 1.35), leaf.b * 1.2);
  cairo_pattern_add_color_stop_rgb(p, 0.6, leaf.r, leaf.g, leaf.b);
  cairo_pattern_add_color_stop_rgb(p, 1, leaf.r * 0.6, leaf.g * 0.62, leaf.b * 0.6);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Sunlit clumps of leaves on the upper left.
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    // The three clumps go from upper left towards the middle: x offsets of -0.35 s, -0.05 s and
    // 0.25 s, each a little lower than the last.
    cairo_arc(cr, x - s * (0.35 - 0.3 * i), cy - s * (0.45 - 0.12 * i), s * 0.2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 0.75, 0.18);
    cairo_fill(cr);
  }
}

// A cottage with a terracotta roof and a lit window.
void Cottage(cairo_t* cr, double x, double ground, double s) {
  cairo_new_path(cr);
  cairo_rectangle(cr, x - s * 0.5, ground - s * 0.7, s, s * 0.7);
  cairo_set_source_rgb(cr, 0.93, 0.84, 0.66);
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline, 0.85);
  cairo_set_line_width(cr, std::max(1.0, s * 0.05));
  cairo_stroke(cr);
  cairo_new_path(cr);
  // The eaves lie 0.04 s below the top of the walls, so the roof covers the wall's upper outline.
  cairo_move_to(cr, x - s * 0.65, ground - s * 0.66);
  cairo_line_to(cr, x, ground - s * 1.25);
  cairo_line_to(cr, x + s * 0.65, ground - s * 0.66);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.72, 0.33, 0.2);
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline, 0.85);
  // The line width is still the one set for the walls; roof and walls get the same outline.
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, x - s * 0.14, ground - s * 0.5, s * 0.26, s * 0.22);
  cairo_set_source_rgb(cr, 1, 0.82, 0.4);
  cairo_fill(cr);
}

// A pointed fir of the old forest and the snowfields; `s` is its half width.
void Pine(cairo_t* cr, double x, double ground, double s, Rgb leaf, double snow) {
  cairo_new_path(cr);
  cairo_rectangle(cr, x - s * 0.12, ground - s * 0.7, s * 0.24, s * 0.7);
  cairo_set_source_rgb(cr, 0.33, 0.2, 0.11);
  cairo_fill(cr);
  for (int tier = 0; tier < 3; ++tier) {
    // The tiers start 0.5 s, 1.25 s and 2 s above the ground and each is 1.3 s high, so each
    // overlaps the one below by 0.55 s and the tip stands 3.3 s up. Working from the bottom lets
    // every tier cover the point of the last.
    double w = s * (1.0 - tier * 0.25), bottom = ground - s * (0.5 + tier * 0.75), top = bottom - s * 1.3;
    cairo_new_path(cr);
    cairo_move_to(cr, x - w, bottom);
    cairo_curve_to(cr, x - w * 0.4, bottom - s * 0.25, x - w * 0.2, top + s * 0.4, x, top);
    cairo_curve_to(cr, x + w * 0.2, top + s * 0.4, x + w * 0.4, bottom - s * 0.25, x + w, bottom);
    cairo_close_path(cr);
    SetGradient(cr, x - w, top, x + w, bottom, {{0, Shade(leaf, 1.3)}, {1, Shade(leaf, 0.7)}});
    cairo_fill_preserve(cr);
    SetColor(cr, kOutline, 0.75);
    cairo_set_line_width(cr, std::max(1.0, s * 0.07));
    cairo_stroke(cr);
    // `snow` is also the opacity of the caps: 0 leaves the fir bare and 1 covers the tips fully.
    if (snow > 0) {
      cairo_new_path(cr);
      cairo_move_to(cr, x - w * 0.55, top + s * 0.75);
      cairo_curve_to(cr, x - w * 0.2, top + s * 0.55, x + w * 0.2, top + s * 0.55, x + w * 0.55, top + s * 0.75);
      cairo_line_to(cr, x, top);
      cairo_close_path(cr);
      cairo_set_source_rgba(cr, 0.97, 0.98, 1, snow);
      cairo_fill(cr);
    }
  }
}

// Red and golden fruit among a round crown (the orchard hills).
void Fruit(cairo_t* cr, double x, double ground, double s, int n, art::Rng& rng) {
  // This repeats the crown centre of Tree. The two must change together, and a caller must pass
  // the same x, ground and size, or the fruit hangs beside the crown.
  double cy = ground - s * 1.55;
  for (int i = 0; i < n; ++i) {
    // The distance stops at 0.75 s and the height is flattened by 0.8, which keeps the fruit over
    // the leaves.
    double a = rng.range(0, 2 * M_PI), d = rng.range(0.1, 0.75);
    double fx = x + std::cos(a) * s * d, fy = cy + std::sin(a) * s * d * 0.8;
    cairo_new_path(cr);
    // The lower bound keeps fruit visible on small, distant trees: with s = 10 the radius would be
    // 1.1 and becomes 1.5.
    cairo_arc(cr, fx, fy, std::max(1.5, s * 0.11), 0, 2 * M_PI);
    if (rng.uniform() < 0.75) cairo_set_source_rgb(cr, 0.86, 0.22, 0.16);
    else cairo_set_source_rgb(cr, 0.98, 0.74, 0.2);
    cairo_fill_preserve(cr);
    SetColor(cr, kOutline, 0.6);
    cairo_set_line_width(cr, std::max(0.8, s * 0.025));
    cairo_stroke(cr);
  }
}

// A warm point of light with its halo: a lit window, a lantern, a star.
void Glow(cairo_t* cr, double x, double y, double r, Rgb c, double alpha) {
  // The halo reaches four times the radius and fades from 0.6 of the given alpha to nothing; the
  // small core on top is a brighter tint of the same colour. Callers need room of 4 r around the
  // point.
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r * 4);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha * 0.6);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p);
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r * 4, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, std::min(1.0, c.r * 1.2 + 0.2), std::min(1.0, c.g * 1.2 + 0.2), std::min(1.0, c.b + 0.3),
                        alpha);
  cairo_fill(cr);
}

// The crown city on its hill: walls and towers with pointed roofs, the keep in the middle.
void Castle(cairo_t* cr, double cx, double ground, double s, bool lit) {
  struct Tower { double dx, w, h; };
  // Offsets, widths and heights are in units of s. The keep is the widest and tallest: 2.6 s of
  // wall, 0.7 s of roof and 0.3 s of pennant make 3.6 s in all.
  const Tower towers[] = {{-1.3, 0.32, 1.3}, {-0.75, 0.36, 1.8}, {0, 0.5, 2.6}, {0.7, 0.38, 2.0}, {1.3, 0.3, 1.4}};
  cairo_new_path(cr);
  // The wall goes 4 pixels below the given ground so that its foot is not left hanging over uneven
  // land.
  cairo_rectangle(cr, cx - s * 1.4, ground - s * 0.8, s * 2.8, s * 0.8 + 4);
  cairo_set_source_rgb(cr, 0.78, 0.72, 0.62);
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline, 0.85);
  cairo_set_line_width(cr, std::max(1.0, s * 0.04));
  cairo_stroke(cr);
  for (int i = 0; i < 14; ++i) {
    cairo_new_path(cr);
    // Battlements stand 0.2 s apart and are 0.11 s wide. The last one starts at 1.2 s and ends at
    // 1.31 s, inside the wall's end at 1.4 s.
    cairo_rectangle(cr, cx - s * 1.4 + i * s * 0.2, ground - s * 0.9, s * 0.11, s * 0.12);
    cairo_set_source_rgb(cr, 0.72, 0.66, 0.56);
    cairo_fill(cr);
  }
  for (const Tower& t : towers) {
    double x = cx + t.dx * s, w = t.w * s, top = ground - t.h * s;
    cairo_new_path(cr);
    cairo_rectangle(cr, x - w / 2, top, w, t.h * s);
    // Both ends share the same y, so the shading runs only from left to right: each tower is light
    // on the left, where the other shapes have their light.
    SetGradient(cr, x - w / 2, 0, x + w / 2, 0, {{0, Rgb{0.88, 0.82, 0.7}}, {1, Rgb{0.62, 0.56, 0.5}}});
    cairo_fill_preserve(cr);
    SetColor(cr, kOutline, 0.85);
    // The strokes of towers and roofs keep the width that was set for the wall.
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x - w * 0.65, top);
    cairo_line_to(cr, x, top - w * 1.4);
    cairo_line_to(cr, x + w * 0.65, top);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.45, 0.32, 0.62);
    cairo_fill_preserve(cr);
    SetColor(cr, kOutline, 0.85);
    cairo_stroke(cr);
    // A pennant of honey gold on the top of each roof.
    cairo_new_path(cr);
    cairo_move_to(cr, x, top - w * 1.4);
    cairo_line_to(cr, x, top - w * 1.4 - s * 0.3);
    cairo_line_to(cr, x + s * 0.22, top - w * 1.4 - s * 0.24);
    cairo_line_to(cr, x, top - w * 1.4 - s * 0.18);
    cairo_set_source_rgb(cr, 0.95, 0.72, 0.25);
    cairo_fill(cr);
    for (int k = 0; k < 2; ++k) {
      // The windows start at 0.25 and 0.55 of the tower's height from its top, so they scale with
      // each tower.
      double wy = top + t.h * s * (0.25 + 0.3 * k);
      if (lit) {
        // The glow is centred 0.08 s lower, at the middle of the dark window that the other branch
        // would draw.
        Glow(cr, x, wy + s * 0.08, s * 0.06, Rgb{1, 0.8, 0.4}, 0.95);
      } else {
        cairo_new_path(cr);
        cairo_rectangle(cr, x - s * 0.05, wy, s * 0.1, s * 0.16);
        SetColor(cr, kOutline, 0.7);
        cairo_fill(cr);
      }
    }
  }
}

// The watermill by the river: a house and its great wheel.
void Mill(cairo_t* cr, double x, double ground, double s) {
  Cottage(cr, x, ground, s);
  // The wheel's left edge reaches 0.25 s from the house's middle and so overlaps the wall, which
  // ends at 0.5 s. Its lowest point is 0.15 s below the ground line.
  double wx = x + s * 0.75, wy = ground - s * 0.35, r = s * 0.5;
  cairo_new_path(cr);
  cairo_arc(cr, wx, wy, r, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.55, 0.36, 0.2);
  cairo_set_line_width(cr, std::max(2.0, s * 0.09));
  cairo_stroke_preserve(cr);
  SetColor(cr, kOutline, 0.8);
  cairo_set_line_width(cr, std::max(1.0, s * 0.03));
  cairo_stroke(cr);
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4;
    cairo_new_path(cr);
    cairo_move_to(cr, wx, wy);
    // Spokes run 12 percent past the rim, and those ends read as the wheel's paddles.
    cairo_line_to(cr, wx + std::cos(a) * r * 1.12, wy + std::sin(a) * r * 1.12);
    cairo_set_source_rgb(cr, 0.5, 0.32, 0.18);
    cairo_set_line_width(cr, std::max(1.5, s * 0.06));
    cairo_stroke(cr);
  }
}

// A lake or a river in the valley floor: the sky's colours in it, light streaks on the
// ripples and the sun's road across it; `ice` turns it into a frozen lake.
void PaintWater(Canvas& c, const art::Group& layer, double sunX) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  uint32_t ls = SeedOf(layer);
  // Both levels are shares of the picture's height, counted from the top, so `bottomLevel` should
  // be the larger.
  double top = layer.num("level", 0.7) * H, bottom = layer.num("bottomLevel", 1.0) * H;
  Rgb near = ColorOf(layer, "bottom", Rgb{0.2, 0.42, 0.5}), far = ColorOf(layer, "top", Rgb{0.6, 0.78, 0.8});
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, top, W, bottom - top);
  SetGradient(cr, 0, top, 0, bottom, {{0, far}, {1, near}});
  cairo_fill(cr);
  art::Rng rng(ls);
  bool ice = layer.num("ice", 0) > 0;
  for (int i = 0, n = int(layer.num("ripples", 60)); i < n; ++i) {
    // t is 0 at the far shore and 1 at the near one. It makes near streaks longer, by a factor
    // from 0.4 to 1.4, and thicker; the bound of 1 avoids a division by zero in very shallow
    // water.
    double y = rng.range(top + 2, bottom), t = (y - top) / std::max(1.0, bottom - top);
    // Starting up to one length left of the picture lets streaks enter from outside, so the left
    // edge does not look emptier than the rest.
    double len = rng.range(20, 90) * (0.4 + t), x = rng.range(-len, W);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    // On ice the lines tilt by up to 6 pixels and read as cracks; on open water they stay level.
    cairo_line_to(cr, x + len, y + (ice ? rng.range(-6, 6) : 0));
    cairo_set_source_rgba(cr, 1, 0.97, 0.88, ice ? 0.35 : rng.range(0.15, 0.4));
    cairo_set_line_width(cr, ice ? 1 : 1 + 1.5 * t);
    cairo_stroke(cr);
  }
  // The sun's road of light on the water.
  cairo_pattern_t* p = cairo_pattern_create_linear(sunX - 90, 0, sunX + 90, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.9, 0.6, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.9, 0.6, layer.num("shine", 0.3));
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.6, 0);
  cairo_set_source(cr, p);
  cairo_new_path(cr);
  cairo_rectangle(cr, sunX - 90, top, 180, bottom - top);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, top);
  cairo_line_to(cr, W, top);
  cairo_set_source_rgba(cr, 1, 0.96, 0.85, 0.45);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// The volcano's crater: its glow, lava running down the slope and smoke above.
void PaintCrater(Canvas& c, const art::Group& layer, double x, double y, double width) {
  cairo_t* cr = c.cr();
  // The offset gives lava a random sequence apart from the one PaintWater or the trees start from
  // the bare layer seed.
  art::Rng rng(SeedOf(layer) + 5);
  Glow(cr, x, y + 6, width * 0.06, Rgb{1, 0.55, 0.2}, 0.9);
  for (int i = 0, n = int(layer.num("lava", 0)); i < n; ++i) {
    // A stream ends up to a quarter of the crater width to either side and runs 0.3 to 0.8 of the
    // layer's `amp` down the slope.
    double dx = rng.range(-0.5, 0.5) * width * 0.5, len = rng.range(0.3, 0.8) * layer.num("amp", 100);
    cairo_new_path(cr);
    cairo_move_to(cr, x + rng.range(-8, 8), y + 4);
    cairo_curve_to(cr, x + dx * 0.3, y + len * 0.4, x + dx * 0.8 + rng.range(-20, 20), y + len * 0.7, x + dx,
                   y + len);
    cairo_set_source_rgba(cr, 1, 0.42, 0.12, 0.5);
    cairo_set_line_width(cr, 9);
    // The broad, half-clear stroke is the glow of the lava and the narrow one its hot core; both
    // follow the one path.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 1, 0.8, 0.35, 0.95);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  for (int i = 0, n = int(layer.num("smoke", 0)); i < n; ++i) {
    // t grows from 0 towards 1 along the plume. Puffs widen from 0.05 to nearly 0.17 of the width,
    // drift right as they climb, and thin out from 0.55 opacity to nearly 0.22.
    double t = double(i) / std::max(1, n), r = width * (0.05 + 0.12 * t);
    double sx = x + std::sin(i * 1.3) * width * 0.06 + t * width * 0.25, sy = y - 10 - t * width * 0.55;
    // A shadow without offset serves as a soft ball of smoke; no sharp shape is drawn over it.
    SoftShadow(c, [&](cairo_t* k) { cairo_arc(k, sx, sy, r, 0, 2 * M_PI); }, 0, 0, r * 0.5,
               Rgb{0.5, 0.42, 0.42}, 0.55 * (1 - t * 0.6));
  }
}

// Bands of mist lying over the land.
void PaintFog(Canvas& c, const art::Group& g) {
  // `fog` is read without a default, which is fine because PaintLandscape calls this only when the
  // value is above zero.
  double H = c.height(), amount = g.num("fog");
  uint32_t seed = SeedOf(g) + 909;
  Rgb tint = ColorOf(g, "fogColor", Rgb{0.88, 0.88, 0.9});
  double from = g.num("fogTop", 0.45) * H;
  c.ForEachPixel([&](int x, int y, double& r, double& gg, double& b, double&) {
    if (y < from) return;
    // Mist thickens over 0.3 of the height below its top edge. In a picture 1000 high with the
    // default `fogTop` it starts at 450 and is full from 750 down.
    double t = std::min(1.0, (y - from) / (H * 0.3));
    // The noise is stretched to 260 pixels across against 40 down, which turns round blotches into
    // lying bands.
    double band = Fbm(x / 260.0, y / 40.0, seed, 3);
    // The cap of 0.9 always leaves some of the land showing. With amount 0.5, full depth and a
    // band value of 0.5 the share of mist is 0.475. Alpha is left as it is.
    double f = std::clamp(amount * t * (0.45 + band), 0.0, 0.9);
    r += (tint.r - r) * f;
    gg += (tint.g - gg) * f;
    b += (tint.b - b) * f;
  });
}

// Backdrop: a sky (with `stars` at night), a low sun or moon, soft clouds, and layers from
// far to near in file order: rolling `hillsN` or jagged `peaksN` (snow caps, a glowing
// crater with lava and smoke) with trees, firs, fruit, cottages, a mill, the crown city
// and lit windows on them, and `waterN` lakes and rivers; then fog and falling snow,
// under a paper grain.
void PaintLandscape(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  uint32_t seed = SeedOf(g);
  // Only the clouds draw from this generator. Stars and snow have seeds of their own, so changing
  // their number does not move the clouds.
  art::Rng rng(seed);
  // `sky = 0`: only the hills, on a clear ground, for a layer laid over another picture.
  const bool withSky = g.num("sky", 1) != 0;
  // The list is x, y and radius in pixels, and a given list needs all three. It is read even
  // without a sky, because water layers place the sun's road by its x.
  std::vector<double> sun = g.nums("sun", {W * 0.7, H * 0.38, 60});
  if (withSky) {
    Rgb top = ColorOf(g, "skyTop", Rgb{0.36, 0.62, 0.72}), bottom = ColorOf(g, "skyBottom", Rgb{0.98, 0.85, 0.6});
    // The gradient ends at the horizon; below it cairo goes on with the bottom colour until the
    // land covers it.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, H * g.num("horizon", 0.7));
    cairo_pattern_add_color_stop_rgb(sky, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    if (g.has("stars")) {
      art::Rng sr(seed + 101);
      for (int i = 0, n = int(g.num("stars")); i < n; ++i) {
        // Stars stop at 0.85 of the way to the horizon, which is 0.595 of the height by default.
        double x = sr.range(0, W), y = sr.range(0, H * g.num("horizon", 0.7) * 0.85);
        Glow(cr, x, y, sr.range(0.6, 1.8), Rgb{1, 0.96, 0.85}, sr.range(0.4, 0.95));
      }
    }

    Rgb sunGlow = ColorOf(g, "sunGlow", Rgb{1, 0.86, 0.55});
    // The glow reaches seven sun radii and fades to clear, so it can be painted over the whole sky
    // before the disc is set on it.
    cairo_pattern_t* glow = cairo_pattern_create_radial(sun[0], sun[1], sun[2] * 0.5, sun[0], sun[1], sun[2] * 7);
    cairo_pattern_add_color_stop_rgba(glow, 0, sunGlow.r, sunGlow.g, sunGlow.b, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1, sunGlow.r, sunGlow.g, sunGlow.b, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_new_path(cr);
    cairo_arc(cr, sun[0], sun[1], sun[2], 0, 2 * M_PI);
    Rgb disc = ColorOf(g, "sunDisc", Rgb{1, 0.97, 0.86});
    cairo_set_source_rgba(cr, disc.r, disc.g, disc.b, 0.95);
    cairo_fill(cr);

    Rgb cloudTint = ColorOf(g, "cloudColor", Rgb{1, 0.99, 0.95});
    for (int i = 0, n = int(g.num("clouds", 5)); i < n; ++i) {
      double cx = rng.range(0, W), cy = rng.range(H * 0.06, H * 0.34), s = rng.range(36, 80);
      // Five puffs side by side on a flat bar make one cloud. It is traced twice, by SoftShadow
      // for the pale halo and on the canvas for the body, and so takes its context as an argument.
      auto cloud = [&](cairo_t* k) {
        for (int j = 0; j < 5; ++j) {
          cairo_new_sub_path(k);
          cairo_arc(k, cx + (j - 2) * s * 0.55, cy - std::sin(j * 0.8 + 0.3) * s * 0.25, s * (0.45 + 0.12 * (j % 2)), 0,
                    2 * M_PI);
        }
        cairo_rectangle(k, cx - s * 1.1, cy - s * 0.05, s * 2.2, s * 0.5);
      };
      SoftShadow(c, cloud, 0, 0, s * 0.18, Rgb{1, 0.96, 0.9}, 0.45);
      cairo_new_path(cr);
      cloud(cr);
      cairo_pattern_t* cp = cairo_pattern_create_linear(0, cy - s * 0.7, 0, cy + s * 0.45);
      cairo_pattern_add_color_stop_rgba(cp, 0, cloudTint.r, cloudTint.g, cloudTint.b, 0.95);
      cairo_pattern_add_color_stop_rgba(cp, 1, cloudTint.r * 0.86, cloudTint.g * 0.81, cloudTint.b * 0.88, 0.85);
      cairo_set_source(cr, cp);
      cairo_fill(cr);
      cairo_pattern_destroy(cp);
    }
  }

  // Order matters: each layer paints over those before it, so a description lists the farthest
  // first. Groups whose names start otherwise, such as texts, are passed over here.
  for (const art::Group& layer : g.groups) {
    if (layer.name.rfind("water", 0) == 0) {
      PaintWater(c, layer, sun[0]);
      continue;
    }
    bool peaks = layer.name.rfind("peaks", 0) == 0;
    if (layer.name.rfind("hills", 0) != 0 && !peaks) continue;
    uint32_t ls = SeedOf(layer);
    double base = layer.num("base", 0.7) * H, amp = layer.num("amp", 40), wave = layer.num("wave", 300);
    // `rise`: how far (a share of the height) the ridge climbs from the left edge to the right.
    double rise = layer.num("rise", 0) * H;
    // A missing `bottom` is derived from the top colour, so a layer can be described by one colour
    // alone.
    Rgb a = ColorOf(layer, "top", Rgb{0.55, 0.7, 0.35}), b = ColorOf(layer, "bottom", Shade(a, 0.7));
    std::vector<double> crater = layer.nums("crater", {});
    // profile = x, y, x, y ...: the ground's height in pixels along the picture, straight
    // between the points, where the ridge must stand (something hides behind it).
    std::vector<double> profile = layer.nums("profile", {});
    // Two points are the least that make a line; a shorter list is ignored. The base becomes the
    // smallest y, the highest ground, since shading and snow line are measured from it.
    if (profile.size() >= 4) {
      base = profile[1];
      for (size_t i = 3; i < profile.size(); i += 2) base = std::min(base, profile[i]);
    }
    // Gives the ground at x by joining the profile's points, which must come with x rising;
    // outside them it stays level. For 0, 300, 100, 200 and x = 25, t is 0.25 and the result 275.
    auto BaseAt = [&](double x) {
      if (profile.size() < 4) return base;
      if (x <= profile[0]) return profile[1];
      for (size_t i = 2; i + 1 < profile.size(); i += 2)
        if (x <= profile[i]) {
          // The lower bound guards against two points that share the same x.
          double t = (x - profile[i - 2]) / std::max(1e-6, profile[i] - profile[i - 2]);
          return profile[i - 1] + t * (profile[i + 1] - profile[i - 1]);
        }
      return profile[profile.size() - 1];
    };
    // The ridge depends on nothing but x and the layer's own values, so the same x always gives
    // the same height. The body, the rim, the outline and everything that stands on the layer rely
    // on that.
    auto ridge = [&](double x) {
      if (peaks) {
        // Sharp summits: folded noise, and a cone where the crater stands.
        double r = 1 - std::fabs(2 * Fbm(x / wave, 0.5, ls, 4) - 1);
        double y = base - amp * (r * r * 1.6 - 0.2);
        if (crater.size() >= 2) {
          // The crater is x and half width of its cone. The cone would reach 1.8 amp but is cut at
          // 1.65 amp, which leaves a flat rim for d below about 0.083: 20 pixels to each side for
          // a half width of 240.
          double d = std::fabs(x - crater[0]) / crater[1];
          double cone = base - amp * 1.8 * std::max(0.0, 1 - d);
          // Smaller y is higher, so min keeps whichever of mountain and cone stands above the
          // other.
          y = std::min(y, std::max(cone, base - amp * 1.65));
        }
        return y;
      }
      // The climb is centred on the picture: the left edge sinks by half of `rise` and the right
      // edge lifts by half. Noise and a slow sine add the rolls, and the seed shifts the sine so
      // that layers need not swell in step.
      return BaseAt(x) - rise * (x / W - 0.5) -
             amp * ((Fbm(x / wave, 0.5, ls, 3) - 0.5) * 3.2 + 0.35 * std::sin(x / (wave * 1.7) + ls % 7));
    };
    // Without `snow` the line lies far above the picture, so no pixel passes the snow test below.
    double snowLine = layer.has("snow") ? base - amp * layer.num("snow") : -1e9;
    Rgb snowColor = ColorOf(layer, "snowColor", Rgb{0.95, 0.96, 1});
    auto hill = [&](cairo_t* k) {
      cairo_move_to(k, -2, H + 2);
      // The ridge is sampled every 4 pixels, from just outside the left edge to just outside the
      // right, so the closing sides stay out of sight.
      for (double x = -2; x <= W + 2; x += 4) cairo_line_to(k, x, ridge(x));
      cairo_line_to(k, W + 2, H + 2);
      cairo_close_path(k);
    };
    // A light halo, slightly raised, stands behind the ridge and parts this layer from the farther
    // ones like haze. `haze = 0` removes it.
    SoftShadow(c, hill, 0, -2, 6, Shade(a, 1.3), 0.5 * layer.num("haze", 1));
    cairo_new_path(cr);
    // This path serves both the texture fill and the clip for the rim light, so nothing in between
    // may replace it.
    hill(cr);
    double y0 = base - amp * 1.6, y1 = std::min(H, base + H * 0.35);
    FillWithTexture(c, [&](double x, double y) {
      double t = std::clamp((y - y0) / (y1 - y0), 0.0, 1.0);
      Rgb col = Mix(a, b, t);
      double mottle = Fbm(x / 90.0, y / 45.0, ls + 3, 4);
      // Small steps across and longer ones down stretch this noise into upright streaks, like
      // blades of grass.
      double grass = Fbm(x / 3.0, y / 14.0, ls + 9, 2);
      // The mottle shifts the snow line up and down from place to place, which gives the snow a
      // ragged edge instead of a level one.
      if (y < snowLine + (mottle - 0.5) * amp * 0.5) col = Mix(snowColor, col, 0.12);
      return Shade(col, 0.86 + 0.26 * mottle + 0.08 * (grass - 0.5));
    });
    // Rim light along the ridge.
    cairo_save(cr);
    // The clip keeps the rim light on the hill itself; without it half of the stroke could spill
    // into the sky on steep slopes.
    cairo_clip(cr);
    cairo_new_path(cr);
    for (double x = -2; x <= W + 2; x += 4) cairo_line_to(cr, x, ridge(x) + 2);
    cairo_set_source_rgba(cr, 1, 0.93, 0.7, layer.num("rim", 0.35));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Only the ridge is traced again, not the closed hill, so no outline runs down the picture's
    // sides or along its foot.
    cairo_new_path(cr);
    for (double x = -2; x <= W + 2; x += 4) cairo_line_to(cr, x, ridge(x));
    SetColor(cr, kOutline, layer.num("stroke", 0.5));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);

    // The crater is painted after the slope, so lava lies on it, and before the trees, so they can
    // stand in front.
    if (crater.size() >= 2) PaintCrater(c, layer, crater[0], ridge(crater[0]), crater[1]);
    art::Rng lr(ls);
    // Trees and houses draw from the first generator; fruit, pines and lights from this one.
    // Adding fruit therefore leaves the trees where they are, though it does move the pines and
    // lights.
    art::Rng fr(ls + 77);
    Rgb leaf = ColorOf(layer, "leaf", Shade(a, 0.8));
    double ts = layer.num("treeSize", 20);
    // `treeSpan`: the share of the width the trees stand in.
    std::vector<double> span = layer.nums("treeSpan", {0, 1});
    for (int i = 0, n = int(layer.num("trees", 0)); i < n; ++i) {
      // A given `treeSpan` needs two values: 0.5 and 1 would keep the trees in the right half.
      double x = lr.range(span[0] * W, span[1] * W);
      double size = ts * lr.range(0.8, 1.2);
      // The foot is set 0.3 of the tree size below the ridge, so that no gap opens under the trunk
      // where the ground slopes.
      Tree(cr, x, ridge(x) + ts * 0.3, size, leaf, lr);
      if (layer.has("fruit")) Fruit(cr, x, ridge(x) + ts * 0.3, size, int(layer.num("fruit")), fr);
    }
    for (int i = 0, n = int(layer.num("pines", 0)); i < n; ++i) {
      double x = fr.range(0, W), size = ts * fr.range(0.55, 0.85);
      Pine(cr, x, ridge(x) + ts * 0.25, size, ColorOf(layer, "pineLeaf", Rgb{0.2, 0.4, 0.26}),
           layer.num("pineSnow", 0));
    }
    if (layer.has("mill")) {
      std::vector<double> m = layer.nums("mill");
      Mill(cr, m[0], ridge(m[0]) + m[1] * 0.25, m.size() > 1 ? m[1] : 40);
    }
    if (layer.has("castle")) {
      std::vector<double> k = layer.nums("castle");
      // The first number is the castle's x and the second its size, which may be left out and is
      // then 60.
      double size = k.size() > 1 ? k[1] : 60;
      Castle(cr, k[0], ridge(k[0]) + size * 0.3, size, layer.num("castleLit", 0) > 0);
    }
    double hs = layer.num("houseSize", 24);
    std::vector<double> village = layer.nums("village", {W * 0.3, 0});
    for (int i = 0, n = int(layer.num("houses", 0)); i < n; ++i) {
      // Houses stand 1.6 sizes apart with a small shift. Four houses of size 24 start at -76.8,
      // -38.4, 0 and 38.4 from the village's x, each moved by up to 7.2.
      double x = village[0] + (i - n / 2.0) * hs * 1.6 + lr.range(-hs * 0.3, hs * 0.3);
      Cottage(cr, x, ridge(x) + hs * 0.25, hs * lr.range(0.85, 1.15));
    }
    // Lit windows and lanterns scattered over the layer, a little below its ridge.
    Rgb lightColor = ColorOf(layer, "lightColor", Rgb{1, 0.78, 0.36});
    for (int i = 0, n = int(layer.num("lights", 0)); i < n; ++i) {
      // The depth is at least 6, so the range from 4 upward stays valid even for a small
      // `lightDepth`.
      double x = fr.range(0, W), y = ridge(x) + fr.range(4, std::max(6.0, layer.num("lightDepth", 60)));
      Glow(cr, x, y, fr.range(1.6, 3.4) * layer.num("lightSize", 1), lightColor, fr.range(0.7, 1));
    }
  }
  // Mist comes after all layers and dims their lights too; the snow follows it, so the flakes stay
  // bright in front.
  if (g.num("fog", 0) > 0) PaintFog(c, g);
  if (g.num("snowfall", 0) > 0) {
    art::Rng sr(seed + 303);
    for (int i = 0, n = int(g.num("snowfall")); i < n; ++i)
      Glow(cr, sr.range(0, W), sr.range(0, H), sr.range(1, 2.6), Rgb{0.95, 0.96, 1}, sr.range(0.5, 0.9));
  }
  // A warm vignette gathers the eye to the middle.
  cairo_pattern_t* v = cairo_pattern_create_radial(W / 2, H * 0.45, std::min(W, H) * 0.35, W / 2, H * 0.45, std::max(W, H) * 0.8);
  cairo_pattern_add_color_stop_rgba(v, 0, 0.2, 0.1, 0.05, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0.2, 0.1, 0.05, g.num("vignette", 0.45));
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
  // Texts come after fog, snow and vignette and are not dimmed by them; the grain goes over
  // everything, which ties the lettering to the painting.
  DrawTexts(c, g);
  c.Grain(g.num("grain", 0.04), seed + 11);
}

// Stripes: broad diagonal bands of deep brown laid over a screen behind a dialog.
void PaintStripes(Canvas& c, const art::Group& g, const std::string&) {
  double width = g.num("width", 46), a1 = g.num("alpha", 0.32), a2 = g.num("alpha2", 0.16);
  Rgb col = ColorOf(g, "color", Rgb{0.18, 0.09, 0.05});
  double W = c.width(), H = c.height();
  c.ForEachPixel([&](int x, int y, double& r, double& gg, double& b, double& a) {
    // `width` is half a period, measured along x + y, and must not be zero. With 46 a band is
    // strongest where x + y is 0, weakest at 46 and strongest again at 92.
    double t = std::fmod((x + y) / width, 2.0);
    double s = 0.5 + 0.5 * std::cos(t * M_PI);  // soft-edged bands
    double ex = (x - W / 2) / (W / 2), ey = (y - H / 2) / (H / 2);
    // The edge term is 0 in the middle, 0.5 halfway along a side and 1 in the corners. It adds up
    // to 0.25 of opacity, so the default bands reach 0.57 in a corner.
    double edge = std::min(1.0, 0.5 * (ex * ex + ey * ey));
    r = col.r;
    gg = col.g;
    b = col.b;
    a = a2 + (a1 - a2) * s + 0.25 * edge;
  });
}

// Title card: a dark warm ground with the studio's lantern, or a landscape; texts over it.
void PaintTitleCard(Canvas& c, const art::Group& g, const std::string& v) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  // The landscape painter draws the texts and the grain itself, so this returns at once; going on
  // would lay both over the picture a second time.
  if (g.str("ground", "dark") == "landscape") {
    PaintLandscape(c, g, v);
    return;
  }
  Rgb centre = ColorOf(g, "centre", Rgb{0.33, 0.19, 0.11}), edge = ColorOf(g, "edge", Rgb{0.09, 0.05, 0.03});
  cairo_pattern_t* p = cairo_pattern_create_radial(W / 2, H * 0.45, 20, W / 2, H * 0.45, W * 0.7);
  cairo_pattern_add_color_stop_rgb(p, 0, centre.r, centre.g, centre.b);
  cairo_pattern_add_color_stop_rgb(p, 1, edge.r, edge.g, edge.b);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  // `lantern` is both the switch and the size: zero or no value leaves the lantern out.
  if (g.num("lantern", 0) > 0) {
    std::vector<double> at = g.nums("lanternAt", {W / 2, H * 0.38});
    Lantern(c, at[0], at[1], g.num("lantern", 90));
  }
  DrawTexts(c, g);
  c.Grain(0.05, SeedOf(g));
}

// Logo: a wooden sign hanging on two ropes from the top edge, the title carved in gold
// on it, a sprig of leaves at each end.
void PaintLogo(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  uint32_t seed = SeedOf(g);
  art::Rng rng(seed);
  // The board is centred, with the same margin on both sides, and by default ends 16 pixels above
  // the foot to leave room for its shadow.
  double bx = g.num("boardX", 40), by = g.num("boardY", 46), bw = W - 2 * bx, bh = g.num("boardHeight", H - by - 16);
  // Ropes.
  for (double rx : {bx + bw * 0.16, bx + bw * 0.84}) {
    cairo_new_path(cr);
    cairo_move_to(cr, rx, 0);
    // The rope runs 14 pixels past the board's upper edge. The board is painted later and covers
    // that end, so the rope seems to be fastened behind it.
    cairo_line_to(cr, rx, by + 14);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0.72, 0.56, 0.34);
    cairo_set_line_width(cr, 5.5);
    cairo_stroke(cr);
    // Short slanted strokes every 8 pixels suggest the twist of the strands. They stop before the
    // rope's hidden end.
    for (double y = 4; y < by + 10; y += 8) {
      cairo_move_to(cr, rx - 2.5, y);
      cairo_line_to(cr, rx + 2.5, y + 4);
      SetColor(cr, kOutline, 0.55);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    }
  }
  auto board = [&](cairo_t* k) { RoundedRect(k, bx, by, bw, bh, bh * 0.22); };
  SoftShadow(c, board, 3, 6, 8, kOutline, 0.75);
  cairo_new_path(cr);
  board(cr);
  // Wood, bevel and outline all work on the one board path, so the outline below depends on both
  // calls leaving it current.
  FillWood(c, Rgb{0.74, 0.49, 0.25}, Rgb{0.45, 0.26, 0.12}, 14, seed);
  Bevel(cr, 5, 0.35, 0.5);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_new_path(cr);
  RoundedRect(cr, bx + 12, by + 12, bw - 24, bh - 24, bh * 0.16);
  SetColor(cr, kOutline, 0.45);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The rivets use the same two x positions as the ropes and so appear to hold them.
  for (double rx : {bx + bw * 0.16, bx + bw * 0.84}) Rivet(cr, rx, by + 12, 6);
  // Both sprigs start 8 pixels inside the board's ends, over the wood, and point up and outward:
  // pi + 0.5 to the left, -0.5 to the right.
  Sprig(cr, bx + 8, by + bh * 0.62, M_PI + 0.5, 70, rng);
  Sprig(cr, bx + bw - 8, by + bh * 0.62, -0.5, 70, rng);
  DrawTexts(c, g);
  c.Grain(0.03, seed + 5);
}

// The picture over a story's backdrop: clear in the middle, the edges warmly shaded, a
// dark band under the text at the bottom, and the ornament of who speaks: Orrin's
// lantern, Maela's sprigs of leaves, or a garland of lanterns for the valley alight.
void PaintStoryFrame(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  art::Rng rng(SeedOf(g));
  Rgb shade = ColorOf(g, "shade", Rgb{0.16, 0.08, 0.04});
  // The middle stays clear within 0.42 of the height; from there the shade grows outward to its
  // full strength at 0.62 of the width.
  cairo_pattern_t* v = cairo_pattern_create_radial(W / 2, H * 0.42, H * 0.42, W / 2, H * 0.42, W * 0.62);
  cairo_pattern_add_color_stop_rgba(v, 0, shade.r, shade.g, shade.b, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, shade.r, shade.g, shade.b, g.num("vignette", 0.6));
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
  double band = g.num("band", 0.55), from = g.num("bandTop", 0.7) * H;
  cairo_pattern_t* b = cairo_pattern_create_linear(0, from, 0, H);
  cairo_pattern_add_color_stop_rgba(b, 0, shade.r, shade.g, shade.b, 0);
  // The shade rises quickly and then slowly. With height 1000 and the defaults it starts at 700,
  // reaches 0.55 at 805 and ends at 0.7 at the bottom, so the text has an almost even ground.
  cairo_pattern_add_color_stop_rgba(b, 0.35, shade.r, shade.g, shade.b, band);
  cairo_pattern_add_color_stop_rgba(b, 1, shade.r, shade.g, shade.b, std::min(1.0, band + 0.15));
  cairo_set_source(cr, b);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, from, W, H - from);
  cairo_fill(cr);
  // A thin gilded rule over the text.
  if (g.num("rule", 1) > 0) {
    double ry = g.num("ruleY", 0.79) * H;
    // The rule covers the middle half of the width and fades out at both ends, so it has no hard
    // tips.
    cairo_pattern_t* r = cairo_pattern_create_linear(W * 0.25, 0, W * 0.75, 0);
    cairo_pattern_add_color_stop_rgba(r, 0, 0.95, 0.75, 0.35, 0);
    cairo_pattern_add_color_stop_rgba(r, 0.5, 0.95, 0.75, 0.35, 0.7);
    cairo_pattern_add_color_stop_rgba(r, 1, 0.95, 0.75, 0.35, 0);
    cairo_set_source(cr, r);
    cairo_new_path(cr);
    cairo_rectangle(cr, W * 0.25, ry, W * 0.5, 2);
    cairo_fill(cr);
  }
  // An ornament that is absent or has another name leaves just the shading and the rule.
  std::string ornament = g.str("ornament", "");
  if (ornament == "lantern") {
    std::vector<double> at = g.nums("at", {W - 300, 150});
    double s = g.num("scale", 70);
    cairo_new_path(cr);
    cairo_move_to(cr, at[0], 0);
    // The lantern's ring reaches up to a full scale above its centre, so ending the rope at 0.95
    // of the scale makes it meet the ring. The lantern is painted afterwards, over the rope's end.
    cairo_line_to(cr, at[0], at[1] - s * 0.95);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Lantern(c, at[0], at[1], s);
  } else if (ornament == "sprigs") {
    // Each upper corner gets two sprigs, one flat and long, one steep and 0.7 as long. The right
    // pair uses pi minus the left angles, which mirrors their direction.
    double s = g.num("scale", 120);
    // Inside the 4:3 screen, which starts 171 points in.
    Sprig(cr, 195, 10, 0.5, s, rng);
    Sprig(cr, W - 195, 10, M_PI - 0.5, s, rng);
    Sprig(cr, 190, 22, 1.2, s * 0.7, rng);
    Sprig(cr, W - 190, 22, M_PI - 1.2, s * 0.7, rng);
  } else if (ornament == "garland") {
    // A rope sagging across the top with small lanterns hanging from it.
    auto rope = [&](double x) { double t = (x - 171) / (W - 342); return 18 + 70 * 4 * t * (1 - t); };
    cairo_new_path(cr);
    for (double x = 171; x <= W - 171; x += 6) cairo_line_to(cr, x, rope(x));
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 0, n = int(g.num("lanterns", 7)); i < n; ++i) {
      // Each lantern hangs in the middle of its equal share of the rope, so none sits at an end.
      // The 26 pixels match the default scale, which brings the ring's top to the rope, give or
      // take the size's random tenth.
      double x = 171 + (W - 342) * (i + 0.5) / n, y = rope(x) + 26;
      Lantern(c, x, y, g.num("scale", 26) * rng.range(0.9, 1.1));
    }
  }
}

}  // namespace

// Every `textN` group of the description: a line of title text.
void DrawTexts(Canvas& c, const art::Group& g) {
  // Texts are drawn in the order of their groups, so a later one lies over an earlier one. The
  // painters call this near their end, before the grain where they have one.
  for (const art::Group& t : g.groups) {
    if (t.name.rfind("text", 0) != 0) continue;
    TextStyle st;
    // The style's own defaults serve as fallbacks, so a group names only what differs from them.
    st.font = t.str("font", st.font);
    st.size = t.num("size", st.size);
    st.top = ColorOf(t, "top", st.top);
    st.bottom = ColorOf(t, "bottom", st.bottom);
    // The default outline follows the size read above: a size of 50 gives 3.5. The size must
    // therefore be set first.
    st.outline = t.num("stroke", st.size * 0.07);
    st.outlineColor = ColorOf(t, "strokeColor", kOutline);
    st.shadow = t.num("shadow", st.shadow);
    // `text` is fetched with need and has no fallback here, while a missing x or y puts the line
    // at the picture's centre.
    DrawTitle(c, t.need("text"), t.num("x", c.width() / 2.0), t.num("y", c.height() / 2.0), st);
  }
}

// Ties each description name to its painter. "titlecard" also reaches the landscape painter by a
// direct call, not through this table.
void RegisterSceneryPainters() {
  Register("landscape", PaintLandscape);
  Register("stripes", PaintStripes);
  Register("titlecard", PaintTitleCard);
  Register("logo", PaintLogo);
  Register("storyframe", PaintStoryFrame);
}

}  // namespace paint
