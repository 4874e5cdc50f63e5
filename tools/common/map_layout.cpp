/*
 * Turns the map description into sampled lines, points and ellipses, and writes point lists as
 * text. Coordinate lists are paired into points and smoothed into dense courses, and the level
 * points are then spread by length along each chapter's course. The functions share no state and
 * work only on what they are given. Even the random water points repeat from run to run, because
 * their seeds are fixed.
 */
#include "common/map_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace art {

namespace {

// Takes the numbers in pairs; a last one without a partner is dropped, so 1, 2, 3 gives the single
// point (1, 2).
std::vector<Pt> Points(const std::vector<double>& v) {
  std::vector<Pt> out;
  for (size_t i = 0; i + 1 < v.size(); i += 2) out.push_back({v[i], v[i + 1]});
  return out;
}

double Length(const std::vector<Pt>& line) {
  double len = 0;
  for (size_t i = 1; i < line.size(); ++i) len += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
  return len;
}

// Walks the segments, taking each length off along until the rest fits. On (0,0), (10,0), (10,10),
// a distance of 15 leaves 5 for the second segment and gives (10,5). An empty line gives the
// origin.
Pt At(const std::vector<Pt>& line, double along) {
  for (size_t i = 1; i < line.size(); ++i) {
    double seg = std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    // The last segment takes whatever remains, and t is capped at 1, so a distance beyond the end
    // gives the last point.
    if (along <= seg || i + 1 == line.size()) {
      double t = seg > 0 ? std::min(1.0, along / seg) : 0;
      return {line[i - 1].x + t * (line[i].x - line[i - 1].x), line[i - 1].y + t * (line[i].y - line[i - 1].y)};
    }
    along -= seg;
  }
  return line.empty() ? Pt{} : line.back();
}

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", int(std::lround(v)));
  return buf;
}

}  // namespace

// The curve passes through every given point. Each stretch emits its start but not its end, so
// joints are not doubled, and the very last point is added after the loop.
std::vector<Pt> SmoothCourse(const std::vector<Pt>& p, double step) {
  if (p.size() < 2) return p;
  std::vector<Pt> out;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    // At both ends of the line the missing neighbour is replaced by the end point itself.
    Pt p0 = i > 0 ? p[i - 1] : p[i], p1 = p[i], p2 = p[i + 1], p3 = i + 2 < p.size() ? p[i + 2] : p[i + 1];
    double seg = std::hypot(p2.x - p1.x, p2.y - p1.y);
    // A stretch 30 long with step 8 gets int(3.75) = 3 samples, about 10 apart. Even a very short
    // stretch gets one, which also keeps k / n defined.
    int n = std::max(1, int(seg / step));
    for (int k = 0; k < n; ++k) {
      double t = double(k) / n, t2 = t * t, t3 = t2 * t;
      auto cr = [&](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
      };
      out.push_back({cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  out.push_back(p.back());
  return out;
}

std::vector<Pt> SpreadAlong(const std::vector<Pt>& line, int count) {
  std::vector<Pt> out;
  double len = Length(line);
  // Half a share in from each end: 4 points on a length of 100 stand at 12.5, 37.5, 62.5 and 87.5.
  for (int k = 0; k < count; ++k) out.push_back(At(line, len * (k + 0.5) / count));
  return out;
}

double DistanceToLine(const std::vector<Pt>& line, Pt p) {
  double best = 1e18;
  for (size_t i = 1; i < line.size(); ++i) {
    Pt a = line[i - 1], b = line[i];
    double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    // The clamp keeps the nearest point on the segment itself; a segment of no length counts as
    // its start point.
    double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  // A single point has no segment to measure. An empty line keeps the huge starting value.
  if (line.size() == 1) best = std::hypot(p.x - line[0].x, p.y - line[0].y);
  return best;
}

// A missing group just leaves its list empty.
MapLayout ReadMapLayout(const Group& map) {
  MapLayout m;
  std::vector<double> v = map.nums("volcano", {2206, 366});
  m.volcano = {v[0], v[1]};
  if (const Group* path = map.group("path")) {
    for (int i = 1;; ++i) {
      // Chapters are numbered without gaps from 1, since the first missing one ends the reading.
      // Their order is also the order of the levels.
      const Group* ch = path->group("chapter" + std::to_string(i));
      if (!ch) break;
      std::vector<Pt> line = SmoothCourse(Points(ch->nums("through")), 8);
      int n = int(ch->num("levels", 10));
      m.chapters.push_back(line);
      m.chapterLevels.push_back(n);
      for (Pt p : SpreadAlong(line, n)) m.levels.push_back(p);
      m.road.insert(m.road.end(), line.begin(), line.end());
    }
  }
  if (const Group* rivers = map.group("rivers")) {
    for (int i = 1;; ++i) {
      const Group* r = rivers->group("river" + std::to_string(i));
      if (!r) break;
      m.rivers.push_back({SmoothCourse(Points(r->nums("through")), 8), r->num("width", 12)});
    }
  }
  if (const Group* water = map.group("water")) {
    for (const Entry& e : water->entries) {
      if (e.key.rfind("lake", 0) != 0) continue;
      std::vector<double> l = water->nums(e.key);
      if (l.size() >= 4) m.lakes.push_back({l[0], l[1], l[2], l[3]});
    }
  }
  if (const Group* lava = map.group("lava")) {
    for (const Entry& e : lava->entries)
      if (e.key.rfind("channel", 0) == 0) m.lava.push_back(SmoothCourse(Points(lava->nums(e.key)), 6));
  }
  if (const Group* fog = map.group("fog")) m.fog = Points(fog->nums("at"));
  return m;
}

std::string MapPointsText(const MapLayout& m) {
  std::string t = "points {\n\ti = " + std::to_string(m.levels.size()) + "\n";
  for (size_t k = 0; k < m.levels.size(); ++k)
    t += "\tpoint" + std::to_string(k + 1) + " = " + Number(m.levels[k].x) + ", " + Number(m.levels[k].y) + "\n";
  return t + "}\n";
}

std::string DimsText(const std::vector<Pt>& dims) {
  std::string t = "dims {\n\ti = " + std::to_string(dims.size()) + "\n";
  for (size_t k = 0; k < dims.size(); ++k)
    t += "\td" + std::to_string(k + 1) + " = " + Number(dims[k].x) + ", " + Number(dims[k].y) + "\n";
  return t + "}\n";
}

std::vector<Pt> WaterPoints(const MapLayout& m, int perLake) {
  std::vector<Pt> out;
  for (size_t i = 0; i < m.lakes.size(); ++i) {
    // Each lake has its own seed, so adding a lake at the end leaves the points of the others
    // unchanged.
    Rng rng(97 + i);
    const Ellipse& l = m.lakes[i];
    for (int k = 0; k < perLake; ++k) {
      // Evenly over the area: the square root of the radius share.
      double a = rng.range(0, 2 * M_PI), r = std::sqrt(rng.uniform()) * 0.82;
      out.push_back({l.cx + std::cos(a) * r * l.rx, l.cy + std::sin(a) * r * l.ry});
    }
  }
  return out;
}

}  // namespace art
