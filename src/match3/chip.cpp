// Chips: the chip table, the prototypes and the chip's motion, shake, glow, cross-fade
// and drawing.
#include "match3/chip.h"

#include <cstdio>

#include "app/delta_time.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/screen.h"
#include "datafiles/content_paths.h"
#include "datafiles/data_file.h"
#include "datafiles/text_split.h"
#include "effects/particles.h"
#include "gui/records.h"
#include "match3/board_joins.h"
#include "match3/main_game_link.h"
#include "match3/pair.h"
#include "match3/tile.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "platform/strings.h"
#include "profiles/profile.h"

Ref<TList<TChip>> chipPrototypes = NewList<TChip>();

namespace {

constexpr float kCell = 48;
constexpr int kMaxChipKinds = 1000;

void PlaySound(const std::string& id) {
  if (globalSnd) globalSnd->playMySound(id);
}

void PlayMoveSound() {
  // The variant is drawn even without sound, so a seeded board replays the same.
  PlaySound("chip-move-" + IntToString(RandomInt(1, 3)));
}

// A kind without that picture (no upgrade looks for a treasure) has none, quietly.
Ref<TImage> LoadChipPicture(const std::string& path) {
  if (path.empty()) return nullptr;
  Ref<TImage> image = LoadImageFile(dataRoot + path, IMAGE_FILTERED | IMAGE_MIPMAPPED);
  if (image) CentreImagePivot(image);
  return image;
}

}  // namespace

TChip::TChip() : mySpecRot(static_cast<float>(RandomDouble(0, 1))) {}

Ref<TChip> TChip::Keep() {
  // One count taken instead of a weak link copied, locked and let go: every moving chip
  // keeps itself a few times a frame. A chip no reference holds keeps nothing.
  try {
    return shared_from_this();
  } catch (const std::bad_weak_ptr&) {
    return nullptr;
  }
}

// ---- the chip table ----

void LoadChipPrototypesFrom(const std::string& path) {
  Ref<TVKTFile> file = LoadDataFile(path);
  chipPrototypes = NewList<TChip>();
  int count = TruncateToInt(file->getFloat("chips::i"));
  // A damaged table may claim any count: no table holds this many kinds.
  if (count > kMaxChipKinds) {
    std::printf("Chip table: %d kinds claimed, only the first %d are read\n", count, kMaxChipKinds);
    count = kMaxChipKinds;
  }
  int missing = 0;
  for (int n = 1; n <= count; ++n) {
    const std::string p = "chips::chip" + IntToString(n);
    if (!file->getGroup(Split(p + "::id", "::"))) {  // the group that holds the entry
      ++missing;
      continue;
    }
    auto chip = NewInstance<TChip>();
    chip->id = TruncateToInt(file->getFloat(p + "::id"));
    chip->res = TruncateToInt(file->getFloat(p + "::res"));
    // Resources index the four panels; anything below them means none.
    if (chip->res < -1 || chip->res > 3) {
      const int to = chip->res < -1 ? -1 : 3;
      std::printf("Chip table: chip %d has resource %d, taken as %d\n", chip->id, chip->res, to);
      chip->res = to;
    }
    chip->resQ = TruncateToInt(file->getFloat(p + "::resQuantity"));
    chip->img = LoadChipPicture(file->getString(p + "::gfx"));
    if (chip->id > 100) {
      chip->img1 = LoadChipPicture(file->getString(p + "::gfx1"));
      chip->img2 = LoadChipPicture(file->getString(p + "::gfx2"));
      chip->glowImg = LoadChipPicture(file->getString(p + "::glow"));
    }
    auto channel = [&](int i) { return static_cast<float>(TruncateToInt(file->getFloat(p + "::rgb", i))); };
    chip->rgb = NewRGB(channel(0), channel(1), channel(2));
    chipPrototypes->AddLast(chip);
  }
  if (missing > 0) std::printf("Chip table: %d of its %d kinds are missing\n", missing, count);
}

void LoadChipPrototypes() { LoadChipPrototypesFrom(dataRoot + "data/chips.txt"); }

Ref<TChip> FindChipPrototype(int id) {
  if (!chipPrototypes) return nullptr;
  for (const Ref<TChip>& chip : *chipPrototypes)
    if (chip->id == id) return chip;
  return nullptr;
}

Ref<TChip> NewChipById(int id) {
  Ref<TChip> prototype = FindChipPrototype(id);
  return prototype ? prototype->Copy() : nullptr;
}

// ---- copies and changes ----

Ref<TChip> TChip::Copy() {
  auto chip = NewInstance<TChip>();
  chip->id = id;
  chip->img = img;
  chip->img1 = img1;
  chip->img2 = img2;
  chip->glowImg = glowImg;
  chip->res = res;
  chip->resQ = resQ;
  chip->rgb = CopyRGB(rgb);
  return chip;
}

int TChip::ChangeTo(const Ref<TChip>& chip) {
  if (changeChipTo || state == CHIP_DESTROY) return 0;
  changeChipTo = chip;
  return 0;
}

int TChip::ChangeMe(const Ref<TChip>& chip) {
  if (chip) {
    // The kind may be this chip's own prototype chain: hold it across the change.
    Ref<TChip> from = chip;
    id = from->id;
    img = from->img;
    img1 = from->img1;
    img2 = from->img2;
    glowImg = from->glowImg;
    res = from->res;
    resQ = from->resQ;
    rgb = CopyRGB(from->rgb);
  }
  changeChipTo = nullptr;
  changeA = 0;
  return 0;
}

int TChip::ChangeMeToProperRes(const Ref<TObject>&) { return 0; }
int TChip::CheckIfToCollect_End() { return 0; }

// ---- motion ----

int TChip::CreateMe() {
  vy = -kCell;
  alpha = 0;
  state = CHIP_CREATE;
  return 0;
}

int TChip::Fall() {
  vy = -kCell;
  state = CHIP_FALLING;
  PlayMoveSound();
  return 0;
}

int TChip::FallLeft() {
  vx = kCell;
  vy = -kCell;
  state = CHIP_FALLING_LEFT;
  PlayMoveSound();
  return 0;
}

int TChip::FallRight() {
  vx = -kCell;
  vy = -kCell;
  state = CHIP_FALLING_RIGHT;
  PlayMoveSound();
  return 0;
}

int TChip::Land() {
  state = CHIP_LANDING;
  landVY = -2;
  vx = 0;
  vy = 0;
  return 0;
}

int TChip::LandNow() {
  Land();
  if (Ref<TTile> t = tile.lock()) t->ozn = 1;
  return 0;
}

int TChip::FlyOut() {
  // A chip in an exchange flight lands before anything else moves it.
  if (!_flyingChip.expired()) return 0;
  Ref<TChip> self = Keep();
  if (Ref<TTile> t = tile.lock(); t && t->chip.get() == this) t->chip = nullptr;
  if (self) CallJoin(boardJoins.FlyChipOut, self);
  return 0;
}

int TChip::SendDown() { return FlyOut(); }

int TChip::KILL() {
  // Only the cell that still holds this chip is emptied, and the chip forgets the cell:
  // a chip out of the board is never collected again nor put back into it.
  if (Ref<TTile> t = tile.lock(); t && t->chip.get() == this) t->chip = nullptr;
  tile.reset();
  return 0;
}

// ---- per frame ----

int TChip::update() {
  // An idle chip without a shake has no step to take.
  if (state == CHIP_IDLE && startShake == 0) return 0;
  Ref<TChip> self = Keep();  // a step may take the chip out of its cell
  _updateShake();
  switch (state) {
    case CHIP_FALLING: _update_STATE_Falling(); break;
    case CHIP_LANDING: _update_STATE_Land(); break;
    case CHIP_DESTROY: _update_STATE_Destroy(); break;
    case CHIP_CREATE: _update_STATE_Create(); break;
    case CHIP_FALLING_LEFT: _update_STATE_Falling_Left(); break;
    case CHIP_FALLING_RIGHT: _update_STATE_Falling_Right(); break;
    case CHIP_JUST_LANDED: _update_STATE_JustLanded(); break;
    default: break;
  }
  return 0;
}

int TChip::_update_STATE_Falling() {
  vy += 8 * frameDelta;
  if (vy >= 0) {
    vy = 0;
    state = CHIP_IDLE;
    if (CheckChipCantFallAnymore() == 1) {
      Ref<TTile> t = tile.lock();
      if (!t || t->CheckMatch(0) == 0) Land();
    }
  }
  return 0;
}

int TChip::_update_STATE_JustLanded() {
  if (Ref<TTile> t = tile.lock()) t->ozn = 1;
  state = CHIP_IDLE;
  return 0;
}

int TChip::_update_STATE_Falling_Left() {
  vy += 8 * frameDelta;
  vx -= 8 * frameDelta;
  if (vy >= 0) {
    state = CHIP_IDLE;
    if (CheckChipCantFallAnymore() == 1) {
      Ref<TTile> t = tile.lock();
      if (!t || t->CheckMatch(0) == 0) LandNow();
    }
  }
  return 0;
}

int TChip::_update_STATE_Falling_Right() {
  vy += 8 * frameDelta;
  vx += 8 * frameDelta;
  if (vy >= 0) {
    state = CHIP_IDLE;
    if (CheckChipCantFallAnymore() == 1) {
      Ref<TTile> t = tile.lock();
      if (!t || t->CheckMatch(0) == 0) LandNow();
    }
  }
  return 0;
}

int TChip::_update_STATE_Land() {
  vy += landVY * frameDelta;
  landVY += 0.5f * frameDelta;
  if (landVY > 4) landVY = 4;
  if (vy > 0) {
    vy = 0;
    state = CHIP_IDLE;
  }
  return 0;
}

int TChip::_update_STATE_Create() {
  vy += 8 * frameDelta;
  if (vy > 0) vy = 0;
  alpha = (kCell - AbsFloat(vy)) / kCell;
  if (vy == 0) {
    alpha = 1;
    state = CHIP_IDLE;
    Ref<TTile> t = tile.lock();
    if (t && t->CheckFall(0) == 0) {
      if (t->CheckMatch(0) == 0) Land();
    }
  }
  return 0;
}

int TChip::_updateShake() {
  if (startShake == 0) return 0;
  EaseToward(shakeP, dShakeP, shakeSpeed * frameDelta);
  if (shakeP == dShakeP) {
    if (dShakeP == 0) {
      startShake = 0;
      return 0;
    }
    dShakeP = dShakeP == 1 ? -1 : 1;
    shakeSwitch = shakeSwitch ? 0 : 1;
    startShake += 1;
  }
  const int now = GetMillisecondClock();
  if (now > shakePart) {
    shakePart = now + 25;
    shakeRot += 5 * frameDelta;
    for (int i = 1; i <= 5; ++i) {
      shakeX = drawX + 20 * static_cast<float>(CosDegrees(shakeRot - i)) + RandomInt(-2, 2);
      shakeY = drawY + 20 * static_cast<float>(SinDegrees(shakeRot - i)) + RandomInt(-2, 2);
      shakeDX = drawX + 20 * static_cast<float>(CosDegrees(shakeRot)) + RandomInt(-2, 2);
      shakeDY = drawY + 20 * static_cast<float>(SinDegrees(shakeRot)) + RandomInt(-2, 2);
      shakeMX = (shakeX + shakeDX) / 2;
      shakeMY = (shakeY + shakeDY) / 2;
      Ref<TRGB> colour;
      float s = 0.5f;
      if (RandomInt(0, 8) == 0) {
        colour = NewRGB(255, 255, 255);
        s = 0.2f;
      } else {
        colour = rgb ? rgb->GetClose(15) : NewRGB(255, 255, 255);
      }
      AddParticle(0, shakeX, shakeY, shakeDX, shakeDY, shakeMX, shakeMY,
               colour, 1.0f, 0.0f, s, s, 0.0f, 0.0f, BLEND_LIGHT, 20 * i, 500);
    }
  }
  return 0;
}

int TChip::CountPosition() {
  Ref<TTile> t = tile.lock();
  PlaceFrom(t.get());
  return 0;
}

void TChip::PlaceFrom(const TTile* t) {
  drawX = (t ? static_cast<float>(t->drawX) : 0) + vx;
  drawY = (t ? static_cast<float>(t->drawY) : 0) + vy;
  if (Ref<TM3Pair> p = pair.lock()) {
    Ref<TChip> self = Keep();
    drawX += kCell * p->GetXVector(self);
    drawY += kCell * p->GetYVector(self);
  }
}

// ---- the shake of the hint ----

int TChip::Shake(int target) {
  if (startShake != 0) return 0;
  startShake = 1;
  shakeP = RandomInt(0, 1) == 0 ? 1.0f : 0.0f;
  dShakeP = static_cast<float>(target);
  shakeSpeed = 0.2f;
  return 0;
}

int TChip::ShakeStop() {
  startShake = 0;
  shakeP = 0;
  dShakeP = 0;
  shakeSpeed = 0;
  return 0;
}

float TChip::ShakeRotAdd() { return 10 * shakeP; }
float TChip::ShakeAdX() { return 0; }
float TChip::ShakeAdY() { return 0; }

// ---- questions ----

int TChip::CanMove() {
  // A chip in a running swap or exchange flight stays in its cell until it ends.
  if (!pair.expired() || !_flyingChip.expired()) return 0;
  if (Ref<TTile> t = tile.lock(); t && (t->chest != 0 || t->chain != 0)) return 0;
  if (state == CHIP_FALLING || state == CHIP_DESTROY || state == CHIP_CREATE) return 0;
  return 1;
}

int TChip::CanMoveIn(const Ref<TTile>& cell) {
  // The back link names `cell` when both share its owner: then the cell is read as held.
  if (!cell || tile.owner_before(cell) || cell.owner_before(tile)) return CanMove();
  if (!pair.expired() || !_flyingChip.expired()) return 0;
  if (cell->chest != 0 || cell->chain != 0) return 0;
  if (state == CHIP_FALLING || state == CHIP_DESTROY || state == CHIP_CREATE) return 0;
  return 1;
}

int TChip::isPowerUp() { return id > 100 && id < 200 ? 1 : 0; }
int TChip::isSpecialChip() { return id > 200 ? 1 : 0; }
int TChip::isFree() { return pair.expired() && _flyingChip.expired() && state != CHIP_DESTROY ? 1 : 0; }
int TChip::isHappening() {
  // A chip in an exchange flight is on its way to another cell: the board is not still.
  if (state == CHIP_IDLE && !_flyingChip.expired()) return 1;
  return state;
}
int TChip::isMoving() { return state; }

int TChip::CheckChipCantFallAnymore() {
  Ref<TTile> t = tile.lock();
  return !t || t->CheckIfCanFall() == 0 ? 1 : 0;
}

// ---- drawing ----

Ref<TImage> TChip::GetMyImg() {
  // The dynamite and the bomb show the profile's upgrade level of their power-up.
  if ((id == 101 || id == 102) && currentProfile) return currentProfile->GetPowerUpImg(img, img1, img2, id == 101 ? 0 : 1);
  return img;
}

int TChip::draw() {
  if (!_flyingChip.expired()) return 0;
  CountPosition();
  return DrawPlaced();
}

int TChip::DrawInCell(const TTile& cell) {
  if (!_flyingChip.expired()) return 0;
  PlaceFrom(&cell);
  return DrawPlaced();
}

int TChip::DrawPlaced() {
  if (isPowerUp()) drawGlow();
  if (changeChipTo) {
    drawChanging();
    return 0;
  }
  // Headless, its place, glow and change above still move on; its pictures are left out.
  if (!DrawingTakesEffect()) return 0;
  const Ref<TImage> picture = GetMyImg();
  SetDrawScale(scale, scale);
  SetDrawAlpha(alpha * 0.35f);
  SetDrawColor(0, 0, 0);
  SetDrawRotation(rot + ShakeRotAdd());
  DrawImageAt(picture, drawX + 2 + ShakeAdX(), drawY + 2 + ShakeAdY(), 0);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(alpha);
  DrawImageAt(picture, drawX + ShakeAdX(), drawY + ShakeAdY(), 0);
  if (mainGameLink) {
    Ref<TTile> picked = mainGameLink->GetPicked();
    if (picked && picked == tile.lock()) {
      SetDrawBlend(BLEND_LIGHT);
      SetDrawAlpha(AbsFloat(0.25f * static_cast<float>(SinDegrees(90 * mainGameLink->GetPickPer()))));
      DrawImageAt(picture, drawX + ShakeAdX(), drawY + ShakeAdY(), 0);
      SetDrawBlend(BLEND_ALPHA);
      SetDrawAlpha(1);
    }
  }
  SetDrawRotation(0);
  return 0;
}

int TChip::drawGlow() {
  if (!glowImg) return 0;
  EaseToward(glowA, dGlowA, 0.05f * frameDelta);
  if (glowA == dGlowA) dGlowA = dGlowA == 0 ? 1.0f : 0.0f;
  if (!DrawingTakesEffect()) return 0;
  SetDrawAlpha(0.5f);
  DrawImageAt(glowImg, drawX, drawY, 0);
  SetDrawBlend(BLEND_LIGHT);
  SetDrawAlpha(0.5f * glowA);
  SetDrawScale(scale, scale);
  DrawImageAt(glowImg, drawX, drawY, 0);
  SetDrawAlpha(alpha);
  SetDrawBlend(BLEND_ALPHA);
  return 0;
}

int TChip::drawChanging() {
  changeA += 0.05f * frameDelta;
  if (changeA > 1) changeA = 1;
  if (DrawingTakesEffect()) {
    SetDrawScale(scale, scale);
    SetDrawAlpha(alpha - changeA);
    DrawImageAt(img, drawX, drawY, 0);
    SetDrawAlpha(changeA);
    DrawImageAt(changeChipTo->GetMyImg(), drawX, drawY, 0);
  }
  if (changeA == 1) ChangeMe(Ref<TChip>(changeChipTo));
  return 0;
}
