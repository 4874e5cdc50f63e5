// Fuzzes the level reader: any level file must give a board that can be asked every
// question the game asks, drawn, saved and read back, without a crash or a read outside
// the grid.
#include <cstddef>
#include <cstdint>
#include <string>

#include "datafiles/data_file.h"
#include "effects/particles.h"
#include "match3/board_joins.h"
#include "match3/chip.h"
#include "match3/level.h"
#include "match3/tile.h"

namespace {

void MakeKinds() {
  if (chipPrototypes->Count() > 0) return;
  for (int id : {0, 1, 2, 3, 101, 102, 201}) {
    auto chip = NewInstance<TChip>();
    chip->id = id;
    chip->res = id < 4 ? id : -1;
    chipPrototypes->AddLast(chip);
  }
}

void Play(const Ref<TLevel>& level) {
  for (int r = -1; r <= level->rows; ++r)
    for (int c = -1; c <= level->cols; ++c) {
      level->NoTile(r, c);
      level->ColumnFreeUp(r, c);
      if (Ref<TTile> t = level->TileAt(r, c)) {
        t->CheckIfCanFall();
        t->draw();
        t->_drawChip();
        t->_drawChest();
        t->_drawChain();
        t->MatchTile();
        t->BombMeSmall();
        if (t->chip) t->chip->update();
      }
    }
  level->GetRandomChip();
  level->GetAllChipsList();
  level->CountTimePer();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeKinds();
  Ref<TVKTFile> file = NewDataFile();
  file->LoadText(std::string(reinterpret_cast<const char*>(data), size));
  auto level = NewInstance<TLevel>();
  level->LoadFromDataFile(file);
  const std::string saved = level->SaveToDataFile()->saveText();
  Play(level);

  Ref<TVKTFile> again = NewDataFile();
  again->LoadText(saved);
  auto back = NewInstance<TLevel>();
  back->LoadFromDataFile(again);
  ClearParticles();  // the hits' chain pieces and splinters
  return 0;
}
