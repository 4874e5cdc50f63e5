/*
 * Runs the scrolling campaign map: its tiles, the path of points up to the player's level, the
 * particle effects and the play, shop and exit buttons. setup() loads the content; a visit is one
 * call of mainLoop(), which prepares the view, then updates, draws and tests the buttons frame by
 * frame. The scroll offset lives in currentProfile as mx and my, and is added to map coordinates
 * to get canvas ones. Play and exit set wynik and start a fade to black, and the loop returns
 * wynik when the fade is complete; the shop runs nested inside the loop.
 */
#include "campaign/map_screen.h"

#include <cmath>

#include "app/delta_time.h"
#include "app/draw_state.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/main_routine.h"
#include "app/mouse.h"
#include "campaign/research_screen.h"
#include "datafiles/content_paths.h"
#include "datafiles/data_file.h"
#include "datafiles/text_table.h"
#include "effects/level_plate.h"
#include "effects/particles.h"
#include "effects/res_panel.h"
#include "gui/font_cache.h"
#include "gui/gui.h"
#include "gui/records.h"
#include "platform/clock.h"
#include "platform/core.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/picture_prefetch.h"
#include "platform/random.h"
#include "platform/strings.h"
#include "profiles/profile.h"
#include "profiles/tutorial_tip.h"

Ref<TMapScreen> mapScreen;
// Shared by all the points; _SetupPoints() loads both pictures and ResetMapScreen() drops them.
Ref<TImage> mapPointImage;
Ref<TImage> wizardImage;

namespace {

constexpr int KEY_C = 67;
// The part of the virtual screen a tile may show in: the canvas and the wide margins.
constexpr float kViewLeft = -171, kViewRight = 1195, kViewBottom = 768;

// Without a profile this is 0, below the first point's number 1, so every point counts as not yet
// reached.
int QuestLevel() { return currentProfile ? currentProfile->questLevelId : 0; }

Ref<TRGB> Colour(float r, float g, float b) {
  auto c = NewInstance<TRGB>();
  c->r = r;
  c->g = g;
  c->b = b;
  return c;
}

// A point picked at random from a list that holds at least one.
const Ref<TDim>& AnyOf(const std::vector<Ref<TDim>>& dims) {
  return dims[static_cast<size_t>(RandomInt(0, static_cast<int>(dims.size()) - 1))];
}

}  // namespace

// Reads a count and then the entries d1 to d<count>, each an x and a y in map coordinates. A list
// that is not there comes back empty, so whoever picks from it must test for that first.
std::vector<Ref<TDim>> LoadMapDims(const std::string& path) {
  std::vector<Ref<TDim>> dims;
  if (GetPathKind(path) != 1) return dims;
  Ref<TVKTFile> file = LoadDataFile(path);
  const int count = TruncateToInt(file->getFloat("dims::i"));
  for (int k = 1; k <= count; ++k) {
    auto d = NewInstance<TDim>();
    const std::string key = "dims::d" + IntToString(k);
    d->x = file->getFloat(key, 0);
    d->y = file->getFloat(key, 1);
    dims.push_back(d);
  }
  return dims;
}

// --- Points ----------------------------------------------------------------------------

void TMapPoint::draw() {
  const int current = QuestLevel();
  if (n > current || !currentProfile) return;
  // From map to canvas: a point at x 900 with mx at -388 is drawn at 512, the middle.
  const float dx = static_cast<float>(x + currentProfile->mx);
  const float dy = static_cast<float>(y + currentProfile->my);
  SetDrawColor(255, 255, 255);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawRotation(0);
  SetDrawScale(1, 1);
  // The wizard fades in on the current level; on the level before it fades out.
  const bool here = n == current;
  // A cross-fade driven by per. At 0.25 the current point shows 75% of the plain picture and 25%
  // of the wizard, and the point before it the reverse. Older points have per at 1, which leaves
  // just the plain picture.
  SetDrawAlpha(1 - per);
  DrawImageAt(here ? mapPointImage : wizardImage, dx, dy);
  SetDrawAlpha(per);
  DrawImageAt(here ? wizardImage : mapPointImage, dx, dy);
  SetDrawAlpha(1);
}

void TMapPoint::update() {
  const int current = QuestLevel();
  if (n > current || per >= 1) return;
  // From 0 to 1 takes 200 frames at a frame delta of 1.
  per += 0.005f * frameDelta;
  if (per > 1) per = 1;
  // Only the point just left sends particles toward the next one, and only until its own fade is
  // complete.
  if (n == current - 1 && nextPoint) Generate();
}

void TMapPoint::Generate() {
  const int now = GetMillisecondClock();
  // At most one burst every 25 ms, whatever the frame rate; the last point of the path has no
  // target and sends none.
  if (now <= partTime || !nextPoint) return;
  partTime = now + 25;
  for (int i = 0; i < 16; ++i) {
    const int pick = RandomInt(1, 5);
    // Of the five equally likely picks, two give yellow, one white and two a darker gold.
    Ref<TRGB> c = pick <= 2 ? Colour(237, 212, 0) : pick == 3 ? Colour(255, 255, 255) : Colour(223, 179, 48);
    // Positions are map coordinates, with no mx or my added. Both ends are scattered by up to 30
    // points each way, so the stream has some width.
    TParticleRef p = AddParticle(
        5, static_cast<float>(x + RandomInt(-30, 30)), static_cast<float>(y + RandomInt(-30, 30)),
        static_cast<float>(nextPoint->x + RandomInt(-30, 30)),
        static_cast<float>(nextPoint->y + RandomInt(-30, 30)), static_cast<float>(x),
        static_cast<float>(y), c, 0, 0.5f, 0.25f, 0.25f, 0, 360, BLEND_LIGHT, RandomInt(0, 25), 1500);
    if (p) {
      p->toMap = 1;
      p->deadAlpha = 0.5f;
    }
  }
}

// --- Set-up ----------------------------------------------------------------------------

TMapScreen::TMapScreen() { alpha = 1; }

void TMapScreen::setup() {
  _SetupPoints();
  _SetupMap();
  _SetupResources();
  _setupGUI();
  _setupDims_Water();
  for (int i = 1; i <= kMapRivers; ++i) _setupDims_River(i);
  _setupDims_Lava();
  _setupDims_Fog();
}

void TMapScreen::_SetupPoints() {
  // Emptied first, so that a second setup does not double the path.
  mapPoints->Clear();
  const std::string path = dataRoot + "data/mapPoints.txt";
  if (GetPathKind(path) == 1) {
    Ref<TVKTFile> file = LoadDataFile(path);
    const int count = TruncateToInt(file->getFloat("points::i"));
    for (int k = 1; k <= count; ++k) {
      auto p = NewInstance<TMapPoint>();
      const std::string key = "points::point" + IntToString(k);
      p->x = TruncateToInt(file->getFloat(key, 0));
      p->y = TruncateToInt(file->getFloat(key, 1));
      // Numbers start at 1 and are compared with the profile's questLevelId. The order in the file
      // is also the order of the path, since _prepareLocation() links neighbours in the list.
      p->n = k;
      mapPoints->AddLast(p);
    }
  }
  mapPointImage = LoadImageFile(dataRoot + "gfx/gui/mapScreen/point.png");
  SetImagePivot(mapPointImage, 13, 20);
  wizardImage = LoadImageFile(dataRoot + "gfx/gui/mapScreen/wizard.png");
  SetImagePivot(wizardImage, 17, 43);
}

static std::string MapTilePath(int r, int c) {
  return dataRoot + "gfx/gui/mapScreen/map" + IntToString(r) + "_" + IntToString(c) + ".jpg";
}

void TMapScreen::_SetupMap() {
  // Decoded side by side, each taken as its turn comes.
  std::vector<std::string> ahead;
  for (int r = 0; r < kMapRows; ++r)
    for (int c = 0; c < kMapColumns; ++c) ahead.push_back(MapTilePath(r, c));
  // The list is in the same row-by-row order as the loads below.
  PrefetchPictures(ahead);
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      Ref<TImage>& tile = mapImg[static_cast<size_t>(r)][static_cast<size_t>(c)];
      tile = LoadImageFile(MapTilePath(r, c));
      SetImagePivot(tile, 0, 0);
      // Drawn once off the canvas, so the first frame of the map does not pay for it.
      DrawImageAt(tile, -2000, -2000);
    }
  }
  // The size is measured along the first row and the first column only, so the other tiles must
  // match those. Move() takes its scroll limits from it.
  width = 0;
  for (int c = 0; c < kMapColumns; ++c) width += GetImageWidth(mapImg[0][static_cast<size_t>(c)]);
  height = 0;
  for (int r = 0; r < kMapRows; ++r) height += GetImageHeight(mapImg[static_cast<size_t>(r)][0]);
}

void TMapScreen::_SetupResources() {
  // The four panels stand at x 50, 150, 250 and 350.
  for (int n = 0; n < 4; ++n) res[static_cast<size_t>(n)] = TResPanel::CreateNew(50 + 100 * n, n, 1);
  levelPanel = LoadImageFile(dataRoot + "gfx/gui/button_blue_0.png");
  SetImagePivot(levelPanel, 0, 0);
  timeFont = GetFont(dataRoot + "gfx/fonts/font1.ttf", 36);
  txtLevel = GetLine(LoadTxtFile(dataRoot + "txt/" + langCode + "/mainGame.txt"), 3);
}

void TMapScreen::_setupGUI() {
  gui = LoadGui(dataRoot + "gfx/gui/mapScreen/" + langCode + "/mapScreen.gui");
  // The map plays its own click sound for its three buttons, and none for a press that
  // only starts a drag.
  gui->clickSound = 0;
}

void TMapScreen::_setupDims_Water() { waterDims = LoadMapDims(dataRoot + "data/mapDims_water.txt"); }

void TMapScreen::_setupDims_River(int i) {
  // Rivers are numbered from 1 in the file names and from 0 in riverDims: River1 goes to entry 0.
  // A number out of range is ignored.
  if (i < 1 || i > kMapRivers) return;
  riverDims[static_cast<size_t>(i - 1)] =
      LoadMapDims(dataRoot + "data/mapDims_River" + IntToString(i) + ".txt");
}

void TMapScreen::_setupDims_Lava() { lavaDim = LoadMapDims(dataRoot + "data/mapDims_lava.txt"); }

void TMapScreen::_setupDims_Fog() { fogDim = LoadMapDims(dataRoot + "data/mapDims_fog.txt"); }

// Null when no point has the number; _prepareLocation() then falls back to the last point.
Ref<TMapPoint> TMapScreen::GetMapPointByNumber(int n) {
  for (const Ref<TMapPoint>& p : *mapPoints)
    if (p->n == n) return p;
  return nullptr;
}

// Drops a drag without the click that _updateScroll() makes of a short one, and clears the
// pointer's speed so that no leftover movement scrolls the map.
void TMapScreen::ResetScrolling() {
  mHolded = 0;
  if (mouse) mouse->vx = mouse->vy = 0;
}

// Shifts the map itself, so a positive dx brings in what lies to the left. The result is held
// within the map's edges, which keeps mx and my at zero or below for a map that fills the canvas.
void TMapScreen::Move(int dx, int dy) {
  if (!currentProfile) return;
  int& mx = currentProfile->mx;
  int& my = currentProfile->my;
  mx += dx;
  my += dy;
  if (mx > 0) mx = 0;
  if (my > 0) my = 0;
  // The lower bounds last: a map smaller than the canvas sits at its far edge.
  if (mx < kMapTileGrid - width) mx = kMapTileGrid - width;
  // A map 2000 points high lets my run from 0 down to -1232.
  if (my < 768 - height) my = 768 - height;
}

// --- Drawing ---------------------------------------------------------------------------

void TMapScreen::_drawMap() {
  if (!currentProfile) return;
  PlainDrawState();
  for (int r = 0; r < kMapRows; ++r) {
    for (int c = 0; c < kMapColumns; ++c) {
      const Ref<TImage>& tile = mapImg[static_cast<size_t>(r)][static_cast<size_t>(c)];
      if (!tile) continue;
      const float x = static_cast<float>(currentProfile->mx + kMapTileGrid * c);
      const float y = static_cast<float>(currentProfile->my + kMapTileGrid * r);
      // Only the tiles in view: most of the map lies off the canvas.
      if (x >= kViewRight || y >= kViewBottom || x + static_cast<float>(GetImageWidth(tile)) <= kViewLeft ||
          y + static_cast<float>(GetImageHeight(tile)) <= 0)
        continue;
      DrawImageAt(tile, x, y);
    }
  }
}

void TMapScreen::_drawPoints() {
  for (const Ref<TMapPoint>& p : *mapPoints) p->draw();
}

void TMapScreen::_drawResources() {
  for (const Ref<TResPanel>& panel : res)
    if (panel) panel->draw(1);
  PlainDrawState();
}

void TMapScreen::_drawLevelInfo() {
  DrawLevelPlate(levelPanel, timeFont, txtLevel + " " + IntToString(QuestLevel()), alpha);
}

// Back to front: particles over the tiles and points, then the panels and buttons, then the
// tutorial. The fade comes last so that it darkens all of them.
void TMapScreen::draw() {
  _drawMap();
  _drawPoints();
  UpdateDrawParticles();
  _drawResources();
  _drawGui();
  _drawLevelInfo();
  DrawTutorial(this);
  _drawFade();
}

// --- Update ----------------------------------------------------------------------------

void TMapScreen::update() {
  // Taken ahead of FrameHousekeeping(), which updates the mouse, and kept for the whole frame: the
  // tutorial tips read it through tutorialLinks.mapClicked.
  pomHit = TakeMouseHits(1);
  FrameHousekeeping(this);
  _updateFade();
  UpdateTutorial(this);
  // Tips are looked for only once the fade-in is complete.
  if (fade == 0) {
    if (pomHit != 0) PrintLine("pomhit");
    CheckTutorialTips(this);
  }
  _updateGui();
  // Must follow _updateGui(): it relies on the item found under the pointer in this frame and
  // overrides what the buttons made of the press.
  _updateScroll();
  _updatePoints();
  _updateRes();
  _updateEffects();
}

// Tells a drag from a click. The first frame of a press takes leftPressed away and starts a drag;
// while it lasts the map follows the pointer; on release a short, still press is given back as a
// click. Holding left Ctrl suspends all of this.
void TMapScreen::_updateScroll() {
  if (IsKeyHeld(KEY_LCONTROL) || !mouse) return;
  if (!mHolded) {
    // Renewed on every idle frame, so once a drag starts it holds the time of the press.
    mHoldTime = GetMillisecondClock();
    if (mouse->leftHolded) {
      mHolded = 1;
      startX = mouse->x;
      startY = mouse->y;
      mouse->leftPressed = 0;
      // The map's buttons act on the press itself: a press that starts on the map only
      // ever scrolls.
      if (gui && gui->over) gui->click = gui->over;
    }
    return;
  }
  // From the second frame of a drag the buttons see neither pointer nor click. A click set on the
  // first frame is not lost, because mainLoop() tests the buttons at the end of that same frame.
  if (gui) {
    gui->over = nullptr;
    gui->click = nullptr;
  }
  if (mouse->leftHolded) {
    // The offsets are whole numbers, so the fraction of the pointer's speed is dropped.
    Move(TruncateToInt(mouse->vx), TruncateToInt(mouse->vy));
    return;
  }
  mHolded = 0;
  // Held for 150 ms and moved 3 points, it counts as a click; held for 300 ms, or moved 6 points
  // along either axis, it was a scroll.
  if (GetMillisecondClock() - mHoldTime <= 200 && std::fabs(mouse->x - startX) <= 5 &&
      std::fabs(mouse->y - startY) <= 5)
    mouse->leftPressed = 1;
}

void TMapScreen::_updatePoints() {
  for (const Ref<TMapPoint>& p : *mapPoints) p->update();
}

void TMapScreen::_updateRes() {
  for (const Ref<TResPanel>& panel : res)
    if (panel) panel->update();
}

namespace {
// When the clock has passed the deadline it moves one period on and the effect emits.
bool Due(int& deadline, int period) {
  const int now = GetMillisecondClock();
  if (now <= deadline) return false;
  // Counted from now and not from the old deadline, so a long pause brings one burst and no
  // catching up: with a period of 100 and a deadline of 1000, a call at 1250 sets 1350.
  deadline = now + period;
  return true;
}
}  // namespace

void TMapScreen::____updateVulcano() {
  if (!Due(vulcanoTime, 100)) return;
  for (int i = 0; i < 5; ++i) AddSmokeParticle(kVolcanoX, kVolcanoY);
}

void TMapScreen::____updateLava() {
  // The empty test guards AnyOf(), which needs at least one point. A period of 10 ms is shorter
  // than a frame at 60 Hz, so at that rate the lava emits on about every frame.
  if (!Due(lavaTime, 10) || lavaDim.empty()) return;
  for (int i = 0; i < 50; ++i) {
    const Ref<TDim>& d = AnyOf(lavaDim);
    AddFireSparkParticle(d->x, d->y);
  }
}

void TMapScreen::____updateWater() {
  if (!Due(waterTime, 250) || waterDims.empty()) return;
  for (int i = 0; i < 60; ++i) {
    const Ref<TDim>& d = AnyOf(waterDims);
    AddTwinkleParticle(d->x, d->y);
  }
}

void TMapScreen::____updateRivers() {
  if (!Due(riverTime, 50)) return;
  // Sparkles per burst, in the order of the river files. A river added to kMapRivers without a
  // number here would get 0 and show none.
  static constexpr int kSparkles[kMapRivers] = {25, 5, 5, 5, 25, 15, 15, 15, 15, 15, 15};
  for (int r = 0; r < kMapRivers; ++r) {
    const std::vector<Ref<TDim>>& river = riverDims[static_cast<size_t>(r)];
    // A river needs a stretch from one point to the next.
    if (river.size() < 2) continue;
    // The last point that still has a follower: five points make four stretches, starting at 0 to
    // 3.
    const int last = static_cast<int>(river.size()) - 2;
    for (int k = 0; k < kSparkles[r]; ++k) {
      const size_t i = static_cast<size_t>(RandomInt(0, last));
      AddPathSparkleParticle(river[i], river[i + 1]);
    }
  }
}

void TMapScreen::____updateWinter() {
  if (!Due(snowTime, 50)) return;
  for (int i = 0; i < 13; ++i) AddMapSparkleParticle();
}

void TMapScreen::____updateFog() {
  // Fog is sparse: two puffs every three seconds, each up to 30 points off its listed place.
  if (!Due(fogTime, 3000) || fogDim.empty()) return;
  for (int i = 0; i < 2; ++i) {
    const Ref<TDim>& d = AnyOf(fogDim);
    AddCloudPuffParticle(d->x + static_cast<float>(RandomInt(-30, 30)),
                         d->y + static_cast<float>(RandomInt(-30, 30)));
  }
}

void TMapScreen::____updateClouds() {
  if (Due(cloudTime, 6000)) AddCloudParticle();
}

void TMapScreen::_updateEffects() {
  ____updateVulcano();
  ____updateLava();
  ____updateWater();
  ____updateRivers();
  ____updateWinter();
  ____updateFog();
  ____updateClouds();
}

// --- A visit ---------------------------------------------------------------------------

void TMapScreen::_prepareLocation() {
  Ref<TMapPoint> here = GetMapPointByNumber(QuestLevel());
  // A level without a point of its own is shown at the end of the path.
  if (!here && !mapPoints->IsEmpty()) here = mapPoints->Last();
  if (here && currentProfile) {
    // Brings the point to the middle of the canvas, (512, 384).
    currentProfile->mx = 512 - here->x;
    currentProfile->my = 384 - here->y;
  }
  // A move by nothing still applies the limits: a point at x 200 asks for mx 312, which becomes 0.
  Move(0, 0);
  const int current = QuestLevel();
  Ref<TMapPoint> before;
  for (const Ref<TMapPoint>& p : *mapPoints) {
    // The current point and the one before it start their cross-fade afresh on each visit; the
    // others count as finished.
    p->per = p->n == current || p->n == current - 1 ? 0.0f : 1.0f;
    p->nextPoint = nullptr;
    // Links each point to its successor; the last one keeps null.
    if (before) before->nextPoint = p;
    before = p;
  }
}

void TMapScreen::_prepareResources() {
  for (int n = 0; n < 4; ++n)
    if (res[static_cast<size_t>(n)]) res[static_cast<size_t>(n)]->Show(500 + 100 * n);
}

// The order matters: the view is placed before the first draw, and the slow work is over before
// _prepareDelta() settles the frame delta. The fade then starts from black.
void TMapScreen::prepare() {
  ClearParticles();
  _prepareLocation();
  _prepareResources();
  draw();
  // Set ahead of SaveAll(), so that it is in place when the save is made; 4 is the code
  // JoinCampaign() registers for this screen.
  if (currentProfile) currentProfile->actScreen = 4;
  SaveAll();
  _prepareDelta();
  fade = 1;
  dFade = 0;
  if (globalSnd && currentProfile)
    globalSnd->playAmbient("stage-" + IntToString(currentProfile->GetMyStageId()));
}

// Returns 2 for the level and 1 for the main menu.
int TMapScreen::mainLoop() {
  prepare();
  for (;;) {
    ClearBackBuffer();
    update();
    draw();
    PresentFrame(this);
    if (gui && gui->clickedItem("play")) {
      if (globalSnd) globalSnd->click();
      goPlay();
    }
    if (gui && gui->clickedItem("shop")) {
      if (globalSnd) globalSnd->click();
      goShop();
    }
    if (gui && gui->clickedItem("exit")) {
      if (globalSnd) globalSnd->click();
      goExit();
    }
    // Held arrows scroll a fixed step a frame.
    if (IsKeyHeld(KEY_LEFT)) Move(10, 0);
    if (IsKeyHeld(KEY_RIGHT)) Move(-10, 0);
    if (IsKeyHeld(KEY_UP)) Move(0, 10);
    if (IsKeyHeld(KEY_DOWN)) Move(0, -10);
    // Taken whether or not cheats are on, so a press never waits for a later visit.
    if (TakeKeyHits(KEY_C) > 0 && cheatsFlag && currentProfile)
      for (int& r : currentProfile->res) r += 5000;
    // Both are tested because fade is also 1 at the start of a visit; dFade at 1 marks a fade-out.
    if (fade == 1 && dFade == 1) break;
  }
  // Leaves none of the map's particles to the next screen.
  ClearParticles();
  return wynik;
}

void TMapScreen::goPlay() {
  // Only a level that is there goes to the game screen: a level file gone since the
  // campaign step read it is read again, and without it the way leads to the main menu.
  if (currentProfile && !currentProfile->questLevel) currentProfile->QUEST_LoadActLevel();
  wynik = currentProfile && currentProfile->questLevel ? 2 : 1;
  // Starts the fade only; the loop runs on until the screen is black, while the ambient sound is
  // told to stop at once.
  dFade = 1;
  if (globalSnd) globalSnd->stopAmbient();
}

void TMapScreen::goShop() {
  // The shop runs over the map, which it draws behind itself; its result changes nothing.
  if (!researchScreen) return;
  // Set before the nested loop starts, as the shop needs the screen behind it. When the loop
  // returns, the map's own loop goes on without a new prepare(), so the view stays where it was.
  researchScreen->ekran = this;
  researchScreen->mainloop();
}

void TMapScreen::goExit() {
  wynik = 1;
  dFade = 1;
  if (globalSnd) globalSnd->stopAmbient();
}

// These globals hold references, so each object can outlive its use until its global is cleared
// here.
void ResetMapScreen() {
  mapScreen = nullptr;
  mapPointImage = nullptr;
  wizardImage = nullptr;
}
