// The game screen's power-up bar: the shelf it stands on, the slots' three looks (empty,
// full, full under the mouse), the brass frame round each slot, and the planks nailed over
// a locked slot.
#include <algorithm>
#include <cmath>
#include <string>

#include "paint/painters.h"

namespace paint {

namespace {

const Rgb kWoodLight{0.62, 0.42, 0.24};
const Rgb kWoodDark{0.34, 0.2, 0.1};

// The emblem painted on a scratch canvas, so that it can be laid down dimmed or greyed.
void PaintEmblemLayer(Canvas& layer, const art::Group& g, double t) {
  PaintPowerEmblem(layer.cr(), g, layer.width() / 2.0, layer.height() / 2.0 + t * 0.05, t);
  cairo_surface_flush(layer.surface());
}

// A slot: empty, a carved socket with the emblem's grey ghost in it; full, the socket
// lit from within and the emblem bright; "over", full with a golden rim glowing.
void PaintPowerSlot(Canvas& c, const art::Group& g, const std::string& variant) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height();
  const bool full = variant == "normal" || variant == "over";
  const bool over = variant == "over";
  const uint32_t seed = SeedOf(g);
  auto socket = [&](cairo_t* k) { RoundedRect(k, 1, 1, W - 2, H - 2, 10); };
  cairo_new_path(cr);
  socket(cr);
  FillWood(c, kWoodLight, kWoodDark, 0.6, seed);
  cairo_new_path(cr);
  RoundedRect(cr, 6, 6, W - 12, H - 12, 8);
  if (full) {
    cairo_pattern_t* p = cairo_pattern_create_radial(W / 2, H / 2, 2, W / 2, H / 2, W * 0.55);
    const Rgb mid = over ? Rgb{1, 0.9, 0.55} : Rgb{0.55, 0.9, 0.88};
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.98, 0.85);
    cairo_pattern_add_color_stop_rgb(p, 0.45, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.12, 0.32, 0.36);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
  } else {
    SetGradient(cr, 0, 6, 0, H - 6, {{0, {0.13, 0.08, 0.05}}, {1, {0.26, 0.16, 0.09}}});
    cairo_fill_preserve(cr);
  }
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_new_path(cr);
  RoundedRect(cr, 6, 6, W - 12, H - 12, 8);
  Bevel(cr, 3, full ? 0.35 : 0.12, 0.5);

  Canvas layer(static_cast<int>(W), static_cast<int>(H));
  const double t = std::min(W, H) * 0.3;
  PaintEmblemLayer(layer, g, t);
  if (!full) {
    // Greyed and faint: what the slot will give once it is full.
    layer.ForEachPixel([](int, int, double& r, double& gg, double& b, double&) {
      const double y = 0.3 * r + 0.55 * gg + 0.15 * b;
      r = y * 0.9;
      gg = y * 0.82;
      b = y * 0.7;
    });
    cairo_set_source_surface(cr, layer.surface(), 0, 0);
    cairo_paint_with_alpha(cr, 0.32);
  } else {
    if (over) {
      auto halo = [&](cairo_t* k) {
        cairo_set_source_rgba(k, 1, 0.95, 0.6, 0.9);
        cairo_mask_surface(k, layer.surface(), 0, 0);
      };
      SoftShadow(c, halo, 0, 0, 5, Rgb{1, 0.95, 0.6}, 0.9);
    }
    cairo_set_source_surface(cr, layer.surface(), 0, 0);
    cairo_paint(cr);
  }
  if (over) {
    cairo_new_path(cr);
    RoundedRect(cr, 3, 3, W - 6, H - 6, 9);
    cairo_set_source_rgba(cr, 1, 0.86, 0.35, 0.95);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
}

// The frame round a slot: carved wood with a brass lip, a hole of the slot's size at
// (`hole` x, y) and a rivet in each corner.
void PaintPowerFrame(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height();
  const double hx = g.num("hole", 8, 0), hy = g.num("hole", 10, 1);
  const double hw = g.num("holeSize", 80, 0), hh = g.num("holeSize", 80, 1);
  auto ring = [&](cairo_t* k) {
    RoundedRect(k, 2, 2, W - 4, H - 4, 12);
    RoundedRect(k, hx + 2, hy + 2, hw - 4, hh - 4, 8);
  };
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SoftShadow(c, [&](cairo_t* k) { cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD); ring(k); }, 1.5, 2.5, 3,
             kOutline, 0.6);
  cairo_new_path(cr);
  ring(cr);
  FillWood(c, Rgb{0.7, 0.48, 0.27}, Rgb{0.38, 0.22, 0.11}, 0.5, SeedOf(g));
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_new_path(cr);
  RoundedRect(cr, hx + 2, hy + 2, hw - 4, hh - 4, 8);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_source_rgba(cr, 0.98, 0.82, 0.45, 0.9);
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
  const double rx[2] = {hx / 2 + 1, W - hx / 2 - 1}, ry[2] = {hy / 2 + 1, H - (H - hy - hh) / 2 - 1};
  for (double x : rx)
    for (double y : ry) Rivet(cr, x, y, 2.6);
}

// The shelf the bar stands on: a long carved board with a groove and brass studs
// between the slots (`pitch` apart from `first`).
void PaintPowerShelf(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height();
  auto board = [&](cairo_t* k) { RoundedRect(k, 2, 8, W - 4, H - 10, 16); };
  SoftShadow(c, board, 0, -2, 6, kOutline, 0.5);
  cairo_new_path(cr);
  board(cr);
  FillWood(c, Rgb{0.66, 0.45, 0.25}, Rgb{0.36, 0.21, 0.1}, 1.2, SeedOf(g));
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke_preserve(cr);
  Bevel(cr, 4, 0.3, 0.45);
  cairo_new_path(cr);
  cairo_move_to(cr, 14, H - 12);
  cairo_line_to(cr, W - 14, H - 12);
  cairo_set_source_rgba(cr, 0.2, 0.11, 0.05, 0.55);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  const double first = g.num("first", 78), pitch = g.num("pitch", 100);
  for (double x = first; x < W - 10; x += pitch) Rivet(cr, x, H - 24, 3.5);
}

// A weathered board nailed across a locked slot, turned by `tilt` degrees in its picture.
void PaintPlank(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height();
  const double tilt = g.num("tilt", 0) * M_PI / 180;
  const double len = g.num("length", W - 8), thick = g.num("thickness", 18);
  const uint32_t seed = SeedOf(g);
  cairo_save(cr);
  cairo_translate(cr, W / 2, H / 2);
  cairo_rotate(cr, tilt);
  auto plank = [&](cairo_t* k) {
    // One end cut square, the other a little splintered.
    cairo_move_to(k, -len / 2, -thick / 2);
    cairo_line_to(k, len / 2 - 3, -thick / 2);
    cairo_line_to(k, len / 2, -thick / 6);
    cairo_line_to(k, len / 2 - 4, thick / 8);
    cairo_line_to(k, len / 2 - 1, thick / 2);
    cairo_line_to(k, -len / 2, thick / 2);
    cairo_close_path(k);
  };
  cairo_new_path(cr);
  plank(cr);
  const Rgb light = ColorOf(g, "wood", Rgb{0.78, 0.58, 0.36});
  FillWood(c, light, Shade(light, 0.5), 0.8, seed);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke_preserve(cr);
  Bevel(cr, 2.5, 0.35, 0.45);
  for (double x : {-len / 2 + 9, len / 2 - 11}) Rivet(cr, x, 0, 2.4);
  cairo_restore(cr);
}

}  // namespace

void RegisterPowerUpPainters() {
  Register("powerslot", PaintPowerSlot);
  Register("powerframe", PaintPowerFrame);
  Register("powershelf", PaintPowerShelf);
  Register("plank", PaintPlank);
}

}  // namespace paint
