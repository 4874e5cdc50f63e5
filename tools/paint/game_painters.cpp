// The game screen's own pictures: the twelve pieces of the carved frame round the board's
// outline, and the clock's trough, fill and frame.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "paint/painters.h"

namespace paint {

namespace {

// The frame's cross-section, by the distance d outward from the board's edge (0 to 17
// points): a brass lip on the cells, a carved walnut band, a dark rim on the outside.
constexpr double kBand = 17;

struct Texel {
  Rgb c;
  double a;
};

Texel FrameProfile(double d) {
  if (d < 0 || d > kBand) return {Rgb{0.3, 0.18, 0.1}, 0};
  const Rgb outline = kOutline;
  if (d < 1.2) return {outline, 1};
  if (d < 4.2) {
    // Brass, lit along its middle.
    const double t = (d - 1.2) / 3.0;
    const double lit = std::sin(t * M_PI);
    return {Mix(Rgb{0.62, 0.42, 0.15}, Rgb{0.99, 0.86, 0.5}, lit), 1};
  }
  if (d < 5.2) return {Mix(outline, Rgb{0.36, 0.2, 0.1}, 0.3), 1};
  if (d < 15.6) {
    // A cushioned walnut band with fine grain along it.
    const double t = (d - 5.2) / 10.4;
    const double cushion = 0.72 + 0.42 * std::sin(t * M_PI) - 0.12 * t;
    const double grain = 0.05 * std::sin(d * 2.3) + 0.035 * std::sin(d * 5.7 + 1.0);
    return {Shade(Rgb{0.5, 0.3, 0.15}, cushion + grain), 1};
  }
  return {outline, 1};
}

// The signed distance outward from the board for each piece, in the piece's own pixels.
// The pieces' pivots put the board's edge 17 points from a left or upper piece's far side
// and 2 points into a right or lower piece; inner corners sit in a 26-point square.
std::function<double(double, double)> PieceDistance(const std::string& piece) {
  auto hyp = [](double a, double b) { return std::hypot(std::max(a, 0.0), std::max(b, 0.0)); };
  if (piece == "left") return [](double x, double) { return kBand - x; };
  if (piece == "right") return [](double x, double) { return x - 2; };
  if (piece == "up") return [](double, double y) { return kBand - y; };
  if (piece == "down") return [](double, double y) { return y - 2; };
  if (piece == "outerLeftUp") return [hyp](double x, double y) { return hyp(kBand - x, kBand - y); };
  if (piece == "outerRightUp") return [hyp](double x, double y) { return hyp(x, kBand - y); };
  if (piece == "outerRightDown") return [hyp](double x, double y) { return hyp(x, y); };
  if (piece == "outerLeftDown") return [hyp](double x, double y) { return hyp(kBand - x, y); };
  if (piece == "innerLeftUp") return [](double x, double y) { return std::min(x - 2, y - 2); };
  if (piece == "innerRightUp") return [](double x, double y) { return std::min(24 - x, y - 2); };
  if (piece == "innerRightDown") return [](double x, double y) { return std::min(24 - x, 24 - y); };
  if (piece == "innerLeftDown") return [](double x, double y) { return std::min(x - 2, 24 - y); };
  throw art::DescriptionError("boardframe: unknown piece '" + piece + "'");
}

// One piece of the board frame (`piece`: left, up, right, down, outerLeftUp ...,
// innerLeftUp ...), sampled four by four per pixel so that its curves are smooth.
void PaintBoardFrame(Canvas& c, const art::Group& g, const std::string&) {
  const auto distance = PieceDistance(g.need("piece"));
  c.ForEachPixel([&](int x, int y, double& r, double& gg, double& b, double& a) {
    double sr = 0, sg = 0, sb = 0, sa = 0;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        const Texel t = FrameProfile(distance(x + (i + 0.5) / 4, y + (j + 0.5) / 4));
        sr += t.c.r * t.a, sg += t.c.g * t.a, sb += t.c.b * t.a, sa += t.a;
      }
    a = sa / 16;
    if (sa > 0) r = sr / sa, gg = sg / sa, b = sb / sa;
    else r = 0.3, gg = 0.18, b = 0.1;
  });
}

// The clock (`part`): "back" the dark trough, "fill" the honey bar that is cut to the time
// left (and "fill2", its cooler twin), "frame" the carved wooden frame with a window
// over the trough (`window` = x, y, w, h).
void PaintTimeBar(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height();
  const std::string part = g.need("part");
  if (part == "back") {
    cairo_new_path(cr);
    RoundedRect(cr, 0, 0, W, H, H * 0.3);
    SetGradient(cr, 0, 0, 0, H, {{0, {0.16, 0.09, 0.05}}, {1, {0.3, 0.18, 0.1}}});
    cairo_fill(cr);
    InnerShadow(c, [&](cairo_t* k) { RoundedRect(k, 0, 0, W, H, H * 0.3); }, 4, 0.7);
    return;
  }
  if (part == "fill" || part == "fill2") {
    const bool cool = part == "fill2";
    const Rgb top = cool ? Rgb{0.7, 0.92, 0.95} : Rgb{1, 0.93, 0.56};
    const Rgb mid = cool ? Rgb{0.25, 0.62, 0.72} : Rgb{0.95, 0.66, 0.16};
    const Rgb low = cool ? Rgb{0.12, 0.36, 0.45} : Rgb{0.7, 0.38, 0.08};
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, W, H);
    SetGradient(cr, 0, 0, 0, H, {{0, top}, {0.45, mid}, {1, low}});
    cairo_fill(cr);
    // Slanted bands of light, like honey running in glass.
    cairo_save(cr);
    for (double x = -H; x < W; x += 22) {
      cairo_new_path(cr);
      cairo_move_to(cr, x, H);
      cairo_line_to(cr, x + H * 0.6, 0);
      cairo_line_to(cr, x + H * 0.6 + 8, 0);
      cairo_line_to(cr, x + 8, H);
      cairo_close_path(cr);
      cairo_set_source_rgba(cr, 1, 0.98, 0.85, 0.13);
      cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 2, W, H * 0.22);
    cairo_set_source_rgba(cr, 1, 1, 0.95, 0.35);
    cairo_fill(cr);
    return;
  }
  if (part == "frame") {
    std::vector<double> win = g.nums("window", {16, 12, W - 32, H - 24});
    auto outer = [&](cairo_t* k) { RoundedRect(k, 3, 2, W - 6, H - 6, (H - 6) * 0.32); };
    auto window = [&](cairo_t* k) { RoundedRect(k, win[0], win[1], win[2], win[3], win[3] * 0.3); };
    SoftShadow(c, outer, 0, 2, 3, kOutline, 0.7);
    cairo_new_path(cr);
    outer(cr);
    window(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillWood(c, Rgb{0.66, 0.42, 0.2}, Rgb{0.4, 0.23, 0.11}, 9, SeedOf(g));
    Bevel(cr, 3, 0.35, 0.4);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // A brass lip round the window.
    cairo_new_path(cr);
    RoundedRect(cr, win[0] - 1.5, win[1] - 1.5, win[2] + 3, win[3] + 3, win[3] * 0.32);
    cairo_set_source_rgb(cr, 0.86, 0.66, 0.3);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (double x : {9.0, W - 9.0}) Rivet(cr, x, H / 2 - 1, 3.2);
    // The window stays clear: the trough and the bar show through it untouched.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr);
    RoundedRect(cr, win[0] + 1, win[1] + 1, win[2] - 2, win[3] - 2, (win[3] - 2) * 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
    return;
  }
  throw art::DescriptionError("timebar: unknown part '" + part + "'");
}

// A river coming down the valley toward the viewer: `points` = x, y, width, ... from its
// far end to its near one, the water widening between them.
void StageRiver(Canvas& c, const std::vector<double>& pts) {
  cairo_t* cr = c.cr();
  if (pts.size() < 6) return;
  const size_t n = pts.size() / 3;
  auto course = [&](double grow) {
    cairo_new_path(cr);
    for (size_t i = 0; i < n; ++i) {
      const double x = pts[i * 3], y = pts[i * 3 + 1], w = pts[i * 3 + 2] / 2 + grow;
      if (i == 0) cairo_move_to(cr, x + w, y);
      else cairo_line_to(cr, x + w, y);
    }
    for (size_t i = n; i-- > 0;) cairo_line_to(cr, pts[i * 3] - pts[i * 3 + 2] / 2 - grow, pts[i * 3 + 1]);
    cairo_close_path(cr);
  };
  // Muddy banks, then the water with the sky in it, then light on its ripples.
  course(5);
  cairo_set_source_rgba(cr, 0.42, 0.32, 0.18, 0.8);
  cairo_fill(cr);
  course(0);
  SetGradient(cr, 0, pts[1], 0, pts[(n - 1) * 3 + 1], {{0, {0.7, 0.86, 0.88}}, {1, {0.25, 0.5, 0.6}}});
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline, 0.5);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  art::Rng rng(71);
  for (size_t i = 0; i + 1 < n; ++i)
    for (int k = 0; k < 6; ++k) {
      const double t = rng.range(0, 1);
      const double x = pts[i * 3] + (pts[i * 3 + 3] - pts[i * 3]) * t;
      const double y = pts[i * 3 + 1] + (pts[i * 3 + 4] - pts[i * 3 + 1]) * t;
      const double w = (pts[i * 3 + 2] + (pts[i * 3 + 5] - pts[i * 3 + 2]) * t) * 0.3;
      cairo_new_path(cr);
      cairo_move_to(cr, x - w, y);
      cairo_line_to(cr, x + w * rng.range(0.2, 1), y);
      cairo_set_source_rgba(cr, 1, 0.98, 0.9, 0.45);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
}

// A cottage whose chimney top stands on (x, y), where the game's smoke rises.
void StageCottage(Canvas& c, double x, double y, double s) {
  cairo_t* cr = c.cr();
  const double cx = x - s * 0.3, ground = y + s * 1.15;
  SoftShadow(c, [&](cairo_t* k) { cairo_rectangle(k, cx - s * 0.7, ground - s * 0.2, s * 1.4, s * 0.25); }, 0, 2, 5,
             kOutline, 0.4);
  // The chimney behind the roof.
  cairo_new_path(cr);
  cairo_rectangle(cr, x - s * 0.09, y, s * 0.18, s * 0.6);
  cairo_set_source_rgb(cr, 0.62, 0.36, 0.26);
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline, 0.9);
  cairo_set_line_width(cr, std::max(1.0, s * 0.04));
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, cx - s * 0.5, ground - s * 0.62, s, s * 0.62);
  SetGradient(cr, cx - s * 0.5, 0, cx + s * 0.5, 0, {{0, {0.95, 0.87, 0.7}}, {1, {0.78, 0.66, 0.5}}});
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline, 0.9);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - s * 0.66, ground - s * 0.58);
  cairo_line_to(cr, cx, ground - s * 1.12);
  cairo_line_to(cr, cx + s * 0.66, ground - s * 0.58);
  cairo_close_path(cr);
  SetGradient(cr, 0, ground - s * 1.12, 0, ground - s * 0.58, {{0, {0.8, 0.4, 0.24}}, {1, {0.58, 0.26, 0.15}}});
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline, 0.9);
  cairo_stroke(cr);
  cairo_new_path(cr);
  RoundedRect(cr, cx - s * 0.3, ground - s * 0.45, s * 0.2, s * 0.18, s * 0.03);
  RoundedRect(cr, cx + s * 0.1, ground - s * 0.45, s * 0.2, s * 0.18, s * 0.03);
  cairo_set_source_rgb(cr, 1, 0.84, 0.45);
  cairo_fill(cr);
  cairo_new_path(cr);
  RoundedRect(cr, cx - s * 0.09, ground - s * 0.3, s * 0.18, s * 0.3, s * 0.06);
  cairo_set_source_rgb(cr, 0.45, 0.26, 0.13);
  cairo_fill(cr);
}

// A torch on a post whose flame stands on (x, y), where the game's sparks rise.
void StageTorch(Canvas& c, double x, double y) {
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  RoundedRect(cr, x - 4, y + 10, 8, 80, 3);
  SetGradient(cr, x - 4, 0, x + 4, 0, {{0, {0.55, 0.34, 0.17}}, {1, {0.3, 0.17, 0.08}}});
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, x - 11, y + 2);
  cairo_line_to(cr, x + 11, y + 2);
  cairo_line_to(cr, x + 6, y + 14);
  cairo_line_to(cr, x - 6, y + 14);
  cairo_close_path(cr);
  FillBrass(cr, x - 11, y, x + 11, y + 14);
  SetColor(cr, kOutline);
  cairo_stroke(cr);
  SoftShadow(c, [&](cairo_t* k) { cairo_arc(k, x, y - 4, 14, 0, 2 * M_PI); }, 0, 0, 16, Rgb{1, 0.6, 0.2}, 0.55);
  cairo_new_path(cr);
  cairo_move_to(cr, x - 8, y + 2);
  cairo_curve_to(cr, x - 9, y - 8, x - 2, y - 12, x, y - 20);
  cairo_curve_to(cr, x + 3, y - 12, x + 9, y - 8, x + 8, y + 2);
  cairo_close_path(cr);
  SetGradient(cr, 0, y - 20, 0, y + 2, {{0, {1, 0.95, 0.6}}, {1, {0.95, 0.4, 0.1}}});
  cairo_fill(cr);
}

// A stage's backdrop behind the board: its `landscape` group painted by the landscape
// painter, then the places the game's ambient effects start from: `riverN { points }`,
// `cottageN { at, size }` (the chimney's top), `torchN { at }` (the flame).
void PaintStage(Canvas& c, const art::Group& g, const std::string& variant) {
  const art::Group* land = g.group("landscape");
  const Painter* landscape = FindPainter("landscape");
  if (!land || !landscape) throw art::DescriptionError("stage: needs a landscape group");
  (*landscape)(c, *land, variant);
  for (const art::Group& part : g.groups) {
    if (part.name.rfind("river", 0) == 0) StageRiver(c, part.nums("points"));
    else if (part.name.rfind("cottage", 0) == 0) {
      std::vector<double> at = part.nums("at");
      StageCottage(c, at.at(0), at.at(1), part.num("size", 40));
    } else if (part.name.rfind("torch", 0) == 0) {
      std::vector<double> at = part.nums("at");
      StageTorch(c, at.at(0), at.at(1));
    }
  }
}

}  // namespace

void RegisterGamePainters() {
  Register("boardframe", PaintBoardFrame);
  Register("timebar", PaintTimeBar);
  Register("stage", PaintStage);
}

}  // namespace paint
