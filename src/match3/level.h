// A match-three level: the grid of cells with their chips, chests, chains and creator
// cells, the chip kinds the refill may create, the time limit and the counters the game
// screen keeps while it is played. The same file format serves the campaign's levels and
// the level a profile keeps in progress.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/list.h"
#include "platform/object.h"

class TChip;
class TDim;
class TImage;
class TTile;
class TVKTFile;

// Cells are this many canvas points apart.
constexpr int TILE_SIZE = 48;
// The largest grid the 1024x768 canvas holds.
constexpr int kCanvasHeight = 768;
constexpr int LEVEL_MAX_COLS = 1024 / TILE_SIZE;
constexpr int LEVEL_MAX_ROWS = kCanvasHeight / TILE_SIZE;

class TLevel : public TObject, public std::enable_shared_from_this<TLevel> {
 public:
  Ref<TImage> background;
  std::string backgroundUrl;
  int rows = 0, cols = 0;
  int width = 0, height = 0;
  int drawX = 0, drawY = 0;
  // Row by row: the cell (r, c) is tile[r][c].
  std::vector<std::vector<Ref<TTile>>> tile;
  Ref<TList<TChip>> availableChips = NewList<TChip>();
  Ref<TList<TTile>> creators = NewList<TTile>();
  std::array<int, 4> res{0, 0, 0, 0};
  int blaskTime = 0;
  int secondTime = 0;
  int time = 0;
  int maxTime = 0;
  int score = 0;
  int tilesAtStart = 0;
  int lightUpTime = 0;
  float lightUp = 0;

  virtual ~TLevel() = default;
  virtual int _loadData(const Ref<TVKTFile>& file);
  virtual int _loadTiles(const Ref<TVKTFile>& file);
  virtual int _loadChips(const Ref<TVKTFile>& file);
  virtual int _loadChests(const Ref<TVKTFile>& file);
  virtual int _loadChains(const Ref<TVKTFile>& file);
  virtual int _loadCreators(const Ref<TVKTFile>& file);
  virtual int _Load(const std::string& path);
  virtual int _saveData(const Ref<TVKTFile>& file);
  virtual int _saveTiles(const Ref<TVKTFile>& file);
  virtual int _saveChips(const Ref<TVKTFile>& file);
  virtual int _saveChains(const Ref<TVKTFile>& file);
  virtual int _saveChests(const Ref<TVKTFile>& file);
  virtual int _saveCreators(const Ref<TVKTFile>& file);
  virtual int Save(const std::string& path);
  virtual int _InitBackground();
  virtual int _InitDims();
  virtual int _InitCreators();
  virtual int _InitTilesAtStart();
  virtual int Init();
  virtual Ref<TList<TChip>> GetAllChipsList();
  virtual Ref<TChip> GetRandomChip();
  virtual int CountTimeBonus();
  virtual float CountTimePer();
  virtual Ref<TDim> ChipIsOneOfAvailables(const Ref<TChip>& chip);
  virtual int AddCollect(const Ref<TChip>& chip);
  virtual int ResetBlask();
  virtual int NoTile(int r, int c);
  virtual int ColumnFreeUp(int r, int c);
  virtual int CheckChipsDoNotMoveDown(int r, int c);

  // The cell at (r, c), Null outside the grid.
  // Null outside the board. The reference holds as long as the level. Inline and by
  // reference: the board's walks ask for cells thousands of times a frame.
  const Ref<TTile>& TileAt(int r, int c) const {
    static const Ref<TTile> none;
    if (r < 0 || c < 0 || r >= static_cast<int>(tile.size())) return none;
    const auto& row = tile[static_cast<size_t>(r)];
    if (c >= static_cast<int>(row.size())) return none;
    return row[static_cast<size_t>(c)];
  }

  // The level's text form as Save writes it (the tests' way in).
  Ref<TVKTFile> SaveToDataFile();
  // _Load on a file already read.
  int LoadFromDataFile(const Ref<TVKTFile>& file);
};

Ref<TLevel> LoadLevel(const std::string& path);
