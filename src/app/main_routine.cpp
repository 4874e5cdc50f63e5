// The main routine, the start-up sequence and the common save.
#include "app/main_routine.h"

#include "app/control.h"
#include "app/delta_time.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/loading_screen.h"
#include "app/mouse.h"
#include "app/options.h"
#include "app/popup.h"
#include "app/splash.h"
#include "app/user_folders.h"
#include "datafiles/content_paths.h"
#include "gui/images.h"
#include "gui/records.h"
#include "platform/clock.h"
#include "platform/core.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/strings.h"

void CreateGameObjects() {
  deltaTimer = TDeltaTime::New();
  deltaTimer->SetFPS(60);
  atlasList = NewList<TImgTexture>();
  mouse = NewInstance<TMouse>();
  globalSnd = NewInstance<TGlobalSnd>();
  // The shared object lists of the board, the effects and the campaign join here.
  cheatsFlag = GetPathKind("cheats.txt");
  noSoundsFlag = GetPathKind("noSounds.txt");
  noTutorialFlag = GetPathKind("noTutorial.txt");
  textColorLight = NewRGB(245, 229, 216);
  textColorGold = NewRGB(200, 175, 93);
  gameName = "Quorvane";
  ProgramTitle = TrimBlanks(ReadByteTextFile(dataRoot + "txt/" + langCode + "/name.txt"));
  // The screen objects, in this order; the screens of the game and the campaign take
  // their places between these as they land.
  loadingScreen = NewInstance<TLoadingScreen>();
  options = NewInstance<TOptions>();
  splash = NewInstance<TSplash>();
  popUp = NewInstance<TPopUp>();
}

void ProgramMain() {
  CreateGameObjects();
  InitGame();
  RunMainLoop();
  EndGame();
}

void ProgramEntry() {
  static bool ran = false;
  if (ran) return;
  ran = true;
  ProgramMain();
}

void InitGame() {
  SetupUserFolders();
  SetRandomSeed(GetMillisecondClock());
  HideSystemPointer();
  options->LoadSettings();
  options->initScreen();
  // The profile list is read here once the profiles are part of the game.
  frameLeftImage = LoadImageFile(dataRoot + "gfx/FrameLeft.png", IMAGE_DEFAULT);
  frameRightImage = LoadImageFile(dataRoot + "gfx/FrameRight.png", IMAGE_DEFAULT);
  SetWindowIcon();
  loadingScreen->Setup();
  loadingScreen->simpleDraw();
  ClearBackBuffer();
  if (GetPathKind("noSplash.txt") == 0) {
    splash->setup();
    splash->mainloop();
  }
  loadingScreen->Mainloop();
}

void RunMainLoop() {
  Control::mainloop();
}

void EndGame() {}

void SaveAll() {
  if (options) options->SaveSettings();
  // Every profile and the profile list are written here once the profiles are part of
  // the game.
}

void SetWindowIcon() {
  SetWindowIconFromFile(dataRoot + "gfx/icon.png");
}
