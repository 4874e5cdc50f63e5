// The sound generator: synthesises every sound its description files name.
//   qv_sound --out <content folder> <description>...
// Each top-level group is one sound; `kind` says which: "effect" (the default), "music"
// or "ambient".
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "sound/sound.h"

int main(int argc, char** argv) {
  std::string out = ".";
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // The folder applies to all descriptions wherever the option stands, and the last one given
    // wins. An `--out` with nothing after it is taken as a file name.
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else files.push_back(a);
  }
  try {
    for (const std::string& file : files) {
      art::Group root = art::ReadDescription(file);
      for (const art::Group& g : root.groups) {
        std::filesystem::path dest = std::filesystem::path(out) / g.need("out");
        std::filesystem::create_directories(dest.parent_path());
        // A fresh generator for each sound, seeded from its own `seed` or name, keeps its result
        // independent of the other sounds and their order. Renaming an unseeded sound changes how
        // it comes out.
        art::Rng rng(g.has("seed") ? uint64_t(g.num("seed")) : art::HashText(g.name));
        std::string kind = g.str("kind", "effect");
        bool ok;
        // Music loops unless `loop` is 0 or less.
        if (kind == "music") ok = snd::WriteOgg(dest.string(), snd::RenderMusic(g, rng, g.num("loop", 1) > 0), 0.3);
        else if (kind == "ambient") ok = snd::WriteOgg(dest.string(), snd::RenderAmbient(g, rng), 0.2);
        else if (kind == "effect") ok = snd::WriteWav(dest.string(), snd::RenderEffect(g, rng), false);
        else throw art::DescriptionError(file + ": '" + g.name + "' has an unknown kind '" + kind + "'");
        // The first failure ends the run, leaving the sounds already written in place.
        if (!ok) {
          std::fprintf(stderr, "qv_sound: cannot write %s\n", dest.c_str());
          return 1;
        }
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qv_sound: %s\n", e.what());
    return 1;
  }
  return 0;
}
