// The campaign map's geometry as its description gives it: the path of level points
// through the chapters, the rivers, the lakes, the lava channels and the fog. The map
// painter draws from it and the map-list tool writes the game's point lists from it, so
// the effects run where the picture shows them.
#pragma once

#include <string>
#include <vector>

#include "common/description.h"

namespace art {

struct Pt {
  double x = 0, y = 0;
};

struct Ellipse {
  double cx = 0, cy = 0, rx = 0, ry = 0;
};

struct MapRiver {
  std::vector<Pt> course;  // the smooth course, sampled densely
  double width = 10;
};

struct MapLayout {
  int width = 4096, height = 3072;
  std::vector<std::vector<Pt>> chapters;  // each chapter's stretch of the path
  std::vector<int> chapterLevels;         // how many levels each chapter holds
  std::vector<Pt> levels;                 // level 1 first
  std::vector<Pt> road;                   // the whole path, sampled densely
  std::vector<MapRiver> rivers;
  std::vector<Ellipse> lakes;
  std::vector<std::vector<Pt>> lava;      // each channel sampled densely
  std::vector<Pt> fog;
  Pt volcano;
};

// Reads the "map" picture's geometry groups (path, rivers, water, lava, fog).
MapLayout ReadMapLayout(const Group& map);

// A smooth curve through the points (Catmull-Rom), sampled every `step` points.
std::vector<Pt> SmoothCourse(const std::vector<Pt>& through, double step);
// `count` points spread evenly by length along the line, each in the middle of its share.
std::vector<Pt> SpreadAlong(const std::vector<Pt>& line, int count);
// Shortest distance from p to the sampled line.
double DistanceToLine(const std::vector<Pt>& line, Pt p);

// The effect lists as the game reads them.
std::string MapPointsText(const MapLayout& m);
std::string DimsText(const std::vector<Pt>& dims);
// Points inside the lakes for the water's twinkles, a few short of the shore.
std::vector<Pt> WaterPoints(const MapLayout& m, int perLake);

}  // namespace art
