// The tutorial's pictures: the two advisors as storybook busts rising from the bottom
// edge (Maela the carpenter, Orrin the star-reader with his lantern), the parchment speech
// bubble whose tail tip is the picture's pivot, and the pulsing brass arrow.
#include <algorithm>
#include <cmath>

#include "paint/painters.h"

namespace paint {

namespace {

// A shape filled with a vertical gradient from light to dark, then outlined.
void FillShaded(cairo_t* cr, const std::function<void(cairo_t*)>& shape, double y0, double y1, Rgb light, Rgb dark,
                double outline) {
  cairo_new_path(cr);
  shape(cr);
  SetGradient(cr, 0, y0, 0, y1, {{0, light}, {1, dark}});
  cairo_fill_preserve(cr);
  InkOutline(cr, outline, CAIRO_LINE_CAP_BUTT);
}

// A friendly face: skin, rosy cheeks, smiling eyes and mouth; (cx, cy) its centre.
void Face(cairo_t* cr, double cx, double cy, double r, Rgb skin) {
  FillShaded(cr, [&](cairo_t* k) { Ellipse(k, cx, cy, r * 0.86, r); }, cy - r, cy + r, Shade(skin, 1.08),
             Shade(skin, 0.86), 2.4);
  for (double side : {-1.0, 1.0}) {
    cairo_new_path(cr);
    Ellipse(cr, cx + side * r * 0.48, cy + r * 0.28, r * 0.17, r * 0.11);
    cairo_set_source_rgba(cr, 0.93, 0.45, 0.38, 0.45);
    cairo_fill(cr);
    // Closed, smiling eyes: small arcs bowed upward.
    cairo_new_path(cr);
    cairo_arc(cr, cx + side * r * 0.34, cy + r * 0.02, r * 0.12, M_PI * 1.1, M_PI * 1.9);
    InkOutline(cr, 2.6, CAIRO_LINE_CAP_BUTT);
  }
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy + r * 0.3, r * 0.26, M_PI * 0.15, M_PI * 0.85);
  InkOutline(cr, 2.4, CAIRO_LINE_CAP_BUTT);
}

// Maela: honey hair in a bun with a pencil through it, a green work tunic with a
// leather apron, and a mallet over her shoulder.
void PaintMaela(Canvas& c) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height(), cx = W * 0.52;
  const Rgb skin{0.96, 0.78, 0.62}, hair{0.78, 0.5, 0.22};
  // Mallet behind the right shoulder.
  cairo_save(cr);
  cairo_translate(cr, W * 0.2, H * 0.5);
  cairo_rotate(cr, -0.35);
  FillShaded(cr, [&](cairo_t* k) { RoundedRect(k, -5, -H * 0.08, 10, H * 0.42, 4); }, -H * 0.08, H * 0.34,
             Rgb{0.82, 0.6, 0.36}, Rgb{0.55, 0.36, 0.18}, 2);
  FillShaded(cr, [&](cairo_t* k) { RoundedRect(k, -24, -H * 0.16, 48, 30, 7); }, -H * 0.16, -H * 0.16 + 30,
             Rgb{0.75, 0.52, 0.3}, Rgb{0.48, 0.3, 0.15}, 2.4);
  cairo_restore(cr);
  // Body: shoulders and tunic down to the bottom edge.
  auto body = [&](cairo_t* k) {
    cairo_move_to(k, 4, H);
    cairo_curve_to(k, 4, H * 0.66, W * 0.2, H * 0.57, cx, H * 0.57);
    cairo_curve_to(k, W * 0.8, H * 0.57, W - 10, H * 0.66, W - 10, H);
    cairo_close_path(k);
  };
  SoftShadow(c, body, 0, 0, 6, kOutline, 0.35);
  FillShaded(cr, body, H * 0.57, H, Rgb{0.5, 0.72, 0.36}, Rgb{0.26, 0.45, 0.2}, 3);
  // Leather apron with its bib and a pocket holding a rule.
  auto apron = [&](cairo_t* k) {
    cairo_move_to(k, cx - W * 0.2, H * 0.66);
    cairo_line_to(k, cx + W * 0.2, H * 0.66);
    cairo_line_to(k, cx + W * 0.26, H);
    cairo_line_to(k, cx - W * 0.26, H);
    cairo_close_path(k);
  };
  FillShaded(cr, apron, H * 0.66, H, Rgb{0.78, 0.5, 0.3}, Rgb{0.56, 0.32, 0.17}, 2.4);
  cairo_new_path(cr);
  RoundedRect(cr, cx - W * 0.12, H * 0.82, W * 0.24, H * 0.12, 4);
  SetColor(cr, Rgb{0.5, 0.28, 0.14});
  cairo_fill_preserve(cr);
  InkOutline(cr, 1.8, CAIRO_LINE_CAP_BUTT);
  cairo_new_path(cr);
  RoundedRect(cr, cx + W * 0.03, H * 0.77, 7, H * 0.08, 2);
  SetColor(cr, Rgb{0.95, 0.8, 0.4});
  cairo_fill_preserve(cr);
  InkOutline(cr, 1.4, CAIRO_LINE_CAP_BUTT);
  // Neck, then the head.
  cairo_new_path(cr);
  RoundedRect(cr, cx - 13, H * 0.5, 26, H * 0.1, 8);
  SetColor(cr, Shade(skin, 0.9));
  cairo_fill_preserve(cr);
  InkOutline(cr, 2, CAIRO_LINE_CAP_BUTT);
  const double hr = W * 0.25, hy = H * 0.36;
  // Hair behind the face, the bun on top with its pencil.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - W * 0.2, hy - hr * 1.25);
  cairo_line_to(cr, cx + W * 0.24, hy - hr * 1.7);
  cairo_set_line_width(cr, 6);
  SetColor(cr, kOutline);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - W * 0.2, hy - hr * 1.25);
  cairo_line_to(cr, cx + W * 0.24, hy - hr * 1.7);
  cairo_set_line_width(cr, 3.5);
  SetColor(cr, Rgb{0.98, 0.82, 0.35});
  cairo_stroke(cr);
  FillShaded(cr, [&](cairo_t* k) { Ellipse(k, cx, hy - hr * 1.2, hr * 0.5, hr * 0.4); }, hy - hr * 1.6,
             hy - hr * 0.8, Shade(hair, 1.2), Shade(hair, 0.8), 2.4);
  FillShaded(cr, [&](cairo_t* k) { Ellipse(k, cx, hy - hr * 0.05, hr * 1.02, hr * 1.12); }, hy - hr * 1.2,
             hy + hr, Shade(hair, 1.15), Shade(hair, 0.75), 2.4);
  Face(cr, cx, hy + hr * 0.08, hr * 0.9, skin);
  // Fringe swept to one side.
  FillShaded(cr,
             [&](cairo_t* k) {
               cairo_move_to(k, cx - hr * 0.85, hy - hr * 0.1);
               cairo_curve_to(k, cx - hr * 0.8, hy - hr * 1.1, cx + hr * 0.7, hy - hr * 1.1, cx + hr * 0.85, hy - hr * 0.25);
               cairo_curve_to(k, cx + hr * 0.2, hy - hr * 0.65, cx - hr * 0.3, hy - hr * 0.4, cx - hr * 0.85, hy - hr * 0.1);
               cairo_close_path(k);
             },
             hy - hr, hy, Shade(hair, 1.25), Shade(hair, 0.9), 2.2);
}

// A small glowing lantern held by its ring at (cx, cy).
void SmallLantern(Canvas& c, double cx, double cy, double s) {
  cairo_t* cr = c.cr();
  SoftShadow(c, [&](cairo_t* k) { cairo_arc(k, cx, cy + s * 0.7, s * 1.05, 0, 2 * M_PI); }, 0, 0, s * 0.5,
             Rgb{1, 0.78, 0.38}, 0.7);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, s * 0.2, M_PI, 2 * M_PI);
  InkOutline(cr, s * 0.09, CAIRO_LINE_CAP_BUTT);
  auto glass = [&](cairo_t* k) { RoundedRect(k, cx - s * 0.36, cy + s * 0.12, s * 0.72, s * 0.95, s * 0.16); };
  cairo_new_path(cr);
  glass(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy + s * 0.6, s * 0.05, cx, cy + s * 0.6, s * 0.6);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.99, 0.85);
  cairo_pattern_add_color_stop_rgb(p, 0.4, 1, 0.84, 0.42);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.88, 0.5, 0.18);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  InkOutline(cr, s * 0.06, CAIRO_LINE_CAP_BUTT);
  for (double y : {cy + s * 0.02, cy + s * 1.0}) {
    cairo_new_path(cr);
    RoundedRect(cr, cx - s * 0.44, y, s * 0.88, s * 0.16, s * 0.05);
    FillBrass(cr, cx - s * 0.44, y, cx + s * 0.44, y + s * 0.16);
    InkOutline(cr, s * 0.04, CAIRO_LINE_CAP_BUTT);
  }
}

// A five-pointed star of radius r.
void Star(cairo_t* cr, double cx, double cy, double r) {
  for (int i = 0; i < 10; ++i) {
    const double ang = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
    if (i == 0) cairo_move_to(cr, cx + rr * std::cos(ang), cy + rr * std::sin(ang));
    else cairo_line_to(cr, cx + rr * std::cos(ang), cy + rr * std::sin(ang));
  }
  cairo_close_path(cr);
}

// Orrin: a violet robe with little stars, a soft pointed hood, a long white beard, and
// his lantern raised at his side.
void PaintOrrin(Canvas& c) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height(), cx = W * 0.56;
  const Rgb skin{0.93, 0.76, 0.62}, robe{0.42, 0.34, 0.66}, beard{0.96, 0.95, 0.9};
  auto body = [&](cairo_t* k) {
    cairo_move_to(k, W * 0.14, H);
    cairo_curve_to(k, W * 0.14, H * 0.68, W * 0.28, H * 0.58, cx, H * 0.58);
    cairo_curve_to(k, W * 0.82, H * 0.58, W - 4, H * 0.68, W - 4, H);
    cairo_close_path(k);
  };
  SoftShadow(c, body, 0, 0, 6, kOutline, 0.35);
  FillShaded(cr, body, H * 0.58, H, Shade(robe, 1.25), Shade(robe, 0.7), 3);
  cairo_set_source_rgba(cr, 1, 0.9, 0.55, 0.85);
  for (auto [sx, sy] : {std::pair{0.18, 0.78}, {0.3, 0.92}, {0.7, 0.84}, {0.62, 0.7}, {0.12, 0.93}}) {
    cairo_new_path(cr);
    Star(cr, W * sx, H * sy, 5);
    cairo_fill(cr);
  }
  const double hr = W * 0.24, hy = H * 0.38;
  // Hood: a soft point falling back, over the head.
  FillShaded(cr,
             [&](cairo_t* k) {
               cairo_move_to(k, cx - hr * 1.3, hy + hr * 0.7);
               cairo_curve_to(k, cx - hr * 1.4, hy - hr * 1.4, cx + hr * 0.3, hy - hr * 2.1, cx + hr * 1.5, hy - hr * 1.9);
               cairo_curve_to(k, cx + hr * 0.9, hy - hr * 1.3, cx + hr * 1.4, hy - hr * 0.2, cx + hr * 1.3, hy + hr * 0.7);
               cairo_close_path(k);
             },
             hy - hr * 2, hy + hr, Shade(robe, 1.3), Shade(robe, 0.75), 2.6);
  cairo_set_source_rgba(cr, 1, 0.9, 0.55, 0.9);
  cairo_new_path(cr);
  Star(cr, cx + hr * 1.45, hy - hr * 1.9, 7);
  cairo_fill_preserve(cr);
  InkOutline(cr, 1.4, CAIRO_LINE_CAP_BUTT);
  Face(cr, cx, hy, hr * 0.85, skin);
  // Bushy brows and the beard flowing over the robe.
  for (double side : {-1.0, 1.0}) {
    cairo_new_path(cr);
    Ellipse(cr, cx + side * hr * 0.33, hy - hr * 0.3, hr * 0.22, hr * 0.08);
    SetColor(cr, beard);
    cairo_fill_preserve(cr);
    InkOutline(cr, 1.5, CAIRO_LINE_CAP_BUTT);
  }
  FillShaded(cr,
             [&](cairo_t* k) {
               cairo_move_to(k, cx - hr * 0.78, hy + hr * 0.2);
               cairo_curve_to(k, cx - hr * 0.9, hy + hr * 1.6, cx - hr * 0.3, hy + hr * 2.6, cx, hy + hr * 2.9);
               cairo_curve_to(k, cx + hr * 0.3, hy + hr * 2.6, cx + hr * 0.9, hy + hr * 1.6, cx + hr * 0.78, hy + hr * 0.2);
               cairo_curve_to(k, cx + hr * 0.4, hy + hr * 0.75, cx - hr * 0.4, hy + hr * 0.75, cx - hr * 0.78, hy + hr * 0.2);
               cairo_close_path(k);
             },
             hy, hy + hr * 2.9, beard, Rgb{0.8, 0.79, 0.78}, 2.4);
  // The smile shows above the beard.
  cairo_new_path(cr);
  cairo_arc(cr, cx, hy + hr * 0.36, hr * 0.2, M_PI * 0.2, M_PI * 0.8);
  InkOutline(cr, 2.2, CAIRO_LINE_CAP_BUTT);
  // His arm raised, holding the lantern up on the side away from the bubble.
  auto mx = [&](double f) { return W * (1 - f); };
  FillShaded(cr,
             [&](cairo_t* k) {
               cairo_move_to(k, mx(0.62), H * 0.66);
               cairo_curve_to(k, mx(0.78), H * 0.62, mx(0.86), H * 0.56, mx(0.88), H * 0.5);
               cairo_line_to(k, mx(0.96), H * 0.54);
               cairo_curve_to(k, mx(0.94), H * 0.66, mx(0.84), H * 0.76, mx(0.66), H * 0.8);
               cairo_close_path(k);
             },
             H * 0.5, H * 0.8, Shade(robe, 1.2), Shade(robe, 0.75), 2.4);
  SmallLantern(c, mx(0.9), H * 0.42, W * 0.13);
}

void PaintAdvisor(Canvas& c, const art::Group& g, const std::string&) {
  if (g.str("who", "maela") == "orrin") PaintOrrin(c);
  else PaintMaela(c);
}

// The speech bubble: a parchment cloud with a brass-brown rim; its tail ends at the
// point `tail` (the picture's pivot), towards the advisor's head at the lower left.
void PaintSpeechBubble(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  const double W = c.width();
  const std::vector<double> tail = g.nums("tail");
  const double tx = tail.size() > 1 ? tail[0] : 14, ty = tail.size() > 1 ? tail[1] : 171;
  const double left = g.num("left", 40), top = g.num("top", 8), bottom = g.num("bottom", 172);
  auto body = [&](cairo_t* k) { RoundedRect(k, left, top, W - left - 8, bottom - top, 38); };
  auto tailShape = [&](cairo_t* k) {
    cairo_move_to(k, left + 10, bottom - 70);
    cairo_curve_to(k, left - 6, bottom - 30, tx + 10, ty - 6, tx, ty);
    cairo_curve_to(k, tx + 30, ty - 2, left + 30, bottom - 8, left + 60, bottom - 4);
    cairo_close_path(k);
  };
  auto shape = [&](cairo_t* k) {
    body(k);
    cairo_new_sub_path(k);
    tailShape(k);
  };
  SoftShadow(c, shape, 2, 3, 5, kOutline, 0.45);
  // The rim drawn twice as wide under the fills, so the tail and the body share one
  // outline and no seam shows where they meet.
  for (const auto& part : {std::function<void(cairo_t*)>(body), std::function<void(cairo_t*)>(tailShape)}) {
    cairo_new_path(cr);
    part(cr);
    SetColor(cr, Rgb{0.55, 0.36, 0.18});
    cairo_set_line_width(cr, 8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  for (const auto& part : {std::function<void(cairo_t*)>(body), std::function<void(cairo_t*)>(tailShape)}) {
    cairo_new_path(cr);
    part(cr);
    FillParchment(c, Rgb{0.99, 0.94, 0.8}, SeedOf(g));
  }
  cairo_new_path(cr);
  // A soft inner rim of light.
  cairo_new_path(cr);
  RoundedRect(cr, left + 7, top + 7, W - left - 22, bottom - top - 14, 32);
  cairo_set_source_rgba(cr, 1, 1, 0.95, 0.5);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// The arrow: a rounded brass-and-amber arrow pointing down, the way the tip's pulse
// pushes it at angle 0.
void PaintArrow(Canvas& c, const art::Group&, const std::string&) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height(), cx = W / 2;
  auto arrow = [&](cairo_t* k) {
    cairo_move_to(k, cx - W * 0.16, H * 0.08);
    cairo_line_to(k, cx + W * 0.16, H * 0.08);
    cairo_line_to(k, cx + W * 0.16, H * 0.5);
    cairo_line_to(k, cx + W * 0.38, H * 0.5);
    cairo_line_to(k, cx, H * 0.92);
    cairo_line_to(k, cx - W * 0.38, H * 0.5);
    cairo_line_to(k, cx - W * 0.16, H * 0.5);
    cairo_close_path(k);
  };
  SoftShadow(c, arrow, 0, 0, 3, Rgb{1, 0.8, 0.4}, 0.6);
  cairo_new_path(cr);
  arrow(cr);
  SetGradient(cr, 0, 0, W, H, {{0, {1.0, 0.92, 0.6}}, {0.5, {0.96, 0.66, 0.24}}, {1, {0.78, 0.4, 0.14}}});
  cairo_fill_preserve(cr);
  InkOutline(cr, std::max(2.0, W * 0.05), CAIRO_LINE_CAP_BUTT);
}

}  // namespace

void RegisterTutorialPainters() {
  Register("advisor", PaintAdvisor);
  Register("speechbubble", PaintSpeechBubble);
  Register("arrow", PaintArrow);
}

}  // namespace paint
