// Power-up slots: filling, the sparkle of a full slot, the shake and fall of the planks
// when a slot is unlocked, and the slot's drawing.
#include "match3/power_up.h"

#include <cstdio>

#include "app/delta_time.h"
#include "app/draw_state.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/mouse.h"
#include "datafiles/content_paths.h"
#include "datafiles/data_file.h"
#include "effects/particles.h"
#include "gui/records.h"
#include "match3/main_game.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "platform/strings.h"
#include "profiles/profile.h"

// Counts what the power-up slots collect, sparkles a full slot, and shakes and drops the planks of
// one just unlocked. The counts needed, pictures and plank places are shared tables indexed by
// slot from 0, filled by the two loaders; a slot's own progress sits in its TPowerUp, which
// CurrentPowerUp takes from the current profile. add and FullMe start the sparkle and update plays
// it out. An unlock needs both calls: draw advances the shake, and after it update lowers
// justUnlocked from 1 to 0, which draw shows as falling planks.
static_assert(kPowerUpEntries == kPowerUpSlots, "the profile keeps one entry per power-up");

std::array<int, kPowerUpEntries> powerUpNeeded{};
std::array<Ref<TImage>, kPowerUpBarSlots> powerUpImages{}, powerUpNormalImages{}, powerUpOverImages{};
Ref<TImage> powerUpFrameImage;
std::array<std::array<Ref<TImage>, kPlanksPerSlot>, kPowerUpBarSlots> plankImages{};
std::array<std::array<Ref<TDim>, kPlanksPerSlot>, kPowerUpBarSlots> plankDims{};

namespace {

void PlaySound(const std::string& id) {
  if (globalSnd) globalSnd->playMySound(id);
}

float Sin(double degrees) { return static_cast<float>(SinDegrees(degrees)); }
float Cos(double degrees) { return static_cast<float>(CosDegrees(degrees)); }

// The top-left corners of the planks nailed over each slot; slots 1 and 7 have two.
constexpr int kNoPlank = -1;
// These are screen positions, not offsets from the x and y that draw is given, so a bar drawn
// elsewhere needs new numbers here.
constexpr int kPlankCorners[kPowerUpBarSlots][kPlanksPerSlot][2] = {
    {{10, 712}, {10, 661}, {10, 687}},       {{105, 657}, {105, 658}, {kNoPlank, 0}},
    {{213, 659}, {213, 684}, {213, 711}},    {{313, 712}, {313, 664}, {313, 686}},
    {{413, 663}, {413, 693}, {413, 719}},    {{513, 662}, {513, 678}, {513, 709}},
    {{613, 712}, {613, 661}, {613, 687}},    {{705, 657}, {705, 658}, {kNoPlank, 0}},
    {{813, 659}, {813, 684}, {813, 711}},    {{913, 712}, {913, 664}, {913, 686}}};

// How each plank tumbles as it falls: its turn and how far it drops away.
struct PlankFall {
  float turn, dx, dy;
};
constexpr PlankFall kPlankFalls[kPlanksPerSlot] = {{75, 60, 70}, {-120, -70, 140}, {-75, 80, 100}};

bool InBar(int n) { return n >= 0 && n < kPowerUpBarSlots; }

// Without a game the answer is -1, which equals neither GAME_NORMAL nor the armed state n + 11 of
// a slot in the bar.
int GameState() { return mainGame ? mainGame->state : -1; }

}  // namespace

// ---- the table and the pictures ----

void LoadPowerUpConfigFrom(const std::string& path) {
  Ref<TVKTFile> file = LoadDataFile(path);
  // Cleared first, so an entry the loop does not reach holds 0 rather than a count from an earlier
  // load.
  powerUpNeeded.fill(0);
  // The file counts slots from 1 and the table from 0: p1 goes to entry 0. The loop writes one
  // entry per bar slot, so the bar must not have more slots than kPowerUpEntries.
  for (int k = 1; k <= kPowerUpBarSlots; ++k) {
    const int need = TruncateToInt(file->getFloat("powerups::p" + IntToString(k)));
    // A count below zero would leave the slot never full and never empty.
    powerUpNeeded[static_cast<size_t>(k - 1)] = need < 0 ? 0 : need;
  }
}

void LoadPowerUpConfig() { LoadPowerUpConfigFrom(dataRoot + "data/powerups.txt"); }

void LoadPowerUpImages() {
  const std::string dir = dataRoot + "gfx/gui/mainGame/";
  for (int n = 0; n < kPowerUpBarSlots; ++n) {
    const std::string base = dir + "power-up-" + IntToString(n + 1);
    powerUpImages[static_cast<size_t>(n)] = LoadImageFile(base + ".png");
    powerUpNormalImages[static_cast<size_t>(n)] = LoadImageFile(base + "-normal.png");
    powerUpOverImages[static_cast<size_t>(n)] = LoadImageFile(base + "-over.png");
  }
  powerUpFrameImage = LoadImageFile(dir + "power-up-frame.png");
  for (int s = 0; s < kPowerUpBarSlots; ++s)
    for (int j = 0; j < kPlanksPerSlot; ++j) {
      const auto& corner = kPlankCorners[s][j];
      Ref<TImage>& img = plankImages[static_cast<size_t>(s)][static_cast<size_t>(j)];
      Ref<TDim>& dim = plankDims[static_cast<size_t>(s)][static_cast<size_t>(j)];
      img = nullptr;
      dim = nullptr;
      // A plank without a place is never read.
      if (corner[0] == kNoPlank) continue;
      dim = NewDim(static_cast<float>(corner[0]), static_cast<float>(corner[1]));
      img = LoadImageFile(dir + "plank-" + IntToString(s) + "-" + IntToString(j) + ".png");
      if (!img) continue;
      const float w = static_cast<float>(GetImageWidth(img)), h = static_cast<float>(GetImageHeight(img));
      // With the pivot in the middle a falling plank turns about its own centre, so its place must
      // move from the corner to the centre as well. A 40 by 20 plank with its corner at (10, 712)
      // gets the place (30, 727): half its size, plus 5 down.
      SetImagePivot(img, w / 2, h / 2);
      dim->x += w / 2;
      dim->y += h / 2 + 5;
    }
}

// Drops the shared tables only; the slots in the profile keep their counts. Until the table is
// loaded again Needed answers 0, so add takes nothing.
void ResetPowerUpGlobals() {
  powerUpNeeded.fill(0);
  powerUpImages.fill(nullptr);
  powerUpNormalImages.fill(nullptr);
  powerUpOverImages.fill(nullptr);
  powerUpFrameImage = nullptr;
  for (auto& row : plankImages) row.fill(nullptr);
  for (auto& row : plankDims) row.fill(nullptr);
}

// Null without a profile or for a number outside the entries, the -1 of "no slot" included;
// callers must test the result.
Ref<TPowerUp> CurrentPowerUp(int n) {
  if (!currentProfile || n < 0 || n >= kPowerUpEntries) return nullptr;
  return currentProfile->powerUp[static_cast<size_t>(n)];
}

int AddToPowerUpSlot(int n, int k) {
  if (Ref<TPowerUp> slot = CurrentPowerUp(n)) slot->add(k);
  return 0;
}

Ref<TPowerUp> CreatePowerUp(int n) {
  auto p = NewInstance<TPowerUp>();
  p->n = n;
  return p;
}

// ---- filling ----

int TPowerUp::Needed() const {
  // A slot number outside the table needs 0, and a need of 0 makes add refuse everything.
  return n >= 0 && n < kPowerUpEntries ? powerUpNeeded[static_cast<size_t>(n)] : 0;
}

int TPowerUp::add(int k) {
  const int need = Needed();
  // A full slot takes no more, so its sparkle and sound are not started again by later chips.
  if (collected >= need) return 0;
  collected += k;
  if (collected >= need) {
    // The surplus is dropped: with 8 of 10 collected, adding 5 gives 10, not 13. isFull compares
    // for equality, so a count left above the need would not read as full.
    collected = need;
    ShowUp();
    PlaySound("loaded");
  }
  return 0;
}

int TPowerUp::isFull() { return collected == Needed() ? 1 : 0; }

// Fills the slot at once with the same sparkle as add, but without the "loaded" sound.
int TPowerUp::FullMe() {
  collected = Needed();
  ShowUp();
  return 0;
}

int TPowerUp::ShowUp() {
  isShowing = 1;
  showPer = 0;
  dShowPer = 1;
  return 0;
}

// Empties the slot and also cuts short a sparkle still running from when it filled.
int TPowerUp::Use() {
  collected = 0;
  isShowing = 0;
  return 0;
}

float TPowerUp::CountPer() {
  const int need = Needed();
  // A need of 0 would divide by zero below.
  if (need <= 0) return 0;
  const float f = static_cast<float>(collected) / static_cast<float>(need);
  return f < 0 ? 0 : f > 1 ? 1 : f;
}

// ---- unlocking ----

int TPowerUp::UnlockMe() {
  unlocked = 1;
  // Exactly 1 means the planks are still shaking, below 1 that they are falling, and 0 that the
  // unlock is over. While it is not 0, draw shows the planks and update answers 0 for the mouse.
  justUnlocked = 1;
  Zatrzas();
  _updateZatrzas();
  getShakeRot();
  PlaySound("unlock");
  return 0;
}

// Sets up two full swings: trzas runs 0 to 1 and back to 0, and eCount drops by one at each
// return. It must run before _updateZatrzas, which only moves toward the targets set here.
int TPowerUp::Zatrzas() {
  trzas = 0;
  dTrzas = 1;
  eCount = 2;
  dPosA = 1;
  return 0;
}

int TPowerUp::_updateZatrzas() {
  const float step = 0.3f * frameDelta;
  if (trzas < dTrzas) {
    trzas += step;
    if (trzas >= dTrzas) {
      // Landing exactly on the target, here and on the way down, is what lets ShakeDone compare
      // with ==.
      trzas = dTrzas;
      dTrzas = 0;
      return 0;
    }
  } else if (trzas > dTrzas) {
    trzas -= step;
    if (trzas <= dTrzas) {
      trzas = dTrzas;
      eCount -= 1;
      // After the second return eCount is 0 and the target stays 0, so trzas rests there. With a
      // frameDelta of 1 each way takes four steps (0.3, 0.6, 0.9, 1), so the whole shake takes 16.
      if (eCount > 0) dTrzas = 1;
    }
  }
  const float posStep = 0.05f * frameDelta;
  if (posA < dPosA) {
    posA += posStep;
    if (posA >= dPosA) {
      posA = dPosA;
      dPosA = 0;
    }
  } else if (posA > dPosA) {
    posA -= posStep;
    if (posA < dPosA) posA = dPosA;
  }
  return 0;
}

// Maps trzas to a sideways offset in pixels: 0 gives -5, 0.5 gives 0 and 1 gives 5, with no jump
// in the middle. The resting offset is therefore -5, not 0.
float TPowerUp::getShakeRot() {
  if (trzas > 0.5f) adx = 5 * Sin(90.0 * (trzas - 0.5f) / 0.5f);
  else adx = -5 * Sin(90.0 * (1 - trzas / 0.5f));
  smT = adx;
  return adx;
}

// All three tests count: trzas is also 0 between the two swings, but there eCount is still 1 and
// the target is 1.
bool TPowerUp::ShakeDone() const { return eCount <= 0 && trzas == dTrzas && trzas == 0; }

int TPowerUp::_updateUnlocking() {
  // In any other game state, such as a shuffle, the planks wait; the shake still goes on, since
  // drawing advances it.
  if (GameState() != GAME_NORMAL) return 0;
  // The planks fall once the shake is over. That is told by the shake itself, not by
  // the planks' offset, which is only worked out where a plank is drawn.
  if (!ShakeDone()) return 0;
  justUnlocked -= 0.013f * frameDelta;
  if (justUnlocked < 0) justUnlocked = 0;
  return 0;
}

// ---- the sparkle of a full slot ----

int TPowerUp::_updateShowing(int x, int y) {
  showPer += 0.01f * frameDelta;
  if (showPer >= dShowPer) {
    showPer = 1;
    isShowing = 0;
  }
  const int now = GetMillisecondClock();
  // New particles come at most once every 20 ms, however fast the frames run; showPer above moves
  // on regardless.
  if (now < partTime) return 0;
  partTime = now + 20;
  const float s = showPer;
  for (int k = 1; k <= 2; ++k) {
    // Two trails wind in opposite directions, two turns each, toward the slot's centre at (x + 40,
    // y + 40), while the radius shrinks from 50 to 0. At s = 0.125 the angles are 90 and 630
    // degrees, so the trails stand on opposite sides, 43.75 from the centre.
    const float a = k == 1 ? 720 * s : 720 * (1 - s);
    const float px = x + 40 + Cos(a) * 50 * (1 - s) + RandomInt(-4, 4);
    const float py = y + 40 + Sin(a) * 50 * (1 - s) + RandomInt(-4, 4);
    const float ex = px + RandomInt(-6, 6), ey = py + RandomInt(-6, 6);
    const int c = RandomInt(200, 255);
    Ref<TRGB> colour = k == 1 ? NewRGB(0, c, c) : NewRGB(0, 0, c);
    AddParticle(0, px, py, ex, ey, (px + ex) / 2, (py + ey) / 2, colour, 1, 0, 1, 1, 0, 360, BLEND_LIGHT, 0, 1000);
    if (RandomInt(0, 1) == 1)
      AddParticle(0, px, py, ex, ey, (px + ex) / 2, (py + ey) / 2, NewRGB(255, 255, 255), 1, 0, 1, 1, 0, 360,
                  BLEND_LIGHT, 0, 1000);
  }
  return 0;
}

int TPowerUp::update(int x, int y) {
  if (justUnlocked != 0) {
    _updateUnlocking();
    return 0;
  }
  if (isShowing != 0) _updateShowing(x, y);
  // Answers 1 while the mouse is over the 80 by 80 slot. Neither unlocked nor the count is looked
  // at here.
  return mouse && mouse->inRect(static_cast<float>(x), static_cast<float>(y), 80, 80) ? 1 : 0;
}

// ---- drawing ----

namespace {

Ref<TImage> Picture(const std::array<Ref<TImage>, kPowerUpBarSlots>& set, int n) {
  return InBar(n) ? set[static_cast<size_t>(n)] : nullptr;
}

void DrawFrame(int x, int y) { DrawImageAt(powerUpFrameImage, static_cast<float>(x - 8), static_cast<float>(y - 10)); }

}  // namespace

int TPowerUp::_drawLocked(int x, int y) {
  DrawImageAt(Picture(powerUpImages, n), static_cast<float>(x), static_cast<float>(y));
  DrawFrame(x, y);
  if (!InBar(n)) return 0;
  for (int j = 0; j < kPlanksPerSlot; ++j) {
    const Ref<TImage>& img = plankImages[static_cast<size_t>(n)][static_cast<size_t>(j)];
    const Ref<TDim>& dim = plankDims[static_cast<size_t>(n)][static_cast<size_t>(j)];
    if (img && dim) DrawImageAt(img, dim->x, dim->y);
  }
  return 0;
}

int TPowerUp::_drawUnlocking(int x, int y) {
  DrawImageAt(Picture(powerUpImages, n), static_cast<float>(x), static_cast<float>(y));
  SetDrawRotation(0);
  DrawFrame(x, y);
  if (justUnlocked == 1) {
    // The shake moves only here, apart from the first step in UnlockMe. If the slot is not drawn
    // the shake never ends, and the planks never fall.
    _updateZatrzas();
    // Worked out whether or not a plank is there to be shaken.
    const float shake = getShakeRot();
    if (!InBar(n)) return 0;
    for (int j = 0; j < kPlanksPerSlot; ++j) {
      const Ref<TImage>& img = plankImages[static_cast<size_t>(n)][static_cast<size_t>(j)];
      const Ref<TDim>& dim = plankDims[static_cast<size_t>(n)][static_cast<size_t>(j)];
      if (img && dim) DrawImageAt(img, dim->x + shake, dim->y);
    }
    return 0;
  }
  if (!InBar(n)) return 0;
  const float u = justUnlocked;
  SetDrawAlpha(u);
  for (int j = 0; j < kPlanksPerSlot; ++j) {
    const PlankFall& fall = kPlankFalls[j];
    // The cosine is 0 at u = 1, so the fall starts from an upright plank. Halfway, at u = 0.5, the
    // first plank is turned by about 53 degrees, moved 30 right and 35 down, and half transparent.
    SetDrawRotation(fall.turn * Cos(90.0 * u));
    const Ref<TImage>& img = plankImages[static_cast<size_t>(n)][static_cast<size_t>(j)];
    const Ref<TDim>& dim = plankDims[static_cast<size_t>(n)][static_cast<size_t>(j)];
    if (img && dim) DrawImageAt(img, dim->x + fall.dx * (1 - u), dim->y + fall.dy * (1 - u));
  }
  // Rotation and alpha stay set between draws, so they are put back before anything else is drawn.
  SetDrawRotation(0);
  SetDrawAlpha(1);
  return 0;
}

int TPowerUp::draw(int x, int y) {
  PlainDrawState();
  SetDrawColor(0, 0, 0);
  DrawFilledRect(static_cast<float>(x), static_cast<float>(y), 80, 80);
  SetDrawColor(255, 255, 255);
  if (unlocked == 0) return _drawLocked(x, y);
  if (justUnlocked != 0) return _drawUnlocking(x, y);
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const Ref<TImage> empty = Picture(powerUpImages, n);
  // An armed slot looks empty although its chips are not spent yet: in game state 13 slot 2 shows
  // the empty picture even when collected is full.
  const bool armed = GameState() == n + 11;
  const bool flyingBack = mainGame && mainGame->IsIconFlyingTo(n);
  // The count of 0 is tested before isFull, so a slot that needs 0 is drawn empty rather than
  // ready.
  if (armed || flyingBack || collected == 0) {
    DrawImageAt(empty, fx, fy);
  } else if (isFull()) {
    const bool over = mainGame && mainGame->overPowerUp == n;
    DrawImageAt(Picture(over ? powerUpOverImages : powerUpNormalImages, n), fx, fy);
  } else {
    const float f = CountPer();
    // The slot fills from the bottom up. With 4 of 10 collected and pictures 80 high, per is 0.6:
    // the top 48 pixels come from the empty picture and the bottom 32 from the full one.
    per = 1 - f;
    const Ref<TImage> full = Picture(powerUpNormalImages, n);
    const float w = static_cast<float>(GetImageWidth(full));
    const float he = static_cast<float>(GetImageHeight(empty)), hf = static_cast<float>(GetImageHeight(full));
    DrawImagePart(empty, fx, fy, w, he * per, 0, 0, static_cast<float>(GetImageWidth(empty)), he * per);
    DrawImagePart(full, fx, fy + he * per, w, hf * f, 0, hf * per, w, hf * f);
  }
  // Drawn last, so the frame lies over the edges of whichever picture was chosen.
  DrawFrame(x, y);
  return 0;
}
