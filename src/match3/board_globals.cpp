// The board's process-wide values and their reset.
#include "match3/board_joins.h"
#include "match3/chip.h"
#include "match3/main_game_link.h"
#include "match3/tile.h"

TBoardJoins boardJoins;
Ref<TMainGameLink> mainGameLink;

void ResetBoardGlobals() {
  boardJoins = TBoardJoins{};
  mainGameLink = nullptr;
  chipPrototypes = NewList<TChip>();
  tileImages = {};
  tileOverImage = nullptr;
  chestImage = nullptr;
  chainImages = {};
}
