// The mini-game's pictures: the gnomes in their poses, the thrown stick, and the trees
// and bushes they hide behind.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "paint/painters.h"

namespace paint {

namespace {

// Lays a three-stop ramp from (x0, y0) to (x1, y1): a lighter tint, the plain colour just past the
// middle, a darker shade at the end. It only sets the source, so the caller lays the path and
// fills it. Callers pass the shape's upper left corner first, which puts the light there
// throughout the figure.
void Shaded(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c) {
  SetGradient(cr, x0, y0, x1, y1, {{0, Shade(c, 1.25)}, {0.55, c}, {1, Shade(c, 0.7)}});
}

// A mitten hand at (x, y).
void Hand(cairo_t* cr, double x, double y, double r, Rgb skin) {
  // The path is kept after the fill so that the ink follows the same edge. The hand is a tenth
  // flatter than it is wide.
  cairo_new_path(cr);
  Ellipse(cr, x, y, r, r * 0.9);
  Shaded(cr, x - r, y - r, x + r, y + r, skin);
  cairo_fill_preserve(cr);
  InkOutline(cr, 2, CAIRO_LINE_CAP_ROUND);
}

// A gnome in a 120x160 box (scaled to the picture): pose 0 waves, 1 sticks its tongue
// out with its hands by its ears, 2 carries a stolen sack; 3 is the hit gnome, dazed with
// its hat knocked askew.
void PaintGnome(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  // The smaller ratio makes the whole box fit: a 240x240 picture gives min(2, 1.5) = 1.5, so the
  // figure takes 180x240. Nothing is translated, so spare room is left at the right or the bottom.
  // From here on all coordinates are in box units.
  const double k = std::min(c.width() / 120.0, c.height() / 160.0);
  cairo_scale(cr, k, k);
  // Poses run from 0 to 3. The arm and hand chains below both end in a plain else that serves the
  // hit gnome, while `hit` tests for exactly 3, so a new pose needs its own branch in both chains.
  const int pose = int(g.num("pose", 0));
  const bool hit = pose == 3;
  Rgb hat = ColorOf(g, "hat", Rgb{0.78, 0.2, 0.16}), coat = ColorOf(g, "coat", Rgb{0.25, 0.5, 0.62});
  Rgb skin = ColorOf(g, "skin", Rgb{0.98, 0.78, 0.62}), beard = ColorOf(g, "beard", Rgb{0.97, 0.95, 0.9});
  Rgb belt = Rgb{0.42, 0.25, 0.12};

  // Soft shadow under the whole figure keeps it apart from the hills behind.
  auto body = [&](cairo_t* k2) {
    // This only appends to the path, so the same outline serves the shadow here and the coat
    // later. The hem lies on the box's lower edge, y = 160.
    cairo_move_to(k2, 28, 160);
    cairo_curve_to(k2, 26, 120, 36, 96, 60, 94);
    cairo_curve_to(k2, 84, 96, 94, 120, 92, 160);
    cairo_close_path(k2);
  };
  SoftShadow(c, body, 0, 2, 5, kOutline, 0.35);

  // The sack over the shoulder, behind the body.
  if (pose == 2) {
    // Painted before the coat, so that the coat covers the sack's inner edge and the sack seems to
    // hang behind the shoulder.
    cairo_new_path(cr);
    cairo_move_to(cr, 86, 76);
    cairo_curve_to(cr, 118, 72, 120, 118, 100, 124);
    cairo_curve_to(cr, 82, 128, 74, 100, 86, 76);
    Shaded(cr, 80, 70, 118, 126, Rgb{0.74, 0.6, 0.38});
    cairo_fill_preserve(cr);
    InkOutline(cr, 2.2, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 86, 80);
    cairo_line_to(cr, 94, 86);
    InkOutline(cr, 2, CAIRO_LINE_CAP_ROUND);
    // A gold coin peeking out of the sack.
    cairo_new_path(cr);
    Ellipse(cr, 101, 80, 6, 5);
    Shaded(cr, 95, 75, 107, 85, Rgb{0.98, 0.78, 0.25});
    cairo_fill_preserve(cr);
    InkOutline(cr, 1.5, CAIRO_LINE_CAP_ROUND);
  }

  // Coat.
  cairo_new_path(cr);
  // The lambda does not start a path of its own, so the path must be emptied first or leftovers
  // would be filled with the coat.
  body(cr);
  Shaded(cr, 28, 94, 92, 160, coat);
  cairo_fill_preserve(cr);
  InkOutline(cr, 2.4, CAIRO_LINE_CAP_ROUND);
  // Belt with a brass buckle.
  cairo_new_path(cr);
  cairo_rectangle(cr, 29, 130, 62, 9);
  SetColor(cr, belt);
  cairo_fill_preserve(cr);
  InkOutline(cr, 1.6, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  RoundedRect(cr, 53, 128, 14, 13, 3);
  FillBrass(cr, 53, 128, 67, 141);
  InkOutline(cr, 1.4, CAIRO_LINE_CAP_ROUND);

  // Arms and hands by pose.
  auto arm = [&](double x0, double y0, double x1, double y1) {
    // Draws the sleeve as one line stroked twice: 13 wide in the outline colour, then 9 wide in
    // the coat's, which leaves 2 units of outline on each side. cairo_stroke clears the path, so
    // the line is laid again, while the round cap stays set for the second stroke.
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 13);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    SetColor(cr, Shade(coat, 0.92));
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
  };
  // Each arm ends close to the centre of the hand drawn at the end of the function, so the hand
  // hides the sleeve's round end. Pose 0, for example, ends an arm at (16, 78) under a hand of
  // radius 8 at (16, 74). Move the two together.
  if (pose == 0) {
    arm(36, 108, 16, 78);
    arm(84, 108, 92, 128);
  } else if (pose == 1) {
    arm(36, 108, 20, 62);
    arm(84, 108, 100, 62);
  } else if (pose == 2) {
    arm(84, 106, 92, 82);
    arm(36, 108, 30, 130);
  } else {
    arm(36, 110, 20, 130);
    arm(84, 110, 100, 130);
  }

  // Face, ears and nose.
  const double fx = 60, fy = 72;
  // The ears go first because the face overlaps them: the left one spans x 31 to 43 and the face
  // begins at 38. Both ears share one gradient across the head, so the left one is lit and the
  // right one shaded.
  cairo_new_path(cr);
  Ellipse(cr, fx - 23, fy, 6, 8);
  Ellipse(cr, fx + 23, fy, 6, 8);
  Shaded(cr, 30, 64, 90, 80, skin);
  cairo_fill_preserve(cr);
  InkOutline(cr, 1.8, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  Ellipse(cr, fx, fy, 22, 20);
  Shaded(cr, fx - 22, fy - 20, fx + 22, fy + 20, skin);
  cairo_fill_preserve(cr);
  InkOutline(cr, 2.2, CAIRO_LINE_CAP_ROUND);
  // Rosy cheeks.
  for (double side : {-1.0, 1.0}) {
    cairo_new_path(cr);
    Ellipse(cr, fx + side * 13, fy + 6, 6, 4);
    cairo_set_source_rgba(cr, 0.95, 0.45, 0.42, 0.55);
    cairo_fill(cr);
  }

  // Beard below the face, with the mouth in it.
  cairo_new_path(cr);
  // The outline runs from the left cheek down to a point at fy + 46, up to the right cheek, and
  // back along a sagging top edge. That edge reaches about fy + 11.5 in the middle, where the
  // nose, drawn later and reaching down to fy + 13, covers it.
  cairo_move_to(cr, fx - 22, fy + 4);
  cairo_curve_to(cr, fx - 24, fy + 30, fx - 8, fy + 42, fx, fy + 46);
  cairo_curve_to(cr, fx + 8, fy + 42, fx + 24, fy + 30, fx + 22, fy + 4);
  cairo_curve_to(cr, fx + 12, fy + 14, fx - 12, fy + 14, fx - 22, fy + 4);
  Shaded(cr, fx - 22, fy, fx + 22, fy + 46, beard);
  cairo_fill_preserve(cr);
  InkOutline(cr, 2, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  if (hit) {
    Ellipse(cr, fx, fy + 19, 5, 4);  // a surprised "oh"
  } else {
    // The corners differ by one unit in height and in distance from the middle, which makes the
    // grin lopsided.
    cairo_move_to(cr, fx - 9, fy + 16);
    cairo_curve_to(cr, fx - 4, fy + 26, fx + 6, fy + 26, fx + 10, fy + 15);
    cairo_close_path(cr);
  }
  SetColor(cr, Rgb{0.45, 0.12, 0.12});
  cairo_fill_preserve(cr);
  InkOutline(cr, 1.6, CAIRO_LINE_CAP_ROUND);
  // The tongue comes after the mouth has been filled and inked, so that it hangs over the lower
  // lip.
  if (pose == 1) {
    cairo_new_path(cr);
    Ellipse(cr, fx + 1, fy + 24, 5, 5);
    SetColor(cr, Rgb{0.93, 0.42, 0.48});
    cairo_fill_preserve(cr);
    InkOutline(cr, 1.4, CAIRO_LINE_CAP_ROUND);
  }

  // Eyes: bright and cheeky, or dizzy swirls when hit.
  for (double side : {-1.0, 1.0}) {
    const double ex = fx + side * 9, ey = fy - 3;
    cairo_new_path(cr);
    if (hit) {
      // A spiral of two turns: the radius grows from 0.6 to about 5.5 while the angle goes to 4
      // pi. Multiplying the angle by `side` mirrors it, so the two eyes wind in opposite
      // directions. On an empty path the first cairo_line_to acts as a move, so no separate start
      // is needed.
      for (double a = 0; a < 4 * M_PI; a += 0.3) {
        const double r = 0.6 + a * 0.4;
        cairo_line_to(cr, ex + r * std::cos(a * side), ey + r * std::sin(a * side));
      }
      InkOutline(cr, 1.6, CAIRO_LINE_CAP_ROUND);
    } else {
      Ellipse(cr, ex, ey, 4.5, 5.5);
      SetColor(cr, Rgb{1, 0.99, 0.96});
      cairo_fill_preserve(cr);
      InkOutline(cr, 1.4, CAIRO_LINE_CAP_ROUND);
      cairo_new_path(cr);
      // The pupil and its glint shift to the right in both eyes, not by `side`, so that the eyes
      // look the same way.
      Ellipse(cr, ex + 1.2, ey + 0.5, 2.4, 3);
      SetColor(cr, Rgb{0.16, 0.1, 0.08});
      cairo_fill(cr);
      cairo_new_path(cr);
      Ellipse(cr, ex + 2, ey - 1, 0.9, 0.9);
      SetColor(cr, Rgb{1, 1, 1});
      cairo_fill(cr);
      // A raised brow: mischief.
      cairo_new_path(cr);
      // Both brows come out level, but the right one is 2 units higher: the left runs from ey - 8
      // to ey - 8, the right from ey - 10 to ey - 10.
      cairo_move_to(cr, ex - 5, ey - 8 - (side > 0 ? 2 : 0));
      cairo_line_to(cr, ex + 5, ey - 9 + (side > 0 ? -1 : 1));
      InkOutline(cr, 2, CAIRO_LINE_CAP_ROUND);
    }
  }
  // The big round nose over the beard.
  cairo_new_path(cr);
  Ellipse(cr, fx, fy + 7, 7, 6);
  Shaded(cr, fx - 7, fy + 1, fx + 7, fy + 13, Shade(skin, 0.95));
  cairo_fill_preserve(cr);
  InkOutline(cr, 1.8, CAIRO_LINE_CAP_ROUND);

  // The pointed hat, knocked askew when hit.
  cairo_save(cr);
  // The hat is drawn round its own origin at the middle of the brim, (60, 60) in the box, so the
  // tilt of 0.45 radians turns it about the head. The surrounding save and restore bring back box
  // coordinates for the hands and stars.
  cairo_translate(cr, fx, fy - 12);
  if (hit) cairo_rotate(cr, 0.45);
  cairo_new_path(cr);
  cairo_move_to(cr, -28, 4);
  cairo_curve_to(cr, -20, -20, -8, -50, 8, -66);
  cairo_curve_to(cr, 6, -44, 18, -18, 28, 4);
  cairo_curve_to(cr, 10, 10, -10, 10, -28, 4);
  Shaded(cr, -28, -66, 28, 8, hat);
  cairo_fill_preserve(cr);
  InkOutline(cr, 2.4, CAIRO_LINE_CAP_ROUND);
  // A band of lighter cloth round the brim.
  cairo_new_path(cr);
  cairo_move_to(cr, -27, 1);
  cairo_curve_to(cr, -10, 8, 10, 8, 27, 1);
  SetColor(cr, Shade(hat, 1.45), 0.8);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_restore(cr);

  // Hands last, over the coat.
  if (pose == 0) {
    // These positions pair with the arm ends chosen above for the same pose.
    Hand(cr, 16, 74, 8, skin);
    Hand(cr, 92, 130, 7, skin);
  } else if (pose == 1) {
    Hand(cr, 18, 58, 8, skin);
    Hand(cr, 102, 58, 8, skin);
  } else if (pose == 2) {
    Hand(cr, 91, 80, 7, skin);
    Hand(cr, 30, 132, 7, skin);
  } else {
    Hand(cr, 20, 132, 7, skin);
    Hand(cr, 100, 132, 7, skin);
    // Stars circling the dazed head.
    for (int i = 0; i < 3; ++i) {
      // Angles of 0.4, 2.5 and 4.6 place the three stars about a third of a turn apart on a flat
      // ellipse, 36 by 8, round the hat.
      const double a = i * 2.1 + 0.4, sx = fx + 36 * std::cos(a), sy = 26 + 8 * std::sin(a);
      cairo_new_path(cr);
      for (int j = 0; j < 10; ++j) {
        // Ten corners a tenth of a turn apart alternate between radius 6.5 and 2.6, giving five
        // points. The start at -pi/2 turns the first point upward.
        const double r = j % 2 ? 2.6 : 6.5, b = j * M_PI / 5 - M_PI / 2;
        cairo_line_to(cr, sx + r * std::cos(b), sy + r * std::sin(b));
      }
      cairo_close_path(cr);
      SetColor(cr, Rgb{1, 0.88, 0.35});
      cairo_fill_preserve(cr);
      InkOutline(cr, 1.2, CAIRO_LINE_CAP_ROUND);
    }
  }
}

// The stick: a short bent branch with bark and a leaf, centred in its picture.
void PaintStick(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height();
  Rgb bark = ColorOf(g, "bark", Rgb{0.55, 0.36, 0.2});
  // With the origin in the centre, the branch is drawn almost level and the turn of -0.6 radians
  // lifts its right end. Its length is 0.62 of the shorter side, which leaves room for the thick
  // round ends and the leaf.
  cairo_translate(cr, W / 2, H / 2);
  cairo_rotate(cr, -0.6);
  const double L = std::min(W, H) * 0.62;
  auto branch = [&](cairo_t* k) {
    cairo_move_to(k, -L / 2, 2);
    cairo_curve_to(k, -L / 6, -4, L / 6, 4, L / 2, -2);
  };
  cairo_new_path(cr);
  // The same curve is stroked three times, each time narrower: outline, bark, highlight. For a
  // length of 62 the widths are about 9.9, 6.8 and 1.9. Every stroke clears the path, so the
  // branch is laid anew each time.
  branch(cr);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, L * 0.16);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  branch(cr);
  SetColor(cr, bark);
  cairo_set_line_width(cr, L * 0.11);
  cairo_stroke(cr);
  branch(cr);
  SetColor(cr, Shade(bark, 1.4), 0.6);
  cairo_set_line_width(cr, L * 0.03);
  cairo_stroke(cr);
  cairo_save(cr);
  // The leaf's base moves slightly right of the middle, still in the branch's turned frame, so the
  // leaf follows the stick if its angle changes.
  cairo_translate(cr, L * 0.1, -1);
  cairo_rotate(cr, -1.1);
  Leaf(cr, L * 0.3, Rgb{0.55, 0.78, 0.32}, Rgb{0.28, 0.5, 0.2});
  cairo_restore(cr);
}

// A tree standing the picture's full height: trunk at `trunk` (x, width), a round crown.
void PaintGroveTree(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height();
  // A given `trunk` must hold both numbers, since both are read by index below. The default is
  // centred and 14% of the picture's width.
  std::vector<double> trunk = g.nums("trunk", {W / 2, W * 0.14});
  Rgb bark = ColorOf(g, "bark", Rgb{0.46, 0.3, 0.18}), leaf = ColorOf(g, "leaf", Rgb{0.36, 0.56, 0.26});
  const double tx = trunk[0], tw = trunk[1], crownY = g.num("crown", H * 0.3);
  auto stem = [&](cairo_t* k) {
    // The foot lies 2 units below the picture, so the ink along the base falls outside it and the
    // trunk seems to run into the ground. It narrows from 1.6 trunk widths at the foot to 0.6 at
    // the crown.
    cairo_move_to(k, tx - tw * 0.8, H + 2);
    cairo_curve_to(k, tx - tw * 0.5, H * 0.8, tx - tw * 0.45, crownY + 40, tx - tw * 0.3, crownY);
    cairo_line_to(k, tx + tw * 0.3, crownY);
    cairo_curve_to(k, tx + tw * 0.45, crownY + 40, tx + tw * 0.5, H * 0.8, tx + tw * 0.8, H + 2);
    cairo_close_path(k);
  };
  SoftShadow(c, stem, 3, 0, 6, kOutline, 0.4);
  cairo_new_path(cr);
  stem(cr);
  FillWood(c, Shade(bark, 1.2), Shade(bark, 0.75), 6, SeedOf(g), true);
  InkOutline(cr, 2.4, CAIRO_LINE_CAP_ROUND);
  // The crown: overlapping clumps, darker below, lit from the upper left.
  const double cw = g.num("crownWidth", W * 0.45);
  for (int pass = 0; pass < 2; ++pass) {
    // Seeding again in each pass repeats the same clumps. The first pass strokes all the circles,
    // the second fills them and hides every line inside the crown, so only the outer contour
    // stays. Both passes must draw the same random numbers in the same order.
    art::Rng r2(SeedOf(g) + 5);
    for (int i = 0, n = int(g.num("clumps", 14)); i < n; ++i) {
      const double a = r2.range(0, 2 * M_PI), d = r2.range(0.1, 1);
      // The clumps scatter in an ellipse a little over half as high as it is wide, centred 30
      // units above the trunk's top so that they cover it.
      const double x = tx + std::cos(a) * cw * d, y = crownY - 30 + std::sin(a) * cw * 0.55 * d;
      const double s = r2.range(0.32, 0.5) * cw;
      cairo_new_path(cr);
      cairo_arc(cr, x, y, s, 0, 2 * M_PI);
      if (pass == 0) {
        SetColor(cr, kOutline, 1);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
      } else {
        cairo_pattern_t* p = cairo_pattern_create_radial(x - s * 0.4, y - s * 0.5, s * 0.1, x, y, s);
        cairo_pattern_add_color_stop_rgb(p, 0, Shade(leaf, 1.4).r, Shade(leaf, 1.4).g, Shade(leaf, 1.4).b);
        cairo_pattern_add_color_stop_rgb(p, 1, Shade(leaf, 0.75).r, Shade(leaf, 0.75).g, Shade(leaf, 0.75).b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // The context holds its own reference to the pattern, so ours can be dropped at once.
        cairo_pattern_destroy(p);
      }
    }
  }
  c.Grain(0.04, SeedOf(g) + 3);
}

// A clump of round bushes along the bottom of the picture, tallest at `peak` (x).
void PaintBush(Canvas& c, const art::Group& g, const std::string&) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height();
  Rgb leaf = ColorOf(g, "leaf", Rgb{0.4, 0.6, 0.28});
  art::Rng rng(SeedOf(g));
  const int n = int(g.num("clumps", 8));
  std::vector<double> xs, ys, rs;
  for (int i = 0; i < n; ++i) {
    // Each clump gets an equal slot of the width and moves a little within it. Its size follows
    // half a sine wave: with 8 clumps the factor is about 0.48 at the ends and 0.99 beside the
    // middle.
    const double x = W * (i + 0.5) / n + rng.range(-W * 0.03, W * 0.03);
    const double edge = std::sin(M_PI * (i + 0.5) / n);
    const double r = (0.35 + 0.65 * edge) * g.num("radius", std::min(H * 0.55, W / n * 1.1));
    xs.push_back(x);
    // The centre lies 0.8 of a radius above the lower edge, so the picture cuts off the bottom of
    // each circle.
    ys.push_back(H - r * 0.8);
    rs.push_back(r);
  }
  auto all = [&](cairo_t* k) {
    for (int i = 0; i < n; ++i) {
      // Without a new sub-path, cairo would join each arc to the end of the last one with a
      // straight line.
      cairo_new_sub_path(k);
      cairo_arc(k, xs[i], ys[i], rs[i], 0, 2 * M_PI);
    }
    cairo_rectangle(k, xs[0], H - rs[0] * 0.8, xs[n - 1] - xs[0], rs[0]);
  };
  cairo_new_path(cr);
  all(cr);
  // The outline is stroked before the fills, which then cover its inner half and all lines between
  // clumps, leaving 2 units round the whole bush.
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  for (int i = 0; i < n; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, xs[i], ys[i], rs[i], 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(xs[i] - rs[i] * 0.4, ys[i] - rs[i] * 0.5, rs[i] * 0.1, xs[i], ys[i], rs[i]);
    const Rgb hi = Shade(leaf, 1.35), lo = Shade(leaf, 0.72);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  cairo_new_path(cr);
  // Closes the gaps between the circles near the ground. Its shade equals the clumps' rim colour,
  // so the two merge.
  cairo_rectangle(cr, xs[0], H - rs[0] * 0.8, xs[n - 1] - xs[0], rs[0]);
  SetColor(cr, Shade(leaf, 0.72));
  cairo_fill(cr);
  // Berries or blossoms dotted over the clumps.
  if (g.has("berries")) {
    Rgb b = ColorOf(g, "berries", Rgb{0.86, 0.25, 0.25});
    for (int i = 0, m = int(g.num("berryCount", 20)); i < m; ++i) {
      // The upper bound just under n keeps the truncated index valid: with 8 clumps the largest
      // value, 7.99, gives 7.
      const int j = int(rng.range(0, n - 0.01));
      // At most 0.75 of the radius, so that the berries' centres stay well inside their clump.
      const double a = rng.range(0, 2 * M_PI), d = rng.range(0, 0.75) * rs[j];
      cairo_new_path(cr);
      cairo_arc(cr, xs[j] + std::cos(a) * d, ys[j] + std::sin(a) * d, 2.6, 0, 2 * M_PI);
      SetColor(cr, b);
      cairo_fill_preserve(cr);
      SetColor(cr, kOutline);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  }
  c.Grain(0.04, SeedOf(g) + 3);
}

}  // namespace

// The painters have internal linkage, so other files reach them only through the names registered
// here.
void RegisterGnomePainters() {
  Register("gnome", PaintGnome);
  Register("stick", PaintStick);
  Register("grovetree", PaintGroveTree);
  Register("bush", PaintBush);
}

}  // namespace paint
