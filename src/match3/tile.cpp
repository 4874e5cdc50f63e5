// Board cells: their pictures, the fall and slide decisions, hits on chests, chains and
// layers, the delayed bomb and line hits, the shine and highlights, and their drawing.
#include "match3/tile.h"

#include <cstdio>

#include "app/delta_time.h"
#include "app/draw_state.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/mouse.h"
#include "app/screen.h"
#include "datafiles/content_paths.h"
#include "effects/particles.h"
#include "gui/records.h"
#include "match3/board_joins.h"
#include "match3/chip.h"
#include "match3/level.h"
#include "match3/main_game_link.h"
#include "match3/pair.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/mathx.h"
#include "platform/random.h"

// Runs a board cell: update advances its timers and fades, draw paints the cell itself, and
// separate calls paint its chip, chest and chain. Matches arrive through MatchTile, where the
// covers of the cell take the hit before its layer does; BombMe and LineMe only store a time,
// which a later update compares with the clock. The fall checks tell whether the chip may move
// and, apart from one case in FallDown, leave the moving to their caller. A cell must be held by a
// Ref, because several methods call shared_from_this.
std::array<Ref<TImage>, 3> tileImages;
Ref<TImage> tileOverImage;
Ref<TImage> chestImage;
std::array<Ref<TImage>, 2> chainImages;

namespace {

void PlaySound(const std::string& id) {
  if (globalSnd) globalSnd->playMySound(id);
}

// The pivot is centred because drawX and drawY name the middle of a cell. A picture that failed to
// load comes back null.
Ref<TImage> LoadCellPicture(const std::string& path) {
  Ref<TImage> image = LoadImageFile(dataRoot + path, IMAGE_FILTERED | IMAGE_MIPMAPPED);
  if (image) CentreImagePivot(image);
  return image;
}

float Sin(double degrees) { return static_cast<float>(SinDegrees(degrees)); }

// The picture of a cell kind; kinds without one (a hole) draw nothing.
Ref<TImage> KindPicture(int id) {
  // Kinds count from 1 and the array from 0, so kind 3 takes tileImages[2]; the range check keeps
  // the index inside the array.
  if (id < 1 || id > TILE_MAX_KIND) return nullptr;
  return tileImages[static_cast<size_t>(id - 1)];
}

}  // namespace

void LoadTileImages() {
  tileImages[0] = LoadCellPicture("gfx/game/tile0.png");
  tileImages[1] = LoadCellPicture("gfx/game/tile1.png");
  tileImages[2] = LoadCellPicture("gfx/game/tile2.png");
  tileOverImage = LoadCellPicture("gfx/game/overImg.png");
  chestImage = LoadCellPicture("gfx/game/chest.png");
  chainImages[0] = LoadCellPicture("gfx/game/chain1.png");
  chainImages[1] = LoadCellPicture("gfx/game/chain2.png");
}

// Sets the kind only. Until the caller fills in level, the fall checks answer 0 and TileAt gives
// null.
Ref<TTile> CreateTile(int id) {
  auto tile = NewInstance<TTile>();
  tile->id = id;
  return tile;
}

Ref<TTile> TTile::TileAt(int row, int column) const {
  Ref<TLevel> l = level.lock();
  return l ? l->TileAt(row, column) : nullptr;
}

// ---- making and filling ----

int TTile::PutChip(const Ref<TChip>& newChip) {
  chip = newChip;
  if (chip) chip->tile = weak_from_this();
  return 0;
}

int TTile::ShakeChip() {
  if (chip) chip->Shake(1);
  return 0;
}

int TTile::ShakeStop() {
  if (chip) chip->ShakeStop();
  return 0;
}

// ---- questions ----

int TTile::isFree() { return id != TILE_HOLE && !chip ? 1 : 0; }
int TTile::isHappening() { return chip ? chip->isHappening() : 0; }

// Refuses a chip that is not idle or that already belongs to a pair in the game's list, so one
// chip cannot enter two swaps.
int TTile::canBeSwaped() {
  if (!chip || chip->state != CHIP_IDLE) return 0;
  if (mainGameLink) {
    if (Ref<TList<TM3Pair>> pairs = mainGameLink->GetPairsList()) {
      for (const Ref<TM3Pair>& p : *pairs)
        if (p->chip1 == chip || p->chip2 == chip) return 0;
    }
  }
  return 1;
}

int TTile::CheckMatch(int) {
  // A cell without a chip (a chest broken over an empty cell) completes nothing.
  if (!chip || !mainGameLink) return 0;
  Ref<TTile> self = shared_from_this();
  Ref<TList<TChip>> m = mainGameLink->CheckMatch(self, 0);
  if (m && m->Count() > 2) {
    mainGameLink->MatchChips(m);
    return 1;
  }
  return 0;
}

// More than a question: CheckFall may send a special chip off the board. Each side check therefore
// looks at chip again.
int TTile::CheckIfCanFall() {
  if (CheckFall(0) != 0) return 1;
  if (CheckFallLeft() != 0) return 1;
  if (CheckFallRight() != 0) return 1;
  return 0;
}

int TTile::CheckFall(int debug) {
  if (!chip || chip->state != CHIP_IDLE) return 0;
  Ref<TLevel> l = level.lock();
  if (!l) return 0;
  return FallDown(*l, nullptr, debug);
}

// `self`, when given, is this cell as its holder has it (CanMove then needs no lock).
int TTile::FallDown(TLevel& l, const Ref<TTile>& self, int debug) {
  auto canMove = [&] { return self ? chip->CanMoveIn(self) : chip->CanMove(); };
  // Stands before the bottom-row return so that a special chip is tested on the last row too,
  // where r + 1 equals rows.
  if (chip->isSpecialChip() && l.NoTile(r + 1, c) && canMove()) {
    // This reference keeps the chip alive until SendDown returns, even if the call empties the
    // cell.
    Ref<TChip> leaving = chip;
    leaving->SendDown();
    return 0;
  }
  if (r >= l.rows - 1) return 0;
  const Ref<TTile>& below = l.TileAt(r + 1, c);
  const int free = below ? below->isFree() : 0;
  if (debug != 0) std::printf("isFree() = %d\n", free);
  if (canMove() && free) {
    if (debug != 0) std::printf("Is ok!\n");
    return 1;
  }
  return 0;
}

int TTile::CheckFallSide(int dc) {
  if (!chip || chip->state != CHIP_IDLE) return 0;
  Ref<TLevel> l = level.lock();
  if (!l) return 0;
  return FallSide(*l, nullptr, dc);
}

// Like FallDown, needs an idle chip. The diagonal cell must exist and be free, and ColumnFreeUp
// must give nonzero for the side column from row r; for a chip at row 2, column 3 and dc -1, that
// is cell (3, 2) and column 2 from row 2.
int TTile::FallSide(TLevel& l, const Ref<TTile>& self, int dc) {
  if (l.NoTile(r + 1, c + dc)) return 0;
  const Ref<TTile>& target = l.TileAt(r + 1, c + dc);
  if (!(self ? chip->CanMoveIn(self) : chip->CanMove()) || !target || !target->isFree()) return 0;
  if (l.ColumnFreeUp(r, c + dc) == 0) return 0;
  return 1;
}

namespace {

// The back link `link` names what `held` holds (they share its owner).
template <class A, class B>
bool SameOwner(const A& link, const B& held) {
  // Neither side ordering before the other means one shared owner, found without locking. Two
  // empty links would also compare equal, so the callers rule out an empty one first.
  return !link.owner_before(held) && !held.owner_before(link);
}

}  // namespace

bool TTile::IsLinkOf(const TChip& held) {
  // The link is taken at first use, since weak_from_this is still empty while the cell is being
  // constructed.
  if (selfLink_.expired()) selfLink_ = weak_from_this();
  return !selfLink_.expired() && SameOwner(held.tile, selfLink_);
}

int TTile::CheckFallIn(const Ref<TLevel>& l, const Ref<TTile>& self) {
  // The short way is right only if l really is this cell's level and self this very cell;
  // otherwise the locking check gives the answer.
  if (!l || self.get() != this || !SameOwner(level, l)) return CheckFall(0);
  if (!chip || chip->state != CHIP_IDLE) return 0;
  return FallDown(*l, self, 0);
}

int TTile::CheckFallSideIn(const Ref<TLevel>& l, const Ref<TTile>& self, int dc) {
  if (!l || self.get() != this || !SameOwner(level, l)) return CheckFallSide(dc);
  if (!chip || chip->state != CHIP_IDLE) return 0;
  return FallSide(*l, self, dc);
}

int TTile::CheckFallLeft() { return CheckFallSide(-1); }
int TTile::CheckFallRight() { return CheckFallSide(1); }

// ---- hits ----

int TTile::DestroyChest_Neighbor(int dr, int dc) {
  Ref<TTile> other = TileAt(r + dr, c + dc);
  if (other && other->id != TILE_HOLE) other->DestroyMyChest();
  return 0;
}

int TTile::DestroyMyChest() {
  if (chest == 0) return 0;
  PlaySound("rock");
  // Cleared before the match check, so a match that leads back to this cell finds no chest and
  // does not break it twice.
  chest = 0;
  AddChestBreakParticles(static_cast<float>(drawX), static_cast<float>(drawY));
  // The freed chip may complete a run; an empty cell has nothing to match.
  if (chip && mainGameLink) mainGameLink->CheckMatchWithDestroy(shared_from_this());
  return 1;
}

// Opens the chests of the four side neighbours and then its own. Only its own counts in the
// result, so a neighbour's chest does not use up the hit in MatchTile.
int TTile::DestroyChest() {
  DestroyChest_Neighbor(-1, 0);
  DestroyChest_Neighbor(1, 0);
  DestroyChest_Neighbor(0, 1);
  DestroyChest_Neighbor(0, -1);
  return DestroyMyChest();
}

int TTile::DestroyChain() {
  const float x = static_cast<float>(drawX), y = static_cast<float>(drawY);
  auto piece = [](float px, float py, int side, int mirrored) {
    AddChainPieceParticles(13, px, py, side, mirrored);
  };
  // One link throws five pieces along one diagonal; two links add five more along the other,
  // making a cross. The pieces are made before the count drops, so they show the chain as it was.
  if (chain >= 1) {
    piece(x + 20, y + 20, 1, 0);
    piece(x + 10, y + 10, 1, 0);
    piece(x, y, 0, 0);
    piece(x - 10, y - 10, -1, 0);
    piece(x - 20, y - 20, -1, 0);
  }
  if (chain >= 2) {
    piece(x - 20, y + 20, 1, 1);
    piece(x - 10, y + 10, 1, 1);
    piece(x, y, 0, 1);
    piece(x + 10, y - 10, -1, 1);
    piece(x + 20, y - 20, -1, 1);
  }
  if (chain >= 1) PlaySound("chain");
  chain -= 1;
  if (chain < 0) chain = 0;
  return 0;
}

// One match removes one thing from the cell: chest, then a chain link, then bombingSpec, then a
// layer. With chain 1 and kind 3, the first match frees the chain, the second leaves kind 2, the
// third kind 1, and a fourth changes nothing.
int TTile::MatchTile() {
  Ref<TTile> self = shared_from_this();  // a broken chest may start a match that reaches here
  if (DestroyChest() != 0) return 0;
  if (chain != 0) {
    DestroyChain();
    return 0;
  }
  if (bombingSpec != 0) {
    bombingSpec = 0;
    return 0;
  }
  if (id == TILE_LAYER1 || id == TILE_LAYER2) {
    id -= 1;
    PlaySound("tile-match");
    // The kind has already dropped, so the new picture shows at once while _drawDestroying fades
    // the old layer over it from 0.
    destrP = 0;
    TileDestroying = 1;
  }
  return 0;
}

int TTile::BombMe(int delay, int style) {
  // While justBombed is nonzero further calls are ignored, so the first delay and style stand.
  if (justBombed != 0) return 0;
  bombTime = GetMillisecondClock() + delay;
  DestroyChipType = style;
  justBombed = 2;
  return 0;
}

// Unlike BombMe, a later call replaces the waiting time.
int TTile::LineMe(int delay) {
  lineTime = GetMillisecondClock() + delay;
  return 0;
}

int TTile::BombMeSmall_Neighbor(int row, int column) {
  Ref<TTile> other = TileAt(row, column);
  if (other && other->id != TILE_HOLE && other->chip) other->chip->Destroy(0, 14, 1);
  return 0;
}

int TTile::BombMeSmall() {
  for (int row = r - 1; row <= r + 1; ++row)
    for (int column = c - 1; column <= c + 1; ++column) BombMeSmall_Neighbor(row, column);
  if (chip) chip->Destroy(0, 14, 0);
  return 0;
}

// ---- per frame ----

int TTile::_updateBomb() {
  // Zero means no bomb is waiting. Set at clock 5000 with delay 300, it goes off in the first
  // update after 5300.
  if (bombTime != 0 && GetMillisecondClock() > bombTime) {
    // The local reference keeps the chip alive if Destroy takes it out of the cell.
    if (Ref<TChip> hit = chip) hit->Destroy(0, DestroyChipType, 0);
    bombTime = 0;
  }
  return 0;
}

int TTile::_updateLine() {
  if (lineTime != 0 && GetMillisecondClock() > lineTime) {
    if (Ref<TChip> hit = chip) hit->Destroy(0, 2, 0);
    lineTime = 0;
  }
  return 0;
}

int TTile::_updateBlask() {
  EaseToward(blaskP, dBlaskP, 0.1f * frameDelta);
  // A flash rises to 1 and turns back by itself: reaching the top sets the target to 0. The rise
  // starts when the clock passes blaskTime.
  if (blaskP == 1 && dBlaskP == 1) dBlaskP = 0;
  if (blaskTime != 0 && GetMillisecondClock() > blaskTime) {
    dBlaskP = 1;
    blaskTime = 0;
  }
  return 0;
}

int TTile::_updateOver() {
  if (!mouse) return 0;
  // A 48 by 48 box around the centre: drawX 100 covers 76 to 124.
  return mouse->inRect(static_cast<float>(drawX - 24), static_cast<float>(drawY - 24), 48, 48);
}

int TTile::_updatePickAxeOver() {
  isPickAxeOver = 1;
  return 0;
}

int TTile::update() {
  if (id == TILE_HOLE) return 0;
  _updateBlask();
  _updateBomb();
  _updateLine();
  // A full highlight fades out over 40 units of frameDelta.
  overAlpha -= 0.025f * frameDelta;
  if (overAlpha < 0) overAlpha = 0;
  return _updateOver();
}

int TTile::GeneratePowerUp_Line() {
  const int now = GetMillisecondClock();
  // At most one burst in 25 milliseconds, however often it is called.
  // GeneratePowerUp_DeleteChipType shares myPartTime, so either burst holds back the other.
  if (id == TILE_HOLE || now <= myPartTime) return 0;
  myPartTime = now + 25;
  for (int i = 0; i < 7; ++i) {
    const int a = RandomInt(0, 360);
    const float x = static_cast<float>(drawX), y = static_cast<float>(drawY);
    AddParticle(1, x, y, x + 24 * static_cast<float>(CosDegrees(a)),
             y + 24 * Sin(a), x + 24 * static_cast<float>(CosDegrees(a - 45)), y + 24 * Sin(a - 45),
             NewRGB(255, 255, 255), 1.0f, 0.0f, 0.5f, 0.5f, 0.0f, 360.0f, BLEND_LIGHT, 0, 500);
  }
  return 0;
}

int TTile::GeneratePowerUp_DeleteChipType() {
  const int now = GetMillisecondClock();
  if (id == TILE_HOLE || now <= myPartTime) return 0;
  myPartTime = now + 25;
  for (int i = 0; i < 4; ++i) {
    const int a = RandomInt(0, 360);
    const float x = static_cast<float>(drawX), y = static_cast<float>(drawY);
    AddParticle(1, x, y, x + 24 * static_cast<float>(CosDegrees(a)),
             y + 24 * Sin(a), x + 24 * static_cast<float>(CosDegrees(a - 45)), y + 24 * Sin(a - 45),
             NewRGB(255, 255, 255), 1.0f, 0.0f, 0.5f, 0.5f, 0.0f, 360.0f, BLEND_LIGHT, 0, 500);
  }
  return 0;
}

// ---- drawing ----

void TTile::DrawOwnPicture() {
  DrawImageAt(KindPicture(id), static_cast<float>(drawX), static_cast<float>(drawY), 0);
}

int TTile::draw() {
  if (id == TILE_HOLE || _fantom) return 0;
  // Headless, only the fading of a destroyed layer moves on.
  if (!DrawingTakesEffect()) return _drawDestroying();
  _drawBasic();
  _drawDestroying();
  _drawBlask();
  _drawOver();
  _drawDebug();
  return 0;
}

int TTile::_drawBasic() {
  PlainDrawState();
  if (isOznaczony) SetDrawColor(255, 0, 0);
  // Plain cells are half transparent; layered ones keep full alpha and stand out.
  if (id == TILE_PLAIN) SetDrawAlpha(0.5f);
  DrawOwnPicture();
  SetDrawColor(255, 255, 255);
  return 0;
}

int TTile::_drawDestroying() {
  if (TileDestroying != 1) return 0;
  // Progress moves on in drawing, not in update, and takes about 20 units of frameDelta.
  destrP += 0.05f * frameDelta;
  if (destrP > 1) {
    destrP = 1;
    TileDestroying = 0;
  }
  if (!DrawingTakesEffect()) return 0;
  const float q = 1 - destrP;
  const float x = static_cast<float>(drawX), y = static_cast<float>(drawY);
  SetDrawBlend(BLEND_ALPHA);
  // The layer fades and shrinks from 1.3 to its own size while a light copy swells and dies. At
  // destrP 0.5 the alpha is 0.71, the scale 1.21 and the light at its full 1.
  SetDrawAlpha(Sin(90 * q));
  SetDrawScale(1 + 0.3f * Sin(90 * q), 1 + 0.3f * Sin(90 * q));
  DrawImageAt(tileImages[1], x, y, 0);
  SetDrawBlend(BLEND_LIGHT);
  SetDrawAlpha(Sin(180 * destrP));
  DrawImageAt(tileImages[1], x, y, 0);
  return 0;
}

int TTile::_drawBlask() {
  if (blaskP != 0) {
    SetDrawBlend(BLEND_LIGHT);
    SetDrawAlpha(0.4f * Sin(90 * blaskP));
    DrawOwnPicture();
    SetDrawBlend(BLEND_ALPHA);
    SetDrawAlpha(1);
  }
  Ref<TLevel> l = level.lock();
  // The level's light reaches layered cells only, on top of any flash of their own.
  if (l && l->lightUp != 0 && id >= TILE_LAYER1) {
    SetDrawBlend(BLEND_LIGHT);
    SetDrawAlpha(Sin(90 * l->lightUp));
    DrawOwnPicture();
    SetDrawBlend(BLEND_ALPHA);
    SetDrawAlpha(1);
  }
  return 0;
}

int TTile::_drawPickAxeOver() {
  SetDrawAlpha(0.5f);
  SetDrawBlend(BLEND_LIGHT);
  SetDrawColor(255, 0, 0);
  DrawImageAt(tileOverImage, static_cast<float>(drawX), static_cast<float>(drawY), 0);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawAlpha(1);
  return 0;
}

int TTile::_drawOver() {
  if (isPickAxeOver) return _drawPickAxeOver();
  if (overAlpha != 0) {
    SetDrawAlpha(0.5f * overAlpha);
    SetDrawBlend(BLEND_LIGHT);
    DrawImageAt(tileOverImage, static_cast<float>(drawX), static_cast<float>(drawY), 0);
    SetDrawBlend(BLEND_ALPHA);
    SetDrawAlpha(1);
  }
  return 0;
}

int TTile::_drawDebug() { return 0; }

int TTile::_drawChip() {
  if (_fantom) return 0;
  // Drawing never takes the chip out of its cell: it needs no reference of its own.
  if (TChip* held = chip.get()) {
    // A chip whose back link names another cell, or none, draws itself by its own means instead.
    if (IsLinkOf(*held)) held->DrawInCell(*this);
    else held->draw();
  }
  return 0;
}

int TTile::_drawChest() {
  if (_fantom || chest == 0) return 0;
  if (!DrawingTakesEffect()) {
    // With cheats on, holding D shows the chip under the chest; this draw call is made headless
    // too.
    if (cheatsFlag != 0 && IsKeyHeld(68) && chip) chip->draw();
    return 0;
  }
  PlainDrawState();
  DrawImageAt(chestImage, static_cast<float>(drawX), static_cast<float>(drawY), 0);
  if (cheatsFlag != 0 && IsKeyHeld(68) && chip) chip->draw();
  return 0;
}

int TTile::_drawChain() {
  if (_fantom || chain <= 0 || !DrawingTakesEffect()) return 0;
  PlainDrawState();
  // Caps the index at the last picture: a chain of 3 would use the one for 2.
  const int links = chain > TILE_MAX_CHAIN ? TILE_MAX_CHAIN : chain;
  DrawImageAt(chainImages[static_cast<size_t>(links - 1)], static_cast<float>(drawX), static_cast<float>(drawY), 0);
  return 0;
}
