// Carved wood and brass: panels, buttons, toggles, slider parts, progress bars and the
// side frames of the wide screen.
#include <cmath>
#include <map>

#include "paint/painters.h"

namespace paint {

namespace {

// Builds each wood-and-brass piece from a similar stack of layers: a soft shadow or glow, a filled
// body, bevel and dark outline, then shading and small details such as rivets. Sizes and colours
// mostly come from the description group, with defaults for what it leaves out. Outlines are
// written as lambdas because the same shape has to be traced again for SoftShadow, for the canvas
// and for InnerShadow. The painters draw through the canvas's one Cairo context, so a path, fill
// rule or matrix left by one step carries into the next. They are private here and become
// reachable by name once RegisterFramePainters has run.
const Rgb kHoney{0.78, 0.52, 0.27};
const Rgb kHoneyDark{0.50, 0.29, 0.13};
const Rgb kWalnut{0.36, 0.21, 0.12};
const Rgb kWalnutDark{0.26, 0.14, 0.075};
const Rgb kGlow{1.0, 0.80, 0.38};

// A brass L-bracket on the corner at (x, y), its arms running along dx and dy.
void CornerBracket(Canvas& c, double x, double y, double dx, double dy, double len, double thick) {
  // dx and dy are signs, +1 or -1, so one outline serves all four corners: at the bottom right
  // both are -1 and the arms run left and up.
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + dx * len, y);
  // The end of the arm is rounded by a curve whose control points lie 0.6 of the thickness beyond
  // len. The curve itself reaches three quarters of that, so a thickness of 20 adds 9 to the arm.
  cairo_curve_to(cr, x + dx * (len + thick * 0.6), y, x + dx * (len + thick * 0.6), y + dy * thick, x + dx * len,
                 y + dy * thick);
  cairo_line_to(cr, x + dx * thick, y + dy * thick);
  cairo_line_to(cr, x + dx * thick, y + dy * len);
  cairo_curve_to(cr, x + dx * thick, y + dy * (len + thick * 0.6), x, y + dy * (len + thick * 0.6), x, y + dy * len);
  cairo_close_path(cr);
  // The outline is copied so that the shadow's scratch layer and the canvas can both append it.
  // The copy is owned here and must live until both uses are over.
  cairo_path_t* path = cairo_copy_path(cr);
  SoftShadow(
      c, [&](cairo_t* lc) { cairo_append_path(lc, path); }, 2, 3, 4, kOutline, 0.6);
  // Appending adds to whatever path exists, so the path is emptied first to keep the outline from
  // being traced twice.
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  FillBrass(cr, x, y, x + dx * len, y + dy * len);
  Bevel(cr, 2, 0.5, 0.35);
  SetColor(cr, kOutline, 0.9);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_path_destroy(path);
  // One larger rivet holds the corner and two smaller ones sit just short of the arm ends, all on
  // the centre line of the arms.
  Rivet(cr, x + dx * thick * 0.5, y + dy * thick * 0.5, thick * 0.22);
  Rivet(cr, x + dx * (len - thick * 0.2), y + dy * thick * 0.5, thick * 0.18);
  Rivet(cr, x + dx * thick * 0.5, y + dy * (len - thick * 0.2), thick * 0.18);
  cairo_restore(cr);
}

// Panel: a frame of honey wood around a darker walnut inlay (the game writes white text
// on it), brass corner brackets, and an optional crest at the top for the title.
void PaintPanel(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  double m = g.num("margin", 4), border = g.num("border", 38), radius = g.num("radius", 34);
  Rgb frame = ColorOf(g, "frame", kHoney), frameDark = ColorOf(g, "frameDark", kHoneyDark);
  Rgb inlay = ColorOf(g, "inlay", kWalnut), inlayDark = ColorOf(g, "inlayDark", kWalnutDark);
  uint32_t seed = SeedOf(g);
  auto outer = [&](cairo_t* k) { RoundedRect(k, m, m, W - 2 * m, H - 2 * m, radius); };
  // "top" pushes the inlay down and takes the same amount off its height, so its lower edge stays
  // at H - m - border. With H 300, margin 4, border 38 and top 50, the inlay starts at 92, is 166
  // high and ends at 258.
  double ix = m + border, iy = m + border + g.num("top", 0), iw = W - 2 * (m + border),
         ih = H - 2 * (m + border) - g.num("top", 0);
  // The opening gets tighter corners than the frame: 34 - 38 * 0.7 = 7.4 with the defaults. From a
  // border of 40 on, the floor of 6 takes over and keeps the corners from turning square or
  // negative.
  auto inner = [&](cairo_t* k) { RoundedRect(k, ix, iy, iw, ih, std::max(6.0, radius - border * 0.7)); };

  // The shadow's offset and blur are fractions of the margin, 1.6 and 3.2 for a margin of 4, so it
  // fits in the space around the frame. With a margin of 2 or less there is no real room for it
  // and it is left out.
  if (m > 2) SoftShadow(c, outer, 0, m * 0.4, m * 0.8, kOutline, 0.7);
  cairo_new_path(cr);
  outer(cr);
  FillWood(c, frame, frameDark, g.num("grain", 18), seed);
  Bevel(cr, 5, 0.35, 0.45);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);

  // A carved groove running around the frame.
  cairo_new_path(cr);
  RoundedRect(cr, m + border * 0.38, m + border * 0.38, W - 2 * (m + border * 0.38), H - 2 * (m + border * 0.38),
              radius * 0.8);
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, kOutline, 0.5);
  cairo_stroke(cr);
  cairo_new_path(cr);
  // The same outline again, moved 1.5 right and 2 down in a thin light colour, reads as the lit
  // edge of the cut.
  RoundedRect(cr, m + border * 0.38 + 1.5, m + border * 0.38 + 2, W - 2 * (m + border * 0.38), H - 2 * (m + border * 0.38),
              radius * 0.8);
  cairo_set_line_width(cr, 1.2);
  cairo_set_source_rgba(cr, 1, 0.92, 0.75, 0.25);
  cairo_stroke(cr);

  // The inlay, sunk into the frame.
  cairo_new_path(cr);
  inner(cr);
  // Each material takes its own offset from the seed, so the inlay's pattern does not repeat that
  // of the frame around it.
  if (g.str("inner", "wood") == "parchment")
    FillParchment(c, ColorOf(g, "parchment", Rgb{0.93, 0.86, 0.70}), seed + 3);
  else
    FillWood(c, inlay, inlayDark, g.num("inlayGrain", 34), seed + 9);
  // The fill keeps its path, so it is dropped here before the inlay is traced again as a clip.
  cairo_new_path(cr);
  {
    // A soft glow in the middle of the inlay, as if lit from the front.
    cairo_save(cr);
    inner(cr);
    cairo_clip(cr);
    // The light is centred a little above the middle of the inlay and fades to zero alpha at 0.7
    // of its longer side. Past that circle the last stop goes on, which is fully transparent, so
    // no edge shows.
    cairo_pattern_t* p = cairo_pattern_create_radial(W / 2, iy + ih * 0.42, 10, W / 2, iy + ih * 0.42, std::max(iw, ih) * 0.7);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.85, 0.55, g.num("light", 0.16));
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.85, 0.55, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
  }
  // Drawn after the glow so that the dark rim lies over it, and after the restore so that the
  // glow's clip is gone.
  InnerShadow(c, inner, 10, 0.85);
  cairo_new_path(cr);
  inner(cr);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // The light catches the lower lip of the frame's opening.
  cairo_new_path(cr);
  // The rectangle reaches 2.5 below the inlay but only 0.5 above it. The dark outline covers 1.25
  // on each side of the edge, so the light line shows clear below the opening and is mostly lost
  // in the outline at the top.
  RoundedRect(cr, ix - 1.5, iy - 0.5, iw + 3, ih + 3, std::max(6.0, radius - border * 0.7) + 1.5);
  cairo_set_line_width(cr, 1.2);
  cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.35);
  cairo_stroke(cr);

  if (g.num("brackets", 1) > 0) {
    double len = g.num("bracket", 64), th = border * 0.62;
    // The corners lie 3 inside the frame's edge, so a strip of wood stays visible around the
    // brass.
    double a = m + 3, bx = W - m - 3, by = H - m - 3;
    CornerBracket(c, a, a, 1, 1, len, th);
    CornerBracket(c, bx, a, -1, 1, len, th);
    CornerBracket(c, a, by, 1, -1, len, th);
    CornerBracket(c, bx, by, -1, -1, len, th);
  }

  // A crest at the top, a board for the title to sit on.
  if (double cw = g.num("crest", 0); cw > 0) {
    // "crest" is both the switch and the board's width. "crestY" is measured from the top of the
    // canvas, not of the frame, and defaults to just inside the margin.
    double ch = g.num("crestHeight", 60), cy = g.num("crestY", m + 4);
    auto crest = [&](cairo_t* k) { RoundedRect(k, W / 2 - cw / 2, cy, cw, ch, ch * 0.45); };
    SoftShadow(c, crest, 0, 4, 6, kOutline, 0.7);
    cairo_new_path(cr);
    crest(cr);
    FillWood(c, Shade(inlay, 1.05), inlayDark, 12, seed + 21);
    Bevel(cr, 3, 0.3, 0.5);
    cairo_set_line_width(cr, 5);
    SetGradient(cr, 0, cy, 0, cy + ch, {{0, {0.98, 0.86, 0.5}}, {0.5, {0.7, 0.48, 0.18}}, {1, {0.9, 0.7, 0.32}}});
    // The brass stroke is 5 wide and the path is kept, so the 1.5 wide dark line runs down its
    // middle and leaves about 1.75 of brass on either side.
    cairo_stroke_preserve(cr);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Rivet(cr, W / 2 - cw / 2 + ch * 0.32, cy + ch / 2, 4.5);
    Rivet(cr, W / 2 + cw / 2 - ch * 0.32, cy + ch / 2, 4.5);
  }
  // Grain comes last so that wood, brass and crest share one surface texture.
  c.Grain(0.035, seed + 1);
}

// Button: a rounded plate of honey wood in a brass rim. "over" glows and brightens,
// "down" sinks: darker, shadowed from above, two points lower, no glow.
void PaintButton(Canvas& c, const art::Group& g, const std::string& variant) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  double m = g.num("margin", 14);
  // The match is exact. Another variant, such as the empty one of a plain "out" key, gives the
  // resting look.
  bool over = variant == "over", down = variant == "down";
  double dy = down ? 2 : 0;
  // The height gives up 2 points so that the pressed plate can move down without changing size or
  // leaving its margin. With H 80 and margin 14 the plate is 50 high, from 14 to 64 at rest and
  // from 16 to 66 when pressed.
  double x = m, y = m + dy, w = W - 2 * m, h = H - 2 * m - 2;
  // The default radius of half the height gives fully round ends.
  double r = g.num("radius", h / 2);
  Rgb wood = ColorOf(g, "wood", kHoney), woodDark = ColorOf(g, "woodDark", kHoneyDark);
  if (over) wood = Shade(wood, 1.12), woodDark = Shade(woodDark, 1.1);
  if (down) wood = Shade(wood, 0.82), woodDark = Shade(woodDark, 0.82);
  auto plate = [&](cairo_t* k) { RoundedRect(k, x, y, w, h, r); };
  if (over) SoftShadow(c, plate, 0, 0, m * 0.75, ColorOf(g, "glow", kGlow), 0.95);
  if (!down) SoftShadow(c, plate, 0, 3, 3, kOutline, 0.75);
  else SoftShadow(c, plate, 0, 1, 2, kOutline, 0.6);

  // Brass rim, then the wooden face inside it.
  cairo_new_path(cr);
  plate(cr);
  FillBrass(cr, x, y, x + w * 0.3, y + h);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  double rim = g.num("rim", 4);
  // Taking the rim off the radius keeps the corners of face and plate concentric, so the brass has
  // an even width. A plate 50 high with radius 25 and rim 4 gets a face 42 high with radius 21.
  auto face = [&](cairo_t* k) { RoundedRect(k, x + rim, y + rim, w - 2 * rim, h - 2 * rim, std::max(2.0, r - rim)); };
  cairo_new_path(cr);
  face(cr);
  FillWood(c, wood, woodDark, g.num("grain", 9), SeedOf(g));
  {
    // A gloss across the upper half of the face.
    cairo_save(cr);
    // The face path is still there after FillWood and is kept again here, because the gloss is
    // filled into that same path.
    cairo_clip_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + rim, 0, y + h - rim);
    // The light fades out just above the middle, then the gradient turns to a dark brown towards
    // the bottom. A pressed button gets far less of both, which makes it look flat and in shade.
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.8, down ? 0.05 : 0.38);
    cairo_pattern_add_color_stop_rgba(p, 0.48, 1, 0.95, 0.8, 0.04);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.2, 0.1, 0.05, down ? 0.1 : 0.3);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
  }
  if (down) InnerShadow(c, face, 4, 0.7);
  cairo_new_path(cr);
  face(cr);
  Bevel(cr, 2, down ? 0.15 : 0.4, 0.35);
  SetColor(cr, kOutline, 0.85);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  // Rivets need a wide plate: at a height of 50 the width must be more than 110. On shorter
  // buttons they would crowd the label.
  if (g.num("rivets", 1) > 0 && w > 2.2 * h) {
    Rivet(cr, x + r * 0.62, y + h / 2, std::max(2.5, h * 0.075));
    Rivet(cr, x + w - r * 0.62, y + h / 2, std::max(2.5, h * 0.075));
  }
  c.Grain(0.025, SeedOf(g) + 2);
}

// Toggle: a brass bezel around a dark well; "on" shows a lit mark (a tick in a box,
// a glowing bead in a round one); "over" adds a warm glow.
void PaintToggle(Canvas& c, const art::Group& g, const std::string& variant) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  double m = g.num("margin", 10);
  // The two flags are read independently: "on" must open the variant, while "over" may stand
  // anywhere in it. So "onover" is lit and glowing, and "over" alone is an unlit toggle with the
  // glow.
  bool on = variant.rfind("on", 0) == 0, over = variant.find("over") != std::string::npos;
  bool round = g.str("shape", "box") == "round";
  double x = m, y = m, w = W - 2 * m, h = H - 2 * m;
  auto bezel = [&](cairo_t* k) {
    // The shorter side sets the radius, so a round toggle stays a circle on a canvas that is not
    // square.
    if (round) cairo_arc(k, W / 2, H / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    else RoundedRect(k, x, y, w, h, std::min(w, h) * 0.22);
  };
  if (over) SoftShadow(c, bezel, 0, 0, m * 0.7, kGlow, 0.9);
  SoftShadow(c, bezel, 0, 2, 3, kOutline, 0.7);
  cairo_new_path(cr);
  bezel(cr);
  FillBrass(cr, x, y, x + w, y + h);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The rim grows with the toggle but never falls below 4, which applies to sizes under about 28.
  // At 40 it is 5.6.
  double rim = std::max(4.0, std::min(w, h) * 0.14);
  auto well = [&](cairo_t* k) {
    if (round) cairo_arc(k, W / 2, H / 2, std::min(w, h) / 2 - rim, 0, 2 * M_PI);
    else RoundedRect(k, x + rim, y + rim, w - 2 * rim, h - 2 * rim, std::min(w, h) * 0.12);
  };
  cairo_new_path(cr);
  well(cr);
  SetGradient(cr, 0, y, 0, y + h, {{0, {0.16, 0.09, 0.05}}, {1, {0.32, 0.19, 0.1}}});
  cairo_fill(cr);
  InnerShadow(c, well, 4, 0.8);
  if (on) {
    Rgb lit = ColorOf(g, "lit", Rgb{0.62, 0.86, 0.32});
    if (round) {
      // Taking 1.9 rims off leaves a dark gap between bead and well. For a toggle 40 across, the
      // well has radius 14.4 and the bead about 9.4.
      double rr = std::min(w, h) / 2 - rim * 1.9;
      SoftShadow(c, [&](cairo_t* k) { cairo_arc(k, W / 2, H / 2, rr, 0, 2 * M_PI); }, 0, 0, 5, lit, 0.9);
      cairo_new_path(cr);
      cairo_arc(cr, W / 2, H / 2, rr, 0, 2 * M_PI);
      // The small inner circle sits up and to the left of the centre, so the pale first stop
      // becomes a highlight and the bead looks domed.
      cairo_pattern_t* q = cairo_pattern_create_radial(W / 2 - rr * 0.35, H / 2 - rr * 0.4, rr * 0.1, W / 2, H / 2, rr);
      cairo_pattern_add_color_stop_rgb(q, 0, 1, 1, 0.85);
      cairo_pattern_add_color_stop_rgb(q, 0.5, lit.r, lit.g, lit.b);
      cairo_pattern_add_color_stop_rgb(q, 1, lit.r * 0.5, lit.g * 0.5, lit.b * 0.4);
      cairo_set_source(cr, q);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(q);
      SetColor(cr, kOutline);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    } else {
      // The tick only adds its three points to the path. It can be called again after each stroke
      // because cairo_stroke empties the path.
      auto tick = [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.24, y + h * 0.52);
        cairo_line_to(k, x + w * 0.43, y + h * 0.72);
        cairo_line_to(k, x + w * 0.80, y + h * 0.22);
      };
      cairo_save(cr);
      SoftShadow(c, [&](cairo_t* k) { cairo_arc(k, W / 2, H / 2, std::min(w, h) * 0.3, 0, 2 * M_PI); }, 0, 0, 6, lit, 0.7);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_new_path(cr);
      tick(cr);
      // The dark stroke is wider than the lit one laid over it, which gives the tick its outline:
      // at a width of 40 the strokes are 8 and 5.2, leaving 1.4 on each side.
      cairo_set_line_width(cr, w * 0.2);
      SetColor(cr, kOutline);
      cairo_stroke(cr);
      tick(cr);
      cairo_set_line_width(cr, w * 0.13);
      SetColor(cr, lit);
      cairo_stroke(cr);
      // Shifts the thin pale stroke towards the light at the top left. The restore below undoes
      // this along with the round caps and joins.
      cairo_translate(cr, -0.8, -1);
      tick(cr);
      cairo_set_line_width(cr, w * 0.04);
      cairo_set_source_rgba(cr, 1, 1, 0.85, 0.7);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  }
}

// Ring: a hollow brass frame that goes around a word the game prints itself. Lit, it
// glows; unlit, a dark veil dims the word inside.
void PaintRing(Canvas& c, const art::Group& g, const std::string& variant) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  double m = g.num("margin", 8);
  bool on = variant.rfind("on", 0) == 0, over = variant.find("over") != std::string::npos;
  double x = m, y = m, w = W - 2 * m, h = H - 2 * m, r = g.num("radius", h * 0.3);
  double band = g.num("band", 5);
  // Both rectangles run the same way round, so the default winding rule would fill the middle too.
  // Even-odd counts the inner area twice and leaves it open. The rule is set inside the lambda so
  // that it also holds on the scratch context of the glow.
  auto ring = [&](cairo_t* k) {
    RoundedRect(k, x, y, w, h, r);
    RoundedRect(k, x + band, y + band, w - 2 * band, h - 2 * band, std::max(2.0, r - band));
    cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
  };
  if (!on) {
    cairo_new_path(cr);
    RoundedRect(cr, x + band, y + band, w - 2 * band, h - 2 * band, std::max(2.0, r - band));
    cairo_set_source_rgba(cr, 0.12, 0.06, 0.03, 0.45);
    cairo_fill(cr);
  }
  // A lit ring has the full glow whether or not "over" is set; "over" only matters for an unlit
  // ring, which gets about half of it.
  if (on || over) SoftShadow(c, ring, 0, 0, m * 0.7, kGlow, on ? 0.9 : 0.5);
  cairo_new_path(cr);
  ring(cr);
  if (on) FillBrass(cr, x, y, x + w * 0.4, y + h);
  else {
    cairo_set_source_rgba(cr, 0.55, 0.40, 0.22, 0.9);
    // The path must survive this fill, as it does in the brass case, because the outline below
    // strokes it.
    cairo_fill_preserve(cr);
  }
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The fill rule belongs to the context and not to the path, so it is put back for whatever is
  // drawn next.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Slider track: a groove carved into the wood with brass end caps.
void PaintTrack(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  double cap = g.num("cap", H * 0.5);
  auto groove = [&](cairo_t* k) { RoundedRect(k, 2, 2, W - 4, H - 4, (H - 4) / 2); };
  cairo_new_path(cr);
  groove(cr);
  SetGradient(cr, 0, 0, 0, H, {{0, {0.13, 0.07, 0.04}}, {0.6, {0.25, 0.14, 0.07}}, {1, {0.38, 0.23, 0.12}}});
  cairo_fill(cr);
  InnerShadow(c, groove, 4, 0.9);
  // Small notches along the groove, one for every step of the volume.
  int steps = int(g.num("notches", 10));
  // By default the notches keep 8 points clear of the end caps; "from" and "to" let a description
  // line them up with the knob's real travel.
  double from = g.num("from", cap + 8), to = g.num("to", W - cap - 8);
  // The loop includes both ends, so 10 steps give 11 dots. On a track 300 by 30 they run from 23
  // to 277, 25.4 apart.
  for (int i = 0; i <= steps; ++i) {
    double nx = from + (to - from) * i / steps;
    cairo_new_path(cr);
    cairo_arc(cr, nx, H / 2, 1.6, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.9, 0.72, 0.4, 0.55);
    cairo_fill(cr);
  }
  // The caps cover the rounded ends of the groove, so they come after its inner shadow and before
  // its outline, which is stroked over both.
  for (double ex : {H / 2.0, W - H / 2.0}) {
    cairo_new_path(cr);
    cairo_arc(cr, ex, H / 2, H / 2 - 1, 0, 2 * M_PI);
    FillBrass(cr, ex - H / 2, 0, ex + H / 2, H);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Rivet(cr, ex, H / 2, H * 0.17);
  }
  cairo_new_path(cr);
  groove(cr);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // A light line along the bottom, between the centres of the caps, makes the lower lip of the
  // groove catch the light.
  cairo_new_path(cr);
  cairo_move_to(cr, H / 2, H - 1.5);
  cairo_line_to(cr, W - H / 2, H - 1.5);
  cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.3);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// Slider knob: a brass-capped wooden grip.
void PaintKnob(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height(), m = g.num("margin", 4);
  // The body stops 2 points short of the lower margin to leave space for the shadow that falls
  // below it.
  auto body = [&](cairo_t* k) { RoundedRect(k, m, m, W - 2 * m, H - 2 * m - 2, (H - 2 * m) * 0.42); };
  SoftShadow(c, body, 0, 3, 3, kOutline, 0.8);
  cairo_new_path(cr);
  body(cr);
  FillBrass(cr, m, m, m + W * 0.25, H - m);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The face is inset 4 at top and bottom but 9 at the sides, so most of the brass shows as caps
  // left and right. Its height loses 10 because the body is already 2 shorter than the margins
  // allow.
  auto face = [&](cairo_t* k) { RoundedRect(k, m + 9, m + 4, W - 2 * m - 18, H - 2 * m - 10, (H - 2 * m) * 0.3); };
  cairo_new_path(cr);
  face(cr);
  FillWood(c, ColorOf(g, "wood", Rgb{0.62, 0.36, 0.17}), Rgb{0.35, 0.19, 0.08}, 6, SeedOf(g), true);
  Bevel(cr, 2, 0.45, 0.4);
  SetColor(cr, kOutline, 0.9);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  // Five finger grooves, 6 apart and centred on the knob. Each is a dark line with a thin light
  // one 1.2 to its right, which makes it look cut in.
  for (int i = -2; i <= 2; ++i) {
    double gx = W / 2 + i * 6;
    cairo_new_path(cr);
    cairo_move_to(cr, gx, H * 0.32);
    cairo_line_to(cr, gx, H * 0.68 - 2);
    SetColor(cr, kOutline, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, gx + 1.2, H * 0.32);
    cairo_line_to(cr, gx + 1.2, H * 0.68 - 2);
    cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.35);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
}

// Progress bar: "empty" is a dark groove, "full" the same groove filled with glowing
// amber sap; the two have the same size so the game can reveal one over the other.
void PaintBar(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  // The look comes from the group's "fill" key and not from the variant, so the empty and the full
  // bar need a group each.
  bool full = g.str("fill", "empty") == "full";
  auto groove = [&](cairo_t* k) { RoundedRect(k, 1, 1, W - 2, H - 2, (H - 2) / 2); };
  cairo_new_path(cr);
  groove(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, H);
  if (full) {
    Rgb a = ColorOf(g, "color", Rgb{1.0, 0.72, 0.25});
    // Green and blue are raised more than red at the top and lowered more at the bottom, so the
    // sap goes from pale to deep amber. The default 1.0, 0.72, 0.25 becomes 1.0, 0.9, 0.475 at the
    // top, with red held at 1, and 0.62, 0.324, 0.075 at the bottom.
    cairo_pattern_add_color_stop_rgb(p, 0, std::min(1.0, a.r * 1.1), std::min(1.0, a.g * 1.25), std::min(1.0, a.b * 1.9));
    cairo_pattern_add_color_stop_rgb(p, 0.45, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 1, a.r * 0.62, a.g * 0.45, a.b * 0.3);
  } else {
    cairo_pattern_add_color_stop_rgb(p, 0, 0.12, 0.07, 0.04);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.18, 0.1);
  }
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  if (full) {
    // Slow swirls in the sap and a bright streak along the top.
    c.ForEachPixel([&](int x, int y, double& r, double& gg, double& b, double& a) {
      if (a <= 0) return;
      // Dividing x by 18 and y by 6 stretches the noise to three times as long as it is high, so
      // it flows along the bar. As it runs from about 0 to 1, red changes by up to a tenth either
      // way and blue by up to 0.15.
      double n = Fbm(x / 18.0, y / 6.0, SeedOf(g), 3);
      r *= 0.9 + 0.2 * n;
      gg *= 0.88 + 0.24 * n;
      b *= 0.85 + 0.3 * n;
    });
    cairo_new_path(cr);
    // The radius is half the streak's height, so its ends are round. On a bar 20 high it lies from
    // 3.6 to 7.6 and stops 8 short of each end.
    RoundedRect(cr, H * 0.4, H * 0.18, W - H * 0.8, H * 0.2, H * 0.1);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.55);
    cairo_fill(cr);
  }
  InnerShadow(c, groove, 3, full ? 0.5 : 0.9);
}

// The cover over the progress bar: a wooden frame with a window the bar shows through.
void PaintBarCover(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  // "hole" holds two values: the window's distance from the left and right edges, then from the
  // top and bottom. They have to match where the game places the bar underneath.
  double hx = g.num("hole", 20, 0), hy = g.num("hole", 13, 1);
  double m = 3;
  auto outer = [&](cairo_t* k) { RoundedRect(k, m, m, W - 2 * m, H - 2 * m, (H - 2 * m) / 2); };
  auto hole = [&](cairo_t* k) { RoundedRect(k, hx, hy, W - 2 * hx, H - 2 * hy, (H - 2 * hy) / 2); };
  // Even-odd filling keeps the window open, as in the ring, and also keeps the shadow's shape
  // hollow.
  auto frame = [&](cairo_t* k) {
    outer(k);
    hole(k);
    cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
  };
  SoftShadow(c, frame, 0, 2, 3, kOutline, 0.7);
  cairo_new_path(cr);
  frame(cr);
  FillWood(c, kHoney, kHoneyDark, 8, SeedOf(g));
  Bevel(cr, 3, 0.4, 0.45);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The frame is finished, so the even-odd rule must not carry over to the bands and the glass.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Brass bands at both ends of the window.
  for (double ex : {hx * 0.5 + H * 0.35, W - hx * 0.5 - H * 0.35}) {
    cairo_new_path(cr);
    cairo_arc(cr, ex, H / 2, H * 0.28, 0, 2 * M_PI);
    FillBrass(cr, ex - 10, 0, ex + 10, H);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Rivet(cr, ex, H / 2, H * 0.1);
  }
  // Glass over the window: only a gleam, so the bar stays clear.
  cairo_new_path(cr);
  RoundedRect(cr, hx + 6, hy + 2, W - 2 * hx - 12, (H - 2 * hy) * 0.3, (H - 2 * hy) * 0.15);
  cairo_set_source_rgba(cr, 1, 1, 0.95, 0.22);
  cairo_fill(cr);
  c.Grain(0.03, SeedOf(g) + 1);
}

// Side frame of the wide screen: a carved wooden pillar with a climbing vine, the brass
// strip facing the play area. `side` is "left" or "right".
void PaintSideFrame(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  double W = c.width(), H = c.height();
  bool left = g.str("side", "left") == "left";
  uint32_t seed = SeedOf(g);
  // Draw as the left pillar; the right one is its mirror.
  if (!left) {
    // Translating first and then flipping maps x to W - x, so the brass strip drawn at the right
    // edge lands on the left one. All drawing below can then use the left pillar's coordinates.
    cairo_translate(cr, W, 0);
    cairo_scale(cr, -1, 1);
  }
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, W, H);
  FillWood(c, ColorOf(g, "wood", Rgb{0.45, 0.27, 0.14}), ColorOf(g, "woodDark", Rgb{0.22, 0.12, 0.06}), 22, seed, true);
  cairo_new_path(cr);
  // Sunken panel in the middle of the pillar.
  double px = 26, pw = W - 64, py = 40, ph = H - 80;
  auto inset = [&](cairo_t* k) { RoundedRect(k, px, py, pw, ph, 26); };
  cairo_new_path(cr);
  inset(cr);
  FillWood(c, Rgb{0.36, 0.21, 0.11}, Rgb{0.17, 0.09, 0.05}, 30, seed + 4, true);
  // InnerShadow traces the panel on an unmirrored layer but paints that layer through this
  // context, so the shadow is mirrored with the rest and still fits the off-centre panel.
  InnerShadow(c, inset, 8, 0.85);
  cairo_new_path(cr);
  inset(cr);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_new_path(cr);
  RoundedRect(cr, px - 1, py + 1.5, pw + 2, ph, 26);
  cairo_set_source_rgba(cr, 1, 0.88, 0.65, 0.2);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);

  // A vine winding up the panel, with leaves.
  art::Rng rng(seed);
  double cx = px + pw / 2;
  cairo_save(cr);
  inset(cr);
  cairo_clip(cr);
  cairo_new_path(cr);
  // The stem starts and ends about 10 outside the panel, so the clip cuts it and no stroke end is
  // visible.
  for (double y = py + ph + 10; y > py - 10; y -= 6) {
    double x = cx + std::sin(y / 70.0) * pw * 0.28;
    // True for the first point only: it lies 10 below the panel, and the next, 6 higher, is
    // already under the limit of 5.
    if (y > py + ph + 5) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  SetColor(cr, kOutline, 0.9);
  cairo_set_line_width(cr, 6);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 0.36, 0.42, 0.16);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  // Leaves use the same sine as the stem, so their bases sit on it. A change to one formula must
  // be made in both.
  for (double y = py + ph - 20; y > py + 10; y -= 34) {
    double x = cx + std::sin(y / 70.0) * pw * 0.28;
    // The step equals the divisor, so the whole number drops by one each time and the leaves
    // alternate sides.
    double side = (int(y / 34) % 2) ? 1 : -1;
    double ang = side * (0.6 + rng.range(0, 0.5));
    double len = rng.range(16, 24);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // A leaf grows along +x, so a quarter turn back points it up the stem. The angle then tilts it
    // 0.6 to 1.1 radians to its side, about 34 to 63 degrees.
    cairo_rotate(cr, ang - M_PI / 2);
    Leaf(cr, len, Rgb{0.6, 0.72, 0.3}, Rgb{0.3, 0.42, 0.14});
    cairo_restore(cr);
  }
  // Ends the clip to the panel, without which the medallions and the strip would be cut away.
  cairo_restore(cr);

  // Brass medallions at top and bottom, a strip along the inner edge.
  for (double my : {py / 2 + 2, H - py / 2 - 2}) {
    Rivet(cr, cx, my, 9);
  }
  cairo_new_path(cr);
  cairo_rectangle(cr, W - 12, 0, 12, H);
  FillBrass(cr, W - 12, 0, W, 0);
  cairo_new_path(cr);
  cairo_move_to(cr, W - 12.5, 0);
  cairo_line_to(cr, W - 12.5, H);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (double ry = 30; ry < H; ry += 118) Rivet(cr, W - 6, ry, 3.2);
  cairo_new_path(cr);
  cairo_move_to(cr, 1, 0);
  cairo_line_to(cr, 1, H);
  SetColor(cr, kOutline, 0.8);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Removes the mirroring, which was set without a save, so the canvas is left in plain
  // coordinates.
  cairo_identity_matrix(cr);
  c.Grain(0.04, seed + 3);
}

}  // namespace

// Darkens the inside of a shape along its edge. A layer is filled with the outline colour, the
// shape is cut out of it, and the blur lets the dark bleed back into the hole; clipping to the
// shape then keeps only that bleed. The hole is moved down by 0.35 of the radius, 3.5 for a radius
// of 10, so the upper edge gets the deeper shade, as under light from above. The caller's current
// path is lost, so it must be traced again before a stroke.
void InnerShadow(Canvas& c, const std::function<void(cairo_t*)>& shape, double radius, double alpha) {
  cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.width(), c.height());
  cairo_t* lc = cairo_create(layer);
  cairo_set_source_rgba(lc, kOutline.r, kOutline.g, kOutline.b, 1);
  cairo_paint(lc);
  cairo_set_operator(lc, CAIRO_OPERATOR_CLEAR);
  cairo_translate(lc, 0, radius * 0.35);
  shape(lc);
  cairo_fill(lc);
  cairo_destroy(lc);
  BlurSurface(layer, int(radius));
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  cairo_clip(cr);
  cairo_set_source_surface(cr, layer, 0, 0);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  cairo_surface_destroy(layer);
}

// Must run before a painter is looked up. The names are what a description writes under "painter",
// so renaming one breaks the descriptions that use it.
void RegisterFramePainters() {
  Register("panel", PaintPanel);
  Register("button", PaintButton);
  Register("toggle", PaintToggle);
  Register("ring", PaintRing);
  Register("track", PaintTrack);
  Register("knob", PaintKnob);
  Register("bar", PaintBar);
  Register("barcover", PaintBarCover);
  Register("sideframe", PaintSideFrame);
}

}  // namespace paint
