// Levels: the level file read into a grid of cells with chips, chests, chains and creator
// cells, written back as it stands, and the questions the game screen asks of the grid.
#include "match3/level.h"

#include <cstdio>

#include "datafiles/data_file.h"
#include "datafiles/text_split.h"
#include "gui/records.h"
#include "match3/chip.h"
#include "match3/tile.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/strings.h"

namespace {

// Numbers pass through float on the way in and are cut toward zero, so 2.9 reads as 2. The writing
// side casts to float too, which keeps whole numbers exact only up to 16,777,216.
int ReadInt(const Ref<TVKTFile>& file, const std::string& path, int index = 0) {
  return TruncateToInt(file->getFloat(path, index));
}

// A value outside [low, high] is taken to the nearest end, with a line on standard output.
int Clamped(int value, int low, int high, const char* what, int r, int c) {
  if (value >= low && value <= high) return value;
  const int to = value < low ? low : high;
  std::printf("Level: %s %d at row %d, column %d is taken as %d\n", what, value, r, c, to);
  return to;
}

// The key of one grid row: Row("tile", 3) gives "level::tile::row3". Readers and writers share it,
// so a change here changes the file format.
std::string Row(const char* group, int r) { return std::string("level::") + group + "::row" + IntToString(r); }

}  // namespace

// The level must be owned by a Ref before _Load runs: _loadTiles takes weak_from_this, which is
// empty for an object no shared pointer holds.
Ref<TLevel> LoadLevel(const std::string& path) {
  auto level = NewInstance<TLevel>();
  level->_Load(path);
  return level;
}

// ---- reading ----

int TLevel::_Load(const std::string& path) { return LoadFromDataFile(LoadDataFile(path)); }

// The order matters. _loadData sets rows and cols, _loadTiles builds the grid from them, and the
// chip, chain and chest readers then use TileAt without a null test. Init comes last, as it places
// and counts the finished cells. The chip and creator lists are added to, not emptied, so a level
// object should be loaded once.
int TLevel::LoadFromDataFile(const Ref<TVKTFile>& file) {
  _loadData(file);
  _loadTiles(file);
  _loadChips(file);
  _loadChains(file);
  _loadChests(file);
  _loadCreators(file);
  Init();
  return 0;
}

int TLevel::_loadData(const Ref<TVKTFile>& file) {
  const std::string list = file->getString("level::data::availableChips");
  for (const std::string& part : Split(list, " ")) {
    const int id = StringToInt(part);
    // An id that gives no chip is reported and left out; the rest of the list still loads. An id
    // listed twice is added twice.
    if (Ref<TChip> chip = NewChipById(id)) availableChips->AddLast(chip);
    else std::printf("Nie ma chipsa: %d tab: %s\n", id, part.c_str());
  }
  Split(file->getString("level::data::toCollect"), " ");
  rows = ReadInt(file, "level::data::size", 0);
  cols = ReadInt(file, "level::data::size", 1);
  // The grid must fit the canvas; a grid with no row or no column is no level at all.
  if (rows < 0 || cols < 0 || rows > LEVEL_MAX_ROWS || cols > LEVEL_MAX_COLS) {
    // With 48-point cells the limits are 16 rows and 21 columns, so a claimed 20 by 30 becomes 16
    // by 21 and a negative side becomes 0.
    const int r = rows < 0 ? 0 : rows > LEVEL_MAX_ROWS ? LEVEL_MAX_ROWS : rows;
    const int c = cols < 0 ? 0 : cols > LEVEL_MAX_COLS ? LEVEL_MAX_COLS : cols;
    std::printf("Level: size %d, %d is taken as %d, %d\n", rows, cols, r, c);
    rows = r;
    cols = c;
  }
  // A grid of 5 rows and 0 columns becomes 0 by 0, so rows alone tells whether there is a board.
  if (rows == 0 || cols == 0) rows = cols = 0;
  backgroundUrl = file->getString("level::data::background");
  time = ReadInt(file, "level::data::time", 0);
  maxTime = ReadInt(file, "level::data::time", 1);
  // The limit is settled before the remaining time, which may copy it: a file with neither gives
  // 600 and 600. A stored time of 0 means a full clock, not one that has run out.
  if (maxTime == 0) maxTime = 600;
  if (time == 0) time = maxTime;
  tilesAtStart = ReadInt(file, "level::data::tilesAtStart");
  for (int i = 0; i < 4; ++i) res[static_cast<size_t>(i)] = ReadInt(file, "level::data::res" + IntToString(i));
  return 0;
}

int TLevel::_loadTiles(const Ref<TVKTFile>& file) {
  tile.assign(static_cast<size_t>(rows), {});
  // Cells point back weakly because the grid already owns them; strong references both ways would
  // keep the level and its cells alive for good.
  const WeakRef<TLevel> self = weak_from_this();
  for (int r = 0; r < rows; ++r) {
    auto& row = tile[static_cast<size_t>(r)];
    row.resize(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c) {
      const int kind = Clamped(ReadInt(file, Row("tile", r), c), TILE_HOLE, TILE_MAX_KIND, "cell kind", r, c);
      Ref<TTile> t = CreateTile(kind);
      t->r = r;
      t->c = c;
      t->level = self;
      row[static_cast<size_t>(c)] = t;
    }
  }
  return 0;
}

int TLevel::_loadChips(const Ref<TVKTFile>& file) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const int id = ReadInt(file, Row("chips", r), c);
      // 0 marks a cell without a chip, the same value _saveChips writes for it.
      if (id != 0) TileAt(r, c)->PutChip(NewChipById(id));
    }
  return 0;
}

int TLevel::_loadChains(const Ref<TVKTFile>& file) {
  // A flag of 0 skips the rows altogether and leaves each cell the chain value it was created
  // with.
  if (ReadInt(file, "level::chains::isChain") == 0) return 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      TileAt(r, c)->chain = Clamped(ReadInt(file, Row("chains", r), c), 0, TILE_MAX_CHAIN, "chain", r, c);
  return 0;
}

int TLevel::_loadChests(const Ref<TVKTFile>& file) {
  // Works as the chains do, except that chest values are taken from the file without limits.
  if (ReadInt(file, "level::chests::isChests") == 0) return 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) TileAt(r, c)->chest = ReadInt(file, Row("chests", r), c);
  return 0;
}

int TLevel::_loadCreators(const Ref<TVKTFile>& file) {
  // A count of 0 or less reads nothing. The cap is 16 * 21 = 336, which bounds the loop whatever
  // the file claims.
  int n = ReadInt(file, "level::creators::i");
  // A damaged file may claim any count: a grid has no more cells than this.
  if (n > LEVEL_MAX_ROWS * LEVEL_MAX_COLS) {
    std::printf("Level: %d creators claimed, only the first %d are read\n", n, LEVEL_MAX_ROWS * LEVEL_MAX_COLS);
    n = LEVEL_MAX_ROWS * LEVEL_MAX_COLS;
  }
  for (int k = 1; k <= n; ++k) {
    const std::string key = "level::creators::c" + IntToString(k);
    const int r = ReadInt(file, key, 0);
    const int c = ReadInt(file, key, 1);
    // TileAt answers null outside the grid, so a bad position costs only its own entry and the
    // later ones are still read.
    Ref<TTile> t = TileAt(r, c);
    if (!t) {
      std::printf("Level: creator %d at row %d, column %d lies outside the grid and is left out\n", k, r, c);
      continue;
    }
    creators->AddLast(t);
    t->isCreator = 1;
  }
  return 0;
}

// ---- writing ----

Ref<TVKTFile> TLevel::SaveToDataFile() {
  // Starts from an empty file, so it holds just what the six writers put there.
  Ref<TVKTFile> file = NewDataFile();
  _saveData(file);
  _saveTiles(file);
  _saveChips(file);
  _saveChains(file);
  _saveChests(file);
  _saveCreators(file);
  return file;
}

int TLevel::Save(const std::string& path) {
  SaveToDataFile()->save(path);
  return 0;
}

int TLevel::_saveData(const Ref<TVKTFile>& file) {
  file->setFloat("level::data::size", static_cast<float>(rows), 0);
  file->setFloat("level::data::size", static_cast<float>(cols), 1);
  file->setString("level::data::background", backgroundUrl);
  file->setFloat("level::data::tilesAtStart", static_cast<float>(tilesAtStart));
  std::string ids, collects;
  for (const Ref<TChip>& chip : *availableChips) {
    // The two lists run in step, the nth count belonging to the nth id: chips 3 and 7 with 5 and 0
    // left to collect give "3 7" and "5 0". The blank after the last entry is trimmed below.
    ids += IntToString(chip->id) + " ";
    collects += IntToString(chip->Collect) + " ";
  }
  file->setString("level::data::availableChips", TrimBlanks(ids));
  file->setString("level::data::toCollect", TrimBlanks(collects));
  for (int i = 0; i < 4; ++i)
    file->setFloat("level::data::res" + IntToString(i), static_cast<float>(res[static_cast<size_t>(i)]));
  file->setFloat("level::data::time", static_cast<float>(time), 0);
  file->setFloat("level::data::time", static_cast<float>(maxTime), 1);
  return 0;
}

int TLevel::_saveTiles(const Ref<TVKTFile>& file) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) file->setFloat(Row("tile", r), static_cast<float>(TileAt(r, c)->id), c);
  return 0;
}

int TLevel::_saveChips(const Ref<TVKTFile>& file) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const Ref<TTile> t = TileAt(r, c);
      file->setFloat(Row("chips", r), static_cast<float>(t->chip ? t->chip->id : 0), c);
    }
  return 0;
}

int TLevel::_saveChains(const Ref<TVKTFile>& file) {
  // The flag is written as 1 even when no cell has a chain, so that _loadChains reads the rows
  // back.
  file->setFloat("level::chains::isChain", 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) file->setFloat(Row("chains", r), static_cast<float>(TileAt(r, c)->chain), c);
  return 0;
}

int TLevel::_saveChests(const Ref<TVKTFile>& file) {
  file->setFloat("level::chests::isChests", 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) file->setFloat(Row("chests", r), static_cast<float>(TileAt(r, c)->chest), c);
  return 0;
}

int TLevel::_saveCreators(const Ref<TVKTFile>& file) {
  file->setFloat("level::creators::i", static_cast<float>(creators->Count()));
  // Keys count from 1 (c1, c2 and so on), as _loadCreators expects, and the count above must match
  // the entries written here.
  int k = 1;
  for (const Ref<TTile>& t : *creators) {
    const std::string key = "level::creators::c" + IntToString(k++);
    file->setFloat(key, static_cast<float>(t->r), 0);
    file->setFloat(key, static_cast<float>(t->c), 1);
  }
  return 0;
}

// ---- set-up ----

int TLevel::_InitBackground() { return 0; }
int TLevel::_InitCreators() { return 0; }

// drawX and drawY are the centre of the first cell, so the board's upper edge lies half a cell
// higher. An 8 by 8 board is 384 points wide and starts at 344, 228. With 16 rows drawY starts at
// 36 and the lower edge at 780, 12 too low; lifting gives 24, and the board fills the canvas from
// 0 to 768.
int TLevel::_InitDims() {
  width = TILE_SIZE * cols;
  height = TILE_SIZE * rows;
  drawX = 536 - width / 2;
  drawY = 420 - height / 2;
  // The grid is centred a little below the canvas's middle, where the panels and the clock
  // leave room. A board too tall for that (the format allows one as tall as the canvas)
  // is lifted until its lower edge meets the canvas's, but never above its top.
  const int lowerEdge = drawY - TILE_SIZE / 2 + height;
  if (lowerEdge > kCanvasHeight) drawY -= lowerEdge - kCanvasHeight;
  if (drawY - TILE_SIZE / 2 < 0) drawY = TILE_SIZE / 2;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const Ref<TTile> t = TileAt(r, c);
      t->drawX = drawX + TILE_SIZE * c;
      t->drawY = drawY + TILE_SIZE * r;
    }
  return 0;
}

int TLevel::_InitTilesAtStart() {
  // A count from the file is kept, since the cells of a level in progress may no longer be those
  // it started with. Only 0 makes the grid be counted, taking cells whose kind is above
  // TILE_PLAIN.
  if (tilesAtStart != 0) return 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (TileAt(r, c)->id > TILE_PLAIN) ++tilesAtStart;
  return 0;
}

int TLevel::Init() {
  _InitDims();
  _InitBackground();
  _InitCreators();
  _InitTilesAtStart();
  return 0;
}

// ---- questions ----

Ref<TList<TChip>> TLevel::GetAllChipsList() {
  auto list = NewList<TChip>();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (const Ref<TTile> t = TileAt(r, c); t->chip) list->AddLast(t->chip);
  return list;
}

Ref<TChip> TLevel::GetRandomChip() {
  const int n = availableChips->Count();
  if (n == 0) return nullptr;
  // The draw runs from 1 to n and the list from 0, hence k - 1. The caller gets a copy, so cells
  // never share the listed chip, and null when the list is empty. An id listed twice takes two
  // places in the draw.
  const int k = RandomInt(1, n);
  Ref<TChip> chip = availableChips->ValueAtIndex(k - 1);
  return chip ? chip->Copy() : nullptr;
}

int TLevel::CountTimeBonus() { return 0; }

float TLevel::CountTimePer() {
  // 150 left of 600 gives 0.25; a level with no limit set gives 0 instead of dividing by zero.
  return maxTime != 0 ? static_cast<float>(time) / static_cast<float>(maxTime) : 0;
}

// The chip's place in a centred row with 50 points between kinds, or null when none of its kind is
// left to collect. With four kinds the places are 431, 481, 531 and 581. Finished kinds still
// count in i, so the others keep their places.
Ref<TDim> TLevel::ChipIsOneOfAvailables(const Ref<TChip>& chip) {
  if (!chip) return nullptr;
  const int n = availableChips->Count();
  int i = 0;
  for (const Ref<TChip>& a : *availableChips) {
    if (a->Collect != 0 && a->id == chip->id)
      return NewDim(static_cast<float>(531 - (50 * n) / 2 + 50 * i), 40);
    ++i;
  }
  return nullptr;
}

int TLevel::AddCollect(const Ref<TChip>& chip) {
  if (!chip) return 0;
  for (const Ref<TChip>& a : *availableChips)
    if (a->id == chip->id) {
      // Stops at 0, so extra chips of a finished kind change nothing. Only the first entry with
      // this id is lowered.
      a->Collect = a->Collect - 1 < 0 ? 0 : a->Collect - 1;
      return 0;
    }
  return 0;
}

int TLevel::ResetBlask() {
  blaskTime = GetMillisecondClock() + 4000;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) TileAt(r, c)->blaskTime = 0;
  return 0;
}

int TLevel::NoTile(int r, int c) {
  const Ref<TTile>& t = TileAt(r, c);
  return !t || t->id == TILE_HOLE ? 1 : 0;
}

// Looks upward from row r for the first thing that decides. A hole, chain or chest gives 1, a chip
// free of both gives 0, and so does reaching the top with nothing met. The chain and chest tests
// come before the chip test, so a chained chip counts as an obstacle, not as one that can drop.
int TLevel::ColumnFreeUp(int r, int c) {
  for (int row = r; row >= 0; --row) {
    const Ref<TTile>& t = TileAt(row, c);
    if (!t || t->id == TILE_HOLE) return 1;
    if (t->chain != 0) return 1;
    if (t->chest != 0) return 1;
    if (t->chip) return 0;
  }
  return 0;
}

int TLevel::CheckChipsDoNotMoveDown(int r, int c) {
  // The bottom row, or anything below it, answers 1 without looking at the chip there.
  if (r >= rows - 1) return 1;
  // One cell that is a hole, holds a moving chip or can still fall straight or sideways is enough
  // for 0; 1 needs every cell from r to the bottom at rest.
  for (int row = r; row < rows; ++row) {
    const Ref<TTile> t = TileAt(row, c);
    if (!t || t->id == TILE_HOLE) return 0;
    if (t->chip && t->chip->isMoving()) return 0;
    if (t->CheckFall(0) != 0 || t->CheckFallLeft() != 0 || t->CheckFallRight() != 0) return 0;
  }
  return 1;
}
