// The picture generator: draws every picture its description files name.
//   qv_paint --fonts <folder of the game's fonts> --out <content folder> <description>...
// Each top-level group of a description is one picture (or several looks of one, one for
// each key beginning with "out").
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "paint/painters.h"

namespace paint {

namespace {
// The map is built on the first call, so it exists however early a painter is registered.
std::map<std::string, Painter>& Registry() {
  static std::map<std::string, Painter> r;
  return r;
}
}  // namespace

// Registering a name twice keeps the later painter.
void Register(const std::string& name, Painter p) { Registry()[name] = std::move(p); }

// The pointer leads into the map, whose nodes stay put, so later registrations don't invalidate
// it.
const Painter* FindPainter(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

// The seed comes from the group, not the variant, so all looks of one picture share it; without a
// `seed` key, renaming the picture can change it.
uint32_t SeedOf(const art::Group& g) {
  return g.has("seed") ? uint32_t(g.num("seed")) : uint32_t(art::HashText(g.name));
}

}  // namespace paint

int main(int argc, char** argv) {
  std::string out = ".", fonts = ".";
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--fonts" && i + 1 < argc) fonts = argv[++i];
    else files.push_back(a);
  }
  // The registry starts empty, so these calls must come before the first FindPainter below.
  paint::RegisterFramePainters();
  paint::RegisterSceneryPainters();
  paint::RegisterSmallPainters();
  paint::RegisterEffectPainters();
  paint::RegisterBoardPainters();
  paint::RegisterResearchPainters();
  paint::RegisterTutorialPainters();
  paint::RegisterMapPainters();
  paint::RegisterGnomePainters();
  paint::RegisterPowerUpPainters();
  paint::RegisterGamePainters();
  paint::SetFontFolder(fonts);
  // A throw ends the whole run, but pictures already saved stay on disk.
  try {
    for (const std::string& file : files) {
      art::Group root = art::ReadDescription(file);
      for (const art::Group& pic : root.groups) {
        const paint::Painter* painter = paint::FindPainter(pic.need("painter"));
        if (!painter) throw art::DescriptionError(file + ": '" + pic.name + "' names no known painter");
        std::vector<double> size = pic.nums("size");
        // Checked before the int casts below, which drop fractions: 64.9 gives 64 pixels.
        if (size.size() < 2 || size[0] < 1 || size[1] < 1)
          throw art::DescriptionError(file + ": '" + pic.name + "' needs size = width, height");
        bool any = false;
        for (const art::Entry& e : pic.entries) {
          // rfind at position 0 matches only a key's start: "outOver" gives the variant "over",
          // plain "out" gives "".
          if (e.key.rfind("out", 0) != 0 || e.values.empty()) continue;
          std::string variant = e.key.substr(3);
          // tolower is undefined for negative values, hence the unsigned char cast.
          for (char& ch : variant) ch = (char)std::tolower((unsigned char)ch);
          // A fresh canvas for each look keeps one variant's drawing out of the next.
          paint::Canvas canvas{int(size[0]), int(size[1])};
          (*painter)(canvas, pic, variant);
          // An absolute path in the description replaces `out` instead of being joined to it.
          std::filesystem::path dest = std::filesystem::path(out) / e.values[0];
          std::filesystem::create_directories(dest.parent_path());
          if (!canvas.Save(dest.string())) {
            std::fprintf(stderr, "qv_paint: cannot write %s\n", dest.c_str());
            return 1;
          }
          any = true;
        }
        if (!any) throw art::DescriptionError(file + ": '" + pic.name + "' has no out");
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qv_paint: %s\n", e.what());
    return 1;
  }
  return 0;
}
