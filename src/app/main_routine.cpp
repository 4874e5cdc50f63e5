// The main routine, the start-up sequence and the common save.
#include "app/main_routine.h"

#include "app/control.h"
#include "app/delta_time.h"
#include "app/global_snd.h"
#include "app/globals.h"
#include "app/joins.h"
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
#include "platform/picture_prefetch.h"
#include "platform/random.h"
#include "platform/strings.h"

void CreateGameObjects() {
  deltaTimer = TDeltaTime::New();
  deltaTimer->SetFPS(60);
  atlasList = NewList<TImgTexture>();
  mouse = NewInstance<TMouse>();
  globalSnd = NewInstance<TGlobalSnd>();
  MakeSharedLists();
  // These hold the path kind rather than a plain yes or no, so a folder with the marker's name
  // also gives a nonzero flag.
  cheatsFlag = GetPathKind("cheats.txt");
  noSoundsFlag = GetPathKind("noSounds.txt");
  noTutorialFlag = GetPathKind("noTutorial.txt");
  textColorLight = NewRGB(245, 229, 216);
  textColorGold = NewRGB(200, 175, 93);
  gameName = "Quorvane";
  // The path is built from dataRoot and langCode, so both must have their values before the
  // objects are created.
  ProgramTitle = TrimBlanks(ReadByteTextFile(dataRoot + "txt/" + langCode + "/name.txt"));
  // The screen objects, in this order; the frame and the options panel keep a plain
  // pointer to the few they tell apart.
  loadingScreen = NewInstance<TLoadingScreen>();
  options = NewInstance<TOptions>();
  MakeScreenObject(ScreenObject::ProfileManager);
  // This stays nullptr when nothing joined the main menu, which is why the options panel tests the
  // pointer before comparing it with its caller.
  mainMenuScreen = MakeScreenObject(ScreenObject::MainMenu);
  splash = NewInstance<TSplash>();
  MakeScreenObject(ScreenObject::Credits);
  MakeScreenObject(ScreenObject::MapScreen);
  MakeScreenObject(ScreenObject::EnterText);
  popUp = NewInstance<TPopUp>();
  levelSummaryScreen = MakeScreenObject(ScreenObject::LevelSummary);
  MakeScreenObject(ScreenObject::ContinueQuest);
  MakeScreenObject(ScreenObject::ResearchScreen);
  MakeScreenObject(ScreenObject::LoseLevel);
  MakeScreenObject(ScreenObject::ModeSelect);
  MakeScreenObject(ScreenObject::GnomSummary);
  mainGameScreen = MakeScreenObject(ScreenObject::MainGame);
  gnomGameScreen = MakeScreenObject(ScreenObject::GnomGame);
  MakeScreenObject(ScreenObject::Story);
}

// The objects must come first, since InitGame uses options, splash and loadingScreen without
// testing them. RunMainLoop is declared as never returning, so the running program stays inside
// it.
void ProgramMain() {
  CreateGameObjects();
  InitGame();
  RunMainLoop();
  EndGame();
}

void ProgramEntry() {
  static bool ran = false;
  if (ran) return;
  // The flag is set before the run, so a call made from within the main routine returns at once
  // too.
  ran = true;
  ProgramMain();
}

void StartUpToLoading() {
  // The user folders come before LoadSettings, because the settings path is built from userDir.
  SetupUserFolders();
  // The pictures shown up to the loading screen decode while the display opens.
  std::vector<std::string> ahead = {dataRoot + "gfx/FrameLeft.png", dataRoot + "gfx/FrameRight.png",
                                    dataRoot + "gfx/icon.png"};
  // The loading screen's Setup takes its paths from the same function, so the names prefetched
  // here match the names it loads.
  for (const std::string& path : TLoadingScreen::PicturePaths()) ahead.push_back(path);
  PrefetchPictures(ahead);
  SetRandomSeed(GetMillisecondClock());
  HideSystemPointer();
  // The settings are read before the display opens, because initScreen chooses the mode from
  // fullscreen and ratio.
  options->LoadSettings();
  options->initScreen();
  RunStartUpStep(StartUpStep::ReadProfileList);
  frameLeftImage = LoadImageFile(dataRoot + "gfx/FrameLeft.png", IMAGE_DEFAULT);
  frameRightImage = LoadImageFile(dataRoot + "gfx/FrameRight.png", IMAGE_DEFAULT);
  SetWindowIcon();
}

void InitGame() {
  StartUpToLoading();
  // Setup loads the pictures that simpleDraw and the later Mainloop draw, so it has to run before
  // both.
  loadingScreen->Setup();
  loadingScreen->simpleDraw();
  ClearBackBuffer();
  // Anything at this path, file or folder, skips the splash screen and goes straight to loading.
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
  // The test lets a save happen before the options object exists; the joined parts still run.
  if (options) options->SaveSettings();
  // Every profile and the profile list.
  RunSaveParts();
}

void SetWindowIcon() {
  SetWindowIconFromFile(dataRoot + "gfx/icon.png");
}
