// The campaign map: the whole land painted once from its layout (the lands of the ten
// chapters, the path, the rivers, the lakes, the volcano and its lava, the snowfields,
// forests, villages and the crown city) and cut into its tiles; and the small pictures
// standing on it, the level point and the wizard.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "common/map_layout.h"
#include "paint/painters.h"

namespace paint {

namespace {

using art::Pt;

// One land's centre, its ground colour and the distance over which it holds sway. At `reach` from
// the centre its weight has dropped to about 0.11, as PaintGround works it out.
struct Biome {
  Pt at;
  Rgb color;
  double reach;
};

// What a spot of land must keep clear of: the path, the rivers, the lakes.
struct Clearance {
  // Held by reference, so the layout must outlive this object.
  const art::MapLayout& m;
  // True if p is at least `road` from the path and `river` from every bank and shore. A river's
  // course is its middle line, hence the added half width. Lakes are tested as ellipses grown by
  // `river`, and the limit of 1.15 adds about 7% more: a lake with rx 100 and a margin of 20
  // blocks out to roughly 129 along its axis.
  bool Free(Pt p, double road, double river) const {
    if (art::DistanceToLine(m.road, p) < road) return false;
    for (const auto& r : m.rivers)
      if (art::DistanceToLine(r.course, p) < river + r.width / 2) return false;
    for (const auto& l : m.lakes) {
      double dx = (p.x - l.cx) / (l.rx + river), dy = (p.y - l.cy) / (l.ry + river);
      if (dx * dx + dy * dy < 1.15) return false;
    }
    return true;
  }
};

// Replaces the current path with an open line and leaves it for the caller to stroke. An empty
// list leaves an empty path.
void Line(cairo_t* cr, const std::vector<Pt>& pts) {
  cairo_new_path(cr);
  for (size_t i = 0; i < pts.size(); ++i) {
    if (i == 0) cairo_move_to(cr, pts[i].x, pts[i].y);
    else cairo_line_to(cr, pts[i].x, pts[i].y);
  }
}

// Keeps the path after stroking, so one line can be layered in several widths. The caller must
// therefore start a new path when it is done, or the next shape would include the old one. The
// round caps and joins also stay set on the context.
void Stroke(cairo_t* cr, Rgb c, double width, double alpha = 1) {
  SetColor(cr, c, alpha);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
}

// A wobbly ellipse: a lake's shore.
void Shore(cairo_t* cr, const art::Ellipse& l, double grow, uint32_t seed) {
  // The noise is sampled along a circle, so the wobble ends where it began and the shore closes
  // without a step. The same seed gives the same wobble, and `grow` is added after it, so two
  // calls with different `grow` make outlines that run alongside each other.
  cairo_new_path(cr);
  for (int i = 0; i <= 96; ++i) {
    double a = 2 * M_PI * i / 96;
    double wob = 1 + 0.07 * (Fbm(std::cos(a) * 2 + 5, std::sin(a) * 2 + 5, seed, 3) - 0.5) * 2;
    double x = l.cx + std::cos(a) * (l.rx * wob + grow), y = l.cy + std::sin(a) * (l.ry * wob + grow);
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// The ground colour of every spot: the chapters' lands blended softly into each other,
// computed at a quarter of the size and smoothed up.
void PaintGround(Canvas& c, const std::vector<Biome>& biomes, uint32_t seed) {
  // Noise and blending cost the same for every point, so a quarter of the size in each direction
  // means a sixteenth of the work: a 4096x3072 land needs 1024x768 points.
  const int step = 4, w = c.width() / step, h = c.height() / step;
  cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  unsigned char* data = cairo_image_surface_get_data(small);
  const int stride = cairo_image_surface_get_stride(small);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double px = x * step, py = y * step;
      // The borders between lands wander.
      double wx = px + (Fbm(px / 420.0, py / 420.0, seed, 3) - 0.5) * 420;
      double wy = py + (Fbm(px / 420.0 + 9, py / 420.0 + 3, seed + 1, 3) - 0.5) * 420;
      double sum = 0, r = 0, g = 0, b = 0;
      for (const Biome& bi : biomes) {
        double d2 = ((wx - bi.at.x) * (wx - bi.at.x) + (wy - bi.at.y) * (wy - bi.at.y)) / (bi.reach * bi.reach);
        // The weight falls off smoothly with the squared distance. The tiny constant keeps the sum
        // above zero far from every land, where the exponentials may vanish and the division below
        // would fail.
        double k = std::exp(-d2 * 2.2) + 1e-9;
        sum += k;
        r += k * bi.color.r;
        g += k * bi.color.g;
        b += k * bi.color.b;
      }
      // Finer noise varies the brightness, from 0.86 to 1.14 for noise between 0 and 1, so that
      // one land is not a flat colour.
      double shade = 0.86 + 0.28 * Fbm(px / 160.0, py / 160.0, seed + 2, 4);
      unsigned char* o = data + y * stride + x * 4;
      // An RGB24 pixel is a 32-bit word in native byte order, so on a little-endian machine blue
      // comes first and red third. Dividing by the sum of weights makes a true average of the
      // lands' colours.
      o[2] = (unsigned char)std::clamp(r / sum * shade * 255, 12.0, 255.0);
      o[1] = (unsigned char)std::clamp(g / sum * shade * 255, 12.0, 255.0);
      o[0] = (unsigned char)std::clamp(b / sum * shade * 255, 12.0, 255.0);
    }
  }
  // The pixels were written behind cairo's back, so it has to be told before the surface is used
  // as a source.
  cairo_surface_mark_dirty(small);
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_scale(cr, step, step);
  cairo_set_source_surface(cr, small, 0, 0);
  // Filter and extend belong to the pattern that cairo_set_source_surface has just made, so they
  // must follow it. Padding repeats the edge pixels, which also covers the last few pixels when
  // the size is not a multiple of 4.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(small);
}

void PaintLakes(Canvas& c, const art::MapLayout& m) {
  cairo_t* cr = c.cr();
  for (size_t i = 0; i < m.lakes.size(); ++i) {
    const art::Ellipse& l = m.lakes[i];
    // Each lake has its own seed, and both Shore calls share it so that the sand follows the
    // water's edge at an even distance. The ripples use it too, in a generator of their own that
    // leaves the map's random sequence alone.
    uint32_t seed = uint32_t(31 + i);
    Shore(cr, l, 18, seed);
    SetColor(cr, Rgb{0.86, 0.78, 0.55});
    cairo_fill(cr);
    Shore(cr, l, 0, seed);
    cairo_pattern_t* p = cairo_pattern_create_radial(l.cx - l.rx * 0.2, l.cy - l.ry * 0.2, 0, l.cx, l.cy,
                                                     std::max(l.rx, l.ry));
    cairo_pattern_add_color_stop_rgb(p, 0, 0.22, 0.52, 0.62);
    cairo_pattern_add_color_stop_rgb(p, 0.75, 0.30, 0.62, 0.68);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.50, 0.76, 0.74);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    Stroke(cr, Shade(kOutline, 1.6), 3, 0.7);
    // Stroke kept the shore's path, which would otherwise join the first ripple.
    cairo_new_path(cr);
    // Gentle ripples catching the light.
    art::Rng rng(seed);
    // The number of ripples follows the lake's size: radii of 200 and 100 give 8.
    for (int k = 0; k < int(l.rx * l.ry / 2500); ++k) {
      // The square root spreads the ripples evenly over the surface instead of crowding them at
      // the centre, and 0.8 holds their middles away from the shore.
      double a = rng.range(0, 2 * M_PI), r = std::sqrt(rng.uniform()) * 0.8;
      double x = l.cx + std::cos(a) * r * l.rx, y = l.cy + std::sin(a) * r * l.ry, len = rng.range(10, 26);
      cairo_new_path(cr);
      cairo_move_to(cr, x - len, y);
      cairo_curve_to(cr, x - len / 3, y - 4, x + len / 3, y - 4, x + len, y);
      Stroke(cr, Rgb{0.85, 0.95, 0.95}, 2, 0.45);
    }
    cairo_new_path(cr);
  }
}

void PaintRivers(Canvas& c, const art::MapLayout& m) {
  cairo_t* cr = c.cr();
  for (const auto& r : m.rivers) {
    // One path is stroked from the widest layer to the narrowest, so each leaves a rim of the one
    // before. A river 20 wide gets 28 of sand, 22 of dark edge, 20 of water and 5 of light. The
    // order must stay as it is, or the wide strokes would hide the narrow ones.
    Line(cr, r.course);
    Stroke(cr, Rgb{0.80, 0.74, 0.52}, r.width + 8, 0.8);
    Stroke(cr, Shade(kOutline, 1.5), r.width + 2, 0.6);
    Stroke(cr, Rgb{0.30, 0.60, 0.68}, r.width);
    Stroke(cr, Rgb{0.62, 0.84, 0.84}, std::max(1.5, r.width * 0.25), 0.6);
    cairo_new_path(cr);
  }
}

void PaintRoad(Canvas& c, const art::MapLayout& m) {
  cairo_t* cr = c.cr();
  Line(cr, m.road);
  // The dark line is 5 units wider than the road drawn over it, leaving a soft edge of 2.5 on each
  // side.
  Stroke(cr, Shade(kOutline, 1.4), 17, 0.45);
  Stroke(cr, Rgb{0.90, 0.80, 0.58}, 12);
  // Round caps lengthen every dash by half the line's width at both ends, so a 3-wide stroke shows
  // marks of about 9 with gaps of 11.
  double dash[] = {6, 14};
  cairo_set_dash(cr, dash, 2, 0);
  Stroke(cr, Rgb{0.72, 0.60, 0.40}, 3, 0.8);
  // The dash pattern is context state, so without this reset everything stroked later would be
  // dashed as well.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_new_path(cr);
}

// `base` is the y of the mountain's foot and x its middle. The tip leans left by 4% of the width
// and the crease between the faces meets the ground 8% to the right, so for a width of 100 they
// lie at x - 4 and x + 8.
void Peak(cairo_t* cr, double x, double base, double w, double h, bool snow, Rgb rock) {
  double tip = base - h;
  // The lit west face and the shaded east face.
  cairo_new_path(cr);
  cairo_move_to(cr, x - w / 2, base);
  cairo_line_to(cr, x - w * 0.04, tip);
  cairo_line_to(cr, x + w * 0.08, base);
  cairo_close_path(cr);
  SetColor(cr, Shade(rock, 1.2));
  cairo_fill(cr);
  cairo_move_to(cr, x - w * 0.04, tip);
  cairo_line_to(cr, x + w / 2, base);
  cairo_line_to(cr, x + w * 0.08, base);
  cairo_close_path(cr);
  SetColor(cr, Shade(rock, 0.75));
  cairo_fill(cr);
  if (snow) {
    cairo_move_to(cr, x - w * 0.04, tip);
    cairo_line_to(cr, x - w * 0.2, tip + h * 0.32);
    cairo_line_to(cr, x - w * 0.08, tip + h * 0.26);
    cairo_line_to(cr, x + w * 0.02, tip + h * 0.36);
    cairo_line_to(cr, x + w * 0.1, tip + h * 0.25);
    cairo_line_to(cr, x + w * 0.2, tip + h * 0.34);
    cairo_close_path(cr);
    SetColor(cr, Rgb{0.96, 0.97, 1.0});
    cairo_fill(cr);
  }
  // The outline goes over both slopes but leaves the foot open, so the mountain runs into the
  // ground without a line.
  cairo_move_to(cr, x - w / 2, base);
  cairo_line_to(cr, x - w * 0.04, tip);
  cairo_line_to(cr, x + w / 2, base);
  SetColor(cr, kOutline, 0.8);
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Stacks shadow, trunk, crown, highlight and fruit, each over the last. The point (x, y) lies
// inside the crown, with the trunk ending 0.8 r below it. Random numbers are drawn only for fruit.
void Tree(cairo_t* cr, double x, double y, double r, Rgb leaf, bool fruit, art::Rng& rng) {
  cairo_new_path(cr);
  cairo_arc(cr, x + r * 0.35, y + r * 0.55, r * 0.9, 0, 2 * M_PI);
  SetColor(cr, Rgb{0.15, 0.2, 0.1}, 0.22);
  cairo_fill(cr);
  cairo_rectangle(cr, x - r * 0.12, y, r * 0.24, r * 0.8);
  SetColor(cr, Rgb{0.42, 0.27, 0.14});
  cairo_fill(cr);
  cairo_arc(cr, x, y - r * 0.2, r, 0, 2 * M_PI);
  SetColor(cr, leaf);
  cairo_fill_preserve(cr);
  StrokeOutline(cr, 1.6, 0.7);
  cairo_arc(cr, x - r * 0.3, y - r * 0.5, r * 0.45, 0, 2 * M_PI);
  SetColor(cr, Shade(leaf, 1.3), 0.8);
  cairo_fill(cr);
  if (fruit) {
    for (int k = 0; k < 4; ++k) {
      cairo_arc(cr, x + rng.range(-0.6, 0.6) * r, y - r * 0.2 + rng.range(-0.6, 0.5) * r, r * 0.16, 0, 2 * M_PI);
      SetColor(cr, Rgb{0.85, 0.2, 0.15});
      cairo_fill(cr);
    }
  }
}

void Pine(cairo_t* cr, double x, double y, double h, Rgb leaf, bool snow) {
  cairo_new_path(cr);
  // Three tiers start 0.28 h apart and are each 0.42 h high, so each covers the foot of the one
  // above and the lowest ends just over y. Their widths grow from 0.28 h to 0.52 h. All are wound
  // the same way, so a single fill covers the overlaps.
  for (int k = 0; k < 3; ++k) {
    double top = y - h + k * h * 0.28, w = h * (0.28 + 0.12 * k);
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x + w / 2, top + h * 0.42);
    cairo_line_to(cr, x - w / 2, top + h * 0.42);
    cairo_close_path(cr);
  }
  SetColor(cr, leaf);
  cairo_fill_preserve(cr);
  StrokeOutline(cr, 1.4, 0.7);
  if (snow) {
    cairo_move_to(cr, x, y - h);
    cairo_line_to(cr, x + h * 0.09, y - h * 0.8);
    cairo_line_to(cr, x - h * 0.09, y - h * 0.8);
    cairo_close_path(cr);
    SetColor(cr, Rgb{0.97, 0.98, 1});
    cairo_fill(cr);
  }
}

// Here y is the ground line and x the middle. The roof starts a little below the top of the wall,
// so no gap shows between them, and its ridge is 1.1 s above the ground.
void House(cairo_t* cr, double x, double y, double s, Rgb wall, Rgb roof) {
  cairo_new_path(cr);
  cairo_rectangle(cr, x - s * 0.5, y - s * 0.6, s, s * 0.6);
  SetColor(cr, wall);
  cairo_fill_preserve(cr);
  StrokeOutline(cr, 1.5, 0.85);
  cairo_move_to(cr, x - s * 0.65, y - s * 0.58);
  cairo_line_to(cr, x, y - s * 1.1);
  cairo_line_to(cr, x + s * 0.65, y - s * 0.58);
  cairo_close_path(cr);
  SetColor(cr, roof);
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline, 0.85);
  cairo_stroke(cr);
  cairo_rectangle(cr, x - s * 0.12, y - s * 0.3, s * 0.24, s * 0.3);
  SetColor(cr, Rgb{0.45, 0.28, 0.15});
  cairo_fill(cr);
}

// The height h is the wall alone, and the roof adds 1.3 w. A tower 26 wide and 70 high therefore
// stands nearly 104 tall.
void Tower(cairo_t* cr, double x, double y, double w, double h, Rgb wall, Rgb roof) {
  cairo_new_path(cr);
  cairo_rectangle(cr, x - w / 2, y - h, w, h);
  SetColor(cr, wall);
  cairo_fill_preserve(cr);
  StrokeOutline(cr, 2, 0.85);
  cairo_move_to(cr, x - w * 0.65, y - h);
  cairo_line_to(cr, x, y - h - w * 1.3);
  cairo_line_to(cr, x + w * 0.65, y - h);
  cairo_close_path(cr);
  SetColor(cr, roof);
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline, 0.85);
  cairo_stroke(cr);
  cairo_rectangle(cr, x - w * 0.12, y - h * 0.7, w * 0.24, h * 0.2);
  SetColor(cr, Rgb{1, 0.85, 0.45});
  cairo_fill(cr);
}

void Volcano(Canvas& c, const art::MapLayout& m) {
  cairo_t* cr = c.cr();
  double x = m.volcano.x, y = m.volcano.y;
  // The glow of the fire within, without blurring the whole land.
  cairo_pattern_t* glow = cairo_pattern_create_radial(x, y + 10, 10, x, y + 10, 150);
  // The glow fades to nothing at radius 150, the same as the circle filled, so its edge does not
  // show.
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.5, 0.12, 0.55);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.45, 0.1, 0);
  cairo_set_source(cr, glow);
  cairo_arc(cr, x, y + 10, 150, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  cairo_new_path(cr);
  // The layout's point is the middle of the crater. The cone spreads 330 to each side and its foot
  // lies 300 lower, which is why PaintWholeMap sorts it by y + 300.
  cairo_move_to(cr, x - 330, y + 300);
  cairo_curve_to(cr, x - 200, y + 180, x - 90, y + 40, x - 60, y);
  cairo_line_to(cr, x + 60, y);
  cairo_curve_to(cr, x + 90, y + 40, x + 200, y + 180, x + 330, y + 300);
  cairo_close_path(cr);
  SetGradient(cr, x - 330, 0, x + 330, 0,
              {{0, Rgb{0.50, 0.36, 0.30}}, {0.45, Rgb{0.44, 0.30, 0.25}}, {1, Rgb{0.26, 0.17, 0.15}}});
  cairo_fill_preserve(cr);
  StrokeOutline(cr, 3, 0.8);
  // Ridges down the flanks.
  art::Rng rng(7);
  for (int k = 0; k < 9; ++k) {
    // t goes from -0.8 to 0.8 in steps of 0.2, and the factors of 55 to 300 fan the lines out as
    // they descend. The middle one, at t = 0, falls almost straight.
    double t = -0.8 + 1.6 * k / 8;
    cairo_move_to(cr, x + t * 55, y + 8);
    cairo_curve_to(cr, x + t * 120, y + 100, x + t * 220, y + 200, x + t * 300 + rng.range(-20, 20), y + 290);
    SetColor(cr, Rgb{0.22, 0.14, 0.12}, 0.35);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // Squashing the circle gives a crater 62 by about 22. A path is not part of cairo's saved state,
  // so the ellipse survives the restore and is filled below with a gradient in unscaled
  // coordinates.
  cairo_scale(cr, 1, 0.35);
  cairo_arc(cr, 0, 0, 62, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 5, x, y, 62);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.9, 0.45);
  cairo_pattern_add_color_stop_rgb(p, 0.6, 0.98, 0.45, 0.1);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.16, 0.08);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void PaintLava(Canvas& c, const art::MapLayout& m) {
  cairo_t* cr = c.cr();
  for (const auto& ch : m.lava) {
    Line(cr, ch);
    // Three translucent strokes overlap into a glow that is strongest in the middle, where the
    // cover adds up to 1 - 0.84^3, about 0.41.
    for (double w : {44.0, 34.0, 24.0}) Stroke(cr, Rgb{1, 0.4, 0.08}, w, 0.16);
    Stroke(cr, Rgb{0.45, 0.14, 0.08}, 14);
    Stroke(cr, Rgb{0.98, 0.45, 0.10}, 9);
    Stroke(cr, Rgb{1, 0.85, 0.4}, 3);
    cairo_new_path(cr);
  }
}

// The whole land, painted once per run of the generator and cut into tiles.
std::unique_ptr<Canvas> PaintWholeMap(const art::Group& g) {
  art::MapLayout m = art::ReadMapLayout(g);
  auto c = std::make_unique<Canvas>(m.width, m.height);
  cairo_t* cr = c->cr();
  uint32_t seed = SeedOf(g);
  std::vector<Biome> biomes;
  if (const art::Group* lands = g.group("lands")) {
    for (const art::Group& b : lands->groups) {
      std::vector<double> at = b.nums("at", {0, 0});
      biomes.push_back({{at[0], at[1]}, ColorOf(b, "color", Rgb{0.5, 0.6, 0.3}), b.num("reach", 700)});
    }
  }
  // With a single land its weight cancels out in PaintGround, so the whole map gets this colour,
  // varied only by the shading noise.
  if (biomes.empty()) biomes.push_back({{2048, 1536}, Rgb{0.5, 0.65, 0.3}, 3000});
  PaintGround(*c, biomes, seed);

  Clearance clear{m};
  // All the scattered features below draw from this one generator in turn. Adding, removing or
  // reordering a draw shifts everything that comes after it, so a small change up here can
  // rearrange the whole map.
  art::Rng rng(seed + 11);
  auto in = [](Pt p, const std::vector<double>& box) {
    // A box is x0, y0, x1, y1 with its edges included, and one with fewer than four numbers
    // contains nothing.
    return box.size() >= 4 && p.x >= box[0] && p.y >= box[1] && p.x <= box[2] && p.y <= box[3];
  };
  std::vector<double> snowBox = g.nums("snow", {2800, 0, 3824, 1024});

  // Snow drifts over the snowfields' ground.
  for (int k = 0; k < 260; ++k) {
    // The drifts spill over the box, by 60 on the left and below and by 200 on the right, so the
    // snowfield has no straight border. The braces also fix the order of the draws, x before y.
    Pt p{rng.range(snowBox[0] - 60, snowBox[2] + 200), rng.range(snowBox[1], snowBox[3] + 60)};
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    cairo_scale(cr, 1, 0.4);
    cairo_arc(cr, 0, 0, rng.range(30, 90), 0, 2 * M_PI);
    cairo_restore(cr);
    // Every third drift is bluish, giving shadows among the white ones.
    SetColor(cr, k % 3 ? Rgb{0.98, 0.99, 1} : Rgb{0.78, 0.85, 0.95}, 0.55);
    cairo_fill(cr);
  }
  for (const art::Group& ice : g.groups) {
    if (ice.name != "ice") continue;
    std::vector<double> l = ice.nums("lake");
    if (l.size() < 4) continue;
    Shore(cr, {l[0], l[1], l[2], l[3]}, 0, 5);
    SetColor(cr, Rgb{0.74, 0.88, 0.96});
    cairo_fill_preserve(cr);
    Stroke(cr, Rgb{0.55, 0.68, 0.82}, 3);
    cairo_new_path(cr);
  }

  // Fields of the riverside farms: golden stripes.
  if (const art::Group* fields = g.group("fields")) {
    std::vector<double> v = fields->nums("at");
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
      cairo_save(cr);
      cairo_translate(cr, v[i], v[i + 1]);
      cairo_rotate(cr, rng.range(-0.5, 0.5));
      double w = rng.range(110, 170), h = rng.range(70, 110);
      cairo_rectangle(cr, -w / 2, -h / 2, w, h);
      // i advances by 2, so i % 4 is 0 for every other field: the first is green, the second
      // golden, the third green again.
      SetColor(cr, i % 4 ? Rgb{0.86, 0.74, 0.36} : Rgb{0.66, 0.74, 0.34}, 0.9);
      cairo_fill_preserve(cr);
      StrokeOutline(cr, 2, 0.35);
      for (double s = -w / 2 + 8; s < w / 2; s += 12) {
        cairo_move_to(cr, s, -h / 2 + 3);
        cairo_line_to(cr, s, h / 2 - 3);
      }
      SetColor(cr, Rgb{0.6, 0.5, 0.22}, 0.35);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  }
  // The quarry's stepped pits.
  if (const art::Group* quarry = g.group("quarry")) {
    std::vector<double> v = quarry->nums("at");
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
      // Each ring is 18 smaller in radius, 6 lower and a tenth darker than the last, so radii of
      // 90, 72, 54 and 36 read as steps going down.
      for (int step = 0; step < 4; ++step) {
        cairo_save(cr);
        cairo_translate(cr, v[i], v[i + 1] + step * 6);
        cairo_scale(cr, 1, 0.55);
        cairo_arc(cr, 0, 0, 90 - step * 18, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColor(cr, Shade(Rgb{0.70, 0.66, 0.60}, 1.0 - step * 0.1));
        cairo_fill_preserve(cr);
        StrokeOutline(cr, 2, 0.5);
      }
    }
  }

  // Flat features come before anything that stands up, and in this order, so that rivers run over
  // the lakes' edges and the road passes over the rivers.
  PaintLakes(*c, m);
  PaintRivers(*c, m);
  PaintRoad(*c, m);

  // Everything that stands up is drawn from the top of the map down, so nearer things
  // overlap farther ones.
  struct Thing {
    // The y of the thing's foot, by which the drawing is ordered. The drawing itself is put off
    // until everything has been gathered.
    double y;
    std::function<void()> draw;
  };
  std::vector<Thing> things;
  auto add = [&](double y, std::function<void()> f) { things.push_back({y, std::move(f)}); };

  std::vector<double> mountains = g.nums("mountains");  // boxes x0, y0, x1, y1
  for (size_t b = 0; b + 3 < mountains.size(); b += 4) {
    std::vector<double> box(mountains.begin() + long(b), mountains.begin() + long(b) + 4);
    // The count follows the box's area: 900 by 500 makes 50 attempts. Places that fail the tests
    // below are dropped and not tried again, so fewer peaks may appear.
    int count = int((box[2] - box[0]) * (box[3] - box[1]) / 9000);
    for (int k = 0; k < count; ++k) {
      Pt p{rng.range(box[0], box[2]), rng.range(box[1], box[3])};
      double w = rng.range(110, 220), h = w * rng.range(0.55, 0.8);
      // The test is made a third of the way up the mountain with margins that grow with its width,
      // because the body covers the land behind its foot. A peak 200 wide must be 160 from the
      // road.
      if (!clear.Free({p.x, p.y - h / 3}, 60 + w / 2, 20 + w / 3)) continue;
      if (std::hypot(p.x - m.volcano.x, p.y - m.volcano.y) < 420) continue;
      // Peaks far enough north get a white cap even outside the snowfields, while the bluish rock
      // depends on the box alone.
      bool snow = p.y < 700 || in(p, snowBox);
      Rgb rock = in(p, snowBox) ? Rgb{0.62, 0.66, 0.74} : Rgb{0.55, 0.49, 0.43};
      // Captured by value, since the loop's variables are gone by the time the drawing runs.
      add(p.y, [=] { Peak(cr, p.x, p.y, w, h, snow, rock); });
    }
  }
  // Cone and lava form one entry, so nothing can be sorted between them. Capturing by reference
  // works here because the list is drawn before this function returns.
  add(m.volcano.y + 300, [&] { Volcano(*c, m); PaintLava(*c, m); });

  if (const art::Group* woods = g.group("woods")) {
    for (const art::Group& wd : woods->groups) {
      std::vector<double> box = wd.nums("box");
      if (box.size() < 4) continue;
      int count = int(wd.num("count", 100));
      Rgb leaf = ColorOf(wd, "leaf", Rgb{0.3, 0.5, 0.2});
      std::string kind = wd.str("kind", "round");
      double size = wd.num("size", 16);
      for (int k = 0; k < count; ++k) {
        Pt p{rng.range(box[0], box[2]), rng.range(box[1], box[3])};
        if (!clear.Free(p, 26 + size, 10 + size)) continue;
        Rgb l = Shade(leaf, rng.range(0.82, 1.15));
        double s = size * rng.range(0.8, 1.25);
        // Drawn for pines as well, though only the other trees use it, so changing a wood's `kind`
        // does not move whatever is scattered after it.
        uint64_t fr = rng.next();
        if (kind == "pine") add(p.y, [=] { Pine(cr, p.x, p.y, s * 2.4, l, in(p, snowBox)); });
        else
          add(p.y, [=] {
            // The fruit gets its own generator from the stored number, so its places depend on the
            // tree and not on its turn in the sorted drawing.
            art::Rng local(fr);
            Tree(cr, p.x, p.y, s, l, kind == "fruit", local);
          });
      }
    }
  }
  if (const art::Group* towns = g.group("towns")) {
    for (const art::Group& t : towns->groups) {
      std::vector<double> at = t.nums("at", {0, 0});
      int houses = int(t.num("houses", 8));
      double spread = t.num("spread", 90), size = t.num("size", 22);
      Rgb roof = ColorOf(t, "roof", Rgb{0.78, 0.38, 0.24});
      for (int k = 0; k < houses; ++k) {
        // The scatter is 0.6 as deep as it is wide, which lays the town out as if seen at a slant.
        Pt p{at[0] + rng.range(-spread, spread), at[1] + rng.range(-spread * 0.6, spread * 0.6)};
        if (!clear.Free(p, 22 + size / 2, 12)) continue;
        double s = size * rng.range(0.85, 1.2);
        Rgb wall = Rgb{0.93, 0.86, 0.70};
        Rgb r = Shade(roof, rng.range(0.85, 1.1));
        add(p.y, [=] { House(cr, p.x, p.y, s, wall, r); });
      }
      int towers = int(t.num("towers", 0));
      for (int k = 0; k < towers; ++k) {
        // The towers stand evenly round a flattened ring: four of them with a spread of 90 lie 63
        // to the left and right and 40.5 above and below the centre. They are not tested against
        // road or water.
        double a = 2 * M_PI * k / std::max(1, towers);
        Pt p{at[0] + std::cos(a) * spread * 0.7, at[1] + std::sin(a) * spread * 0.45};
        Rgb r = ColorOf(t, "towerRoof", Rgb{0.9, 0.7, 0.2});
        add(p.y, [=] { Tower(cr, p.x, p.y, 26, 70, Rgb{0.9, 0.85, 0.74}, r); });
      }
      // The added 1, and 2 for the mill, place these after anything whose foot is exactly on the
      // town's centre line.
      if (t.num("keep", 0) > 0)
        add(at[1] + 1, [=] { Tower(cr, at[0], at[1], 44, 120, Rgb{0.94, 0.9, 0.8}, Rgb{0.95, 0.75, 0.22}); });
      if (t.num("mill", 0) > 0) {
        add(at[1] + 2, [=] {
          House(cr, at[0], at[1], 44, Rgb{0.9, 0.82, 0.66}, Rgb{0.6, 0.35, 0.2});
          cairo_new_path(cr);
          cairo_arc(cr, at[0] + 30, at[1] - 16, 18, 0, 2 * M_PI);
          SetColor(cr, Rgb{0.55, 0.36, 0.2});
          cairo_set_line_width(cr, 4);
          cairo_stroke(cr);
          for (int s = 0; s < 8; ++s) {
            // Eight spokes, an eighth of a turn apart, run from the hub to the wheel's rim at
            // radius 18.
            double a = M_PI * s / 4;
            cairo_move_to(cr, at[0] + 30, at[1] - 16);
            cairo_line_to(cr, at[0] + 30 + std::cos(a) * 18, at[1] - 16 + std::sin(a) * 18);
          }
          cairo_set_line_width(cr, 2);
          cairo_stroke(cr);
        });
      }
    }
  }
  // A stable sort keeps things with equal y in the order they were added, so overlaps do not
  // depend on the sorting method.
  std::stable_sort(things.begin(), things.end(), [](const Thing& a, const Thing& b) { return a.y < b.y; });
  for (const Thing& t : things) t.draw();

  // A soft edge of old parchment round the whole land.
  cairo_rectangle(cr, 0, 0, m.width, m.height);
  // The line is centred on the map's border, so 18 of its 36 units fall inside and the rest is cut
  // off.
  cairo_set_line_width(cr, 36);
  SetColor(cr, Rgb{0.55, 0.42, 0.26}, 0.35);
  cairo_stroke(cr);
  return c;
}

void Grain(Canvas& c, double amount, uint32_t seed) {
  // Pending drawing must reach the pixels before they are read directly, and the surface is marked
  // dirty at the end so that cairo sees the new values.
  cairo_surface_flush(c.surface());
  unsigned char* data = cairo_image_surface_get_data(c.surface());
  const int stride = cairo_image_surface_get_stride(c.surface());
  // The added 1 keeps a seed of 0 from giving a zero state, which the xorshift steps below could
  // never leave.
  uint32_t s = seed * 2654435761u + 1;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      s ^= s << 13;
      s ^= s >> 17;
      s ^= s << 5;
      // One factor for all three channels changes the brightness and leaves the hue nearly alone.
      // With an amount of 0.035, a value of 200 ends between 193 and 207.
      double f = 1 + ((s & 0xffff) / 65535.0 - 0.5) * 2 * amount;
      unsigned char* o = data + y * stride + x * 4;
      for (int k = 0; k < 3; ++k) o[k] = (unsigned char)std::clamp(o[k] * f, 10.0, 255.0);
    }
  }
  cairo_surface_mark_dirty(c.surface());
}

// One tile of the map: the variant names its row and column ("0_3"); "preview" is the
// whole map at the picture's size.
void PaintMapTile(Canvas& c, const art::Group& g, const std::string& variant) {
  static std::map<std::string, std::unique_ptr<Canvas>> painted;
  // The land is kept for each file and group until the program ends, so the first tile pays for
  // the painting and the others copy from it. If the painting throws, the entry stays empty and
  // the next call tries again.
  std::unique_ptr<Canvas>& whole = painted[g.file + "/" + g.name];
  if (!whole) whole = PaintWholeMap(g);
  cairo_t* cr = c.cr();
  if (variant == "preview") {
    // The whole land scaled into the picture, for looking at the map at once.
    cairo_scale(cr, double(c.width()) / whole->width(), double(c.height()) / whole->height());
    cairo_set_source_surface(cr, whole->surface(), 0, 0);
    cairo_paint(cr);
    return;
  }
  int r = 0, col = 0;
  if (std::sscanf(variant.c_str(), "%d_%d", &r, &col) != 2)
    throw art::DescriptionError(g.file + ": map outputs are named outR_C or outPreview, not out" + variant);
  // The tile is a window on the land, moved by whole multiples of this canvas's size: "0_3" with
  // tiles 1024 wide shifts the land 3072 to the left.
  cairo_set_source_surface(cr, whole->surface(), -col * c.width(), -r * c.height());
  cairo_paint(cr);
  // The grain goes on the tile and not on the stored land, which later tiles still need as it was
  // painted. Over four columns the seeds do not repeat: "0_3" gets 4 and "1_0" gets 5.
  Grain(c, 0.035, uint32_t(r * 4 + col + 1));
}

// The soft shadow a figure standing at (cx, foot) casts on the ground, `r` wide and
// flattened by `squash`.
void GroundShadow(cairo_t* cr, double cx, double foot, double r, double squash) {
  // The circle is laid while the scale is in force and filled after the restore, since the path
  // outlives it. A radius of 9 with a squash of 0.45 reaches about 4 above and below the foot.
  cairo_save(cr);
  cairo_translate(cr, cx, foot);
  cairo_scale(cr, 1, squash);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColor(cr, Rgb{0.2, 0.14, 0.08}, 0.4);
  cairo_fill(cr);
}

// The mark of a level reached: a brass-rimmed banner on a pole, its foot at (13, 20).
void PaintMapPoint(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  double cx = g.num("footX", 13), foot = g.num("footY", 20);
  Rgb flag = ColorOf(g, "flag", Rgb{0.85, 0.28, 0.2});
  GroundShadow(cr, cx, foot, 9, 0.45);
  // Everything is measured from the foot, so moving `footX` and `footY` moves the whole mark. By
  // default the brass disc is centred on (13, 11) and ends 1 above the foot.
  cairo_arc(cr, cx, foot - 9, 8, 0, 2 * M_PI);
  FillBrass(cr, cx - 8, foot - 17, cx + 8, foot - 1);
  StrokeOutline(cr, 1.8);
  cairo_arc(cr, cx, foot - 9, 4.5, 0, 2 * M_PI);
  SetColor(cr, flag);
  cairo_fill_preserve(cr);
  StrokeOutline(cr, 1, 0.8);
  cairo_arc(cr, cx - 1.5, foot - 10.5, 1.6, 0, 2 * M_PI);
  SetColor(cr, Rgb{1, 0.9, 0.8}, 0.9);
  cairo_fill(cr);
}

// The steward in a violet cloak and pointed hat with a glowing staff, feet at (17, 43).
void PaintWizard(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  double cx = g.num("footX", 17), foot = g.num("footY", 43);
  Rgb cloak = ColorOf(g, "cloak", Rgb{0.45, 0.3, 0.68});
  GroundShadow(cr, cx, foot, 12, 0.35);
  // Staff with its light.
  cairo_move_to(cr, cx + 10, foot);
  cairo_line_to(cr, cx + 12, foot - 34);
  StrokeOutline(cr, 3.2);
  cairo_move_to(cr, cx + 10, foot);
  cairo_line_to(cr, cx + 12, foot - 34);
  SetColor(cr, Rgb{0.6, 0.4, 0.2});
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // With no offset and a pale yellow colour, the shadow helper serves as a glow. It goes before
  // the light itself, which is drawn on top.
  SoftShadow(c, [&](cairo_t* k) { cairo_arc(k, cx + 12, foot - 36, 4, 0, 2 * M_PI); }, 0, 0, 3, Rgb{1, 0.9, 0.5}, 0.9);
  cairo_arc(cr, cx + 12, foot - 36, 3, 0, 2 * M_PI);
  SetColor(cr, Rgb{1, 0.96, 0.75});
  cairo_fill(cr);
  // Cloak.
  cairo_move_to(cr, cx - 3, foot - 26);
  cairo_curve_to(cr, cx - 9, foot - 14, cx - 12, foot - 4, cx - 11, foot);
  cairo_line_to(cr, cx + 9, foot);
  cairo_curve_to(cr, cx + 9, foot - 6, cx + 7, foot - 16, cx + 3, foot - 26);
  cairo_close_path(cr);
  SetGradient(cr, cx - 11, 0, cx + 9, 0, {{0, Shade(cloak, 1.3)}, {1, Shade(cloak, 0.7)}});
  cairo_fill_preserve(cr);
  StrokeOutline(cr, 1.5);
  // Face and beard.
  cairo_arc(cr, cx, foot - 27, 4, 0, 2 * M_PI);
  SetColor(cr, Rgb{0.96, 0.8, 0.66});
  cairo_fill_preserve(cr);
  StrokeOutline(cr, 1.2);
  cairo_move_to(cr, cx - 3, foot - 26);
  cairo_curve_to(cr, cx - 3, foot - 20, cx, foot - 17, cx, foot - 17);
  cairo_curve_to(cr, cx, foot - 17, cx + 3, foot - 20, cx + 3, foot - 26);
  SetColor(cr, Rgb{0.95, 0.93, 0.88});
  cairo_fill(cr);
  // Pointed hat with a brass band.
  cairo_move_to(cr, cx - 8, foot - 29);
  cairo_line_to(cr, cx + 8, foot - 29);
  // The tip bends to the right and reaches foot - 42, which is y = 1 for the default foot, so
  // there is hardly any room above it.
  cairo_curve_to(cr, cx + 4, foot - 33, cx + 2, foot - 38, cx + 5, foot - 42);
  cairo_curve_to(cr, cx - 1, foot - 39, cx - 4, foot - 34, cx - 8, foot - 29);
  cairo_close_path(cr);
  SetColor(cr, Shade(cloak, 0.85));
  cairo_fill_preserve(cr);
  StrokeOutline(cr, 1.4);
  cairo_rectangle(cr, cx - 6, foot - 31, 12, 2);
  SetColor(cr, Rgb{0.95, 0.75, 0.3});
  cairo_fill(cr);
}

}  // namespace

// "map" keeps its painted land between calls, while the two small figures are drawn afresh each
// time.
void RegisterMapPainters() {
  Register("map", PaintMapTile);
  Register("mappoint", PaintMapPoint);
  Register("wizard", PaintWizard);
}

}  // namespace paint
