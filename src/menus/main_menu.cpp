// The main menu.
#include "menus/main_menu.h"

#include "app/delta_time.h"
#include "app/draw_state.h"
#include "app/frame_loop.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/main_routine.h"
#include "app/mouse.h"
#include "app/options.h"
#include "app/popup.h"
#include "datafiles/content_paths.h"
#include "datafiles/text_table.h"
#include "effects/leaves.h"
#include "gui/font_cache.h"
#include "gui/gui.h"
#include "gui/records.h"
#include "menus/mode_select.h"
#include "platform/clock.h"
#include "platform/core.h"
#include "platform/dialogs.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/picture_prefetch.h"
#include "platform/input.h"
#include "platform/mathx.h"
#include "platform/random.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"

Ref<TMainMenu> mainMenu;
TMenuLinks menuLinks;

namespace {

constexpr int KEY_D = 68;
constexpr int KEY_G = 71;
constexpr int KEY_S = 83;

// The welcome line's centre; its hit box stands there whatever the slide.
constexpr int kWelcomeY = 220;
constexpr int kWelcomeBoxH = 60;

// The mouse's x between these two gives the whole sweep of the parallax.
constexpr float kMoveLeft = 128, kMoveRight = 896;

TMenuLinks StartLinks() {
  TMenuLinks links;
  links.openProfiles = [] {
    if (profileManager) profileManager->mainloop();
  };
  links.playGnomeLevel = [](const std::string&) {};
  return links;
}

const bool linksSet = (menuLinks = StartLinks(), true);

int Clicked(const Ref<TGui>& gui, const char* name) { return gui ? gui->clickedItem(name) : 0; }

}  // namespace

void ResetMenuLinks() {
  (void)linksSet;
  menuLinks = StartLinks();
}

std::string PlayLogText(const TProfile& profile) {
  std::string text = profile.name + "\n";
  if (!profile.levels) return text;
  for (const Ref<TProfileLevel>& level : *profile.levels) {
    text += std::to_string(level->id);
    for (int r : level->res) text += "|" + std::to_string(r);
    text += "|" + std::to_string(level->time) + "\n";
  }
  return text;
}

void TMainMenu::setup() {
  Ref<TTxtFile> texts = LoadTxtFile(dataRoot + "txt/#LANG#/mainMenu.txt");
  txtWelcome[0] = GetLine(texts, 5);
  txtWelcome[1] = GetLine(texts, 6);
  txtAreYouSureYouWantToExit = GetLine(texts, 8);
  txtAreYouSureYouWantToRestart = GetLine(texts, 11);
  // The backdrop and its layers, decoded side by side.
  PrefetchPictures({dataRoot + "gfx/gui/mainMenu/back.jpg", dataRoot + "gfx/gui/mainMenu/layer-0.png",
                    dataRoot + "gfx/gui/mainMenu/layer-1.png", dataRoot + "gfx/gui/mainMenu/layer-2.png"});
  back = LoadImageFile(dataRoot + "gfx/gui/mainMenu/back.jpg", IMAGE_DEFAULT);
  logo = LoadImageFile(dataRoot + "gfx/gui/mainMenu/" + langCode + "/logo.png", IMAGE_DEFAULT);
  for (int n = 0; n < 3; ++n)
    layer[n] = LoadImageFile(dataRoot + "gfx/gui/mainMenu/layer-" + std::to_string(n) + ".png", IMAGE_DEFAULT);
  for (int n = 0; n < kLeafImages; ++n) {
    leafImages[n] = LoadImageFile(dataRoot + "gfx/particles/leaf" + std::to_string(n) + ".png", IMAGE_DEFAULT);
    CentreImagePivot(leafImages[n]);
  }
  gui = LoadGui(dataRoot + "gfx/gui/mainMenu/#LANG#/mainMenu.gui");
  profileFont = GetFont(dataRoot + "gfx/fonts/font1.ttf", 36);
}

std::string TMainMenu::WelcomeLine() const {
  const std::string name = currentProfile ? currentProfile->name : "";
  return txtWelcome[0] + " " + name + txtWelcome[1];
}

float TMainMenu::CountAdXByPer(float p, int n) {
  switch (n) {
    case 0: return -100 * p;
    case 1: return -150 * p;
    case 2: return -300 * p;
    default: return 0;
  }
}

void TMainMenu::update() {
  // The buttons and the welcome line come up only once the curtain has lifted.
  if (fade == 0) dAlpha = 1;
  FrameHousekeeping(this);
  _updateAlpha();
  _updateGui();
  _updateManagerOver();
  _updateFade();
  _updateMove();
  _updatePer();
}

void TMainMenu::_updateManagerOver() {
  managerOver = 0;
  if (!currentProfile || !mouse) return;
  SetDrawFont(profileFont);
  const std::string line = WelcomeLine();
  const int w = MeasureTextWidth(line);
  const int h = MeasureTextHeight(line);
  managerOver = mouse->inRect(static_cast<float>(512 - w / 2), static_cast<float>(kWelcomeY - h / 2),
                              static_cast<float>(w), kWelcomeBoxH);
  if (managerOver == 1 && mouse->leftPressed) goManager();
}

void TMainMenu::_updateMove() {
  const float x = mouse ? mouse->x : 0;
  if (x <= kMoveLeft) dMovePer = 0;
  else if (x >= kMoveRight) dMovePer = 1;
  else dMovePer = (x - kMoveLeft) / (kMoveRight - kMoveLeft);
  EaseToward(movePer, dMovePer, 0.05f * frameDelta);
}

void TMainMenu::_updatePer() { EaseToward(per, dPer, 0.01f * frameDelta); }

void TMainMenu::_drawL(float a) {
  if (GetMillisecondClock() > effectTime) {
    effectTime = GetMillisecondClock() + 1400 * RandomInt(1, 2);
    TLeaf::CreateLeaf(static_cast<float>(RandomInt(0, 1024)));
  }
  DrawLeaves(a);
  PlainDrawState();
}

void TMainMenu::_drawBack() {
  PlainDrawState();
  DrawImageAt(back, 0, 0);
  // The leaves fall between the far hills and the near ones, and drift with the far.
  const float a0 = CountAdXByPer(movePer, 0);
  DrawImageAt(layer[0], a0, 0);
  _drawL(a0);
  DrawImageAt(layer[1], 700 + CountAdXByPer(movePer, 1), 100);
  DrawImageAt(layer[2], CountAdXByPer(movePer, 2), 177);
}

void TMainMenu::_drawLogo() {
  PlainDrawState();
  const float h = static_cast<float>(GetImageHeight(logo));
  DrawImageAt(logo, static_cast<float>(512 - GetImageWidth(logo) / 2),
              -h + h * static_cast<float>(SinDegrees(90.0 * per)));
}

void TMainMenu::_drawPanel() {
  if (!currentProfile) return;
  SetDrawFont(profileFont);
  const std::string line = WelcomeLine();
  const int w = MeasureTextWidth(line);
  const float h = static_cast<float>(GetImageHeight(logo));
  const float y = (kWelcomeY - h) + h * static_cast<float>(SinDegrees(90.0 * per));
  const float x = static_cast<float>(512 - w / 2);
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(0.5f * alpha);
  DrawTextAt(line, x + 2, y);
  SetDrawAlpha(alpha);
  if (managerOver == 1) SetDrawColor(255, 255, 0);
  else SetDrawColor(255, 255, 255);
  DrawTextAt(line, x, y);
  SetDrawColor(255, 255, 255);
}

void TMainMenu::draw() {
  _drawBack();
  // The developer's look at the landscape alone.
  if (cheatsFlag && IsKeyHeld(KEY_D)) return;
  _drawLogo();
  _drawPanel();
  _drawGui();
  _drawFade();
}

void TMainMenu::_prepareSelf() {
  fade = 1;
  dFade = 0;
  alpha = 0;
  dAlpha = 0;
  per = 0;
  dPer = 1;
  if (leafList) leafList->Clear();
}

void TMainMenu::prepare() {
  _prepareSelf();
  draw();
  if (globalSnd) globalSnd->playMyMusic("title");
  _prepareDelta();
  // The landscape starts where the mouse stands instead of sliding there.
  _updateMove();
  movePer = dMovePer;
}

int TMainMenu::mainloop() {
  prepare();
  RunFrameLoop(*this, [this] {
    if (Clicked(gui, "play")) goPlay();
    if (Clicked(gui, "Settings")) goOptions();
    if (Clicked(gui, "Exit") || TakeKeyHits(KEY_ESCAPE) > 0) goExit();
    if (cheatsFlag) {
      if (TakeKeyHits(KEY_S) > 0) ExportPlayLog();
      if (TakeKeyHits(KEY_G) > 0) goGnomeTrial();
    }
    return fade == 1 && dFade == 1;
  });
  return wynik;
}

void TMainMenu::goPlay() {
  // Without a player there is no campaign to start.
  if (!currentProfile) return;
  if (currentProfile->CanContinue()) {
    const std::string answer = continueQuest ? continueQuest->mainloop() : "";
    if (answer == "NEW") wynik = 101;
    else if (answer == "CONTINUE") wynik = 104;
    else return;
    // The dialog has faded the screen to black already.
    fade = 1;
    dFade = 1;
  } else {
    currentProfile->timed = modeSelect ? modeSelect->mainloop(this) : 1;
    wynik = 101;
    dFade = 1;
  }
  if (globalSnd) globalSnd->hideMusic();
}

void TMainMenu::goOptions() {
  if (!options) return;
  options->fade = 0;
  options->dFade = 0;
  options->mainloop(this);
}

void TMainMenu::goManager() { menuLinks.openProfiles(); }

void TMainMenu::goExit() {
  if (AskPopUp(this, txtAreYouSureYouWantToExit) != 1) return;
  SaveAll();
  EndProgram();
}

void TMainMenu::ExportPlayLog() {
  if (!currentProfile) return;
  const std::string text = PlayLogText(*currentProfile);
  const std::string path = AskFilePath("Enter path for log file", "Text Files:txt;All Files:*", "");
  // Cancelled: nothing is written.
  if (path.empty()) return;
  // A path that cannot be written is said, and the game goes on.
  std::string why;
  if (!TryWriteTextFile(path, text, &why)) ShowNotification(why);
}

void TMainMenu::goGnomeTrial() {
  // A trial, not a step of the campaign: the mini-game marks itself as the screen to
  // resume and takes its toll from the resources when left, and a profile that kept
  // that would skip a level on resuming (or reach a game with no power-up slots).
  // The profile comes back as it was, and is saved so.
  Ref<TProfile> profile = currentProfile;
  if (!profile) {
    menuLinks.playGnomeLevel(dataRoot + "data/gnomeLevels/level-1.gnl");
    return;
  }
  const int actScreen = profile->actScreen;
  const int actGnomeLevel = profile->actGnomeLevel;
  const auto res = profile->res;
  const auto gnomeLevels = profile->gnomeLevels;
  const int cash = profile->cash;
  menuLinks.playGnomeLevel(dataRoot + "data/gnomeLevels/level-1.gnl");
  const bool touched = profile->actScreen != actScreen || profile->actGnomeLevel != actGnomeLevel ||
                       profile->res != res || profile->gnomeLevels != gnomeLevels || profile->cash != cash;
  profile->actScreen = actScreen;
  profile->actGnomeLevel = actGnomeLevel;
  profile->res = res;
  profile->gnomeLevels = gnomeLevels;
  profile->cash = cash;
  if (touched) SaveAll();
}
