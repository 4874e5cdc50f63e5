// The board in a test: a temporary working folder, the virtual clock, a seeded generator,
// frameDelta 1 (sixty frames a second), chip kinds made in code, small boards written as
// text grids, and a game screen that records what the board hands it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/delta_time.h"
#include "datafiles/data_file.h"
#include "effects/particles.h"
#include "gui/records.h"
#include "match3/board_joins.h"
#include "match3/chip.h"
#include "match3/level.h"
#include "match3/main_game_link.h"
#include "match3/tile.h"
#include "platform/random.h"
#include "platform/seams.h"
#include "platform/strings.h"
#include "support/temp_folder.h"

namespace board_test {

// A game screen that answers as a test sets it up and counts what it is given.
class FakeGame : public TMainGameLink {
 public:
  int freeSlot = -1;
  int matchesAsked = 0;
  int chestMatches = 0;
  int fired = 0;
  Ref<TList<TChip>> match;  // what CheckMatch answers
  Ref<TList<TChip>> CheckMatch(const Ref<TTile>&, int) override {
    ++matchesAsked;
    return match;
  }
  int CheckMatchWithDestroy(const Ref<TTile>&) override { return ++chestMatches; }
  int FirePowerUp(int, const Ref<TTile>&) override { return ++fired; }
  int isCollectingForPowerUps() override { return freeSlot; }
  Ref<TDim> GetPowerUpDim(int slot) override { return NewDim(57.0f + 100 * slot, 708); }
};

class BoardTest : public testing::Test {
 protected:
  void SetUp() override {
    seam::ResetAll();
    seam::UseVirtualClock(100000);
    ResetBoardGlobals();
    ResetParticles();
    SetRandomSeed(1234);
    frameDelta = 1;
    std::filesystem::current_path(folder.path());
    game = std::make_shared<FakeGame>();
    mainGameLink = game;
  }
  void TearDown() override {
    ResetBoardGlobals();
    ResetParticles();
    seam::ResetAll();
  }

  // A kind of chip in chipPrototypes.
  static Ref<TChip> Kind(int id, int res = -1, int resQ = 1) {
    auto chip = NewInstance<TChip>();
    chip->id = id;
    chip->res = res;
    chip->resQ = resQ;
    chip->rgb = NewRGB(100, 150, 200);
    chipPrototypes->AddLast(chip);
    return chip;
  }

  static Ref<TChip> Ensure(int id) {
    Ref<TChip> found = FindChipPrototype(id);
    return found ? found : Kind(id);
  }

  // A level from grids of one character per cell: kinds 0 to 3; chips '.' none, '1' to
  // '9' that id, 'S' the special chip 201, 'P' the power-up chip 101; chains and chests
  // as digits. Chip kinds are made as needed.
  static Ref<TLevel> Board(const std::vector<std::string>& kinds, const std::vector<std::string>& chips,
                           const std::vector<std::string>& chains = {},
                           const std::vector<std::string>& chests = {}) {
    const int rows = static_cast<int>(kinds.size());
    const int cols = rows ? static_cast<int>(kinds[0].size()) : 0;
    auto row = [](const std::string& cells, auto value) {
      std::string out;
      for (size_t i = 0; i < cells.size(); ++i) out += (i ? ", " : "") + IntToString(value(cells[i]));
      return out;
    };
    auto idOf = [](char ch) {
      int id = ch == '.' ? 0 : ch == 'S' ? 201 : ch == 'P' ? 101 : ch - '0';
      if (id != 0) Ensure(id);
      return id;
    };
    auto digit = [](char ch) { return ch - '0'; };
    std::string text = "level {\n data {\n  availableChips = \"1 2 3\"\n  size = " + IntToString(rows) + ", " +
                       IntToString(cols) + "\n }\n tile {\n";
    for (int r = 0; r < rows; ++r) text += "  row" + IntToString(r) + " = " + row(kinds[r], digit) + "\n";
    text += " }\n chips {\n";
    for (int r = 0; r < static_cast<int>(chips.size()); ++r)
      text += "  row" + IntToString(r) + " = " + row(chips[r], idOf) + "\n";
    text += " }\n chains {\n  isChain = " + std::string(chains.empty() ? "0" : "1") + "\n";
    for (int r = 0; r < static_cast<int>(chains.size()); ++r)
      text += "  row" + IntToString(r) + " = " + row(chains[r], digit) + "\n";
    text += " }\n chests {\n  isChests = " + std::string(chests.empty() ? "0" : "1") + "\n";
    for (int r = 0; r < static_cast<int>(chests.size()); ++r)
      text += "  row" + IntToString(r) + " = " + row(chests[r], digit) + "\n";
    text += " }\n}\n";
    for (int id : {1, 2, 3}) Ensure(id);
    return FromText(text);
  }

  static Ref<TLevel> FromText(const std::string& text) {
    Ref<TVKTFile> file = NewDataFile();
    file->LoadText(text);
    auto level = NewInstance<TLevel>();
    level->LoadFromDataFile(file);
    return level;
  }

  test_support::CurrentFolderGuard keepFolder;
  test_support::TempFolder folder;
  Ref<FakeGame> game;
};

}  // namespace board_test
