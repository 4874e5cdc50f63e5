// The loading screen and the fixed order of the game's one-time set-up.
#include "app/loading_screen.h"

#include "app/delta_time.h"
#include "app/draw_state.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/joins.h"
#include "app/mouse.h"
#include "app/options.h"
#include "app/popup.h"
#include "datafiles/content_paths.h"
#include "datafiles/text_table.h"
#include "gui/font_cache.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/picture_prefetch.h"

std::vector<std::string> TLoadingScreen::PicturePaths() {
  return {dataRoot + "gfx/gui/loading/back.jpg", dataRoot + "gfx/gui/loading/bar1.png",
          dataRoot + "gfx/gui/loading/bar0.png", dataRoot + "gfx/gui/loading/barCover.png",
          dataRoot + "gfx/gui/mainMenu/" + langCode + "/logo.png"};
}

void TLoadingScreen::Setup() {
  pauseText = GetLine(LoadTxtFile(dataRoot + "txt/#LANG#/game.txt"), 1);
  pauseFont = GetFont(dataRoot + "gfx/fonts/font1.ttf", 72);
  const std::vector<std::string> paths = PicturePaths();
  background = LoadImageFile(paths[0], IMAGE_DEFAULT);
  bar0 = LoadImageFile(paths[1], IMAGE_DEFAULT);
  img = LoadImageFile(paths[2], IMAGE_DEFAULT);
  nakladka = LoadImageFile(paths[3], IMAGE_DEFAULT);
  logo = LoadImageFile(paths[4], IMAGE_DEFAULT);
  maxProgress = 40;
  p = 0;
  fSpeed = 0.05f;
}

void TLoadingScreen::draw() {
  ClearBackBuffer();
  draw2(1);
  PresentFrame(this, 0);
  shownAt = GetMillisecondClock();
  ++p;
}

void TLoadingScreen::step() {
  if (GetMillisecondClock() - shownAt >= frameBudget) draw();
  else ++p;
}

void TLoadingScreen::FreeMe() {
  background = nullptr;
  bar0 = nullptr;
  img = nullptr;
  logo = nullptr;
}

void TLoadingScreen::drawProgress(float a) {
  float f = maxProgress > 0 ? static_cast<float>(p) / maxProgress : 1.0f;
  if (f > 1) f = 1;
  SetDrawAlpha(a);
  const float w = GetImageWidth(img) * f;
  const float h = static_cast<float>(GetImageHeight(img));
  DrawImagePart(img, static_cast<float>(512 - GetImageWidth(bar0) / 2), 691, w, h, 0, 0, w, h, 0, 0);
}

void TLoadingScreen::draw2(float a) {
  PlainDrawState(a);
  DrawImageAt(background, 0, 0);
  DrawImageAt(logo, static_cast<float>(512 - GetImageWidth(logo) / 2), 0);
  DrawImageAt(bar0, static_cast<float>(512 - GetImageWidth(bar0) / 2), 691);
  drawProgress(a);
  DrawImageAt(nakladka, static_cast<float>(512 - GetImageWidth(nakladka) / 2), 678);
}

void TLoadingScreen::simpleDraw() {
  ClearBackBuffer();
  draw2(1);
}

namespace {

// The system pointer shows only when the game does not draw its own.
void PointerFollowsCursorSetting() {
  if (mouse && mouse->isCustom == 1) HideSystemPointer();
  else ShowSystemPointer();
}

// The loading picture under the curtain until the curtain reaches its target.
void FadeLoadingPicture(TLoadingScreen& screen, float from, float to) {
  if (globalSnd) globalSnd->stopMusic();
  PointerFollowsCursorSetting();
  screen.fade = from;
  screen.dFade = to;
  while (screen.fade != to) {
    ClearBackBuffer();
    UpdateFrameTime();
    screen._updateFade();
    screen.draw2(1);
    screen._drawFade();
    PresentFrame(&screen, 0);
  }
  screen.shownAt = GetMillisecondClock();
}

}  // namespace

void TLoadingScreen::fadeMeUp() { FadeLoadingPicture(*this, 1, 0); }

void TLoadingScreen::fadeMeDown() {
  RunStartUpStep(StartUpStep::PrepareMainMenu);
  FadeLoadingPicture(*this, 0, 1);
}

// The fixed loading table: each row's set-up, then its steps of the bar. A row of a
// screen or table whose folder has joined nothing still counts its steps, so the bar and
// the order stay as they are. Steps are shown by the frame's budget of work (step), not
// one a frame: the 60 Hz pacing would otherwise hold the start-up to 47 frames.
void TLoadingScreen::Mainloop() {
  const auto row = [this](LoadingRow joined, int frames = 1) {
    RunLoadingRow(joined);
    for (int i = 0; i < frames; ++i) step();
  };
  fadeMeUp();
  step();
  step();
  globalSnd->setup();
  step();
  row(LoadingRow::MainMenu);
  row(LoadingRow::Story);
  row(LoadingRow::ChipPrototypes);
  globalSnd->_setupExactMusic(1);
  step();
  row(LoadingRow::TutorialTips);
  row(LoadingRow::MapScreen);
  row(LoadingRow::TileImages);
  if (mouse) {
    mouse->cur = LoadImageFile(dataRoot + "gfx/cursor.png", IMAGE_DEFAULT);
    SetImagePivot(mouse->cur, 2, 2);
  }
  step();
  row(LoadingRow::ModeSelect);
  row(LoadingRow::LeafFrame);
  row(LoadingRow::MainGame);
  options->Setup();
  step();
  row(LoadingRow::GnomGame);
  row(LoadingRow::PowerUpConfig);
  globalSnd->_setupExactMusic(2);
  step();
  row(LoadingRow::ProfileManager);
  row(LoadingRow::GnomeImages);
  row(LoadingRow::GnomSummary);
  globalSnd->_setupExactMusic(7);
  step();
  row(LoadingRow::ResearchScreen);
  row(LoadingRow::EnterText);
  popUp->setup();
  step();
  row(LoadingRow::Credits);
  row(LoadingRow::FireworkImages);
  globalSnd->_setupExactMusic(3);
  step();
  // The ambient list is read a second time here.
  globalSnd->_setupAmbients();
  step();
  step();
  row(LoadingRow::BombImages);
  row(LoadingRow::LoseLevel, 2);
  row(LoadingRow::LevelSummary, 2);
  globalSnd->_setupExactMusic(4);
  step();
  row(LoadingRow::CaptionImages);
  row(LoadingRow::ContinueQuest);
  row(LoadingRow::StoryTextFont);
  row(LoadingRow::ParticleImages);
  globalSnd->_setupExactMusic(5);
  for (int i = 0; i < 5; ++i) step();
  globalSnd->_setupExactMusic(6);
  step();
  row(LoadingRow::LoadProfiles);
  _prepareDelta();
  fadeMeDown();
  FreeMe();
  // What was named ahead and never loaded is let go.
  ForgetPrefetchedPictures();
}
