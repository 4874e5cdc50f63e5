// The board's effects: particle pictures (glows, sparks and stars that the game tints,
// smoke and clouds, leaves, chain links, rain, chest splinters) and the big word
// pictures of the captions.
//
// Most particles are tinted and added as light by the game, so they are painted near
// white with the shape in their alpha; the ones drawn as they are (leaves, chain links,
// splinters) carry their own colours and the warm dark outline.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "paint/painters.h"

namespace paint {

namespace {

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double SmoothStep(double e0, double e1, double v) {
  double t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Distance from the centre in units of the half size (1 at the nearer edge), and angle.
struct Polar {
  double d, angle;
};
Polar PolarOf(const Canvas& c, int x, int y) {
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = std::min(cx, cy);
  double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / r;
  return {std::sqrt(dx * dx + dy * dy), std::atan2(dy, dx)};
}

// glow: a soft round light, brightest in a small core.
//   core (0..1), power (how fast it fades), color, coreColor
void PaintGlow(Canvas& c, const art::Group& g, const std::string&) {
  double core = g.num("core", 0.12), power = g.num("power", 2.2);
  Rgb edge = ColorOf(g, "color", Rgb{1, 1, 1}), centre = ColorOf(g, "coreColor", Rgb{1, 1, 1});
  c.ForEachPixel([&](int x, int y, double& r, double& gr, double& b, double& a) {
    Polar p = PolarOf(c, x, y);
    double fade = std::pow(Clamp01(1 - p.d), power);
    double hot = 1 - SmoothStep(core * 0.5, core * 1.6, p.d);
    a = Clamp01(std::max(fade, hot));
    Rgb col = Mix(edge, centre, hot);
    r = col.r;
    gr = col.g;
    b = col.b;
  });
}

// star: rays of light round a glowing heart (a twinkle, a glint or a spark).
//   points (rays), sharp (thinness of the rays), rayLength (0..1), halo (alpha of the
//   round glow), haloPower, core, turn (degrees), color, coreColor, secondary (alpha of
//   a fainter set of rays between the main ones)
void PaintStar(Canvas& c, const art::Group& g, const std::string&) {
  double points = g.num("points", 4), sharp = g.num("sharp", 24), len = g.num("rayLength", 1);
  double halo = g.num("halo", 0.45), haloPower = g.num("haloPower", 3), core = g.num("core", 0.1);
  double turn = g.num("turn", 0) * M_PI / 180, secondary = g.num("secondary", 0);
  Rgb edge = ColorOf(g, "color", Rgb{1, 1, 1}), centre = ColorOf(g, "coreColor", Rgb{1, 1, 1});
  c.ForEachPixel([&](int x, int y, double& r, double& gr, double& b, double& a) {
    Polar p = PolarOf(c, x, y);
    double t = p.angle - turn;
    double along = Clamp01(1 - p.d / len);
    double ray = std::pow(std::fabs(std::cos(points / 2 * t)), sharp) * std::pow(along, 1.4);
    double ray2 = secondary * std::pow(std::fabs(std::cos(points / 2 * t + M_PI / 2)), sharp * 1.5) *
                  std::pow(Clamp01(1 - p.d / (len * 0.6)), 1.6);
    double glow = halo * std::pow(Clamp01(1 - p.d), haloPower);
    double hot = 1 - SmoothStep(core * 0.4, core * 1.5, p.d);
    a = Clamp01(ray + ray2 + glow + hot);
    Rgb col = Mix(edge, centre, Clamp01(hot + ray * 0.5));
    r = col.r;
    gr = col.g;
    b = col.b;
  });
}

// shockring: a glowing shock ring with a faint haze inside.
//   radius (0..1), width, haze, color
void PaintRing(Canvas& c, const art::Group& g, const std::string&) {
  double radius = g.num("radius", 0.72), width = g.num("width", 0.12), haze = g.num("haze", 0.15);
  Rgb col = ColorOf(g, "color", Rgb{1, 1, 1});
  c.ForEachPixel([&](int x, int y, double& r, double& gr, double& b, double& a) {
    Polar p = PolarOf(c, x, y);
    double band = std::exp(-std::pow((p.d - radius) / width, 2));
    double inside = haze * SmoothStep(0, radius, p.d) * (p.d < radius ? 1 : 0);
    a = Clamp01((band + inside) * SmoothStep(1, 0.92, p.d));
    Rgb tint = Mix(col, Rgb{1, 1, 1}, band * band);
    r = tint.r;
    gr = tint.g;
    b = tint.b;
  });
}

// smoke: a soft, lumpy puff, lighter on top; the game greys it by its tint.
//   scale (of the noise), density, warp (how far the edge wanders), seed
void PaintSmoke(Canvas& c, const art::Group& g, const std::string&) {
  uint32_t seed = SeedOf(g);
  double scale = g.num("scale", 3), density = g.num("density", 0.85), warp = g.num("warp", 0.45);
  double half = std::min(c.width(), c.height()) / 2.0;
  c.ForEachPixel([&](int x, int y, double& r, double& gr, double& b, double& a) {
    double px = (x + 0.5) / half - 1, py = (y + 0.5) / half - 1;
    double n = Fbm(x / (half / scale), y / (half / scale), seed, 4);
    double fine = Fbm(x / (half / (scale * 2.5)), y / (half / (scale * 2.5)), seed + 7, 3);
    // The edge wanders with the noise, so the puff is lumpy rather than round.
    double d = std::hypot(px, py) / 0.92 * (1 + warp * (0.5 - n));
    double body = Clamp01(1 - d * d);
    a = Clamp01(body * body * (0.55 + 0.6 * fine) * density * 1.25);
    double light = Clamp01(0.84 + 0.12 * (-py) + 0.1 * (fine - 0.5));
    r = light;
    gr = light;
    b = Clamp01(light + 0.02);
  });
}

// cloud: a fluffy cloud of round billows on a flat base, sunlit on top and cool below.
//   billows, seed, shade (colour of the underside)
void PaintCloud(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  art::Rng rng(SeedOf(g));
  int billows = int(g.num("billows", 7));
  Rgb shade = ColorOf(g, "shade", Rgb{0.76, 0.82, 0.9});
  double base = H * 0.74, margin = H * 0.16;
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  for (int i = 0; i < billows; ++i) {
    double t = (i + 0.5) / billows;
    double bump = std::sin(t * M_PI);  // taller in the middle
    double rad = H * (0.14 + 0.2 * bump) * rng.range(0.85, 1.15);
    double x = margin + rad * 0.6 + t * (W - 2 * margin - rad * 1.2);
    double y = base - rad * rng.range(0.55, 0.9);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, rad, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  RoundedRect(cr, margin, base - H * 0.16, W - 2 * margin, H * 0.16, H * 0.08);
  cairo_fill(cr);
  BlurSurface(c.surface(), int(H * 0.06));
  c.ForEachPixel([&](int, int y, double& r, double& gr, double& b, double& a) {
    double t = SmoothStep(H * 0.25, base, y);
    Rgb col = Mix(Rgb{1, 0.99, 0.95}, shade, t * 0.85);
    r = col.r;
    gr = col.g;
    b = col.b;
    a = Clamp01(a * 0.94);
  });
}

// leaf: one leaf with its stalk, drifting on the wind.
//   light, dark (its colours), angle (degrees)
void PaintLeaf(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height(), len = std::min(W, H) * 0.78;
  Rgb light = ColorOf(g, "light", Rgb{0.7, 0.84, 0.36}), dark = ColorOf(g, "dark", Rgb{0.3, 0.5, 0.16});
  cairo_save(cr);
  cairo_translate(cr, W / 2, H / 2);
  cairo_rotate(cr, g.num("angle", -30) * M_PI / 180);
  cairo_translate(cr, -len / 2, 0);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, -len * 0.14, len * 0.04);
  SetColor(cr, Shade(dark, 0.8));
  cairo_set_line_width(cr, std::max(1.2, len * 0.05));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  Leaf(cr, len * 0.9, light, dark);
  cairo_restore(cr);
}

// chainlink: one iron link of the chains that hold a tile, broken loose.
//   color (the iron)
void PaintChainLink(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  Rgb iron = ColorOf(g, "color", Rgb{0.6, 0.6, 0.62});
  double thick = std::min(W, H) * 0.24;
  auto link = [&](cairo_t* k) {
    RoundedRect(k, thick * 0.75, thick * 0.75, W - thick * 1.5, H - thick * 1.5, (W - thick * 1.5) / 2);
  };
  SoftShadow(c, [&](cairo_t* k) {
    link(k);
    cairo_set_line_width(k, thick);
    cairo_stroke(k);
  }, 1, 1.5, 2, kOutline, 0.5);
  cairo_new_path(cr);
  link(cr);
  cairo_set_line_width(cr, thick + 2.4);
  SetColor(cr, kOutline);
  cairo_stroke_preserve(cr);
  SetGradient(cr, 0, 0, W, H, {{0, Shade(iron, 1.45)}, {0.45, iron}, {1, Shade(iron, 0.55)}});
  cairo_set_line_width(cr, thick);
  cairo_stroke_preserve(cr);
  // The gleam along the link's upper left.
  cairo_set_source_rgba(cr, 1, 1, 0.95, 0.55);
  cairo_set_line_width(cr, std::max(1.0, thick * 0.22));
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, W * 0.5, H * 0.55);
  cairo_clip(cr);
  link(cr);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
}

// rain: a falling drop drawn out into a streak, brightest at its head.
void PaintRain(Canvas& c, const art::Group& g, const std::string&) {
  Rgb col = ColorOf(g, "color", Rgb{0.85, 0.93, 1});
  double W = c.width(), H = c.height();
  c.ForEachPixel([&](int x, int y, double& r, double& gr, double& b, double& a) {
    double t = (y + 0.5) / H;  // 0 tail, 1 head
    double half = W / 2 * (0.25 + 0.75 * t);
    double across = std::fabs(x + 0.5 - W / 2) / half;
    a = Clamp01((1 - across * across) * std::pow(t, 1.5) * SmoothStep(1, 0.9, t) * 1.1);
    r = col.r;
    gr = col.g;
    b = col.b;
  });
}

// splinter: a broken piece of a chest's planks, one straight edge and one torn.
//   light, dark (the wood), brass (1: a bit of the brass band), seed
void PaintSplinter(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  uint32_t seed = SeedOf(g);
  art::Rng rng(seed);
  Rgb light = ColorOf(g, "light", Rgb{0.78, 0.52, 0.28}), dark = ColorOf(g, "dark", Rgb{0.46, 0.27, 0.12});
  double m = 3, iw = W - 2 * m, ih = H - 2 * m;
  bool tornLeft = rng.pick(2) == 0;
  std::vector<std::pair<double, double>> pts;
  // The straight sawn edge along the top, a little aslant.
  double slant = rng.range(-0.12, 0.12) * ih;
  pts.push_back({m + (tornLeft ? iw * rng.range(0.08, 0.2) : 0), m + std::max(0.0, slant)});
  pts.push_back({m + iw - (tornLeft ? 0 : iw * rng.range(0.08, 0.2)), m + std::max(0.0, -slant)});
  // The torn edges: down the one end and back along the bottom, in uneven teeth.
  int teeth = 3 + rng.pick(4);
  for (int i = 0; i <= teeth; ++i) {
    double t = double(i) / teeth;
    double x = m + iw - t * iw;
    double bite = (i % 2 ? rng.range(0.22, 0.5) : rng.range(0, 0.14)) * ih;
    if (i == 0 && !tornLeft) x -= iw * rng.range(0.0, 0.1);
    if (i == teeth && tornLeft) x += iw * rng.range(0.0, 0.1);
    pts.push_back({x, m + ih - bite});
  }
  auto shape = [&](cairo_t* k) {
    cairo_move_to(k, pts[0].first, pts[0].second);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(k, pts[i].first, pts[i].second);
    cairo_close_path(k);
  };
  SoftShadow(c, shape, 1, 1.5, 2, kOutline, 0.45);
  cairo_new_path(cr);
  shape(cr);
  FillWood(c, light, dark, 1.4, seed);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  if (g.num("brass", 0) > 0) {
    cairo_new_path(cr);
    cairo_rectangle(cr, W * 0.62, 0, W * 0.16, H);
    FillBrass(cr, W * 0.62, 0, W * 0.78, H);
    Rivet(cr, W * 0.7, H * 0.3, std::max(1.5, H * 0.08));
  }
  cairo_restore(cr);
  cairo_new_path(cr);
  shape(cr);
  Bevel(cr, 2, 0.35, 0.3);
  cairo_new_path(cr);
  shape(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 1.6);
  SetColor(cr, kOutline);
  cairo_stroke(cr);
}

// A small four-point twinkle, drawn with Cairo on a caption.
void Twinkle(cairo_t* cr, double x, double y, double s, Rgb col) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, s * 0.9);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.95, 0.9);
  cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, x, y, s * 0.9, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_move_to(cr, x, y - s);
  cairo_curve_to(cr, x + s * 0.08, y - s * 0.08, x + s * 0.08, y - s * 0.08, x + s, y);
  cairo_curve_to(cr, x + s * 0.08, y + s * 0.08, x + s * 0.08, y + s * 0.08, x, y + s);
  cairo_curve_to(cr, x - s * 0.08, y + s * 0.08, x - s * 0.08, y + s * 0.08, x - s, y);
  cairo_curve_to(cr, x - s * 0.08, y - s * 0.08, x - s * 0.08, y - s * 0.08, x, y - s);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 0.93, 0.95);
  cairo_fill(cr);
}

// caption: big words over the board: an optional parchment ribbon behind them, a soft
// glow, twinkles scattered about, and the `textN` lines.
//   glow (alpha), glowColor, ribbon (1), ribbonHeight, ribbonY, parchment, sparkles
//   (count), sparkleColor, seed
void PaintCaption(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  art::Rng rng(SeedOf(g));
  double glow = g.num("glow", 0.5);
  Rgb glowColor = ColorOf(g, "glowColor", Rgb{1, 0.85, 0.45});
  if (glow > 0) {
    cairo_save(cr);
    cairo_translate(cr, W / 2, H / 2);
    cairo_scale(cr, W / 2, H / 2);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, glowColor.r, glowColor.g, glowColor.b, glow);
    cairo_pattern_add_color_stop_rgba(p, 0.55, glowColor.r, glowColor.g, glowColor.b, glow * 0.4);
    cairo_pattern_add_color_stop_rgba(p, 1, glowColor.r, glowColor.g, glowColor.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
  }
  if (g.num("ribbon", 0) > 0) {
    double rh = g.num("ribbonHeight", H * 0.36), ry = g.num("ribbonY", H * 0.58) - rh / 2;
    // The tails reach out to just inside the picture's edges.
    double tail = std::min(rh * 0.6, W * 0.12), rx = tail * 1.45 + 4, rw = W - 2 * rx;
    Rgb parchment = ColorOf(g, "parchment", Rgb{0.95, 0.86, 0.66});
    // The two tails, folded behind, a shade darker.
    for (int side : {-1, 1}) {
      double x0 = side < 0 ? rx - tail : rx + rw + tail, x1 = side < 0 ? rx + tail * 0.3 : rx + rw - tail * 0.3;
      auto tailShape = [&](cairo_t* k) {
        cairo_move_to(k, x1, ry + rh * 0.22);
        cairo_line_to(k, x0, ry + rh * 0.22);
        cairo_line_to(k, x0 - side * tail * 0.45, ry + rh * 0.72);
        cairo_line_to(k, x0, ry + rh * 1.22);
        cairo_line_to(k, x1, ry + rh * 1.22);
        cairo_close_path(k);
      };
      SoftShadow(c, tailShape, 2, 3, 4, kOutline, 0.4);
      cairo_new_path(cr);
      tailShape(cr);
      FillParchment(c, Shade(parchment, 0.8), SeedOf(g) + side + 2);
      SetColor(cr, kOutline);
      cairo_set_line_width(cr, 2.5);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    }
    auto band = [&](cairo_t* k) {
      cairo_move_to(k, rx, ry);
      cairo_curve_to(k, rx + rw * 0.3, ry - rh * 0.12, rx + rw * 0.7, ry - rh * 0.12, rx + rw, ry);
      cairo_line_to(k, rx + rw, ry + rh);
      cairo_curve_to(k, rx + rw * 0.7, ry + rh * 0.88, rx + rw * 0.3, ry + rh * 0.88, rx, ry + rh);
      cairo_close_path(k);
    };
    SoftShadow(c, band, 2, 4, 5, kOutline, 0.5);
    cairo_new_path(cr);
    band(cr);
    FillParchment(c, parchment, SeedOf(g));
    Bevel(cr, 3, 0.4, 0.3);
    cairo_new_path(cr);
    band(cr);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  int sparkles = int(g.num("sparkles", 0));
  Rgb sparkleColor = ColorOf(g, "sparkleColor", Rgb{1, 0.85, 0.4});
  for (int i = 0; i < sparkles; ++i) {
    // Above and below the words, in turn, never on them.
    double x = W * (0.12 + 0.76 * (i / 2 + rng.range(0.1, 0.9)) / ((sparkles + 1) / 2));
    double y = i % 2 ? H * rng.range(0.88, 0.95) : H * rng.range(0.05, 0.12);
    Twinkle(cr, x, y, std::min(W, H) * rng.range(0.035, 0.065), sparkleColor);
  }
  DrawTexts(c, g);
}

}  // namespace

void RegisterEffectPainters() {
  Register("glow", PaintGlow);
  Register("star", PaintStar);
  Register("shockring", PaintRing);
  Register("smoke", PaintSmoke);
  Register("cloud", PaintCloud);
  Register("leaf", PaintLeaf);
  Register("chainlink", PaintChainLink);
  Register("rain", PaintRain);
  Register("splinter", PaintSplinter);
  Register("caption", PaintCaption);
}

}  // namespace paint
