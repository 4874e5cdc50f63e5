// Fuzzes the chip-table reader: any table must read into prototypes that copy, change
// into one another and draw, without a crash. It runs in a folder of its own whose game/
// is empty, so the pictures a table names are simply missing; it steps into that folder
// per input and back, so the fuzzer's relative corpus paths keep working.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "match3/chip.h"
#include "support/temp_folder.h"

namespace {

const std::string& Folder() {
  // Removed with everything in it when the run ends.
  static const test_support::TempFolder folder;
  static const std::string path = [] {
    std::filesystem::create_directories(folder.Path("game"));
    return folder.path();
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path back = std::filesystem::current_path();
  std::filesystem::current_path(Folder());
  const std::string path = Folder() + "/chips.txt";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  LoadChipPrototypesFrom(path);
  Ref<TChip> last;
  for (const Ref<TChip>& prototype : *chipPrototypes) {
    Ref<TChip> chip = NewChipById(prototype->id);
    if (!chip) continue;
    if (last) chip->ChangeMe(last);
    chip->draw();
    chip->update();
    last = prototype;
  }
  std::filesystem::remove(path);
  std::filesystem::current_path(back);
  return 0;
}
