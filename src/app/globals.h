// The process-wide values of the application frame: marker flags, shared colours and
// pictures, the main loop's state and the screen objects that live for the whole run.
#pragma once

#include <string>

#include "platform/object.h"

class TEkran;
class TGlobalSnd;
class TImage;
class TImageFont;
class TLoadingScreen;
class TOptions;
class TPopUp;
class TRGB;
class TSplash;

extern std::string gameName;

// Marker files in the working folder (GetPathKind: 0 missing, 1 file, 2 folder).
extern int cheatsFlag;
extern int noSoundsFlag;
extern int noTutorialFlag;

extern Ref<TRGB> textColorLight;
extern Ref<TRGB> textColorGold;

// The side frames of the wide screen, and the stripes that dialogs lay over what lies
// behind them.
extern Ref<TImage> frameLeftImage;
extern Ref<TImage> frameRightImage;
extern Ref<TImage> stripesImage;

// What the pause shows while the window is inactive.
extern std::string pauseText;
extern Ref<TImageFont> pauseFont;

extern int nextScreen;
extern std::string lastScreenName;

extern Ref<TGlobalSnd> globalSnd;

// The screen objects, created once by the main routine.
extern Ref<TLoadingScreen> loadingScreen;
extern Ref<TOptions> options;
extern Ref<TSplash> splash;
extern Ref<TPopUp> popUp;
// The screens the frame and the options panel tell apart, as app sees them: set by the
// main routine from what their owners make (JoinScreenObject), nullptr until then. The
// objects themselves, with their own types, live where their screens do (mainMenu,
// mainGame, levelSummary, gnomGame).
extern TEkran* mainMenuScreen;
extern TEkran* mainGameScreen;
extern TEkran* levelSummaryScreen;
extern TEkran* gnomGameScreen;

// Back to the values before start-up: the joined folders' resets first, then every
// object of app dropped, every flag cleared. The joins themselves stay (ResetJoins).
void ResetGameGlobals();
