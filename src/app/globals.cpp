// The process-wide values of the application frame.
#include "app/globals.h"

#include "app/delta_time.h"
#include "app/global_snd.h"
#include "app/joins.h"
#include "app/loading_screen.h"
#include "app/mouse.h"
#include "app/options.h"
#include "app/popup.h"
#include "app/screen.h"
#include "app/splash.h"
#include "app/user_folders.h"
#include "app/virtual_canvas.h"
#include "gui/images.h"
#include "gui/records.h"
#include "platform/font.h"
#include "platform/image.h"

std::string gameName;
int cheatsFlag = 0;
// Non-zero makes TGlobalSnd skip its sounds table and ignore requests to play by id.
int noSoundsFlag = 0;
int noTutorialFlag = 0;
Ref<TRGB> textColorLight;
Ref<TRGB> textColorGold;
Ref<TImage> frameLeftImage;
Ref<TImage> frameRightImage;
Ref<TImage> stripesImage;
std::string pauseText;
Ref<TImageFont> pauseFont;
int nextScreen = 1;
std::string lastScreenName;
Ref<TGlobalSnd> globalSnd;
Ref<TLoadingScreen> loadingScreen;
Ref<TOptions> options;
Ref<TSplash> splash;
Ref<TPopUp> popUp;
// Raw pointers that own nothing: clearing them does not release the screens, unlike the Ref
// globals above.
TEkran* mainMenuScreen = nullptr;
TEkran* mainGameScreen = nullptr;
TEkran* levelSummaryScreen = nullptr;
TEkran* gnomGameScreen = nullptr;

// Puts back the starting values given above, along with state kept by other app and gui code. A
// global added here needs a line in this function too, or its value carries over past the reset.
void ResetGameGlobals() {
  // The folders above first: their objects may still hold on to app's.
  RunJoinedResets();
  gameName.clear();
  cheatsFlag = noSoundsFlag = noTutorialFlag = 0;
  textColorLight = textColorGold = nullptr;
  frameLeftImage = frameRightImage = stripesImage = nullptr;
  pauseText.clear();
  pauseFont = nullptr;
  // Code 1 is the main menu, the same start as in the definition above.
  nextScreen = 1;
  lastScreenName.clear();
  frontScreen = nullptr;
  globalSnd = nullptr;
  loadingScreen = nullptr;
  options = nullptr;
  splash = nullptr;
  popUp = nullptr;
  mainMenuScreen = mainGameScreen = levelSummaryScreen = gnomGameScreen = nullptr;
  userDir.clear();
  userDirWritable = 0;
  ResetFrameTiming();
  mouse = nullptr;
  ResetVirtualCanvas();
  ResetGuiCaches();
}
