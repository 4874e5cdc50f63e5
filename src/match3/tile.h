// A board cell: a hole, a plain cell or a layered one, which may hold a chip, be covered
// by a chest, be locked by a chain of one or two links, and be a creator cell where new
// chips enter the board.
#pragma once

#include <array>

#include "platform/object.h"

class TChip;
class TFantom;
class TImage;
class TLevel;

// Cell kinds.
constexpr int TILE_HOLE = 0;
constexpr int TILE_PLAIN = 1;
constexpr int TILE_LAYER1 = 2;
constexpr int TILE_LAYER2 = 3;
// The kinds and chain counts the cell pictures exist for.
constexpr int TILE_MAX_KIND = 3;
constexpr int TILE_MAX_CHAIN = 2;

class TTile : public TObject, public std::enable_shared_from_this<TTile> {
 public:
  // Back link: the level owns its grid.
  WeakRef<TLevel> level;
  Ref<TFantom> _fantom;
  int id = 0;
  int drawX = 0, drawY = 0;
  int r = 0, c = 0;
  Ref<TChip> chip;
  int chest = 0;
  int chain = 0;
  int isOznaczony = 0;
  int isCreator = 0;
  int isPickAxeOver = 0;
  int blaskTime = 0;
  float blaskP = 0, dBlaskP = 0;
  int TileDestroying = 0;
  int ozn = 0;
  float overAlpha = 0;
  float destrP = 0;
  int bombTime = 0;
  int bombingSpec = 0;
  int DestroyChipType = 0;
  int justBombed = 0;
  int lineTime = 0;
  int myPartTime = 0;

  virtual int PutChip(const Ref<TChip>& newChip);
  virtual int ShakeChip();
  virtual int ShakeStop();
  virtual int _drawChip();
  virtual int _drawBasic();
  virtual int _drawBlask();
  virtual int _drawPickAxeOver();
  virtual int _drawOver();
  virtual int _drawChest();
  virtual int _drawChain();
  virtual int _drawDestroying();
  virtual int _drawDebug();
  virtual int draw();
  virtual int _updateOver();
  virtual int _updateBlask();
  virtual int _updateBomb();
  virtual int _updateLine();
  virtual int _updatePickAxeOver();
  virtual int update();
  virtual int canBeSwaped();
  virtual int CheckMatch(int i);
  virtual int CheckIfCanFall();
  virtual int CheckFall(int debug);
  virtual int CheckFallLeft();
  virtual int CheckFallRight();
  virtual int DestroyChest_Neighbor(int dr, int dc);
  virtual int DestroyChest();
  virtual int DestroyMyChest();
  virtual int DestroyChain();
  virtual int MatchTile();
  virtual int BombMe(int delay, int style);
  virtual int BombMeSmall_Neighbor(int row, int column);
  virtual int BombMeSmall();
  virtual int LineMe(int delay);
  virtual int isFree();
  virtual int isHappening();
  virtual int GeneratePowerUp_Line();
  virtual int GeneratePowerUp_DeleteChipType();

  // The board walk's fall checks: it holds the level `l` and this cell as `self`, so the
  // answers of CheckFall(0), CheckFallLeft (dc -1) and CheckFallRight (dc 1) come without
  // locking the back links. Any other level or cell takes the checks' own way.
  int CheckFallIn(const Ref<TLevel>& l, const Ref<TTile>& self);
  int CheckFallSideIn(const Ref<TLevel>& l, const Ref<TTile>& self, int dc);

 private:
  int FallDown(TLevel& l, const Ref<TTile>& self, int debug);
  int FallSide(TLevel& l, const Ref<TTile>& self, int dc);
  // The diagonal slide toward column c + dc (-1 left, 1 right).
  int CheckFallSide(int dc);
  // The cell at (row, column) of this cell's level, Null outside the grid or without a level.
  Ref<TTile> TileAt(int row, int column) const;
  void DrawOwnPicture();
  // This cell's own weak link, taken once: comparing a chip's back link with it needs no
  // lock. Empty while no reference holds the cell.
  WeakRef<TTile> selfLink_;
  bool IsLinkOf(const TChip& held);
};

Ref<TTile> CreateTile(int id);

// The cell pictures, loaded once at start.
extern std::array<Ref<TImage>, 3> tileImages;
extern Ref<TImage> tileOverImage;
extern Ref<TImage> chestImage;
extern std::array<Ref<TImage>, 2> chainImages;

void LoadTileImages();
