// The game screen: its set-up, the level's opening, the frame loop, the states and the
// ways out of a level.
#include "match3/main_game.h"

#include "app/delta_time.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/main_routine.h"
#include "app/mouse.h"
#include "app/options.h"
#include "datafiles/content_paths.h"
#include "datafiles/text_table.h"
#include "effects/captions.h"
#include "effects/debris.h"
#include "effects/fantoms.h"
#include "effects/particles.h"
#include "effects/res_panel.h"
#include "gui/font_cache.h"
#include "gui/gui.h"
#include "gui/records.h"
#include "match3/chip.h"
#include "match3/hint.h"
#include "match3/level.h"
#include "match3/main_game_joins.h"
#include "match3/pair.h"
#include "match3/power_up.h"
#include "match3/tile.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "profiles/profile.h"

// Plays one level from its opening to the chosen way out. SetData() hands the level over, then
// mainLoop() prepares the screen and repeats RunFrame() until an exit is taken, returning the exit
// code kept in wynik. Within a frame, update() dispatches on state: the opening waits for the
// flying cells, the normal state runs the board and tests for a win, and the win state waits for
// the cells to leave before it opens the summary. The summary, the lost screen, the power-ups and
// several effects are reached through the hooks in mainGameJoins.
Ref<TMainGame> mainGame;
TMainGameJoins mainGameJoins;

namespace {

void PlaySound(const std::string& id) {
  if (globalSnd) globalSnd->playMySound(id);
}

int Now() { return GetMillisecondClock(); }

// Moves value towards target by step and clamps on arrival, so callers may compare the two with
// ==. For example 0.98 with target 1 and step 0.05 gives exactly 1, not 1.03.
void EaseTo(float& value, float target, float step) {
  if (value < target) {
    value += step;
    if (value > target) value = target;
  } else if (value > target) {
    value -= step;
    if (value < target) value = target;
  }
}

// Without a profile the game counts as relaxed, so no clock runs.
bool Timed() { return currentProfile && currentProfile->timed != 0; }

}  // namespace

Ref<TTileCon> CreateTileCon(const Ref<TTile>& a, const Ref<TTile>& b) {
  auto con = NewInstance<TTileCon>();
  con->tile1 = a;
  con->tile2 = b;
  return con;
}

TMainGame::TMainGame() = default;

// ---- set-up ----

void TMainGame::setup() {
  Ref<TTxtFile> texts = LoadTxtFile(dataRoot + "txt/#LANG#/mainGame.txt");
  txtTime = GetLine(texts, 2);
  txtLevel = GetLine(texts, 3);
  const std::string font = dataRoot + "gfx/fonts/font1.ttf";
  font1 = GetFont(font, 36);
  font2 = GetFont(font, 24);
  timeFont = GetFont(font, 36);
  levelFont = GetFont(font, 30);
  LoadDrawingPictures();
  gui = LoadGui(dataRoot + "gfx/gui/mainGame/" + langCode + "/mainGame.gui");
  _setupRes();
  _setupPowerUpsDims();
  _setupPowerUps();
  _setupBackgroundsUrls();
  _setupViolDims();
  _setupRiverDims();
}

// The panels' pictures and fonts are read by the effects in the same loading row.
int TMainGame::_setupRes() {
  for (int i = 0; i < 4; ++i) res[static_cast<size_t>(i)] = TResPanel::CreateNew(30 + 100 * i, i, 0);
  return 0;
}

Ref<TResPanel> TMainGame::GetRes(int n) {
  if (n < 0 || n > 3) return nullptr;
  return res[static_cast<size_t>(n)];
}

int TMainGame::_setupPowerUpsDims() {
  // The slots' top-left corners, 100 apart: x is 17 for slot 0 and 917 for slot 9. GetPowerUpDim()
  // derives its points from these.
  for (int i = 0; i < 10; ++i) pwrDim[static_cast<size_t>(i)] = NewDim(17.0f + 100 * i, 668);
  return 0;
}

int TMainGame::_setupPowerUps() {
  if (!powerUpBack) powerUpBack = LoadImageFile(dataRoot + "gfx/gui/mainGame/power-up-back.png");
  LoadPowerUpImages();
  return 0;
}

int TMainGame::_setupBackgroundsUrls() {
  for (int i = 0; i < 10; ++i)
    backUrls[static_cast<size_t>(i)] = dataRoot + "gfx/backgrounds/background-" + std::to_string(i + 1) + ".jpg";
  return 0;
}

int TMainGame::_setupViolDims() { return 0; }

int TMainGame::_setupRiverDims() {
  static const int points[11][2] = {{478, 168}, {477, 213}, {478, 253}, {456, 276}, {454, 309}, {453, 338},
                                    {453, 380}, {452, 426}, {452, 483}, {449, 529}, {451, 595}};
  for (int i = 0; i < 11; ++i)
    waterDims[static_cast<size_t>(i)] = NewDim(static_cast<float>(points[i][0]), static_cast<float>(points[i][1]));
  return 0;
}

// ---- a level ----

int TMainGame::SetData(const Ref<TLevel>& newLevel) {
  level = newLevel;
  if (level)
    for (int i = 0; i < 4; ++i)
      if (const Ref<TResPanel>& panel = res[static_cast<size_t>(i)]) panel->v = panel->dv = level->res[static_cast<size_t>(i)];
  int n = currentProfile ? currentProfile->GetBackgroundNumber() : 0;
  // n indexes the ten entries of backUrls, so a number outside 0..9 falls back to the first
  // picture. setup() must have filled the names before a level is set.
  if (n < 0 || n > 9) n = 0;
  background = LoadImageFile(backUrls[static_cast<size_t>(n)], IMAGE_DEFAULT);
  CountTiles();
  return 0;
}

int TMainGame::CountTiles() {
  tilesCount = 0;
  EachCell([&](const Ref<TTile>& cell) {
    if (cell->id > TILE_PLAIN) ++tilesCount;
  });
  return 0;
}

// Runs at both ends of mainLoop(), so effects still in flight neither carry over into the next
// level nor outlast this one.
int TMainGame::_prepareCleans() {
  ClearFireworks();
  ClearParticles(nullptr);
  CallGameJoin(mainGameJoins.ClearFlyingChips);
  ClearResourceFlyers();
  ClearDebris();
  CallGameJoin(mainGameJoins.ClearSimpleFlyers);
  CallGameJoin(mainGameJoins.ClearBombs);
  ClearCaptions();
  CallGameJoin(mainGameJoins.ClearTutorialTip);
  CallGameJoin(mainGameJoins.ClearLeaves);
  backParticles->Clear();
  return 0;
}

int TMainGame::_prepareSelf() {
  // dFade has to go back to 0: the last exit left both values at 1, which is RunFrame()'s end
  // condition, and the new level would end after its first frame.
  fade = 1;
  dFade = 0;
  alpha = dAlpha = 1;
  frameA = dFrameA = 0;
  state = GAME_NORMAL;
  ClearFlyingChests();
  pairsList = NewList<TM3Pair>();
  picked = nullptr;
  pickedChip_.reset();
  holded = 0;
  over = nullptr;
  worm = nullptr;
  return 0;
}

// Must follow _prepareSelf(), which sets GAME_NORMAL; in the other order the board would be
// playable while its cells are still flying in.
int TMainGame::_prepareBegin() {
  state = GAME_BEGIN;
  fantomList = NewList<TFantom>();
  EachCell([&](const Ref<TTile>& cell) { CreateFantomIn(cell, RandomInt(0, 1000) + 500); });
  for (int i = 0; i < 4; ++i)
    if (const Ref<TResPanel>& panel = res[static_cast<size_t>(i)]) panel->Show(500 + 100 * i);
  ShowGetReadyCaption(500);
  ShowGoCaption(1500);
  return 0;
}

// No slot of the last level stays under the mouse.
int TMainGame::_preparePowerUps() {
  overPowerUp = -1;
  return 0;
}

int TMainGame::_prepareRes() {
  if (level)
    for (int i = 0; i < 4; ++i)
      if (const Ref<TResPanel>& panel = res[static_cast<size_t>(i)]) panel->dv = level->res[static_cast<size_t>(i)];
  return 0;
}

int TMainGame::prepare() {
  _prepareCleans();
  _prepareSelf();
  _prepareBegin();
  _preparePowerUps();
  _prepareRes();
  PlaySound("level-start");
  if (globalSnd) globalSnd->playLevelMusic();
  _prepareDelta();
  lightUpStartTime = Now() + 10000;
  // No hint of the last board; the first one after the idle time.
  HideHint();
  ResetHint();
  if (currentProfile) currentProfile->actScreen = 2;
  SaveAll();
  return 0;
}

// ---- the frame loop ----

bool TMainGame::RunFrame() {
  ClearBackBuffer();
  update();
  draw();
  PresentFrame(this, 0);
  if (mouse && mouse->leftPressed && hint) hint->da = 0;
  // The pause reads its click and Escape only while the player plays; an Escape pressed
  // in another state waits for the first Normal frame.
  if (state == GAME_NORMAL && ((gui && gui->clickedItem("MENU")) || TakeKeyHits(KEY_ESCAPE) > 0)) goMenu();
  if (cheatsFlag != 0) DeveloperKeys();
  // Tested last, so an exit taken anywhere in this frame, from the pause menu or a developer key
  // as well, ends the loop without another frame.
  return fade == 1 && dFade == 1;
}

// Needs SetData() first, since without a level the state does not get past GAME_BEGIN. Returns 1
// for the main menu, 4 for the land screen, 102 for the next level and 105 for a restart.
int TMainGame::mainLoop() {
  prepare();
  while (!RunFrame()) {
  }
  _prepareCleans();
  return wynik;
}

void TMainGame::DeveloperKeys() {
  if (TakeKeyHits(81) > 0) frameA = 0;
  for (int k = 0; k < 10; ++k) {
    // Key codes 49 to 57 unlock slots 0 to 8 and 48 unlocks slot 9, the order of the digit row,
    // where 0 comes after 9.
    const int key = k == 9 ? 48 : 49 + k;
    if (TakeKeyHits(key) > 0 && currentProfile) {
      if (Ref<TPowerUp> slot = currentProfile->powerUp[static_cast<size_t>(k)]) slot->UnlockMe();
    }
  }
  if (TakeKeyHits(87) > 0) Win();
  if (TakeKeyHits(76) > 0) Lose();
  if (TakeKeyHits(83) > 0) Shuffle(1);
  if (TakeKeyHits(32) > 0) ShowLevelCompletedCaption(10);
}

void TMainGame::update() {
  // A nested end screen may hand over a new level: the old one lives to the frame's end.
  Ref<TLevel> keep = level;
  // Cleared before the state step, because Lose() may also have set it from a developer key after
  // the last update.
  stepEnded_ = false;
  FrameHousekeeping(this);
  _updateWorm();
  CallGameJoin(mainGameJoins.UpdateTutorial, static_cast<TEkran*>(this));
  _updateFade();
  _updateAlpha();
  _updateState();
  UpdateFantoms();
  _updateFrameAlpha();
  CallGameJoin(mainGameJoins.UpdateFlyingChips);
  _updateGui();
  UpdateFireworks();
  _updateCaptions();
  _updateRes();
}

int TMainGame::_updateWorm() {
  CallGameJoin(mainGameJoins.UpdateWorm);
  return 0;
}

int TMainGame::_updateFrameAlpha() {
  EaseTo(frameA, dFrameA, 0.05f * frameDelta);
  return 0;
}

int TMainGame::_updateCaptions() {
  UpdateCaptions();
  return 0;
}

int TMainGame::_updateRes() {
  for (const Ref<TResPanel>& panel : res)
    if (panel) panel->update();
  return 0;
}

int TMainGame::_updateState() {
  if (mainGameJoins.isPowerUpActive && mainGameJoins.isPowerUpActive() != 0 && mouse && mouse->rightPressed)
    CallGameJoin(mainGameJoins.DropActPowerUp);
  if (state != GAME_NORMAL && level) level->lightUpTime = 0;
  _updateLightUp();
  switch (state) {
    case GAME_NORMAL: _update_STATE_Normal(1); break;
    case GAME_BEGIN: _update_STATE_Begin(); break;
    case GAME_WIN: _update_STATE_Win(); break;
    case GAME_SHUFFLE: _update_STATE_Shuffle(); break;
    case GAME_SHUFFLE2: _update_STATE_Shuffle2(); break;
    default: CallGameJoin(mainGameJoins.UpdatePowerUpState, state); break;
  }
  // Read again after the step, so the tip is also hidden in the very frame in which a step leaves
  // the normal state.
  if (state != GAME_NORMAL) CallGameJoin(mainGameJoins.HideTutorialTip);
  return 0;
}

int TMainGame::_update_STATE_Normal(int withClock) {
  // The flags are rebuilt in every normal step, or last frame's values would decide this frame's
  // win. A win needs all three at 1, and tilesFree starts at 0, so a call below has to raise it
  // first.
  tilesFree = 0;
  scrollsFree = 1;
  nothingHappens = 1;
  _updateHint();
  _updateTilesOver(1);
  _updateChipsFall();
  _updateChipsCreation();
  _updatePicked();
  _updatePairs();
  _updateBlask();
  _updateBlink();
  CallGameJoin(mainGameJoins.CheckTutorialTips, static_cast<TEkran*>(this));
  // With withClock 0 the board plays on while the level's time stands still.
  if (withClock != 0) _updateTime();
  // The level was lost inside the clock: nothing of this step touches what follows.
  if (stepEnded_) return 0;
  CallGameJoin(mainGameJoins.UpdatePowerUps);
  // Read after the power-up hook, so that its work counts too. While nothingHappens is 0 the win
  // waits, even with the other two flags at 1, and the hint's idle time starts over.
  const bool won = tilesFree == 1 && scrollsFree == 1 && nothingHappens == 1;
  if (nothingHappens == 0) {
    HideHint();
    ResetHint();
  } else if (!won) {
    // A won board is not dealt again under the win.
    CHECK_MOVES();
  }
  if (won) Win();
  return 0;
}

// A board step without picking, hints, the move check or the win test, so a level cannot be won
// from here. The clock still runs, and a loss stops the step before the power-ups.
int TMainGame::_update_STANDARD() {
  _updateTilesOver(1);
  _updateChipsFall();
  _updateChipsCreation();
  _updatePairs();
  _updateBlask();
  _updateTime();
  if (stepEnded_) return 0;
  CallGameJoin(mainGameJoins.UpdatePowerUps);
  return 0;
}

int TMainGame::_updateBlink() {
  EaseTo(blinkA, dBlinkA, 0.05f * frameDelta);
  // The target flips on arrival, so blinkA swings between 0 and 1 for as long as this is called.
  // Both start at 0, so the first call already turns it upwards.
  if (blinkA == dBlinkA) dBlinkA = dBlinkA == 0 ? 1.0f : 0.0f;
  return 0;
}

int TMainGame::_updateTime() {
  if (!Timed() || !level) return 0;
  if (Now() > level->secondTime) {
    // The next tick is counted from now, not from the missed deadline, so a long gap costs one
    // second: after 30 seconds in the pause menu the level's time drops by 1, not by 30.
    level->secondTime = Now() + 1000;
    level->time -= 1;
    // At 0 or below: a level file's negative time still ends in a loss.
    if (level->time <= 0) Lose();
  }
  return 0;
}

int TMainGame::_update_STATE_Begin() {
  if (FantomsFinished() == 0 || !level) return 0;
  state = GAME_NORMAL;
  // The deadlines are set when play starts rather than in prepare(), so the opening takes nothing
  // from the level's time.
  level->blaskTime = Now() + 500;
  level->secondTime = Now() + 1000;
  dFrameA = 1;
  return 0;
}

// Only starts the ending: the cells are sent off here, and _update_STATE_Win() opens the summary
// once they have gone.
int TMainGame::Win() {
  state = GAME_WIN;
  dFrameA = 0;
  if (level) {
    Ref<TLevel> keep = level;
    for (int r = keep->rows - 1; r >= 0; --r)
      for (int c = 0; c < keep->cols; ++c)
        if (Ref<TTile> cell = keep->TileAt(r, c)) CreateFantomOut(cell, RandomInt(0, 1500) + 1000);
  }
  if (globalSnd) globalSnd->playMyMusic("win");
  ShowLevelCompletedCaption(0);
  return 0;
}

int TMainGame::_update_STATE_Win() {
  if (FantomsFinished() == 0) return 0;
  // The summary runs its own loop inside this call. Both known answers end the level in this same
  // frame; with another answer the state stays GAME_WIN and the hook is called again next frame.
  const std::string answer = mainGameJoins.levelSummary ? mainGameJoins.levelSummary() : "";
  if (answer == "NEXT") {
    fade = dFade = 1;
    wynik = 102;
  } else if (answer == "RESTART") {
    fade = dFade = 1;
    wynik = 105;
  }
  return 0;
}

// Has no state of its own, unlike Win(): the lost screen runs to its answer inside this call.
// stepEnded_ is set whatever the answer is, so the step that called the clock drops the rest of
// its work.
int TMainGame::Lose() {
  stepEnded_ = true;
  const std::string answer = mainGameJoins.loseLevel ? mainGameJoins.loseLevel() : "";
  if (answer == "MAIN-MENU") {
    if (currentProfile) currentProfile->QUEST_LoadActLevel();
    goMainMenu();
  } else if (answer == "RESTART") {
    goRestart();
  }
  return 0;
}

int TMainGame::goMenu() {
  // Blocks until the pause menu is left. Any answer other than 1, 105 or 4, including the 0 used
  // when there is no options object, goes on with the level.
  const int answer = options ? options->mainloop(this) : 0;
  if (answer == 1) goMainMenu();
  else if (answer == 105) goRestart();
  else if (answer == 4) goLandScreen();
  if (level) level->ResetBlask();
  return 0;
}

int TMainGame::goLandScreen() {
  fade = dFade = 1;
  wynik = 4;
  return 0;
}

int TMainGame::goMainMenu() {
  fade = dFade = 1;
  wynik = 1;
  return 0;
}

int TMainGame::goRestart() {
  fade = dFade = 1;
  wynik = 105;
  return 0;
}

// Puts the hint off until five seconds from now; the normal step calls this whenever the board is
// busy, so only idle time counts.
int TMainGame::ResetHint() {
  hintTime = Now() + 5000;
  return 0;
}

// The time left as a share of 22000 ms: 11000 ms before hourGlassTime gives 0.5, and once that
// time has passed the result is 0.
float TMainGame::CountHourglassPer() {
  const int now = Now();
  if (now > hourGlassTime) return 0;
  return static_cast<float>(hourGlassTime - now) / 22000.0f;
}

// Scales a down as b goes from 0 to 1: a 10 and b 0.25 give 7.5, and b 1 gives 0.
float TMainGame::CountVX(float a, float b) { return a * (1 - b); }
float TMainGame::CountVY(float a, float b) { return a * (1 - b); }
int TMainGame::ShowTutorial() { return 0; }

// ---- what the board asks of the game ----

int TMainGame::isCollectingForPowerUps() {
  return mainGameJoins.isCollectingForPowerUps ? mainGameJoins.isCollectingForPowerUps() : -1;
}

Ref<TDim> TMainGame::GetPowerUpDim(int slot) {
  if (slot < 0 || slot > 9 || !pwrDim[static_cast<size_t>(slot)]) return nullptr;
  const Ref<TDim>& corner = pwrDim[static_cast<size_t>(slot)];
  // A new point on each call, so the stored corner stays untouched if the caller changes it. Slot
  // 2, with its corner at (217, 668), gives (257, 708).
  return NewDim(corner->x + 40, corner->y + 40);
}
