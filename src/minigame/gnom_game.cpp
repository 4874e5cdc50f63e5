// The gnome mini-game.
#include "minigame/gnom_game.h"

#include <algorithm>

#include "app/delta_time.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/main_routine.h"
#include "app/mouse.h"
#include "app/options.h"
#include "app/popup.h"
#include "datafiles/content_paths.h"
#include "datafiles/data_file.h"
#include "datafiles/text_table.h"
#include "effects/captions.h"
#include "effects/particles.h"
#include "effects/res_panel.h"
#include "gui/gui.h"
#include "gui/records.h"
#include "match3/chip.h"
#include "minigame/gnom_summary.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/mathx.h"
#include "platform/picture_prefetch.h"
#include "platform/random.h"
#include "platform/strings.h"
#include "profiles/profile.h"
#include "profiles/tutorial_tip.h"

// Builds a panning landscape with places for gnomes and runs the play on it, from the opening
// captions to the result screen. Each frame moves the view toward the pointer, turns a click into
// a stick, steps the gnomes and then the sticks; a stick that has shrunk to nothing looks for a
// gnome under it and hits at most one. Sticks, spots and the panel link reach the game through the
// global gnomGame, which therefore has to be set before play. setup must have run, and SetLevel
// should have been given a fresh level, before mainloop is called.
Ref<TGnomGame> gnomGame;
Ref<TImage> stickImage;
std::array<Ref<TImage>, 4> gnomeImages;

namespace {

constexpr int kKeyW = 87;
constexpr int kEscapePenalty = 20;
// Leftward travel in pixels of each layer over a full pan, back layer first. Nearer layers travel
// further, which gives the depth.
constexpr float kLayerSpans[kGnomLayerCount] = {-500, -600, -700, -800, -900, -1024};

// A stick shrinking by a twentieth a frame lands in its twentieth frame; within a
// ten-thousandth of nothing counts as gone, so float steps do not add a frame.
constexpr float kStickGone = 1e-4f;

int Now() { return GetMillisecondClock(); }

void PlaySound(const std::string& id) {
  if (globalSnd) globalSnd->playMySound(id);
}

Ref<TImage> GnomeImage(int side) {
  return side >= 0 && side < static_cast<int>(gnomeImages.size()) ? gnomeImages[static_cast<size_t>(side)] : nullptr;
}

// The panels and flyers reach the mini-game through this.
class GnomGameLink : public TGnomGameLink {
 public:
  Ref<TResPanel> GetRes(int n) override {
    if (!gnomGame || n < 0 || n >= 4) return nullptr;
    return gnomGame->res[static_cast<size_t>(n)];
  }
  int* GetLevelRes(int n) override {
    if (!gnomGame || !gnomGame->level || n < 0 || n >= 4) return nullptr;
    return &gnomGame->level->res[static_cast<size_t>(n)];
  }
};

}  // namespace

// At per 0.5 layer 0 shifts by -250 and layer 5 by -512. Drawing and hit tests both use this
// shift, so a gnome is hit where it is seen.
float LayerShift(int layer, float per) {
  if (layer < 0 || layer >= kGnomLayerCount) return 0;
  return per * kLayerSpans[layer];
}

Ref<TGnomLevel> LoadGnomeLevel(const std::string& path) {
  Ref<TVKTFile> file = LoadDataFile(path);
  auto level = NewInstance<TGnomLevel>();
  level->minInterwal = TruncateToInt(file->getFloat("level::interwal", 0));
  level->maxInterwal = TruncateToInt(file->getFloat("level::interwal", 1));
  // Both start at the same number; gnomes then counts down as the play releases them, while
  // allGnomes keeps the total.
  level->gnomes = level->allGnomes = TruncateToInt(file->getFloat("level::gnomes", 0));
  return level;
}

void LoadGnomeImages() {
  for (int i = 0; i < 4; ++i)
    gnomeImages[static_cast<size_t>(i)] =
        LoadImageFile(dataRoot + "gfx/gnomeGame/gnom-" + IntToString(i + 1) + ".png", IMAGE_DEFAULT);
}

void ResetGnomGameGlobals() {
  gnomGame = nullptr;
  stickImage = nullptr;
  gnomeImages = {};
}

// ---------------------------------------------------------------- layer objects

void TPP::draw(float dx) { DrawImageAt(img, baseX + dx, baseY); }

void TPSpot::draw(float dx) {
  SetDrawScale(scale, scale);
  // Stored even when nothing is drawn: Hit has no pan position at hand and takes the gnome's
  // screen x from here.
  lastDrawX = baseX + dx;
  if (state == 1 || state == 2) {
    DrawImageAt(GnomeImage(side), lastDrawX, baseY);
  } else if (state == 3 && blinks % 2 == 0 && blinks <= 6) {
    DrawImageAt(gnomeImages[3], lastDrawX, baseY);
  }
  SetDrawScale(1, 1);
}

void TPSpot::_updateShow() {
  state = 2;
  // A draw of 1 keeps the gnome up for 3500 ms, a draw of 4 for 5000 ms. State 1 lasts a single
  // update and exists to set this deadline.
  time = Now() + 3000 + 500 * RandomInt(1, 4);
}

void TPSpot::_updateWait() {
  if (Now() <= time) return;
  // State 4 is neither drawn, clickable nor free, so the place opens for another gnome one update
  // later.
  state = 4;
  PlaySound("bzz");
}

void TPSpot::_updateDead() {
  if (Now() <= time) return;
  time = Now() + 100;
  // draw shows the hit picture on even counts, so it appears at 0, 2, 4 and 6 and is gone between
  // them. The seventh step, about 700 ms after the hit, frees the place.
  if (++blinks >= 7) state = 0;
}

void TPSpot::_updateHide() { state = 0; }

void TPSpot::update() {
  switch (state) {
    case 0: _updateNone(); break;
    case 1: _updateShow(); break;
    case 2: _updateWait(); break;
    case 3: _updateDead(); break;
    case 4: _updateHide(); break;
    default: break;
  }
}

// Expects a gnome in state 1 or 2, as destroy checks. Moving to state 3 makes it unclickable at
// once, so a second stick can't score the same gnome. The flyer starts at the middle of the scaled
// picture: drawn at x 88, 100 wide and at scale 0.5, that is 88 + 25 = 113.
void TPSpot::Hit() {
  time = Now() + 100;
  blinks = 0;
  state = 3;
  if (gnomGame && gnomGame->level) ++gnomGame->level->gnomesHit;
  PlaySound("hit");
  const Ref<TImage> img = GnomeImage(side);
  const float w = static_cast<float>(GetImageWidth(img)), h = static_cast<float>(GetImageHeight(img));
  // A chip table without the kind (or a kind without a resource) sends nothing.
  CreateGnomeResourceFlyer(FindChipPrototype(RandomInt(1, 4)), TruncateToInt(lastDrawX + w * scale / 2),
                           TruncateToInt(baseY + h * scale / 2));
}

// The caller passes a free place; showing one that is in use would cut its current state short.
void TPSpot::show() {
  if (gnomGame && gnomGame->level) ++gnomGame->level->showedGnomes;
  state = 1;
  PlaySound("show-up");
}

// Tests a screen point against the scaled picture rectangle, edges included. dx must be the shift
// of this spot's own layer.
int TPSpot::isOver2(float dx, float x, float y) {
  const Ref<TImage> img = GnomeImage(side);
  const float w = static_cast<float>(GetImageWidth(img)), h = static_cast<float>(GetImageHeight(img));
  const float left = baseX + dx;
  return left <= x && x <= left + w * scale && baseY <= y && y <= baseY + h * scale ? 1 : 0;
}

int TPSpot::isOver(float dx) {
  if (!mouse) return 0;
  const Ref<TImage> img = GnomeImage(side);
  return mouse->inRect(baseX + dx, baseY, GetImageWidth(img) * scale, GetImageHeight(img) * scale);
}

int TPSpot::isFree() { return state == 0 ? 1 : 0; }
int TPSpot::isClickable() { return state == 1 || state == 2 ? 1 : 0; }

float TParalaxLayer::CountAdXByPer(float per) { return LayerShift(nr, per); }

void TParalaxLayer::draw(float per) {
  const float dx = CountAdXByPer(per);
  for (const Ref<TPO>& o : *images) {
    // Pictures draw at whatever scale is current, so it is put back to 1 before each object.
    SetDrawScale(1, 1);
    o->draw(dx);
  }
}

void TParalaxLayer::AddImage(const std::string& path, float x, float y) {
  auto p = NewInstance<TPP>();
  p->layer = nr;
  p->baseX = x;
  p->baseY = y;
  p->img = LoadImageFile(dataRoot + path, IMAGE_DEFAULT);
  // A picture that fails to load is reported and still joins the list, so the set-up goes on and
  // the drawing order of the rest stays as planned.
  if (!p->img) {
    const std::string full = dataRoot + path;
    ShowNotification("No such file: " + full + " - FILETYPE: " + IntToString(GetPathKind(full)));
  }
  images->AddLast(p);
}

// The same object ends up in two lists: the layer's, which draws it, and the game's spots, which
// steps it and tests it for hits.
Ref<TPSpot> TParalaxLayer::AddSpot(float x, float y, int side, float scale) {
  auto s = NewInstance<TPSpot>();
  s->layer = nr;
  s->baseX = x;
  s->baseY = y;
  s->side = side;
  s->scale = scale;
  images->AddLast(s);
  return s;
}

// ---------------------------------------------------------------- sticks

Ref<TLaska> TLaska::AddLaska(float x, float y) {
  if (!gnomGame) return nullptr;
  auto l = NewInstance<TLaska>();
  l->x = x;
  l->y = y;
  // The stick remembers its own place in the list so that destroy can take it out. The reference
  // is weak, so the stick does not keep that link alive.
  l->link = gnomGame->laski->AddLast(l);
  PlaySound("throw");
  return l;
}

void TLaska::draw(float dx) {
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawRotation(rot);
  SetDrawScale(s, s);
  DrawImageAt(stickImage, x + dx, y);
  SetDrawRotation(0);
  SetDrawScale(1, 1);
}

void TLaska::update(float dx) {
  // At a frameDelta of 1 the stick turns by 15 a frame and is gone after twenty frames, having
  // turned by 300 in all.
  rot += 15 * frameDelta;
  s -= 0.05f * frameDelta;
  if (s < kStickGone) {
    s = 0;
    destroy(dx);
  }
}

void TLaska::destroy(float dx) {
  // The stick leaves the list before the search, so it is gone whether or not it hits; the check
  // keeps a second call from removing it twice.
  if (Ref<TLink<TLaska>> own = link.lock(); own && !own->IsRemoved()) own->Remove();
  if (!gnomGame) return;
  // The landing point goes back to screen coordinates with the present pan. Each spot is then
  // tested with its own layer's shift, since near gnomes slide further than the stick when the
  // view moves during the flight.
  const float lx = static_cast<float>(TruncateToInt(x + dx)), ly = static_cast<float>(TruncateToInt(y));
  for (const Ref<TPSpot>& spot : *gnomGame->spots) {
    if (!spot->isClickable()) continue;
    if (!spot->isOver2(LayerShift(spot->layer, gnomGame->movePer), lx, ly)) continue;
    spot->Hit();
    // One stick hits one gnome: where two overlap, the one set up earlier takes it.
    break;
  }
}

// ---------------------------------------------------------------- the screen

TGnomGame::TGnomGame() : spots(NewList<TPSpot>()), laski(NewList<TLaska>()) {}

void TGnomGame::setup() {
  txtAreYouSureYouWantToEscape = GetLine(LoadTxtFile(dataRoot + "txt/#LANG#/gnome.txt"), 6);
  _setupLayers();
  _setupGUI();
  _setupRes();
}

void TGnomGame::_setupLayers() {
  // The six layers are the largest pictures of the start-up: decoded side by side.
  std::vector<std::string> ahead;
  for (int i = 0; i < kGnomLayerCount; ++i)
    ahead.push_back(dataRoot + "gfx/gnomeGame/layer-" + IntToString(i) + ".png");
  // Has to come before the loop below, which loads these same pictures one by one.
  PrefetchPictures(ahead);
  // A new list, so that a repeated set-up does not double the places.
  spots = NewList<TPSpot>();
  auto spot = [&](int layer, float x, float y, int side, float scale) {
    spots->AddLast(layers[static_cast<size_t>(layer)]->AddSpot(x, y, side, scale));
  };
  for (int i = 0; i < kGnomLayerCount; ++i) {
    auto layer = NewInstance<TParalaxLayer>();
    // AddImage and AddSpot copy nr into what they add, so it is set first. The layer also has to
    // be in layers by now, because the steps below reach it by index.
    layer->nr = i;
    layers[static_cast<size_t>(i)] = layer;
    // What a step adds before its layer's own picture lies behind it.
    if (i == 3) {
      spot(2, 836, 280, 2, 0.25f);
      spot(2, 260, 280, 2, 0.21f);
      layers[2]->AddImage("gfx/gnomeGame/layer-2-a.png", 579, 186);
      layers[2]->AddImage("gfx/gnomeGame/layer-2-b.png", 214, 228);
    } else if (i == 4) {
      // List order is depth. This gnome joins layer 4 before that layer's picture and so rises
      // from behind it; the one added to layer 3 below comes after layer 3's picture but before
      // layer-3-a, and stands between the two.
      spot(4, 980, 350, 1, 0.55f);
      spot(4, 1370, 350, 2, 0.55f);
      spot(4, 760, 350, 2, 0.5f);
      spot(4, 540, 300, 0, 0.5f);
      spot(3, 1450, 256, 1, 0.3f);
      layers[3]->AddImage("gfx/gnomeGame/layer-3-a.png", 1513, 165);
    } else if (i == 5) {
      spot(5, 50, 300, 2, 1);
      spot(5, 1600, 400, 0, 1);
      spot(5, 600, 400, 0, 1);
      spot(4, 1700, 340, 1, 0.5f);
      layers[4]->AddImage("gfx/gnomeGame/layer-4-b.png", 1700, 0);
      spot(4, 300, 300, 1, 0.5f);
      layers[4]->AddImage("gfx/gnomeGame/layer-4-a.png", 151, 0);
    }
    layer->AddImage("gfx/gnomeGame/layer-" + IntToString(i) + ".png", 0, 0);
  }
}

void TGnomGame::_setupGUI() {
  gui = LoadGui(dataRoot + "gfx/gui/gnomeGame/#LANG#/gnomeGame.gui");
  stickImage = LoadImageFile(dataRoot + "gfx/gnomeGame/laska.png", IMAGE_DEFAULT);
  // With the pivot in the middle the stick spins about its centre, and the point tested on landing
  // is that centre.
  if (stickImage) CentreImagePivot(stickImage);
}

void TGnomGame::_setupRes() {
  for (int i = 0; i < 4; ++i) {
    Ref<TResPanel> panel = TResPanel::CreateNew(30 + 100 * i, i, 0);
    panel->showingGnomeGameRes = 1;
    res[static_cast<size_t>(i)] = panel;
  }
}

// The level is shared, not copied, and play counts it down, so another round needs a newly loaded
// one.
void TGnomGame::SetLevel(const Ref<TGnomLevel>& newLevel) { level = newLevel; }

// The order is the depth: sticks fly over the landscape, buttons and panels, captions and the tip
// lie above them, and the curtain covers everything.
void TGnomGame::draw() {
  _drawGame();
  _drawGui();
  _drawResources();
  UpdateResourceFlyers();
  _drawLaski();
  UpdateDrawParticles();
  DrawCaptions();
  DrawTutorial(this);
  _drawFade();
}

void TGnomGame::_drawGame() {
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawRotation(0);
  for (const Ref<TParalaxLayer>& layer : layers)
    if (layer) layer->draw(movePer);
  SetDrawScale(1, 1);
}

void TGnomGame::_drawResources() {
  for (const Ref<TResPanel>& panel : res)
    if (panel) panel->draw(1);
}

void TGnomGame::_drawLaski() {
  const float dx = LayerShift(0, movePer);
  // The extra reference keeps this list alive for the whole walk, even if laski is given a new one
  // meanwhile.
  Ref<TList<TLaska>> list = laski;
  for (const Ref<TLaska>& l : *list) l->draw(dx);
}

// The buttons are stepped before the state, because a throw depends on whether the pointer is over
// one. Sticks come last, so a new stick takes its first step in the frame it is thrown, and those
// in the air still land after the win.
void TGnomGame::update() {
  FrameHousekeeping(this);
  _updateFade();
  UpdateTutorial(this);
  _updateGui();
  _updateState();
  UpdateCaptions();
  _updateRes();
  _updateLaski();
}

void TGnomGame::_updateRes() {
  for (const Ref<TResPanel>& panel : res)
    if (panel) panel->update();
}

void TGnomGame::_updateLaski() {
  const float dx = LayerShift(0, movePer);
  Ref<TList<TLaska>> list = laski;
  // A stick that lands removes itself during this walk, so the list has to allow removal of the
  // current element.
  for (const Ref<TLaska>& l : *list) l->update(dx);
}

void TGnomGame::_updateMove() {
  if (!mouse) return;
  // A cleared mouse reads -1000: the view stays where the pointer last was.
  if (mouse->x == -1000) mouse->x = lastMX;
  const float x = mouse->x;
  // The outer 128 pixels on either side ask for a full pan; between them the target is linear, so
  // x 512 gives (512 - 128) / 768 = 0.5.
  if (x <= 128) dMovePer = 0;
  else if (x >= 896) dMovePer = 1;
  else dMovePer = (x - 128) / 768;
  const float step = 0.05f * frameDelta;
  // The view closes on its target by at most 0.05 a frame, twenty frames for a full pan. The min
  // and max stop it exactly there, so it does not swing around the target.
  if (movePer < dMovePer) movePer = std::min(dMovePer, movePer + step);
  else if (movePer > dMovePer) movePer = std::max(dMovePer, movePer - step);
  lastMX = x;
}

void TGnomGame::_updateShowedSpots() {
  // A click meant for a button throws no stick and does not count as a shot.
  if (gui && (gui->over || gui->click)) return;
  if (!mouse || !mouse->leftPressed) return;
  if (level) ++level->shots;
  // The screen x becomes a layer 0 x: a click at 400 with pan 0.5 gives 400 + 250 = 650. The pan
  // was moved just before and is the one draw will use, so the stick appears under the pointer.
  TLaska::AddLaska(mouse->x - LayerShift(0, movePer), mouse->y);
}

void TGnomGame::_updateSpots() {
  for (const Ref<TPSpot>& spot : *spots) spot->update();
}

static bool TipShown() { return currentTip != nullptr; }

void TGnomGame::_updateState_Normal() {
  _updateMove();
  _updateShowedSpots();
  _updateSpots();
  // With a tip up the view, sticks and gnomes go on, but no new gnome comes out and the win waits.
  if (TipShown()) return;
  if (Now() <= showTime) return;
  // Reached once the wait after the last gnome is over, or at the first deadline for a level
  // without gnomes.
  if (!level || level->gnomes <= 0) {
    Win();
    return;
  }
  showTime = Now() + RandomInt(level->minInterwal, level->maxInterwal);
  ShowNew();
  if (--level->gnomes == 0) showTime = Now() + 3000;  // the last gnome's time before the win
}

void TGnomGame::_updateState_Begin() {
  CheckTutorialTips(this);
  // The check above may have just put up a tip; play then waits until it closes.
  if (TipShown()) return;
  if (Now() > startTime) state = 1;
}

void TGnomGame::_updateState_End() {
  if (Now() <= startTime) return;
  if (gnomSummary) {
    TGnomTally tally;
    if (level) {
      tally.gnomesHit = level->gnomesHit;
      tally.showedGnomes = level->showedGnomes;
    }
    for (size_t i = 0; i < res.size(); ++i)
      if (res[i]) tally.res[i] = res[i]->dv;
    // The result screen runs its own loop to the end here, on a copy of the tallies.
    gnomSummary->mainloop(tally);
  }
  // Setting both at once closes the curtain without a slide, so mainloop ends in this same frame.
  fade = dFade = 1;
}

void TGnomGame::_updateState() {
  switch (state) {
    case 0: _updateState_Begin(); break;
    case 1: _updateState_Normal(); break;
    case 2: _updateState_End(); break;
    default: break;
  }
}

void TGnomGame::ShowNew() {
  Ref<TList<TPSpot>> free = GetFreeSpotsList();
  // With every place taken nothing appears, though the caller still counts the gnome as released,
  // so the level can end.
  if (free->IsEmpty()) return;
  free->ValueAtIndex(RandomInt(0, free->Count() - 1))->show();
}

Ref<TList<TPSpot>> TGnomGame::GetFreeSpotsList() {
  auto free = NewList<TPSpot>();
  for (const Ref<TPSpot>& spot : *spots)
    if (spot->isFree()) free->AddLast(spot);
  return free;
}

void TGnomGame::Win() {
  // The play is over: a tip still up (the developer's win comes at any time) goes with
  // it, still pending, rather than stand over the result screen and the map.
  if (TipShown()) ClearTutorialTip();
  state = 2;
  ShowLevelCompletedCaption(0);
  // startTime served as the start of play and is now the end of the two seconds left for the
  // caption.
  startTime = Now() + 2000;
  PlaySound("fanfar");
}

void TGnomGame::pause() { ptime = Now(); }

// Moves the next gnome's deadline by the length of the break: five seconds at the question delay
// it by five seconds.
void TGnomGame::unpause() { showTime += Now() - ptime; }

void TGnomGame::_prepareSelf() {
  // Starts with the curtain closed and opening.
  fade = 1;
  dFade = 0;
  flyerList = NewList<TFlyer>();
  state = 0;
  showTime = Now() + 4000;
  draw();
  laski = NewList<TLaska>();
  if (globalSnd) globalSnd->playLevelMusic();
  // Set before SaveAll so that the save carries it.
  if (currentProfile) currentProfile->actScreen = 8;
  SaveAll();
}

void TGnomGame::_prepareBegin() {
  // From the second mini-game on the captions count in; on the first the tutorial's tip
  // does it when it closes.
  if (currentProfile && currentProfile->actGnomeLevel > 1) {
    ShowGetReadyCaption(500);
    ShowGoCaption(1500);
    // Play starts 1500 ms after the second caption is due, and the first gnome is due a second
    // later still.
    startTime = Now() + 3000;
  }
  for (int i = 0; i < 4; ++i)
    if (res[static_cast<size_t>(i)]) res[static_cast<size_t>(i)]->Show(500 + 100 * i);
  _prepareDelta();
}

void TGnomGame::prepare() {
  SaveAll();
  _prepareSelf();
  _prepareBegin();
}

int TGnomGame::mainloop() {
  prepare();
  // The result for a win and for running away alike; goMenu is what changes it.
  wynik = 102;
  for (;;) {
    ClearBackBuffer();
    update();
    draw();
    PresentFrame(this);
    if (cheatsFlag && TakeKeyHits(kKeyW) > 0) Win();
    // The buttons answer during play alone, not in the opening or after the win.
    if (state == 1 && gui) {
      if (gui->clickedItem("menu")) goMenu();
      else if (gui->clickedItem("escape")) goEscape();
    }
    if (fade == 1 && dFade == 1) break;
  }
  // Captions and particles are held outside this screen, so leftovers are cleared before the next
  // one runs.
  ClearCaptions();
  ClearParticles();
  if (globalSnd) globalSnd->hideMusic();
  return wynik;
}

void TGnomGame::goMenu() {
  if (options && options->mainloop(this) == 1) {
    dFade = 1;
    wynik = 1;
  }
}

void TGnomGame::goEscape() {
  // Taken before the question opens, so the time spent answering is not lost from the wait for the
  // next gnome.
  pause();
  if (AskPopUp(this, txtAreYouSureYouWantToEscape) == 1) {
    dFade = 1;
    // Running away costs the kingdom a little of everything.
    if (currentProfile)
      for (int& r : currentProfile->res) r = std::max(0, r - kEscapePenalty);
  }
  unpause();
}

Ref<TGnomGameLink> NewGnomGameLink() { return NewInstance<GnomGameLink>(); }
