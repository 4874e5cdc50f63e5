// Writes the campaign map's point lists from the map's description, so the level points
// and the effects stand where the painted map shows the path, the water, the rivers, the
// lava and the fog. Run it again whenever the map's geometry changes:
//   qv_maplists art/pictures/map.txt game/data
#include <cstdio>
#include <fstream>
#include <string>

#include "common/map_layout.h"

namespace {

bool Write(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qv_maplists <map description> <data folder>\n");
    return 2;
  }
  try {
    art::Group root = art::ReadDescription(argv[1]);
    const art::Group* map = nullptr;
    for (const art::Group& g : root.groups)
      if (g.str("painter") == "map") map = &g;
    if (!map) throw art::DescriptionError(std::string(argv[1]) + ": no picture of painter \"map\"");
    art::MapLayout m = art::ReadMapLayout(*map);
    const std::string dir = std::string(argv[2]) + "/";
    bool ok = Write(dir + "mapPoints.txt", art::MapPointsText(m));
    ok &= Write(dir + "mapDims_water.txt", art::DimsText(art::WaterPoints(m, 60)));
    for (size_t i = 0; i < m.rivers.size(); ++i) {
      // A sparkle flows from one listed point to the next: a few dozen points a river.
      std::vector<art::Pt> course;
      for (size_t k = 0; k < m.rivers[i].course.size(); k += 5) course.push_back(m.rivers[i].course[k]);
      if (course.size() < 2 || (m.rivers[i].course.size() - 1) % 5 != 0) course.push_back(m.rivers[i].course.back());
      ok &= Write(dir + "mapDims_River" + std::to_string(i + 1) + ".txt", art::DimsText(course));
    }
    std::vector<art::Pt> lava;
    for (const auto& ch : m.lava) lava.insert(lava.end(), ch.begin(), ch.end());
    ok &= Write(dir + "mapDims_lava.txt", art::DimsText(lava));
    ok &= Write(dir + "mapDims_fog.txt", art::DimsText(m.fog));
    if (!ok) {
      std::fprintf(stderr, "qv_maplists: cannot write into %s\n", argv[2]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qv_maplists: %s\n", e.what());
    return 1;
  }
  return 0;
}
